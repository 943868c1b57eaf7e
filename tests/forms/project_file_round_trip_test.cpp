// A test file opened as the program opens it (the reload, then the views' first update) and
// saved again untouched: its bytes and what the printed header makes of them.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "curves/curve_page_header.h"
#include "forms/form_text.h"
#include "forms/para_dialog.h"
#include "record/file_writer.h"
#include "record/update_hint.h"
#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

// A square pile measured through the calibration equation, its numbers finer than the form
// shows them.
TEST_HEADER SquarePileHeader() {
    TEST_HEADER h{};
    InitTestHeader(h);
    h.testDate = 1690000000;
    Utf8ToField(h.siteName, "方桩工地");
    Utf8ToField(h.pileNo, "F-3");
    h.objectKind = 0;
    h.loadUnit = 0;
    h.pileSection = 1;
    h.pileDiameter = 800;
    h.pileLength = 12.3456f;
    h.plateArea = 0.5027f;
    h.replacementRatio = 0.33333f;
    h.pressureCalc = 2;
    h.equationK = 50.0f;
    h.equationB = -3.0f;
    h.loadSensorType = 1; // what the load control form always writes
    for (int c = 0; c < 4; ++c) {
        h.channelEnabled[c] = 1;
        h.averaged[c] = 1;
    }
    return h;
}

struct Opened : test::FormRig {
    explicit Opened(const TEST_HEADER& header) : file(BuildTestFile(header, {})) {
        EXPECT_TRUE(doc.ReadFileBytes(file));
        doc.UpdateAllViews(nullptr, kHintDataChanged); // the views' first update after an open
    }
    std::vector<std::uint8_t> Saved() {
        Commit();
        return doc.WriteTestFile();
    }
    std::vector<std::uint8_t> file;
};

TEST(ProjectFileRoundTrip, AnUntouchedSaveKeepsEveryByteOfASquarePile) {
    Opened rig(SquarePileHeader());
    EXPECT_EQ(rig.doc.GetPileShape(), 1);
    EXPECT_EQ(rig.forms.Project().Controls().Value(CParaDialog::kRound), 1);
    EXPECT_EQ(CurvePageHeaderTexts(rig.doc).row2[2], "  桩径： 800×800 mm");

    const std::vector<std::uint8_t> saved = rig.Saved();
    EXPECT_TRUE(rig.Messages().empty());
    ASSERT_EQ(saved.size(), rig.file.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(saved[i], rig.file[i]) << "byte " << i;

    // Opened again, the project block still has the finer numbers.
    Opened again(SquarePileHeader());
    EXPECT_DOUBLE_EQ(again.doc.GetProjectInfo().plateArea, 0.5027f);
}

TEST(ProjectFileRoundTrip, TypingElsewhereLeavesTheNumbersTheirPrecision) {
    Opened rig(SquarePileHeader());
    test::FormRig::Type(rig.forms.Project(), CParaDialog::kSite, "方桩工地二期");
    const PROJECT_INFO& pi = rig.doc.GetProjectInfo();
    EXPECT_DOUBLE_EQ(pi.plateArea, 0.5027f);
    EXPECT_DOUBLE_EQ(pi.pileLength, 12.3456f);
    rig.Saved();
    EXPECT_FLOAT_EQ(rig.doc.m_TestHeader.plateArea, 0.5027f);
    EXPECT_FLOAT_EQ(rig.doc.m_TestHeader.replacementRatio, 0.33333f);

    // A changed text is the number it reads.
    test::FormRig::Type(rig.forms.Project(), CParaDialog::kPileLength, "12.5");
    EXPECT_DOUBLE_EQ(pi.pileLength, 12.5);
    rig.Saved();
    EXPECT_FLOAT_EQ(rig.doc.m_TestHeader.pileLength, 12.5f);
}

TEST(ProjectFileRoundTrip, ANegativeCalibrationInterceptIsKept) {
    Opened rig(SquarePileHeader());
    EXPECT_EQ(rig.forms.Project().Controls().Text(CParaDialog::kCalibrationB), "-3");
    rig.Saved();
    EXPECT_TRUE(rig.Messages().empty());
    EXPECT_FLOAT_EQ(rig.doc.m_TestHeader.equationB, -3.0f);

    // The slope keeps its range.
    test::FormRig::Type(rig.forms.Project(), CParaDialog::kCalibrationK, "-1");
    rig.Saved();
    ASSERT_EQ(rig.Messages().size(), 1u);
    EXPECT_EQ(rig.Messages()[0], "请输入一个 0 至 1e+08 之间的数字。");
}

} // namespace
} // namespace kpx
