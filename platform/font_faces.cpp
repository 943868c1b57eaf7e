// The face-name table and the role candidates.
#include "platform/font_faces.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/dc_types.h"

namespace kpx {

namespace {

struct KnownFace {
    std::string_view name; // lower case
    FaceRole role;
};

// ClassifyFace matches the lowered request against these names exactly, and std::tolower leaves
// non-ASCII bytes as they are in the default C locale. The Chinese names must therefore match byte
// for byte, while the Latin ones ignore case.
constexpr std::array kKnownFaces = {
    KnownFace{"times new roman", FaceRole::Serif},
    KnownFace{"times", FaceRole::Serif},
    KnownFace{"ms serif", FaceRole::Serif},
    KnownFace{"roman", FaceRole::Serif},
    KnownFace{"georgia", FaceRole::Serif},
    KnownFace{"book antiqua", FaceRole::Serif},
    KnownFace{"garamond", FaceRole::Serif},
    KnownFace{"arial", FaceRole::Sans},
    KnownFace{"arial narrow", FaceRole::Sans},
    KnownFace{"arial black", FaceRole::Sans},
    KnownFace{"helvetica", FaceRole::Sans},
    KnownFace{"ms sans serif", FaceRole::Sans},
    KnownFace{"microsoft sans serif", FaceRole::Sans},
    KnownFace{"ms shell dlg", FaceRole::Sans},
    KnownFace{"ms shell dlg 2", FaceRole::Sans},
    KnownFace{"system", FaceRole::Sans},
    KnownFace{"small fonts", FaceRole::Sans},
    KnownFace{"tahoma", FaceRole::Sans},
    KnownFace{"verdana", FaceRole::Sans},
    KnownFace{"segoe ui", FaceRole::Sans},
    KnownFace{"courier new", FaceRole::Mono},
    KnownFace{"courier", FaceRole::Mono},
    KnownFace{"fixedsys", FaceRole::Mono},
    KnownFace{"terminal", FaceRole::Mono},
    KnownFace{"lucida console", FaceRole::Mono},
    KnownFace{"宋体", FaceRole::CjkSerif},
    KnownFace{"simsun", FaceRole::CjkSerif},
    KnownFace{"新宋体", FaceRole::CjkSerif},
    KnownFace{"nsimsun", FaceRole::CjkSerif},
    KnownFace{"宋体-18030", FaceRole::CjkSerif},
    KnownFace{"楷体_gb2312", FaceRole::CjkSerif},
    KnownFace{"楷体", FaceRole::CjkSerif},
    KnownFace{"kaiti", FaceRole::CjkSerif},
    KnownFace{"kaiti_gb2312", FaceRole::CjkSerif},
    KnownFace{"仿宋_gb2312", FaceRole::CjkSerif},
    KnownFace{"仿宋", FaceRole::CjkSerif},
    KnownFace{"fangsong", FaceRole::CjkSerif},
    KnownFace{"fangsong_gb2312", FaceRole::CjkSerif},
    KnownFace{"隶书", FaceRole::CjkSerif},
    KnownFace{"lisu", FaceRole::CjkSerif},
    KnownFace{"华文宋体", FaceRole::CjkSerif},
    KnownFace{"华文楷体", FaceRole::CjkSerif},
    KnownFace{"华文仿宋", FaceRole::CjkSerif},
    KnownFace{"细明体", FaceRole::CjkSerif},
    KnownFace{"新细明体", FaceRole::CjkSerif},
    KnownFace{"mingliu", FaceRole::CjkSerif},
    KnownFace{"pmingliu", FaceRole::CjkSerif},
    KnownFace{"黑体", FaceRole::CjkSans},
    KnownFace{"simhei", FaceRole::CjkSans},
    KnownFace{"微软雅黑", FaceRole::CjkSans},
    KnownFace{"microsoft yahei", FaceRole::CjkSans},
    KnownFace{"幼圆", FaceRole::CjkSans},
    KnownFace{"youyuan", FaceRole::CjkSans},
    KnownFace{"华文细黑", FaceRole::CjkSans},
    KnownFace{"华文黑体", FaceRole::CjkSans},
};

// These are the four charsets treated as Chinese, Japanese or Korean. Each of them turns a Latin
// role into its CJK counterpart in ClassifyFace.
bool IsCjkCharset(int charSet) {
    return charSet == GB2312_CHARSET || charSet == CHINESEBIG5_CHARSET ||
           charSet == SHIFTJIS_CHARSET || charSet == HANGUL_CHARSET;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

void ForEachKnownFace(const std::function<void(std::string_view, FaceRole)>& visit) {
    for (const KnownFace& k : kKnownFaces) {
        visit(k.name, k.role);
    }
}

bool IsCjkRole(FaceRole role) {
    return role == FaceRole::CjkSerif || role == FaceRole::CjkSans || role == FaceRole::CjkMono;
}

// A Latin role maps to the CJK role of the same style. The CJK roles come back unchanged.
FaceRole CjkFallbackRole(FaceRole role) {
    switch (role) {
    case FaceRole::Serif:
        return FaceRole::CjkSerif;
    case FaceRole::Mono:
        return FaceRole::CjkMono;
    case FaceRole::Sans:
        return FaceRole::CjkSans;
    default:
        return role;
    }
}

// A table hit sets known and decides the role outright. Otherwise the charset is checked before
// the family bits, so an unknown face with GB2312_CHARSET is CjkSerif whatever its family.
FaceChoice ClassifyFace(std::string_view face, int charSet, int pitchAndFamily) {
    FaceChoice choice;
    const std::string name = Lower(face);
    auto it = std::find_if(kKnownFaces.begin(), kKnownFaces.end(),
                           [&](const KnownFace& k) { return k.name == name; });
    if (it != kKnownFaces.end()) {
        choice.role = it->role;
        choice.known = true;
    } else if (IsCjkCharset(charSet)) {
        choice.role = FaceRole::CjkSerif;
    } else if ((pitchAndFamily & 0xF0) == FF_ROMAN) {
        choice.role = FaceRole::Serif;
    } else if ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 0x3) == FIXED_PITCH) {
        choice.role = FaceRole::Mono;
    } else {
        choice.role = FaceRole::Sans;
    }
    // This also applies to table hits: "Arial" with GB2312_CHARSET is found as Sans, becomes
    // CjkSans, and keeps known true.
    if (IsCjkCharset(charSet) && !IsCjkRole(choice.role)) {
        choice.role = CjkFallbackRole(choice.role);
    }
    return choice;
}

// The arrays are static, so the returned spans stay valid for the whole run.
std::span<const std::string_view> RoleCandidates(FaceRole role) {
    static constexpr std::array<std::string_view, 4> kSerif = {
        "Liberation Serif", "Times New Roman", "DejaVu Serif", "Noto Serif"};
    static constexpr std::array<std::string_view, 4> kSans = {"Liberation Sans", "Arial",
                                                              "DejaVu Sans", "Noto Sans"};
    static constexpr std::array<std::string_view, 4> kMono = {"Liberation Mono", "Courier New",
                                                              "DejaVu Sans Mono", "Noto Sans Mono"};
    static constexpr std::array<std::string_view, 5> kCjkSerif = {
        "Noto Serif CJK SC", "Source Han Serif SC", "AR PL UMing CN", "SimSun", "Noto Sans CJK SC"};
    static constexpr std::array<std::string_view, 5> kCjkSans = {
        "Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Zen Hei", "SimHei",
        "Droid Sans Fallback"};
    static constexpr std::array<std::string_view, 3> kCjkMono = {
        "Noto Sans Mono CJK SC", "Noto Sans CJK SC", "WenQuanYi Zen Hei Mono"};
    switch (role) {
    case FaceRole::Serif:
        return kSerif;
    case FaceRole::Sans:
        return kSans;
    case FaceRole::Mono:
        return kMono;
    case FaceRole::CjkSerif:
        return kCjkSerif;
    case FaceRole::CjkSans:
        return kCjkSans;
    case FaceRole::CjkMono:
        return kCjkMono;
    }
    // This is reached only by a FaceRole value outside the six named ones, and it yields an empty
    // span.
    return {};
}

// The Latin roles return an empty span, so a caller adds no half-width family before them.
std::span<const std::string_view> HalfWidthCandidates(FaceRole role) {
    // Latin-only faces for the serif role, so that the Chinese characters keep their Song
    // family; the sans role's mono sibling has the same ideographs as its family.
    static constexpr std::array<std::string_view, 2> kSerif = {"Inconsolata",
                                                               "M PLUS Code Latin 50"};
    static constexpr std::array<std::string_view, 3> kSans = {
        "Noto Sans Mono CJK SC", "WenQuanYi Zen Hei Mono", "Inconsolata"};
    switch (role) {
    case FaceRole::CjkSerif:
        return kSerif;
    case FaceRole::CjkSans:
    case FaceRole::CjkMono:
        return kSans;
    default:
        return {};
    }
}

// The first advance may be off by up to half a pixel from size / 2. At 13 px, 6 and 7 both pass,
// and 5.5 would also pass at 12 px. Every other character must then equal that first advance
// exactly, compared as doubles.
bool IsHalfWidthAt(const std::function<double(char)>& advance, int pixelSize) {
    const double first = advance(kHalfWidthChars.front());
    if (std::abs(first - pixelSize / 2.0) > 0.5) {
        return false;
    }
    return std::all_of(kHalfWidthChars.begin(), kHalfWidthChars.end(),
                       [&](char c) { return advance(c) == first; });
}

double WeightedAverageCharWidth(const std::function<double(char)>& advance) {
    // Per mille frequencies of the classic average-width definition, 'a' to 'z', then space.
    static constexpr std::array<int, 26> kLetters = {64, 14, 27, 35, 100, 20, 14, 42, 63,
                                                     3,  6,  35, 20, 56,  56, 17, 4,  49,
                                                     56, 71, 31, 10, 18,  3,  18, 2};
    // The weights (166 for the space and 834 across the letters) add up to exactly 1000. If every
    // advance is w, the result is therefore w; for example, all advances of 7 give 7000 / 1000 =
    // 7.
    double sum = 166.0 * advance(' ');
    for (int i = 0; i < 26; ++i) {
        // Index i is the frequency of the letter 'a' + i; index 4, weight 100, is 'e'.
        sum += kLetters[static_cast<std::size_t>(i)] * advance(static_cast<char>('a' + i));
    }
    return sum / 1000.0;
}

} // namespace kpx
