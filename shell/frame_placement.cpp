// Reading and writing the main window's placement and pane sizes.
#include "shell/frame_placement.h"

#include <algorithm>

#include "platform/profile.h"

namespace kpx {

namespace {

// These key names must match what earlier runs wrote. A renamed key reads as -1 and drops the
// stored placement.
constexpr char kShow[] = "状态";
constexpr char kTop[] = "顶";
constexpr char kLeft[] = "左";
constexpr char kBottom[] = "底";
constexpr char kRight[] = "右";
constexpr char kCurveWidth[] = "左边窗口宽";
constexpr char kCurveHeight[] = "左边窗口高";
constexpr char kTableWidth[] = "右上窗口宽";
constexpr char kTableHeight[] = "右上窗口高";

// w and h are the widths of the overlap and go negative when the rectangles are disjoint. With
// icons 32 wide, a 400-wide window overlapping by 20 fails, while a 20-wide window fully on the
// screen passes, because the minimum is 20.
bool ShowsEnough(const Rect& window, const Rect& screen, const ScreenMetrics& m) {
    const int w = std::min(window.right, screen.right) - std::max(window.left, screen.left);
    const int h = std::min(window.bottom, screen.bottom) - std::max(window.top, screen.top);
    return w >= std::min(m.iconWidth, window.Width()) &&
           h >= std::min(m.iconHeight, window.Height());
}

// With no screen list, the primary screen is taken at the origin. Overlap with any single screen
// is enough.
bool OnSomeScreen(const Rect& window, const ScreenMetrics& m) {
    if (m.screens.empty())
        return ShowsEnough(window, Rect{0, 0, m.screenWidth, m.screenHeight}, m);
    return std::any_of(m.screens.begin(), m.screens.end(),
                       [&](const Rect& s) { return ShowsEnough(window, s, m); });
}

} // namespace

FramePlacement ReadFramePlacement(const ProfileStore& profile, const ScreenMetrics& screen) {
    FramePlacement p;
    const int show = profile.GetInt(kMainFrameSection, kShow, -1);
    const int top = profile.GetInt(kMainFrameSection, kTop, -1);
    const int left = profile.GetInt(kMainFrameSection, kLeft, -1);
    const int bottom = profile.GetInt(kMainFrameSection, kBottom, -1);
    const int right = profile.GetInt(kMainFrameSection, kRight, -1);
    // Any value -1 (missing) leaves the placement alone, as the program always did.
    if (show == -1 || top == -1 || left == -1 || bottom == -1 || right == -1)
        return p;
    p.restored = true;
    // A stored 0 (hidden) or an unknown command would show no window at all.
    p.showCommand = (show == SW_SHOWMINIMIZED || show == SW_SHOWMAXIMIZED) ? show : SW_SHOWNORMAL;
    // An empty rectangle still sets restored and the show command, but hasRect stays false, so the
    // frame keeps its default size.
    if (right <= left || bottom <= top)
        return p;

    // The values are widened to long so adding the work-area origin cannot overflow int. A stored
    // left of 100 and top of 50 with the work area at (0, 28) give x 100 and y 78.
    const long width = static_cast<long>(right) - left;
    const long height = static_cast<long>(bottom) - top;
    long x = static_cast<long>(left) + screen.workArea.left;
    long y = static_cast<long>(top) + screen.workArea.top;
    // This keeps the top-left at least an icon's size inside the primary screen's right and
    // bottom. With a width of 1920 and an icon of 32, a stored x of 5000 becomes 1888.
    x = std::min<long>(x, static_cast<long>(screen.screenWidth) - screen.iconWidth);
    y = std::min<long>(y, static_cast<long>(screen.screenHeight) - screen.iconHeight);
    Rect r{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
           static_cast<int>(y + height)};
    // The upper clamp alone lets a window left or above every screen stay out of reach.
    if (!OnSomeScreen(r, screen)) {
        // The stored size is kept and the window moves to the work area's top-left.
        r = Rect{screen.workArea.left, screen.workArea.top,
                 screen.workArea.left + static_cast<int>(width),
                 screen.workArea.top + static_cast<int>(height)};
    }
    p.hasRect = true;
    p.rect = r;
    return p;
}

// For a work area of 0,0,1920,1040 and margins 8,31,8,8: across is 16 and down is 39, so the
// client is 1280 by 860. The frame's left is (1920-1280-16)/2 = 312 and its top is 141/2 = 70. The
// result is {320, 101, 1600, 961}.
Rect DefaultClientRect(const Rect& workArea, const FrameMargins& frame) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 860;
    const int across = frame.left + frame.right;
    const int down = frame.top + frame.bottom;
    const int width = std::max(1, std::min(kWidth, workArea.Width() - across));
    const int height = std::max(1, std::min(kHeight, workArea.Height() - down));
    const int left = workArea.left + std::max(0, (workArea.Width() - width - across) / 2);
    const int top = workArea.top + std::max(0, (workArea.Height() - height - down) / 2);
    return {left + frame.left, top + frame.top, left + frame.left + width,
            top + frame.top + height};
}

PaneSizes ReadPaneSizes(const ProfileStore& profile, int windowWidth) {
    PaneSizes s;
    s.curveWidth = profile.GetInt(kMainFrameSection, kCurveWidth, 700);
    s.curveHeight = profile.GetInt(kMainFrameSection, kCurveHeight, 0);
    // The first branch wins, so a 700-wide window (most 200) gives 200 even though that is below
    // 300. A 1000-wide window turns a stored 700 into 500 and a stored 200 into 300.
    const int most = windowWidth - 500;
    if (s.curveWidth >= most)
        s.curveWidth = most;
    else if (s.curveWidth < 300)
        s.curveWidth = 300;
    // Under 500 pixels the rule above asks for a negative width.
    s.curveWidth = std::max(s.curveWidth, 0);
    // The table width is not clamped. Any stored height of 100 or less becomes 100.
    s.tableWidth = profile.GetInt(kMainFrameSection, kTableWidth, 0);
    s.tableHeight = profile.GetInt(kMainFrameSection, kTableHeight, 370);
    if (s.tableHeight <= 100)
        s.tableHeight = 100;
    return s;
}

// The rectangle is written relative to the work area, the inverse of ReadFramePlacement's
// addition. With the same work area and no clamping, reading it back gives the same rectangle. Any
// show command is written, and on reading back the ones other than minimised or maximised become
// normal.
void WriteFrameState(ProfileStore& profile, const FrameState& state, const ScreenMetrics& screen) {
    const Rect& r = state.normalRect;
    profile.WriteInt(kMainFrameSection, kShow, state.showCommand);
    profile.WriteInt(kMainFrameSection, kTop, r.top - screen.workArea.top);
    profile.WriteInt(kMainFrameSection, kLeft, r.left - screen.workArea.left);
    profile.WriteInt(kMainFrameSection, kBottom, r.bottom - screen.workArea.top);
    profile.WriteInt(kMainFrameSection, kRight, r.right - screen.workArea.left);
    profile.WriteInt(kMainFrameSection, kCurveWidth, state.curveWidth);
    profile.WriteInt(kMainFrameSection, kCurveHeight, state.curveHeight);
    profile.WriteInt(kMainFrameSection, kTableWidth, state.tableWidth);
    profile.WriteInt(kMainFrameSection, kTableHeight, state.tableHeight);
}

} // namespace kpx
