// One line of curve text placed by the device's text alignment, as DrawText would place it.
#pragma once

#include <string_view>

#include "platform/gdi_types.h"

namespace kpx {

class Dc;

// format: DT_LEFT, DT_CENTER or DT_RIGHT, with DT_VCENTER for a line centred in the
// rectangle (else its top is the rectangle's top). The anchor goes out with the alignment,
// so a metafile player places the text by its own font's widths instead of ours: right-aligned
// labels end where they should, whatever face the player substitutes.
void DrawTextLine(Dc& dc, std::string_view text, const Rect& rect, unsigned format);

} // namespace kpx
