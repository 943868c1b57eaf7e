// The Word report and the spreadsheet file of a test file as the real components read them:
// kpx_export writes them, LibreOffice (a profile of its own per run) converts the report to
// PDF and reads the spreadsheet back; pdftotext finds the report's texts in order, and page 1,
// the table pages and the curve page are rendered for a look (build/<dir>/shots).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "office/word_report_command.h"
#include "office/word_report_format.h"
#include "office/word_report_texts.h"
#include "record/file_writer.h"
#include "record/tarn_doc.h"
#include "tests/office/soffice_convert.h"
#include "tests/office/word_report_rig.h"
#include "tests/tables/record_files.h"

#ifndef KPX_EXPORT_PATH
#error "the build gives the path of kpx_export"
#endif

namespace kpx {
namespace {

// LibreOffice's number of the system code page 936 (GBK) for the text import.
constexpr char kCalcTextImport[] = "Text - txt - csv (StarCalc):9,34,61";
constexpr char kCsvUtf8Export[] = "csv:Text - txt - csv (StarCalc):9,34,76";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReportSofficeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::HaveTool("soffice") || !test::HaveTool("pdftotext") ||
            !test::HaveTool("pdftoppm")) {
            GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
        }
        dir = std::filesystem::temp_directory_path() /
              ("kpx_soffice_report_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        test::RecordFileShape shape;
        shape.loadingGrades = 6;
        UseFile(shape, "pile");
    }
    void UseFile(const test::RecordFileShape& shape, const std::string& name) {
        file = (dir / (name + ".RWB")).string();
        test::WriteFileBytes(file, test::RecordTestFile(shape));
    }
    // The report of the file in use as PDF text; its PDF's path in pdf.
    std::string ReportText(const std::string& name, std::string& pdf) {
        const std::string docx = (dir / (name + ".docx")).string();
        const test::ToolRun run = Export("report", docx);
        EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output;
        std::string error;
        pdf = test::SofficeConvert(docx, dir.string(), "pdf", error);
        EXPECT_FALSE(pdf.empty()) << error;
        return pdf.empty() ? std::string() : test::PdfText(pdf);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    test::ToolRun Export(const std::string& what, const std::string& out) {
        return test::RunTool({KPX_EXPORT_PATH, what, file, out}, 120);
    }
    static std::filesystem::path Shots() {
        const std::filesystem::path shots =
            std::filesystem::path(KPX_TEST_OUTPUT_DIR).parent_path().parent_path() / "shots";
        std::filesystem::create_directories(shots);
        return shots;
    }

    std::filesystem::path dir;
    std::string file;
};

TEST_F(ReportSofficeTest, TheReportReadsInOrderAndItsCurvePageIsOnePage) {
    const std::string docx = (dir / "report.docx").string();
    const test::ToolRun run = Export("report", docx);
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output;
    std::string error;
    const std::string pdf = test::SofficeConvert(docx, dir.string(), "pdf", error);
    ASSERT_FALSE(pdf.empty()) << error;
    const std::string text = test::PdfText(pdf);
    const char* const inOrder[] = {
        "单桩竖向抗压静载试验汇总表",
        "工地名称：江边大桥试验工地",
        "试验桩号：S-3",
        "测试日期：2013-05-01",
        "序 号",
        "历 时(min)",
        "最大沉降量:",
        "最大回弹量:",
        "回弹率:",
        "单桩竖向抗压静载试验详测表",
        "观测时间(min)",
        "平均沉降(mm)",
        "单桩竖向抗压静载试验原始记录表",
        "工程名称：江边大桥试验工地",
        "测试仪器编号：U-42",
        "试验方法：慢速维持荷载法",
        "位移测试通道：s1 s2",
        "锚桩位移监测通道：s3",
        "加载读数间隔：0 5 10 15 15 15 30 30 ... 分",
        "实 测 读 数 (mm)",
        "备注",
        "工程名称： 江边大桥试验工地",
        "荷载(kN) 0 200 400 600 800 1000 1200",
        "沉降(mm)",
        "Q (kN)",
        "t (min)",
    };
    std::size_t at = 0;
    for (const char* expected : inOrder) {
        const std::size_t found = text.find(expected, at);
        ASSERT_NE(found, std::string::npos) << "\"" << expected << "\" after offset " << at;
        at = found;
    }
    // The curve page is the last page and holds the header and all three pictures.
    const std::size_t lastPage = text.rfind('\f', text.size() - 2);
    const std::string curvePage = text.substr(lastPage == std::string::npos ? 0 : lastPage);
    for (const char* part : {"荷载(kN)", "Q (kN)", "t (min)", "s (mm)"}) {
        EXPECT_NE(curvePage.find(part), std::string::npos) << part;
    }
    int pages = 0;
    for (const char c : text) {
        pages += c == '\f';
    }
    ASSERT_GE(pages, 4);
    EXPECT_TRUE(test::PdfPagePng(pdf, 1, 80, (Shots() / "report_page1").string()));
    EXPECT_TRUE(test::PdfPagePng(pdf, pages, 80, (Shots() / "report_curves").string()));
}

// Texts split at blanks, line ends and form feeds.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::string token;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\f' || c == '\t' || c == '\r') {
            if (!token.empty()) {
                tokens.push_back(token);
            }
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) {
        tokens.push_back(token);
    }
    return tokens;
}

int PageCount(const std::string& text) {
    int pages = 0;
    for (const char c : text) {
        pages += c == '\f';
    }
    return pages;
}

// The file of a shape with a jack number and a calibration equation, whose texts are long.
std::vector<std::uint8_t> WithJackTexts(const test::RecordFileShape& shape) {
    CTarnDoc doc;
    EXPECT_TRUE(doc.ReadFileBytes(test::RecordTestFile(shape)));
    TEST_HEADER& h = doc.m_TestHeader;
    CopyToField(h.jackNo, "QF500-2013-0457");
    h.jackCount = 2;
    h.pressureCalc = 2;
    h.equationK = 49.0871f;
    h.equationB = -0.3125f;
    return BuildTestFile(
        h, {doc.GetRawRecords(), doc.GetModificationRecords(), doc.GetRecordSettings()});
}

// What the detailed table shows of the document's readings: each grade's load, each shown
// reading's minutes, cumulative minutes and averaged channels' displacements.
std::map<std::string, int> DetailFigures(const CTarnDoc& doc) {
    const CNumericScope c;
    const CTestData& data = doc.GetTestData();
    const PROJECT_INFO& p = doc.GetProjectInfo();
    std::map<std::string, int> figures;
    long long before = 0;
    for (int g = 1; g < data.GetGradeCount(); ++g) {
        ++figures[ReportFormat("%d", data.GetGradeLoad(g))];
        const int from = g == 1 || doc.GetPrintOptions().zeroMinuteRows != 0 ? 0 : 1;
        for (int r = from; r < data.GetReadingCount(g); ++r) {
            READING_REC rec;
            data.GetReading(rec, g, r);
            ++figures[ReportFormat("%d", rec.minutes)];
            ++figures[ReportFormat("%lld", before + rec.minutes)];
            for (int ch = 0; ch < kChannelCount; ++ch) {
                if (p.averaged[ch] != 0) {
                    ++figures[ReportFormat("%.2f", rec.displacement[ch])];
                }
            }
        }
        before += data.GetGradeTime(g);
    }
    return figures;
}

// pdftotext puts blanks where the face changes (Latin to CJK) and makes runs of them one.
std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

int PageOf(const std::string& text, std::size_t at) {
    int page = 1;
    for (std::size_t i = 0; i < at; ++i) {
        page += text[i] == '\f';
    }
    return page;
}

bool IsLandscape(const std::string& pdf, int page) {
    const test::ToolRun info =
        test::RunTool({"pdfinfo", "-f", std::to_string(page), "-l", std::to_string(page), pdf}, 30);
    return info.output.find("841.89 x 595.") != std::string::npos;
}

// Every number and time of the detailed and raw-record tables and every line of the parameter
// block comes out whole: each figure the readings (detailed table) or the spreadsheet file
// (raw records) hold is found as often as a whole word in its section, each parameter text on
// one line. With 16 channels both tables are on landscape pages.
TEST_F(ReportSofficeTest, EveryFigureOfTheTablesAndParameterIsOnOneLine) {
    for (const int channels : {6, 16}) {
        SCOPED_TRACE(channels);
        test::RecordFileShape shape;
        shape.loadingGrades = 6;
        shape.readingsPerGrade = 4;
        shape.channels = channels;
        const std::string name = "raw" + std::to_string(channels);
        file = (dir / (name + ".RWB")).string();
        const std::vector<std::uint8_t> bytes = WithJackTexts(shape);
        test::WriteFileBytes(file, bytes);
        std::string pdf;
        const std::string text = ReportText(name, pdf);
        ASSERT_FALSE(text.empty());
        CTarnDoc doc;
        ASSERT_TRUE(doc.ReadFileBytes(bytes));

        // The detailed table.
        const std::size_t detailFrom = text.find("详测表");
        const std::size_t from = text.find("原始记录表", detailFrom);
        ASSERT_NE(detailFrom, std::string::npos);
        ASSERT_NE(from, std::string::npos);
        std::map<std::string, int> inDetail;
        for (const std::string& t : Tokens(text.substr(detailFrom, from - detailFrom))) {
            ++inDetail[t];
        }
        const std::map<std::string, int> detailFigures = DetailFigures(doc);
        ASSERT_GT(detailFigures.size(), 20u);
        for (const auto& [figure, times] : detailFigures) {
            EXPECT_GE(inDetail[figure], times)
                << "\"" << figure << "\" of the detailed table is broken across lines";
        }
        const int detailPage = PageOf(text, detailFrom);
        EXPECT_LE(PageOf(text, from) - detailPage, 2) << "the detailed table's pages";
        EXPECT_EQ(IsLandscape(pdf, detailPage), channels == 16);
        EXPECT_TRUE(
            test::PdfPagePng(pdf, detailPage, 60, (Shots() / ("report_detail_" + name)).string()));

        // The raw-record section: its parameter block, then its table.
        const std::size_t to = text.find("工程名称： ", from);
        ASSERT_NE(to, std::string::npos);
        const std::string rawSection = text.substr(from, to - from);
        {
            const CNumericScope c;
            const std::string lines = WithoutBlanks(rawSection);
            for (const std::vector<std::string>& row : ParameterBlockCells(doc)) {
                for (const std::string& cell : row) {
                    EXPECT_NE(lines.find(WithoutBlanks(cell)), std::string::npos)
                        << "\"" << cell << "\" is broken across lines";
                }
            }
        }
        std::map<std::string, int> found;
        for (const std::string& t : Tokens(rawSection)) {
            ++found[t];
        }

        const test::ToolRun run = Export("xls", (dir / (name + ".xls")).string());
        ASSERT_TRUE(run.finished && run.exitCode == 0) << run.exitCode << " " << run.output;
        const std::vector<std::string> lines = Lines(ReadAll(dir / (name + ".xls")));
        ASSERT_GT(lines.size(), 20u);
        std::map<std::string, int> expected;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> fields = Tokens(lines[i]);
            // Figures and times only: the remark is GBK here, and cut in the report; the
            // grade load, once a run there, is left out.
            for (std::size_t k = 1; k < fields.size(); ++k) {
                const std::string& f = fields[k];
                if (f.find_first_not_of("0123456789.:-") == std::string::npos && f != "--") {
                    ++expected[f];
                }
            }
        }
        ASSERT_NE(expected.find("08:05"), expected.end());
        for (const auto& [figure, times] : expected) {
            EXPECT_GE(found[figure], times) << "\"" << figure << "\" is broken across lines";
        }
        const int page = PageOf(text, from);
        EXPECT_EQ(IsLandscape(pdf, page), channels == 16);
        EXPECT_TRUE(test::PdfPagePng(pdf, page, 60, (Shots() / ("report_" + name)).string()));
        EXPECT_TRUE(
            test::PdfPagePng(pdf, page + 1, 60, (Shots() / ("report_" + name + "_2")).string()));
    }
}

// With 15 and with 30 loading grades the curve page stays one page, header and pictures, and
// the header's loads and settlements read whole and in order.
TEST_F(ReportSofficeTest, TheCurvePageOfManyGradesIsOnePageWithWholeNumbers) {
    for (const int grades : {15, 30}) {
        SCOPED_TRACE(grades);
        test::RecordFileShape shape;
        shape.loadingGrades = grades;
        shape.readingsPerGrade = 2;
        const std::string name = "grades" + std::to_string(grades);
        UseFile(shape, name);
        CTarnDoc doc;
        ASSERT_TRUE(doc.ReadFileBytes(test::RecordTestFile(shape)));
        const CTestData& data = doc.GetTestData();
        ASSERT_EQ(data.GetLoadGradeCount(), grades + 1);
        std::string loads = "荷载(kN)";
        std::string settlements = "沉降(mm)";
        {
            const CNumericScope c;
            for (int g = 0; g < data.GetLoadGradeCount(); ++g) {
                loads += ReportFormat(" %d", data.GetGradeLoad(g));
                settlements += ReportFormat(" %.2f", data.GetGradeSettlement(g));
            }
        }

        std::string pdf;
        const std::string text = ReportText(name, pdf);
        ASSERT_FALSE(text.empty());
        const int pages = PageCount(text);
        const std::size_t lastPage = text.rfind('\f', text.size() - 2);
        const std::string curvePage = text.substr(lastPage == std::string::npos ? 0 : lastPage);
        for (const char* part : {"工程名称： 江边大桥试验工地", "Q (kN)", "t (min)", "s (mm)"}) {
            EXPECT_NE(curvePage.find(part), std::string::npos) << part;
        }
        EXPECT_NE(curvePage.find(loads), std::string::npos) << loads << "\n" << curvePage;
        EXPECT_NE(curvePage.find(settlements), std::string::npos) << settlements;
        EXPECT_TRUE(
            test::PdfPagePng(pdf, pages, 200, (Shots() / ("report_curves_" + name)).string()));
    }
}

TEST_F(ReportSofficeTest, CalcReadsTheSpreadsheetBackIntoTheSameCells) {
    const test::ToolRun run = Export("xls", (dir / "raw.XLS").string());
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output;
    const std::filesystem::path xls = dir / "raw.XLS.xls";
    ASSERT_TRUE(std::filesystem::exists(xls));
    // What the program wrote, as UTF-8, cell by cell.
    const test::ToolRun utf8 =
        test::RunTool({"iconv", "-f", "GBK", "-t", "UTF-8", xls.string()}, 30);
    ASSERT_TRUE(utf8.finished && utf8.exitCode == 0);
    const std::vector<std::string> written = Lines(utf8.output);

    const std::filesystem::path outDir = dir / "csv";
    std::filesystem::create_directories(outDir);
    std::string profile = (std::filesystem::temp_directory_path() / "kpx_calc_XXXXXX").string();
    ASSERT_NE(::mkdtemp(profile.data()), nullptr);
    const test::ToolRun calc =
        test::RunTool({"soffice", "-env:UserInstallation=file://" + profile, "--headless",
                       "--norestore", "--nolockcheck", std::string("--infilter=") + kCalcTextImport,
                       "--convert-to", kCsvUtf8Export, "--outdir", outDir.string(), xls.string()},
                      100);
    std::filesystem::remove_all(profile);
    ASSERT_TRUE(calc.finished && calc.exitCode == 0) << calc.output;
    const std::vector<std::string> read = Lines(ReadAll(outDir / "raw.XLS.csv"));
    ASSERT_EQ(read.size(), written.size());
    // Calc takes the texts as cells: numbers lose their padding blanks, times stay times;
    // compare the cells as texts with the blanks trimmed.
    auto cells = [](const std::string& line) {
        std::vector<std::string> out;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) {
            const std::size_t a = cell.find_first_not_of(" \"");
            const std::size_t b = cell.find_last_not_of(" \"");
            out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
        }
        while (!out.empty() && out.back().empty()) {
            out.pop_back();
        }
        return out;
    };
    EXPECT_EQ(cells(read[0]), cells(written[0]));
    for (std::size_t i = 1; i < read.size(); ++i) {
        const std::vector<std::string> got = cells(read[i]);
        const std::vector<std::string> want = cells(written[i]);
        ASSERT_EQ(got.size(), want.size()) << i;
        for (std::size_t k = 0; k < got.size(); ++k) {
            if (k == 3) {
                continue; // the record time: Calc shows it in its own time format
            }
            // Numbers: equal as numbers ("0.00" may come back as "0").
            char* end = nullptr;
            const double a = std::strtod(got[k].c_str(), &end);
            if (end != got[k].c_str() && *end == '\0') {
                EXPECT_DOUBLE_EQ(a, std::strtod(want[k].c_str(), nullptr)) << i << ":" << k;
            } else {
                EXPECT_EQ(got[k], want[k]) << i << ":" << k;
            }
        }
    }
}

// --- the report's pages, sections chosen, as LibreOffice sets them ---

// A report of a file written here with the sections chosen: the file's document, its tables
// and curve views as the program's panes hold them.
class ChosenReport {
public:
    explicit ChosenReport(const std::vector<std::uint8_t>& file) {
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        EXPECT_TRUE(doc.ReadFileBytes(file));
        const Rect area{0, 0, 800, 600};
        EXPECT_TRUE(summary.CreateTable(area, kGatherTableTitle, &parent, IDC_GATHER_TABLE));
        EXPECT_TRUE(detail.Create(area, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE));
        EXPECT_TRUE(raw.CreateReadOnly(area, kSourceTableTitle, &parent, IDC_SOURCE_TABLE));
        raw.SetupColumns(frame.rawChannels);
    }
    void Write(const ReportSections& sections, const std::string& path) {
        const ReportSources sources{&summary, &detail, &raw, &qs, &slgt, &slgq};
        EXPECT_TRUE(WriteWordReport(doc, prompt, sections, sources, path)) << path;
        EXPECT_TRUE(prompt.Boxes().empty()) << prompt.Boxes()[0].text;
    }

    ScriptedPrompt prompt;
    tools::TableRequests frame;
    CTarnDoc doc;
    tools::HeadlessGridParent parent;
    TableContext context{doc};
    CGatherTable summary{context};
    CLoadTable detail{context};
    CSourceTable raw{context};
    CurveContext curves{doc};
    CQ_s qs{curves};
    Cs_lgt slgt{curves};
    Cs_lgQ slgq{curves};
};

// The file of a shape, its first `records` raw records only.
std::vector<std::uint8_t> FirstRecords(const test::RecordFileShape& shape, int records) {
    CTarnDoc doc;
    EXPECT_TRUE(doc.ReadFileBytes(test::RecordTestFile(shape)));
    std::vector<RAW_RECORD> raws = doc.GetRawRecords();
    std::vector<RECORD_SETTINGS> settings = doc.GetRecordSettings();
    raws.resize(static_cast<std::size_t>(records));
    settings.resize(static_cast<std::size_t>(records));
    return BuildTestFile(doc.m_TestHeader, {raws, {}, settings});
}

std::vector<std::string> Pages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t end = text.find('\f'); end != std::string::npos;
         from = end + 1, end = text.find('\f', from)) {
        pages.push_back(text.substr(from, end - from));
    }
    return pages;
}

// The pages that hold nothing to read, counted from 1.
std::vector<int> BlankPages(const std::vector<std::string>& pages) {
    std::vector<int> blank;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (pages[p].find_first_not_of(" \n\r\t") == std::string::npos) {
            blank.push_back(static_cast<int>(p) + 1);
        }
    }
    return blank;
}

// The distinct record times ("hh:mm") of some pages.
std::set<std::string> TimesOn(const std::vector<std::string>& pages, std::size_t count) {
    static const std::regex time("^[0-9]{2}:[0-9]{2}$");
    std::set<std::string> times;
    for (std::size_t p = 0; p < count && p < pages.size(); ++p) {
        for (const std::string& t : Tokens(pages[p])) {
            if (std::regex_match(t, time)) {
                times.insert(t);
            }
        }
    }
    return times;
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// No page of a report is blank: not where a raw-record table exactly fills its page before
// the next section or at the report's end, nor after a last section that is a table. A
// report with 16 channels, sixteen long gauge numbers and 24 grades repeats the raw-record
// table's whole three-row heading on every page, units and channel numbers included; has its
// parameter block's gauge numbers on one line; and centres each load and settlement of the
// curve page's header in its cell, clear of the cell lines.
TEST_F(ReportSofficeTest, NoPageIsBlankAndEveryHeadingAndParameterLineIsWhole) {
    const CNumericScope numbers;
    // How many records fill the first two pages of a raw-record section.
    test::RecordFileShape shape;
    shape.loadingGrades = 12;
    shape.readingsPerGrade = 8;
    ChosenReport(test::RecordTestFile(shape)).Write({0, 0, 1, 0}, (dir / "probe.docx").string());

    test::RecordFileShape wideShape;
    wideShape.loadingGrades = 23;
    wideShape.readingsPerGrade = 4;
    wideShape.channels = 16;
    CTarnDoc wideDoc;
    ASSERT_TRUE(wideDoc.ReadFileBytes(test::RecordTestFile(wideShape)));
    std::vector<std::string> gauges;
    for (int c = 0; c < kChannelCount; ++c) {
        gauges.push_back(ReportFormat("DS-1304-%02d", c + 1));
        CopyToField(wideDoc.m_TestHeader.gaugeNo[c], gauges.back());
    }
    const std::vector<std::uint8_t> wideFile = BuildTestFile(
        wideDoc.m_TestHeader,
        {wideDoc.GetRawRecords(), wideDoc.GetModificationRecords(), wideDoc.GetRecordSettings()});
    ChosenReport(wideFile).Write({1, 1, 1, 1}, (dir / "wide.docx").string());

    std::string error;
    const std::vector<std::string> first = test::SofficeConvertAll(
        {(dir / "probe.docx").string(), (dir / "wide.docx").string()}, dir.string(), "pdf", error);
    ASSERT_EQ(first.size(), 2u) << error;
    const std::vector<std::string> probe = Pages(test::PdfText(first[0]));
    ASSERT_GE(probe.size(), 3u);
    // The test date of the parameter block is the first record's time.
    const int filling = static_cast<int>(TimesOn(probe, 2).size());
    ASSERT_GT(filling, 40);

    // The wide report.
    {
        SCOPED_TRACE("16 channels, 24 grades");
        const std::string& pdf = first[1];
        const std::vector<std::string> pages = Pages(test::PdfText(pdf));
        EXPECT_EQ(BlankPages(pages), std::vector<int>{});
        std::size_t rawFirst = 0;
        while (rawFirst < pages.size() && pages[rawFirst].find("原始记录表") == std::string::npos) {
            ++rawFirst;
        }
        ASSERT_LT(rawFirst + 2, pages.size());
        // The parameter block's gauge numbers, all on the line of their label.
        const std::string& head = pages[rawFirst];
        const std::size_t label = head.find("位移传感器编号：");
        ASSERT_NE(label, std::string::npos);
        const std::string line = head.substr(label, head.find('\n', label) - label);
        for (const std::string& gauge : gauges) {
            EXPECT_NE(line.find(gauge), std::string::npos) << gauge << " is not on\n" << line;
        }
        // Every page of the table, the last (the curve page) aside, under the whole heading.
        for (std::size_t p = rawFirst; p + 1 < pages.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            EXPECT_TRUE(IsLandscape(pdf, static_cast<int>(p) + 1));
            const std::string page = WithoutBlanks(pages[p]);
            for (const char* part :
                 {"本级", "荷载", "(kN)", "实测", "油压", "(MPa)", "记录", "时间", "时:分", "实际",
                  "间隔", "(min)", "实测读数(mm)", "沉降", "平均", "备注"}) {
                EXPECT_NE(page.find(part), std::string::npos) << part;
            }
            EXPECT_GE(Occurrences(page, "(mm)"), 3);
            EXPECT_GE(Occurrences(page, "表"), 16) << "the channels' numbers";
        }
        EXPECT_TRUE(test::PdfPagePng(pdf, static_cast<int>(rawFirst) + 2, 60,
                                     (Shots() / "report_wide_raw_2").string()));

        // The curve page's header: row 3 holds the loads, row 4 the settlements, each in a
        // cell of equal width after the label's two; the table starts a cell margin left of
        // the first row's text.
        const int curvePage = static_cast<int>(pages.size());
        const std::vector<test::PdfWord> words = test::PdfWords(pdf, curvePage);
        const auto site = std::find_if(words.begin(), words.end(), [](const test::PdfWord& w) {
            return w.text.rfind("工程名称", 0) == 0;
        });
        ASSERT_NE(site, words.end());
        const double left = site->xMin - kDefaultCellMarginTwips / 20.0;
        const CTestData& data = wideDoc.GetTestData();
        const int grades = data.GetLoadGradeCount();
        ASSERT_EQ(grades, 24);
        const double cell = kTextWidthTwips / (grades + 2.0) / 20;
        const auto label3 = std::find_if(words.begin(), words.end(), [](const test::PdfWord& w) {
            return w.text.rfind("荷载", 0) == 0;
        });
        const auto label4 = std::find_if(words.begin(), words.end(), [](const test::PdfWord& w) {
            return w.text.rfind("沉降", 0) == 0;
        });
        ASSERT_NE(label3, words.end());
        ASSERT_NE(label4, words.end());
        for (const auto* label : {&*label3, &*label4}) {
            const bool loads = label == &*label3;
            // The row's words: those on the label's line, right of it.
            std::vector<test::PdfWord> row;
            for (const test::PdfWord& w : words) {
                if (w.xMin > label->xMax && std::abs(w.yMin - label->yMin) < 2) {
                    row.push_back(w);
                }
            }
            std::sort(row.begin(), row.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
                return a.xMin < b.xMin;
            });
            ASSERT_EQ(row.size(), static_cast<std::size_t>(grades))
                << (loads ? "loads" : "settlements");
            for (int g = 0; g < grades; ++g) {
                const test::PdfWord& w = row[static_cast<std::size_t>(g)];
                EXPECT_EQ(w.text, loads ? ReportFormat("%d", data.GetGradeLoad(g))
                                        : ReportFormat("%.2f", data.GetGradeSettlement(g)));
                const double from = left + (g + 2) * cell;
                const double to = from + cell;
                EXPECT_GE(w.xMin - from, 1.0) << w.text << " touches its cell's left line";
                EXPECT_GE(to - w.xMax, 1.0) << w.text << " touches its cell's right line";
                EXPECT_NEAR((w.xMin + w.xMax) / 2, (from + to) / 2, 0.75)
                    << w.text << " is not centred";
            }
        }
        EXPECT_TRUE(
            test::PdfPagePng(pdf, curvePage, 200, (Shots() / "report_wide_curves").string()));
    }

    // A raw-record table that fills its second page exactly, alone and before the curve page,
    // and a summary table alone.
    const std::vector<std::uint8_t> filled = FirstRecords(shape, filling);
    const struct {
        const char* name;
        ReportSections sections;
        const std::vector<std::uint8_t>* file;
    } cases[] = {
        {"filled_raw", {0, 0, 1, 0}, &filled},
        {"filled_all", {1, 1, 1, 1}, &filled},
        {"summary", {1, 0, 0, 0}, &filled},
    };
    std::vector<std::string> docx;
    for (const auto& c : cases) {
        docx.push_back((dir / (std::string(c.name) + ".docx")).string());
        ChosenReport(*c.file).Write(c.sections, docx.back());
    }
    const std::vector<std::string> pdfs = test::SofficeConvertAll(docx, dir.string(), "pdf", error);
    ASSERT_EQ(pdfs.size(), docx.size()) << error;
    for (std::size_t i = 0; i < pdfs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::vector<std::string> pages = Pages(test::PdfText(pdfs[i]));
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(BlankPages(pages), std::vector<int>{}) << pages.size() << " pages";
    }
    // The raw-record table alone: its two pages, the records all there.
    const std::vector<std::string> raw = Pages(test::PdfText(pdfs[0]));
    EXPECT_EQ(raw.size(), 2u);
    EXPECT_EQ(static_cast<int>(TimesOn(raw, raw.size()).size()), filling);
    EXPECT_EQ(Pages(test::PdfText(pdfs[2])).size(), 1u);
}

} // namespace
} // namespace kpx
