// The program's toolbar look on QToolBar: 2-pixel borders and the gripper drawn through Dc.
#pragma once

class QToolBar;

namespace kpx {

// Gives a bar (for instance one QtCommandBinder::BuildToolBar made) the program's borders and
// gripper. The style it installs belongs to the bar.
void ApplyEnhancedLook(QToolBar* bar);

} // namespace kpx
