// The zoom box: the user's choice goes out, the pane's scale only comes in.
#include "shell/qt/zoom_combo.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QToolBar>

#include "platform/command_ids.h"

namespace kpx {

namespace {

// The list drops below the box (above it only where the screen ends), as a drop-down list
// does, rather than opening over the bars and the title with the chosen entry on the box.
class DropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle* DropDownStyle() {
    static QPointer<QStyle> style;
    if (style == nullptr) {
        style = new DropDownListStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

ZoomComboBox::ZoomComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("zoomBox"));
    setEditable(false);
    setMaxVisibleItems(int(kZoomEntries.size()));
    for (const std::string_view entry : kZoomEntries)
        addItem(QString::fromUtf8(entry.data(), qsizetype(entry.size())));
    setCurrentIndex(kZoomFitEntry);
    setFixedWidth(80);
    setFocusPolicy(Qt::ClickFocus);
    setStyle(DropDownStyle());
    // activated comes only from the user; currentIndexChanged would echo SetZoom back.
    connect(this, &QComboBox::activated, this, &ZoomComboBox::OnActivated);
}

void ZoomComboBox::SetZoom(double factor) {
    if (!m_box.SetZoom(factor))
        return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(m_box.Selection());
    update();
}

void ZoomComboBox::OnActivated(int index) {
    m_box.Select(index);
    emit zoomChosen(m_box.GetZoom());
}

ZoomComboBox* InsertZoomCombo(QToolBar* bar, QAction* zoomAction) {
    if (bar == nullptr || zoomAction == nullptr || !bar->actions().contains(zoomAction))
        return nullptr;
    auto* box = new ZoomComboBox(bar);
    box->setToolTip(zoomAction->toolTip());
    bar->insertWidget(zoomAction, box);
    zoomAction->setVisible(false);
    return box;
}

} // namespace kpx
