// A small reader of Windows metafiles for the export tests, written from the documented layout.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gbk_text.h"

namespace kpx::test {

// Record function numbers matched against WmfRecordView::function by the helpers below.
enum : std::uint16_t {
    kWmfSetBkColor = 0x0201,
    kWmfSetTextColor = 0x0209,
    kWmfSetMapMode = 0x0103,
    kWmfSetWindowOrg = 0x020B,
    kWmfSetWindowExt = 0x020C,
    kWmfCreatePen = 0x02FA,
    kWmfCreateFont = 0x02FB,
    kWmfCreateBrush = 0x02FC,
    kWmfTextOut = 0x0521,
    kWmfExtTextOut = 0x0A32,
};

// One record without its size and function words: `words` holds only the parameters, so Param(0)
// is the first parameter.
struct WmfRecordView {
    std::uint16_t function = 0;
    std::vector<std::uint16_t> words;
    // Sign-extends the 16-bit word, so coordinates and heights below zero read back negative. at()
    // throws when a record is shorter than expected.
    int Param(std::size_t i) const { return static_cast<std::int16_t>(words.at(i)); }
    // A colour spans two words, the low one first.
    std::uint32_t Colour(std::size_t i) const { return words.at(i) | (words.at(i + 1) << 16); }
    // Unpacks `count` bytes from little-endian words starting at `fromWord`: byte 2k is the low
    // half of a word and byte 2k+1 the high half.
    std::string Bytes(std::size_t fromWord, std::size_t count) const {
        std::string s;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint16_t w = words.at(fromWord + k / 2);
            s.push_back(static_cast<char>(k % 2 == 0 ? (w & 0xFF) : (w >> 8)));
        }
        return s;
    }
};

struct WmfPicture {
    bool placeable = false;
    int box[4] = {}; // left, top, right, bottom
    int unitsPerInch = 0;
    std::vector<WmfRecordView> records;
    bool complete = false; // ends with META_EOF exactly at the end
};

// u16 returns 0 past the end of the buffer, so a truncated file ends the loop below instead of
// reading outside it.
inline WmfPicture ReadWmf(const std::vector<std::uint8_t>& b) {
    auto u16 = [&](std::size_t at) -> std::uint16_t {
        return at + 1 < b.size() ? static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)) : 0;
    };
    auto u32 = [&](std::size_t at) {
        return u16(at) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
    };
    WmfPicture p;
    std::size_t at = 0;
    // When the first four bytes carry that key, a header of 22 bytes precedes the standard one.
    // The box comes from bytes 6 to 13 and the units per inch from byte 14.
    if (u32(0) == 0x9AC6CDD7) {
        p.placeable = true;
        for (int i = 0; i < 4; ++i)
            p.box[i] = static_cast<std::int16_t>(u16(6 + 2 * i));
        p.unitsPerInch = u16(14);
        at = 22;
    }
    // Skips the 18-byte standard header to the first record.
    at += 18;
    while (at + 6 <= b.size()) {
        const std::uint32_t words = u32(at);
        // A record's size counts its own six bytes of size and function, so fewer than 3 words is
        // malformed. Stopping here also avoids looping forever on a size of 0.
        if (words < 3)
            break;
        WmfRecordView r;
        r.function = u16(at + 4);
        // The parameters start at word 3, after the 32-bit size and the 16-bit function.
        for (std::uint32_t i = 3; i < words; ++i)
            r.words.push_back(u16(at + 2 * i));
        at += 2 * static_cast<std::size_t>(words);
        // Function 0 ends the picture. It counts as complete only if nothing follows it.
        if (r.function == 0) {
            p.complete = at == b.size();
            break;
        }
        p.records.push_back(std::move(r));
    }
    return p;
}

// The GBK bytes of every text output, in order.
inline std::vector<std::string> WmfTexts(const WmfPicture& p) {
    std::vector<std::string> out;
    for (const WmfRecordView& r : p.records) {
        if (r.function == kWmfTextOut) {
            // For a plain text output, parameter 0 is the byte count and the text starts at word
            // 1.
            out.push_back(r.Bytes(1, static_cast<std::size_t>(r.Param(0))));
        } else if (r.function == kWmfExtTextOut && r.Param(2) > 0) {
            // For extended text output, parameter 2 is the count and parameter 3 the options. When
            // either option bit masked by 0x6 is set, a four-word rectangle comes before the
            // string, which then starts at word 8 instead of word 4.
            const bool rect = (r.Param(3) & 0x6) != 0;
            out.push_back(r.Bytes(rect ? 8 : 4, static_cast<std::size_t>(r.Param(2))));
        }
    }
    return out;
}

inline std::vector<std::string> WmfUtf8Texts(const WmfPicture& p) {
    std::vector<std::string> out;
    for (const std::string& gbk : WmfTexts(p))
        out.push_back(GbkToUtf8(gbk));
    return out;
}

// The colours of every pen, brush, text and background, in order.
inline std::vector<std::uint32_t> WmfColours(const WmfPicture& p) {
    std::vector<std::uint32_t> out;
    for (const WmfRecordView& r : p.records) {
        // The colour sits after the pen's style and width words at word 3, after the brush's style
        // word at word 1, and first for the text and background colours.
        if (r.function == kWmfCreatePen)
            out.push_back(r.Colour(3));
        else if (r.function == kWmfCreateBrush)
            out.push_back(r.Colour(1));
        else if (r.function == kWmfSetTextColor || r.function == kWmfSetBkColor)
            out.push_back(r.Colour(0));
    }
    return out;
}

inline bool IsBlackOrWhite(std::uint32_t colour) {
    return colour == 0 || colour == 0xFFFFFF;
}

inline bool WmfMonochrome(const WmfPicture& p) {
    const std::vector<std::uint32_t> colours = WmfColours(p);
    // A picture with no colour records counts as monochrome, since all_of holds on an empty list.
    return std::all_of(colours.begin(), colours.end(), IsBlackOrWhite);
}

struct WmfFont {
    int height = 0;
    int weight = 0;
    int charSet = 0;
    std::string face;
};

inline std::vector<WmfFont> WmfFonts(const WmfPicture& p) {
    std::vector<WmfFont> out;
    for (const WmfRecordView& r : p.records) {
        if (r.function != kWmfCreateFont)
            continue;
        WmfFont f;
        f.height = r.Param(0);
        f.weight = r.Param(4);
        // The face name starts at word 9, is read as 32 bytes and cut at its first NUL. The
        // character set is the high byte of word 6.
        f.charSet = r.words.at(6) >> 8;
        std::string face = r.Bytes(9, 32);
        face.resize(face.find('\0') == std::string::npos ? face.size() : face.find('\0'));
        f.face = face;
        out.push_back(f);
    }
    return out;
}

} // namespace kpx::test
