// Damaged analysis files, read as far as they go, give curves whose drawing is bounded: a
// reading count far past the file, and random byte flips, whatever the readings then hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "curves/curve_page_printer.h"
#include "curves/print_placement.h"
#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "platform/recording_dc.h"
#include "record/file_writer.h"
#include "tests/curves/curve_rig.h"

namespace kpx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A sound test of six grades with the raw blocks an instrument writes (times of 2014, loads,
// pressures), saved as kind 2 or 3.
Bytes SoundFile(int kind) {
    CTarnDoc doc;
    test::FillTest(
        doc,
        {{1, 0, 0.0}, {1, 400, 1.5}, {1, 800, 3.5}, {1, 1200, 6.0}, {0, 600, 5.0}, {0, 0, 3.0}});
    TEST_HEADER h = doc.m_TestHeader;
    h.channelEnabled[0] = h.channelUse[0] = h.averaged[0] = 1;
    std::vector<RAW_RECORD> raw(40);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i].time = 1400000000 + 60 * static_cast<std::int64_t>(i);
        raw[i].gradeId = static_cast<std::int32_t>(i / 7);
        raw[i].loading = 1;
        raw[i].targetLoad = 400 * static_cast<std::int32_t>(i / 7);
        raw[i].load1 = raw[i].targetLoad + 3;
        raw[i].pressure1 = 2.5 + static_cast<double>(i);
        raw[i].displacement[0] = 0.25 * static_cast<double>(i);
    }
    const std::vector<RECORD_SETTINGS> settings(raw.size());
    return BuildAnalysisFile(h, doc.GetTestData(), kind, {raw, {}, settings});
}

void PutInt(Bytes& b, std::size_t at, std::int32_t v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

// Every primitive a drawing makes goes into its log: a bound on the log is one on the work.
constexpr std::size_t kPrimitivesPerDrawing = 20000;

class DamagedFileCurves : public ::testing::Test {
protected:
    DamagedFileCurves() {
        // Wide dashed lines are drawn dash by dash, the costliest way a line goes.
        CURVE_STYLE& s = rig.doc.GetGraphSettings().style;
        s.loadLineStyle = PS_DASH;
        s.unloadLineStyle = PS_DASHDOT;
        s.markLineStyle = PS_DOT;
        s.loadLineWidth = s.unloadLineWidth = s.markLineWidth = 12;
    }

    // Opens the bytes; a file that reads at all is painted and printed by all three views.
    void OpenAndDraw(const Bytes& bytes) {
        const bool read = rig.doc.ReadFileBytes(bytes);
        for (const auto& box : rig.prompt.Boxes())
            EXPECT_TRUE(box.caption == "错误" || box.caption == "警告") << box.text;
        if (!read)
            return;
        rig.doc.AddMark(2000000000, 1e125); // a mark as wild as the readings
        CQ_s qs(rig.context);
        Cs_lgQ lgq(rig.context);
        Cs_lgt lgt(rig.context);
        CurvePagePrinter printer;
        printer.SetView(kQsViewId, &qs);
        printer.SetView(kSlgQViewId, &lgq);
        printer.SetView(kSlgtViewId, &lgt);
        for (CImage* view :
             {static_cast<CImage*>(&qs), static_cast<CImage*>(&lgq), static_cast<CImage*>(&lgt)}) {
            view->SetWindow(&window);
            RecordingDc screen(RecordingDc::Screen(800, 600));
            view->Paint(screen);
            EXPECT_LT(screen.Log().size(), kPrimitivesPerDrawing);
        }
        for (int section = 6; section <= 8; ++section) {
            RecordingDc page(RecordingDc::Printer(300, 2480, 3508));
            page.SetMapMode(MM_LOMETRIC);
            CPrintInfo info;
            printer.PrintSection(section, rig.doc.GetPrintOptions(), page, info);
            EXPECT_LT(page.Log().size(), kPrimitivesPerDrawing) << section;
        }
        for (CImage* view :
             {static_cast<CImage*>(&qs), static_cast<CImage*>(&lgq), static_cast<CImage*>(&lgt)})
            view->SetWindow(nullptr);
    }

    test::CurveRig rig;
    test::SpyWindow window;
};

// The raw blocks after the readings are taken for readings: here bytes that read as loads
// near 2e9 and settlements near 1e303.
TEST_F(DamagedFileCurves, ReadingCountPastTheFileDrawsBounded) {
    Bytes bytes = SoundFile(3);
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + 1896, sizeof n);
    const std::size_t rawBlocks = 1900 + static_cast<std::size_t>(n) * 152 + 8;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(rawBlocks), bytes.end(), 0x7E);
    PutInt(bytes, 1896, 1000000);
    OpenAndDraw(bytes);
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.prompt.Boxes()[0].text, "文件不完整, 只读出了其中的部分数据 ！");
    EXPECT_GT(rig.doc.GetTestData().GetTotalReadingCount(), 6);
}

TEST_F(DamagedFileCurves, RandomByteFlipsOpenOrAreRefusedAndDrawBounded) {
    std::mt19937 random(20130917);
    for (const int kind : {2, 3}) {
        const Bytes sound = SoundFile(kind);
        for (int round = 0; round < 24; ++round) {
            Bytes bytes = sound;
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int k = 0; k < flips; ++k) {
                // Half of the flips land in the counts and the first readings, where they
                // matter most.
                const std::size_t span = k % 2 == 0 ? bytes.size() : 600;
                const std::size_t at = k % 2 == 0 ? random() % span : 1600 + random() % span;
                bytes[at] ^= static_cast<std::uint8_t>(1 + random() % 255);
            }
            SCOPED_TRACE(testing::Message() << "kind " << kind << " round " << round);
            rig.prompt = ScriptedPrompt{};
            OpenAndDraw(bytes);
        }
    }
}

} // namespace
} // namespace kpx
