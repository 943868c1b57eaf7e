// Reading a file from its path: through the read window, as the same bytes read from memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/local_time.h"
#include "platform/prompt.h"
#include "record/file_input.h"
#include "record/grade_builder.h"
#include "record/tarn_doc.h"
#include "tests/record/file_fixtures.h"

namespace kpx {
namespace {

using namespace fixture;

// Fields are derived from the time. For time 1003, index is 1003 modulo 7, which is 2, and p1 is
// 0.5 plus 3, which is 3.5.
RawFields Raw(std::int64_t time, std::int32_t kind, std::int32_t gradeId, double d0) {
    RawFields r;
    r.time = time;
    r.kind = kind;
    r.gradeId = gradeId;
    r.index = static_cast<std::int32_t>(time % 7);
    r.target = 100 * gradeId;
    r.p1 = 0.5 + static_cast<double>(time % 100);
    r.d[0] = d0;
    r.d[1] = d0 * 1.3;
    r.d[2] = 9.0;
    return r;
}

// n raw blocks in grades of 12; every seventh record is modified and carries its group.
std::vector<RawBlockPlan> RawBlocks(int n) {
    // Grades change every twelve blocks, and the modified ones are i = 3, 10, 17 and so on. Their
    // groups hold three kind-0 records of grade 0, and each block's snapshot marker is i. For n =
    // 6 only block 3 is modified, so the default E is 3.
    std::vector<RawBlockPlan> blocks;
    for (int i = 0; i < n; ++i) {
        RawBlockPlan block{Raw(1000 + i, i % 7 == 3 ? 1 : 0, i / 12, 0.01 * i), {}, i};
        if (block.rec.kind == 1)
            block.group = {Raw(2000 + i, 0, 0, 0.1), Raw(3000 + i, 0, 0, 0.2),
                           Raw(4000 + i, 0, 0, 0.3)};
        blocks.push_back(block);
    }
    return blocks;
}

// Kind 1 gets no readings and kind 2 gets no raw blocks; kind 3 gets both. The reading fields run
// grade, loading, load, minutes, the three displacements, then the average.
FilePlan Plan(double version, std::int32_t kind, int rawBlocks) {
    FilePlan f;
    f.version = version;
    f.kind = kind;
    if (kind != 1)
        f.readings = {{0, 1, 0, 0, {0.0, 0.0, 0.0}, 0.0},
                      {0, 1, 0, 5, {0.1, 0.12, 0.0}, 0.11},
                      {1, 1, 100, 0, {0.5, 0.5, 0.0}, 0.5},
                      {0, 0, 50, 3, {0.4, 0.4, 0.0}, 0.4}};
    if (kind != 2)
        f.raws = RawBlocks(rawBlocks);
    return f;
}

template <typename T> Bytes BytesOf(const T& rec) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&rec);
    return Bytes(p, p + sizeof rec);
}

// The record's bytes, with a test date a fresh header took from the clock during [from, to]
// as 0: the two reads of one file may take it in different seconds.
template <typename T>
Bytes BytesWithoutClockDate(const T& rec, std::int64_t from, std::int64_t to) {
    // Only a date inside the window is cleared; a date the file supplies outside [from, to] still
    // takes part in the comparison.
    Bytes bytes = BytesOf(rec);
    if (rec.testDate >= from && rec.testDate <= to)
        std::fill_n(bytes.begin() + std::ptrdiff_t(offsetof(T, testDate)), sizeof rec.testDate, 0);
    return bytes;
}

// Everything a read leaves in the document, as bytes; dates from the clock between from and to
// left out.
std::vector<Bytes> Contents(const CTarnDoc& doc, std::int64_t from, std::int64_t to) {
    // The empty entries mark where one list ends and the next begins, so a record that moves from
    // one list to another changes the result. Each grade also starts with an empty entry, so the
    // way readings are split between grades is compared too.
    std::vector<Bytes> out = {BytesWithoutClockDate(doc.m_TestHeader, from, to),
                              BytesWithoutClockDate(doc.GetProjectInfo(), from, to),
                              BytesWithoutClockDate(doc.GetInstrumentInfo(), from, to)};
    for (const auto& r : doc.GetRawRecords())
        out.push_back(BytesOf(r));
    out.push_back({});
    for (const auto& r : doc.GetModificationRecords())
        out.push_back(BytesOf(r));
    out.push_back({});
    for (const auto& r : doc.GetRecordSettings())
        out.push_back(BytesOf(r));
    const CTestData& t = doc.GetTestData();
    for (int g = 0; g < t.GetGradeCount(); ++g) {
        out.push_back({});
        for (int i = 0; i < t.GetReadingCount(g); ++i)
            out.push_back(BytesOf((*t.GetGrade(g))[i]));
    }
    // The origin and the kind to write are cut to one byte each.
    out.push_back({static_cast<std::uint8_t>(doc.GetOrigin()),
                   static_cast<std::uint8_t>(doc.GetKindToWrite())});
    return out;
}

struct ReadSide {
    RecordingFrame frame;
    ScriptedPrompt prompt;
    HintView view;
    CTarnDoc doc;
    // The frame, prompt and view are declared before the document, so they are already constructed
    // when the document is wired to them.
    ReadSide() {
        doc.SetFrame(&frame);
        doc.SetPrompt(&prompt);
        doc.AddView(&view);
    }
    // The destructor body runs before any member is destroyed, so the view is detached while both
    // it and the document still exist.
    ~ReadSide() { doc.RemoveView(&view); }
};

class FileWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps concurrently running test processes from sharing the
        // file.
        path = (std::filesystem::temp_directory_path() /
                ("kpx_window_" + std::to_string(::getpid()) + ".RWB"))
                   .string();
    }
    void TearDown() override { std::filesystem::remove(path); }

    void Write(const Bytes& bytes) const {
        // Truncating matters: a shorter cut must not keep the tail of a longer file written before
        // it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The same test, boxes, tables, menu states and hints as the bytes read from memory.
    void ExpectPathReadsAsBytes(const Bytes& bytes, const std::string& what) const {
        Write(bytes);
        // from is taken before either read and to after both, so any date either read takes from
        // the clock lies in the window Contents leaves out.
        const std::int64_t from = CurrentTime();
        ReadSide fromBytes;
        ReadSide fromPath;
        // Only the two results must agree; a cut that both reads refuse passes as long as
        // everything else matches too.
        EXPECT_EQ(fromBytes.doc.ReadFileBytes(bytes), fromPath.doc.ReadFromPath(path)) << what;
        const std::int64_t to = CurrentTime();
        EXPECT_TRUE(Contents(fromBytes.doc, from, to) == Contents(fromPath.doc, from, to)) << what;
        // Asserting equal counts first keeps the loop below from indexing past the shorter list.
        ASSERT_EQ(fromBytes.prompt.Boxes().size(), fromPath.prompt.Boxes().size()) << what;
        for (std::size_t i = 0; i < fromBytes.prompt.Boxes().size(); ++i) {
            EXPECT_EQ(fromBytes.prompt.Boxes()[i].text, fromPath.prompt.Boxes()[i].text) << what;
            EXPECT_EQ(fromBytes.prompt.Boxes()[i].caption, fromPath.prompt.Boxes()[i].caption)
                << what;
        }
        EXPECT_EQ(fromBytes.frame.tables, fromPath.frame.tables) << what;
        EXPECT_EQ(fromBytes.frame.menu, fromPath.frame.menu) << what;
        EXPECT_EQ(fromBytes.view.hints, fromPath.view.hints) << what;
    }

    std::string path;
};

TEST_F(FileWindowTest, EveryCutReadsAsTheBytesFromMemory) {
    FilePlan smallSnapshots = Plan(2013.1016, 1, 6);
    // 40 is below the 68-byte current snapshot, so each snapshot is cut; 100 pads each one with 32
    // bytes of 0xEE.
    smallSnapshots.header.settingsSize = 40;
    FilePlan largeSnapshots = Plan(2013.1016, 3, 6);
    largeSnapshots.header.settingsSize = 100;
    const std::pair<const char*, FilePlan> plans[] = {
        {"kind 1", Plan(2013.1016, 1, 6)},
        {"kind 2", Plan(2013.0917, 2, 0)},
        {"kind 3", Plan(2013.0917, 3, 6)},
        {"kind 1, 40-byte snapshots", smallSnapshots},
        {"kind 3, 100-byte snapshots", largeSnapshots},
        {"kind 1 of 2013.0826", Plan(2013.0826, 1, 6)},
    };
    // The step is 17 bytes until the cut lies within 80 bytes of the end, then 1 byte; the full
    // file (cut equal to its size) is included.
    for (const auto& [name, plan] : plans) {
        const Bytes full = BuildFile(plan).bytes;
        // Cuts through every part of the file, and at every byte near its end.
        for (std::size_t cut = 0; cut <= full.size(); cut += cut + 80 >= full.size() ? 1 : 17)
            ExpectPathReadsAsBytes(Bytes(full.begin(), full.begin() + std::ptrdiff_t(cut)),
                                   std::string(name) + " cut at " + std::to_string(cut));
    }
}

TEST_F(FileWindowTest, AFileLargerThanTheWindowReadsAsTheBytesFromMemory) {
    // Blocks of 252 bytes and groups of 552 lie across every window border of a 1 MB file.
    const Bytes full = BuildFile(Plan(2013.1016, 1, 4000)).bytes;
    // 4000 blocks of 252 bytes alone come to 1,008,000 bytes; the header and the groups of the
    // modified blocks take the file past 1 MB.
    ASSERT_GT(full.size(), std::size_t(1) << 20);
    ExpectPathReadsAsBytes(full, "whole");
    ExpectPathReadsAsBytes(Bytes(full.begin(), full.end() - 1000), "cut");
}

TEST_F(FileWindowTest, GradesReadWithTheRecordsEqualThoseBuiltFromThemAfterwards) {
    // Grades of one, two and more readings; modified records (whose groups carry other grade
    // ids) first, inside and last in a grade; unloading readings; every cut of the records.
    const std::int32_t ids[] = {0, 0, 1, 2, 2, 2, 5, 5, 5, 5, 6, 7, 7, 3, 3, 3};
    FilePlan plan = Plan(2013.1016, 1, 0);
    // Blocks 1, 6 and 11 are modified, with groups of grade 9; blocks 4 and 10 are unloading.
    for (int i = 0; i < int(std::size(ids)); ++i) {
        RawBlockPlan block{Raw(1000 + i, i % 5 == 1 ? 1 : 0, ids[i], 0.37 * i - 1.0), {}, i};
        block.rec.loading = i % 6 == 4 ? 0 : 1;
        if (block.rec.kind == 1)
            block.group = {Raw(2000 + i, 0, 9, 0.1), Raw(3000 + i, 0, 9, 0.2),
                           Raw(4000 + i, 0, 9, 0.3)};
        plan.raws.push_back(block);
    }
    const BuiltFile file = BuildFile(plan);
    // Cuts fall at each block start, 100 bytes into each block, and at the file's end. A cut
    // clamped to the end repeats the whole file.
    std::vector<std::size_t> cuts = file.blockAt;
    cuts.push_back(file.bytes.size());
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        for (const std::size_t inside : {std::size_t(0), std::size_t(100)}) {
            const std::size_t cut = std::min(cuts[k] + inside, file.bytes.size());
            Write(Bytes(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(cut)));
            ReadSide side;
            // Every cut must read; the grades are then rebuilt from the raw records the read kept
            // and compared with the ones the read produced.
            ASSERT_TRUE(side.doc.ReadFromPath(path)) << cut;
            CTestData want;
            BuildGradesFromRaw(side.doc.GetRawRecords(), side.doc.m_TestHeader, want);
            RecalcReadingTimes(want, side.doc.GetProjectInfo());
            const CTestData& got = side.doc.GetTestData();
            ASSERT_EQ(got.GetGradeCount(), want.GetGradeCount()) << cut;
            for (int g = 0; g < want.GetGradeCount(); ++g) {
                ASSERT_EQ(got.GetReadingCount(g), want.GetReadingCount(g)) << cut;
                for (int i = 0; i < want.GetReadingCount(g); ++i)
                    EXPECT_EQ(BytesOf((*got.GetGrade(g))[i]), BytesOf((*want.GetGrade(g))[i]))
                        << "cut " << cut << " grade " << g << " reading " << i;
            }
        }
    }
}

TEST_F(FileWindowTest, StopsWhereTheFileFallsShortOfItsSize) {
    Bytes bytes(600000);
    // Bytes i times 7, truncated, so the contents differ from one offset to the next and a
    // misplaced window shows.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    Write(bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        // Across window borders, then past the end the file really has.
        FileInput in(fd, bytes.size() + 100);
        Bytes got(300000);
        ASSERT_TRUE(in.ReadBytes(got.data(), got.size()));
        EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin()));
        // Seeking back to 299990 and peeking 20 bytes reaches across the boundary of the first
        // 300000-byte read.
        ASSERT_TRUE(in.Seek(299990));
        const std::uint8_t* p = in.Peek(20);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(std::equal(p, p + 20, bytes.begin() + 299990));
        EXPECT_FALSE(in.Failed());
        Bytes rest(400000, 0xee);
        // After the seek, 300010 bytes remain before the real end, fewer than the 400000 asked, so
        // the read fails.
        EXPECT_FALSE(in.ReadBytes(rest.data(), rest.size()));
        EXPECT_TRUE(in.Failed());
        EXPECT_TRUE(in.AtEnd());
        // The 0xEE fill makes it visible that the failed read wrote into the destination, and the
        // expected 0 is neither that fill nor the file's byte at 299990.
        EXPECT_EQ(rest[0], 0); // nothing is taken from a window that could not be read whole
    }
    ::close(fd);
}

} // namespace
} // namespace kpx
