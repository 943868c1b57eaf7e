// The report's paragraphs and blocks through the recording backend: the title block, the
// parameter block and the curve page; numbers whatever the locale, and well-formed parts.
#include <array>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "office/docx/docx_writer.h"
#include "office/word_report_command.h"
#include "office/word_report_format.h"
#include "office/word_report_layout.h"
#include "office/word_report_temp.h"
#include "office/word_report_texts.h"
#include "platform/data_exchange.h"
#include "tests/office/word_report_rig.h"

namespace kpx {
namespace {

using test::RecordFileShape;
using test::WordReportTest;

// --- title block ---

TEST_F(WordReportTest, TitleBlockPadsInGbkBytesAndSaysSiteNameThere) {
    // Load fills the document from the test record file, which gives the site name, pile number
    // and date seen below.
    Load();
    doc.GetProjectInfo().pileLength = 12.5;
    doc.GetProjectInfo().pileDiameter = 800;
    Office().WriteTitleBlock("单桩竖向抗压静载试验汇总表");
    ExpectNoFailure();
    const std::vector<std::string> p = Paragraphs();
    ASSERT_GE(p.size(), 5u);
    EXPECT_EQ(p[0], "单桩竖向抗压静载试验汇总表");
    EXPECT_EQ(p[1], "");
    // Each label is five double-byte characters, and each value is padded to a fixed GBK width, 43
    // for the site and 17 for the pile number.
    EXPECT_EQ(p[2], "工地名称：" + PadToGbkWidth("江边大桥试验工地", 43) + "试验桩号：" +
                        PadToGbkWidth("S-3", 17));
    // The widths add up in GBK bytes: 10 for each label plus the padded values, 10 + 43 + 10 + 17
    // = 80.
    EXPECT_EQ(GbkByteCount(p[2]), 10u + 43 + 10 + 17);
    EXPECT_EQ(p[3], "测试日期：" + PadToGbkWidth("2013-05-01", 16) +
                        PadToGbkWidth("桩长： 12.5 m", 28) + PadToGbkWidth("桩径：Φ800 mm", 27));
    // Body block 0 is the centred 18-point bold title, block 1 the empty paragraph, and block 2
    // the first justified 10.5-point line.
    const auto& title = std::get<WordParagraph>(Model().body[0]);
    EXPECT_EQ(title.alignment, word::kAlignCenter);
    ASSERT_FALSE(title.runs.empty());
    EXPECT_EQ(title.runs[0].format.size, 18.0);
    EXPECT_TRUE(title.runs[0].format.bold);
    const auto& line = std::get<WordParagraph>(Model().body[2]);
    EXPECT_EQ(line.alignment, word::kAlignJustify);
    EXPECT_FALSE(line.runs[0].format.bold);
    EXPECT_EQ(line.runs[0].format.size, 10.5);
    // The paragraph below the block, where the table goes, is centred.
    EXPECT_EQ(std::get<WordParagraph>(Model().body.back()).alignment, word::kAlignCenter);
}

// Foundation tests show plate area and replacement ratio, and pile tests show pile length and
// diameter; in these cases an area of 0.01, a ratio of 0 and a length of 0 leave just the labels.
TEST_F(WordReportTest, TitleBlockLinesOfFoundationAndPileTests) {
    Load();
    struct Case {
        int foundation;
        double area, ratio, length;
        int diameter, shape;
        std::string second;
    } cases[] = {
        {1, 2.0, 0.25, 0, 0, 0,
         PadToGbkWidth("压板面积：2.00 ㎡", 28) + PadToGbkWidth("置换率：0.250", 27)},
        {1, 0.01, 0.0, 0, 0, 0, PadToGbkWidth("压板面积：", 28) + PadToGbkWidth("置换率：", 27)},
        {0, 1, 1, 0.0, 0, 0, PadToGbkWidth("桩长：", 28) + PadToGbkWidth("桩径：", 27)},
        {0, 1, 1, 9.0, 400, 1,
         PadToGbkWidth("桩长：  9.0 m", 28) + PadToGbkWidth("桩径：400×400 mm", 27)},
    };
    for (const Case& c : cases) {
        PROJECT_INFO& p = doc.GetProjectInfo();
        p.foundation = c.foundation;
        p.plateArea = c.area;
        p.replacementRatio = c.ratio;
        p.pileLength = c.length;
        p.pileDiameter = c.diameter;
        doc.GetPileShape() = c.shape;
        const CNumericScope numbers;
        const std::array<std::string, 2> lines = TitleBlockLines(doc);
        // The first line's label depends on the test kind: point number for a foundation test,
        // pile number for a pile test.
        EXPECT_EQ(lines[0].find(c.foundation ? "试验点号：" : "试验桩号：") != std::string::npos,
                  true);
        EXPECT_EQ(lines[1], "测试日期：" + PadToGbkWidth("2013-05-01", 16) + c.second);
    }
}

// The section titles are found by their 18-point first run; with titleIndex 3 and sections
// summary, detail and raw records (curves off), each of the three titles starts with the same
// chosen report title.
TEST_F(WordReportTest, EverySectionTitleBeginsWithTheChosenReportTitle) {
    Load(test::RecordFileShape{});
    doc.GetPrintOptions().titleIndex = 3;
    ReportSections all{1, 1, 1, 0};
    ReportSources sources{&summary, &detail, &raw};
    ASSERT_TRUE(WriteReportSections(Office(), all, sources, ""));
    ExpectNoFailure();
    std::vector<std::string> titles;
    for (const WordBlock& block : Model().body) {
        const auto* p = std::get_if<WordParagraph>(&block);
        if (p != nullptr && !p->runs.empty() && p->runs[0].format.size == 18.0) {
            titles.push_back(p->Text());
        }
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"单桩复合地基静载试验汇总表", "单桩复合地基静载试验详测表",
                                        "单桩复合地基静载试验原始记录表"}));
}

// --- parameter block and curve page ---

TEST_F(WordReportTest, ParameterBlockCellsAndIntervalLists) {
    // The parameter block is a ten-row table with a fixed cell count per row; the first row's
    // first cell is about twice as wide as its second.
    Load();
    Office().WriteParameterBlock("原始记录表");
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    ASSERT_EQ(t.rows.size(), 10u);
    const std::size_t cells[10] = {2, 3, 2, 2, 3, 2, 1, 2, 1, 1};
    for (std::size_t r = 0; r < 10; ++r) {
        EXPECT_EQ(t.rows[r].cells.size(), cells[r]) << r;
    }
    EXPECT_NEAR(t.rows[0].cells[0].width, 2 * t.rows[0].cells[1].width, 2);
    EXPECT_EQ(RowTexts(t, 0),
              (std::vector<std::string>{"工程名称：江边大桥试验工地", "试验桩号：S-3"}));
    EXPECT_EQ(RowTexts(t, 2)[1], "测试仪器编号：U-42");
    // The coordinates cell starts with two blanks, and longitude and latitude each print six
    // decimals.
    EXPECT_EQ(RowTexts(t, 2)[0], "  GPS坐标信息：经度=113.500000, 纬度=22.250000");
    EXPECT_EQ(RowTexts(t, 5),
              (std::vector<std::string>{"位移测试通道：s1   s2   ", "锚桩位移监测通道：s3   "}));
    // 0, 5, 10, 15, 15, 15, 30, 30, 30 ...: eight numbers, then "...  分".
    EXPECT_EQ(RowTexts(t, 8)[0],
              "加载读数间隔：0    5    10    15    15    15    30    30    ...  分");
    EXPECT_EQ(RowTexts(t, 9)[0], "卸载读数间隔：0    15    15    30    30    30    ...  分");
}

// Parameterised by channel count, which decides between a portrait and a landscape page.
class ParameterBlockFitTest : public WordReportTest, public ::testing::WithParamInterface<int> {};

// Every parameter text on one line, as on paper, on a portrait page (6 channels) and on the
// raw-record table's landscape page (16), with the long texts of a jack number and a
// calibration equation: each cell holds its text at the block's one size with its margins,
// trailing blanks aside, and each row ends at the block's right edge. A row whose texts fit
// its cells as split keeps them.
TEST_P(ParameterBlockFitTest, EveryTextFitsItsCell) {
    RecordFileShape shape;
    shape.channels = GetParam();
    Load(shape);
    // A long jack number and the equation's K and B produce the longest texts the block must fit.
    CopyToField(doc.GetInstrumentInfo().jackNo, "QF500-2013-0457");
    doc.m_TestHeader.pressureCalc = 2;
    doc.m_TestHeader.equationK = 49.0871f;
    doc.m_TestHeader.equationB = -0.3125f;
    const bool landscape = Office().RawRecordTableNeedsLandscape(raw);
    EXPECT_EQ(landscape, GetParam() == 16);
    // As the report turns the page for the raw-record section.
    Office().Application()->Selection().PageSetup().SetOrientation(
        landscape ? word::kOrientLandscape : word::kOrientPortrait);
    Office().WriteParameterBlock("原始记录表");
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    ASSERT_EQ(t.rows.size(), 10u);
    // Each row must span exactly the page's text width for its orientation.
    const int total = landscape ? kLandscapeTextWidthTwips : kTextWidthTwips;
    const double size = t.rows[0].cells[0].paragraphs[0].runs[0].format.size;
    EXPECT_GE(size, 9.0);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        EXPECT_EQ(t.rows[r].Width(), total) << r;
        for (const WordCell& cell : t.rows[r].cells) {
            const WordRun& run = cell.paragraphs[0].runs[0];
            EXPECT_EQ(run.format.size, size) << r;
            // Trailing blanks are dropped before measuring, because padding may run past the cell
            // without showing.
            const std::string text = run.text.substr(0, run.text.find_last_not_of(' ') + 1);
            // A negative cell margin means the table's default margin applies.
            const int margins = (cell.marginLeft < 0 ? t.cellMarginLeft : cell.marginLeft) +
                                (cell.marginRight < 0 ? t.cellMarginRight : cell.marginRight);
            // Width in twips is ems × points × 20 plus the margins; for example 10 ems at 10.5 pt
            // take 2100 twips before margins.
            EXPECT_LE(TextEms(text) * size * 20 + margins, cell.width) << "\"" << text << "\"";
        }
    }
    EXPECT_NEAR(t.rows[0].cells[0].width, 2 * t.rows[0].cells[1].width, 2);
}

// Six channels stay on a portrait page; sixteen need the landscape one.
INSTANTIATE_TEST_SUITE_P(Channels, ParameterBlockFitTest, ::testing::Values(6, 16));

// Sixteen gauge numbers of ten characters are too long for one line of the landscape page
// even at 9 points: their row takes a size of its own at which it is one line, no smaller
// than a third of the text size, and every other row keeps the block's size.
TEST_F(WordReportTest, AGaugeRowTooLongForTheBlockSizeTakesASmallerSizeOfItsOwn) {
    RecordFileShape shape;
    shape.channels = 16;
    Load(shape);
    for (int c = 0; c < kChannelCount; ++c) {
        // Sixteen gauge numbers of ten characters each, DS-1304-01 to DS-1304-16, fill the gauge
        // row.
        CopyToField(doc.GetInstrumentInfo().gaugeNo[c], ReportFormat("DS-1304-%02d", c + 1));
    }
    ASSERT_TRUE(Office().RawRecordTableNeedsLandscape(raw));
    Office().Application()->Selection().PageSetup().SetOrientation(word::kOrientLandscape);
    Office().WriteParameterBlock("原始记录表");
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    ASSERT_EQ(t.rows.size(), 10u);
    const double block = t.rows[0].cells[0].paragraphs[0].runs[0].format.size;
    EXPECT_GE(block, 9.0);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        for (const WordCell& cell : t.rows[r].cells) {
            const WordRun& run = cell.paragraphs[0].runs[0];
            const std::string text = run.text.substr(0, run.text.find_last_not_of(' ') + 1);
            const int margins = (cell.marginLeft < 0 ? t.cellMarginLeft : cell.marginLeft) +
                                (cell.marginRight < 0 ? t.cellMarginRight : cell.marginRight);
            EXPECT_LE(TextEms(text) * run.format.size * 20 + margins, cell.width)
                << "\"" << text << "\" at " << run.format.size;
            // Row 6 is the gauge row: below 9 pt, but no smaller than 3.5 pt, a third of the
            // 10.5-point text size.
            if (r == 6) {
                EXPECT_LT(run.format.size, 9.0);
                EXPECT_GE(run.format.size, 3.5);
            } else {
                EXPECT_EQ(run.format.size, block) << r;
            }
        }
    }
}

// As the cases show, the list runs through index max(first, start of the final run of equal
// values) and then ends with "...  分" if more values follow; case one, for instance, has its run
// of 30s start at index 6 and first is 7, so eight numbers print.
TEST_F(WordReportTest, IntervalListsEndWhereTheyStartRepeating) {
    struct Case {
        std::int32_t values[12];
        int first;
        std::string text;
    } cases[] = {
        {{0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30},
         7,
         "0    5    10    15    15    15    30    30    ...  分"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         7,
         "1    2    3    4    5    6    7    8    9    10    11    12    "},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11},
         7,
         "1    2    3    4    5    6    7    8    9    10    11    ...  分"},
        {{0, 15, 15, 30, 30, 30, 30, 30, 30, 30, 30, 30},
         5,
         "0    15    15    30    30    30    ...  分"},
    };
    const CNumericScope numbers;
    for (const Case& c : cases) {
        EXPECT_EQ(IntervalListText(c.values, c.first), c.text);
    }
}

TEST_F(WordReportTest, CurveHeaderAndPicturesInTheirCells) {
    Load();
    CurveContext curves(doc);
    curves.prompt = &prompt;
    CQ_s qs(curves);
    Cs_lgt slgt(curves);
    Cs_lgQ slgq(curves);
    // Only the curve views are given; with sections {0, 0, 0, 1} just the curve page is written,
    // and its metafiles go under base.
    ReportSources sources{nullptr, nullptr, nullptr, &qs, &slgt, &slgq};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kpx_word_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string base = folder.string() + "/";
    ASSERT_TRUE(WriteReportSections(Office(), ReportSections{0, 0, 0, 1}, sources, base));
    ExpectNoFailure();
    const std::vector<const WordTable*> tables = Tables();
    // The curve page is two tables: the project and load-settlement header, and a two-by-two grid
    // of pictures.
    ASSERT_EQ(tables.size(), 2u);
    const WordTable& h = *tables[0];
    const int grades = doc.GetTestData().GetLoadGradeCount();
    ASSERT_EQ(h.rows.size(), 4u);
    EXPECT_EQ(RowTexts(h, 0),
              (std::vector<std::string>{"工程名称： 江边大桥试验工地", "试验桩号： S-3"}));
    EXPECT_EQ(RowTexts(h, 1),
              (std::vector<std::string>{"测试日期： 2013-05-01", "桩长：", "桩径："}));
    // The header's load and settlement rows are a label cell followed by one cell per grade, with
    // settlements at two decimals.
    std::vector<std::string> loads{"荷载(kN)"}, settlements{"沉降(mm)"};
    for (int g = 0; g < grades; ++g) {
        loads.push_back(std::to_string(doc.GetTestData().GetGradeLoad(g)));
        settlements.push_back(ReportFormat("%.2f", doc.GetTestData().GetGradeSettlement(g)));
    }
    EXPECT_EQ(RowTexts(h, 2), loads);
    EXPECT_EQ(RowTexts(h, 3), settlements);
    EXPECT_NEAR(h.rows[2].cells[0].width, 2 * h.rows[2].cells[1].width, 2);

    const WordTable& p = *tables[1];
    ASSERT_EQ(p.rows.size(), 2u);
    ASSERT_EQ(Model().pictures.size(), 3u);
    for (const WordPicture& picture : Model().pictures) {
        EXPECT_EQ(picture.scalePercent, 50.0);
        // 133.3 x 200 mm at half size: inside a cell of half the text width.
        EXPECT_NEAR(picture.HeightPt(), 100.0 / 25.4 * 72, 1.0);
        EXPECT_LT(picture.WidthPt() * 20, p.rows[0].cells[0].width);
    }
    // The three curves fill the first three cells in row order and the last cell stays empty.
    const int expected[2][2] = {{1, 1}, {1, 0}};
    for (std::size_t r = 0; r < 2; ++r) {
        EXPECT_TRUE(p.rows[r].height >= 293.98 && p.rows[r].heightRule == word::kRowHeightAtLeast);
        for (std::size_t c = 0; c < 2; ++c) {
            int inCell = 0;
            for (const WordParagraph& para : p.rows[r].cells[c].paragraphs) {
                for (const WordRun& run : para.runs) {
                    inCell += run.kind == WordRun::Kind::Picture;
                }
            }
            EXPECT_EQ(inCell, expected[r][c]) << r << c;
            EXPECT_EQ(p.rows[r].cells[c].verticalAlignment, word::kCellAlignCenter);
        }
    }
    // The metafiles are gone once inserted.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

// --- numbers and the file ---

TEST_F(WordReportTest, NumbersAreWrittenWithADecimalPointWhateverTheDesktopSays) {
    Load();
    const char* comma = nullptr;
    // Looks for an installed locale with a decimal comma, restoring LC_NUMERIC after each try; the
    // test is skipped if none is found.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            comma = name;
        }
        std::setlocale(LC_NUMERIC, before.c_str());
        if (comma != nullptr) {
            break;
        }
    }
    if (comma == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // The comma locale is active only while the report is written, and the old one is restored
    // before any check.
    std::setlocale(LC_NUMERIC, comma);
    doc.GetProjectInfo().pileLength = 12.5;
    Office().WriteTitleBlock("t");
    Office().WriteDetailTable(detail);
    std::setlocale(LC_NUMERIC, before.c_str());
    // Paragraph 3 is the date, length and diameter line; 12.5 must keep its point.
    EXPECT_NE(Paragraphs()[3].find("12.5 m"), std::string::npos);
    EXPECT_EQ(Tables()[0]->rows[2].cells.back().Text().find(','), std::string::npos);
}

TEST_F(WordReportTest, EveryPartOfAFullReportIsWellFormedXml) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    Load();
    CurveContext curves(doc);
    CQ_s qs(curves);
    Cs_lgt slgt(curves);
    Cs_lgQ slgq(curves);
    const ReportTempFolder folder;
    ReportSources sources{&summary, &detail, &raw, &qs, &slgt, &slgq};
    ASSERT_TRUE(WriteReportSections(Office(), ReportSections{1, 1, 1, 1}, sources, folder.Base()));
    ExpectNoFailure();
    // Parts that are not XML, such as pictures, are skipped; each XML part is written to the same
    // file in turn and must pass xmllint --noout.
    for (const DocxPart& part : DocxParts(Model())) {
        if (!part.xml) {
            continue;
        }
        const std::string file = folder.Base() + "part.xml";
        std::ofstream(file, std::ios::binary) << part.bytes;
        EXPECT_EQ(std::system(("xmllint --noout " + file + " 2>/dev/null").c_str()), 0)
            << part.name;
    }
}

struct CurveHeaderCase {
    int grades;
    bool defaultMargins;
    double smallestSize; // of the two rows' texts
};

// Names each parameter by its grade count in gtest's output.
void PrintTo(const CurveHeaderCase& c, std::ostream* os) {
    *os << c.grades << " grades";
}

class CurveHeaderFitTest : public WordReportTest,
                           public ::testing::WithParamInterface<CurveHeaderCase> {};

// The header's load and settlement cells hold their numbers whole and centred, clear of the
// cell lines: with the other cells' margins while the numbers keep a third of the text size
// there (6 and 16 grades), else with margins narrowed no further than that needs and never
// below 1 pt (24 and 31 grades, cells 15 and 12 points wide, the latter's settlements of six
// figures at 3 points then); each row's text at one size.
TEST_P(CurveHeaderFitTest, NumbersAreWholeAndCentredWithinMargins) {
    RecordFileShape shape;
    // With this shape the header's load row has grades + 1 cells: the label cell and one cell per
    // grade.
    shape.loadingGrades = GetParam().grades - 1;
    shape.readingsPerGrade = 2;
    Load(shape);
    CurveContext curves(doc);
    CQ_s qs(curves);
    Office().WriteCurveHeader(qs);
    ExpectNoFailure();
    const WordTable& h = *Tables()[0];
    ASSERT_EQ(h.rows.size(), 4u);
    ASSERT_EQ(h.rows[2].cells.size(), static_cast<std::size_t>(GetParam().grades) + 1);
    for (std::size_t r = 2; r < 4; ++r) {
        double size = 0;
        for (const WordCell& cell : h.rows[r].cells) {
            // A negative per-cell margin falls back to the table's own margin, on either side.
            const int left = cell.marginLeft < 0 ? h.cellMarginLeft : cell.marginLeft;
            const int right = cell.marginRight < 0 ? h.cellMarginRight : cell.marginRight;
            EXPECT_EQ(left, right);
            if (GetParam().defaultMargins) {
                EXPECT_EQ(left, kDefaultCellMarginTwips);
            } else {
                EXPECT_LT(left, kDefaultCellMarginTwips);
                // Narrowed margins stay at or above 20 twips, which is 1 pt.
                EXPECT_GE(left, 20);
            }
            ASSERT_EQ(cell.paragraphs[0].runs.size(), 1u);
            EXPECT_EQ(cell.paragraphs[0].alignment, word::kAlignCenter);
            const WordRun& run = cell.paragraphs[0].runs[0];
            // The first cell fixes the row's size, and every later cell must match it.
            size = size == 0 ? run.format.size : size;
            EXPECT_EQ(run.format.size, size) << "one size a row";
            EXPECT_LE(TextEms(run.text) * run.format.size * 20 + left + right, cell.width)
                << run.text;
        }
        EXPECT_GE(size, GetParam().smallestSize);
    }
    // The project rows keep the report's text size.
    EXPECT_EQ(h.rows[0].cells[0].paragraphs[0].runs[0].format.size, 10.5);
}

// Six and sixteen grades keep the default margins; 24 and 31 narrow them, with row sizes no
// smaller than 3.5 and 3 pt.
INSTANTIATE_TEST_SUITE_P(Grades, CurveHeaderFitTest,
                         ::testing::Values(CurveHeaderCase{6, true, 9},
                                           CurveHeaderCase{16, true, 4.5},
                                           CurveHeaderCase{24, false, 3.5},
                                           CurveHeaderCase{31, false, 3}));

} // namespace
} // namespace kpx
