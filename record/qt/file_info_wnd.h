// The open dialog's text panel: the main facts of the selected file.
#pragma once

#include "platform/gdi_types.h"
#include "record/qt/panel_frame.h"

namespace kpx {

class Dc;
struct PreviewState;

class CFileInfoWnd : public PreviewPanel {
    Q_OBJECT

public:
    using PreviewPanel::PreviewPanel;

    static void Paint(Dc& dc, const Rect& client, const PreviewState& state);

protected:
    void PaintClient(Dc& dc, const Rect& client) const override { Paint(dc, client, m_state); }
};

} // namespace kpx
