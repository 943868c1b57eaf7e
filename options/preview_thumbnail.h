// The options dialog's thumbnail of a printed page: paper, margins, table rows, curve icons,
// page-number place, header and footer, drawn from the working page setup and print options.
#pragma once

#include "platform/gdi_types.h"
#include "record/settings_records.h"

namespace kpx {

class Dc;

// Draws the thumbnail into area (the preview area). Integer arithmetic throughout, divisions
// truncating toward zero. A paper width or height of 0 or less (stored values are taken
// unchanged) draws the frame and no paper.
void DrawPagePreview(Dc& dc, Rect area, const PAGE_SETUP& setup, const PRINT_OPTIONS& options);

enum class CurveIcon { Qs, Slgt, SlgQ };

// One curve icon in a cell of the curve area; aspect is the print options' (1 is "1 : 1").
void DrawCurveIcon(Dc& dc, Rect cell, CurveIcon icon, int aspect);

} // namespace kpx
