// Ends the edit of the field that has the focus, so a command that saves, prints or replaces
// the test sees the typed value.
#pragma once

class QWidget;

namespace kpx {

// The focus leaves the window's focused field as if the user had clicked elsewhere (a grid
// cell's editor stores its text, a form field reports it) and comes back to it, or to the
// nearest ancestor that takes the focus when the field has closed. Nothing when the focus
// is outside window.
void FinishFocusedEditor(QWidget* window);

} // namespace kpx
