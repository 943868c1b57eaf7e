// The alarm limits form.
#include "forms/ji_xian_dlg.h"

#include <gtest/gtest.h>

#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

using J = CjiXianDlg;

class AlarmForm : public ::testing::Test, protected test::FormRig {
protected:
    // The form comes from the rig's own set, so what is typed into it reaches the rig's document.
    CjiXianDlg& form = forms.Alarm();
};

TEST_F(AlarmForm, EditingMarksTheDocumentAndAFileLoadBeforeTheCommitReplacesIt) {
    Type(form, J::kLimitIds[0], "60");
    EXPECT_TRUE(doc.IsModified());
    // Typing sets the modified flag but leaves the header's zero in place until a commit writes
    // it.
    EXPECT_FLOAT_EQ(doc.m_TestHeader.limitMaxSettlement, 0.0f);
    doc.m_TestHeader.limitMaxSettlement = 33.5f;
    // The reload replaces the typed "60" with the header's 33.5, so a load made before the commit
    // wins.
    Reload();
    EXPECT_EQ(form.Controls().Text(J::kLimitIds[0]), "33.5");
    Type(form, J::kLimitIds[0], "60");
    doc.SetModifiedFlag(false);
    // Clearing the flag first shows that SaveToDocument stores 60 without marking the document
    // itself.
    form.SaveToDocument();
    EXPECT_FLOAT_EQ(doc.m_TestHeader.limitMaxSettlement, 60.0f);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(AlarmForm, RatiosFitTheirSigned16BitFields) {
    // A first commit stores the default ratio of 5, which every refused text below must leave as
    // it is.
    Commit();
    for (const char* text : {"65536", "40000", "32768", "-1"}) {
        Type(form, J::kFirstRatio, text);
        // A fresh prompt leaves only this commit's box for Messages to read.
        prompt = ScriptedPrompt{};
        Commit();
        EXPECT_EQ(Messages(), std::vector<std::string>{"请输入一个 0 至 32767 之间的整数。"})
            << text;
        EXPECT_EQ(doc.m_TestHeader.ratio1, 5) << text;
    }
    Type(form, J::kFirstRatio, "32767");
    Type(form, J::kSecondRatio, "0");
    // The click turns the second rule off, so the commit stores rule2On as 0.
    Click(form, J::kSecondCheck);
    prompt = ScriptedPrompt{};
    Commit();
    // Both 32767 and 0 are the ends of the range, so neither raises a box.
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(doc.m_TestHeader.ratio1, 32767);
    EXPECT_EQ(doc.m_TestHeader.ratio2, 0);
    EXPECT_EQ(doc.m_TestHeader.rule2On, 0);
}

} // namespace
} // namespace kpx
