// The s-lgQ and s-lgt exports for the report rendered by the Linux players (libwmf's wmf2gd,
// LibreOffice), and their printed pages (portrait layout 3, landscape layout 1) through QtDc
// on PDFs made PNG by pdftoppm; every picture is kept beside the test for a look.
#include "curves/curve_page_printer.h"
#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "platform/qt/pdf_unicode_mend.h"
#include "platform/qt/qt_dc.h"
#include "tests/curves/drawn_text_boxes.h"
#include "tests/curves/log_view_rig.h"
#include "tests/curves/render_tools.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

using test::FillReadings;
using test::Have;
using test::Ink;
using test::InkOf;
using test::Out;
using test::Quoted;
using test::Shell;

class LogCurveRenderTest : public ::testing::Test {
protected:
    LogCurveRenderTest()
        : app((test::EnsurePaintingApp(), 0)), qs(rig.context), slgq(rig.context),
          slgt(rig.context) {
        FillReadings(rig.doc, {{1, 0, 1, 0.0},
                               {1, 200, 7, 0.62},
                               {1, 400, 8, 1.48},
                               {1, 600, 8, 2.91},
                               {1, 800, 8, 5.36},
                               {1, 1000, 9, 9.84},
                               {0, 600, 4, 9.1},
                               {0, 0, 4, 6.2}});
        PROJECT_INFO& p = rig.doc.GetProjectInfo();
        CopyToField(p.siteName, Utf8ToGbk("滨江大桥引桥工程"));
        CopyToField(p.pileNo, Utf8ToGbk("S-12"));
        p.testDate = *FromLocal(2024, 5, 17);
        p.pileLength = 32.5;
        p.pileDiameter = 800;
        printer.SetView(61458, &qs);
        printer.SetView(61449, &slgt);
        printer.SetView(61450, &slgq);
    }

    // The report's two pictures, P1_slgQ.WMF and P1_slgt.WMF.
    QStringList WriteExports() {
        const std::string base = Out("P1").toStdString();
        EXPECT_TRUE(slgq.ExportMetafileForWord(base));
        EXPECT_TRUE(slgt.ExportMetafileForWord(base));
        return {Out("P1_slgQ.WMF"), Out("P1_slgt.WMF")};
    }

    // The sections printed one to a page of a PDF, then each page made PNG at 96 dpi.
    std::vector<QImage> PrintPages(const QString& name, bool landscape,
                                   std::initializer_list<int> sections) {
        const QString pdf = Out(name + ".pdf");
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(300);
            QtDc dc(&writer);
            EXPECT_TRUE(dc.IsPrinting());
            bool first = true;
            for (int section : sections) {
                if (!first)
                    writer.newPage();
                first = false;
                dc.SetMapMode(MM_LOMETRIC);
                CPrintInfo info;
                info.m_bPreview = false;
                printer.PrintSection(section, rig.doc.GetPrintOptions(), dc, info);
            }
        }
        EXPECT_TRUE(FinishPdfFile(pdf));
        std::vector<QImage> pages;
        if (!Have("pdftoppm"))
            return pages;
        EXPECT_EQ(Shell("pdftoppm -r 96 -png " + Quoted(pdf) + " " + Quoted(Out(name))), 0);
        for (int i = 1; i <= static_cast<int>(sections.size()); ++i) {
            QImage page(Out(QString("%1-%2.png").arg(name).arg(i)));
            EXPECT_FALSE(page.isNull()) << i;
            pages.push_back(page);
        }
        return pages;
    }

    int app;
    test::CurveRig rig;
    CQ_s qs;
    Cs_lgQ slgq;
    Cs_lgt slgt;
    CurvePagePrinter printer;
};

TEST_F(LogCurveRenderTest, LibwmfDrawsBothReportPicturesInBlackAndWhite) {
    if (!Have("wmf2gd"))
        GTEST_SKIP() << "wmf2gd (libwmf-bin) is not installed";
    for (const QString& wmf : WriteExports()) {
        SCOPED_TRACE(wmf.toStdString());
        const QString png = wmf.left(wmf.size() - 4) + "_libwmf.png";
        ASSERT_EQ(Shell("wmf2gd -t png -o " + Quoted(png) + " " + Quoted(wmf)), 0);
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_NEAR(static_cast<double>(image.height()) / image.width(), 1.5, 0.02);
        const Ink ink = InkOf(image);
        ASSERT_FALSE(ink.box.isEmpty());
        EXPECT_FALSE(ink.coloured);
        EXPECT_GT(ink.box.width(), image.width() / 2);
    }
}

TEST_F(LogCurveRenderTest, LibreOfficePlacesBothReportPicturesInBlackAndWhite) {
    if (!Have("soffice"))
        GTEST_SKIP() << "soffice (libreoffice-draw-nogui) is not installed";
    const QStringList files = WriteExports();
    const std::string profile = "/tmp/kpx_log_curves_soffice_" + std::to_string(getpid());
    const int rc = Shell("timeout 100 soffice -env:UserInstallation=file://" + profile +
                         " --headless --norestore --convert-to png --outdir " +
                         Quoted(QString(KPX_TEST_OUTPUT_DIR)) + " " + Quoted(files[0]) + " " +
                         Quoted(files[1]));
    Shell("rm -rf " + profile);
    ASSERT_EQ(rc, 0) << "soffice failed or took longer than 100 s";
    for (const char* name : {"P1_slgQ.png", "P1_slgt.png"}) {
        SCOPED_TRACE(name);
        const QImage image(Out(name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(794, 1123));
        const Ink ink = InkOf(image);
        ASSERT_FALSE(ink.box.isEmpty());
        EXPECT_FALSE(ink.coloured);
        // 133.3 × 200 mm is 504 × 756 px, centred on the page.
        const QRect box(397 - 252, 561 - 378, 504, 756);
        EXPECT_TRUE(box.adjusted(-3, -3, 3, 3).contains(ink.box))
            << ink.box.x() << "," << ink.box.y() << " " << ink.box.width() << "x"
            << ink.box.height();
        EXPECT_GT(ink.box.height(), 756 * 3 / 4);
    }
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

TEST_F(LogCurveRenderTest, APortraitPageInLayoutThreeAndALandscapeLayoutOne) {
    rig.doc.GetPrintOptions().curveLayout = 3;
    const std::vector<QImage> portrait = PrintPages("log_layout3_portrait", false, {6});
    PAGE_SETUP& page = rig.doc.GetPageSetup();
    page.paperWidth = 2970;
    page.paperHeight = 2100;
    page.orientation = 1;
    rig.doc.GetPrintOptions().curveLayout = 1;
    const std::vector<QImage> landscape = PrintPages("log_layout1_landscape", true, {6, 8});
    if (!Have("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_EQ(portrait.size(), 1u);
    ASSERT_EQ(landscape.size(), 2u);
    EXPECT_NEAR(portrait[0].width(), 794, 2);
    EXPECT_NEAR(landscape[0].width(), 1123, 2);
    for (const QImage& p : {portrait[0], landscape[0], landscape[1]}) {
        const Ink ink = InkOf(p);
        EXPECT_FALSE(ink.coloured);
        // The margin frame: 25 mm from the left and top.
        EXPECT_NEAR(ink.box.left(), 94, 3);
        EXPECT_NEAR(ink.box.top(), 94, 3);
    }
    // Ink in all four quarters of the portrait page's curve area but the lower right.
    const QImage& p = portrait[0];
    auto inkIn = [](const QImage& image, const QRect& r) {
        return !InkOf(image.copy(r.adjusted(10, 10, -10, -10))).box.isEmpty();
    };
    const int midX = p.width() / 2, midY = (p.height() + 94 + 45) / 2;
    EXPECT_TRUE(inkIn(p, QRect(100, 150, midX - 100, midY - 150)));
    EXPECT_TRUE(inkIn(p, QRect(midX, 150, midX - 100, midY - 150)));
    EXPECT_TRUE(inkIn(p, QRect(100, midY, midX - 100, p.height() - 70 - midY)));
    EXPECT_FALSE(inkIn(p, QRect(midX + 10, midY + 10, midX - 120, p.height() - 90 - midY)));
}

// The s-lgt curves whose lines end close together, on the screen, on a printed page and in
// the report's picture (read by libwmf), each kept for a look: every grade keeps its load
// label and none covers another, measured by the real fonts; and with 4 mm axis numbers the
// report picture's numbers begin inside it.
TEST_F(LogCurveRenderTest, CrowdedLoadLabelsAndLargeAxisNumbersStayWhole) {
    auto expectLabelsApart = [&](int grades, const std::string& what) {
        const std::vector<LoadLabelPlace>& labels = slgt.LoadLabels();
        ASSERT_EQ(static_cast<int>(labels.size()), grades + 1) << what;
        // Grade 0 has no point after its start, so no label.
        EXPECT_TRUE(labels[0].box.Normalized().IsRectEmpty()) << what;
        for (std::size_t i = 1; i < labels.size(); ++i) {
            EXPECT_FALSE(labels[i].box.Normalized().IsRectEmpty()) << what << " " << i;
            for (std::size_t j = 1; j < i; ++j)
                EXPECT_TRUE(
                    labels[i].box.Normalized().Intersect(labels[j].box.Normalized()).IsRectEmpty())
                    << what << " " << i << " " << j;
        }
    };
    struct Sample {
        const char* name;
        void (*fill)(CTarnDoc&);
        int grades;
    };
    for (const Sample& s : {Sample{"slgt_slow", test::FillSlowMaintainedLoadTest, 8},
                            Sample{"slgt_g30", test::FillThirtyGradeTest, 30}}) {
        s.fill(rig.doc);
        rig.doc.GetGraphSettings().displayScale = 2.0;
        {
            const std::unique_ptr<QtDc> dc = QtDc::CreateImageDc(756, 756);
            slgt.Paint(*dc);
            expectLabelsApart(s.grades, std::string(s.name) + " screen");
            EXPECT_TRUE(dc->Image()->save(Out(QString(s.name) + "_screen.png")));
        }
        // The default layout: the s-lgt curve in the page's upper right quarter.
        rig.doc.GetPrintOptions().curveLayout = 3;
        PrintPages(QString(s.name) + "_page", false, {6});
        expectLabelsApart(s.grades, std::string(s.name) + " page");
        const std::string base = Out(s.name).toStdString();
        ASSERT_TRUE(slgt.ExportMetafileForWord(base));
        expectLabelsApart(s.grades, std::string(s.name) + " picture");
        if (Have("wmf2gd")) {
            const QString wmf = Out(QString(s.name) + "_slgt.WMF");
            EXPECT_EQ(Shell("wmf2gd -t png -o " + Quoted(wmf + ".png") + " " + Quoted(wmf)), 0);
        }
    }

    // The 4 mm numbers: "10.00" once lost its first digit at the picture's left edge.
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 8, 4.1}, {1, 800, 8, 9.84}});
    rig.doc.GetGraphSettings().layout.labelFontHeight = 40;
    for (CImage* view : std::initializer_list<CImage*>{&qs, &slgt, &slgq})
        ASSERT_TRUE(view->ExportMetafileForWord(Out("Big").toStdString()));
    // Shifted by a million millimetres the numbers are twice as long; kept for a look.
    rig.doc.AddFrom(-1000000.0, 0, 0);
    {
        const std::unique_ptr<QtDc> dc = QtDc::CreateImageDc(756, 756);
        qs.Paint(*dc);
        EXPECT_TRUE(dc->Image()->save(Out("qs_shifted_screen.png")));
    }
    PrintPages("qs_shifted_page", false, {6});
    ASSERT_TRUE(qs.ExportMetafileForWord(Out("Shifted").toStdString()));
    rig.doc.AddFrom(1000000.0, 0, 0);
    // LibreOffice lays the numbers out by their alignment as Word does (libwmf puts
    // right-aligned texts off their place): the ink stays in the picture, centred on the page.
    if (!Have("soffice"))
        GTEST_SKIP() << "soffice (libreoffice-draw-nogui) is not installed";
    const std::string profile = "/tmp/kpx_big_numbers_soffice_" + std::to_string(getpid());
    std::string files;
    for (const char* name : {"Big_Qs", "Big_slgt", "Big_slgQ", "Shifted_Qs"})
        files += " " + Quoted(Out(QString(name) + ".WMF"));
    const int rc = Shell("timeout 100 soffice -env:UserInstallation=file://" + profile +
                         " --headless --norestore --convert-to png --outdir " +
                         Quoted(QString(KPX_TEST_OUTPUT_DIR)) + files);
    Shell("rm -rf " + profile);
    ASSERT_EQ(rc, 0) << "soffice failed or took longer than 100 s";
    for (const char* name : {"Big_Qs", "Big_slgt", "Big_slgQ", "Shifted_Qs"}) {
        const QImage image(Out(QString(name) + ".png"));
        ASSERT_FALSE(image.isNull()) << name;
        const Ink ink = InkOf(image);
        // 133.3 × 200 mm is 504 × 756 px, centred on the page.
        const QRect box(397 - 252, 561 - 378, 504, 756);
        EXPECT_TRUE(box.adjusted(-3, -3, 3, 3).contains(ink.box))
            << name << " " << ink.box.x() << "," << ink.box.y() << " " << ink.box.width() << "x"
            << ink.box.height();
        // The player clips at the picture's edge: a number cut there leaves ink on it.
        const QRect edge(box.left() - 3, box.top(), 7, box.height());
        EXPECT_TRUE(InkOf(image.copy(edge)).box.isEmpty()) << name;
    }
}

} // namespace
} // namespace kpx
