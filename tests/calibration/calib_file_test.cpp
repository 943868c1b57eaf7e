// The calibration-table files: bytes against the references, reading, names, loading from disk.
#include "calibration/calib_file.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gbk_text.h"
#include "tests/calibration/calib_fixtures.h"

namespace kpx {
namespace {

using test::AsBytes;
using test::CalibBytes;
using test::kCalibReferenceDir;
using test::LoadBytes;

// The GBK bytes of a file given as UTF-8 text.
CalibBytes Gbk(std::string_view utf8) {
    // GBK is the encoding the calibration files are read in, so UTF-8 test text is converted
    // before it is read.
    return AsBytes(Utf8ToGbk(utf8));
}

// This is the six lines before the rows: a title, four label-and-value lines (number N1, date D,
// range 10, interval 5) and the column line.
constexpr char kHeader[] = "位移计率定表\n编号：,N1\n率定日期：,D\n率定最大量程（mm）：,10\n"
                           "率定间隔（mm）：,5\n位移（mm）,频率（Hz）\n";

// The references must exist and be non-empty, so a missing file fails here instead of being
// compared as empty.
TEST(CalibFileTest, WritesTheReferenceBytes) {
    const CalibBytes displacement = LoadBytes(kCalibReferenceDir / "W-07.wld");
    const CalibBytes jack = LoadBytes(kCalibReferenceDir / "J01.qld");
    ASSERT_FALSE(displacement.empty());
    ASSERT_FALSE(jack.empty());
    EXPECT_EQ(WriteCalibFile(test::DisplacementReference()), displacement);
    // A jack table has the same title and column line as a displacement table.
    EXPECT_EQ(WriteCalibFile(test::JackReference()), jack);
    // The jack file starts with the displacement title, ends with LF and holds no CR.
    const std::string title = Utf8ToGbk("位移计率定表\n");
    EXPECT_EQ(std::string(jack.begin(), jack.begin() + long(title.size())), title);
    EXPECT_EQ(jack.back(), '\n');
    EXPECT_EQ(std::count(jack.begin(), jack.end(), '\r'), 0);
}

TEST(CalibFileTest, TheReferencesReadBackAsWritten) {
    for (CalibTable expected : {test::DisplacementReference(), test::JackReference()}) {
        const CalibBytes bytes = WriteCalibFile(expected);
        const CalibReadResult read = ReadCalibFile(bytes);
        ASSERT_EQ(read.status, CalibReadResult::kOk);
        // The file does not say its kind, so the expected kind is taken from the read before the
        // tables are compared.
        expected.kind = read.table.kind; // the file does not say its kind
        EXPECT_EQ(read.table, expected);
    }
}

TEST(CalibFileTest, ReadsFieldsAndRows) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> fields; // number, date, range, interval
        std::vector<CalibRow> rows;
    };
    const std::string head = kHeader;
    const Case cases[] = {
        {"plain",
         head + "0.00,1\n5.00,2\n",
         {"N1", "D", "10", "5"},
         {{"0.00", "1"}, {"5.00", "2"}}},
        {"no rows", head, {"N1", "D", "10", "5"}, {}},
        {"last line without LF",
         head + "0.00,1\n5.00,2",
         {"N1", "D", "10", "5"},
         {{"0.00", "1"}, {"5.00", "2"}}},
        {"parameter lines without a comma are taken whole",
         "t\nN1\n率定日期\n10\n5\nc\n",
         {"N1", "率定日期", "10", "5"},
         {}},
        {"only the first comma splits",
         "t\n编号：,a,b\nx,,\nx,1,5\nx,\nc\n1,2,3\n,\n",
         {"a,b", ",", "1,5", ""},
         {{"1", "2,3"}, {"", ""}}},
        {"a row without a comma is column 2",
         head + "1523.4\n\n",
         {"N1", "D", "10", "5"},
         {{"", "1523.4"}, {"", ""}}},
        {"CRLF line ends",
         "位移计率定表\r\n编号：,N1\r\n率定日期：,D\r\nr,10\r\ni,5\r\nc\r\n0.00,1\r\n5.00,\r\n",
         {"N1", "D", "10", "5"},
         {{"0.00", "1"}, {"5.00", ""}}},
        {"a CR not before an LF stays",
         "t\nn,a\rb\nd,D\nr,1\ni,1\nc\n1,x\ry\n",
         {"a\rb", "D", "1", "1"},
         {{"1", "x\ry"}}},
    };
    // SCOPED_TRACE names the case in any failure within the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalibReadResult r = ReadCalibFile(Gbk(c.file));
        ASSERT_EQ(r.status, CalibReadResult::kOk);
        EXPECT_EQ((std::vector<std::string>{r.table.number, r.table.date, r.table.maxRange,
                                            r.table.interval}),
                  c.fields);
        EXPECT_EQ(r.table.rows, c.rows);
    }
}

// A parameter loses one surrounding pair only if it is at least two characters long and both
// starts and ends with a quote. For example, "\"\"\"" becomes "\"", and a lone "\"" stays.
TEST(CalibFileTest, EachParameterLosesOnlyItsOwnQuotePair) {
    struct Case {
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {"", ""},
        {"\"", "\""},
        {"\"\"", ""},
        {"\"a\"", "a"},
        {"\"J01\"", "J01"},
        {"\"ab", "\"ab"},
        {"ab\"", "ab\""},
        {"ab", "ab"},
        {"a", "a"},
        {"\"\"\"", "\""},
        {"\"2024,5\"", "2024,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same text in every field, and quoted fields beside unquoted ones.
        const std::string s = c.stored;
        // The range is quoted and the interval is not, so one field's quotes cannot affect
        // another's.
        const std::string file = "t\nn," + s + "\nd," + s + "\nr,\"10\"\ni,5\nc\n\"0.00\",\"1\"\n";
        const CalibReadResult r = ReadCalibFile(Gbk(file));
        ASSERT_EQ(r.status, CalibReadResult::kOk);
        EXPECT_EQ(r.table.number, c.read);
        EXPECT_EQ(r.table.date, c.read);
        EXPECT_EQ(r.table.maxRange, "10");
        EXPECT_EQ(r.table.interval, "5");
        ASSERT_EQ(r.table.rows.size(), 1u);
        EXPECT_EQ(r.table.rows[0], (CalibRow{"\"0.00\"", "\"1\""})) << "rows keep their quotes";
    }
}

TEST(CalibFileTest, RefusesFilesThatAreNoTable) {
    struct Case {
        const char* name;
        std::string bytes;
        CalibReadResult::Status status;
        int count; // lines, or the first bad line
    };
    const std::string head = Utf8ToGbk(kHeader);
    const Case cases[] = {
        {"empty", "", CalibReadResult::kTooFewLines, 0},
        {"one line", Utf8ToGbk("位移计率定表"), CalibReadResult::kTooFewLines, 1},
        {"five lines", Utf8ToGbk("t\nn,1\nd,2\nr,3\ni,4\n"), CalibReadResult::kTooFewLines, 5},
        {"a cut double-byte character", head + "1,\xB1\n", CalibReadResult::kNotGbk, 7},
        {"a byte GBK has no character for", head + "1,\xFF\n", CalibReadResult::kNotGbk, 7},
        {"a lead byte before an ASCII byte",
         head.substr(0, head.find('\n') + 1) + "\x81" + head.substr(head.find('\n') + 1),
         CalibReadResult::kNotGbk, 2},
        {"saved as UTF-8", kHeader, CalibReadResult::kNotGbk, 1},
        {"with a UTF-8 mark", "\xEF\xBB\xBF" + head, CalibReadResult::kNotGbk, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalibReadResult r = ReadCalibFile(AsBytes(c.bytes));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(c.status == CalibReadResult::kNotGbk ? r.badLine : r.lines, c.count);
        EXPECT_TRUE(r.table.rows.empty());
        EXPECT_TRUE(r.table.number.empty());
    }
}

// Field indexes 0 to 3 are number, date, range and interval, and 4 is rows[1].column2, reported as
// row 2. A problem outside the rows reports row 0. Chinese text that GBK can hold is not a
// problem.
TEST(CalibFileTest, FindsTextsTheFileCannotHold) {
    struct Case {
        const char* name;
        int field; // to spoil; 4 is row 2's column 2
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"Chinese", 1, "二〇二四年", false}, {"a line break", 0, "J\n01", true},
        {"an emoji", 2, "10😀", true},        {"outside GBK", 3, "\u0e01", true},
        {"in a row", 4, "8\n6", true},       {"a row's emoji", 4, "😀", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalibTable t = test::JackReference();
        // Only the chosen field is spoiled, so the reported field shows which one
        // FindUnsavableText checked.
        std::string* fields[] = {&t.number, &t.date, &t.maxRange, &t.interval, &t.rows[1].column2};
        *fields[c.field] = c.text;
        const CalibTextProblem p = FindUnsavableText(t);
        EXPECT_EQ(p.found, c.found);
        if (c.found) {
            EXPECT_EQ(p.field, c.field);
            EXPECT_EQ(p.row, c.field == 4 ? 2 : 0);
        }
    }
}

TEST(CalibFileTest, OnlyPlainFileNamesAreNumbers) {
    // Separators of either kind, the names "." and "..", control characters and empty names are
    // refused. Leading or trailing dots, spaces and Chinese text are accepted.
    for (const char* bad : {"", ".", "..", "a/b", "../x", "/etc/passwd", "sub/", "a\\b", "..\\x",
                            "a\tb", "J\n01", "\x7f", "\x01"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    for (const char* good : {"J01", "W-07.1", "..a", "a..", "编号1", " 1 ", "...", "-"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
}

// Trailing separators collapse to one: "/data//" gives "/data/W1.wld" and "/" gives "/W1.wld".
// Jack tables take .qld and displacement tables take .wld.
TEST(CalibFileTest, ThePathJoinsFolderAndNumberByOneSeparator) {
    EXPECT_EQ(CalibFilePath("/data/率定表文件", "J01", kCalibJack), "/data/率定表文件/J01.qld");
    EXPECT_EQ(CalibFilePath("/data/率定表文件/", "W1", kCalibDisplacement),
              "/data/率定表文件/W1.wld");
    EXPECT_EQ(CalibFilePath("/data//", "W1", kCalibDisplacement), "/data/W1.wld");
    EXPECT_EQ(CalibFilePath("/", "W1", kCalibDisplacement), "/W1.wld");
}

using CalibLoadTest = test::CalibFolderTest;

TEST_F(CalibLoadTest, LoadsWholeFilesAndSaysWhyNot) {
    // bytes starts non-empty, so the load is seen to replace its contents rather than append.
    CalibBytes bytes{1, 2};
    const auto file = dir / "W1.wld";
    test::StoreBytes(file, "abc");
    EXPECT_EQ(LoadCalibBytes(file.string(), bytes), 0);
    EXPECT_EQ(bytes, AsBytes("abc"));
    // The third argument is a size limit: a 3-byte file over a limit of 2 gives EFBIG and leaves
    // bytes empty.
    EXPECT_EQ(LoadCalibBytes(file.string(), bytes, 2), EFBIG);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(LoadCalibBytes((dir / "none.wld").string(), bytes), ENOENT);
    EXPECT_EQ(LoadCalibBytes(dir.string(), bytes), EISDIR);
    EXPECT_EQ(LoadCalibBytes((file / "x").string(), bytes), ENOTDIR);
    // A pipe is refused at once instead of waiting for a writer.
    const auto fifo = dir / "P.wld";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A FIFO is refused with EINVAL.
    EXPECT_EQ(LoadCalibBytes(fifo.string(), bytes), EINVAL);
    EXPECT_EQ(FileErrorText(ENOENT), "文件或文件夹不存在");
    EXPECT_EQ(FileErrorText(ENOSPC), "磁盘空间不足");
    EXPECT_FALSE(FileErrorText(EXDEV).empty());
}

// EXPECT_EXIT runs the block in a child process, so dropping root there does not affect later
// tests. Exit code 3 means the identity could not be dropped, 4 means the file is still writable,
// and only 0 passes.
TEST_F(CalibLoadTest, AWriteProtectedTableCanBeRead) {
    const auto file = dir / "W1.wld";
    test::StoreBytes(file, Utf8ToGbk(kHeader));
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    // Permissions bind only an ordinary user: the read runs as one.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                _exit(3);
            if (::access(file.c_str(), W_OK) == 0)
                _exit(4); // the file is writable after all: no test
            CalibBytes bytes;
            const int error = LoadCalibBytes(file.string(), bytes);
            _exit(error == 0 && ReadCalibFile(bytes).status == CalibReadResult::kOk ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kpx
