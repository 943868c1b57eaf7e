// Where a curve goes on a printed page and in an exported picture, and the export's name.
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi_types.h"
#include "record/settings_records.h"

namespace kpx {

// The three curve views by their control ids.
enum CurveViewId : int {
    kQsViewId = 61458,
    kSlgtViewId = 61449,
    kSlgQViewId = 61450,
};

// The header band above the curves: 2 table rows, 4 with the summary table.
int CurvePageHeaderRows(const PRINT_OPTIONS& options);

// The curve's box on the page in 0.1 mm with y up (top > bottom), by the print layout and
// aspect: its part of the area inside the margins and under the header, inset, at the
// aspect's shape, centred. An unknown layout gives every curve the whole area; an unknown
// aspect is 3 : 2.
Rect CurvePrintRect(const PAGE_SETUP& page, const PRINT_OPTIONS& options, int viewId);

// Whether the curve opens its page and so prints the page header.
bool CurveStartsPage(int viewId, int layout);

// The curve views a report section prints, in order (sections 6 to 8 of the report).
struct CurveSection {
    int count = 0;
    int views[3] = {};
};
CurveSection CurvesOfSection(int section, int layout);

// "_Qs.WMF", "_slgQ.WMF", "_slgt.WMF".
std::string_view ExportSuffix(int viewId);
// The proposed export file: the name with its extension cut off (a dot in a folder name is
// no extension) and the suffix appended.
std::string ExportFileName(std::string_view pathOrTitle, std::string_view suffix);

// The report's pictures: 3 : 2, height to width.
inline constexpr double kReportPictureFactor = 1.5;

// The exported picture: 200 mm high and 200 mm / factor wide (factor = height : width; 0
// counts as 1), in 0.1 mm. Its fonts and ticks scale as its height, but never grow wider
// against the picture than in the report's picture, so that a narrow one still holds them.
struct PictureScale {
    double zoomX = 2.0;
    double zoomY = -2.0;
    double textZoom = 2.0;
    int width = 2000;
    int height = 2000;
};
PictureScale ExportPictureScale(double factor, int layoutWidth, int layoutHeight);

} // namespace kpx
