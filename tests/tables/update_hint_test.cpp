// The one decoder of update hints: plain values, packed items with and without the test data.
#include <gtest/gtest.h>

#include "record/test_data.h"
#include "record/update_hint.h"

namespace kpx {
namespace {

TEST(UpdateHintTest, DecodesPlainValuesAndPackedItems) {
    CTestData data;
    CTestData other;
    struct Case {
        std::intptr_t hint;
        const void* object;
        UpdateHint expected;
    };
    const Case cases[] = {
        {0, nullptr, {HintKind::DataChanged}},
        {10, nullptr, {HintKind::CommitForms}},
        {20, nullptr, {HintKind::ChannelsSwitched}},
        {30, nullptr, {HintKind::ReloadSettings}},
        {50, nullptr, {HintKind::DisableViews}},
        {55, nullptr, {HintKind::EnableViews}},
        {60, nullptr, {HintKind::ReloadForms}},
        // Grade 0 at readings 0, 10, 20, 30, 50, 55, 60 with the test data: items.
        {0, &data, {HintKind::Item, 0, 0, true}},
        {10, &data, {HintKind::Item, 0, 10, true}},
        {20, &data, {HintKind::Item, 0, 20, true}},
        {30, &data, {HintKind::Item, 0, 30, true}},
        {50, &data, {HintKind::Item, 0, 50, true}},
        {55, &data, {HintKind::Item, 0, 55, true}},
        {60, &data, {HintKind::Item, 0, 60, true}},
        {PackItemHint(3, 7), &data, {HintKind::Item, 3, 7, true}},
        {PackItemHint(3, kWholeGrade), &data, {HintKind::Item, 3, 0xFFFF, true}},
        // A packed value without the data, or with some other object.
        {PackItemHint(3, 7), nullptr, {HintKind::Item, 3, 7, false}},
        {PackItemHint(3, 7), &other, {HintKind::Item, 3, 7, false}},
        {10, &other, {HintKind::CommitForms}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUpdateHint(c.hint, c.object, &data), c.expected) << c.hint;
    }
    EXPECT_TRUE(DecodeUpdateHint(PackItemHint(2, kWholeGrade), &data, &data).IsWholeGrade());
    EXPECT_FALSE(DecodeUpdateHint(0, nullptr, &data).IsWholeGrade());
}

TEST(UpdateHintTest, PackingCutsEachHalfToSixteenBits) {
    EXPECT_EQ(PackItemHint(0, 0), 0);
    EXPECT_EQ(PackItemHint(1, 2), 0x10002);
    EXPECT_EQ(PackItemHint(kNoGrade, 4), 0xFFFF0004);
    EXPECT_EQ(PackItemHint(0x12345, -1), 0x2345FFFF);
    // A null document data never makes an item "with data".
    EXPECT_EQ(DecodeUpdateHint(10, nullptr, nullptr).kind, HintKind::CommitForms);
}

} // namespace
} // namespace kpx
