// Drawing the toolbars' gripper in the button colours.
#include "shell/gripper.h"

#include "platform/dc.h"
#include "platform/sys_colors.h"

namespace kpx {

// The colours are fetched on each call. With offsets 2 and 5 and a thickness of 2, one pixel
// separates the lines. The border insets them only along the bar's length.
void DrawGripper(Dc& dc, const Rect& bar, bool horizontal, int border) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    for (const int offset : {2, 5}) {
        if (horizontal) {
            const int x = bar.left + offset;
            dc.Draw3dRect(Rect{x, bar.top + border, x + 2, bar.bottom - border}, light, shadow);
        } else {
            const int y = bar.top + offset;
            dc.Draw3dRect(Rect{bar.left + border, y, bar.right - border, y + 2}, light, shadow);
        }
    }
}

} // namespace kpx
