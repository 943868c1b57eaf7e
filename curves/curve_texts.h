// The texts a curve shows: titles, axis names, labels, the readout and the mark values.
#pragma once

#include <string>
#include <string_view>

namespace kpx {

// printf into a string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The curve names of the Q-s view and its kPa and uplift forms; the suffix of every title.
std::string_view QsCurveName(bool uplift, bool kPa);
inline constexpr std::string_view kCurveTitleSuffix = "曲线";
// "U (kPa)", "U (kN)", "p (kPa)" or "Q (kN)".
std::string_view LoadAxisName(bool uplift, bool kPa);
// "s (mm)", or "δ(mm)" for uplift.
std::string_view DisplacementAxisName(bool uplift);
std::string_view LoadUnit(bool kPa); // "kN" or "kPa"

// The displacement label of division i (0 to 50) of the axis.
std::string DisplacementLabel(int i, double start, double range);
// The status-bar readout of the load views: "%dkN  %6.2fmm" or "%dkPa  %6.2fmm".
std::string LoadReadout(int load, double settlement, bool kPa);

// A mark's labels: the load on the horizontal guide line, the settlement below it, and with a
// symbol its letter and subscript before the load and the letter "s" before the settlement.
struct MarkTexts {
    std::string load;
    std::string settlement;
    std::string symbol;    // empty for index 0
    std::string subscript; // empty when the symbol has none
    bool withSymbol = false;
};
// symbolIndex outside 0..6 counts as 0.
MarkTexts MakeMarkTexts(double load, double settlement, int symbolIndex, bool kPa);

} // namespace kpx
