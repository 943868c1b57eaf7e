// The open dialog's picture panel: a thumbnail of the selected file's load-settlement curve.
#pragma once

#include <QWidget>

#include "platform/gdi_types.h"

namespace kpx {

class Dc;
struct PreviewState;

class CFilePreviewWnd : public QWidget {
    Q_OBJECT

public:
    // Shows state, which the dialog owns and keeps alive.
    explicit CFilePreviewWnd(const PreviewState& state);

    // Creation over a rectangle of the parent, visible, with the control id.
    virtual bool Create(QWidget* parent, const QRect& rect, int id);
    int GetDlgCtrlID() const { return m_id; }

    // The client's drawing, the client at (0, 0).
    static void Paint(Dc& dc, const Rect& client, const PreviewState& state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PreviewState& m_state;
    int m_id = 0;
};

} // namespace kpx
