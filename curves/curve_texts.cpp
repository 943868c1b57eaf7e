// The texts a curve shows.
#include "curves/curve_texts.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace kpx {

// Measures on a copy of the argument list first, because a va_list can be walked only once, then
// formats into a buffer one byte longer for the terminating zero. A negative count from a
// formatting error and an empty result both give an empty string.
std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}

std::string_view QsCurveName(bool uplift, bool kPa) {
    if (uplift)
        return "U-δ";
    return kPa ? "p-s" : "Q-s";
}

std::string_view LoadAxisName(bool uplift, bool kPa) {
    if (uplift)
        return kPa ? "U (kPa)" : "U (kN)";
    return kPa ? "p (kPa)" : "Q (kN)";
}

std::string_view DisplacementAxisName(bool uplift) {
    return uplift ? "δ(mm)" : "s (mm)";
}

std::string_view LoadUnit(bool kPa) {
    return kPa ? "kPa" : "kN";
}

// Division i is i fiftieths of the range past the start: i = 10, range 5, start −2 gives 10 × 5 /
// 50 − 2 = −1, printed as " -1.00".
std::string DisplacementLabel(int i, double start, double range) {
    return FormatText("%6.2f", i * range / 50 + start);
}

std::string LoadReadout(int load, double settlement, bool kPa) {
    return kPa ? FormatText("%dkPa  %6.2fmm", load, settlement)
               : FormatText("%dkN  %6.2fmm", load, settlement);
}

MarkTexts MakeMarkTexts(double load, double settlement, int symbolIndex, bool kPa) {
    struct Symbol {
        const char* letter;
        const char* subscript;
    };
    static constexpr Symbol kSymbols[] = {{" 无", ""}, {" Q", "uk"}, {" f", "sp, k"}, {" f", "k"},
                                          {" R", ""},  {" U", "k"},  {" R", "h"}};
    // Index 0 and any index outside the table give plain values with no symbol. A symbol index
    // also prefixes the values with " =" and "  =", so they read after the letters drawn before
    // them.
    const int index = symbolIndex >= 0 && symbolIndex <= 6 ? symbolIndex : 0;
    MarkTexts t;
    t.withSymbol = index != 0;
    // "%5.0f" rounds the load to whole units in a field five wide: 1234.6 gives " 1235 kN".
    const std::string loadText = kPa ? FormatText("%5.0f kPa", load) : FormatText("%5.0f kN", load);
    const std::string settleText = FormatText("%6.2f mm", settlement);
    if (t.withSymbol) {
        t.load = " =" + loadText;
        t.settlement = "  =" + settleText;
        t.symbol = kSymbols[index].letter;
        t.subscript = kSymbols[index].subscript;
    } else {
        t.load = loadText;
        t.settlement = settleText;
    }
    return t;
}

} // namespace kpx
