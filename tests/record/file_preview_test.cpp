// Tests of the open dialog's preview: loading each kind of file, the status File > Open acts
// on, the info lines and the thumbnail's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "record/file_messages.h"
#include "record/file_preview.h"
#include "record/file_writer.h"

#include "tests/record/file_fixtures.h"
#include "tests/record/grade_rows.h"

namespace kpx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using fixture::Put;
using fixture::PutText;

// Zero-filled to 2000 bytes by default; the kind occupies bytes 18 to 21, so a 22-byte prefix
// still holds it.
Bytes Prefix(double version, std::int32_t kind, std::size_t size = 2000) {
    Bytes b(size, 0);
    PutText(b, 0, "MROVA");
    Put(b, 10, version);
    Put(b, 18, kind);
    return b;
}

// Dereferences the optional unchecked, so only valid local times may be passed.
std::int64_t Local(int y, int mo, int d, int h, int mi) {
    return *FromLocal(y, mo, d, h, mi);
}

TEST_HEADER Header() {
    TEST_HEADER h;
    InitTestHeader(h);
    CopyToField(h.siteName, Utf8ToGbk("工地一"));
    CopyToField(h.pileNo, "P-7");
    h.testDate = Local(2014, 5, 6, 10, 20);
    h.testDirection = 1;
    h.settingsSize = 68;
    // Only the first and third channels are enabled, so the second channel's displacement is left
    // out of any mean.
    h.channelEnabled[0] = h.channelEnabled[2] = 1;
    return h;
}

using test::GradeRow;
using test::Grades;

// Loads 0 to 300 with settlements rising to 6.25, then one unloading grade.
const std::vector<GradeRow> kCompression = {
    {1, 0, 0.0}, {1, 100, 1.5}, {1, 200, 3.0}, {1, 300, 6.25}, {0, 0, 5.0}};

// Two raw records and two snapshot settings are stored with the grades, so kind 3 has raw data to
// report.
Bytes AnalysisFile(int kind, TEST_HEADER h = Header(),
                   const std::vector<GradeRow>& rows = kCompression) {
    std::vector<RAW_RECORD> raw(2);
    std::vector<RECORD_SETTINGS> settings(2);
    return BuildAnalysisFile(h, Grades(rows), kind, {raw, {}, settings});
}

// Four raw records, the second one modified; the last at 2014-05-07 18:45 and 1200 kN, its
// enabled channels reading first and third.
Bytes TestFile(TEST_HEADER h = Header(), double first = 1.0, double third = 4.5) {
    // Times run 15:45 to 18:45 and targets 0 to 1200. With the defaults the last record's enabled
    // channels give (1.0 + 4.5) / 2, or 2.75.
    std::vector<RAW_RECORD> raw(4);
    for (int i = 0; i < 4; ++i) {
        raw[i].time = Local(2014, 5, 7, 15 + i, 45);
        raw[i].loading = 1;
        raw[i].gradeId = i;
        raw[i].targetLoad = 400 * i;
    }
    raw[1].kind = kRawModified;
    raw[3].displacement[0] = first;
    raw[3].displacement[1] = 2.0; // a channel that is not enabled
    raw[3].displacement[2] = third;
    // Three group records for the single modified record, so the file's E is 3.
    std::vector<RAW_RECORD> mods(3);
    std::vector<RECORD_SETTINGS> settings(4);
    return BuildTestFile(h, {raw, mods, settings});
}

// An old instrument file's first bytes.
Bytes OldFile() {
    Bytes b(1428, 0);
    PutText(b, 0, "hobvex");
    return b;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps each test's directory apart, and remove_all clears whatever an
        // aborted earlier run left.
        dir = fs::temp_directory_path() /
              ("kpx_preview_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Store(const std::string& name, const Bytes& b) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return path.string();
    }
    PreviewState Preview(const Bytes& b) {
        PreviewState s;
        // Every preview goes through a file on disk under the same name.
        s.LoadPreview(Store("file.KPX", b));
        return s;
    }

    fs::path dir;
};

// ---- Loading and status -----------------------------------------------------------------

TEST_F(PreviewTest, StatusOfEachKindOfFile) {
    struct Case {
        const char* name;
        Bytes bytes;
        int status, kindCode, loaded, oldFile;
    };
    // The int32 at 256 is the kind 1 file's unfinished flag: 1 changes the status, while 2 gives
    // the same status as 0.
    Bytes unfinished = TestFile();
    Put<std::int32_t>(unfinished, 256, 1);
    Bytes flagTwo = TestFile();
    Put<std::int32_t>(flagTwo, 256, 2);
    // The cases show the newest version accepted for each kind: 2013.1016 for kind 1, 2013.0917
    // for kinds 2 and 3. One step later gives status 1.
    const std::vector<Case> cases = {
        {"kind 2", AnalysisFile(2), 5, 2, 1, 0},
        {"kind 3", AnalysisFile(3), 5, 3, 1, 0},
        {"kind 1", TestFile(), 5, 1, 1, 0},
        {"kind 1 unfinished", unfinished, 3, 1, 1, 0},
        {"kind 1 flag 2", flagTwo, 5, 1, 1, 0},
        {"kind 1 newer", Prefix(2013.1017, 1), 1, 0, 0, 0},
        {"kind 2 newer", Prefix(2013.0918, 2), 1, 0, 0, 0},
        {"kind 3 of the test-file version", Prefix(2013.1016, 3), 1, 0, 0, 0},
        // No program writes it: damage, which the document refuses when it is opened.
        {"version NaN", Prefix(std::nan(""), 2), 5, 0, 0, 0},
        {"kind 4", Prefix(2013.0917, 4), 2, 0, 0, 0},
        {"kind 0", Prefix(2013.0917, 0), 2, 0, 0, 0},
        {"old instrument file", OldFile(), 0, 5, 0, 1},
        {"garbage", Bytes(500, 'x'), -1, 0, 0, 0},
        {"signature past ten bytes",
         [] {
             Bytes b(500, 0);
             PutText(b, 0, "0123456789MROVA");
             return b;
         }(),
         -1, 0, 0, 0},
        {"empty", Bytes{}, -1, 0, 0, 0},
        {"cut after the kind", Prefix(2013.0917, 2, 22), 5, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewState s = Preview(c.bytes);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.kindCode, c.kindCode);
        EXPECT_EQ(s.loaded, c.loaded);
        EXPECT_EQ(s.oldFile, c.oldFile);
    }
}

TEST_F(PreviewTest, FilesThatCannotBeReadGiveStatusZero) {
    // An empty path, a missing file and a directory all give status 0, and the path is remembered
    // regardless.
    for (const std::string& path : {std::string(), (dir / "missing.KPX").string(), dir.string()}) {
        PreviewState s;
        s.LoadPreview(path);
        EXPECT_EQ(s.status, 0) << path;
        EXPECT_EQ(s.loaded, 0) << path;
        EXPECT_EQ(s.loadedPath, path);
    }
}

TEST_F(PreviewTest, InstrumentTestFileKeepsItsLastRawRecordWithEAndR) {
    const PreviewState s = Preview(TestFile());
    EXPECT_EQ(s.lastRaw.time, Local(2014, 5, 7, 18, 45));
    EXPECT_EQ(s.lastRaw.targetLoad, 1200);
    // The preview stores E in the last raw record's kind field and R in its gradeId; a test file
    // shows no grades.
    EXPECT_EQ(s.lastRaw.kind, 3);    // E
    EXPECT_EQ(s.lastRaw.gradeId, 4); // R
    EXPECT_EQ(s.grades.GetGradeCount(), 0);
    EXPECT_EQ(s.hasRawRecords, 0);
    EXPECT_STREQ(s.header.pileNo, "P-7");
    EXPECT_EQ(s.project.testDate, Local(2014, 5, 6, 10, 20));
}

TEST_F(PreviewTest, AnalysisFileGroupsItsReadingsAsTheReaderDoes) {
    // kCompression's five rows become five grades; the kind 3 file's raw records set
    // hasRawRecords.
    const PreviewState s = Preview(AnalysisFile(3));
    ASSERT_EQ(s.grades.GetGradeCount(), 5);
    EXPECT_EQ(s.grades.GetGradeLoad(3), 300);
    EXPECT_EQ(s.hasRawRecords, 1);
    EXPECT_TRUE(s.GetInstrumentNo().empty());
    EXPECT_STREQ(s.project.pileNo, "P-7");
}

// A kind 2 file of version 2013.0601: header layout B (1864 bytes, site at 20), 2 readings.
Bytes LayoutBFile(std::size_t cutAt = 0) {
    // Layout B: its 1864-byte header follows the 256-byte prefix, then the reading count and two
    // 152-byte readings (grade i, loading, load 100 times i). A cutAt of 0 keeps the whole file.
    Bytes b = Prefix(2013.0601, 2, 256 + 1864);
    PutText(b, 256 + 20, "OLD-B");
    Put<float>(b, 256 + 1360, 7.5f); // the equation constants of layout B
    Put<float>(b, 256 + 1364, 8.5f);
    Put<std::int32_t>(b, 256 + 1864, 2);
    b.resize(256 + 1864 + 4 + 2 * 152, 0);
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = 256 + 1864 + 4 + 152 * static_cast<std::size_t>(i);
        Put<std::int32_t>(b, at + 0, i);
        Put<std::int32_t>(b, at + 4, 1);
        Put<std::int32_t>(b, at + 8, 100 * i);
    }
    if (cutAt)
        b.resize(cutAt);
    return b;
}

TEST_F(PreviewTest, OlderLayoutsAreReadAsTheReadersReadThem) {
    const PreviewState whole = Preview(LayoutBFile());
    EXPECT_EQ(whole.loaded, 1);
    EXPECT_STREQ(whole.header.siteName, "OLD-B");
    EXPECT_EQ(whole.header.equationK, 7.5f);
    EXPECT_EQ(whole.grades.GetGradeCount(), 2);
    EXPECT_EQ(whole.grades.GetGradeLoad(1), 100);

    // A header cut before its equation constants leaves them zero, whatever came before.
    PreviewState s;
    TEST_HEADER h = Header();
    h.equationK = 3.5f;
    h.equationB = 4.5f;
    s.LoadPreview(Store("current.KPX", AnalysisFile(2, h)));
    ASSERT_EQ(s.header.equationK, 3.5f);
    // A cut at 1300 bytes into the header falls before the constants at 1360 and 1364, and before
    // the readings.
    s.LoadPreview(Store("cut.KPX", LayoutBFile(256 + 1300)));
    EXPECT_EQ(s.loaded, 1);
    EXPECT_STREQ(s.header.siteName, "OLD-B");
    EXPECT_EQ(s.header.equationK, 0.0f);
    EXPECT_EQ(s.header.equationB, 0.0f);
    EXPECT_EQ(s.grades.GetGradeCount(), 0);
}

TEST_F(PreviewTest, AbsurdCountsAreBoundedByTheFile) {
    Bytes manyRaw = TestFile();
    // 260 and 264 hold E and R - 1 of a kind 1 file; E is passed through unchanged as the last raw
    // record's kind.
    Put<std::int32_t>(manyRaw, 260, INT32_MAX);
    Put<std::int32_t>(manyRaw, 264, INT32_MAX);
    PreviewState s = Preview(manyRaw);
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.lastRaw.kind, INT32_MAX);
    // R is what the file holds, not what it claims.
    for (const std::int32_t rMinus1 : {INT32_MAX, INT32_MAX - 1, 4}) {
        Put<std::int32_t>(manyRaw, 264, rMinus1);
        s = Preview(manyRaw);
        EXPECT_EQ(s.lastRaw.gradeId, 4) << rMinus1;
        EXPECT_EQ(s.lastRaw.time, Local(2014, 5, 7, 18, 45)) << rMinus1;
        const InfoPanel panel = BuildInfoPanel(s);
        ASSERT_GE(panel.lines.size(), 7u);
        EXPECT_EQ(panel.lines[6], " 原始数据个数：4") << rMinus1;
    }
    // Fewer claimed than held: the claim, as the readers keep no more.
    Put<std::int32_t>(manyRaw, 264, 1);
    // R - 1 of 1 claims two records, so the second block's record, grade 1 plus 1 as R, is kept;
    // INT32_MIN gives an R of 0.
    EXPECT_EQ(Preview(manyRaw).lastRaw.gradeId, 2);
    Put<std::int32_t>(manyRaw, 264, INT32_MIN);
    EXPECT_EQ(Preview(manyRaw).lastRaw.gradeId, 0);

    Bytes manyReadings = AnalysisFile(2);
    // 1896 is 256 plus the 1640-byte current header, where an analysis file stores its reading
    // count.
    Put<std::int32_t>(manyReadings, 1896, INT32_MAX);
    s = Preview(manyReadings);
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.grades.GetTotalReadingCount(), 9);

    // A negative count is damage: the document refuses the file, so nothing shows.
    Put<std::int32_t>(manyReadings, 1896, -1);
    s = Preview(manyReadings);
    EXPECT_EQ(s.status, 5);
    EXPECT_EQ(s.loaded, 0);
    EXPECT_EQ(s.grades.GetGradeCount(), 0);

    // A snapshot size no version writes: the document refuses the file, so nothing shows.
    Bytes b = TestFile();
    // 268 plus 1056 is settingsSize in a kind 1 file's current header.
    Put<std::int32_t>(b, 268 + 1056, 1 << 30);
    s = Preview(b);
    EXPECT_EQ(s.status, 5);
    EXPECT_EQ(s.loaded, 0);

    // One raw record only: nothing is skipped, so the first block is the last record.
    Bytes single = TestFile();
    Put<std::int32_t>(single, 264, 0);
    s = Preview(single);
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.lastRaw.gradeId, 1);
    EXPECT_EQ(s.lastRaw.kind, 3);
    EXPECT_EQ(s.lastRaw.time, Local(2014, 5, 7, 15, 45));
    EXPECT_EQ(s.lastRaw.loading, 1);
    const InfoPanel panel = BuildInfoPanel(s);
    ASSERT_GE(panel.lines.size(), 7u);
    EXPECT_EQ(panel.lines[3], " 最后记录时间：2014-05-07 15:45");
    EXPECT_EQ(panel.lines[6], " 原始数据个数：1");

    // R - 1 below 0 reads the same block; a file that ends after its header has none.
    Put<std::int32_t>(single, 264, -1);
    s = Preview(single);
    // The time still comes from the first block, but the R reported is 0.
    EXPECT_EQ(s.lastRaw.gradeId, 0);
    EXPECT_EQ(s.lastRaw.time, Local(2014, 5, 7, 15, 45));
    // No byte past the header remains, so no raw record is read and the time stays 0.
    single.resize(268 + sizeof(TEST_HEADER));
    s = Preview(single);
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.lastRaw.time, 0);
}

TEST_F(PreviewTest, CutFilesGiveWhatTheyHold) {
    const Bytes test = TestFile();
    // Every 97th size; the panel and thumbnail are built only to show they can be built from any
    // partial load.
    for (std::size_t size = 0; size < test.size(); size += 97) {
        Bytes cut(test.begin(), test.begin() + static_cast<std::ptrdiff_t>(size));
        const PreviewState s = Preview(cut);
        // A test file loads once it holds the kind, that is from 22 bytes on.
        EXPECT_EQ(s.loaded, size >= 22 ? 1 : 0) << size;
        (void)BuildInfoPanel(s);
        (void)BuildThumbnail(s, {0, 0, 200, 150});
    }
    const Bytes analysis = AnalysisFile(3);
    for (std::size_t size = 0; size < analysis.size(); size += 97) {
        Bytes cut(analysis.begin(), analysis.begin() + static_cast<std::ptrdiff_t>(size));
        const PreviewState s = Preview(cut);
        (void)BuildInfoPanel(s);
        (void)BuildThumbnail(s, {0, 0, 200, 150});
    }
}

TEST_F(PreviewTest, SelectionPreviewSwitchAndOk) {
    const std::string newer = Store("newer.KPX", Prefix(2013.0918, 2));
    const std::string good = Store("good.KPX", AnalysisFile(2));
    PreviewState s;
    EXPECT_EQ(s.previewOn, 1);
    EXPECT_EQ(s.status, -1);

    // true means the path was read; a repeat of the same path reads nothing.
    EXPECT_TRUE(s.OnFileNameChange(newer));
    EXPECT_EQ(s.status, 1);
    EXPECT_FALSE(s.OnFileNameChange(newer)); // the same path is not read again

    s.OnPreviewCheck(newer);
    EXPECT_FALSE(s.IsPreviewOn());
    // With the preview off a new selection is not read, so loadedPath still names the earlier
    // file.
    EXPECT_FALSE(s.OnFileNameChange(good));
    EXPECT_EQ(s.loadedPath, newer);
    // OK applies the status of the file chosen, not of the one previewed before.
    EXPECT_EQ(s.OnOk(good), 5);
    EXPECT_EQ(s.loadedPath, good);

    s.OnPreviewCheck(newer);
    EXPECT_TRUE(s.IsPreviewOn());
    // Switching the preview on reads the path given, which reloads the newer file.
    EXPECT_EQ(s.status, 1);
}

// ---- Info panel -------------------------------------------------------------------------

TEST_F(PreviewTest, AnalysisFilesShowSevenLines) {
    struct Case {
        const char* name;
        struct {
            int kind, foundation, unit, direction;
        } file;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"kind 3",
         {3, 0, 0, 1},
         {" 工地：工地一", " 桩号：P-7", " 测试时间：2014-05-06", " 最终试验荷载：300 kN",
          " 最终沉降量：6.25 mm", " 记录次数：9", " 包含原始记录：是"}},
        {"kind 2, foundation, kPa, uplift",
         {2, 1, 1, 2},
         {" 工地：工地一", " 点号：P-7", " 测试时间：2014-05-06", " 最终试验荷载：300 kPa",
          " 最终上拔量：6.25 mm", " 记录次数：9", " 包含原始记录：否"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEST_HEADER h = Header();
        // The object kind, load unit and test direction change the labels of the second, fourth
        // and fifth lines; the kind decides the last line's answer.
        h.objectKind = static_cast<std::uint8_t>(c.file.foundation);
        h.loadUnit = static_cast<std::uint8_t>(c.file.unit);
        h.testDirection = c.file.direction;
        const InfoPanel panel = BuildInfoPanel(Preview(AnalysisFile(c.file.kind, h)));
        EXPECT_EQ(panel.kind, InfoPanel::Kind::Lines);
        EXPECT_EQ(panel.lines, c.lines);
        EXPECT_EQ(panel.slices, 7);
    }
}

TEST_F(PreviewTest, InstrumentTestFileShowsSevenOrEightLines) {
    const std::vector<std::string> seven = {
        " 工地：工地一",          " 桩号：P-7",
        " 测试时间：2014-05-06",  " 最后记录时间：2014-05-07 18:45",
        " 最终试验荷载：1200 kN", " 最终沉降量：2.75 mm",
        " 原始数据个数：4"};
    InfoPanel panel = BuildInfoPanel(Preview(TestFile()));
    EXPECT_EQ(panel.kind, InfoPanel::Kind::Lines);
    EXPECT_EQ(panel.lines, seven);
    EXPECT_EQ(panel.slices, 7);

    TEST_HEADER h = Header();
    // An instrument number adds an eighth line and an eighth slice.
    CopyToField(h.instrumentNo, "QZ-88");
    h.loadUnit = 1;
    h.testDirection = 2;
    panel = BuildInfoPanel(Preview(TestFile(h)));
    ASSERT_EQ(panel.lines.size(), 8u);
    EXPECT_EQ(panel.lines[4], " 最终试验荷载：1200 kPa");
    EXPECT_EQ(panel.lines[5], " 最终上拔量：2.75 mm");
    EXPECT_EQ(panel.lines[7], " 设备编号：QZ-88");
    EXPECT_EQ(panel.slices, 8);

    // No enabled channel: no mean to take.
    h = Header();
    std::memset(h.channelEnabled, 0, sizeof h.channelEnabled);
    panel = BuildInfoPanel(Preview(TestFile(h)));
    EXPECT_EQ(panel.lines[5], " 最终沉降量：0.00 mm");
}

// The final settlement is rounded as the tables round a mean: an exact half away from zero.
TEST_F(PreviewTest, TheFinalSettlementRoundsHalvesAwayFromZero) {
    // Each line shows the mean of the first and third channels: (1.0 + 1.25) / 2 is 1.125, shown
    // as 1.13, and its negative is -1.13. -0.004 / 2 is -0.002, which shows as 0.00 with no sign.
    struct Case {
        double first, third;
        const char* line;
    } const cases[] = {
        {1.0, 1.25, " 最终沉降量：1.13 mm"},
        {-1.0, -1.25, " 最终沉降量：-1.13 mm"},
        {0.0, -0.004, " 最终沉降量：0.00 mm"},
    };
    for (const Case& c : cases) {
        const InfoPanel panel = BuildInfoPanel(Preview(TestFile(Header(), c.first, c.third)));
        ASSERT_GE(panel.lines.size(), 6u);
        EXPECT_EQ(panel.lines[5], c.line) << c.first << " " << c.third;
    }
}

TEST_F(PreviewTest, TextsAndCrossesOfTheOtherCases) {
    struct Case {
        const char* name;
        Bytes bytes;
        InfoPanel::Kind kind;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"old file", OldFile(), InfoPanel::Kind::Text,
         "\n\n\n   老版本RWB文件\n 无法预览详细数据 ！"},
        {"garbage", Bytes(300, 'z'), InfoPanel::Kind::Text,
         "\n\n\n   该文件不是QZ静载文件\n 无法打开 ！"},
        {"newer", Prefix(2014.0101, 3), InfoPanel::Kind::Text,
         "\n\n\n 该文件为高版本所创建文件\n 无法打开 ！"},
        {"unknown kind", Prefix(2013.0917, 9), InfoPanel::Kind::Cross, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewState s = Preview(c.bytes);
        const InfoPanel panel = BuildInfoPanel(s);
        EXPECT_EQ(panel.kind, c.kind);
        EXPECT_EQ(panel.text, c.text);
        EXPECT_EQ(BuildThumbnail(s, {0, 0, 200, 150}).kind, Thumbnail::Kind::Cross);

        // Switching the preview off keeps these texts (and the cross).
        s.OnPreviewCheck(s.loadedPath);
        ASSERT_FALSE(s.IsPreviewOn());
        const InfoPanel off = BuildInfoPanel(s);
        EXPECT_EQ(off.kind, c.kind);
        EXPECT_EQ(off.text, c.text);
        EXPECT_EQ(BuildThumbnail(s, {0, 0, 200, 150}).kind, Thumbnail::Kind::Cross);
    }
    // The lines of a readable file need the preview on.
    for (const Bytes& file : {AnalysisFile(2), TestFile()}) {
        PreviewState off = Preview(file);
        ASSERT_EQ(BuildInfoPanel(off).kind, InfoPanel::Kind::Lines);
        off.previewOn = 0;
        EXPECT_EQ(BuildInfoPanel(off).kind, InfoPanel::Kind::Cross);
        EXPECT_EQ(BuildThumbnail(off, {0, 0, 200, 150}).kind, Thumbnail::Kind::Cross);
    }
}

TEST(InfoPanelTest, NothingIsSaidBeforeAFileIsChosen) {
    PreviewState fresh;
    // -1, the status of a fresh state before any load.
    ASSERT_EQ(fresh.status, kPreviewNotATestFile); // what File > Open finds without a load
    EXPECT_EQ(BuildInfoPanel(fresh).kind, InfoPanel::Kind::Cross);
    EXPECT_EQ(BuildInfoPanel(fresh).text, "");
    fresh.previewOn = 0;
    EXPECT_EQ(BuildInfoPanel(fresh).kind, InfoPanel::Kind::Cross);
    // A selection that names no file says nothing either.
    fresh.previewOn = 1;
    fresh.LoadPreview("");
    EXPECT_EQ(BuildInfoPanel(fresh).kind, InfoPanel::Kind::Cross);
}

TEST(InfoLineTest, EqualSlicesOfTheClientHeight) {
    const Rect client{0, 0, 180, 140};
    EXPECT_EQ(InfoLineRect(client, 0, 7), (Rect{0, 0, 180, 20}));
    EXPECT_EQ(InfoLineRect(client, 6, 7), (Rect{0, 120, 180, 140}));
    EXPECT_EQ(InfoLineRect({10, 20, 90, 100}, 1, 8), (Rect{10, 30, 90, 40}));
    EXPECT_EQ(InfoLineRect(client, 0, 0), client);
}

// ---- Thumbnail --------------------------------------------------------------------------

TEST_F(PreviewTest, InstrumentTestFileShowsTextInsteadOfACurve) {
    Thumbnail t = BuildThumbnail(Preview(TestFile()), {0, 0, 200, 150});
    EXPECT_EQ(t.kind, Thumbnail::Kind::Text);
    EXPECT_EQ(t.text, "\n\n\n   测试文件\n 无法预览图像 ！");
    Bytes unfinished = TestFile();
    Put<std::int32_t>(unfinished, 256, 1);
    t = BuildThumbnail(Preview(unfinished), {0, 0, 200, 150});
    // The unfinished flag gives its own text in place of the test file's text.
    EXPECT_EQ(t.text, "\n\n\n   该文件试验未结束  ！");
}

TEST_F(PreviewTest, CompressionFallsFromTheTopLeft) {
    const Thumbnail t = BuildThumbnail(Preview(AnalysisFile(2)), {0, 0, 200, 150});
    ASSERT_EQ(t.kind, Thumbnail::Kind::Curve);
    // Insets of 15 put the origin at 15,15. The axes run to 195 and 145, and each arrowhead
    // reaches 5 pixels back on both sides of its axis end.
    EXPECT_EQ(t.origin, (Point{15, 15}));
    EXPECT_EQ(t.loadAxisEnd, (Point{195, 15}));
    EXPECT_EQ(t.settleAxisEnd, (Point{15, 145}));
    EXPECT_EQ(t.loadArrow, (std::array<Point, 3>{{{190, 10}, {195, 15}, {190, 20}}}));
    EXPECT_EQ(t.settleArrow, (std::array<Point, 3>{{{10, 140}, {15, 145}, {20, 140}}}));
    EXPECT_EQ(t.plot, (Rect{15, 15, 187, 137}));
    // x = (load x 172 / 300 + 0.5), y = (s x 122 / 6.25 + 0.5), both truncated.
    EXPECT_EQ(t.points, (std::vector<Point>{{15, 15}, {72, 44}, {130, 74}, {187, 137}, {15, 113}}));
}

TEST_F(PreviewTest, UpliftRisesFromTheBottomLeft) {
    TEST_HEADER h = Header();
    h.testDirection = 2;
    const Thumbnail t = BuildThumbnail(Preview(AnalysisFile(3, h)), {0, 0, 200, 150});
    ASSERT_EQ(t.kind, Thumbnail::Kind::Curve);
    // For uplift the origin moves to the bottom and y falls from 135: 1.5 mm gives 135 minus 29,
    // which is 106, and 6.25 gives 135 minus 122, which is 13.
    EXPECT_EQ(t.origin, (Point{15, 135}));
    EXPECT_EQ(t.loadAxisEnd, (Point{195, 135}));
    EXPECT_EQ(t.settleAxisEnd, (Point{15, 5}));
    EXPECT_EQ(t.loadArrow, (std::array<Point, 3>{{{190, 130}, {195, 135}, {190, 140}}}));
    EXPECT_EQ(t.settleArrow, (std::array<Point, 3>{{{10, 10}, {15, 5}, {20, 10}}}));
    EXPECT_EQ(t.plot, (Rect{15, 13, 187, 135}));
    EXPECT_EQ(t.points, (std::vector<Point>{{15, 135}, {72, 106}, {130, 76}, {187, 13}, {15, 37}}));
}

TEST_F(PreviewTest, NoScaleOnAnAxisPutsThePointsOnTheOther) {
    struct Case {
        const char* name;
        std::vector<GradeRow> rows;
        std::vector<Point> points;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Without a load scale every x stays at 15; without a settlement scale every y stays at 15. An
    // infinite maximum counts as no scale. In the last case the maximum load is 600, so load 300
    // maps to 86 plus 15, which is 101, the NaN point keeps y at 15, and 2.0 becomes the full 122
    // height.
    const std::vector<Case> cases = {
        {"no load, no settlement", {{1, 0, 0.0}, {1, 0, 0.0}}, {{15, 15}, {15, 15}}},
        {"no load", {{1, 0, 0.0}, {1, 0, 3.0}}, {{15, 15}, {15, 137}}},
        {"no settlement", {{1, 0, 0.0}, {1, 300, 0.0}}, {{15, 15}, {187, 15}}},
        {"infinite settlement", {{1, 0, 0.0}, {1, 300, inf}}, {{15, 15}, {187, 15}}},
        {"settlement not a number",
         {{1, 0, 0.0}, {1, 300, nan}, {1, 600, 2.0}},
         {{15, 15}, {101, 15}, {187, 137}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file holding a value that is not finite is damaged and not loaded: the grades
        // are given in memory.
        PreviewState s = Preview(AnalysisFile(2, Header(), c.rows));
        if (s.damaged) {
            s = Preview(AnalysisFile(2, Header()));
            s.grades = Grades(c.rows);
        }
        const Thumbnail t = BuildThumbnail(s, {0, 0, 200, 150});
        EXPECT_EQ(t.points, c.points);
    }
    // A panel too small for its insets still gives points, on the inverted plot area.
    const Thumbnail tiny = BuildThumbnail(Preview(AnalysisFile(2)), {0, 0, 4, 4});
    // All five grades still give points on the 4-by-4 panel.
    EXPECT_EQ(tiny.points.size(), 5u);
}

// ---- Reading only what is shown -----------------------------------------------------------

// The file's bytes in memory; counts the bytes the preview asks for.
class CountingSource : public PreviewSource {
public:
    explicit CountingSource(Bytes bytes) : m_bytes(std::move(bytes)) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) override {
        // A file's read of nothing into no buffer is no read a source need take.
        EXPECT_GT(n, 0u) << "at " << offset;
        EXPECT_NE(dst, nullptr) << "at " << offset;
        // Counts the bytes asked for, not the bytes returned, so a read past the end still counts
        // toward the bound.
        asked += n;
        if (offset >= m_bytes.size() || n == 0)
            return 0;
        // Short reads at the end give only what the data holds.
        n = std::min<std::size_t>(n, static_cast<std::size_t>(m_bytes.size() - offset));
        std::memcpy(dst, m_bytes.data() + offset, n);
        return n;
    }
    std::uint64_t asked = 0;

private:
    Bytes m_bytes;
};

struct LongTest {
    std::vector<RAW_RECORD> raw;
    std::vector<RAW_RECORD> mods;
    std::vector<RECORD_SETTINGS> settings;
};

// A test of that many raw records, one in a hundred modified (the last one too when asked);
// the last at 2014-06-01 08:30 and 4200 kN.
LongTest MakeLongTest(std::size_t records, bool lastModified) {
    LongTest t;
    t.raw.resize(records);
    t.settings.resize(records);
    for (std::size_t i = 0; i < records; ++i) {
        RAW_RECORD& r = t.raw[i];
        // Records are one minute apart and fifty to a grade. Each modified record adds three
        // copies of itself to mods, so E equals mods.size().
        r.time = Local(2014, 5, 7, 8, 0) + 60 * static_cast<std::int64_t>(i);
        r.loading = 1;
        r.gradeId = static_cast<std::int32_t>(i / 50);
        r.targetLoad = 100 * r.gradeId;
        r.displacement[0] = 0.001 * static_cast<double>(i);
        r.displacement[2] = 0.002 * static_cast<double>(i);
        if (i % 100 == 50 || (lastModified && i + 1 == records)) {
            r.kind = kRawModified;
            t.mods.insert(t.mods.end(), 3, r);
        }
    }
    RAW_RECORD& last = t.raw.back();
    last.time = Local(2014, 6, 1, 8, 30);
    last.targetLoad = 4200;
    // The last record's channels give (30.0 + 40.5) / 2, or 35.25.
    last.displacement[0] = 30.0;
    last.displacement[2] = 40.5;
    return t;
}

TEST(PreviewReadTest, ALongTestReadsItsHeaderAndLastRecordOnly) {
    // The prefix and the largest header, then the last block with a group and a large
    // snapshot: far below any file of a long test.
    constexpr std::uint64_t kBound = 268 + 1864 + 8192;
    struct Case {
        const char* name;
        int kind;
        std::size_t records;
        bool lastModified;
    };
    const std::vector<Case> cases = {
        {"kind 1, 10k records", 1, 10000, false},
        {"kind 1, 100k records", 1, 100000, false},
        {"kind 1, 100k records, the last modified", 1, 100000, true},
        {"kind 3, 100k raw records", 3, 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LongTest t = MakeLongTest(c.records, c.lastModified);
        const RawBlocks blocks{t.raw, t.mods, t.settings};
        Bytes bytes = c.kind == 1 ? BuildTestFile(Header(), blocks)
                                  : BuildAnalysisFile(Header(), Grades(kCompression), 3, blocks);
        const std::size_t size = bytes.size();
        CountingSource source(std::move(bytes));
        PreviewState s;
        s.LoadPreview("long.RWB", &source);
        ASSERT_EQ(s.loaded, 1);
        // The readings of an analysis file are what its panels show; its raw blocks are not.
        const std::uint64_t readings = c.kind == 1 ? 0 : 4 + 9 * sizeof(READING_REC);
        EXPECT_LE(source.asked, kBound + readings) << "of " << size;
        const std::vector<std::string> lines = BuildInfoPanel(s).lines;
        if (c.kind == 3) {
            ASSERT_EQ(lines.size(), 7u);
            EXPECT_EQ(lines[5], " 记录次数：9");
            continue;
        }
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[3], " 最后记录时间：2014-06-01 08:30");
        EXPECT_EQ(lines[4], " 最终试验荷载：4200 kN");
        EXPECT_EQ(lines[5], " 最终沉降量：35.25 mm");
        EXPECT_EQ(lines[6], " 原始数据个数：" + std::to_string(c.records));
        EXPECT_EQ(s.lastRaw.kind, static_cast<std::int32_t>(t.mods.size()));
    }
}

// ---- What the preview shows is what the readers read -------------------------------------

TEST(PreviewReadTest, AnalysisFilesGiveTheReadingsTheReadersGive) {
    const std::vector<GradeRow> none;
    for (const Bytes& whole : {AnalysisFile(3), AnalysisFile(2), AnalysisFile(3, Header(), none)}) {
        for (std::size_t size = 0; size <= whole.size(); size += 7) {
            SCOPED_TRACE(size);
            const Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            LoadedTest read;
            InitTestHeader(read.header);
            // The full reader decides which 7-byte cuts count as usable, and the preview must load
            // exactly those, with the same grades and reading counts.
            const bool usable = ParseMrovaFile(bytes, read).Usable();
            CountingSource source(bytes);
            PreviewState s;
            s.LoadPreview("test.KPX", &source);
            EXPECT_EQ(s.loaded, usable ? 1 : 0);
            EXPECT_EQ(s.grades.GetGradeCount(), read.grades.GetGradeCount());
            EXPECT_EQ(s.grades.GetTotalReadingCount(), read.grades.GetTotalReadingCount());
        }
    }
}

namespace fx = fixture;

// Raw blocks at one a minute, two to a grade, each with its own snapshot; the modified ones
// carry a group whose records are of groupKind.
std::vector<fx::RawBlockPlan> Blocks(std::size_t count, std::vector<std::size_t> modified,
                                     std::int32_t groupKind = 0) {
    std::vector<fx::RawBlockPlan> blocks(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = static_cast<std::int32_t>(i);
        fx::RawFields& r = blocks[i].rec;
        // Two blocks to a grade with index 0 and 1; markers start at 1 so that no block's snapshot
        // repeats another's. Group records copy their block, take groupKind, and move 1 to 3
        // seconds later with d[0] raised by 0.1 per step.
        r.time = 1400000000 + 60 * n;
        r.gradeId = n / 2;
        r.index = n % 2;
        r.target = 100 * (n / 2);
        r.load1 = r.target + 1;
        r.load2 = r.target + 2;
        r.p1 = 0.25 * n;
        r.p2 = 0.5 * n;
        r.d[0] = 1.0 + n;
        r.d[1] = 2.0 + n;
        r.d[2] = 3.0 + n;
        blocks[i].snapshotMarker = n + 1;
    }
    for (std::size_t i : modified) {
        blocks[i].rec.kind = kRawModified;
        for (std::int32_t k = 0; k < 3; ++k) {
            fx::RawFields m = blocks[i].rec;
            m.kind = groupKind;
            m.time += k + 1;
            m.d[0] += 0.1 * (k + 1);
            blocks[i].group.push_back(m);
        }
    }
    return blocks;
}

struct TestFileShape {
    const char* name;
    double version;
    std::int32_t snapshot;
    std::vector<fx::RawBlockPlan> blocks;
    std::optional<std::int32_t> e = std::nullopt, rMinus1 = std::nullopt;
};

fx::BuiltFile BuildShape(const TestFileShape& shape) {
    fx::FilePlan plan;
    plan.version = shape.version;
    plan.kind = 1;
    plan.header.settingsSize = shape.snapshot;
    // Non-zero station id and uploaded values, so a preview header that drops them differs from
    // the readers' header.
    plan.header.stationId = 77;
    plan.header.uploaded = 5;
    plan.raws = shape.blocks;
    plan.e = shape.e;
    plan.rMinus1 = shape.rMinus1;
    return fx::BuildFile(plan);
}

// The header and last raw record the readers give for the whole file, R as far as it holds.
void ExpectWhatTheReadersGive(const Bytes& bytes) {
    LoadedTest read;
    InitTestHeader(read.header);
    const ReadOutcome outcome = ParseMrovaFile(bytes, read);
    CountingSource source(bytes);
    PreviewState s;
    s.LoadPreview("test.RWB", &source);
    // A refused file must not load, and it is flagged damaged exactly when the readers' message
    // says so.
    if (!outcome.Usable()) {
        EXPECT_EQ(s.loaded, 0);
        EXPECT_EQ(s.damaged, outcome.message == kMsgDamaged ? 1 : 0);
        return;
    }
    ASSERT_EQ(s.loaded, 1);
    EXPECT_EQ(fx::RecordBytes(s.header), fx::RecordBytes(read.header));
    // Shorter than 268 bytes, the file holds no R - 1 to check.
    if (bytes.size() < 268)
        return;
    const auto rMinus1 = fx::Get<std::int32_t>(bytes, 264);
    if (rMinus1 <= 0)
        return; // the first block, which the readers do not keep
    // Expected: the readers' last raw record, with kind replaced by the stored E and gradeId by R
    // capped at the records read. For an R - 1 of 9 with six blocks that is the smaller of 10 and
    // 6, so 6.
    RAW_RECORD last = read.raw.empty() ? RAW_RECORD{} : read.raw.back();
    last.kind = fx::Get<std::int32_t>(bytes, 260);
    last.gradeId = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{rMinus1} + 1, std::int64_t(read.raw.size())));
    EXPECT_EQ(fx::RecordBytes(s.lastRaw), fx::RecordBytes(last));
}

TEST(PreviewReadTest, TheLastRawRecordIsTheOneTheReadersGive) {
    const std::vector<TestFileShape> shapes = {
        {"one modified", 2013.1016, 68, Blocks(6, {1})},
        {"none modified", 2013.1016, 68, Blocks(3, {})},
        {"the last modified, its group of kind 0", 2013.1016, 68, Blocks(6, {1, 5})},
        {"the last modified, its group of kind 1", 2013.1016, 68, Blocks(6, {1, 5}, 1)},
        {"layout C", 2013.0826, 68, Blocks(6, {2, 5}, 1)},
        {"layout B, older snapshot", 2013.0601, 96, Blocks(6, {0})},
        {"layout B, larger snapshot", 2013.0601, 120, Blocks(6, {5}, 1)},
        {"layout A", 2013.0411, 96, Blocks(6, {1, 5})},
        {"no snapshots", 2013.1016, 0, Blocks(5, {2})},
        {"E too small", 2013.1016, 68, Blocks(6, {1}), 0},
        {"E too large", 2013.1016, 68, Blocks(6, {1}), 6},
        {"E negative", 2013.1016, 68, Blocks(6, {1, 5}, 1), -3},
        {"R more than the file holds", 2013.1016, 68, Blocks(6, {1}), std::nullopt, 9},
        {"R fewer than the file holds", 2013.1016, 68, Blocks(6, {1}), std::nullopt, 2},
        {"R fewer, E of all", 2013.1016, 68, Blocks(6, {4}), std::nullopt, 2},
        {"R fewer, the last kept modified", 2013.1016, 68, Blocks(6, {2}, 1), std::nullopt, 2},
    };
    for (const TestFileShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const fx::BuiltFile built = BuildShape(shape);
        ExpectWhatTheReadersGive(built.bytes);
        // Cut anywhere after the header, or followed by bytes the readers do not read.
        for (std::size_t size = built.blockAt.front(); size < built.bytes.size(); size += 23) {
            SCOPED_TRACE(size);
            ExpectWhatTheReadersGive(Bytes(
                built.bytes.begin(), built.bytes.begin() + static_cast<std::ptrdiff_t>(size)));
        }
        Bytes longer = built.bytes;
        // One hundred trailing 0x01 bytes must change nothing the readers give.
        longer.resize(longer.size() + 100, 0x01);
        ExpectWhatTheReadersGive(longer);
    }

    // Where a modified last record would lie, an earlier block reads as a modified record.
    fx::BuiltFile built = BuildShape({"", 2013.1016, 68, Blocks(6, {1})});
    // 8 is the kind field's offset in a current 184-byte record; the write lands three records
    // before the last block.
    fx::Put<std::int32_t>(built.bytes, built.blockAt.back() - 3 * 184 + 8, kRawModified);
    ExpectWhatTheReadersGive(built.bytes);
}

} // namespace
} // namespace kpx
