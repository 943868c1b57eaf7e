// The program's two toolbars.
#pragma once

#include "platform/menu_data.h"

namespace kpx {

// Toolbar 128: new test, open, save, print preview, print.
const ToolbarData& FileToolbar();
// Toolbar 134: the table and curve commands; its button 32772 is the zoom box's place.
const ToolbarData& CurveToolbar();

} // namespace kpx
