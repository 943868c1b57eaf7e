// Exported Q-s metafiles rendered by the Linux players (libwmf's wmf2gd, LibreOffice), and a
// printed Q-s page through QtDc on a PDF made PNG by pdftoppm; every picture is kept.
#include "curves/qs_view.h"

#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "curves/curve_page_printer.h"
#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "platform/qt/pdf_unicode_mend.h"
#include "platform/qt/qt_dc.h"
#include "tests/curves/curve_rig.h"
#include "tests/curves/render_tools.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

using test::CurveRig;
using test::FillTest;
using test::Have;
using test::Ink;
using test::InkOf;
using test::Out;
using test::Quoted;
using test::Shell;

class CurveRenderTest : public ::testing::Test {
protected:
    // app comes first so the application exists before the rig and the view. The data runs over
    // loads 0 to 1000 with settlements up to 9.84, then two rows with their first field 0; a mark
    // at 800 / 5.36 is drawn with symbol 1.
    CurveRenderTest() : app((test::EnsurePaintingApp(), 0)), view(rig.context) {
        FillTest(rig.doc, {{1, 0, 0.0},
                           {1, 200, 0.62},
                           {1, 400, 1.48},
                           {1, 600, 2.91},
                           {1, 800, 5.36},
                           {1, 1000, 9.84},
                           {0, 600, 9.1},
                           {0, 0, 6.2}});
        rig.doc.GetGraphSettings().style.markSymbol = 1;
        rig.doc.AddMark(800, 5.36);
        PROJECT_INFO& p = rig.doc.GetProjectInfo();
        // The text fields take GBK bytes, so the UTF-8 literals are converted before being copied
        // in; the printed-page test looks for them in the PDF's text.
        CopyToField(p.siteName, Utf8ToGbk("滨江大桥引桥工程"));
        CopyToField(p.pileNo, Utf8ToGbk("S-12"));
        p.testDate = *FromLocal(2024, 5, 17);
        p.pileLength = 32.5;
        p.pileDiameter = 800;
    }

    struct Variant {
        const char* name;
        int colour;
        double factor;
        bool uplift;
    };
    // colour 1 is colour and 0 monochrome. factor is the picture's height over its width, as the
    // libwmf test checks: 1.5 is tall, and 0.5 is twice as wide as high.
    static constexpr Variant kVariants[] = {
        {"qs_colour_150", 1, 1.5, false},
        {"qs_mono_150", 0, 1.5, false},
        {"qs_colour_50", 1, 0.5, false},
        {"ud_colour_150", 1, 1.5, true},
    };

    QString Write(const Variant& v) {
        // The direction is set before each write, so uplift applies only to the variant that asks
        // for it.
        rig.doc.GetProjectInfo().testDirection = v.uplift ? 2 : 1;
        const QString path = Out(v.name) + ".WMF";
        EXPECT_TRUE(view.WriteMetafile(path.toStdString(), v.colour, v.factor));
        return path;
    }

    int app;
    CurveRig rig;
    CQ_s view;
};

TEST_F(CurveRenderTest, LibwmfDrawsEveryExportAtItsAspect) {
    // Skipped rather than failed when the player is not installed.
    if (!Have("wmf2gd"))
        GTEST_SKIP() << "wmf2gd (libwmf-bin) is not installed";
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        const QString wmf = Write(v);
        const QString png = Out(v.name) + "_libwmf.png";
        ASSERT_EQ(Shell("wmf2gd -t png -o " + Quoted(png) + " " + Quoted(wmf)), 0);
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        // Within 0.02 of the factor: at 1.5 the height is one and a half times the width.
        EXPECT_NEAR(static_cast<double>(image.height()) / image.width(), v.factor, 0.02);
        const Ink ink = InkOf(image);
        ASSERT_FALSE(ink.box.isEmpty());
        // Colour appears in the ink exactly when the variant is a colour one.
        EXPECT_EQ(ink.coloured, v.colour == 1);
    }
}

TEST_F(CurveRenderTest, LibreOfficePlacesEveryExportOnItsPage) {
    if (!Have("soffice"))
        GTEST_SKIP() << "soffice (libreoffice-draw-nogui) is not installed";
    QStringList files;
    for (const Variant& v : kVariants)
        files << Quoted(Write(v)).c_str();
    // A profile of its own, so a running office or an old profile cannot get in the way; one
    // start converts all four.
    const std::string profile = "/tmp/kpx_curves_soffice_" + std::to_string(getpid());
    const int rc =
        Shell("timeout 100 soffice -env:UserInstallation=file://" + profile +
              " --headless --norestore --convert-to png --outdir " +
              Quoted(QString(KPX_TEST_OUTPUT_DIR)) + " " + files.join(' ').toStdString());
    // The profile is removed before the result is checked, so a failure still leaves no profile
    // behind.
    Shell("rm -rf " + profile);
    ASSERT_EQ(rc, 0) << "soffice failed or took longer than 100 s";
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        const QString png = Out(v.name) + ".png";
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        // An A4 page at 96 dpi with the picture centred, at its size when it fits.
        EXPECT_EQ(image.size(), QSize(794, 1123));
        const Ink ink = InkOf(image);
        ASSERT_FALSE(ink.box.isEmpty());
        EXPECT_EQ(ink.coloured, v.colour == 1);
        if (v.factor == 1.5) {
            // 133.3 × 200 mm is 504 × 756 px, centred; the picture paints no background, so
            // its ink lies inside that box and spans most of it.
            const QRect box(397 - 252, 561 - 378, 504, 756);
            EXPECT_TRUE(box.adjusted(-3, -3, 3, 3).contains(ink.box))
                << ink.box.x() << "," << ink.box.y() << " " << ink.box.width() << "x"
                << ink.box.height();
            // More than three quarters of the box each way: over 378 px wide and 567 px high.
            EXPECT_GT(ink.box.width(), 504 * 3 / 4);
            EXPECT_GT(ink.box.height(), 756 * 3 / 4);
        } else {
            // 400 × 200 mm does not fit: shrunk onto the page, still twice as wide as high.
            EXPECT_GT(static_cast<double>(ink.box.width()) / ink.box.height(), 1.6);
            // More than three quarters of the page's 794 px width, 595 px.
            EXPECT_GT(ink.box.width(), 794 * 3 / 4);
        }
    }
    // Writing the metafiles raised no prompt box.
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

TEST_F(CurveRenderTest, APrintedQsPageWithHeaderAndSummaryTable) {
    const QString pdf = Out("qs_page.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // 300 dpi for the PDF; the PNG below is rendered at 96 dpi, where A4's 210 mm comes to 794
        // px.
        writer.setResolution(300);
        QtDc dc(&writer);
        ASSERT_TRUE(dc.IsPrinting());
        dc.SetMapMode(MM_LOMETRIC);
        rig.doc.GetPrintOptions().curveLayout = 0;
        CurvePagePrinter printer;
        printer.SetView(61458, &view);
        CPrintInfo info;
        info.m_bPreview = false;
        printer.PrintSection(6, rig.doc.GetPrintOptions(), dc, info);
    }
    ASSERT_TRUE(FinishPdfFile(pdf));
    if (!Have("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_EQ(
        Shell("pdftoppm -r 96 -png -singlefile " + Quoted(pdf) + " " + Quoted(Out("qs_page"))), 0);
    const QImage page(Out("qs_page.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 794, 2);
    const Ink ink = InkOf(page);
    // The printed page is monochrome.
    EXPECT_FALSE(ink.coloured);
    // The margin frame: 25 mm from the left and top, 15 mm from the bottom.
    EXPECT_NEAR(ink.box.left(), 94, 3);
    EXPECT_NEAR(ink.box.top(), 94, 3);
    EXPECT_NEAR(ink.box.bottom(), 1123 - 57, 3);
    // Runs only where pdftotext is installed. It looks for the header labels, the site name, the
    // test date, the table's unit headings and the largest load and settlement.
    if (Have("pdftotext")) {
        const QString text = Out("qs_page.txt");
        ASSERT_EQ(Shell("pdftotext " + Quoted(pdf) + " " + Quoted(text)), 0);
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString all = QString::fromUtf8(f.readAll());
        for (const char* t : {"工程名称", "滨江大桥引桥工程", "试验桩号", "2024-05-17", "荷载(kN)",
                              "沉降(mm)", "1000", "9.84", "Q-s", "曲线"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(t))) << t;
    }
}

} // namespace
} // namespace kpx
