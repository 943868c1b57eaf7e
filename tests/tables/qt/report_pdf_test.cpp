// The report end to end: an instrument test with raw and modification records read into the
// real pane widget, printed through QtDc into PDF files, and read back with pdfinfo and
// pdftotext; each section's first page is rendered with pdftoppm beside the test binary.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "record/settings_records.h"
#include "tables/qt/report_printer.h"
#include "tables/report_print.h"
#include "tests/tables/qt/report_pdf_rig.h"

namespace kpx {
namespace {

using test::Pt;
using test::ReportPdfRig;

QString Squeezed(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The words of a page whose middle lies in a paper band (0.1 mm from the paper's top); the
// Chinese faces' boxes reach above the Latin ones.
std::vector<test::PdfWord> WordsInBand(const std::vector<test::PdfWord>& words, int top,
                                       int bottom) {
    std::vector<test::PdfWord> in;
    for (const test::PdfWord& w : words) {
        const double middle = (w.yMin + w.yMax) / 2;
        if (middle >= Pt(top) && middle <= Pt(bottom)) {
            in.push_back(w);
        }
    }
    return in;
}

QString Joined(const std::vector<test::PdfWord>& words) {
    QString text;
    for (const test::PdfWord& w : words) {
        text += w.text;
    }
    return text;
}

TEST(ReportPdfTest, TheWholeReportOnA4HasTheCountedPagesEverySectionAndItsNumbers) {
    ReportPdfRig rig;
    const QString pdf = test::OutputPath(QStringLiteral("report_a4.pdf"));
    ASSERT_TRUE(rig.pane->PrintReportToPdf(pdf));
    EXPECT_EQ(rig.View().GetSectionCounts(), (SectionCounts{1, 1, 1, 1, 1, 1, 1, 0, 0}));

    const test::PdfInfo info = test::ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 7);
    EXPECT_EQ(info.pageSize, QStringLiteral("595 x 842 pts (A4)"));

    const QString text = Squeezed(test::PdfText(pdf));
    for (const char* title :
         {"单桩竖向抗压静载试验汇总表", "单桩竖向抗压静载试验加载详测表",
          "单桩竖向抗压静载试验卸载详测表", "单桩竖向抗压静载试验锚桩上拔量汇总表",
          "单桩竖向抗压静载试验原始记录表", "单桩竖向抗压静载试验修改记录表"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(title))) << title;
    }
    // The raw-record table's header block and its rows.
    const QString raw = Squeezed(test::PdfText(pdf, 5));
    for (const char* part :
         {"工程名称：江边大桥试验工地", "试验桩号：S-3", "试验方法：慢速维持荷载法",
          "测试仪器编号：U-42", "位移测试通道：s1s2", "锚桩位移监测通道：s3",
          "位移传感器编号：G-100G-101G-102", "实测读数(mm)", "表1", "表3", "修改过"}) {
        EXPECT_TRUE(raw.contains(QString::fromUtf8(part))) << part;
    }
    const QString mods = Squeezed(test::PdfText(pdf, 6));
    for (const char* part : {"修改前的记录", "修改时的记录", "修改后的记录", "试验：", "校核："}) {
        EXPECT_TRUE(mods.contains(QString::fromUtf8(part))) << part;
    }

    // ". n ." at the foot, right-aligned to the right margin (1850), 3 mm under the bottom
    // margin line (2820).
    for (int page = 1; page <= 7; ++page) {
        const std::vector<test::PdfWord> band = WordsInBand(test::PdfWords(pdf, page), 2850, 2886);
        EXPECT_EQ(Joined(band), QStringLiteral(".%1.").arg(page)) << page;
        if (!band.empty()) {
            EXPECT_NEAR(band.back().xMax, Pt(1850), 1.5) << page;
        }
    }

    // Each section's first page, for a look.
    for (int section = 0; section < kReportSections; ++section) {
        if (rig.View().GetSectionCount(section) == 0) {
            continue;
        }
        const int page = PagesBefore(rig.View().GetSectionCounts(), section) + 1;
        const QString prefix = test::OutputPath(QStringLiteral("report_section_%1").arg(section));
        const test::ToolRun run =
            test::RunTool(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                           QString::number(page), QStringLiteral("-r"), QStringLiteral("60"),
                           QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
        EXPECT_TRUE(run.ran && run.status == 0) << section << run.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(prefix + ".png")) << section;
    }
}

TEST(ReportPdfTest, PageNumbersTakeTheChosenFormatPlaceAndFirstNumber) {
    struct Case {
        int format, position, first;
        const char* text;
        int top, bottom;
        double x; // where the text is aligned, in points; negative: the right end
    };
    const Case cases[] = {
        {4, 5, 3, "第3页共20页", 184, 220, 0},
        {3, 4, 1, "第1页", 184, 220, Pt(250)},
        {1, 3, 7, "-7-", 184, 220, -Pt(1850)},
        {2, 2, 2, "2", 2850, 2886, 0},
    };
    for (const Case& c : cases) {
        ReportPdfRig rig;
        PAGE_SETUP& ps = rig.doc.GetPageSetup();
        ps.pageNumberFormat = c.format;
        ps.pageNumberPosition = c.position;
        ps.firstPage = c.first;
        ps.totalPages = 20;
        const QString pdf = test::OutputPath(QStringLiteral("report_numbers_%1.pdf").arg(c.format));
        ASSERT_TRUE(rig.pane->PrintReportToPdf(pdf));
        const std::vector<test::PdfWord> band =
            WordsInBand(test::PdfWords(pdf, 1), c.top, c.bottom);
        EXPECT_EQ(Joined(band), QString::fromUtf8(c.text)) << c.format;
        ASSERT_FALSE(band.empty()) << c.format;
        const double left = band.front().xMin;
        const double right = band.back().xMax;
        if (c.x == 0) {
            EXPECT_NEAR((left + right) / 2, Pt(1050), 2.0) << c.format;
        } else if (c.x > 0) {
            EXPECT_NEAR(left, c.x, 1.5) << c.format;
        } else {
            EXPECT_NEAR(right, -c.x, 1.5) << c.format;
        }
        // The next page counts on.
        if (c.format == 4) {
            EXPECT_EQ(Joined(WordsInBand(test::PdfWords(pdf, 2), c.top, c.bottom)),
                      QString::fromUtf8("第4页共20页"));
        }
    }
}

TEST(ReportPdfTest, HeaderAndFooterPrintByTheirSwitchesInTheirBands) {
    struct Case {
        int header, footer;
    };
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        ReportPdfRig rig;
        PAGE_SETUP& ps = rig.doc.GetPageSetup();
        ps.pageNumberMode = 1;
        ps.printHeader = c.header;
        ps.printFooter = c.footer;
        ps.headerText = "江边大桥静载检测";
        ps.footerText = "检测单位：试验中心";
        const QString pdf =
            test::OutputPath(QStringLiteral("report_bands_%1%2.pdf").arg(c.header).arg(c.footer));
        ASSERT_TRUE(rig.pane->PrintReportToPdf(pdf));
        for (int page : {1, 7}) {
            const std::vector<test::PdfWord> words = test::PdfWords(pdf, page);
            const QString top = Joined(WordsInBand(words, 184, 220));
            const QString foot = Joined(WordsInBand(words, 2850, 2886));
            EXPECT_EQ(top, c.header ? QString::fromUtf8("江边大桥静载检测") : QString()) << page;
            EXPECT_EQ(foot, c.footer ? QString::fromUtf8("检测单位：试验中心") : QString()) << page;
        }
    }
}

TEST(ReportPdfTest, ThePageSetupsPaperAndOrientationReachThePdf) {
    struct Case {
        int width, height, orientation;
        const char* size;
    };
    const Case cases[] = {
        {2970, 2100, 1, "842 x 595 pts (A4)"},
        {2600, 1840, 1, "737 x 522 pts"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ReportPdfRig rig;
        PAGE_SETUP& ps = rig.doc.GetPageSetup();
        ps.paperWidth = c.width;
        ps.paperHeight = c.height;
        ps.orientation = c.orientation;
        const QString pdf = test::OutputPath(QStringLiteral("report_paper_%1.pdf").arg(n++));
        ASSERT_TRUE(rig.pane->PrintReportToPdf(pdf));
        const test::PdfInfo info = test::ReadPdfInfo(pdf);
        EXPECT_EQ(info.pageSize, QString::fromUtf8(c.size)) << c.width;
        int counted = 0;
        for (int s = 0; s < kReportSections; ++s) {
            counted += rig.View().GetSectionCount(s);
        }
        EXPECT_EQ(info.pages, counted) << c.width;
        // The number still stands at the foot, right of centre.
        const std::vector<test::PdfWord> band =
            WordsInBand(test::PdfWords(pdf, 1), c.height - 150 + 30, c.height - 150 + 66);
        EXPECT_EQ(Joined(band), QStringLiteral(".1.")) << c.width;
        test::RunTool(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-f"), QStringLiteral("5"), QStringLiteral("-l"),
                       QStringLiteral("5"), QStringLiteral("-r"), QStringLiteral("60"),
                       QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                       test::OutputPath(QStringLiteral("report_paper_%1_raw").arg(n - 1))});
    }
}

// The print dialog printing to a file, the preview window's print button and the report
// itself all end a painter on a PDF printer; every such file reads back in ideographs.
TEST(ReportPdfTest, EveryWayIntoAPdfFileGivesItsTextTheDrawnIdeographs) {
    enum class Way { Pages, ChosenInTheDialog, PreviewsPrintButton };
    for (const Way way : {Way::Pages, Way::ChosenInTheDialog, Way::PreviewsPrintButton}) {
        SCOPED_TRACE(static_cast<int>(way));
        ReportPdfRig rig;
        CPrintInfo info;
        ASSERT_TRUE(rig.View().OnPreparePrinting(&info));
        const int total = info.GetMaxPage();
        const QString pdf =
            test::OutputPath(QStringLiteral("report_way_%1.pdf").arg(static_cast<int>(way)));
        QFile::remove(pdf);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        int pages = total;
        switch (way) {
        case Way::Pages:
            ApplyPageSetup(printer, rig.doc.GetPageSetup());
            EXPECT_EQ(PrintReportPages(rig.View(), printer, 1, total, nullptr),
                      PrintOutcome::Printed);
            break;
        case Way::ChosenInTheDialog:
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(1, 2);
            pages = 2;
            EXPECT_EQ(PrintChosenPages(rig.View(), printer, total, nullptr), PrintOutcome::Printed);
            break;
        case Way::PreviewsPrintButton: {
            QPrinter shown(QPrinter::HighResolution);
            const std::unique_ptr<ReportPreviewDialog> preview =
                MakeReportPreview(rig.View(), shown, nullptr);
            ASSERT_NE(preview, nullptr);
            // What the button does once the file is named: the pages on that printer.
            EXPECT_EQ(preview->PrintOn(printer), PrintOutcome::Printed);
            break;
        }
        }
        EXPECT_EQ(test::ReadPdfInfo(pdf).pages, pages);
        const QString text = Squeezed(test::PdfText(pdf));
        // Every table page's header block starts with the site.
        EXPECT_GE(text.count(QString::fromUtf8("工程名称")), std::min(pages, 2))
            << text.left(200).toStdString();
        // No radical stands in for an ideograph: ⼯ (U+2F2F) is the radical form of 工.
        EXPECT_FALSE(text.contains(QChar(0x2F2F)));
    }
}

TEST(ReportPdfTest, AFileThatCannotBeWrittenIsNamedAndWhatWasThereStays) {
    ReportPdfRig rig;
    const QString missing = QStringLiteral("/nonexistent-kpx-folder/report.pdf");
    rig.prompt.Answer(IDOK);
    EXPECT_FALSE(rig.pane->PrintReportToPdf(missing));
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.prompt.Boxes()[0].text, "无法写入文件“/nonexistent-kpx-folder/report.pdf”。");
    EXPECT_EQ(rig.prompt.Boxes()[0].caption, "错误");
    EXPECT_EQ(rig.prompt.Boxes()[0].flags, unsigned(MB_OK | MB_ICONSTOP));

    // A folder where the file should go: the report is written beside it and then refused;
    // the folder and its file are untouched and nothing is left behind.
    const QString folder = test::OutputPath(QStringLiteral("report_in_the_way"));
    QDir().mkpath(folder);
    QFile keep(folder + "/keep.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("kept");
    keep.close();
    rig.prompt.Answer(IDOK);
    EXPECT_FALSE(rig.pane->PrintReportToPdf(folder));
    ASSERT_EQ(rig.prompt.Boxes().size(), 2u);
    EXPECT_NE(rig.prompt.Boxes()[1].text.find("report_in_the_way"), std::string::npos);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo::exists(folder + "/keep.txt"));
    const QStringList parts =
        QDir(test::OutputPath(QString()))
            .entryList({QStringLiteral(".report_in_the_way*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(parts.isEmpty()) << parts.join(' ').toStdString();

    // Nothing chosen: the one box, and no file.
    rig.doc.GetPrintOptions().print.fill(0);
    rig.doc.GetPrintOptions().curveLayout = 0;
    const QString none = test::OutputPath(QStringLiteral("report_nothing.pdf"));
    QFile::remove(none);
    rig.prompt.Answer(IDOK);
    EXPECT_FALSE(rig.pane->PrintReportToPdf(none));
    ASSERT_EQ(rig.prompt.Boxes().size(), 3u);
    EXPECT_EQ(rig.prompt.Boxes()[2].text, kMsgNothingToPrint);
    EXPECT_FALSE(QFileInfo::exists(none));
}

} // namespace
} // namespace kpx
