// The curve pane: creation of the sheet and the pages, retitling, the display scale.
#include "curves/down_view.h"

#include "curves/curve_page_titles.h"
#include "curves/image_sheet.h"
#include "curves/print_placement.h"
#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "platform/frame.h"
#include "platform/sys_colors.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// The control ids in tab order, indexed the same way as GetPageView and kFirstCurvePageTitles.
constexpr int kPageIds[CDownView::kPageCount] = {kQsViewId, kSlgtViewId, kSlgQViewId};

} // namespace

CDownView::CDownView(const CurveContext& context) : m_context(context) {
    // The copy carries this pane, so the views built from m_context in OnCreate get it.
    // Registering here puts the pane in the document before the views.
    m_context.pane = this;
    m_context.doc.AddView(this);
}

CDownView::~CDownView() {
    m_context.doc.RemoveView(this);
    if (m_sheet != nullptr) {
        // Clears the sheet's page lookup, which captures this pane, so the strip cannot call back
        // into it after it is gone.
        m_sheet->SetPages(nullptr, nullptr);
    }
    m_pQs.reset();
    m_pSlgt.reset();
    m_pSlgQ.reset();
}

int CDownView::OnCreate(DownViewWindow* window) {
    if (window == nullptr) {
        return -1;
    }
    m_pWindow = window;
    m_sheet = window->CreateSheet(GetSysColor(COLOR_BTNFACE));
    if (m_sheet == nullptr) {
        return -1;
    }
    // The lookup resolves a page window to its view through ViewOf. Pages not yet made resolve to
    // null.
    m_sheet->SetPages([this](const SheetWindow* page) { return ViewOf(page); }, m_context.frame);
    // Each view registers with the document as it is made, after the pane.
    m_pQs = std::make_unique<CQ_s>(m_context);
    m_pSlgt = std::make_unique<Cs_lgt>(m_context);
    m_pSlgQ = std::make_unique<Cs_lgQ>(m_context);
    // Every page starts over the whole client area. RecalcLayout below moves them under the tab
    // strip.
    const Rect client = window->GetClientRect();
    for (int i = 0; i < kPageCount; ++i) {
        m_pages[static_cast<std::size_t>(i)] =
            window->CreatePage(*GetPageView(i), client, kFirstCurvePageTitles[i], kPageIds[i]);
        if (m_pages[static_cast<std::size_t>(i)] == nullptr) {
            // A failure stops creation at once. Pages already made stay in m_pages, and later
            // entries stay null.
            return -1;
        }
    }
    // Shown, not activated: the frame chooses its active view itself at start.
    m_pages[0]->ShowWindow(true);
    if (SheetsParent* parent = m_sheet->GetParent()) {
        m_sheet->RecalcLayout(parent);
    }
    return 0;
}

CImage* CDownView::GetPageView(int index) const {
    switch (index) {
    case 0:
        return m_pQs.get();
    case 1:
        return m_pSlgt.get();
    case 2:
        return m_pSlgQ.get();
    default:
        return nullptr;
    }
}

SheetWindow* CDownView::GetPage(int index) const {
    // Out-of-range indexes give null, and so does every entry before OnCreate, because m_pages
    // starts zeroed.
    return index >= 0 && index < kPageCount ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

CImage* CDownView::ViewOf(const SheetWindow* page) const {
    if (page == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < kPageCount; ++i) {
        if (m_pages[static_cast<std::size_t>(i)] == page) {
            return GetPageView(i);
        }
    }
    return nullptr;
}

CImage* CDownView::GetActiveView() const {
    return m_sheet != nullptr ? ViewOf(m_sheet->GetActiveSheet()) : nullptr;
}

void CDownView::OnUpdate(View* /*sender*/, std::intptr_t /*hint*/, void* /*hintObject*/) {
    if (m_pWindow == nullptr || m_sheet == nullptr) {
        return;
    }
    const PROJECT_INFO& project = m_context.doc.GetProjectInfo();
    const CurvePageTitles titles = CurvePageTitlesFor(project.testDirection, project.loadUnit);
    // Titles are compared with the window text first, so updates that leave the direction and unit
    // unchanged make no SetPageTitle calls.
    bool changed = false;
    for (int i = 0; i < kPageCount; ++i) {
        SheetWindow* page = m_pages[static_cast<std::size_t>(i)];
        if (page != nullptr && page->GetWindowText() != titles[static_cast<std::size_t>(i)]) {
            m_pWindow->SetPageTitle(page, titles[static_cast<std::size_t>(i)]);
            changed = true;
        }
    }
    // A drag sends an update per move; the strip is left alone unless a title changed.
    if (changed && m_sheet->GetWindow() != nullptr) {
        m_sheet->GetWindow()->Invalidate();
    }
}

void CDownView::OnActivateView(bool activate) {
    // Only deactivation is handled here, by switching off the active view's tool menu. On
    // activation the menu is left to the sheet's ActivateSheet.
    if (!activate) {
        if (CImage* view = GetActiveView()) {
            view->SwitchCurveToolsMenu(false);
        }
    }
}

void CDownView::SetDisplayScale(double scale) {
    // The scale is stored before the pages recalculate their scroll sizes, and the frame's zoom
    // text is updated only when a frame is set.
    m_context.doc.GetGraphSettings().displayScale = scale;
    if (m_context.frame != nullptr) {
        m_context.frame->SetZoomText(scale);
    }
    // Every page gets the new scroll range, so a page shown later needs no resize for it.
    for (int i = 0; i < kPageCount; ++i) {
        if (CImage* view = GetPageView(i)) {
            view->RecalcScrollSizes();
        }
    }
    // Only the visible page is invalidated, with its background erased. Hidden pages repaint when
    // they are shown.
    RedrawActivePage();
}

void CDownView::RedrawActivePage() {
    if (CImage* view = GetActiveView()) {
        if (CurveWindow* window = view->Window()) {
            window->Invalidate(nullptr, true);
        }
    }
}

} // namespace kpx
