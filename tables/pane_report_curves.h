// The report's curve pages drawn by the curve pane's views, for the program and the tools that
// print the report.
#pragma once

#include "curves/curve_page_printer.h"
#include "tables/report_print.h"

namespace kpx {

class CDownView;

class PaneReportCurves : public ReportCurves {
public:
    explicit PaneReportCurves(CDownView& pane);
    // Each view places itself on the page by the layout of the print options.
    void PrintCurve(ReportCurve view, int layout, Dc* dc, CPrintInfo* info) override;

private:
    CurvePagePrinter m_printer;
};

} // namespace kpx
