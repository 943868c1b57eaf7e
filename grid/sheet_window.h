// What a sheet-tab strip needs of its sheets, of its parent and of its own window.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/dc.h"

namespace kpx {

class SheetScrollBar;

// One of the parent's child windows that the strip shows behind a tab.
class SheetWindow {
public:
    virtual ~SheetWindow() = default;
    virtual std::string GetWindowText() const = 0; // UTF-8
    // Whether the window itself is shown (its ancestors play no part).
    virtual bool IsWindowVisible() const = 0;
    // Shows or hides without moving, sizing or changing the z-order.
    virtual void ShowWindow(bool show) = 0;
    // In the parent's client coordinates.
    virtual void MoveWindow(const Rect& rect) = 0;
    // The client area, without the sheet's own scroll bars, in the parent's client coordinates.
    virtual Rect GetClientRectInParent() const = 0;
    // A table puts its horizontal range on the strip's bar; other sheets have nothing to do.
    virtual void UpdateScrollBars() {}
    virtual void OnHScroll(int /*code*/, int /*pos*/, SheetScrollBar* /*bar*/) {}
};

// The window whose other children are the sheets.
class SheetsParent {
public:
    virtual ~SheetsParent() = default;
    virtual Rect GetClientRect() const = 0;
    // The child windows other than the strip, in child (creation) order.
    virtual int GetSheetCount() const = 0;
    virtual SheetWindow* GetSheet(int index) const = 0;
};

// The strip's own window on the platform.
class StripWindow {
public:
    virtual ~StripWindow() = default;
    // In the parent's client coordinates.
    virtual void MoveWindow(const Rect& rect) = 0;
    virtual Rect GetWindowRect() const = 0;
    virtual Rect GetClientRect() const = 0;
    virtual void Invalidate() = 0;
    virtual void SetFocus() = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // Whether some window (this one included) holds the mouse capture.
    virtual bool IsCaptureHeld() const = 0;
    // A context for measuring text as the strip's paint will draw it.
    virtual std::unique_ptr<Dc> GetDC() = 0;
    // The height of a scroll-bar thumb, which is the height of the strip.
    virtual int GetScrollThumbHeight() const = 0;
    // Whether the strip is on screen, its ancestors shown too; until then its size may be a
    // provisional one.
    virtual bool IsWindowVisible() const { return true; }
};

// Told before the visible sheet changes and after it has changed (no parent in the program
// acts on either; they are offered as the strip's notifications).
class SheetsListener {
public:
    virtual ~SheetsListener() = default;
    virtual void OnSheetChanging(SheetWindow* oldSheet, SheetWindow* newSheet) = 0;
    virtual void OnSheetChanged(SheetWindow* newSheet) = 0;
};

// What a pane widget may add to the window operations that the platform gives every sheet.
class SheetPane {
public:
    virtual ~SheetPane() = default;
    virtual void UpdateScrollBars() {}
    virtual void OnHScroll(int /*code*/, int /*pos*/, SheetScrollBar* /*bar*/) {}
    // The client area in the pane's own coordinates when it differs from the whole pane.
    virtual std::optional<Rect> GetSheetClientRect() const { return std::nullopt; }
};

} // namespace kpx
