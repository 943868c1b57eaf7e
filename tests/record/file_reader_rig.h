// The file readers' test rig: hand-laid files of every kind, the state a refused read must leave,
// and a document with a recording frame, prompt and view.
#pragma once

#include "platform/command_ids.h"
#include "platform/prompt.h"
#include "record/globals.h"
#include "record/hobvex.h"
#include "record/loaded_test.h"
#include "record/tarn_doc.h"
#include "tests/record/file_fixtures.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace kpx::reader_rig {

using namespace fixture;

inline constexpr char kTruncated[] = "文件不完整, 只读出了其中的部分数据 ！";
inline constexpr char kDamaged[] = "文件已损坏, 无法打开 ！";
inline constexpr char kUnknown[] = "未知文件类型, 无法打开 ！";
inline constexpr char kOpenFailed[] = "打开文档失败。";
inline constexpr int kUploadItem = ID_UPLOAD;

inline RAW_RECORD Expected(const RawFields& s) {
    RAW_RECORD r;
    r.time = s.time;
    r.kind = s.kind;
    r.loading = s.loading;
    r.gradeId = s.gradeId;
    r.readingIndex = s.index;
    r.targetLoad = s.target;
    r.load1 = s.load1;
    r.load2 = s.load2;
    r.pressure1 = s.p1;
    r.pressure2 = s.p2;
    for (int c = 0; c < 3; ++c)
        r.displacement[c] = s.d[c];
    return r;
}

inline RawFields Raw(std::int64_t time, std::int32_t kind, std::int32_t gradeId,
                     std::int32_t target, double d0, double d1) {
    RawFields r;
    r.time = time;
    r.kind = kind;
    r.gradeId = gradeId;
    r.index = static_cast<std::int32_t>(time % 7);
    r.target = target;
    r.load1 = target + 3;
    r.load2 = target - 3;
    r.p1 = 0.5 + static_cast<double>(time % 100);
    r.p2 = 1.25;
    r.d[0] = d0;
    r.d[1] = d1;
    r.d[2] = 9.0;
    return r;
}

// The group of three modification records of a modified raw record at time t.
inline std::vector<RawFields> GroupOf(std::int64_t t) {
    return {Raw(t + 1, 0, 0, 11, 0.1, 0.2), Raw(t + 2, 0, 0, 22, 0.3, 0.4),
            Raw(t + 3, 0, 0, 33, 0.5, 0.6)};
}

// Five raw records in two grade ids (0 and 4); the second one is modified.
inline std::vector<RawBlockPlan> FiveRawBlocks() {
    return {{Raw(1000, 0, 0, 0, 1.0, 3.0), {}, 1},
            {Raw(1060, 1, 0, 0, 1.5, 2.5), GroupOf(1060), 2},
            {Raw(1120, 0, 4, 100, 2.0, 4.0), {}, 3},
            {Raw(1180, 0, 4, 100, 3.0, 5.0), {}, 4},
            {Raw(1240, 0, 4, 100, 3.1, 5.3), {}, 5}};
}

// Grade numbers 0, 0, 1, 1, 0: three runs.
inline std::vector<ReadingFields> FiveReadings() {
    return {{0, 1, 0, 0, {0.0, 0.0, 0.0}, 0.0},
            {0, 1, 0, 5, {0.1, 0.12, 0.0}, 0.11},
            {1, 1, 100, 0, {0.5, 0.5, 0.0}, 0.5},
            {1, 1, 100, 7, {0.6, 0.64, 0.0}, 0.62},
            {0, 0, 50, 3, {0.4, 0.4, 0.0}, 0.4}};
}

inline FilePlan Kind2() {
    FilePlan f;
    f.version = 2013.0917;
    f.kind = 2;
    f.readings = FiveReadings();
    return f;
}

inline FilePlan Kind3(double version = 2013.0917) {
    FilePlan f = Kind2();
    f.version = version;
    f.kind = 3;
    f.raws = FiveRawBlocks();
    return f;
}

inline FilePlan Kind1(double version = 2013.1016) {
    FilePlan f;
    f.version = version;
    f.kind = 1;
    f.raws = FiveRawBlocks();
    return f;
}

// What a refused file must leave untouched.
struct DocState {
    Bytes header;
    std::vector<Bytes> raw, mods, settings;
    std::vector<std::vector<Bytes>> readings;
    int origin = 0, kind = 0, r = 0, e = 0;
    std::string site;
    bool operator==(const DocState&) const = default;
};

inline DocState Capture(const CTarnDoc& doc) {
    DocState s;
    s.header = RecordBytes(doc.m_TestHeader);
    for (const auto& r : doc.GetRawRecords())
        s.raw.push_back(RecordBytes(r));
    for (const auto& r : doc.GetModificationRecords())
        s.mods.push_back(RecordBytes(r));
    for (const auto& r : doc.GetRecordSettings())
        s.settings.push_back(RecordBytes(r));
    const CTestData& t = doc.GetTestData();
    for (int g = 0; g < t.GetGradeCount(); ++g) {
        std::vector<Bytes> grade;
        for (int i = 0; i < t.GetReadingCount(g); ++i)
            grade.push_back(RecordBytes((*t.GetGrade(g))[i]));
        s.readings.push_back(grade);
    }
    s.origin = doc.GetOrigin();
    s.kind = doc.GetKindToWrite();
    s.r = doc.GetInstrumentInfo().rawCount;
    s.e = doc.GetInstrumentInfo().modCount;
    s.site = doc.GetProjectInfo().siteName;
    return s;
}

class FileReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetFrame(&frame);
        doc.SetPrompt(&prompt);
        doc.AddView(&view);
        g_bExtendedDisplay = 1;
    }
    void TearDown() override {
        doc.RemoveView(&view);
        g_bExtendedDisplay = 0;
    }

    bool Read(std::span<const std::uint8_t> bytes) { return doc.ReadFileBytes(bytes); }
    bool Read(const FilePlan& f) { return Read(BuildFile(f).bytes); }

    // Resets what the window side recorded.
    void Forget() {
        frame = RecordingFrame{};
        prompt = ScriptedPrompt{};
        view.hints.clear();
    }

    // The read was refused with exactly this one error box and changed nothing.
    void ExpectRefused(std::span<const std::uint8_t> bytes, const std::string& message) {
        const DocState before = Capture(doc);
        Forget();
        EXPECT_FALSE(Read(bytes));
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        EXPECT_EQ(prompt.Boxes()[0].text, message);
        EXPECT_EQ(prompt.Boxes()[0].caption, "错误");
        EXPECT_EQ(prompt.Boxes()[0].flags & MB_ICONMASK, unsigned(MB_ICONERROR));
        EXPECT_TRUE(Capture(doc) == before);
        EXPECT_TRUE(view.hints.empty());
        EXPECT_TRUE(frame.tables.empty());
        EXPECT_TRUE(frame.menu.empty());
    }

    std::vector<bool> UploadStates() const {
        std::vector<bool> out;
        for (auto [id, enabled] : frame.menu)
            if (id == kUploadItem)
                out.push_back(enabled);
        return out;
    }

    RecordingFrame frame;
    ScriptedPrompt prompt;
    HintView view;
    CTarnDoc doc;
};

// An old instrument file's record.
inline HobvexRecordFields Old(std::uint16_t gradeId, std::int32_t target, float d0, float d1,
                              double day = 41395.0) {
    HobvexRecordFields r;
    r.gradeId = gradeId;
    r.target = target;
    r.measured = target + 1;
    r.pressure = 2.5f;
    r.day = day;
    r.d[0] = d0;
    r.d[1] = d1;
    r.d[2] = 7.0f;
    return r;
}

inline HobvexPlan FiveOldRecords() {
    HobvexPlan h;
    h.records = {Old(3, 200, 1.0f, 1.5f), Old(3, 200, 2.0f, 2.5f), Old(6, 400, 3.0f, 3.5f),
                 Old(6, 400, 4.0f, 4.5f), Old(9, 600, 5.0f, 5.5f)};
    h.records[0].time = "08:00:00";
    return h;
}

} // namespace kpx::reader_rig
