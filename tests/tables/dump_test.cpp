// The dump tool against checked-in references: an instrument test file and a new test saved
// as an analysis file, both written by the record writers; and its refusal of bad files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "record/file_writer.h"
#include "record/tarn_doc.h"
#include "tests/support/process_run.h"
#include "tests/tables/record_files.h"

#ifndef KPX_DUMP_PATH
#error "the build gives the path of kpx_dump"
#endif

namespace kpx {
namespace {

namespace fs = std::filesystem;

// Two directories above this source file's folder, then data/tables: from tests/tables that is
// tests/data/tables.
const fs::path kReferenceDir = fs::path(__FILE__).parent_path().parent_path() / "data" / "tables";

using test::ReadFileText;
using test::WriteFileBytes;
using DumpRun = test::ProgramRun;

// Each test gets a fresh temporary directory, made in SetUp and removed with all its contents in
// TearDown.
class DumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kpx_dump_XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs the string's writable buffer; a null
        // result means no directory was made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_dir, ec);
    }

    // Runs the tool with the arguments as given (already quoted).
    DumpRun Dump(const std::string& arguments) {
        return test::RunProgram(KPX_DUMP_PATH, arguments);
    }
    // Single quotes keep a path holding spaces together as one argument.
    DumpRun DumpFile(const fs::path& file) { return Dump("'" + file.string() + "'"); }

    // The output must equal the reference; a differing output is left beside the test binary
    // and the first differing line is named.
    void ExpectReference(const std::string& out, const std::string& name) {
        const fs::path reference = kReferenceDir / (name + ".txt");
        const std::string expected = ReadFileText(reference);
        // An empty reference counts as missing, so a lost reference file fails here instead of
        // passing against an empty output.
        ASSERT_FALSE(expected.empty()) << "no reference " << reference;
        if (out == expected) {
            return;
        }
        // The differing output is written out where it can be inspected or copied over the
        // reference.
        const fs::path actual = fs::path(KPX_TEST_OUTPUT_DIR) / (name + ".actual.txt");
        std::ofstream(actual, std::ios::binary) << out;
        std::istringstream got(out);
        std::istringstream want(expected);
        std::string a;
        std::string b;
        // Compares line by line. A line present on one side only counts as a difference, and the
        // first difference ends the check.
        for (int line = 1;; ++line) {
            const bool moreGot = static_cast<bool>(std::getline(got, a));
            const bool moreWant = static_cast<bool>(std::getline(want, b));
            if (!moreGot && !moreWant) {
                break;
            }
            if (moreGot != moreWant || a != b) {
                ADD_FAILURE() << name << " line " << line << ": got \"" << a << "\", expected \""
                              << b << "\"; the output is in " << actual;
                return;
            }
        }
        // Every line matched yet the strings differ. Since getline drops each newline, that leaves
        // only a final newline present on one side.
        ADD_FAILURE() << name << ": the outputs differ in their line ends; see " << actual;
    }

    fs::path m_dir;
};

// Grades 0 to 2 loading, 3 and 4 unloading; channels 1 and 2 on the test pile, channel 3 on an
// anchor pile.
std::vector<std::uint8_t> InstrumentTestFile() {
    TEST_HEADER header;
    InitTestHeader(header);
    CopyToField(header.siteName, Utf8ToGbk("试验工地"));
    CopyToField(header.pileNo, "S-3");
    header.testDirection = 1;
    // Channels 0 and 1 sit on the test pile and are averaged; channel 2 is enabled for the anchor
    // pile but is not averaged.
    for (int c = 0; c < 3; ++c) {
        header.channelEnabled[c] = 1;
        header.channelUse[c] = c < 2 ? 1 : 0;
        header.averaged[c] = c < 2 ? 1 : 0;
    }
    // One interval per grade slot, twelve slots each, for loading and for unloading.
    const std::uint16_t load[12] = {0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30};
    const std::uint16_t unload[12] = {0, 15, 15, 30, 30, 30, 30, 30, 30, 30, 30, 30};
    for (int i = 0; i < 12; ++i) {
        header.loadIntervals[i] = load[i];
        header.unloadIntervals[i] = unload[i];
    }

    struct Reading {
        int grade, loading, target;
        double d[3];
    };
    const Reading readings[] = {
        {0, 1, 0, {0.00, 0.00, 0.00}},    {0, 1, 0, {0.01, 0.03, 0.00}},
        {1, 1, 200, {0.50, 0.70, 0.02}},  {1, 1, 200, {0.80, 1.00, 0.03}},
        {1, 1, 200, {1.10, 1.357, 0.05}}, {2, 1, 400, {2.00, 2.40, 0.10}},
        {2, 1, 400, {2.50, 2.90, 0.12}},  {2, 1, 400, {3.20, 3.713, 0.15}},
        {3, 0, 200, {3.00, 3.50, 0.14}},  {3, 0, 200, {2.90, 3.30, 0.13}},
        {4, 0, 0, {2.50, 2.80, 0.12}},    {4, 0, 0, {2.40, 2.70, 0.11}},
    };
    std::vector<RAW_RECORD> raws;
    int index = 0;
    for (const Reading& r : readings) {
        RAW_RECORD raw;
        // Each reading is 300 seconds after the one before it, raws.size() being this reading's
        // own position.
        raw.time = 1367366400 + 300 * static_cast<std::int64_t>(raws.size());
        raw.loading = r.loading;
        raw.gradeId = r.grade;
        // The index restarts at 0 whenever the grade changes, so grade 1's three readings get 0, 1
        // and 2, and grade 2's three get 0, 1 and 2 again.
        index = raws.empty() || raws.back().gradeId != r.grade ? 0 : index + 1;
        raw.readingIndex = index;
        raw.targetLoad = r.target;
        raw.load1 = r.target;
        for (int c = 0; c < 3; ++c) {
            raw.displacement[c] = r.d[c];
        }
        raws.push_back(raw);
    }
    return BuildTestFile(header, {raws, {}, {}});
}

TEST_F(DumpTest, InstrumentTestFileMatchesItsReference) {
    const fs::path file = m_dir / "instrument.RWB";
    WriteFileBytes(file, InstrumentTestFile());
    const DumpRun run = DumpFile(file);
    EXPECT_EQ(run.status, 0) << run.err;
    ExpectReference(run.out, "instrument");
}

TEST_F(DumpTest, NewTestSavedAsAnalysisFileMatchesItsReference) {
    const fs::path file = m_dir / "new.KPX";
    {
        // The document lives in its own block, so it is gone before the tool reads the file.
        CTarnDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        // What the parameter forms write back before every save.
        doc.m_TestHeader.FromProjectInfo(doc.GetProjectInfo());
        ASSERT_TRUE(doc.WriteToPath(file.string()));
    }
    const DumpRun run = DumpFile(file);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectReference(run.out, "new_test");
}

TEST_F(DumpTest, UnreadableFilesFailWithAMessageAndNoTables) {
    const fs::path garbage = m_dir / "garbage.KPX";
    // Six hundred repeats of a single byte.
    WriteFileBytes(garbage, std::vector<std::uint8_t>(600, 0x5A));
    const fs::path empty = m_dir / "empty.RWB";
    WriteFileBytes(empty, {});
    // Garbage, an empty file, a path that does not exist and a directory must each give status 1,
    // nothing on standard output, and a message naming the path.
    for (const fs::path& file : {garbage, empty, m_dir / "missing.KPX", m_dir}) {
        const DumpRun run = DumpFile(file);
        EXPECT_EQ(run.status, 1) << file;
        EXPECT_EQ(run.out, "") << file;
        EXPECT_NE(run.err.find("kpx_dump: cannot read " + file.string()), std::string::npos)
            << run.err;
    }
    // No argument at all is a usage error with status 2, kept apart from the read failures' status
    // 1.
    const DumpRun usage = Dump("");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage: kpx_dump FILE"), std::string::npos);
}

} // namespace
} // namespace kpx
