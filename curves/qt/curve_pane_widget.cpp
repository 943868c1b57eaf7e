// The curve pane widget: the strip, the curve views' windows and the pane's activation.
#include "curves/qt/curve_pane_widget.h"

#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "curves/image_sheet.h"
#include "curves/qt/curve_widget.h"
#include "grid/qt/sheet_panes.h"
#include "grid/qt/sheet_strip_widget.h"
#include "platform/frame.h"

namespace kpx {

namespace {

constexpr char kControlIdProperty[] = "kpxControlId";

QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

CurvePaneWidget::CurvePaneWidget(const CurveContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    m_view = std::make_unique<CDownView>(m_context);
    m_created = m_view->OnCreate(this) == 0;
    if (CImageSheet* sheet = m_view->GetSheet()) {
        sheet->SetActivationHook(
            [this](SheetWindow* page) { OnPageActivated(SheetStripWidget::WidgetOf(page)); });
    }
    connect(qApp, &QApplication::focusChanged, this, &CurvePaneWidget::OnFocusChanged);
}

CurvePaneWidget::~CurvePaneWidget() {
    disconnect(qApp, nullptr, this, nullptr);
    if (CImageSheet* sheet = m_view->GetSheet()) {
        sheet->SetActivationHook(nullptr);
    }
    // The views' windows go before the views they draw.
    for (CurveWidget* page : findChildren<CurveWidget*>(Qt::FindDirectChildrenOnly)) {
        delete page;
    }
    m_view.reset();
}

Rect CurvePaneWidget::GetClientRect() const {
    return {0, 0, width(), height()};
}

CImageSheet* CurvePaneWidget::CreateSheet(COLORREF tabColour) {
    m_strip = new SheetStripWidget(this, std::make_unique<CImageSheet>(), tabColour);
    return m_strip->StripAs<CImageSheet>();
}

SheetWindow* CurvePaneWidget::CreatePage(CImage& view, const Rect& rect, std::string_view title,
                                         int controlId) {
    if (m_strip == nullptr) {
        return nullptr;
    }
    auto* page = new CurveWidget(view, this);
    // Shown by the strip when its tab is chosen.
    page->hide();
    page->setWindowTitle(ToQt(title));
    page->setProperty(kControlIdProperty, controlId);
    page->setGeometry(SheetQRect(rect));
    return m_strip->SheetOf(page);
}

void CurvePaneWidget::SetPageTitle(SheetWindow* page, std::string_view title) {
    if (QWidget* widget = SheetStripWidget::WidgetOf(page)) {
        widget->setWindowTitle(ToQt(title));
    }
}

CurveWidget* CurvePaneWidget::PageOf(const CImage& view) const {
    for (CurveWidget* page : findChildren<CurveWidget*>(Qt::FindDirectChildrenOnly)) {
        if (&page->View() == &view) {
            return page;
        }
    }
    return nullptr;
}

void CurvePaneWidget::SetRouter(CommandRouter* router) {
    for (CurveWidget* page : findChildren<CurveWidget*>(Qt::FindDirectChildrenOnly)) {
        page->SetRouter(router);
    }
}

void CurvePaneWidget::OnPageActivated(QWidget* page) {
    // A chosen page is the active view, and the active view has the keyboard.
    QWidget* focus = QApplication::focusWidget();
    if (page != nullptr && focus != nullptr && isAncestorOf(focus)) {
        page->setFocus(Qt::OtherFocusReason);
    }
}

void CurvePaneWidget::OnFocusChanged(QWidget* old, QWidget* now) {
    const bool wasInside = old != nullptr && (old == this || isAncestorOf(old));
    const bool isInside = now != nullptr && (now == this || isAncestorOf(now));
    if (isInside) {
        // Focus on a page makes it the frame's active view, as a click on a view does.
        QWidget* child = now;
        while (child != nullptr && child->parentWidget() != this) {
            child = child->parentWidget();
        }
        if (auto* page = qobject_cast<CurveWidget*>(child)) {
            if (m_context.frame != nullptr) {
                m_context.frame->SetActiveCommandTarget(&page->View());
            }
        }
        return;
    }
    // Only another view of the same window takes the activation: a menu, a dialog or a bar
    // the focus visits leaves the pane active (and a null target, the whole program losing
    // focus, deactivates no view).
    if (wasInside && IsAnotherView(now)) {
        m_view->OnActivateView(false);
    }
}

bool CurvePaneWidget::IsAnotherView(const QWidget* now) const {
    if (now == nullptr || now->window() != window()) {
        return false;
    }
    for (const QWidget* w = now; w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<const QMenuBar*>(w) != nullptr ||
            qobject_cast<const QToolBar*>(w) != nullptr ||
            qobject_cast<const QStatusBar*>(w) != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace kpx
