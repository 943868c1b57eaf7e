// The curve option pages' control tables and the number rules of their boxes.
#include "options/curve_page_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kpx {

namespace {

using Kind = CurveControlKind;
using Num = CurveNumberKind;

// Builders fill the aggregate positionally (group, label, kind, id, then spin id, number kind,
// min, max) and attach only the accessor their kind uses; the other accessors stay null.
CurveFieldRow Color(const char* group, const char* label, int id,
                    COLORREF& (*field)(GRAPH_SETTINGS&)) {
    CurveFieldRow r{group, label, Kind::Color, id};
    r.colorField = field;
    return r;
}

CurveFieldRow Style(const char* group, int id, int& (*field)(GRAPH_SETTINGS&)) {
    CurveFieldRow r{group, "线型", Kind::LineStyle, id};
    r.intField = field;
    return r;
}

CurveFieldRow Face(const char* group, int id, std::string& (*field)(GRAPH_SETTINGS&)) {
    CurveFieldRow r{group, "字体", Kind::Font, id};
    r.faceField = field;
    return r;
}

// Each number row names both its edit id and its spin id, and FindCurveRow matches either to the
// same row.
CurveFieldRow Number(const char* group, const char* label, int id, int spinId, Num kind, int min,
                     int max, int& (*field)(GRAPH_SETTINGS&)) {
    CurveFieldRow r{group, label, Kind::Number, id, spinId, kind, min, max};
    r.intField = field;
    return r;
}

// Spin ids are unique only within a table: the same spin ids recur across the three tables, and
// each table is searched on its own.
const CurveFieldRow kCurveSetupRows[] = {
    Color("加载曲线", "颜色", 1094,
          [](GRAPH_SETTINGS& g) -> COLORREF& { return g.style.loadColor; }),
    Style("加载曲线", 1080, [](GRAPH_SETTINGS& g) -> int& { return g.style.loadLineStyle; }),
    Number("加载曲线", "粗细", 1089, 1091, Num::Tenths, 1, 20,
           [](GRAPH_SETTINGS& g) -> int& { return g.style.loadLineWidth; }),
    Color("卸载曲线", "颜色", 1095,
          [](GRAPH_SETTINGS& g) -> COLORREF& { return g.style.unloadColor; }),
    Style("卸载曲线", 1083, [](GRAPH_SETTINGS& g) -> int& { return g.style.unloadLineStyle; }),
    Number("卸载曲线", "粗细", 1090, 1092, Num::Tenths, 1, 20,
           [](GRAPH_SETTINGS& g) -> int& { return g.style.unloadLineWidth; }),
    Color("采样点", "颜色", 1096,
          [](GRAPH_SETTINGS& g) -> COLORREF& { return g.style.pointColor; }),
    Number("采样点", "直径", 1087, 1088, Num::Tenths, 0, 40,
           [](GRAPH_SETTINGS& g) -> int& { return g.style.pointDiameter; }),
};

const CurveFieldRow kCoordRows[] = {
    Color("标题", "颜色", 1098, [](GRAPH_SETTINGS& g) -> COLORREF& { return g.layout.titleColor; }),
    Face("标题", 1084, [](GRAPH_SETTINGS& g) -> std::string& { return g.layout.titleFace; }),
    Number("标题", "高度", 1099, 1091, Num::Millimetres, 3, 20,
           [](GRAPH_SETTINGS& g) -> int& { return g.layout.titleFontHeight; }),
    Color("坐标刻度值", "颜色", 1100,
          [](GRAPH_SETTINGS& g) -> COLORREF& { return g.layout.labelColor; }),
    Face("坐标刻度值", 1101, [](GRAPH_SETTINGS& g) -> std::string& { return g.layout.labelFace; }),
    Number("坐标刻度值", "高度", 1102, 1092, Num::Millimetres, 1, 10,
           [](GRAPH_SETTINGS& g) -> int& { return g.layout.labelFontHeight; }),
    Color("坐标线", "颜色", 1103,
          [](GRAPH_SETTINGS& g) -> COLORREF& { return g.layout.axisColor; }),
    Number("坐标线", "粗细", 1104, 1088, Num::Tenths, 1, 20,
           [](GRAPH_SETTINGS& g) -> int& { return g.layout.axisLineWidth; }),
};

// The mark-symbol list edits an int field but has no box, spin or range, so it is built here
// rather than through Number.
CurveFieldRow MarkSymbolRow() {
    CurveFieldRow r{"标记字符", "标记符号", Kind::MarkSymbol, 1103};
    r.intField = [](GRAPH_SETTINGS& g) -> int& { return g.style.markSymbol; };
    return r;
}

const CurveFieldRow kMarkRows[] = {
    Color("标记字符", "颜色", 1100,
          [](GRAPH_SETTINGS& g) -> COLORREF& { return g.style.markValueColor; }),
    Face("标记字符", 1101, [](GRAPH_SETTINGS& g) -> std::string& { return g.style.markFace; }),
    Number("标记字符", "高度", 1102, 1091, Num::Millimetres, 1, 10,
           [](GRAPH_SETTINGS& g) -> int& { return g.style.markFontHeight; }),
    MarkSymbolRow(),
    Color("标记线", "颜色", 1105,
          [](GRAPH_SETTINGS& g) -> COLORREF& { return g.style.markLineColor; }),
    Style("标记线", 1106, [](GRAPH_SETTINGS& g) -> int& { return g.style.markLineStyle; }),
    Number("标记线", "粗细", 1107, 1092, Num::Tenths, 1, 20,
           [](GRAPH_SETTINGS& g) -> int& { return g.style.markLineWidth; }),
    Color("背景颜色", "", 1108, [](GRAPH_SETTINGS& g) -> COLORREF& { return g.layout.backColor; }),
};

// Only the curve-style page carries the point-fill radios.
const CurvePageTable kCurveSetup{"曲线样式", 144, kCurveSetupRows, true};
const CurvePageTable kCoord{"标题和坐标", 150, kCoordRows, false};
const CurvePageTable kMark{"标记和背景", 154, kMarkRows, false};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits-and-sign prefix of a number after the blanks; negative tells the sign.
struct Scanned {
    std::string_view body; // without sign
    bool negative = false;
};

// Skips leading blanks, then consumes at most one sign: "  -12" gives body "12" with negative set,
// while "--1" gives body "-1", which parses to nothing.
Scanned ScanSign(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    Scanned s;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        s.negative = text[i] == '-';
        ++i;
    }
    s.body = text.substr(i);
    return s;
}

// Returns the index just past the run of decimal digits starting at i, or i itself when there are
// none.
std::size_t DigitRun(std::string_view s, std::size_t i) {
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i;
}

} // namespace

const CurvePageTable& CurveSetupTable() {
    return kCurveSetup;
}
const CurvePageTable& CoordPageTable() {
    return kCoord;
}
const CurvePageTable& MarkPageTable() {
    return kMark;
}

// First match wins, testing the edit id and, for rows that have one, the spin id; a spinId of 0
// marks no spin and is skipped.
const CurveFieldRow* FindCurveRow(const CurvePageTable& table, int id) {
    for (const CurveFieldRow& row : table.rows)
        if (row.id == id || (row.spinId != 0 && row.spinId == id))
            return &row;
    return nullptr;
}

double LeadingDecimal(std::string_view text) {
    const Scanned s = ScanSign(text);
    const std::string_view b = s.body;
    std::size_t end = DigitRun(b, 0);
    // A number needs a digit on either side of the point: ".5" and "5." count, while a lone "."
    // gives 0.
    bool digits = end > 0;
    if (end < b.size() && b[end] == '.') {
        const std::size_t frac = DigitRun(b, end + 1);
        digits = digits || frac > end + 1;
        end = frac;
    }
    if (!digits)
        return 0.0;
    // The exponent is taken only when digits follow it, so "1e" and "1e+" parse as 1.
    if (end < b.size() && (b[end] == 'e' || b[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < b.size() && (b[e] == '+' || b[e] == '-'))
            ++e;
        const std::size_t expEnd = DigitRun(b, e);
        if (expEnd > e)
            end = expEnd;
    }
    double value = 0.0;
    // Only the scanned prefix reaches from_chars, so trailing text such as " mm" is ignored; the
    // sign was removed earlier and is reapplied at the end.
    const auto [ptr, ec] = std::from_chars(b.data(), b.data() + end, value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: a huge exponent saturates, a tiny one is 0.
        const std::size_t ePos = b.substr(0, end).find_first_of("eE");
        // Trace: "1e-999" has "-" right after the "e" and gives 0, while "1e999" gives the largest
        // double.
        const bool tiny = ePos != std::string_view::npos && ePos + 1 < end && b[ePos + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    }
    return s.negative ? -value : value;
}

long long LeadingInteger(std::string_view text) {
    const Scanned s = ScanSign(text);
    const std::size_t end = DigitRun(s.body, 0);
    if (end == 0)
        return 0;
    unsigned long long magnitude = 0;
    const auto [ptr, ec] = std::from_chars(s.body.data(), s.body.data() + end, magnitude);
    (void)ptr;
    constexpr unsigned long long kMax = std::numeric_limits<long long>::max();
    // Magnitudes beyond long long saturate by sign; for example, twenty nines give the maximum, or
    // the minimum with a leading "-".
    if (ec == std::errc::result_out_of_range || magnitude > kMax)
        return s.negative ? std::numeric_limits<long long>::min()
                          : std::numeric_limits<long long>::max();
    const auto value = static_cast<long long>(magnitude);
    return s.negative ? -value : value;
}

int CurveValueFromText(const CurveFieldRow& row, std::string_view text) {
    // Heights drop any fraction: "12.7" stops at the point and gives 12, and clamping to a label
    // height's 1..10 then gives 10.
    if (row.number == CurveNumberKind::Millimetres)
        return static_cast<int>(std::clamp<long long>(LeadingInteger(text), row.min, row.max));
    // Clamped before the cast, so a huge number cannot overflow the integer.
    const double tenths = LeadingDecimal(text) * 10.0 + 0.5;
    const double clamped =
        std::clamp(tenths, static_cast<double>(row.min), static_cast<double>(row.max));
    return static_cast<int>(clamped);
}

std::string FormatCurveValue(CurveNumberKind kind, int value) {
    char buf[32];
    char* end = buf;
    // Locale-independent fixed formatting with one decimal: value 5 gives "0.5", value 125 gives
    // "12.5".
    if (kind == CurveNumberKind::Tenths)
        end = std::to_chars(buf, buf + sizeof buf, value / 10.0, std::chars_format::fixed, 1).ptr;
    else
        end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    std::string text(buf, end);
    // Left-pads to four characters as %4 would: "0.5" becomes " 0.5 mm", 12 becomes "  12 mm";
    // longer texts are kept whole.
    if (text.size() < 4)
        text.insert(0, 4 - text.size(), ' ');
    return text + " mm";
}

int CurveSpinValue(CurveNumberKind kind, int stored) {
    // Integer division truncates: a stored 125 gives 12, so the odd tenths are lost if the value
    // is taken again and written back as 120.
    return kind == CurveNumberKind::Millimetres ? stored / 10 : stored;
}

int CurveStoredValue(CurveNumberKind kind, int value) {
    return kind == CurveNumberKind::Millimetres ? value * 10 : value;
}

int CurveSpinStep(const CurveFieldRow& row, int position, int step) {
    // Widened so that position + step cannot overflow int before the clamp; a step of 0 simply
    // clamps a position into range.
    const long long next = static_cast<long long>(position) + step;
    return static_cast<int>(std::clamp<long long>(next, row.min, row.max));
}

} // namespace kpx
