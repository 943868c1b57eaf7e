// The toolbars' look: a proxy style that draws the gripper through QtDc and 2-pixel borders.
#include "shell/qt/enhance_toolbar.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolBar>

#include "platform/qt/qt_dc.h"
#include "shell/gripper.h"

namespace kpx {

namespace {

class EnhancedToolBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_IndicatorToolBarHandle) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The handle's area of the bar: the gripper stands at its leading edge.
        const QRect r = option->rect;
        const bool horizontal = (option->state & State_Horizontal) != 0;
        QtDc dc(*painter, r);
        DrawGripper(dc, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, horizontal);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_ToolBarHandleExtent:
            return 2 + 2 + 3 + 2 + kToolBarBorder; // border, two lines with a gap, spacing
        case PM_ToolBarFrameWidth:
        case PM_ToolBarItemMargin:
            return kToolBarBorder / 2;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

void ApplyEnhancedLook(QToolBar* bar) {
    if (bar == nullptr)
        return;
    auto* style = new EnhancedToolBarStyle();
    style->setParent(bar);
    bar->setStyle(style);
    bar->setContentsMargins(0, 0, 0, 0);
}

} // namespace kpx
