// Function numbers and fixed values of the Windows-metafile records the writer produces.
#pragma once

#include <cstdint>

namespace kpx::wmf {

// Function numbers that the writer puts in each record's function field, and fixed values for the
// file's headers, as the Windows metafile format defines them; the writer takes every record
// number from this enum and builds the placeable header and META_HEADER from the constants below.
enum : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_EXTTEXTOUT = 0x0A32,
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint16_t kMemoryMetafile = 1;
// META_HEADER's size in 16-bit words, which is 18 bytes.
constexpr std::uint16_t kHeaderWords = 9;
constexpr std::uint16_t kVersion300 = 0x0300;
// The placeable header's size in bytes; it comes before META_HEADER.
constexpr int kPlaceableBytes = 22;
// The fixed width of a font record's face-name field; shorter names are padded to it.
constexpr int kFaceNameBytes = 32;

} // namespace kpx::wmf
