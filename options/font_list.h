// CFontCombo's list without Qt: the face map with its type flags, the order of the names, the
// check of a typed name and the preview tip's place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi_types.h"

namespace kpx {

// The value kept for one face name.
class CFontObj {
public:
    enum : int { kNone = 0, kTrueType = 1, kPrinter = 2 };
    explicit CFontObj(int flags = kNone) : m_flags(flags) {}
    int Flags() const { return m_flags; }

private:
    int m_flags;
};

// A face as the system enumerates it.
struct EnumeratedFace {
    std::string name; // UTF-8
    bool raster = false;
    bool trueType = false; // scalable outlines
};

class FontMap {
public:
    // Only a face the map does not hold yet is added: the first flags found win.
    void AddFont(std::string_view name, int flags);
    // The flags of a face; -1 when the map does not hold it.
    int FlagsOf(std::string_view name) const;
    // In the order the faces were added.
    const std::vector<std::pair<std::string, CFontObj>>& Faces() const { return m_faces; }

private:
    std::vector<std::pair<std::string, CFontObj>> m_faces;
};

// The screen's faces (raster faces skipped, TrueType flagged), then, when the screen was
// enumerated and a printer lists any, the printer's device faces that are not TrueType (flags
// 2), then the Windows faces the program's font substitution serves, so that the stored
// defaults ("宋体", "Times New Roman", ...) can be picked again. This platform has no printer
// fonts: the Qt side passes none.
FontMap EnumFonts(const std::vector<EnumeratedFace>& screen, bool screenOk,
                  const std::vector<EnumeratedFace>& printer);

// The Windows faces listed besides the installed ones.
const std::vector<std::string>& SubstitutedWindowFaces();

// The list's order: "@" faces skipped; a face whose first GBK byte is 0xA1 or above goes to the
// top, above those already there; any other goes before the first listed face that also
// begins below 0xA1 and whose GBK bytes sort after its own, or at the end.
std::vector<std::string> OrderFontNames(const FontMap& map);

// ValidateText: the text to keep in the box. A selected item, or a text equal to an item
// (ignoring case), stays; anything else gives the text remembered when the box got the focus.
std::string ValidateFontText(std::string_view text, bool itemSelected,
                             const std::vector<std::string>& items, std::string_view remembered);

// The tip's font face: at most 31 characters of the name.
std::string TipFaceName(std::string_view name);
// Where the tip sits: beside the popup's right edge, level with the highlighted item's own
// rectangle (screen coordinates), whether the list opens below or above the box.
Point TipOrigin(const Rect& popupScreenRect, const Rect& itemScreenRect);
// The tip window for a text of that extent shown at (x, y): (x - 4, y), extent + 8 each way.
Rect TipWindowRect(int x, int y, Size textExtent);

} // namespace kpx
