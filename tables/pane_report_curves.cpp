// Curve pages of the report through the views of the curve pane.
#include "tables/pane_report_curves.h"

#include "curves/down_view.h"
#include "curves/image_view.h"
#include "curves/print_placement.h"

namespace kpx {

// Prints the report's curves through the curve pane's page views. The constructor registers every
// view the pane returns with the page printer under the view's control id, skipping null pages.
// PrintCurve then maps a requested curve to one of those ids.
PaneReportCurves::PaneReportCurves(CDownView& pane) {
    for (int i = 0; i < CDownView::kPageCount; ++i) {
        if (CImage* view = pane.GetPageView(i)) {
            m_printer.SetView(view->ControlId(), view);
        }
    }
}

void PaneReportCurves::PrintCurve(ReportCurve view, int /*layout*/, Dc* dc, CPrintInfo* info) {
    if (dc == nullptr || info == nullptr) {
        return;
    }
    // A value outside the three cases leaves the id at 0. The layout argument is unused here.
    int id = 0;
    switch (view) {
    case kCurveQs:
        id = kQsViewId;
        break;
    case kCurveSlgt:
        id = kSlgtViewId;
        break;
    case kCurveSlgQ:
        id = kSlgQViewId;
        break;
    }
    if (CImage* image = m_printer.View(id)) {
        image->PrintCurve(*dc, *info);
    }
}

} // namespace kpx
