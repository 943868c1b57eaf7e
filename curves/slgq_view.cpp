// The settlement against the logarithm of the load.
#include "curves/slgq_view.h"

#include <algorithm>
#include <cstdlib>

#include "curves/curve_text.h"
#include "curves/curve_texts.h"
#include "curves/log_axes.h"
#include "curves/print_placement.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

Cs_lgQ::Cs_lgQ(const CurveContext& context) : CImage(context, kSlgQViewId) {}

// Callers treat a negative index as no entry for that grade.
int Cs_lgQ::EntryOfGrade(int grade) const {
    return IndexOfGrade(m_entries, grade);
}

// The entries are rebuilt from the document on every call, one for each loading grade. When the
// log scale is unusable they stay empty, so drawing, the axis and hit testing do nothing.
void Cs_lgQ::PrepareData() {
    CImage::PrepareData();
    m_entries.clear();
    if (!IsLogScaleUsable())
        return;
    const CTestData& data = GetDocument().GetTestData();
    const DisplacementAxis axis = Axis();
    const CURVE_LAYOUT& l = *m_pLayout;
    for (int g : LoadingGrades()) {
        Entry e;
        e.grade = g;
        // The grade's load is taken from its first reading.
        e.load = (*data.GetGrade(g))[0].load;
        e.settlement = data.GetGradeSettlement(g);
        e.x = LogLoadToX(e.load, m_nAxisLenX, m_nMaxLoad, l.origin.x);
        e.y = SettlementToY(e.settlement, axis, m_nAxisLenY, l.origin.y);
        m_entries.push_back(e);
    }
}

void Cs_lgQ::OnDraw(Dc& dc) {
    CImage::OnDraw(dc);
    DrawCurveTitle(dc, SlgqCurveName(IsUplift(), m_bKPa != 0), kCurveTitleSuffix);
    DrawCurve(dc);
}

void Cs_lgQ::OnPrint(Dc& dc, CPrintInfo& info) {
    PrintCurve(dc, info);
}

// The line runs through every entry, the zero-load one included. Point markers follow, and
// SaveDC/RestoreDC puts back the pen and brush that were selected.
void Cs_lgQ::DrawCurve(Dc& dc) {
    if (!IsLogScaleUsable() || m_entries.empty())
        return;
    const CURVE_STYLE& s = *m_pStyle;
    const int saved = dc.SaveDC();
    dc.SelectObject(LogPen{s.loadLineStyle, 0, s.loadColor});
    dc.SelectObject(SolidBrush(s.loadColor));
    dc.MoveTo(m_entries[0].x, m_entries[0].y);
    for (std::size_t k = 1; k < m_entries.size(); ++k)
        WideLineTo(dc, m_entries[k].x, m_entries[k].y, s.loadLineWidth);

    dc.SelectObject(LogPen{PS_SOLID, 1, s.pointColor});
    dc.SelectObject(s.solidPoints == 1 ? SolidBrush(s.pointColor) : NullBrush());
    // The ellipse's top is e.y + r because y points up. With pointDiameter 7, r is 3 by integer
    // division and the marker spans 6 units.
    const int r = s.pointDiameter / 2;
    for (const Entry& e : m_entries) {
        // A zero-load entry gets no marker, which matches HitTestPoint never picking it.
        if (e.load != 0)
            dc.Ellipse(e.x - r, e.y + r, e.x + r, e.y - r);
    }
    dc.RestoreDC(saved);
}

void Cs_lgQ::DrawXAxis(Dc& dc) {
    if (!IsLogScaleUsable())
        return;
    SelectDrawingObjects(dc);
    CImage::DrawXAxis(dc);
    std::vector<GradePoint> grades;
    grades.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        grades.push_back({e.x, e.load});
    // Ticks and labels are chosen from the entries' x positions and loads, within the x data end
    // and label band.
    const AxisMarks marks = ChooseLogLoadAxisMarks(grades, m_pLayout->xDataEnd.x, m_nMaxLoad,
                                                   XLabelBand(), TextWidthOf(dc));
    DrawXAxisMarks(dc, marks.ticks, marks.labels);
    DrawXAxisTitle(dc, LoadAxisName(IsUplift(), m_bKPa != 0));
    RestoreDrawingObjects(dc);
}

// The readout is refreshed on every move, from the pointer's fraction along the log load axis. The
// point search runs only while m_bHot is false, and anything not matched falls through to CImage.
bool Cs_lgQ::HitTestPoint(Point client) {
    if (!IsLogScaleUsable())
        return false;
    const std::unique_ptr<Dc> dc = PreparedScreenDc();
    if (const std::optional<PlotReading> at = PlotReadingAt(*dc, client))
        ShowReadout(LoadReadout(LogLoadAtFraction(at->fraction, m_nMaxLoad), at->displacement,
                                m_bKPa != 0));
    else
        ShowReadout("");

    if (!m_bHot) {
        // The first entry (the zero-load grade) and every entry drawn without a point are
        // never picked.
        for (std::size_t k = 1; k < m_entries.size(); ++k) {
            const Entry& e = m_entries[k];
            if (e.load != 0 && HitsPoint(*dc, e.x, e.y, client)) {
                SetHotPoint(e.grade, kWholeGrade);
                return true;
            }
        }
    }
    return CImage::HitTestPoint(client);
}

void Cs_lgQ::DragPointTo(unsigned, Point client) {
    CTarnDoc& doc = GetDocument();
    CTestData& data = doc.GetTestData();
    // A negative k means the hot grade has no entry, for example a grade that is not loading.
    const int k = EntryOfGrade(m_nHotGrade);
    // Without an averaged channel in use the average never follows, and every move would add
    // the same change again.
    if (!HasAveragedChannel() || k < 0 || m_nHotGrade >= data.GetGradeCount())
        return;
    const std::unique_ptr<Dc> dc = PreparedScreenDc();
    if (!MoveHotPointTo(*dc, client))
        return;
    // Only the settlement changes; the load, and so x, stay as they were.
    m_entries[static_cast<std::size_t>(k)].settlement = data.GetGradeSettlement(m_nHotGrade);
    InvalidateSelectedPoint(*dc);
    doc.SetModifiedFlag(true);
}

// The redrawn area covers the moved point and its neighbours, because both line segments touching
// it move.
void Cs_lgQ::InvalidateSelectedPoint(Dc& dc) {
    const int k = EntryOfGrade(m_nHotGrade);
    if (k >= 0) {
        Entry& e = m_entries[static_cast<std::size_t>(k)];
        e.y = SettlementToY(e.settlement, Axis(), m_nAxisLenY, m_pLayout->origin.y);
        Rect r{e.x, e.y, e.x, e.y};
        for (int n : {k - 1, k + 1}) {
            if (n >= 0 && n < EntryCount())
                IncludePoint(r, EntryAt(n).x, EntryAt(n).y);
        }
        // Absolute values keep the margin positive. For example, a diameter of 7 and a line width
        // of 2 give d = 9, enough for the marker and the line's width.
        const int d = std::abs(m_pStyle->pointDiameter) + std::abs(m_pStyle->loadLineWidth);
        r.InflateRect(d, -d); // y up
        InvalidateLogical(dc, r);
    }
    // The hot reading goes back to the whole grade before the point views update.
    m_nHotReading = kWholeGrade;
    UpdatePointViews();
}

} // namespace kpx
