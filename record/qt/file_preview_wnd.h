// The open dialog's picture panel: a thumbnail of the selected file's load-settlement curve.
#pragma once

#include "platform/gdi_types.h"
#include "record/qt/panel_frame.h"

namespace kpx {

class Dc;
struct PreviewState;

class CFilePreviewWnd : public PreviewPanel {
    Q_OBJECT

public:
    using PreviewPanel::PreviewPanel;

    static void Paint(Dc& dc, const Rect& client, const PreviewState& state);

protected:
    void PaintClient(Dc& dc, const Rect& client) const override { Paint(dc, client, m_state); }
};

} // namespace kpx
