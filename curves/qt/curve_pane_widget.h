// The curve pane on Qt: the sheet-tab strip along the top and the three curve views' windows
// below it, one shown at a time.
#pragma once

#include <QWidget>
#include <memory>

#include "curves/down_view.h"

namespace kpx {

class CommandRouter;
class CurveWidget;
class SheetStripWidget;

class CurvePaneWidget : public QWidget, public DownViewWindow {
    Q_OBJECT
public:
    // Makes the pane's view on the context's document (the views' pane is this one, whatever
    // the context names) and creates it with its three pages; IsCreated says whether that
    // worked.
    explicit CurvePaneWidget(const CurveContext& context, QWidget* parent = nullptr);
    ~CurvePaneWidget() override;

    CDownView& View() { return *m_view; }
    bool IsCreated() const { return m_created; }
    SheetStripWidget* Strip() const { return m_strip; }
    // The window of a page's view; null for a view of no page.
    CurveWidget* PageOf(const CImage& view) const;
    // The main frame's chain, for the curve menus' items that the views do not serve.
    void SetRouter(CommandRouter* router);

    // DownViewWindow
    Rect GetClientRect() const override;
    CImageSheet* CreateSheet(COLORREF tabColour) override;
    SheetWindow* CreatePage(CImage& view, const Rect& rect, std::string_view title,
                            int controlId) override;
    void SetPageTitle(SheetWindow* page, std::string_view title) override;

private:
    // Focus moving into or out of the pane is the frame's activation of it.
    void OnFocusChanged(QWidget* old, QWidget* now);
    // Whether the focus went to a view of this window other than the pane.
    bool IsAnotherView(const QWidget* now) const;
    // The active view has the keyboard while the pane has it.
    void OnPageActivated(QWidget* page);

    CurveContext m_context;
    SheetStripWidget* m_strip = nullptr;
    std::unique_ptr<CDownView> m_view;
    bool m_created = false;
};

} // namespace kpx
