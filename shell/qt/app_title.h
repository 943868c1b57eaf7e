// The program's names as its resources give them.
#pragma once

namespace kpx {

// String 57344: the caption of every box that names none, and the profile's sub-key.
inline constexpr char kAppTitle[] = "KPX";
inline constexpr char kProfileKey[] = "Qorvane-MROV分析";
// The document template's window title, shown after the document's name.
inline constexpr char kFrameTitle[] = "QZ静载测试分析系统";
inline constexpr char kOpenFilter[] =
    "QZ静载分析文件，测试文件 (*.KPX;*.RWB;*.KPX2;*.RWB2)|*.KPX;*.RWB;*.KPX2;*.RWB2||";
// String 61440.
inline constexpr char kOpenTitle[] = "打开";

} // namespace kpx
