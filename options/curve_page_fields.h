// The curve option pages as data: their controls, the fields they edit, and the number rules
// of their edit boxes (parse, clamp, format, spin).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/gdi_types.h"
#include "record/settings_records.h"

namespace kpx {

// Widths and the point diameter are tenths of a millimetre shown as "%4.1f mm"; font heights
// are whole millimetres shown as "%4d mm" and stored as mm x 10.
enum class CurveNumberKind { Tenths, Millimetres };

enum class CurveControlKind { Color, LineStyle, Font, Number, MarkSymbol };

struct CurveFieldRow {
    const char* group;
    const char* label; // empty: the group box alone names the control
    CurveControlKind kind;
    int id;
    int spinId = 0; // numbers only
    CurveNumberKind number = CurveNumberKind::Tenths;
    int min = 0; // in the spin's units: tenths, or mm for heights
    int max = 0;
    int& (*intField)(GRAPH_SETTINGS&) = nullptr; // numbers, line styles, the mark symbol
    COLORREF& (*colorField)(GRAPH_SETTINGS&) = nullptr;
    std::string& (*faceField)(GRAPH_SETTINGS&) = nullptr;
};

struct CurvePageTable {
    const char* item; // the tree item's text
    int resource;
    std::span<const CurveFieldRow> rows;
    bool pointFill; // the "实心" / "空心" radios of "作图点虚实"
};

inline constexpr int kPointSolidRadio = 1056;
inline constexpr int kPointHollowRadio = 1057;

const CurvePageTable& CurveSetupTable(); // "曲线样式"
const CurvePageTable& CoordPageTable();  // "标题和坐标"
const CurvePageTable& MarkPageTable();   // "标记和背景"

// The row of a control id on a page (edit, spin, button or list), or nullptr.
const CurveFieldRow* FindCurveRow(const CurvePageTable& table, int id);

// The number at the start of a text: leading blanks skipped, parsing stops at the first
// character that cannot belong to the number, nothing parsed gives 0. Decimal only: no
// hexadecimal, infinity or NaN. Values beyond the type saturate.
double LeadingDecimal(std::string_view text);
long long LeadingInteger(std::string_view text);

// A box's text as its spin value, clamped to the row's range: tenths are the decimal x 10 +
// 0.5 truncated ("1.26" gives 13), heights the integer ("12.7" gives 12).
int CurveValueFromText(const CurveFieldRow& row, std::string_view text);
// "%4.1f mm" of value / 10, or "%4d mm" of value; independent of the C locale.
std::string FormatCurveValue(CurveNumberKind kind, int value);
// The spin's value of a stored field and the stored field of a spin value.
int CurveSpinValue(CurveNumberKind kind, int stored);
int CurveStoredValue(CurveNumberKind kind, int value);
// The spin's position plus its step, clamped to the row's range.
int CurveSpinStep(const CurveFieldRow& row, int position, int step);

} // namespace kpx
