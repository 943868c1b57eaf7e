// The dump tool prints the raw-record and modification-record tables of a file that brings
// them, after the four fixed tables; --extended sets the extended display after reading,
// which the remarks show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/process_run.h"
#include "tests/tables/record_files.h"

#ifndef KPX_DUMP_PATH
#error "the build gives the path of kpx_dump"
#endif

namespace kpx {
namespace {

namespace fs = std::filesystem;

// The reference tables live in data/tables beside this directory, found from this source file's
// own path so the test does not depend on the working directory.
const fs::path kReferenceDir = fs::path(__FILE__).parent_path().parent_path() / "data" / "tables";

using Dumped = test::ProgramRun;

// The path and switches travel as one argument string, so each test wraps the file path in single
// quotes to keep a temporary path with spaces in one argument.
Dumped Dump(const std::string& arguments) {
    return test::RunProgram(KPX_DUMP_PATH, arguments);
}

// The output from the raw-record table's title on.
std::string RecordTables(const std::string& out) {
    // An output without the raw-record title gives an empty string, which is what the test for a
    // file without records checks for.
    const std::size_t at = out.find("原始记录表\n");
    return at == std::string::npos ? std::string() : out.substr(at);
}

class RecordDumpTest : public ::testing::Test {
protected:
    // mkdtemp overwrites the XXXXXX in pattern's buffer in place, so the directory name is read
    // back from pattern afterwards; each test gets a fresh directory holding the default-shape
    // record file.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kpx_record_dump_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_file = m_dir / "records.RWB";
        test::WriteFileBytes(m_file, test::RecordTestFile());
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during teardown.
        fs::remove_all(m_dir, ec);
    }
    void ExpectReference(const std::string& tables, const std::string& name) {
        const std::string expected = test::ReadFileText(kReferenceDir / (name + ".txt"));
        // An empty reference fails the test at once, so an empty dump can never match it.
        ASSERT_FALSE(expected.empty()) << name;
        if (tables != expected) {
            // On a mismatch the actual tables are written beside the build's test output for
            // comparison, and the test continues.
            const fs::path actual = fs::path(KPX_TEST_OUTPUT_DIR) / (name + ".actual.txt");
            std::ofstream(actual, std::ios::binary) << tables;
            ADD_FAILURE() << name << " differs from its reference; the output is in " << actual;
        }
    }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(RecordDumpTest, BothRecordTablesFollowTheFixedOnesAndMatchTheirReference) {
    const Dumped extended = Dump("'" + m_file.string() + "' --extended");
    EXPECT_EQ(extended.status, 0);
    const std::string tables = RecordTables(extended.out);
    ExpectReference(tables, "records_extended");
    EXPECT_NE(tables.find("\n修改记录表\n"), std::string::npos);
    EXPECT_NE(tables.find("\t修改过\n"), std::string::npos);
    EXPECT_NE(tables.find("\t提前记录\n"), std::string::npos);

    // Without the switch the same cells, the remarks reduced to a space or nothing.
    const Dumped plain = Dump("'" + m_file.string() + "'");
    EXPECT_EQ(plain.status, 0);
    const std::string reduced = RecordTables(plain.out);
    EXPECT_EQ(reduced.find("修改过"), std::string::npos);
    EXPECT_EQ(reduced.find("提前记录"), std::string::npos);
    std::istringstream a(tables);
    std::istringstream b(reduced);
    std::string lineA;
    std::string lineB;
    int lines = 0;
    int spaces = 0;
    while (std::getline(a, lineA)) {
        ASSERT_TRUE(std::getline(b, lineB)) << lines;
        // Each line is compared up to its last tab, so only the final remark column may differ
        // between the two displays.
        EXPECT_EQ(lineA.substr(0, lineA.rfind('\t')), lineB.substr(0, lineB.rfind('\t')));
        spaces += lineB.ends_with("\t ") ? 1 : 0;
        ++lines;
    }
    EXPECT_FALSE(std::getline(b, lineB));
    // The default shape gives 6 grades of 3 readings, 18 raw records; records 4, 8, 12 and 16 are
    // modified, giving 12 modification records.
    EXPECT_EQ(lines, 1 + 19 + 1 + 16);
    // The six early records and the two modified ones that came early.
    EXPECT_EQ(spaces, 8);
}

TEST_F(RecordDumpTest, AFileWithoutRawRecordsPrintsNoRecordTables) {
    TEST_HEADER header;
    InitTestHeader(header);
    const fs::path plain = m_dir / "plain.RWB";
    test::WriteFileBytes(plain, BuildTestFile(header, {}));
    const Dumped run = Dump("'" + plain.string() + "'");
    EXPECT_EQ(RecordTables(run.out), "");
    // An unknown switch is expected to end the tool with status 2.
    EXPECT_EQ(Dump("'" + m_file.string() + "' --wide").status, 2);
}

} // namespace
} // namespace kpx
