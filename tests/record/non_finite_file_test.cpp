// Files holding NaN or an infinity where the program uses a number: every way in refuses them
// as damaged and keeps the open test; a value on a channel not in use refuses nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <unistd.h>

#include "record/file_preview.h"
#include "record/open_check.h"
#include "record/open_command.h"
#include "tests/record/file_reader_rig.h"

namespace kpx {
namespace {

using namespace reader_rig;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr char kPreviewDamagedText[] = "\n\n\n   文件已损坏\n 无法打开 ！";

// Where a value lies in a built file.
using Patch = std::function<void(BuiltFile&)>;

struct DamageCase {
    const char* name;
    FilePlan plan;
    Patch patch;
    const char* message; // the refusal, or null: the file opens
    // The open dialog's preview reads the value: the header, the readings or the last raw
    // block of a test file. Elsewhere the damage is told when the file is opened.
    bool previewed = true;
};

Patch PutDouble(std::function<std::size_t(const BuiltFile&)> at, double value) {
    return [at, value](BuiltFile& f) { Put<double>(f.bytes, at(f), value); };
}
Patch PutFloat(std::function<std::size_t(const BuiltFile&)> at, float value) {
    return [at, value](BuiltFile& f) { Put<float>(f.bytes, at(f), value); };
}

// Offsets within a built file.
std::size_t Header(const BuiltFile& f, std::size_t field) {
    return f.headerAt + field;
}
std::size_t Reading(const BuiltFile& f, std::size_t i, std::size_t field) {
    return f.readingsAt + 152 * i + field;
}
constexpr std::size_t Channel(int c) {
    return 16 + 8 * static_cast<std::size_t>(c);
}
std::size_t Raw(const BuiltFile& f, std::size_t block, std::size_t field) {
    return f.blockAt[block] + field;
}
constexpr std::size_t RawChannel(int c) {
    return 56 + 8 * static_cast<std::size_t>(c);
}

std::vector<DamageCase> Cases() {
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    auto version = [](double v) { return PutDouble([](const BuiltFile&) { return 10; }, v); };
    // Channels 1 and 2 on the test pile, 3 on an anchor pile, the others not in use.
    return {
        // The version: damage, not a newer program.
        {"kind 2, NaN version", Kind2(), version(kNaN), kDamaged},
        {"kind 3, infinite version", Kind3(), version(kInf), kDamaged},
        {"kind 1, version -inf", Kind1(), version(-kInf), kDamaged},
        {"kind 4, NaN version",
         [] {
             FilePlan f = Kind2();
             f.kind = 4;
             return f;
         }(),
         version(kNaN), kUnknown},
        // Header values that forms show and the report and upload compute with.
        {"plate area", Kind3(), PutFloat([](auto& f) { return Header(f, 148); }, fNaN), kDamaged},
        {"settlement limit", Kind1(), PutFloat([](auto& f) { return Header(f, 960); }, fInf),
         kDamaged},
        {"longitude", Kind2(), PutDouble([](auto& f) { return Header(f, 1040); }, kInf), kDamaged},
        {"settlement axis minimum", Kind3(),
         PutDouble([](auto& f) { return Header(f, 1024); }, -kInf), kDamaged},
        {"equation constant", Kind1(), PutFloat([](auto& f) { return Header(f, 1068); }, fNaN),
         kDamaged},
        {"plate area, layout B", Kind3(2013.0601),
         PutFloat([](auto& f) { return Header(f, 144); }, fNaN), kDamaged},
        // Readings: the average and the channels in use, anchor pile included.
        {"reading on channel 1", Kind2(),
         PutDouble([](auto& f) { return Reading(f, 3, Channel(0)); }, kNaN), kDamaged},
        {"reading on the anchor channel", Kind3(),
         PutDouble([](auto& f) { return Reading(f, 1, Channel(2)); }, kInf), kDamaged},
        {"reading average", Kind3(), PutDouble([](auto& f) { return Reading(f, 4, 144); }, kNaN),
         kDamaged},
        {"reading on channel 1, layout C", Kind3(2013.0826),
         PutDouble([](auto& f) { return Reading(f, 0, Channel(0)); }, kNaN), kDamaged},
        {"reading on channel 6, not in use", Kind3(),
         PutDouble([](auto& f) { return Reading(f, 2, Channel(5)); }, kNaN), nullptr},
        {"reading on channel 16, not in use", Kind2(),
         PutDouble([](auto& f) { return Reading(f, 0, Channel(15)); }, kInf), nullptr},
        // Raw records: the channels in use and the pressures shown or sent.
        {"raw record on channel 2", Kind1(),
         PutDouble([](auto& f) { return Raw(f, 4, RawChannel(1)); }, kNaN), kDamaged},
        {"raw record on channel 1, layout A", Kind1(2013.0411),
         PutDouble([](auto& f) { return Raw(f, 2, 48); }, kNaN), kDamaged, false},
        {"last raw record on channel 1, layout A", Kind1(2013.0411),
         PutDouble([](auto& f) { return Raw(f, 4, 48); }, kInf), kDamaged},
        {"raw record of a kind 3 file", Kind3(),
         PutDouble([](auto& f) { return Raw(f, 0, RawChannel(0)); }, -kInf), kDamaged, false},
        {"raw record on channel 9, not in use", Kind1(),
         PutDouble([](auto& f) { return Raw(f, 3, RawChannel(8)); }, kNaN), nullptr},
        {"modification record on channel 1", Kind1(),
         PutDouble([](auto& f) { return Raw(f, 1, 184 * 2 + RawChannel(0)); }, kNaN), kDamaged,
         false},
        {"modification record on channel 7, not in use", Kind3(),
         PutDouble([](auto& f) { return Raw(f, 1, 184 + RawChannel(6)); }, kInf), nullptr},
        {"shown pressure (pair 2 of a force sensor)", Kind3(),
         PutDouble([](auto& f) { return Raw(f, 2, 48); }, kNaN), kDamaged, false},
        {"pressure the upload sends (pair 1)", Kind1(),
         PutDouble([](auto& f) { return Raw(f, 0, 40); }, kInf), kDamaged, false},
        {"pressure neither shown nor sent (pair 1, no upload)", Kind3(),
         PutDouble([](auto& f) { return Raw(f, 0, 40); }, kNaN), nullptr},
        // Snapshots: their limits reach the forms when a raw record is picked.
        {"snapshot criterion", Kind1(), PutFloat([](auto& f) { return Raw(f, 0, 184 + 8); }, fNaN),
         kDamaged, false},
        {"snapshot of the last raw record", Kind1(),
         PutFloat([](auto& f) { return Raw(f, 4, 184 + 16); }, fNaN), kDamaged},
        {"snapshot limit after a group", Kind3(),
         PutFloat([](auto& f) { return Raw(f, 1, 184 * 4 + 16); }, fInf), kDamaged, false},
    };
}

class NonFiniteFileTest : public FileReaderTest {
protected:
    void SetUp() override {
        FileReaderTest::SetUp();
        path = (std::filesystem::temp_directory_path() /
                ("kpx_non_finite_" + std::to_string(::getpid()) + ".KPX"))
                   .string();
    }
    void TearDown() override {
        std::filesystem::remove(path);
        FileReaderTest::TearDown();
    }
    void Store(const Bytes& b) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    // The read left one error box with message and nothing of the test changed.
    void ExpectRefusedKeeping(bool read, const DocState& before, const char* message) {
        EXPECT_FALSE(read);
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        EXPECT_EQ(prompt.Boxes()[0].text, message);
        EXPECT_TRUE(Capture(doc) == before);
        EXPECT_TRUE(view.hints.empty());
    }

    std::string path;
};

TEST_F(NonFiniteFileTest, ReadersRefuseThemAsDamagedAndKeepTheTest) {
    for (const DamageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        BuiltFile built = BuildFile(c.plan);
        if (c.plan.kind >= 1 && c.plan.kind <= 3) {
            ASSERT_TRUE(Read(built.bytes)); // sound before the patch
        }
        c.patch(built);
        // The test open before is another one, which a refusal must keep.
        ASSERT_TRUE(Read(Kind3()));
        if (c.message) {
            ExpectRefused(built.bytes, c.message);
            Store(built.bytes);
            const DocState before = Capture(doc);
            Forget();
            ExpectRefusedKeeping(doc.ReadFromPath(path), before, c.message);
        } else {
            Forget();
            EXPECT_TRUE(Read(built.bytes));
            EXPECT_TRUE(prompt.Boxes().empty());
            EXPECT_FALSE(view.hints.empty());
        }
    }
}

// The open-time check tells a damaged version from a newer one; the rest of the file is the
// reader's to judge.
TEST_F(NonFiniteFileTest, OpenCheckCallsANonFiniteVersionDamage) {
    for (const DamageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        BuiltFile built = BuildFile(c.plan);
        c.patch(built);
        Store(built.bytes);
        ScriptedPrompt check;
        const bool damagedPrefix = !std::isfinite(Get<double>(built.bytes, 10));
        EXPECT_EQ(CheckFileOnOpen(path, check), !damagedPrefix);
        if (damagedPrefix) {
            ASSERT_EQ(check.Boxes().size(), 1u);
            EXPECT_EQ(check.Boxes()[0].text, c.message);
            EXPECT_EQ(check.Boxes()[0].caption, "错误");
        } else {
            EXPECT_TRUE(check.Boxes().empty());
        }
    }
}

// The open dialog's preview says what opening will: damage is named and nothing is shown of
// the file; File > Open then refuses it with the damage message and keeps the test.
TEST_F(NonFiniteFileTest, PreviewNamesTheDamageAndFileOpenRefusesIt) {
    for (const DamageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        BuiltFile built = BuildFile(c.plan);
        c.patch(built);
        Store(built.bytes);
        PreviewState preview;
        preview.LoadPreview(path);
        const InfoPanel panel = BuildInfoPanel(preview);
        const bool damaged =
            c.message != nullptr && std::string(c.message) == kDamaged && c.previewed;
        EXPECT_EQ(preview.damaged, damaged ? 1 : 0);
        if (damaged) {
            EXPECT_EQ(preview.loaded, 0);
            EXPECT_EQ(panel.kind, InfoPanel::Kind::Text);
            EXPECT_EQ(panel.text, kPreviewDamagedText);
            EXPECT_EQ(BuildThumbnail(preview, {0, 0, 200, 150}).kind, Thumbnail::Kind::Cross);
        } else if (!c.message || !c.previewed) {
            EXPECT_EQ(preview.loaded, 1);
            EXPECT_EQ(panel.kind, InfoPanel::Kind::Lines);
        }
        if (!c.message)
            continue;

        ASSERT_TRUE(Read(Kind3()));
        const DocState before = Capture(doc);
        Forget();
        const bool opened =
            OpenPreviewedFile(preview.status, path, prompt,
                              [this](const std::string& p) { return doc.ReadFromPath(p); });
        ExpectRefusedKeeping(opened, before, c.message);
    }
}

// Old instrument files: the day numbers of the records kept, the channels in use, the header
// values; the last record is read but not kept, and an unused channel is never shown.
TEST_F(NonFiniteFileTest, OldInstrumentFilesHoldingNonFiniteValues) {
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(HobvexPlan&)> change;
        bool damaged;
    };
    const Case cases[] = {
        {"day of the first record", [](HobvexPlan& h) { h.records[0].day = kNaN; }, true},
        {"day of a middle record", [](HobvexPlan& h) { h.records[2].day = kInf; }, true},
        {"day of the last record, not kept", [](HobvexPlan& h) { h.records[4].day = kNaN; }, false},
        {"test pile channel", [&](HobvexPlan& h) { h.records[1].d[0] = fNaN; }, true},
        {"anchor pile channel", [&](HobvexPlan& h) { h.records[3].d[1] = -fNaN; }, true},
        {"channel not in use", [&](HobvexPlan& h) { h.records[1].d[2] = fNaN; }, false},
        {"plate area", [&](HobvexPlan& h) { h.plateArea = fNaN; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HobvexPlan plan = FiveOldRecords();
        c.change(plan);
        const Bytes bytes = BuildHobvex(plan);
        ASSERT_TRUE(Read(Kind3()));
        if (c.damaged) {
            ExpectRefused(bytes, kDamaged);
            continue;
        }
        Forget();
        EXPECT_TRUE(Read(bytes));
        EXPECT_TRUE(prompt.Boxes().empty());
        EXPECT_EQ(doc.GetOrigin(), kOriginOldTestFile);
    }
}

} // namespace
} // namespace kpx
