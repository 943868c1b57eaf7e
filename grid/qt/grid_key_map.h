// Qt key and mouse events as the grid's virtual keys, typed characters and mouse flags.
#pragma once

#include <Qt>

class QKeyEvent;

namespace kpx {

// The virtual key of a Qt key; 0 for keys the grid and its editor do not know.
unsigned VkForQtKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The character the key types, as the character message would carry it: Backspace 8, Tab 9,
// Enter 13, Escape 27, Ctrl+letter its control code; 0 for keys that type nothing (arrows,
// Delete, function keys, Ctrl with anything but a letter).
unsigned CharForKeyEvent(const QKeyEvent& event);

// MK_ flags of a mouse event.
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

} // namespace kpx
