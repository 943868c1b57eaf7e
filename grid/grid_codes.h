// Key, mouse-flag, edit-style and notification codes of the grid, with their classic values.
#pragma once

// The scroll codes (SB_...) and bar names live with the scroll-bar control.
#include "grid/sheet_scroll_bar.h"

namespace kpx {

// Virtual keys; a typed character is passed as its code point, so '0' is 0x30.
enum : unsigned {
    VK_LBUTTON = 0x01,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
};

// Button and key flags of the mouse messages.
enum : unsigned {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
};

// Window and edit-control styles the grid passes on.
enum : unsigned {
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_BORDER = 0x00800000,
    WS_TABSTOP = 0x00010000,
    ES_LEFT = 0x0000,
    ES_CENTER = 0x0001,
    ES_RIGHT = 0x0002,
    ES_AUTOHSCROLL = 0x0080,
};

// The notification code of the end-of-edit notice (LVN_FIRST - 10).
constexpr unsigned LVN_ENDLABELEDITA = 0xFFFFFF96u;

// Grid-line modes.
enum : int { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };

// Mouse modes of the input state machine.
enum : int {
    MOUSE_NOTHING = 0,
    MOUSE_SELECT_ALL = 1,
    MOUSE_SELECT_COL = 2,
    MOUSE_SELECT_ROW = 3,
    MOUSE_SELECT_CELLS = 4,
    MOUSE_PREPARE_EDIT = 10,
};

// The control id of the in-place editor.
constexpr unsigned IDC_INPLACE_EDIT = 8;

// The context menu of the detail tables and the grids that show it.
constexpr int IDR_TABLE_CONTEXT_MENU = 104;
constexpr unsigned IDC_LOAD_DETAIL_TABLE = 61451;
constexpr unsigned IDC_UNLOAD_DETAIL_TABLE = 61452;

} // namespace kpx
