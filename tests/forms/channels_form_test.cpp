// The displacement channels form: defaults, the channel switch and what it tells the other
// forms, loading, and the gauge numbers' width.
#include "forms/wei_yi_dlg.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "forms/form_text.h"
#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

using W = CWeiYiDlg;

class ChannelsForm : public ::testing::Test, protected test::FormRig {
protected:
    // The host records where a refusal puts the focus, as host.focused.
    ChannelsForm() { form.SetHost(&host); }
    // The host is a member of this class and is destroyed before the rig's forms, so the form is
    // detached from it first.
    ~ChannelsForm() override { form.SetHost(nullptr); }

    // The row number i counts from 1, so channel c is row c + 1. The function returns whether the
    // anchor radio is enabled and expects the test pile, extension and shortening controls of that
    // row to match it.
    bool RowEnabled(int i) const {
        const FormControls& c = form.Controls();
        const bool anchor = c.IsEnabled(W::AnchorId(i));
        EXPECT_EQ(c.IsEnabled(W::TestPileId(i)), anchor);
        EXPECT_EQ(c.IsEnabled(W::ExtendId(i)), anchor);
        EXPECT_EQ(c.IsEnabled(W::ShortenId(i)), anchor);
        return anchor;
    }

    CWeiYiDlg& form = forms.Displacement();
    test::FakeHost host;
};

TEST_F(ChannelsForm, ANewTestSavedWithoutALoadStoresTheConstructionDefaults) {
    Commit();
    const TEST_HEADER& h = doc.m_TestHeader;
    // These are the gauge numbers the construction defaults store, one for each of the 16
    // channels, in channel order.
    const char* gauges[16] = {"2003011", "2003012", "2003009", "2003004", "2003005", "2003006",
                              "2003007", "2003008", "2003009", "2003010", "2003011", "2003012",
                              "2003013", "2003014", "2003015", "2003016"};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(h.channelEnabled[c], 0) << c;
        EXPECT_EQ(h.channelUse[c], c < 4 ? 1 : 0) << c;       // test pile, then anchor piles
        EXPECT_EQ(h.channelDirection[c], c < 4 ? 1 : 0) << c; // shortening, then extension
        EXPECT_STREQ(h.gaugeNo[c], gauges[c]) << c;
        EXPECT_FALSE(RowEnabled(c + 1)) << c;
    }
}

TEST_F(ChannelsForm, CheckingS5EnablesItsRowCommitsAndLetsTheProjectFormAverageIt) {
    test::HintSpy spy;
    doc.AddView(&spy);
    // Check box 5 is channel index 4 in the header's arrays.
    Click(form, W::CheckId(5));
    EXPECT_TRUE(RowEnabled(5));
    EXPECT_FALSE(RowEnabled(6));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_TestHeader.channelEnabled[4], 1);
    // The channel switch hint comes first, and the data hint follows it.
    EXPECT_EQ(spy.hints, (std::vector<std::intptr_t>{kHintChannelsSwitched, kHintDataChanged}));
    // The project form's averaging box for channel index 4 is now enabled, while the one for index
    // 5 stays disabled.
    EXPECT_TRUE(forms.Project().Controls().IsEnabled(CParaDialog::kFirstAverage + 4));
    EXPECT_FALSE(forms.Project().Controls().IsEnabled(CParaDialog::kFirstAverage + 5));
    // The load-control form committed too.
    EXPECT_EQ(doc.m_TestHeader.loadSensorType, 1);

    // Unchecking disables the row again and keeps its use and direction.
    Choose(form, W::AnchorId(5), 1);
    // The extension radio is set before the uncheck, so the kept values can be told apart from the
    // defaults of 0.
    Choose(form, W::ExtendId(5), 1);
    Click(form, W::CheckId(5));
    EXPECT_FALSE(RowEnabled(5));
    EXPECT_EQ(form.Controls().Value(W::AnchorId(5)), 1);
    EXPECT_EQ(form.Controls().Value(W::ExtendId(5)), 1);
    EXPECT_EQ(doc.m_TestHeader.channelEnabled[4], 0);
    EXPECT_EQ(doc.m_TestHeader.channelUse[4], 1);
    // Unchecking stores channelEnabled as 0 but writes the row's use and direction of 1 all the
    // same.
    EXPECT_EQ(doc.m_TestHeader.channelDirection[4], 1);
    EXPECT_FALSE(forms.Project().Controls().IsEnabled(CParaDialog::kFirstAverage + 4));
    doc.RemoveView(&spy);
}

TEST_F(ChannelsForm, LoadingDisablesTheRowsOfChannelsNotInUse) {
    TEST_HEADER& h = doc.m_TestHeader;
    for (int c = 0; c < 16; ++c)
        h.channelEnabled[c] = 1;
    Reload();
    EXPECT_TRUE(RowEnabled(3));
    h.channelEnabled[2] = 0;
    // Any value other than 1 counts as not in use, so row 4 is disabled just as row 3 is.
    h.channelEnabled[3] = 2; // not 1: not in use, as the project block reads it
    Reload();
    EXPECT_FALSE(RowEnabled(3));
    EXPECT_FALSE(RowEnabled(4));
    EXPECT_TRUE(RowEnabled(5));
    EXPECT_EQ(form.Controls().Value(W::CheckId(3)), 0);
}

TEST_F(ChannelsForm, GaugeNumbersTakeWhatTheirFieldHolds) {
    // Twenty-nine single bytes and the two-byte character make exactly the 31 bytes the field
    // holds before its NUL.
    const std::string fits = std::string(29, '9') + "号"; // 31 GBK bytes
    Type(form, W::GaugeId(2), fits);
    const std::string tooLong(40, '7');
    Type(form, W::GaugeId(3), tooLong);
    const std::string before = doc.m_TestHeader.gaugeNo[2];
    Commit();
    // Only the 40-byte text is refused, and the focus goes to its edit.
    EXPECT_EQ(Messages(), std::vector<std::string>{"输入的字符请不要多于 31 个。"});
    EXPECT_EQ(host.focused, std::vector<int>{W::GaugeId(3)});
    EXPECT_EQ(FieldToUtf8(doc.m_TestHeader.gaugeNo[1]), fits);
    // The 32-byte field keeps its last byte as the terminator.
    EXPECT_EQ(doc.m_TestHeader.gaugeNo[1][31], '\0');
    EXPECT_EQ(doc.m_TestHeader.gaugeNo[2], before);
    // The other channels were stored all the same.
    EXPECT_STREQ(doc.m_TestHeader.gaugeNo[3], "2003004");
    EXPECT_EQ(form.Controls().Limit(W::GaugeId(3)), 31u);

    // A file's gauge number without its NUL is read up to the field's width.
    std::memset(doc.m_TestHeader.gaugeNo[0], 'G', 32);
    Reload();
    EXPECT_EQ(form.Controls().Text(W::GaugeId(1)), std::string(32, 'G'));
    // The next channel's edit still shows its own text, so nothing ran over into it.
    EXPECT_EQ(form.Controls().Text(W::GaugeId(2)), fits);
}

TEST_F(ChannelsForm, EditsAndRadiosMarkTheDocument) {
    Type(form, W::GaugeId(9), "X9");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    // Choosing a radio marks the document just as typing into an edit does.
    Choose(form, W::ExtendId(2), 0);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
} // namespace kpx
