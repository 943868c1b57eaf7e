// The program's two toolbars.
#pragma once

#include "platform/menu_data.h"

namespace kpx {

// Toolbar 128: new test, open, save, print preview, print.
const ToolbarData& FileToolbar();
// Toolbar IDR_CURVE_TOOLBAR: the table and curve commands; its button ID_ZOOM_BOX is the zoom box's
// place.
const ToolbarData& CurveToolbar();

} // namespace kpx
