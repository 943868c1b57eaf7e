// The report's arithmetic without a device: its nine sections and their pages, the paper the
// printer is given, the page-number index and text, and the bands of the page number, the
// header and the footer (0.1 mm, y upward from the paper's top-left corner).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc_types.h"

namespace kpx {

class Dc;
struct CPrintInfo;
struct PAGE_SETUP;
struct PRINT_OPTIONS;

inline constexpr int kReportSections = 9;
// Sections 0-5 are tables (summary, loading, unloading, anchor piles, raw records,
// modification records), 6-8 curve pages.
inline constexpr int kFirstCurveSection = 6;
using SectionCounts = std::array<int, kReportSections>;

inline constexpr char kMsgNothingToPrint[] = "没有发现任何可打印内容! \n请检查打印选项中的设置。";
inline constexpr char kMsgNoRoomOnPage[] =
    "页边距占满了纸张，页面上没有打印的地方! \n请检查页面设置中的纸张大小和页边距。";
inline constexpr char kCaptionPrintError[] = "错误";
// A printer or a file that cannot be opened or written, named.
inline constexpr char kMsgCannotPrintFormat[] = "无法在打印机“%s”上打印。";
inline constexpr char kMsgCannotWriteFormat[] = "无法写入文件“%s”。";

// The curve views of the report.
enum ReportCurve : int { kCurveQs = 0, kCurveSlgt = 1, kCurveSlgQ = 2 };

// What the curve views do for the report: draw their body on a curve page, each placing
// itself on the page by the print layout.
class ReportCurves {
public:
    virtual ~ReportCurves() = default;
    virtual void PrintCurve(ReportCurve view, int layout, Dc* dc, CPrintInfo* info) = 0;
};

// The pages of the three curve sections (6, 7, 8) by the print layout; a layout outside 0..3
// has none.
std::array<int, 3> CurveSectionPages(const PRINT_OPTIONS& options);
// The curve views on a page of a curve section, in drawing order.
std::vector<ReportCurve> CurveViewsOfSection(int section, int layout);

// The section of report page p (from 1); -1 when the report has no such page.
int SectionOfPage(const SectionCounts& counts, int page);
// The pages before section s.
int PagesBefore(const SectionCounts& counts, int section);
// The page-number index of page p in section s by the page-number mode; -1 for none (also for
// a mode outside 0..3).
int PageNumberIndex(int mode, int section, const SectionCounts& counts, int page);
// The page number's text for a format 0..4; none for another format.
std::optional<std::string> PageNumberText(int format, int number, int total);

// The DEVMODE paper code for the page setup's paper: its size in whole millimetres, swapped
// when landscape, looked up among the sizes the program knows; 256 (user size) otherwise.
inline constexpr int kPaperUser = 256;
int GetPaperSizeCode(const PAGE_SETUP& setup);

// What the printer is given for the page setup.
struct PrinterPaper {
    int code = 9;
    bool landscape = false;
    // User size only: width and length in 0.1 mm, portrait.
    int width = 0;
    int length = 0;
    friend bool operator==(const PrinterPaper&, const PrinterPaper&) = default;
};
PrinterPaper PaperForPrinter(const PAGE_SETUP& setup);
// The paper's width and length in millimetres for a known code (9, 12, 13, 28, 34); none
// for others.
std::optional<std::array<int, 2>> PaperMillimetres(int code);

// The page number's band for a position 0..5 (none beyond), and its alignment there.
std::optional<Rect> PageNumberBand(const PAGE_SETUP& setup, int position);
unsigned PageNumberAlignment(int position);
// The header band, 6.6 to 3.0 mm above the top margin, and its rule 2 mm above the margin;
// the footer band 3.0 to 6.6 mm below the bottom margin and its rule 2 mm below it.
// Whether the margins leave the paper a text block at all.
bool PageHasRoom(const PAGE_SETUP& setup);
Rect HeaderBand(const PAGE_SETUP& setup);
int HeaderRuleY(const PAGE_SETUP& setup);
Rect FooterBand(const PAGE_SETUP& setup);
int FooterRuleY(const PAGE_SETUP& setup);
// The font of the page number, header and footer: "Times New Roman", 3.6 mm, weight 400.
LogFont PageBandFont();

// The room kept between a page number and the header or footer text in the same band.
inline constexpr int kBandNumberGap = 20;
// What the page number's text of that width covers of its band at a position 0..5.
Rect PageNumberExtent(const Rect& band, int position, int width);
// Where a header or footer text of that width is drawn in its band, and how.
struct BandTextPlace {
    Rect rect;
    unsigned format = 0;
    friend bool operator==(const BandTextPlace&, const BandTextPlace&) = default;
};
// Centred on the band while it clears the page number there (none: no number in the band);
// otherwise beside the number on the side with more room (the left when they are equal), cut
// with an ellipsis where that side is too narrow. The number keeps its place.
BandTextPlace PlaceBandText(const Rect& band, int width, const std::optional<Rect>& number);

// The printer's printable-area offset in 0.1 mm (device pixels x 254 / dpi, rounded).
Point PrintableOffset(const Dc& dc);

} // namespace kpx
