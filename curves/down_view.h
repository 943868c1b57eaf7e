// CDownView: the curve pane: the three curve views as pages behind the tab strip at its top,
// their tabs retitled on every update, and the display scale of the curves.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "curves/curve_window.h"
#include "curves/image_view.h"
#include "platform/view.h"

namespace kpx {

class CImageSheet;
class CQ_s;
class Cs_lgQ;
class Cs_lgt;
class SheetWindow;

// What the pane needs of its platform window.
class DownViewWindow {
public:
    virtual ~DownViewWindow() = default;
    virtual Rect GetClientRect() const = 0;
    // The tab strip on the pane with its tab colour; the window keeps it for the pane's life.
    // Null when it cannot be made.
    virtual CImageSheet* CreateSheet(COLORREF tabColour) = 0;
    // The view's window: a hidden child of the pane over rect, titled, with the control id.
    // Children are made in tab order. Returns the sheet the strip knows it by, null on failure.
    virtual SheetWindow* CreatePage(CImage& view, const Rect& rect, std::string_view title,
                                    int controlId) = 0;
    // The page's window text, which its tab shows.
    virtual void SetPageTitle(SheetWindow* page, std::string_view title) = 0;
};

class CDownView : public View, public CurvePane {
public:
    static constexpr int kPageCount = 3;

    // context: the document, frame, prompt and dialogs the views work with; the views' pane
    // is this one. Registers with the document.
    explicit CDownView(const CurveContext& context);
    // The views go first; their windows must be gone before.
    ~CDownView() override;
    CDownView(const CDownView&) = delete;
    CDownView& operator=(const CDownView&) = delete;

    // The sheet and the three pages, Q-s shown. -1 when the window, the sheet or a page cannot
    // be made.
    int OnCreate(DownViewWindow* window);

    // View: every hint retitles the tabs; the strip repaints only when a title changed.
    void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) override;
    // The pane loses or gains the frame's activation.
    void OnActivateView(bool activate);

    // CurvePane: stored in the document's curve settings (never in the profile), shown in the
    // zoom box, the visible page repainted.
    void SetDisplayScale(double scale) override;
    void RedrawActivePage();
    CImageSheet* GetSheet() const { return m_sheet; }

    // --- the pages, in tab order ---
    CQ_s* GetQs() const { return m_pQs.get(); }
    Cs_lgt* GetSlgt() const { return m_pSlgt.get(); }
    Cs_lgQ* GetSlgQ() const { return m_pSlgQ.get(); }
    CImage* GetPageView(int index) const;
    SheetWindow* GetPage(int index) const;
    // The view on the visible page; null when none is shown.
    CImage* GetActiveView() const;
    // The view shown on a page; null for anything else.
    CImage* ViewOf(const SheetWindow* page) const;
    CTarnDoc& GetDocument() const { return m_context.doc; }

private:
    CurveContext m_context;
    DownViewWindow* m_pWindow = nullptr;
    CImageSheet* m_sheet = nullptr;
    std::unique_ptr<CQ_s> m_pQs;
    std::unique_ptr<Cs_lgt> m_pSlgt;
    std::unique_ptr<Cs_lgQ> m_pSlgQ;
    std::array<SheetWindow*, kPageCount> m_pages{};
};

} // namespace kpx
