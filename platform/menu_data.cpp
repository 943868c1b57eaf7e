// Lookups in menu tables and the parsing of menu, accelerator and prompt texts.
#include "platform/menu_data.h"

namespace kpx {

const MenuItem* FindMenuCommand(std::span<const MenuItem> items, int id) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItemKind::Command && item.id == id)
            return &item;
        if (item.kind == MenuItemKind::Popup) {
            // A popup's own id is never matched; its items are searched before the later siblings,
            // so a match inside an earlier popup wins.
            if (const MenuItem* found = FindMenuCommand(item.items, id))
                return found;
        }
    }
    return nullptr;
}

// Only the first tab splits, so any later tab stays in the accelerator part; both parts are views
// into the caller's text and live only as long as it does.
MenuText SplitMenuText(std::string_view text) {
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

std::string StripMnemonic(std::string_view text) {
    const std::string_view label = SplitMenuText(text).label;
    std::string out;
    out.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        // A lone "&" is dropped, even at the end, and "&&" gives one "&": "A&&B&c" gives "A&Bc".
        if (label[i] == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += label[i];
    }
    return out;
}

std::string PlainLabel(std::string_view text) {
    std::string_view label = SplitMenuText(text).label;
    std::string kept;
    for (std::size_t i = 0; i < label.size(); ++i) {
        // "(&X)" marks the mnemonic of a label whose own letters cannot carry it.
        if (label[i] == '(' && i + 3 < label.size() && label[i + 1] == '&' && label[i + 2] != '&' &&
            label[i + 3] == ')') {
            i += 3;
            continue;
        }
        kept += label[i];
    }
    // "导出图像(&E) ..." loses the group here, then its marks, then the trailing " ..." below.
    std::string out = StripMnemonic(kept);
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    return out;
}

char MnemonicOf(std::string_view text) {
    const std::string_view label = SplitMenuText(text).label;
    // Only the first single "&" decides: a non-ASCII byte after it gives 0 without searching on,
    // and "A&&B&c" skips the pair and gives 'C'.
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        const char c = label[i + 1];
        if (c == '&') {
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) >= 0x80)
            return 0;
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}

std::string AcceleratorText(const Accelerator& accelerator) {
    std::string out;
    if (accelerator.modifiers & kAccelCtrl)
        out += "Ctrl+";
    if (accelerator.modifiers & kAccelShift)
        out += "Shift+";
    if (accelerator.modifiers & kAccelAlt)
        out += "Alt+";
    const int key = accelerator.key;
    // kKeyF1 + 4 gives "F5"; keys from kKeyF1 + 12 fall through to the cases below.
    if (key >= kKeyF1 && key < kKeyF1 + 12) {
        out += 'F';
        out += std::to_string(key - kKeyF1 + 1);
        return out;
    }
    switch (key) {
    case kKeyInsert:
        return out + "Ins";
    case kKeyDelete:
        return out + "Del";
    case kKeyEscape:
        return out + "Esc";
    case kKeyReturn:
        return out + "Enter";
    case kKeyBackspace:
        return out + "Backspace";
    case kKeyTab:
        return out + "Tab";
    default:
        break;
    }
    // Any other key adds nothing, leaving only the modifiers, such as "Ctrl+".
    if (key > 0 && key < 0x80)
        out += static_cast<char>(key);
    return out;
}

CommandPrompt SplitPrompt(std::string_view prompt) {
    // With no line feed the whole prompt is the status text and the tip is empty.
    const std::size_t lf = prompt.find('\n');
    if (lf == std::string_view::npos)
        return {prompt, {}};
    return {prompt.substr(0, lf), prompt.substr(lf + 1)};
}

} // namespace kpx
