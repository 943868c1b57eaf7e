// Reading a file from its path: through the read window, as the same bytes read from memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/prompt.h"
#include "record/file_input.h"
#include "record/tarn_doc.h"
#include "tests/record/file_fixtures.h"

namespace kpx {
namespace {

using namespace fixture;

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

// Everything a read leaves in the document, as bytes.
std::vector<Bytes> Contents(const CTarnDoc& doc) {
    std::vector<Bytes> out = {BytesOf(doc.m_TestHeader), BytesOf(doc.GetProjectInfo()),
                              BytesOf(doc.GetInstrumentInfo())};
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
    out.push_back({static_cast<std::uint8_t>(doc.GetOrigin()),
                   static_cast<std::uint8_t>(doc.GetKindToWrite())});
    return out;
}

struct ReadSide {
    RecordingFrame frame;
    ScriptedPrompt prompt;
    HintView view;
    CTarnDoc doc;
    ReadSide() {
        doc.SetFrame(&frame);
        doc.SetPrompt(&prompt);
        doc.AddView(&view);
    }
    ~ReadSide() { doc.RemoveView(&view); }
};

class FileWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() /
                ("kpx_window_" + std::to_string(::getpid()) + ".RWB"))
                   .string();
    }
    void TearDown() override { std::filesystem::remove(path); }

    void Write(const Bytes& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The same test, boxes, tables, menu states and hints as the bytes read from memory.
    void ExpectPathReadsAsBytes(const Bytes& bytes, const std::string& what) const {
        Write(bytes);
        ReadSide fromBytes;
        ReadSide fromPath;
        EXPECT_EQ(fromBytes.doc.ReadFileBytes(bytes), fromPath.doc.ReadFromPath(path)) << what;
        EXPECT_TRUE(Contents(fromBytes.doc) == Contents(fromPath.doc)) << what;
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
    ASSERT_GT(full.size(), std::size_t(1) << 20);
    ExpectPathReadsAsBytes(full, "whole");
    ExpectPathReadsAsBytes(Bytes(full.begin(), full.end() - 1000), "cut");
}

TEST_F(FileWindowTest, StopsWhereTheFileFallsShortOfItsSize) {
    Bytes bytes(600000);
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
        ASSERT_TRUE(in.Seek(299990));
        const std::uint8_t* p = in.Peek(20);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(std::equal(p, p + 20, bytes.begin() + 299990));
        EXPECT_FALSE(in.Failed());
        Bytes rest(400000, 0xee);
        EXPECT_FALSE(in.ReadBytes(rest.data(), rest.size()));
        EXPECT_TRUE(in.Failed());
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(rest[0], 0); // nothing is taken from a window that could not be read whole
    }
    ::close(fd);
}

} // namespace
} // namespace kpx
