// The report's sections, paper, page numbers and bands, computed without a device.
#include "tables/report_print.h"

#include <algorithm>
#include <cstdio>

#include "platform/dc.h"
#include "record/settings_records.h"
#include "tables/my_grid.h"

namespace kpx {

std::array<int, 3> CurveSectionPages(const PRINT_OPTIONS& o) {
    // Each entry is 1 or 0 pages for sections 6, 7 and 8. Layout 0 gives each chosen curve its own
    // page. In the other layouts a combined page prints whatever the flags say: layout 1 always
    // prints section 6 (Qs with Slgt), layout 2 always prints section 7 (Slgt with SlgQ), and
    // layout 3 prints section 6 alone with all three. Example: layout 1 with SlgQ off gives {1, 0,
    // 0}.
    const int qs = o.print[kPrintQs] != 0 ? 1 : 0;
    const int slgt = o.print[kPrintSlgt] != 0 ? 1 : 0;
    const int slgq = o.print[kPrintSlgQ] != 0 ? 1 : 0;
    switch (o.curveLayout) {
    case 0:
        return {qs, slgt, slgq};
    case 1:
        return {1, 0, slgq};
    case 2:
        return {qs, 1, 0};
    case 3:
        return {1, 0, 0};
    default:
        return {0, 0, 0};
    }
}

// This must agree with CurveSectionPages: each section page that has pages there draws these
// views, in this order.
std::vector<ReportCurve> CurveViewsOfSection(int section, int layout) {
    switch (section) {
    case 6:
        switch (layout) {
        case 0:
        case 2:
            return {kCurveQs};
        case 1:
            return {kCurveQs, kCurveSlgt};
        case 3:
            return {kCurveQs, kCurveSlgt, kCurveSlgQ};
        default:
            return {};
        }
    case 7:
        switch (layout) {
        case 0:
            return {kCurveSlgt};
        case 2:
            return {kCurveSlgt, kCurveSlgQ};
        default:
            return {};
        }
    case 8:
        return layout == 0 || layout == 1 ? std::vector<ReportCurve>{kCurveSlgQ}
                                          : std::vector<ReportCurve>{};
    default:
        return {};
    }
}

int SectionOfPage(const SectionCounts& counts, int page) {
    if (page < 1) {
        return -1;
    }
    // end is one past the last page of section s, counting from page 1. Sections with 0 pages are
    // passed over, because end does not grow for them. Example: counts {2, 3, 0, 1, ...} put pages
    // 1-2 in section 0, pages 3-5 in section 1 and page 6 in section 3. The long long keeps the
    // running sum from overflowing.
    long long end = 1;
    for (int s = 0; s < kReportSections; ++s) {
        end += counts[static_cast<std::size_t>(s)];
        if (page < end) {
            return s;
        }
    }
    return -1;
}

int PagesBefore(const SectionCounts& counts, int section) {
    int pages = 0;
    // A section past the last is held at kReportSections, so PagesBefore(counts, kReportSections)
    // gives the report's total.
    for (int s = 0; s < section && s < kReportSections; ++s) {
        pages += counts[static_cast<std::size_t>(s)];
    }
    return pages;
}

int PageNumberIndex(int mode, int section, const SectionCounts& counts, int page) {
    if (section < 0 || section >= kReportSections || page < 1) {
        return -1;
    }
    const bool curvePage = section >= kFirstCurveSection;
    // Mode 0 numbers every page from 0 across the report, and mode 2 numbers only the table pages.
    // Mode 3 numbers only the curve pages, restarting at 0 on the first curve page. Mode 1 and any
    // other mode give no number. Example: with 5 table pages, report page 7 in mode 3 gives 7 - 1
    // - 5 = 1.
    switch (mode) {
    case 0:
        return page - 1;
    case 2:
        return curvePage ? -1 : page - 1;
    case 3:
        return curvePage ? page - 1 - PagesBefore(counts, kFirstCurveSection) : -1;
    default:
        return -1;
    }
}

std::optional<std::string> PageNumberText(int format, int number, int total) {
    char buf[64];
    // The 64-byte buffer holds the widest format with two ints. Only format 4 uses total.
    switch (format) {
    case 0:
        std::snprintf(buf, sizeof buf, ". %d .", number);
        break;
    case 1:
        std::snprintf(buf, sizeof buf, "- %d -", number);
        break;
    case 2:
        std::snprintf(buf, sizeof buf, " %d ", number);
        break;
    case 3:
        std::snprintf(buf, sizeof buf, "第 %d 页", number);
        break;
    case 4:
        std::snprintf(buf, sizeof buf, "第 %d 页   共 %d 页", number, total);
        break;
    default:
        return std::nullopt;
    }
    return std::string(buf);
}

namespace {

struct KnownPaper {
    int width, height, code;
};
// The sizes looked up, in millimetres; 184 x 260 (16K) has no code of its own.
constexpr KnownPaper kKnownPapers[] = {
    {250, 354, 12}, {210, 297, 9},  {184, 260, kPaperUser},
    {182, 257, 13}, {176, 250, 34}, {162, 229, 28},
};

} // namespace

int GetPaperSizeCode(const PAGE_SETUP& setup) {
    // The setup is in 0.1 mm, and integer division truncates to whole millimetres. Landscape swaps
    // the two, so a landscape A4 of 2970 x 2100 becomes 210 x 297 and gives code 9. 16K comes out
    // as kPaperUser, the same as any size not in the table.
    int width = setup.paperWidth / 10;
    int height = setup.paperHeight / 10;
    if (setup.orientation != 0) {
        std::swap(width, height);
    }
    for (const KnownPaper& p : kKnownPapers) {
        if (p.width == width && p.height == height) {
            return p.code;
        }
    }
    return kPaperUser;
}

PrinterPaper PaperForPrinter(const PAGE_SETUP& setup) {
    PrinterPaper paper;
    paper.code = GetPaperSizeCode(setup);
    // A known code sends only the code and the landscape flag, leaving width and length at 0. A
    // user size sends the setup's own width and height, never flagged landscape.
    if (paper.code == kPaperUser) {
        // A user size is sent as it is laid out, upright.
        paper.landscape = false;
        paper.width = setup.paperWidth;
        paper.length = setup.paperHeight;
    } else {
        paper.landscape = setup.orientation != 0;
    }
    return paper;
}

std::optional<std::array<int, 2>> PaperMillimetres(int code) {
    for (const KnownPaper& p : kKnownPapers) {
        // The 16K entry has no code of its own, so it is skipped and kPaperUser gives none.
        if (p.code == code && code != kPaperUser) {
            return std::array<int, 2>{p.width, p.height};
        }
    }
    return std::nullopt;
}

std::optional<Rect> PageNumberBand(const PAGE_SETUP& s, int position) {
    if (position < 0 || position > 5) {
        return std::nullopt;
    }
    // Coordinates are 0.1 mm with y upward from the paper's top, so everything below the top is
    // negative. marginBottom - paperHeight is the bottom margin's line, and -marginTop is the top
    // margin's line. Positions 0-2 fall 3.0 to 6.6 mm below the bottom margin; positions 3-5 fall
    // 6.6 to 3.0 mm above the top margin, in the same band as the header.
    const int top = position <= 2 ? s.marginBottom - s.paperHeight - 30 : 66 - s.marginTop;
    return Rect{s.marginLeft, top, s.paperWidth - s.marginRight, top - 36};
}

unsigned PageNumberAlignment(int position) {
    const unsigned base = DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
    // The position modulo 3 picks the side: 0 right, 1 left, 2 centre. PageNumberExtent uses the
    // same split, so the measured extent matches what is drawn.
    switch (position) {
    case 0:
    case 3:
        return base | DT_RIGHT;
    case 1:
    case 4:
        return base | DT_LEFT;
    default:
        return base | DT_CENTER;
    }
}

bool PageHasRoom(const PAGE_SETUP& s) {
    // The subtraction is done in 64 bits, so large margins cannot overflow it. Margins that meet
    // or cross give false.
    const long long across = static_cast<long long>(s.paperWidth) - s.marginLeft - s.marginRight;
    const long long down = static_cast<long long>(s.paperHeight) - s.marginTop - s.marginBottom;
    return across > 0 && down > 0;
}

Rect HeaderBand(const PAGE_SETUP& s) {
    return Rect{s.marginLeft, 66 - s.marginTop, s.paperWidth - s.marginRight, 30 - s.marginTop};
}

int HeaderRuleY(const PAGE_SETUP& s) {
    return 20 - s.marginTop;
}

Rect FooterBand(const PAGE_SETUP& s) {
    // line is the y of the bottom margin. The band runs from 3.0 mm below it down to 6.6 mm below
    // it.
    const int line = s.marginBottom - s.paperHeight;
    return Rect{s.marginLeft, line - 30, s.paperWidth - s.marginRight, line - 66};
}

int FooterRuleY(const PAGE_SETUP& s) {
    return s.marginBottom - s.paperHeight - 20;
}

LogFont PageBandFont() {
    LogFont font;
    font.height = 36;
    font.weight = FW_NORMAL;
    font.faceName = std::string(kPrintFontFace);
    return font;
}

Rect PageNumberExtent(const Rect& band, int position, int width) {
    Rect extent = band;
    // Example of the centred case: a band from 200 to 1900 and a width of 100 gives left = 200 +
    // (1700 - 100) / 2 = 1000, right = 1100.
    switch (position % 3) {
    case 0: // right
        extent.left = band.right - width;
        break;
    case 1: // left
        extent.right = band.left + width;
        break;
    default: // centred, as DrawText centres it
        extent.left = band.left + (band.Width() - width) / 2;
        extent.right = extent.left + width;
        break;
    }
    return extent;
}

BandTextPlace PlaceBandText(const Rect& band, int width, const std::optional<Rect>& number) {
    const unsigned line = DT_VCENTER | DT_SINGLELINE;
    BandTextPlace place{band, line | DT_CENTER | DT_NOCLIP};
    if (!number) {
        return place;
    }
    // The centred text's left is computed as DrawText would place it. The centre is kept when the
    // text ends at least the gap before the number or starts at least the gap after it.
    const int left = band.left + (band.Width() - width) / 2;
    if (left + width + kBandNumberGap <= number->left || number->right + kBandNumberGap <= left) {
        return place;
    }
    // Beside the number on the side with more room, the left when they are equal.
    const bool numberLeft = number->left - band.left < band.right - number->right;
    if (numberLeft) {
        place.rect.left = std::min(band.right, number->right + kBandNumberGap);
    } else {
        place.rect.right = std::max(band.left, number->left - kBandNumberGap);
    }
    // Text that fits is aligned toward the number. Text that does not fit is left-aligned and
    // clipped, since DT_NOCLIP is dropped.
    if (width <= place.rect.Width()) {
        place.format = line | (numberLeft ? DT_LEFT : DT_RIGHT) | DT_NOCLIP;
    } else {
        // Kept inside its side: its start stays, the rest gives way to an ellipsis.
        place.format = line | DT_LEFT | DT_END_ELLIPSIS;
    }
    return place;
}

Point PrintableOffset(const Dc& dc) {
    auto tenths = [](int pixels, int dpi) {
        // The rounding is pixels x 254 / dpi + 0.5. Example: 100 px at 600 dpi gives 42.3, which
        // rounds to 42. A dpi of 0 gives 0 rather than dividing by zero.
        return dpi > 0 ? static_cast<int>(pixels * 254.0 / dpi + 0.5) : 0;
    };
    return {tenths(dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(LOGPIXELSX)),
            tenths(dc.GetDeviceCaps(PHYSICALOFFSETY), dc.GetDeviceCaps(LOGPIXELSY))};
}

} // namespace kpx
