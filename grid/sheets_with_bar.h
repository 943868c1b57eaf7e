// CMySheet: the sheet-tab strip with the active sheet's horizontal scroll bar and a splitter.
#pragma once

#include "grid/sheets_wnd.h"

namespace kpx {

class CMySheet : public CSheetsWnd {
public:
    static constexpr int kScrollBarId = 1;
    static constexpr double kDefaultShare = 0.2;
    static constexpr int kMinBarWidth = 36;

    Rect GetPaintRect() const override;
    void DrawTabs(Dc& dc) override;

    virtual void ShowScrollBar(bool show);
    // The bar once its window exists, else null.
    virtual SheetScrollBar* GetScrollBar();
    virtual Rect GetSplitterRect() const;

    void RecalcScrollBar();
    // The tab arrows off at either end of the tabs; kept current whenever the tabs scroll,
    // not only when they are painted.
    void UpdateTabArrows();
    void RecalcTabArea();
    void DrawSplitter(Dc& dc);

    void OnCreate() override;
    void OnLButtonDown(Point point) override;
    void OnMouseMove(Point point) override;
    void OnLButtonUp(Point point) override;
    SheetCursor OnSetCursor(Point point) const override;
    void OnHScroll(int code, int pos, SheetScrollBar* bar) override;

    double GetShare() const { return m_share; }
    int GetSplitterWidth() const { return m_splitterWidth; }
    bool IsSplitterDragging() const { return m_splitterDragging; }

private:
    int m_splitterWidth = 5;
    double m_share = kDefaultShare;
    SheetScrollBar m_scrollBar;
    bool m_splitterDragging = false;
};

} // namespace kpx
