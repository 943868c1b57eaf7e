// The item record through which cells are set and read, its mask and state bits, and the
// end-of-edit notice that embeds it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dc_types.h"

namespace kpx {

// Cell state bits.
enum : unsigned {
    GIS_FOCUSED = 0x01,
    GIS_SELECTED = 0x02,
    GIS_DROPHILITED = 0x04,
    GIS_READONLY = 0x08,
};

// Mask bits: which fields of a GRID_ITEM are set or wanted. Only the low byte counts.
enum : unsigned {
    GIF_TEXT = 0x01,
    GIF_IMAGE = 0x02,
    GIF_PARAM = 0x04,
    GIF_STATE = 0x08,
    GIF_BKCLR = 0x10,
    GIF_FGCLR = 0x20,
    GIF_FORMAT = 0x40,
    GIF_FONT = 0x80,
};

// The order of the fields is that of the notice layout.
struct GRID_ITEM {
    int row = 0;
    int col = 0;
    unsigned mask = 0;
    unsigned state = 0;
    unsigned format = 0; // DT_ flags
    std::string text;    // UTF-8
    int image = -1;
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF fgColor = CLR_DEFAULT;
    std::uint32_t param = 0; // in the end-of-edit notice: the key that ended the edit
    LogFont font;
};

// The header of a notice: who sent it and what it is.
struct NMHDR {
    const void* hwndFrom = nullptr;
    unsigned idFrom = 0;
    unsigned code = 0;
};

// The end-of-edit notice from the in-place editor to its grid: row, column, mask
// GIF_TEXT | GIF_PARAM, the final text and the end key are set.
struct GRID_DISPINFO {
    NMHDR hdr;
    GRID_ITEM item;
};

} // namespace kpx
