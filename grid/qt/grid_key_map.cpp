// Qt keys to virtual keys and characters.
#include "grid/qt/grid_key_map.h"

#include <QKeyEvent>
#include <QList>

#include "grid/grid_codes.h"

namespace kpx {

unsigned VkForQtKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Keypad digits have keys of their own (VK_NUMPAD0 ...).
        return keypad ? 0x60u + static_cast<unsigned>(key - Qt::Key_0) : static_cast<unsigned>(key);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<unsigned>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return 0x70u + static_cast<unsigned>(key - Qt::Key_F1);
    }
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Minus:
        return keypad ? 0x6Du : 0xBDu; // VK_SUBTRACT, VK_OEM_MINUS
    case Qt::Key_Period:
        return keypad ? 0x6Eu : 0xBEu; // VK_DECIMAL, VK_OEM_PERIOD
    default:
        return 0;
    }
}

// Backspace, Tab, Return and Escape are answered before the Ctrl test, so Ctrl+Backspace still
// gives Backspace's code rather than 0.
unsigned CharForKeyEvent(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    default:
        break;
    }
    // With Ctrl held, the event's text is ignored and only letters give a code: Ctrl+A is 1,
    // Ctrl+C is 3, Ctrl+Z is 26; any other key gives 0.
    if (event.modifiers() & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return static_cast<unsigned>(key - Qt::Key_A + 1);
        }
        return 0;
    }
    // Only the first character of the event's text counts; reading it as UCS-4 keeps a character
    // outside the basic plane whole, not split into surrogate halves.
    const QList<uint> text = event.text().toUcs4();
    if (text.isEmpty()) {
        return 0;
    }
    const unsigned ch = text.front();
    // Control characters and DEL that come in the text give 0, so the only codes below 0x20 are
    // those of the keys named above.
    return ch < 0x20 || ch == 0x7F ? 0 : ch;
}

// Only the left and right buttons, Shift and Ctrl are reported; the middle button and Alt add no
// flag.
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) {
        flags |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton) {
        flags |= MK_RBUTTON;
    }
    if (modifiers & Qt::ShiftModifier) {
        flags |= MK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= MK_CONTROL;
    }
    return flags;
}

} // namespace kpx
