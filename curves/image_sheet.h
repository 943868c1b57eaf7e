// CImageSheet: the curve pane's strip, along the top of the pane: tabs widening towards the
// pages below, the grip above the strip's lower edge, and a chosen page made the frame's
// active view with the curve-tools popup.
#pragma once

#include <functional>

#include "grid/sheets_with_bar.h"

namespace kpx {

class CImage;
class Frame;

class CImageSheet : public CMySheet {
public:
    // The curve view shown on a page (null for a page of no view), and the frame whose
    // active view a chosen page becomes; either may be missing.
    void SetPages(std::function<CImage*(const SheetWindow*)> viewOf, Frame* frame);
    // Told after every activation of a page, chosen before or not (the platform gives the
    // active view the keyboard).
    void SetActivationHook(std::function<void(SheetWindow*)> hook) { m_hook = std::move(hook); }

    void ActivateSheet(SheetWindow* sheet) override;
    void RecalcLayout(SheetsParent* parent) override;
    void DrawTabs(Dc& dc) override;
    Rect DrawGrip(Dc& dc, int x) override;
    Rect GetBarRect(const SheetsParent* parent) const override;
    // GetBarRect of the pane.
    virtual Rect GetBarRectOf(const SheetsParent* parent) const { return GetBarRect(parent); }

    // The tabs are mirrored, so their hit regions are too.
    SheetWindow* SheetFromPoint(Point point) override;
    // The grip before the splitter where they meet.
    SheetCursor OnSetCursor(Point point) const override;

protected:
    TabShapes GetTabShapes() const override;
    int GripDirection() const override { return -1; }

private:
    std::function<CImage*(const SheetWindow*)> m_viewOf;
    Frame* m_frame = nullptr;
    std::function<void(SheetWindow*)> m_hook;
};

} // namespace kpx
