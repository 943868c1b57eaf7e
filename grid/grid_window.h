// What the grid asks of the platform window that shows it, and what it tells its owner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dc.h"
#include "platform/dc_types.h"

namespace kpx {

class CGrid;
class SheetScrollBar;

// What the grid passes when it asks for an in-place editor.
struct EditorRequest {
    Rect rect; // in the grid's client coordinates, as the cell rectangle gives it
    unsigned style = 0;
    unsigned id = 0;
    int row = -1;
    int col = -1;
    std::string text;
    unsigned firstKey = 0;
    LogFont font;
};

// The platform window of one grid: its client area, focus, capture, scroll bars, painting and
// the in-place editor. All coordinates are client pixels.
class GridWindow {
public:
    virtual ~GridWindow() = default;

    virtual Rect GetClientRect() const = 0;
    virtual bool IsWindowVisible() const = 0;
    // A null rectangle invalidates the whole client area.
    virtual void Invalidate(const Rect* rect) = 0;

    // The keyboard focus: whether this window holds it, whether this grid's own editor does.
    virtual bool HasFocus() const = 0;
    virtual bool EditorHasFocus() const = 0;
    virtual void SetFocus() = 0;

    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    // Whether a key (VK_SHIFT, VK_CONTROL) is held while the current input is handled.
    virtual bool IsKeyDown(unsigned vk) const = 0;

    // A scroll bar of the grid (SB_HORZ or SB_VERT) has a new range, page or position.
    virtual void OnScrollBarChanged(int bar, const SheetScrollBar& state) = 0;

    // A context that draws on the window at once; null when drawing must wait for a paint.
    virtual std::unique_ptr<Dc> GetDC() = 0;
    // A context of the screen for text metrics; null when there is none.
    virtual std::unique_ptr<Dc> CreateMeasureDc() const = 0;

    // Creates and shows the in-place editor; the editor reports to grid.OnEndInPlaceEdit.
    virtual void CreateInPlaceEdit(CGrid& grid, const EditorRequest& request) = 0;

    // Runs the task after the current input has been handled, unless the window has gone.
    virtual void Post(std::function<void()> task) = 0;

    virtual Point ClientToScreen(Point p) const = 0;
    virtual Point ScreenToClient(Point p) const = 0;
    virtual void SetArrowCursor() = 0;

    // Destroys the platform window; the window calls CGrid::OnWindowDestroyed first.
    virtual void DestroyWindow() = 0;
};

// The parent side of creation: makes the platform window of a grid.
class GridParent {
public:
    virtual ~GridParent() = default;
    // Null when the window cannot be made.
    virtual GridWindow* CreateGridWindow(CGrid& grid, const Rect& rect, std::string_view name,
                                         unsigned id, unsigned style) = 0;
};

// The notifications the grid sends its owner.
class GridListener {
public:
    virtual ~GridListener() = default;
    // After every click on a cell, posted (the owner's command with notification code 0).
    virtual void OnGridCommand(CGrid& /*grid*/, unsigned /*id*/, int /*code*/) {}
    // The owner tracks the first popup of menu menuId at the screen point, its commands
    // travelling the normal command route.
    virtual void OnGridContextMenu(CGrid& /*grid*/, int /*menuId*/, Point /*screen*/) {}
};

} // namespace kpx
