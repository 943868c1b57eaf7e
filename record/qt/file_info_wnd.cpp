// The info panel painted through Dc from the preview's info lines.
#include "record/qt/file_info_wnd.h"

#include <string>
#include <string_view>

#include "platform/dc.h"
#include "platform/sys_colors.h"
#include "record/file_preview.h"
#include "record/qt/panel_frame.h"

namespace kpx {

namespace {

// The longest start of text, in whole characters, that dc draws within width: a long site name
// ends at the panel's edge instead of running on over it.
std::string FittingStart(const Dc& dc, const std::string& text, int width) {
    std::size_t end = text.size();
    while (end > 0 && dc.GetTextExtent(std::string_view(text).substr(0, end)).cx > width) {
        do {
            --end;
        } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    }
    return text.substr(0, end);
}

} // namespace

void CFileInfoWnd::Paint(Dc& dc, const Rect& client, const PreviewState& state) {
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    const InfoPanel panel = BuildInfoPanel(state);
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
        Rect r = InfoLineRect(client, i, panel.slices);
        dc.DrawText(FittingStart(dc, panel.lines[i], r.Width()), &r,
                    DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }
}

} // namespace kpx
