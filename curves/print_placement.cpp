// Curve placement on the page and in exported pictures.
#include "curves/print_placement.h"

#include <algorithm>
#include <cmath>

#include "curves/curve_scale.h"

namespace kpx {

// Any nonzero simpleSummary counts as the summary table being printed.
int CurvePageHeaderRows(const PRINT_OPTIONS& options) {
    return options.simpleSummary != 0 ? 4 : 2;
}

// The area is the space inside the page margins, starting below the header rows of rowHeight each.
// The area is portrait when it is narrower than it is high. That choice decides whether two curves
// share it one above the other or side by side.
Rect CurvePrintRect(const PAGE_SETUP& page, const PRINT_OPTIONS& options, int viewId) {
    int left = page.marginLeft;
    int right = page.paperWidth - page.marginRight;
    int top = page.marginTop + CurvePageHeaderRows(options) * page.rowHeight;
    int bottom = page.paperHeight - page.marginBottom;
    const bool portrait = right - left < bottom - top;
    const int mid = (top + bottom) / 2;
    const int cx = (left + right) / 2;
    const int third = (right - left) / 3;
    // first: the part of the upper half / left half; second: of the lower / right.
    auto half = [&](bool first) {
        // The lambda writes through the captured references, so it narrows the area in place. Page
        // y grows downwards here, so in portrait the first curve keeps the rows above mid and the
        // second those below. In landscape the first keeps the columns left of cx.
        if (portrait)
            (first ? bottom : top) = mid;
        else
            (first ? right : left) = cx;
    };
    // Layout 1 splits the area between Q-s and s-lgt, layout 2 between s-lgt and s-lgQ. In each
    // case the remaining view keeps the whole area.
    switch (options.curveLayout) {
    case 1:
        if (viewId == kQsViewId)
            half(true);
        else if (viewId == kSlgtViewId)
            half(false);
        break;
    case 2:
        if (viewId == kSlgtViewId)
            half(true);
        else if (viewId == kSlgQViewId)
            half(false);
        break;
    case 3:
        // In portrait: Q-s takes the upper left quarter, s-lgt the upper right and s-lgQ the lower
        // left.
        if (portrait) {
            if (viewId == kSlgQViewId)
                top = mid;
            else
                bottom = mid;
            if (viewId == kSlgtViewId)
                left = cx;
            else
                right = cx;
        } else {
            // In landscape the three views sit in columns of a third each, Q-s, s-lgt and s-lgQ
            // from the left. For a width of 2000, third is 666: Q-s spans 0..666, s-lgt 666..1334
            // and s-lgQ starts at 1333.
            const int l = left;
            const int r = right;
            if (viewId == kQsViewId) {
                right = l + third;
            } else if (viewId == kSlgtViewId) {
                left = l + third;
                right = r - third;
            } else {
                left = l + 2 * (r - l) / 3;
            }
        }
        break;
    default:
        break;
    }

    // The box is inset 10 on the left, 20 on the right, and 10 at the top and bottom.
    const int insetLeft = left + 10;
    const int insetRight = right - 20;
    const int insetWidth = insetRight - insetLeft;
    const int insetHeight = (bottom - 10) - (top + 10);
    const bool square = options.curveAspect == 1;
    // The height is fitted first, and the width follows as h or 2h/3. If that is too wide, the
    // width is fitted and the height follows. Example: insetHeight 2400 and insetWidth 1500 give w
    // 1600, which is too wide, so w becomes 1500 and h 2250.
    int h = insetHeight;
    int w = square ? h : 2 * h / 3;
    if (insetWidth < w) {
        w = insetWidth;
        h = square ? insetWidth : 3 * insetWidth / 2;
    }
    const int centreX = (insetLeft + insetRight) / 2;
    const int centreY = (top + bottom) / 2;
    // The y values are negated so that top exceeds bottom. The box is centred on the area, not on
    // the inset.
    return {centreX - w / 2, -centreY + h / 2, centreX + w / 2, -centreY - h / 2};
}

// Each case matches the first view that CurvesOfSection lists for that layout.
bool CurveStartsPage(int viewId, int layout) {
    switch (viewId) {
    case kQsViewId:
        return true;
    case kSlgQViewId:
        return layout == 0 || layout == 1;
    case kSlgtViewId:
        return layout == 0 || layout == 2;
    default:
        return false;
    }
}

CurveSection CurvesOfSection(int section, int layout) {
    switch (section) {
    case 6:
        if (layout == 0 || layout == 2)
            return {1, {kQsViewId}};
        if (layout == 1)
            return {2, {kQsViewId, kSlgtViewId}};
        if (layout == 3)
            return {3, {kQsViewId, kSlgtViewId, kSlgQViewId}};
        return {};
    case 7:
        if (layout == 0)
            return {1, {kSlgtViewId}};
        if (layout == 2)
            return {2, {kSlgtViewId, kSlgQViewId}};
        return {};
    case 8:
        if (layout == 0 || layout == 1)
            return {1, {kSlgQViewId}};
        return {};
    default:
        return {};
    }
}

std::string_view ExportSuffix(int viewId) {
    switch (viewId) {
    case kSlgQViewId:
        return "_slgQ.WMF";
    case kSlgtViewId:
        return "_slgt.WMF";
    default:
        return "_Qs.WMF";
    }
}

std::string ExportFileName(std::string_view pathOrTitle, std::string_view suffix) {
    // A dot counts only after the last separator, and either slash counts as one. "C:\a.b\test"
    // keeps its whole name, while "a.b.c" becomes "a.b".
    const std::size_t slash = pathOrTitle.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = pathOrTitle.rfind('.');
    std::string name(pathOrTitle);
    if (dot != std::string_view::npos && dot >= nameStart)
        name.resize(dot);
    name += suffix;
    return name;
}

// zoomY is negative for y up. Example: factor 2 gives zoomX 1 and textZoom min(2, 1.5) = 1.5.
// Factor 1 gives zoomX 2 and textZoom 2.
PictureScale ExportPictureScale(double factor, int layoutWidth, int layoutHeight) {
    PictureScale p;
    p.zoomY = -2.0;
    p.zoomX = factor > 0.0 && std::isfinite(factor) ? 2.0 / factor : 2.0;
    p.textZoom = std::min(-p.zoomY, p.zoomX * kReportPictureFactor);
    p.width = TruncToInt(layoutWidth * p.zoomX);
    p.height = TruncToInt(-(layoutHeight * p.zoomY));
    return p;
}

} // namespace kpx
