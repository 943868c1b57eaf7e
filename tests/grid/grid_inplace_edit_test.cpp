// The in-place editor's logic: first-key plans, the character filter with its ASCII forms and
// pasted text, widening and end keys.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "grid/grid_codes.h"
#include "grid/inplace_edit.h"
#include "platform/utf8_text.h"
#include "tests/grid/grid_fake_window.h"

namespace kpx {
namespace {

using Plan = CInPlaceEdit::FirstKeyPlan;
using test::FakeEditControl;
using test::FakeGridWindow;

// Stands in for the grid as the sink for the editor's end-of-edit notices, keeping each one for
// inspection.
class NoticeLog : public EditNoticeSink {
public:
    void OnEndInPlaceEdit(const GRID_DISPINFO& info) override { notices.push_back(info); }
    std::vector<GRID_DISPINFO> notices;
};

// An editor over a 50-pixel cell at x = 100 in a 300-pixel client area.
struct EditRig {
    // The control starts 50 pixels wide at x = 100 and the window's client right edge is
    // clientRight. The logic edits cell (3, 4), and Start applies the first-key plan to text, so
    // "12" opened by a digit is replaced.
    explicit EditRig(unsigned firstKey, std::string text = "12", int clientRight = 300)
        : window(Rect{0, 0, clientRight, 200}), control(window, Rect{100, 20, 150, 40}) {
        control.logic = std::make_unique<CInPlaceEdit>(control, log, 3, 4, std::move(text),
                                                       firstKey, IDC_INPLACE_EDIT);
        control.logic->Start();
    }
    CInPlaceEdit& Logic() { return *control.logic; }

    // The window is declared before the control and the log before it too, because the control and
    // its logic hold references to both; the control is therefore destroyed first.
    FakeGridWindow window;
    NoticeLog log;
    FakeEditControl control;
};

// PlanFor is static, so it is checked without an editor; each key maps to exactly one plan.
TEST(InPlaceEdit, FirstKeyPlans) {
    struct Case {
        unsigned key;
        Plan plan;
    };
    const Case cases[] = {
        {VK_LBUTTON, Plan::CaretAtEnd},  {VK_RETURN, Plan::CaretAtEnd},
        {VK_BACK, Plan::BackspaceAtEnd}, {VK_SPACE, Plan::SelectAll},
        {VK_PRIOR, Plan::SelectAll},     {VK_HOME, Plan::SelectAll},
        {VK_DOWN, Plan::SelectAll},      {'0', Plan::ReplaceWithChar},
        {'-', Plan::ReplaceWithChar},    {'A', Plan::ReplaceWithChar},
        {VK_TAB, Plan::ReplaceWithChar}, {0x29, Plan::ReplaceWithChar},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CInPlaceEdit::PlanFor(c.key), c.plan) << c.key;
    }
}

TEST(InPlaceEdit, OnlyDigitsMinusPointAndBackspacePass) {
    // Walks every code below 0x80, so any ASCII character other than the ten digits, '-', '.' or 8
    // must be refused.
    for (unsigned ch = 0; ch < 0x80; ++ch) {
        const bool expected = (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == 8;
        EXPECT_EQ(CInPlaceEdit::AcceptsChar(ch), expected) << ch;
    }
    EXPECT_FALSE(CInPlaceEdit::AcceptsChar(0x4E00)); // a Chinese character
}

// Opened by the mouse, so the caret is after "1.5". The five dropped codes change nothing; then
// '-' gives "1.5-", backspace removes it, and '2' gives "1.52".
TEST(InPlaceEdit, DroppedCharactersLeaveTheTextAlone) {
    EditRig rig(VK_LBUTTON, "1.5");
    for (unsigned ch : {unsigned('a'), unsigned(' '), 13u, 22u /* Ctrl+V */, 0x4E00u}) {
        rig.Logic().OnChar(ch);
    }
    EXPECT_EQ(rig.control.text, "1.5");
    rig.Logic().OnChar('-');
    rig.Logic().OnChar(VK_BACK);
    rig.Logic().OnChar('2');
    EXPECT_EQ(rig.control.text, "1.52");
}

TEST(InPlaceEdit, FullWidthDigitsPointAndMinusHaveAsciiForms) {
    struct Case {
        unsigned ch;
        unsigned ascii;
    };
    const Case cases[] = {
        {0xFF10, '0'},
        {0xFF15, '5'},
        {0xFF19, '9'},
        {0xFF0E, '.'},
        {0xFF0D, '-'},
        {0x2212, '-'},
        {'7', '7'},
        {'a', 'a'},
        {VK_BACK, 8},
        {0x3002, 0x3002},
        {0xFF0F, 0xFF0F},
        {0xFF1A, 0xFF1A},
        {0xFF0C, 0xFF0C} /* full-width comma */,
        {0x4E00, 0x4E00},
    };
    // AsciiForm is static; codes with no ASCII form come back unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(CInPlaceEdit::AsciiForm(c.ch), c.ascii) << std::hex << c.ch;
    }
    // Typed, the forms pass the filter; so does a full-width digit that opens the editor.
    EditRig typed(VK_LBUTTON, "");
    // Typed into empty text, these give '-', '1', '.', '5'; 0x3002 keeps its own code, fails the
    // filter and is dropped, leaving "-1.5".
    for (unsigned ch : {0xFF0Du, 0xFF11u, 0xFF0Eu, 0xFF15u, 0x3002u}) {
        typed.Logic().OnChar(ch);
    }
    EXPECT_EQ(typed.control.text, "-1.5");
    // A full-width first key replaces "1.25" with its ASCII form, just as a typed ASCII digit
    // would.
    EditRig opened(0xFF17, "1.25");
    EXPECT_EQ(opened.control.text, "7");
}

TEST(InPlaceEdit, PastedTextPassesTheFilterAsIfTyped) {
    // UTF-8 as a clipboard holds it; control characters of the text are not keys.
    const char* texts[] = {
        "2.2abc中文",
        "１．５",
        "－3.0−",
        "12\b3\r\n4\t",
        "\xff\xfe"
        "9\xe4",
        "abc",
        "",
        "0.25e-3",
    };
    // Each text is pasted into one editor and typed character by character into another. Both open
    // with all of "12" selected, and they must end with the same text and selection.
    for (const char* text : texts) {
        EditRig pasted(VK_SPACE, "12"); // all selected
        pasted.Logic().Paste(text);
        EditRig typed(VK_SPACE, "12");
        // DecodeUtf8 advances i past each character it reads. Codes below 0x20 are skipped because
        // control characters inside pasted text are not treated as keys.
        for (std::size_t i = 0; i < std::string_view(text).size();) {
            const char32_t ch = DecodeUtf8(text, i);
            if (ch >= 0x20) {
                typed.Logic().OnChar(ch);
            }
        }
        EXPECT_EQ(pasted.control.text, typed.control.text) << text;
        EXPECT_EQ(pasted.control.selStart, typed.control.selStart) << text;
        EXPECT_EQ(pasted.control.selEnd, typed.control.selEnd) << text;
    }
    // The paste replaces the selected "12" with the accepted "2.2"; a later paste made only of
    // backspaces changes nothing.
    EditRig rig(VK_SPACE, "12");
    rig.Logic().Paste("2.2abc中文");
    EXPECT_EQ(rig.control.text, "2.2");
    rig.Logic().Paste("\b\b");
    EXPECT_EQ(rig.control.text, "2.2");
}

// With the caret after "1", the filtered "x" leaves 7 + 5 pixels, which fits in 50, so the right
// edge stays at 150. The paste then gives 11 characters, 77 + 5 pixels from x = 100, which reaches
// 182 and is stopped at 180.
TEST(InPlaceEdit, APasteWidensTheEditorLikeTyping) {
    EditRig rig(VK_LBUTTON, "1", 180);
    rig.Logic().Paste("x");
    EXPECT_EQ(rig.control.GetWindowRect().right, 150);
    rig.Logic().Paste("2345678901"); // 77 + 5 pixels from x = 100
    EXPECT_EQ(rig.control.GetWindowRect().right, 180);
}

TEST(InPlaceEdit, WideningRule) {
    struct Case {
        Rect editor;
        int textWidth;
        int clientRight;
        int expectedRight;
    };
    const Case cases[] = {
        {{100, 0, 150, 20}, 45, 300, 150},  // 45 + 5 fits in 50
        {{100, 0, 150, 20}, 46, 300, 151},  // one pixel more
        {{100, 0, 150, 20}, 300, 300, 300}, // stops at the client edge
        {{280, 0, 330, 20}, 80, 300, 330},  // already past the edge: never narrower
    };
    // Each case matches right = max(editor right, min(left + textWidth + 5, clientRight)); for
    // example, 280 + 85 is capped at 300 but stays at 330.
    for (const Case& c : cases) {
        EXPECT_EQ(CInPlaceEdit::WidenedRight(c.editor, c.textWidth, c.clientRight), c.expectedRight)
            << c.textWidth;
    }
}

TEST(InPlaceEdit, WidensAfterEveryCharacterUpToTheGridEdge) {
    // After '7', 49 + 5 = 54 pixels gives a right edge of 154. The loop adds ten '8's to reach 17
    // characters, 119 + 5 pixels, or 224, which the client edge cuts to 180 while the left edge
    // stays at 100.
    EditRig rig(VK_LBUTTON, "123456", 180); // 42 pixels of text in a 50-pixel editor
    EXPECT_EQ(rig.control.GetWindowRect().right, 150);
    rig.Logic().OnChar('7'); // 49 + 5 > 50
    EXPECT_EQ(rig.control.GetWindowRect().right, 154);
    for (int i = 0; i < 10; ++i) {
        rig.Logic().OnChar('x'); // dropped, still measured
        rig.Logic().OnChar('8');
    }
    EXPECT_EQ(rig.control.GetWindowRect().right, 180);
    EXPECT_EQ(rig.control.GetWindowRect().left, 100);
}

TEST(InPlaceEdit, EndKeysByHowTheEditorOpened) {
    struct Case {
        const char* name;
        unsigned firstKey;
        unsigned key;
        bool ctrl;
        bool ends;
    };
    const Case cases[] = {
        {"typed, right", '5', VK_RIGHT, false, true},
        {"typed, page down", '5', VK_NEXT, false, true},
        {"typed, home moves the caret", '5', VK_HOME, false, false},
        {"typed, end moves the caret", '5', VK_END, false, false},
        {"typed, delete", '5', VK_DELETE, false, false},
        {"mouse, left moves the caret", VK_LBUTTON, VK_LEFT, false, false},
        {"mouse, ctrl left ends", VK_LBUTTON, VK_LEFT, true, true},
        {"mouse, up", VK_LBUTTON, VK_UP, false, false},
        {"mouse, escape ends", VK_LBUTTON, VK_ESCAPE, false, true},
    };
    // Each case opens a fresh editor over "12". When the key ends the edit, exactly one notice is
    // sent, and it carries that key as param.
    for (const Case& c : cases) {
        EditRig rig(c.firstKey);
        EXPECT_EQ(rig.Logic().OnKeyDown(c.key, c.ctrl), c.ends) << c.name;
        EXPECT_EQ(rig.log.notices.size(), c.ends ? 1u : 0u) << c.name;
        if (c.ends) {
            EXPECT_EQ(rig.log.notices[0].item.param, c.key) << c.name;
        }
    }
}

TEST(InPlaceEdit, TabEnterAndEscapeEndOnRelease) {
    // These keys end the edit on release, not on press. Opened by '3', the text is "3", and the
    // notice reports it before the control is closed.
    for (unsigned key : {VK_TAB, VK_RETURN, VK_ESCAPE}) {
        EditRig rig('3');
        EXPECT_TRUE(rig.Logic().OnKeyUp(key));
        ASSERT_EQ(rig.log.notices.size(), 1u) << key;
        EXPECT_EQ(rig.log.notices[0].item.param, key);
        EXPECT_EQ(rig.log.notices[0].item.text, "3");
        EXPECT_TRUE(rig.control.closed);
    }
    // Releasing any other key, here a digit and an arrow, ends nothing and reports nothing.
    EditRig rig('3');
    EXPECT_FALSE(rig.Logic().OnKeyUp('3'));
    EXPECT_FALSE(rig.Logic().OnKeyUp(VK_RIGHT));
    EXPECT_TRUE(rig.log.notices.empty());
}

// After Abandon, even a focus loss, which otherwise reports with end key 0, sends no notice.
TEST(InPlaceEdit, AbandonedEditorsReportNothing) {
    EditRig rig('3');
    rig.Logic().Abandon();
    rig.Logic().OnKillFocus();
    EXPECT_TRUE(rig.log.notices.empty());
}

} // namespace
} // namespace kpx
