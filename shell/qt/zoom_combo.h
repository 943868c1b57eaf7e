// The zoom box on toolbar IDR_CURVE_TOOLBAR in place of button ID_ZOOM_BOX.
#pragma once

#include <QComboBox>

#include "shell/zoom_box.h"

class QAction;
class QToolBar;

namespace kpx {

class ZoomComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZoomComboBox(QWidget* parent = nullptr); // 8 entries, "适合窗口" selected, 80 px

    // The factor of the selected entry (0: fit to window).
    double GetZoom() const { return m_box.GetZoom(); }
    // Shows the curve pane's scale; never emits zoomChosen. An unknown factor keeps the entry.
    void SetZoom(double factor);

signals:
    // Only a choice of the user (mouse or keys), with the chosen entry's factor.
    void zoomChosen(double factor);

private:
    void OnActivated(int index);
    ZoomBox m_box;
};

// Puts a new zoom box in place of the bar's action for ID_ZOOM_BOX (the action stays, hidden, and
// keeps its id); null when the bar has no such action.
ZoomComboBox* InsertZoomCombo(QToolBar* bar, QAction* zoomAction);

} // namespace kpx
