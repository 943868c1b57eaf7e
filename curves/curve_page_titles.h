// The curve pages' tab titles, by test direction and load unit.
#pragma once

#include <array>
#include <string_view>

namespace kpx {

using CurvePageTitles = std::array<std::string_view, 3>; // Q-s, s-lgt, s-lgQ pages

// The titles the pages are created with.
inline constexpr CurvePageTitles kFirstCurvePageTitles = {"Q-s曲线", "s-lgt曲线", "s-lgQ曲线"};

// direction 2 is an uplift test; a non-zero unit is kPa.
CurvePageTitles CurvePageTitlesFor(int testDirection, int loadUnit);

} // namespace kpx
