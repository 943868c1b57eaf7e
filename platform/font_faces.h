// What the Windows face names the program asks for stand for, and where to find them here.
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace kpx {

enum class FaceRole { Serif, Sans, Mono, CjkSerif, CjkSans, CjkMono };

struct FaceChoice {
    FaceRole role = FaceRole::Sans;
    bool known = false; // the name is one of the Windows faces in the table
};

// Known names ("Times New Roman", "宋体", "SimHei", "楷体_GB2312", "MS Sans Serif", ...)
// give their role. An empty or unknown name falls back on the charset and the family bits
// (FF_ROMAN serif, FF_MODERN or fixed pitch mono, otherwise sans). A Chinese, Japanese or
// Korean charset asked of a Latin face picks the CJK role, as the font mapper lets the
// charset outweigh the name.
FaceChoice ClassifyFace(std::string_view face, int charSet, int pitchAndFamily);

// Every name in the table (lower case where the name has case) with its role.
void ForEachKnownFace(const std::function<void(std::string_view name, FaceRole role)>& visit);

bool IsCjkRole(FaceRole role);
// The CJK role whose glyphs fill in for a Latin role's missing characters.
FaceRole CjkFallbackRole(FaceRole role);

// Installed families that can play a role, most preferred first: Liberation for the Latin
// faces (metric-compatible with the Windows ones), Noto CJK SC for the Chinese ones.
std::span<const std::string_view> RoleCandidates(FaceRole role);

// The characters tables write numbers with. The Windows Chinese faces give each of them
// exactly half an em, so that columns of "%6.2f" readings line up digit under digit.
inline constexpr std::string_view kHalfWidthChars = "0123456789 .-";

// Families whose half-width characters are all half an em, most preferred first: one goes
// before a Chinese role's family whose own are not, to supply them (the Chinese characters
// still come from the Chinese family). Empty for the Latin roles.
std::span<const std::string_view> HalfWidthCandidates(FaceRole role);

// Whether every one of kHalfWidthChars advances by the same amount at a pixel size, and that
// amount is half the size rounded either way (6 at 12 px, 6 or 7 at 13 px).
bool IsHalfWidthAt(const std::function<double(char)>& advance, int pixelSize);

// The average character width as the classic font tables define it: the advances of 'a' to
// 'z' and the space weighted by their frequency in English text.
double WeightedAverageCharWidth(const std::function<double(char)>& advance);

} // namespace kpx
