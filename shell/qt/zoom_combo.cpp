// The zoom box: the user's choice goes out, the pane's scale only comes in.
#include "shell/qt/zoom_combo.h"

#include <QAction>
#include <QSignalBlocker>
#include <QToolBar>

#include "platform/command_ids.h"

namespace kpx {

ZoomComboBox::ZoomComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("zoomBox"));
    setEditable(false);
    setMaxVisibleItems(int(kZoomEntries.size()));
    for (const std::string_view entry : kZoomEntries)
        addItem(QString::fromUtf8(entry.data(), qsizetype(entry.size())));
    setCurrentIndex(kZoomFitEntry);
    setFixedWidth(80);
    setFocusPolicy(Qt::ClickFocus);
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
