// The info panel painted through Dc from the preview's info lines.
#include "record/ui/file_info_wnd.h"

#include "platform/dc.h"
#include "platform/sys_colors.h"
#include "record/file_preview.h"
#include "record/ui/panel_frame.h"

namespace kpx {

void CFileInfoWnd::Paint(Dc& dc, const Rect& client, const PreviewState& state) {
    // The client is cleared first, whatever kind of panel follows.
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    const InfoPanel panel = BuildInfoPanel(state);
    // An empty preview gets only the cross and returns before any font is selected.
    if (panel.kind == InfoPanel::Kind::Cross) {
        DrawCross(dc, client);
        return;
    }
    dc.SelectObject(MakeFont(kInfoFontHeight, kInfoFontWeight, kInfoFontFace));
    dc.SetBkMode(TRANSPARENT);
    if (panel.kind == InfoPanel::Kind::Text) {
        Rect r = client;
        dc.DrawText(panel.text, &r, DT_LEFT | DT_TOP);
        return;
    }
    for (int i = 0; i < static_cast<int>(panel.lines.size()); ++i) {
        // Each line gets its own rectangle from its index and the panel's slices. DT_NOCLIP lets
        // text run past that rectangle.
        Rect r = InfoLineRect(client, i, panel.slices);
        dc.DrawText(panel.lines[i], &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }
}

} // namespace kpx
