// The five forms together: what a new test stores at its first save, and a file loaded and
// saved again.
#include <cstring>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "forms/form_text.h"
#include "tests/forms/distinct_header.h"
#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

TEST(CommitAndLoad, ANewTestSavedWithoutALoadStoresTheFormsDefaults) {
    test::FormRig rig;
    // No reload runs before the commit, so what gets stored is the forms' start-up values.
    rig.Commit();
    // No box appears because every default passes its form's range check.
    EXPECT_TRUE(rig.prompt.Boxes().empty());
    const TEST_HEADER& h = rig.doc.m_TestHeader;

    // Alarm limits.
    EXPECT_FLOAT_EQ(h.limitMaxSettlement, 40);
    EXPECT_FLOAT_EQ(h.limitMaxUplift, 10);
    EXPECT_FLOAT_EQ(h.limitUneven, 5);
    EXPECT_FLOAT_EQ(h.alarmExtension, 45);
    EXPECT_FLOAT_EQ(h.alarmShortening, 5);
    EXPECT_EQ(h.rule1On, 1);
    EXPECT_EQ(h.rule2On, 1);
    EXPECT_EQ(h.ratio1, 5);
    EXPECT_EQ(h.ratio2, 2);

    // The start-up standard, JGJ106-2014 compression, and the maximum load.
    EXPECT_EQ(FieldToUtf8(h.testStandard), "JGJ106-2014 单桩竖向抗压静载试验");
    EXPECT_EQ(h.loadGradeCount, 10);
    EXPECT_EQ(h.firstLoadMultiple, 2);
    EXPECT_EQ(h.stabilityJudging, 0);
    EXPECT_EQ(h.stabilityInterval, 60);
    EXPECT_EQ(h.stabilityChecks, 2);
    EXPECT_FLOAT_EQ(h.stabilityCriterion, 0.1f);
    EXPECT_EQ(h.unloadMinutes, 60);
    EXPECT_EQ(h.unloadGradeCount, 5);
    EXPECT_EQ(h.lastUnloadHold, 180);
    EXPECT_EQ(h.stabilityStart, 30);
    EXPECT_EQ(h.maxLoad, 1000);
    // The expected intervals are indexed by grade, from 0 to 11.
    const int load[12] = {0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30};
    const int unload[12] = {0, 15, 15, 30, 30, 30, 30, 30, 30, 30, 30, 30};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(h.loadIntervals[i], load[i]) << i;
        EXPECT_EQ(h.unloadIntervals[i], unload[i]) << i;
    }
    EXPECT_EQ(h.subKindCode, 0);
    EXPECT_EQ(h.methodFlag, 0);
    EXPECT_EQ(h.testType, 0);
    EXPECT_EQ(h.testDirection, 1);

    // Load control.
    EXPECT_EQ(h.testMode, 0);
    EXPECT_EQ(h.maxPressurisingTime, 60);
    EXPECT_EQ(h.loadReplenish, 0);
    EXPECT_EQ(h.replenishBy, 0);
    EXPECT_FLOAT_EQ(h.loadDropKn, 20);
    EXPECT_FLOAT_EQ(h.loadDropPercent, 10);
    EXPECT_EQ(h.pressureFullRange, 70);
    EXPECT_EQ(h.loadSensorType, 1);
    EXPECT_EQ(h.dispSensorType, 0);
    EXPECT_EQ(h.uploadMode, 1);
    EXPECT_STREQ(h.instrumentNo, "");
    EXPECT_STREQ(h.uploadNo, "");

    // Project: the construction values the start-up leaves.
    EXPECT_EQ(FieldToUtf8(h.siteName), "某工地");
    EXPECT_STREQ(h.pileNo, "1#");
    EXPECT_FLOAT_EQ(h.pileLength, 10);
    EXPECT_EQ(h.pileDiameter, 800);
    EXPECT_EQ(h.cylinderBore, 140);
    EXPECT_EQ(h.jackCount, 1);
    EXPECT_STREQ(h.jackNo, "200301");
    EXPECT_EQ(h.pressureCalc, 0);
    EXPECT_FLOAT_EQ(h.equationK, 0.02211f);
    EXPECT_FLOAT_EQ(h.equationB, -0.0045f);
}

TEST(CommitAndLoad, AFileLoadedThenSavedKeepsEveryFieldButTheLoadSensorType) {
    test::FormRig rig;
    // Each field in the file holds a value of its own, so a form that writes a field into the
    // wrong place changes some byte of the header.
    const TEST_HEADER file = test::DistinctHeader();
    rig.doc.m_TestHeader = file;
    rig.Reload();
    rig.Commit();
    EXPECT_TRUE(rig.prompt.Boxes().empty());
    TEST_HEADER expected = file;
    // The load control form always writes a load sensor type of 1, so the file's 0 cannot survive
    // the commit.
    expected.loadSensorType = 1;
    const auto* a = reinterpret_cast<const unsigned char*>(&expected);
    const auto* b = reinterpret_cast<const unsigned char*>(&rig.doc.m_TestHeader);
    // Every byte of the header is compared, and the offset of any byte that differs is reported.
    for (std::size_t i = 0; i < sizeof expected; ++i)
        EXPECT_EQ(a[i], b[i]) << "byte " << i;
}

TEST(CommitAndLoad, TheChannelsCommitMarksTheDocumentOnlyWhenItChangesTheHeader) {
    test::FormRig rig;
    rig.doc.m_TestHeader = test::DistinctHeader();
    rig.Reload();
    rig.Commit(); // the load sensor type, which the load control form always writes
    // The flag is cleared after the first commit, so the second commit shows that an unchanged
    // header leaves the document unmarked.
    rig.doc.SetModifiedFlag(false);
    rig.Commit();
    EXPECT_FALSE(rig.doc.IsModified());

    // A channel field changed behind the form: the commit writes the form's value back.
    using Change = void (*)(TEST_HEADER&);
    // Each change flips the lowest bit of one channel field. For example, channelEnabled[1] goes
    // from 0 to 1, channelDirection[15] goes from 1 to 0, and the gauge number's 'G' becomes 'F'.
    const Change changes[] = {
        [](TEST_HEADER& h) { h.channelEnabled[1] ^= 1; },
        [](TEST_HEADER& h) { h.channelUse[2] ^= 1; },
        [](TEST_HEADER& h) { h.channelDirection[15] ^= 1; },
        [](TEST_HEADER& h) { h.gaugeNo[0][0] ^= 1; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // This snapshot is what the form holds, and the commit must restore it byte for byte.
        const TEST_HEADER committed = rig.doc.m_TestHeader;
        changes[i](rig.doc.m_TestHeader);
        rig.Commit();
        EXPECT_EQ(std::memcmp(&committed, &rig.doc.m_TestHeader, sizeof committed), 0);
        // Writing the form's value back changes the header, so the commit marks the document.
        EXPECT_TRUE(rig.doc.IsModified());
        rig.doc.SetModifiedFlag(false);
    }
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

} // namespace
} // namespace kpx
