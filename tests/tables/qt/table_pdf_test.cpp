// The four tables printed page by page through QtDc on a PDF printer, as the report prints
// them, and read back with the poppler tools: titles, headings and values as text, the page
// count and size, and page 1 rendered beside the test binary.
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "grid/qt/grid_widget.h"
#include "platform/print_info.h"
#include "platform/qt/pdf_unicode_mend.h"
#include "platform/qt/qt_dc.h"
#include "record/settings_records.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/tables/qt/table_showcase.h"
#include "tests/tables/table_rig.h"

namespace kpx {
namespace {

using test::ShowcaseTable;

// What RunTool reports about one run of an external tool; ran stays false and exitCode stays -1
// when the tool never starts, times out or crashes.
struct ToolRun {
    bool ran = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool and waits up to 10 s for it to start and 60 s for it to finish. On either
// timeout it returns the untouched defaults, so callers check ran before they trust exitCode or
// the output. Both streams are read only after the process has ended and are decoded as UTF-8.
ToolRun RunTool(const QString& tool, const QStringList& arguments) {
    ToolRun r;
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        return r;
    }
    r.ran = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Joins the name onto the test output directory fixed at build time, so PDFs and pictures land
// beside the test binary.
QString Out(const QString& name) {
    return QDir(QString::fromUtf8(KPX_TEST_OUTPUT_DIR)).filePath(name);
}

// Text without any white space, so that spacing inside headings and poppler's line breaks do
// not matter.
QString Squeezed(QString text) {
    // Every match of \s is removed, e.g. "本级 \n 累计" becomes "本级累计".
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

QString Squeezed(const std::string& text) {
    return Squeezed(QString::fromStdString(text));
}

// printf-style formatting into a 64-byte buffer, enough for one number. Widths such as "%7.2f" pad
// with leading blanks, e.g. 3.5 gives "   3.50"; the blanks are squeezed away before the match.
std::string Format(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// One printed table: name gives the PDF, PNG and test-instance names, and title and every entry of
// headings must be found on each page of the PDF.
struct PdfCase {
    const char* name;
    ShowcaseTable table;
    const char* title;
    std::vector<const char*> headings;
};

// Lets gtest print a case by its name.
void PrintTo(const PdfCase& c, std::ostream* os) {
    *os << c.name;
}

// The load and unload detail tables share one heading layout, so both cases check this list.
const std::vector<const char*> kDetailHeadings = {"荷载", "(kN)",     "观测时间(分)", "本级",
                                                  "累计", "读数(mm)", "表1",          "表2",
                                                  "表3",  "表4",      "平均沉降(mm)"};

const PdfCase kCases[] = {
    {"gather",
     ShowcaseTable::Gather,
     "单桩竖向抗压静载试验汇总表",
     {"序号", "荷载", "(kN)", "历时(min)", "沉降(mm)", "本级", "累计", "最大沉降量", "最大回弹量",
      "回弹率"}},
    {"load", ShowcaseTable::Load, "单桩竖向抗压静载试验加载详测表", kDetailHeadings},
    {"unload", ShowcaseTable::Unload, "单桩竖向抗压静载试验卸载详测表", kDetailHeadings},
    {"anchor",
     ShowcaseTable::Anchor,
     "单桩竖向抗压静载试验锚桩上拔量汇总表",
     {"锚桩编号", "试桩荷载", "(kN)", test::kShowcaseAnchorNumber, "本级", "累计", "(mm)"}},
};

// Each instance builds the showcase document and one table in a 640 x 360 host that is never
// shown, prints it to a PDF and reads the PDF back with the poppler tools.
class TablePdfTest : public ::testing::TestWithParam<PdfCase> {
protected:
    void SetUp() override {
        // Only pdftotext is looked for; without it the whole test is skipped rather than failed.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        }
        test::EnsurePaintingApp();
        test::FillShowcaseTest(rig.doc);
        host = std::make_unique<QWidget>();
        host->resize(640, 360);
        parent = std::make_unique<QtGridParent>(host.get());
        table = test::CreateShowcaseTable(GetParam().table, rig.Context(), parent.get(),
                                          Rect{0, 0, 640, 360});
        // CreateShowcaseTable hands back null when the table's Create fails, and every later step
        // needs a table.
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override {
        // The table is released before the host widget its window sits under.
        table.reset();
        host.reset();
    }

    // The table's pages on an A4 portrait PDF whose logical (0, 0) is the paper's corner, each
    // page in the mapping the report gives a table; then the text mend.
    int Print(const QString& path) {
        // The page count is taken before printing and is also the return value, which the test
        // compares with what pdfinfo counts.
        const int pages = table->GetPageCount();
        {
            // The printer and dc live only in this block, so both are gone before FinishPdfFile
            // works on the file.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Portrait);
            // Full page puts the logical origin at the paper's corner instead of at the printable
            // area's, so the margins the table applies are measured from the edge of the sheet.
            printer.setFullPage(true);
            QtDc dc(&printer);
            EXPECT_TRUE(dc.IsPrinting());
            // Pages are numbered from 1. NewPage is called only between pages, so no blank
            // trailing page appears.
            for (int page = 1; page <= pages; ++page) {
                if (page > 1) {
                    EXPECT_TRUE(dc.NewPage());
                }
                // Each page starts from the dc state saved here and is restored afterwards, so
                // mapping or mode changes made by PrintPage do not carry over to the next page.
                const int saved = dc.SaveDC();
                // MM_LOMETRIC makes one logical unit a tenth of a millimetre, the unit of the page
                // setup's margins used in the picture checks.
                dc.SetMapMode(MM_LOMETRIC);
                dc.SetBkMode(TRANSPARENT);
                CPrintInfo info;
                info.m_nCurPage = page;
                table->PrintPage(&dc, &info);
                dc.RestoreDC(saved);
            }
        }
        QString error;
        EXPECT_TRUE(FinishPdfFile(path, &error)) << error.toStdString();
        return pages;
    }

    // -f and -l both name the page, so only that page's text is extracted, and "-" sends it to
    // standard output. The text comes back squeezed, so headings broken over lines still match.
    static QString PageText(const QString& pdf, int page) {
        const ToolRun run = RunTool("pdftotext", {"-enc", "UTF-8", "-f", QString::number(page),
                                                  "-l", QString::number(page), pdf, "-"});
        EXPECT_TRUE(run.ran && run.exitCode == 0) << run.err.toStdString();
        return Squeezed(run.out);
    }

    // Values the table's own cells or closing line hold that the paper must show.
    std::vector<std::string> Values(int page, int pages) {
        // Gather and Anchor give the same values for every page; Load and Unload vary with the
        // page.
        CTestData& data = rig.doc.GetTestData();
        const int loading = data.GetLoadGradeCount();
        switch (GetParam().table) {
        case ShowcaseTable::Gather: {
            std::vector<std::string> v;
            // Every text of the gather table's closing line must appear on each page.
            for (const std::string& t : static_cast<CGatherTable&>(*table).ClosingLineTexts()) {
                v.push_back(t);
            }
            // The cumulative settlement of the last loading grade and of the last grade.
            v.push_back(table->GetItemText(loading, 5));
            v.push_back(table->GetItemText(data.GetGradeCount(), 5));
            return v;
        }
        case ShowcaseTable::Load:
        case ShowcaseTable::Unload: {
            // Load covers grades 1 to loading - 1; Unload starts at grade loading and runs to the
            // last grade.
            const int first = GetParam().table == ShowcaseTable::Load ? 1 : loading;
            const int last =
                GetParam().table == ShowcaseTable::Load ? loading - 1 : data.GetGradeCount() - 1;
            // Page 1 must show the first grade's load.
            if (page == 1) {
                return {std::to_string(data.GetGradeLoad(first))};
            }
            // Pages between the first and the last are checked for titles and headings only.
            if (page < pages) {
                return {};
            }
            READING_REC r;
            // The last grade's last reading gives the closing load, its average and both test-pile
            // channels, in the %7.2f layout the table prints.
            data.GetReading(r, last, data.GetReadingCount(last) - 1);
            return {std::to_string(data.GetGradeLoad(last)), Format("%7.2f", r.average),
                    Format("%7.2f", r.displacement[0]), Format("%7.2f", r.displacement[1])};
        }
        case ShowcaseTable::Anchor: {
            READING_REC r;
            // The anchor channel's displacement at the last reading of grade loading - 1, printed
            // %6.2f.
            data.GetReading(r, loading - 1, data.GetReadingCount(loading - 1) - 1);
            return {Format("%6.2f", r.displacement[test::kShowcaseAnchorChannel])};
        }
        }
        return {};
    }

    test::DocRig rig;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<QtGridParent> parent;
    std::unique_ptr<CMyGrid> table;
};

TEST_P(TablePdfTest, PagesCarryTitleHeadingsValuesAndRenderOnA4) {
    const PdfCase& c = GetParam();
    // For example, the gather case writes table_pdf_gather.pdf into the output directory.
    const QString pdf = Out(QStringLiteral("table_pdf_%1.pdf").arg(c.name));
    const int pages = Print(pdf);
    ASSERT_GE(pages, 1);
    // The first-page-only annotation check below relies on this print option still holding its
    // value.
    ASSERT_EQ(rig.doc.GetPrintOptions().annotation, 2);
    if (c.table == ShowcaseTable::Load) {
        // The load table needs more than one page here, so a page break is tested too.
        EXPECT_GE(pages, 2); // so the page break is printed too
    }

    const ToolRun info = RunTool("pdfinfo", {pdf});
    ASSERT_TRUE(info.ran && info.exitCode == 0) << info.err.toStdString();
    EXPECT_EQ(info.err, "");
    const QRegularExpressionMatch count =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out);
    ASSERT_TRUE(count.hasMatch()) << info.out.toStdString();
    EXPECT_EQ(count.captured(1).toInt(), pages);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(info.out);
    ASSERT_TRUE(size.hasMatch()) << info.out.toStdString();
    // A4 is 595 x 842 points; ±1 point allows for rounding in pdfinfo's output.
    EXPECT_NEAR(size.captured(1).toDouble(), 595, 1);
    EXPECT_NEAR(size.captured(2).toDouble(), 842, 1);

    const PAGE_SETUP& ps = rig.doc.GetPageSetup();
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const QString text = PageText(pdf, page);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.toStdString();
        for (const char* heading : c.headings) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
        }
        for (const char* block : {"工程名称", test::kShowcaseSite, "试验桩号", "S-3", "测试日期",
                                  "2024-05-17", "桩长", "32.5m", "Φ800mm"}) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(block))) << block;
        }
        // The annotation stands on the first page only, the document's default.
        for (const char* annotation : {"试验：", "校核："}) {
            // Each annotation must be on page 1 and missing from every later page, so the
            // expectation compares against page == 1.
            EXPECT_EQ(text.contains(QString::fromUtf8(annotation)), page == 1) << annotation;
        }
        for (const std::string& value : Values(page, pages)) {
            // Values are squeezed the same way as the page text, so padded numbers such as "
            // 3.50" match "3.50".
            EXPECT_TRUE(text.contains(Squeezed(value))) << value;
        }
    }

    // Page 1 at 60 dpi: all of the ink inside the margins, in black.
    const QString png = Out(QStringLiteral("table_pdf_%1-1").arg(c.name));
    const ToolRun render =
        RunTool("pdftoppm", {"-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, png});
    ASSERT_TRUE(render.ran && render.exitCode == 0) << render.err.toStdString();
    const QImage image(png + ".png");
    ASSERT_FALSE(image.isNull());
    // 595 pt / 72 × 60 ≈ 495.8 → 496 px, and 842 pt gives ≈ 701.7 → 702 px.
    EXPECT_NEAR(image.width(), 496, 1);
    EXPECT_NEAR(image.height(), 702, 1);
    // Tenths of a millimetre to pixels at 60 dpi, with 254 tenths to the inch: a 200 (20 mm)
    // margin is ≈ 47.2 px.
    auto px = [](int tenthsOfMm) { return tenthsOfMm * 60.0 / 254.0; };
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    bool coloured = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor k = image.pixelColor(x, y);
            // Pixels with all three channels above 240 count as paper; everything else counts as
            // ink and widens the bounding box.
            if (k.red() > 240 && k.green() > 240 && k.blue() > 240) {
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            // A pixel is coloured when its channels spread by more than 24, e.g. (200, 170, 170)
            // spreads 30; greys and anti-aliased black stay below that.
            coloured |= std::max({k.red(), k.green(), k.blue()}) -
                            std::min({k.red(), k.green(), k.blue()}) >
                        24;
        }
    }
    // right stays -1 only when no pixel had ink.
    ASSERT_GE(right, 0) << "a blank page";
    EXPECT_FALSE(coloured);
    // The bounding box must lie inside the margins, with 2 px allowed for rounding and
    // anti-aliasing.
    EXPECT_GE(left, px(ps.marginLeft) - 2);
    EXPECT_LE(right, px(ps.paperWidth - ps.marginRight) + 2);
    EXPECT_GE(top, px(ps.marginTop) - 2);
    EXPECT_LE(bottom, px(ps.paperHeight - ps.marginBottom) + 2);
    // The table spans the printable width and reaches down to the footer.
    EXPECT_LE(left, px(ps.marginLeft) + 2);
    EXPECT_GE(right, px(ps.paperWidth - ps.marginRight) - 2);
    // The bottom must reach within two row heights of the bottom margin.
    EXPECT_GE(bottom, px(ps.paperHeight - ps.marginBottom - 2 * ps.rowHeight));
    // Printing must not have raised any message box.
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

// Instances are named after the case, e.g.
// Tables/TablePdfTest.PagesCarryTitleHeadingsValuesAndRenderOnA4/gather.
INSTANTIATE_TEST_SUITE_P(Tables, TablePdfTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PdfCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace kpx
