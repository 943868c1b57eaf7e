// Menus, accelerators and toolbars described as data, and helpers on their texts.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kpx {

enum class MenuItemKind { Command, Separator, Popup };

// A menu item. Texts keep the framework's form: "&" before the mnemonic ("&&" for a literal
// ampersand) and, after a tab, the accelerator shown at the right ("打开(&O)...\tCtrl+O").
// The shown accelerator is text only; the keys are in the accelerator table.
struct MenuItem {
    MenuItemKind kind = MenuItemKind::Separator;
    std::string_view text;
    int id = 0;
    std::span<const MenuItem> items; // the sub-items of a popup
};

constexpr MenuItem MenuCommand(int id, std::string_view text) {
    return {MenuItemKind::Command, text, id, {}};
}
constexpr MenuItem MenuSeparator() {
    return {MenuItemKind::Separator, {}, 0, {}};
}
constexpr MenuItem MenuPopup(std::string_view text, std::span<const MenuItem> items) {
    return {MenuItemKind::Popup, text, 0, items};
}

// A menu resource. A menu bar's items are popups; a pane popup's items are its commands and
// title is the text under which it is inserted into the menu bar.
struct MenuData {
    int id = 0;
    std::string_view title;
    std::span<const MenuItem> items;
};

// The first command item with this id, searched depth first; null when there is none.
const MenuItem* FindMenuCommand(std::span<const MenuItem> items, int id);

// Splits "打开(&O)...\tCtrl+O" into the label and the accelerator text.
struct MenuText {
    std::string_view label;
    std::string_view accelerator;
};
MenuText SplitMenuText(std::string_view text);

// The label without mnemonic marks ("&&" gives "&"), without the accelerator text.
std::string StripMnemonic(std::string_view text);
// The label as a plain name, for a tool tip or a caption: without "(&X)" mnemonic groups,
// mnemonic marks, trailing dots and blanks ("导出图像(&E) ..." gives "导出图像").
std::string PlainLabel(std::string_view text);
// The mnemonic character (ASCII) after a single "&", upper-cased; 0 when there is none.
char MnemonicOf(std::string_view text);

// Accelerator keys: ASCII upper-case letters and digits stand for themselves; other keys
// have the codes below.
enum AccelKey : int {
    kKeyF1 = 0x100, // F1 .. F12 are kKeyF1 + 0 .. 11
    kKeyInsert = 0x120,
    kKeyDelete,
    kKeyEscape,
    kKeyReturn,
    kKeyBackspace,
    kKeyTab,
};

enum AccelModifier : unsigned {
    kAccelNone = 0,
    kAccelCtrl = 1,
    kAccelShift = 2,
    kAccelAlt = 4,
};

struct Accelerator {
    int key = 0;
    unsigned modifiers = kAccelNone;
    int id = 0;
};

// "Ctrl+N", "Shift+F1": modifiers in the order Ctrl, Shift, Alt.
std::string AcceleratorText(const Accelerator& accelerator);

// A toolbar button; id 0 is a separator. image is the button's index in the toolbar's
// bitmap (separators have none).
struct ToolbarButton {
    int id = 0;
    int image = -1;
};

constexpr ToolbarButton ToolButton(int id, int image) {
    return {id, image};
}
constexpr ToolbarButton ToolSeparator() {
    return {0, -1};
}

struct ToolbarData {
    int id = 0;
    int buttonWidth = 0; // pixels of one bitmap image
    int buttonHeight = 0;
    std::span<const ToolbarButton> buttons;
};

// A command prompt as the string table holds it: the status-bar text, then after a line
// feed the short name for a tool tip. Either part may be missing.
struct CommandPrompt {
    std::string_view status;
    std::string_view tip;
};
CommandPrompt SplitPrompt(std::string_view prompt);

} // namespace kpx
