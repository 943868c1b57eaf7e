// The presentation settings: curve look, page setup, print options and the working folders.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/gdi_types.h"

namespace kpx {

// Geometry in units of a 1000 x 1000 layout square; widths and font heights in 0.1 mm.
struct CURVE_LAYOUT {
    COLORREF backColor = 0; // the system's button face unless stored
    Point origin{150, 150};
    Point yAxisEnd{150, 990};
    Point xAxisEnd{990, 150};
    Point yDataEnd{150, 900}; // end of the displacement scale
    Point xDataEnd{900, 150}; // end of the load or time scale
    Point xArrow[4] = {{950, 145}, {950, 155}, {990, 150}, {950, 145}};
    Point yArrow[4] = {{145, 950}, {155, 950}, {150, 990}, {145, 950}};
    int majorTick = 16;
    int minorTick = 8;
    int titleFontHeight = 60;
    int labelFontHeight = 30;
    int axisLineWidth = 1;
    Rect nameRect{500, 10, 530, 100};
    Rect suffixRect{550, 10, 600, 100};
    COLORREF axisColor = RGB(255, 0, 0);
    COLORREF labelColor = RGB(0, 0, 255);
    COLORREF titleColor = RGB(0, 0, 160);
    std::string labelFace = "Times New Roman";
    std::string titleFace = "Times New Roman";
};

// Line styles are pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
struct CURVE_STYLE {
    COLORREF loadColor = RGB(0, 0, 160);
    COLORREF unloadColor = RGB(255, 0, 0);
    COLORREF markLineColor = RGB(255, 0, 0);
    COLORREF pointColor = RGB(0, 128, 128);
    COLORREF markValueColor = RGB(255, 0, 0);
    int solidPoints = 1;
    int pointDiameter = 15;
    int markFontHeight = 30;
    int loadLineStyle = 0;
    int unloadLineStyle = 2;
    int markLineStyle = 4;
    int loadLineWidth = 1;
    int unloadLineWidth = 1;
    int markLineWidth = 1;
    int markSymbol = 0; // 0 to 6
    std::string markFace = "Times New Roman";
};

struct GRAPH_SETTINGS {
    CURVE_LAYOUT layout;
    CURVE_STYLE style;
    int layoutWidth = 1000;
    int layoutHeight = 1000;
    double displayScale = 0.0; // 0 = fit the curve to the window; never stored
    double spare = 1.0;
};

// Lengths in 0.1 mm.
struct PAGE_SETUP {
    int paperWidth = 2100;
    int paperHeight = 2970;
    int orientation = 0; // 0 portrait, 1 landscape
    int marginTop = 250;
    int marginBottom = 150;
    int marginLeft = 250;
    int marginRight = 250;
    int rowHeight = 60;
    int titleHeight = 80;
    int titleSpacing = 80;
    int headingHeight = 0;  // set by the report printing while it prints; not stored
    int pageNumberMode = 0; // 0 all pages, 1 none, 2 table pages only, 3 curve pages only
    int firstPage = 1;
    int totalPages = 1;
    int pageNumberFormat = 0;   // 0 to 4
    int pageNumberPosition = 0; // 0 to 5
    int printHeader = 0;
    int printFooter = 0;
    std::string headerText;
    std::string footerText;
};

enum PrintItem : int {
    kPrintSummary,
    kPrintLoading,
    kPrintUnloading,
    kPrintAnchor,
    kPrintRaw,
    kPrintModification,
    kPrintQs,
    kPrintSlgt,
    kPrintSlgQ,
    kPrintItemCount
};

struct PRINT_OPTIONS {
    std::array<int, kPrintItemCount> print{1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int, 3> spare{};
    int zeroMinuteRows = 1;
    int curveAspect = 0; // 0 3:2, 1 1:1
    int curveLayout = 3; // 0 to 3
    int simpleSummary = 1;
    int titleIndex = 0; // 0 to 7
    int annotation = 2; // 0 every page, 1 none, 2 first page only
};

struct FOLDER_PATHS {
    std::string calibrationFolder;
    std::string testFileFolder;
};

inline constexpr int kReportTitleCount = 8;
inline constexpr std::array<std::string_view, kReportTitleCount> kReportTitles = {
    "单桩竖向抗压静载试验", "单桩竖向抗拔静载试验", "单桩水平静载试验", "单桩复合地基静载试验",
    "多桩复合地基静载试验", "单桩静载试验",         "基岩静载试验",     "压板静载试验",
};

// Stored values are taken unchanged; these give what the users of a value can work with.
// A title index out of range gives the first title.
std::string_view ReportTitle(int index);
// Positive lengths for the dividers of the printing code (at least 1).
int UsableLength(int length);

// Registry sections and the two folder names beside the program.
inline constexpr char kSectionGeneral[] = "常规";
inline constexpr char kSectionGraph[] = "图形样式";
inline constexpr char kSectionPage[] = "页面设置";
inline constexpr char kSectionPrint[] = "打印选项";
inline constexpr char kFolderCalibration[] = "率定表文件";
inline constexpr char kFolderTestFiles[] = "测试文件";

} // namespace kpx
