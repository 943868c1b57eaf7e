// The main window's placement and pane sizes in the profile section "主窗口".
#pragma once

#include <vector>

#include "platform/gdi_types.h"

namespace kpx {

class ProfileStore;

inline constexpr char kMainFrameSection[] = "主窗口";

// Show commands as the profile stores them.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3 };

// What the frame knows of the desktop, all in desktop (virtual-screen) pixels.
struct ScreenMetrics {
    Rect workArea;       // the primary screen's work area; stored placements are relative to it
    int screenWidth = 0; // the primary screen's size: the upper clamp keeps an icon's size on it
    int screenHeight = 0;
    int iconWidth = 32;
    int iconHeight = 32;
    std::vector<Rect> screens; // every screen's geometry; empty: the primary screen alone
};

struct FramePlacement {
    bool restored = false;           // all five keys were present
    int showCommand = SW_SHOWNORMAL; // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
    bool hasRect = false;            // false: the frame keeps its default size and place
    Rect rect;                       // the normal (restored) rectangle in desktop pixels
};

// Reads "状态", "顶", "左", "底", "右". A show command other than minimised or maximised
// gives normal (a stored 0 would give an invisible window); an empty rectangle gives the
// default size; a rectangle left on no screen moves onto the primary work area.
FramePlacement ReadFramePlacement(const ProfileStore& profile, const ScreenMetrics& screen);

// The window manager's frame round the client area: title bar and borders.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A window without a stored placement: a client area of at most 1280 x 860 whose frame fits
// the work area whole (so the status bar is never off the screen), the frame centred there.
// Returns the client rectangle.
Rect DefaultClientRect(const Rect& workArea, const FrameMargins& frame);

struct PaneSizes {
    int curveWidth = 700; // the curve pane (left column)
    int curveHeight = 0;
    int tableWidth = 0; // the table pane (upper right)
    int tableHeight = 370;
};

// The ideal pane sizes for a window of this width: the curve pane's width clamped to
// [300, windowWidth - 500] as the program always did, but never below 0; the table pane's
// height at least 100.
PaneSizes ReadPaneSizes(const ProfileStore& profile, int windowWidth);

// What the frame writes at close: the nine keys, whatever the save question answers later.
struct FrameState {
    int showCommand = SW_SHOWNORMAL;
    Rect normalRect; // desktop pixels, the same kind of rectangle ReadFramePlacement returns
    int curveWidth = 0;
    int curveHeight = 0;
    int tableWidth = 0;
    int tableHeight = 0;
};
void WriteFrameState(ProfileStore& profile, const FrameState& state, const ScreenMetrics& screen);

} // namespace kpx
