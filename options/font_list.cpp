// The font list's faces, order and checks.
#include "options/font_list.h"

#include <algorithm>
#include <cctype>

#include "platform/font_faces.h"
#include "platform/gbk_text.h"

namespace kpx {

// A linear scan through FlagsOf keeps names unique; a repeated name is ignored, so the flags given
// first stay.
void FontMap::AddFont(std::string_view name, int flags) {
    if (FlagsOf(name) < 0) {
        m_faces.emplace_back(std::string(name), CFontObj(flags));
    }
}

int FontMap::FlagsOf(std::string_view name) const {
    for (const auto& [face, obj] : m_faces) {
        if (face == name) {
            return obj.Flags();
        }
    }
    // -1 lies outside the flag values EnumFonts passes (0, 1, 2).
    return -1;
}

const std::vector<std::string>& SubstitutedWindowFaces() {
    // Built once on the first call and cached; only names that ClassifyFace reports as known are
    // kept.
    static const std::vector<std::string> faces = [] {
        std::vector<std::string> known;
        for (const char* name : {"宋体", "新宋体", "黑体", "楷体_GB2312", "仿宋_GB2312",
                                 "Times New Roman", "Arial", "Courier New"}) {
            if (ClassifyFace(name, 1, 0).known) {
                known.emplace_back(name);
            }
        }
        return known;
    }();
    return faces;
}

FontMap EnumFonts(const std::vector<EnumeratedFace>& screen, bool screenOk,
                  const std::vector<EnumeratedFace>& printer) {
    FontMap map;
    for (const EnumeratedFace& face : screen) {
        if (!face.raster) {
            map.AddFont(face.name, face.trueType ? CFontObj::kTrueType : CFontObj::kNone);
        }
    }
    if (screenOk) {
        for (const EnumeratedFace& face : printer) {
            if (!face.trueType) {
                map.AddFont(face.name, CFontObj::kPrinter);
            }
        }
    }
    // Added last, so a substituted face the screen already listed keeps its screen flags rather
    // than TrueType.
    for (const std::string& face : SubstitutedWindowFaces()) {
        map.AddFont(face, CFontObj::kTrueType);
    }
    return map;
}

namespace {

bool BeginsChinese(const std::string& gbk) {
    // Tests only the first byte, unsigned, so a name whose Chinese characters come later still
    // sorts as non-Chinese.
    return !gbk.empty() && static_cast<unsigned char>(gbk.front()) >= 0xA1;
}

// Byte-wise, unsigned, as the multibyte comparison of the names' GBK bytes.
bool GbkLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::vector<std::string> OrderFontNames(const FontMap& map) {
    std::vector<std::string> names;
    // Kept parallel to names, index for index, so each comparison uses the GBK form without
    // converting again; empty names are skipped as well.
    std::vector<std::string> bytes; // the GBK form of each listed name
    for (const auto& [face, obj] : map.Faces()) {
        if (face.empty() || face.front() == '@') {
            continue;
        }
        std::string gbk = Utf8ToGbk(face);
        if (BeginsChinese(gbk)) {
            // Each Chinese-led face goes to the very front, so these faces end up in reverse order
            // of addition: A then B lists as B, A.
            names.insert(names.begin(), face);
            bytes.insert(bytes.begin(), std::move(gbk));
            continue;
        }
        std::size_t at = names.size();
        // Chinese-led entries at the top are passed over; for "Times New Roman" then "Arial",
        // Arial sorts before Times and is inserted at Times's index.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (!BeginsChinese(bytes[i]) && GbkLess(gbk, bytes[i])) {
                at = i;
                break;
            }
        }
        names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), face);
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::move(gbk));
    }
    return names;
}

std::string ValidateFontText(std::string_view text, bool itemSelected,
                             const std::vector<std::string>& items, std::string_view remembered) {
    // A selected item is kept as it stands, without checking the items list.
    if (itemSelected) {
        return std::string(text);
    }
    for (const std::string& item : items) {
        // Case folding is per byte with tolower, so only single-byte letters fold; multibyte names
        // must match exactly.
        if (EqualNoCase(item, text)) {
            return std::string(text);
        }
    }
    return std::string(remembered);
}

std::string TipFaceName(std::string_view name) {
    // Characters, not bytes: count UTF-8 lead bytes.
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A byte not of the form 10xxxxxx starts a character; when the 32nd one starts at i, the
        // name is cut just before it, so 40 ASCII letters give 31.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) {
            if (count == 31) {
                return std::string(name.substr(0, i));
            }
            ++count;
        }
    }
    return std::string(name);
}

Point TipOrigin(const Rect& popupScreenRect, const Rect& itemScreenRect) {
    // 5 pixels right of the popup, on the item's top edge.
    return {popupScreenRect.right + 5, itemScreenRect.top};
}

Rect TipWindowRect(int x, int y, Size textExtent) {
    // Example: x 100, y 50 and an extent of 60 x 12 give (96, 50, 164, 70).
    return {x - 4, y, x - 4 + textExtent.cx + 8, y + textExtent.cy + 8};
}

} // namespace kpx
