// The program's toolbar tables: button commands in order with their bitmap images.
#include "resources/kpx_toolbars.h"

#include "platform/command_ids.h"

namespace kpx {

namespace {

// The second argument is the image index in the bitmap. Separators take no image, so the indices
// run 0 to 4 without gaps.
constexpr ToolbarButton kFileButtons[] = {
    ToolButton(ID_NEW_TEST, 0),           ToolButton(ID_FILE_OPEN, 1),
    ToolButton(ID_FILE_SAVE, 2),          ToolSeparator(),
    ToolButton(ID_FILE_PRINT_PREVIEW, 3), ToolButton(ID_FILE_PRINT, 4),
};

// Nine buttons use images 0 to 8 in order, so inserting a button shifts every later index.
constexpr ToolbarButton kCurveButtons[] = {
    ToolButton(ID_ADD_UNLOADING, 0),
    ToolButton(ID_INSERT_READING, 1),
    ToolButton(ID_DELETE_READING, 2),
    ToolSeparator(),
    ToolButton(ID_EXPORT_IMAGE, 3),
    ToolButton(ID_SET_COORDINATES, 4),
    ToolButton(ID_CURVE_SHIFT, 5),
    ToolButton(ID_CURVE_INVERT, 6),
    ToolSeparator(),
    ToolButton(ID_ZOOM_BOX, 7),
    ToolButton(ID_FIT_WINDOW, 8),
};

constexpr ToolbarData kFileToolbar{IDR_FILE_TOOLBAR, 21, 20, kFileButtons};
constexpr ToolbarData kCurveToolbar{IDR_CURVE_TOOLBAR, 21, 20, kCurveButtons};

} // namespace

// Both accessors return references to static tables.
const ToolbarData& FileToolbar() {
    return kFileToolbar;
}
const ToolbarData& CurveToolbar() {
    return kCurveToolbar;
}

} // namespace kpx
