// The report's tables through the recording backend: the summary, detailed and raw-record
// tables, their cells, merges and heading rows.
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "office/word_report_command.h"
#include "office/word_report_format.h"
#include "office/word_report_layout.h"
#include "office/word_report_texts.h"
#include "platform/data_exchange.h"
#include "tests/office/word_report_rig.h"

namespace kpx {
namespace {

using test::ExtendedDisplay;
using test::RecordFileShape;
using test::WordReportTest;

// --- summary table ---

TEST_F(WordReportTest, SummaryTableHeaderBodyAndClosingRow) {
    Load();
    summary.FillTable();
    Office().WriteTitleBlock("汇总表");
    Office().WriteSummaryHeader(summary.GetRowCount() + 2);
    Office().WriteSummaryBody(summary);
    ExpectNoFailure();
    ASSERT_EQ(Tables().size(), 1u);
    const WordTable& t = *Tables()[0];
    const int grades = doc.GetTestData().GetGradeCount();
    ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(grades + 3));
    EXPECT_EQ(t.style, word::kGridStyle);
    EXPECT_EQ(RowTexts(t, 0),
              (std::vector<std::string>{"序 号", "荷 载\n(kN)", "历 时(min)", "沉降(mm)"}));
    EXPECT_EQ(Spans(t, 0), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(RowTexts(t, 1),
              (std::vector<std::string>{"^", "^", "本 级", "累 计", "本 级", "累 计"}));
    EXPECT_TRUE(t.rows[0].heading && t.rows[1].heading);
    EXPECT_FALSE(t.rows[2].heading);
    for (int g = 0; g < grades; ++g) {
        std::vector<std::string> expected;
        for (int col = 0; col < 6; ++col) {
            expected.push_back(summary.GetItemText(g + 1, col));
        }
        EXPECT_EQ(RowTexts(t, static_cast<std::size_t>(g) + 2), expected) << "grade " << g;
    }
    const WordRow& closing = t.rows.back();
    ASSERT_EQ(closing.cells.size(), 1u);
    EXPECT_EQ(closing.cells[0].Text(), SummaryClosingText(doc));
    EXPECT_EQ(closing.cells[0].paragraphs[0].alignment, word::kAlignJustify);
    EXPECT_EQ(closing.cells[0].Text().rfind("最大沉降量:", 0), 0u);
    // The selection is below the table.
    EXPECT_EQ(std::get<WordParagraph>(Model().body.back()).alignment, word::kAlignJustify);
}

TEST_F(WordReportTest, SummaryClosingRowWithAndWithoutUnloading) {
    struct Case {
        int unloadingGrades;
        int direction;
        std::string text;
    } cases[] = {
        {0, 1,
         PadToGbkWidth("最大沉降量:   2.35 mm", 31) + PadToGbkWidth("最大回弹量:", 30) +
             PadToGbkWidth("回弹率:", 20)},
        {0, 2,
         PadToGbkWidth("最大上拔量:   2.35 mm", 31) + PadToGbkWidth("最大回弹量:", 30) +
             PadToGbkWidth("回弹率:", 20)},
        {2, 1,
         PadToGbkWidth("最大沉降量:   2.35 mm", 31) + PadToGbkWidth("最大回弹量:   0.42 mm", 30) +
             PadToGbkWidth("回弹率: 17.87%", 20)},
    };
    for (const Case& c : cases) {
        CTarnDoc d;
        d.SetPrompt(&prompt);
        test::RecordFileShape shape;
        shape.unloadingGrades = c.unloadingGrades;
        ASSERT_TRUE(d.ReadFileBytes(test::RecordTestFile(shape)));
        d.GetProjectInfo().testDirection = c.direction;
        d.RecalcAverages();
        const CNumericScope numbers;
        EXPECT_EQ(SummaryClosingText(d), c.text) << c.unloadingGrades << " " << c.direction;
    }
}

// --- detailed table ---

TEST_F(WordReportTest, DetailTableRowsShownWithAndWithoutZeroMinuteRows) {
    struct Case {
        int zeroMinuteRows;
        int grade0Readings; // readings grade 0 is given
    } cases[] = {{0, 1}, {1, 1}, {0, 3}, {1, 3}};
    for (const Case& c : cases) {
        CTarnDoc d;
        d.SetPrompt(&prompt);
        ASSERT_TRUE(d.ReadFileBytes(test::RecordTestFile()));
        d.GetPrintOptions().zeroMinuteRows = c.zeroMinuteRows;
        CTestData& data = d.GetTestData();
        while (data.GetReadingCount(0) < c.grade0Readings) {
            data.InsertReading(0, 0);
        }
        TableContext ctx(d);
        CLoadTable table(ctx);
        ASSERT_TRUE(table.Create(kArea, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE));
        test::RecordingApplication* app = nullptr;
        const std::unique_ptr<CWordOffice> office = test::RecordingOffice(d, prompt, app);
        ASSERT_TRUE(office->Start());
        office->WriteDetailTable(table);
        EXPECT_EQ(app->Log().firstFailure, "");
        // Grade 1 from its 0-minute reading, later grades from reading 1 unless the option.
        int shown = 0;
        for (int g = 1; g < data.GetGradeCount(); ++g) {
            shown += data.GetReadingCount(g) - ((g == 1 || c.zeroMinuteRows) ? 0 : 1);
        }
        const auto& t = std::get<WordTable>(app->Model().body[0]);
        ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(shown + 2))
            << c.zeroMinuteRows << " " << c.grade0Readings;
        // No empty row: every data row has its time.
        for (std::size_t r = 2; r < t.rows.size(); ++r) {
            EXPECT_NE(t.rows[r].cells[1].Text(), "") << r;
        }
        // Grade 2's first row is its 0-minute row only with the option.
        const std::size_t grade2 = 2 + static_cast<std::size_t>(data.GetReadingCount(1));
        EXPECT_EQ(t.rows[grade2].cells[1].Text(), c.zeroMinuteRows ? "0" : "5");
    }
}

TEST_F(WordReportTest, DetailTableCellsMergesAndHeader) {
    Load();
    doc.GetPrintOptions().zeroMinuteRows = 0;
    Office().WriteDetailTable(detail);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    // Channels 1 and 2 averaged, 3 on the anchor pile, one more to make four.
    ASSERT_EQ(t.rows[1].cells.size(), 9u);
    EXPECT_EQ(RowTexts(t, 0), (std::vector<std::string>{"荷 载(kN)", "观测时间(min)", "读 数 (mm)",
                                                        "平均沉降(mm)"}));
    EXPECT_EQ(Spans(t, 0), (std::vector<int>{1, 2, 4, 2}));
    EXPECT_EQ(RowTexts(t, 1), (std::vector<std::string>{"^", "本 级", "累 计", "表 1", "表 2",
                                                        "表 3", "表 4", "本 级", "累 计"}));
    EXPECT_TRUE(t.rows[0].heading && t.rows[1].heading && !t.rows[2].heading);
    // Grade 1 (200 kN): readings 0, 5 and 10 minutes after it began, merged load cell.
    const CTestData& data = doc.GetTestData();
    EXPECT_EQ(RowTexts(t, 2)[0], "200");
    EXPECT_EQ(t.rows[2].cells[0].vmerge, VerticalMerge::Restart);
    EXPECT_EQ(t.rows[3].cells[0].vmerge, VerticalMerge::Continue);
    const std::vector<std::string> first = RowTexts(t, 2);
    EXPECT_EQ(first[1], "0");
    EXPECT_EQ(first[2], "0");
    EXPECT_EQ(first[5], "--"); // anchor channel 3, not averaged
    EXPECT_EQ(first[6], "--");
    EXPECT_EQ(first[7], "0.00");
    // Cumulative minutes carry the grade times of the grades before.
    const std::size_t grade2 = 2 + static_cast<std::size_t>(data.GetReadingCount(1));
    const std::vector<std::string> later = RowTexts(t, grade2);
    EXPECT_EQ(later[0], "400");
    EXPECT_EQ(later[2], std::to_string(5 + data.GetGradeTime(1)));
    // Every data cell centred vertically.
    for (std::size_t r = 2; r < t.rows.size(); ++r) {
        for (const WordCell& cell : t.rows[r].cells) {
            EXPECT_EQ(cell.verticalAlignment, word::kCellAlignCenter);
        }
    }
}

TEST_F(WordReportTest, ManyRowsInOneGradeMergeWhole) {
    Load();
    doc.GetPrintOptions().zeroMinuteRows = 0;
    CTestData& data = doc.GetTestData();
    while (data.GetReadingCount(1) < 300) {
        data.InsertReading(1, data.GetReadingCount(1) - 1);
    }
    Office().WriteDetailTable(detail);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    EXPECT_EQ(t.MergeBottom(2, 0), 2 + 299);
    EXPECT_EQ(t.rows[302].cells[0].vmerge, VerticalMerge::Restart);
}

// --- raw-record table ---

TEST_F(WordReportTest, RawRecordTableHeaderRunsAndCutRemark) {
    Load();
    const ExtendedDisplay extended(1);
    doc.GetRawRecords()[1].kind = kRawCommError;
    Office().WriteRawRecordTable(raw);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    const int count = raw.RecordCount();
    ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(count + 3));
    EXPECT_EQ(RowTexts(t, 0), (std::vector<std::string>{
                                  "本级\n荷载\n(kN)", "实测\n荷载\n(kN)", "实测\n油压\n(MPa)",
                                  "记录\n时间\n时:分", "实际\n间隔\n(min)", "实 测 读 数 (mm)",
                                  "本级\n沉降\n(mm)", "平均\n沉降\n(mm)", "备注"}));
    EXPECT_EQ(Spans(t, 0), (std::vector<int>{1, 1, 1, 1, 1, 4, 1, 1, 1}));
    EXPECT_EQ(RowTexts(t, 1)[5], "表 1");
    EXPECT_EQ(RowTexts(t, 2)[5], "^");
    // Each heading row a line of its text high at least: repeated on a later page, the rows
    // keep only their own heights, and rows 2 and 3 hold little but merged cells.
    const double size = t.rows[0].cells[0].paragraphs[0].runs[0].format.size;
    for (int r = 0; r < 3; ++r) {
        const WordRow& heading = t.rows[static_cast<std::size_t>(r)];
        EXPECT_TRUE(heading.heading);
        EXPECT_EQ(heading.heightRule, word::kRowHeightAtLeast) << r;
        EXPECT_GE(heading.height, 1.45 * size) << r;
    }
    EXPECT_FALSE(t.rows[3].heading);
    EXPECT_EQ(t.rows[3].heightRule, 0);
    // The first grade's three records: one merged load cell, the remark cut to two characters.
    EXPECT_EQ(RowTexts(t, 3)[0], "0");
    EXPECT_EQ(t.MergeBottom(3, 0), 5);
    EXPECT_EQ(RowTexts(t, 4).back(), "通讯");
    const std::vector<std::string> row = RowTexts(t, 6);
    raw.FillTable(); // what the table shows, to compare with
    EXPECT_EQ(row[0], "200");
    EXPECT_EQ(row[1], raw.GetItemText(4, 1));
    EXPECT_EQ(row[8], "--"); // channel 4: not in use
    // The grid's texts without the blanks that pad them in its cells.
    ASSERT_EQ(raw.GetItemText(4, raw.AverageColumn()), "  0.14");
    EXPECT_EQ(row[10], "0.14");
    // The this-grade settlement from the last record before the grade.
    // The this-grade settlement: from 0 in grade 1, from the last record before the grade later.
    const int mean = raw.AverageColumn();
    EXPECT_EQ(row[9], raw.GetItemText(4, mean).substr(2));
    EXPECT_EQ(RowTexts(t, 9)[9], ReportFormat("%.2f", LeadingNumber(raw.GetItemText(7, mean)) -
                                                          LeadingNumber(raw.GetItemText(6, mean))));
}

TEST_F(WordReportTest, ManyRunsOfRecordsMergeRight) {
    Load();
    // 300 runs of two records each, the loads alternating.
    std::vector<RAW_RECORD>& records = doc.GetRawRecords();
    const RAW_RECORD model = records[0];
    records.assign(600, model);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].targetLoad = (i / 2) % 2 == 0 ? 100 : 200;
        records[i].gradeId = static_cast<int>(i / 2);
    }
    doc.GetInstrumentInfo().rawCount = 600;
    Office().WriteRawRecordTable(raw);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    for (std::size_t r = 3; r < t.rows.size(); r += 2) {
        ASSERT_EQ(t.rows[r].cells[0].vmerge, VerticalMerge::Restart) << r;
        ASSERT_EQ(t.MergeBottom(r, 0), static_cast<int>(r) + 1) << r;
    }
}

// Every text of a table whole on one line: each cell at least as wide as its widest line at
// its size, plus its margins, and the table inside the text width of its page.
void ExpectTextsFit(const WordTable& t, int textWidth) {
    int total = 0;
    for (const int w : t.Grid()) {
        total += w;
    }
    EXPECT_LE(total, textWidth);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        for (const WordCell& cell : t.rows[r].cells) {
            if (cell.vmerge == VerticalMerge::Continue) {
                continue;
            }
            for (const WordParagraph& p : cell.paragraphs) {
                for (const WordRun& run : p.runs) {
                    const double needed = TextEms(run.text) * run.format.size * 20 +
                                          t.cellMarginLeft + t.cellMarginRight;
                    EXPECT_LE(needed, cell.width) << "row " << r << " \"" << run.text << "\"";
                    const bool padded =
                        !run.text.empty() && (run.text.front() == ' ' || run.text.back() == ' ');
                    EXPECT_FALSE(padded) << "\"" << run.text << "\"";
                }
            }
        }
    }
}

class RawRecordFitTest : public WordReportTest, public ::testing::WithParamInterface<int> {};

// With 4, 6 and 16 channels every figure of the raw-record table stays whole on its line: the
// columns sized to their texts, the text at the size that fits, 10.5 down to 9 points, and
// beyond that the table's section on landscape pages.
TEST_P(RawRecordFitTest, EveryFigureFitsItsColumn) {
    RecordFileShape shape;
    shape.channels = GetParam();
    Load(shape);
    const ExtendedDisplay extended(1);
    const bool landscape = Office().RawRecordTableNeedsLandscape(raw);
    EXPECT_EQ(landscape, GetParam() == 16);
    Office().WriteRawRecordTable(raw);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    ASSERT_EQ(t.rows[3].cells.size(), static_cast<std::size_t>(raw.GetPrintChannelCount() + 8));
    EXPECT_EQ(t.cellMarginLeft, 20);
    EXPECT_EQ(t.cellMarginRight, 20);
    const double size = t.rows[3].cells[1].paragraphs[0].runs[0].format.size;
    EXPECT_GE(size, 9.0);
    EXPECT_LE(size, 10.5);
    ExpectTextsFit(t, landscape ? kLandscapeTextWidthTwips : kTextWidthTwips);
}

INSTANTIATE_TEST_SUITE_P(Channels, RawRecordFitTest, ::testing::Values(4, 6, 16));

class DetailFitTest : public WordReportTest, public ::testing::WithParamInterface<int> {};

// With 4, 6 and 16 channels every figure and heading of the detailed table stays whole on its
// line, its captions across their columns included; with 16 on landscape pages.
TEST_P(DetailFitTest, EveryFigureFitsItsColumn) {
    RecordFileShape shape;
    shape.channels = GetParam();
    shape.loadingGrades = 8;
    shape.settling = true;
    Load(shape);
    const bool landscape = Office().DetailTableNeedsLandscape(detail);
    EXPECT_EQ(landscape, GetParam() == 16);
    Office().WriteDetailTable(detail);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    ASSERT_EQ(t.rows[2].cells.size(), static_cast<std::size_t>(detail.GetPrintChannelCount() + 5));
    const double size = t.rows[2].cells[1].paragraphs[0].runs[0].format.size;
    EXPECT_GE(size, 9.0);
    EXPECT_LE(size, 10.5);
    ExpectTextsFit(t, landscape ? kLandscapeTextWidthTwips : kTextWidthTwips);
}

INSTANTIATE_TEST_SUITE_P(Channels, DetailFitTest, ::testing::Values(4, 6, 16));

// Each table too wide for a portrait page gets landscape pages of its own, in one section
// when they follow each other, and the report turns back after them.
TEST_F(WordReportTest, WideTablesGetALandscapeSectionBetweenPortraitOnes) {
    RecordFileShape shape;
    shape.channels = 16;
    Load(shape);
    CurveContext curves(doc);
    CQ_s qs(curves);
    Cs_lgt slgt(curves);
    Cs_lgQ slgq(curves);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kpx_word_wide_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ReportSources sources{&summary, &detail, &raw, &qs, &slgt, &slgq};
    struct Case {
        ReportSections chosen;
        std::vector<bool> sections; // landscape, section by section
    } cases[] = {
        {{1, 1, 1, 1}, {false, true, false}},
        {{0, 1, 0, 1}, {true, false}},
        {{1, 1, 0, 0}, {false, true}},
        {{0, 1, 1, 0}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen.summary << c.chosen.detail
                                        << c.chosen.rawRecords << c.chosen.curves);
        test::RecordingApplication* app = nullptr;
        const std::unique_ptr<CWordOffice> office = test::RecordingOffice(doc, prompt, app);
        ASSERT_TRUE(office->Start());
        ASSERT_TRUE(WriteReportSections(*office, c.chosen, sources, folder.string() + "/"));
        EXPECT_EQ(app->Log().firstFailure, "");
        std::vector<bool> sections;
        for (const WordBlock& block : app->Model().body) {
            if (const auto* p = std::get_if<WordParagraph>(&block); p && p->endsSection) {
                sections.push_back(p->sectionLandscape);
            }
        }
        sections.push_back(app->Model().landscape);
        EXPECT_EQ(sections, c.sections);
        // Nothing follows the last section: a break there would end the report on an empty
        // page.
        const std::vector<WordBlock>& body = app->Model().body;
        std::size_t lastTable = 0;
        for (std::size_t b = 0; b < body.size(); ++b) {
            lastTable = std::holds_alternative<WordTable>(body[b]) ? b : lastTable;
        }
        for (std::size_t b = lastTable + 1; b < body.size(); ++b) {
            EXPECT_TRUE(std::get<WordParagraph>(body[b]).Empty()) << b;
        }
    }
    // All four: the parameter block spans the wider page, the two wide tables fill it as
    // their columns come (rounded down to whole twips), the rest the narrow page.
    ASSERT_TRUE(
        WriteReportSections(Office(), ReportSections{1, 1, 1, 1}, sources, folder.string() + "/"));
    std::filesystem::remove_all(folder);
    ExpectNoFailure();
    std::vector<int> widths;
    for (const WordTable* t : Tables()) {
        widths.push_back(t->rows.back().Width());
    }
    ASSERT_EQ(widths.size(), 6u);
    for (const std::size_t portrait : {0u, 4u, 5u}) {
        EXPECT_EQ(widths[portrait], kTextWidthTwips) << portrait;
    }
    EXPECT_EQ(widths[2], kLandscapeTextWidthTwips);
    for (const std::size_t wide : {1u, 3u}) {
        EXPECT_GT(widths[wide], kTextWidthTwips) << wide;
        EXPECT_LE(widths[wide], kLandscapeTextWidthTwips) << wide;
    }
}

} // namespace
} // namespace kpx
