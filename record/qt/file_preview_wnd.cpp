// The picture panel painted through Dc from the preview's thumbnail geometry.
#include "record/qt/file_preview_wnd.h"

#include "platform/dc.h"
#include "platform/sys_colors.h"
#include "record/file_preview.h"
#include "record/qt/panel_frame.h"

namespace kpx {

// BuildThumbnail chooses the kind from the state and the client size; only Curve falls out of the
// switch to the drawing below, while Cross and Text paint and return.
void CFilePreviewWnd::Paint(Dc& dc, const Rect& client, const PreviewState& state) {
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    const Thumbnail t = BuildThumbnail(state, client);
    switch (t.kind) {
    case Thumbnail::Kind::Cross:
        DrawCross(dc, client);
        return;
    case Thumbnail::Kind::Text: {
        dc.SetBkMode(TRANSPARENT);
        Rect r = client;
        dc.DrawText(t.text, &r, DT_LEFT | DT_TOP);
        return;
    }
    case Thumbnail::Kind::Curve:
        break;
    }
    // Both axes start at the shared origin and each ends in an arrowhead polyline, drawn with a
    // one-pixel black pen.
    dc.SelectObject(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
    dc.MoveTo(t.origin);
    dc.LineTo(t.loadAxisEnd);
    dc.Polyline(t.loadArrow.data(), static_cast<int>(t.loadArrow.size()));
    dc.MoveTo(t.origin);
    dc.LineTo(t.settleAxisEnd);
    dc.Polyline(t.settleArrow.data(), static_cast<int>(t.settleArrow.size()));
    constexpr int r = kThumbnailCircleRadius;
    // The first point only sets the pen position, so n points give n-1 segments and n-1 circles:
    // with points p0, p1, p2 the pen moves to p0, then draws to p1 and circles it, then to p2 and
    // circles it.
    for (std::size_t i = 0; i < t.points.size(); ++i) {
        const Point p = t.points[i];
        if (i == 0) {
            dc.MoveTo(p);
            continue;
        }
        dc.LineTo(p);
        dc.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
    }
}

} // namespace kpx
