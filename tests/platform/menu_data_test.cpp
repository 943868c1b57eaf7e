// Menu texts split into label, mnemonic and accelerator; lookups in nested tables.
#include "platform/menu_data.h"

#include <gtest/gtest.h>

namespace kpx {
namespace {

// A tab splits the label from the accelerator. StripMnemonic drops a lone '&' and turns "&&" into
// '&'. PlainLabel also drops a "(&X)" group and the dots after it. MnemonicOf returns the letter
// after a lone '&' in upper case, so "e&xit" gives 'X', and it returns 0 when there is none.
TEST(MenuText, LabelMnemonicAndAcceleratorComeApart) {
    struct Case {
        std::string_view text;
        std::string_view label;
        std::string_view accelerator;
        std::string stripped;
        std::string plain;
        char mnemonic;
    } cases[] = {
        {"打开(&O)...\tCtrl+O", "打开(&O)...", "Ctrl+O", "打开(O)...", "打开", 'O'},
        {"关于 KPX(&A)...", "关于 KPX(&A)...", "", "关于 KPX(A)...", "关于 KPX", 'A'},
        {"导出图像(&E) ...", "导出图像(&E) ...", "", "导出图像(E) ...", "导出图像", 'E'},
        {"&Save && close", "&Save && close", "", "Save & close", "Save & close", 'S'},
        {"e&xit", "e&xit", "", "exit", "exit", 'X'},
        {"最近文件", "最近文件", "", "最近文件", "最近文件", 0},
        {"A && B", "A && B", "", "A & B", "A & B", 0},
    };
    for (const Case& c : cases) {
        const MenuText parts = SplitMenuText(c.text);
        EXPECT_EQ(parts.label, c.label) << c.text;
        EXPECT_EQ(parts.accelerator, c.accelerator) << c.text;
        EXPECT_EQ(StripMnemonic(c.text), c.stripped) << c.text;
        EXPECT_EQ(PlainLabel(c.text), c.plain) << c.text;
        EXPECT_EQ(MnemonicOf(c.text), c.mnemonic) << c.text;
    }
}

TEST(MenuText, AcceleratorTextsReadAsTheMenusShowThem) {
    // The key comes first and the modifier flags second. Modifiers print as Ctrl, Shift, Alt in
    // that order. Function keys count up from kKeyF1, so kKeyF1 + 11 reads F12.
    EXPECT_EQ(AcceleratorText({'N', kAccelCtrl, 1}), "Ctrl+N");
    EXPECT_EQ(AcceleratorText({kKeyF1, kAccelShift, 1}), "Shift+F1");
    EXPECT_EQ(AcceleratorText({kKeyF1 + 11, kAccelNone, 1}), "F12");
    EXPECT_EQ(AcceleratorText({kKeyDelete, kAccelCtrl | kAccelShift | kAccelAlt, 1}),
              "Ctrl+Shift+Alt+Del");
}

TEST(MenuText, PromptsSplitIntoStatusTextAndTip) {
    // A newline splits the prompt into status-bar text and tip. With no newline, the whole prompt
    // is the status text and the tip stays empty.
    const CommandPrompt both = SplitPrompt("打印活动文档\n打印");
    EXPECT_EQ(both.status, "打印活动文档");
    EXPECT_EQ(both.tip, "打印");
    const CommandPrompt statusOnly = SplitPrompt("设置纸张规格、页边距及页码等");
    EXPECT_EQ(statusOnly.status, "设置纸张规格、页边距及页码等");
    EXPECT_TRUE(statusOnly.tip.empty());
}

// The search enters a popup before going on to the items after it, so id 2 finds "b2" inside the
// popup ahead of the outer "b".
TEST(MenuTable, FindsTheFirstCommandDepthFirst) {
    static constexpr MenuItem inner[] = {MenuCommand(3, "c"), MenuCommand(2, "b2")};
    static constexpr MenuItem outer[] = {MenuSeparator(), MenuPopup("p", inner),
                                         MenuCommand(2, "b")};
    ASSERT_NE(FindMenuCommand(outer, 2), nullptr);
    EXPECT_EQ(FindMenuCommand(outer, 2)->text, "b2");
    EXPECT_EQ(FindMenuCommand(outer, 3)->text, "c");
    EXPECT_EQ(FindMenuCommand(outer, 0), nullptr) << "separators are no commands";
    EXPECT_EQ(FindMenuCommand(outer, 4), nullptr);
}

} // namespace
} // namespace kpx
