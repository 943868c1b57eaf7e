// The settlement against the logarithm of the time.
#include "curves/slgt_view.h"

#include <algorithm>
#include <cstdlib>

#include "curves/curve_text.h"
#include "curves/curve_texts.h"
#include "curves/load_label_places.h"
#include "curves/log_axes.h"
#include "curves/print_placement.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// The label font. DrawCurve and ReadingArea both measure the load label with it, so the repaint
// area matches what was drawn.
LogFont MarkFont(const CURVE_STYLE& s) {
    return MakeFont(-s.markFontHeight, FW_MEDIUM, s.markFace);
}

} // namespace

Cs_lgt::Cs_lgt(const CurveContext& context) : CImage(context, kSlgtViewId) {}

int Cs_lgt::RowOfGrade(int grade) const {
    return IndexOfGrade(m_rows, grade);
}

// Walks back from the end, so the first drawn cell it finds is the last one. Cells drawn false,
// true, false give 1; an empty row, or one with no drawn cell, gives -1.
int Cs_lgt::LastDrawn(const Row& row) {
    for (int c = static_cast<int>(row.cells.size()) - 1; c >= 0; --c)
        if (row.cells[static_cast<std::size_t>(c)].drawn)
            return c;
    return -1;
}

// Rows and labels are rebuilt from nothing on each call. When the log scale is unusable both stay
// empty, and drawing, axis marks and picking then find nothing.
void Cs_lgt::PrepareData() {
    CImage::PrepareData();
    m_rows.clear();
    // m_labels pairs with m_rows by index, so old places must not outlive the rows they were made
    // for.
    m_labels.clear();
    if (!IsLogScaleUsable())
        return;
    const CTestData& data = GetDocument().GetTestData();
    const DisplacementAxis axis = Axis();
    const CURVE_LAYOUT& l = *m_pLayout;
    // A row holds every reading of its grade.
    for (int g : LoadingGrades()) {
        const COneGradeData* grade = data.GetGrade(g);
        Row row;
        row.grade = g;
        // The load is taken from the first reading, so each loading grade needs at least one
        // reading.
        row.load = (*grade)[0].load;
        row.cells.resize(static_cast<std::size_t>(grade->GetSize()));
        for (int r = 0; r < grade->GetSize(); ++r) {
            Cell& c = row.cells[static_cast<std::size_t>(r)];
            c.minutes = (*grade)[r].minutes;
            c.settlement = (*grade)[r].average;
            // x follows the logarithm of the minutes between m_nMinTime and m_nMaxTime, measured
            // from the origin; y follows the settlement on the chosen displacement axis.
            c.x = LogTimeToX(c.minutes, m_nAxisLenX, m_nMinTime, m_nMaxTime, l.origin.x);
            c.y = SettlementToY(c.settlement, axis, m_nAxisLenY, l.origin.y);
            // The grade's start, and a reading after an interval of 0, have no place on a
            // log axis: the line passes over them.
            c.drawn = c.minutes > 0;
        }
        m_rows.push_back(std::move(row));
    }
}

void Cs_lgt::OnDraw(Dc& dc) {
    // The base view draws first; the title and the curve go over it.
    CImage::OnDraw(dc);
    DrawCurveTitle(dc, SlgtCurveName(IsUplift()), kCurveTitleSuffix);
    DrawCurve(dc);
}

void Cs_lgt::OnPrint(Dc& dc, CPrintInfo& info) {
    PrintCurve(dc, info);
}

void Cs_lgt::DrawCurve(Dc& dc) {
    if (!IsLogScaleUsable() || m_rows.empty())
        return;
    const CURVE_STYLE& s = *m_pStyle;
    // The saved state brings back the font, colours, pen and brush at the end, whatever the loops
    // below selected.
    const int saved = dc.SaveDC();
    dc.SelectObject(MarkFont(s));
    dc.SetTextColor(s.markValueColor);
    dc.SelectObject(LogPen{s.loadLineStyle, 0, s.loadColor});
    dc.SelectObject(SolidBrush(s.loadColor));
    // Lines are drawn for every row before any point, so points lie over lines. Each row starts
    // with a MoveTo at its first drawn cell, so one row's line never joins the next.
    for (const Row& row : m_rows) {
        bool started = false;
        for (const Cell& c : row.cells) {
            if (!c.drawn)
                continue;
            if (started) {
                WideLineTo(dc, c.x, c.y, s.loadLineWidth);
            } else {
                dc.MoveTo(c.x, c.y);
                started = true;
            }
        }
    }

    dc.SelectObject(LogPen{PS_SOLID, 1, s.pointColor});
    // Points are outlined with a one-pixel solid pen and are filled only when solidPoints is 1.
    dc.SelectObject(s.solidPoints == 1 ? SolidBrush(s.pointColor) : NullBrush());
    // With a diameter of 6, r is 3 and a point's box runs from (x - 3, y + 3) to (x + 3, y - 3):
    // top above bottom, as y grows upward.
    const int r = s.pointDiameter / 2;
    const bool kPa = m_bKPa != 0;
    // Grades that end close together would stack their loads into one blot: a label that
    // would overlap one already placed goes elsewhere along its line, never away.
    std::vector<LoadLabelRequest> requests;
    // One request is made per row, even for a row without points, so requests[i], m_labels[i] and
    // m_rows[i] stay in step.
    requests.reserve(m_rows.size());
    for (const Row& row : m_rows) {
        LoadLabelRequest request;
        for (const Cell& c : row.cells) {
            if (!c.drawn)
                continue;
            dc.Ellipse(c.x - r, c.y + r, c.x + r, c.y - r);
            request.points.push_back({c.x, c.y});
        }
        // A row with no drawn points gets no text size, and the loop below skips its label.
        if (!request.points.empty())
            request.size = dc.GetTextExtent(GradeLoadLabel(row.load, kPa));
        requests.push_back(std::move(request));
    }
    // The places are kept for LabelsMayMove and LoadLabels; the loop below reads one place per
    // row.
    m_labels = PlaceLoadLabels(requests, 4 * r, s.markFontHeight / 2, std::abs(r));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (requests[i].points.empty())
            continue;
        Rect place = m_labels[i].box;
        // DT_NOCLIP keeps the text from being cut to the box.
        DrawTextLine(dc, GradeLoadLabel(m_rows[i].load, kPa), place, DT_LEFT | DT_NOCLIP);
    }
    dc.RestoreDC(saved);
}

void Cs_lgt::DrawXAxis(Dc& dc) {
    if (!IsLogScaleUsable())
        return;
    // Paired with RestoreDrawingObjects at the end.
    SelectDrawingObjects(dc);
    CImage::DrawXAxis(dc);
    std::vector<GradePoint> times;
    // Every reading is offered with its x and minutes, including those without a point.
    for (const Row& row : m_rows)
        for (const Cell& c : row.cells)
            times.push_back({c.x, c.minutes});
    const AxisMarks marks = ChooseTimeAxisMarks(times, m_nMinTime, m_pLayout->xDataEnd.x,
                                                m_nMaxTime, XLabelBand(), TextWidthOf(dc));
    DrawXAxisMarks(dc, marks.ticks, marks.labels);
    DrawXAxisTitle(dc, kTimeAxisName);
    RestoreDrawingObjects(dc);
}

bool Cs_lgt::HitTestPoint(Point client) {
    if (!IsLogScaleUsable())
        return false;
    const std::unique_ptr<Dc> dc = PreparedScreenDc();
    // The readout is refreshed on every call. The cursor's fraction along the axis is mapped back
    // through the log time scale; outside the plot the readout is emptied.
    if (const std::optional<PlotReading> at = PlotReadingAt(*dc, client))
        ShowReadout(
            TimeReadout(LogTimeAtFraction(at->fraction, m_nMinTime, m_nMaxTime), at->displacement));
    else
        ShowReadout("");

    // The search runs only while no point is hot. The first hit in row order becomes hot; with no
    // hit, the base test decides.
    if (!m_bHot) {
        for (const Row& row : m_rows) {
            // The grade's first reading repeats the grade before and is never picked; a
            // reading without a point is not either.
            for (std::size_t r = 1; r < row.cells.size(); ++r) {
                const Cell& c = row.cells[r];
                if (c.drawn && HitsPoint(*dc, c.x, c.y, client)) {
                    SetHotPoint(row.grade, static_cast<int>(r));
                    return true;
                }
            }
        }
    }
    return CImage::HitTestPoint(client);
}

double Cs_lgt::HotDisplacement() const {
    READING_REC reading{};
    // Reads the document's average, not the cached cell, so the value reflects every move made so
    // far.
    GetDocument().GetTestData().GetReading(reading, m_nHotGrade, m_nHotReading);
    return reading.average;
}

void Cs_lgt::MoveHotPoint(double d) {
    GetDocument().AddToReading(d, m_nHotGrade, m_nHotReading);
}

bool Cs_lgt::HotPointMoveKeepsBounds(double d) const {
    return GetDocument().AddToReadingKeepsBounds(d, m_nHotGrade, m_nHotReading);
}

void Cs_lgt::DragPointTo(unsigned, Point client) {
    CTarnDoc& doc = GetDocument();
    CTestData& data = doc.GetTestData();
    // The guard below requires that the grade has a row, that the reading is not the grade's
    // first, and that it exists both in the data and in the row.
    const int row = RowOfGrade(m_nHotGrade);
    // Without an averaged channel in use the average never follows, and every move would add
    // the same change again.
    if (!HasAveragedChannel() || row < 0 || m_nHotReading < 1 ||
        m_nHotReading >= data.GetReadingCount(m_nHotGrade) ||
        m_nHotReading >= static_cast<int>(m_rows[static_cast<std::size_t>(row)].cells.size()))
        return;
    const std::unique_ptr<Dc> dc = PreparedScreenDc();
    if (!MoveHotPointTo(*dc, client))
        return;
    // The cached settlement is refreshed from the document before the repaint recomputes y from
    // it.
    m_rows[static_cast<std::size_t>(row)]
        .cells[static_cast<std::size_t>(m_nHotReading)]
        .settlement = HotDisplacement();
    InvalidateSelectedReading(*dc);
    doc.SetModifiedFlag(true);
}

Rect Cs_lgt::ReadingArea(Dc& dc, const Row& row, int column) const {
    const CURVE_STYLE& s = *m_pStyle;
    const Cell& c = row.cells[static_cast<std::size_t>(column)];
    // The area starts as the point alone and grows to the nearest drawn neighbour on each side,
    // because both line segments to those neighbours change when the point moves.
    Rect r{c.x, c.y, c.x, c.y};
    // The lines pass over readings without a point, so the neighbours are the drawn ones.
    for (int p = column - 1; p >= 0; --p) {
        const Cell& n = row.cells[static_cast<std::size_t>(p)];
        if (n.drawn) {
            IncludePoint(r, n.x, n.y);
            break;
        }
    }
    for (std::size_t p = static_cast<std::size_t>(column) + 1; p < row.cells.size(); ++p) {
        if (row.cells[p].drawn) {
            IncludePoint(r, row.cells[p].x, row.cells[p].y);
            break;
        }
    }
    const int d = std::abs(s.pointDiameter) + std::abs(s.loadLineWidth);
    // With y upward, top lies above bottom, so -d raises the top and lowers the bottom: d = 8
    // turns (100, 50, 120, 40) into (92, 58, 128, 32).
    r.InflateRect(d, -d); // y up
    // After the row's last point comes its load label, to the right. The area grows right by four
    // diameters plus twice the label's width, and to at least the label's height above and below
    // the point.
    if (column == LastDrawn(row)) {
        const int saved = dc.SaveDC();
        dc.SelectObject(MarkFont(s));
        const Size label = dc.GetTextExtent(GradeLoadLabel(row.load, m_bKPa != 0));
        dc.RestoreDC(saved);
        r.right += 4 * std::abs(s.pointDiameter) + 2 * label.cx;
        const int h = std::max(label.cy, std::abs(s.markFontHeight));
        r.top = std::max(r.top, c.y + h);
        r.bottom = std::min(r.bottom, c.y - h);
    }
    return r;
}

bool Cs_lgt::LabelsMayMove(int row, int column, int dy) const {
    // Labels from another preparation: the whole view must be redrawn.
    if (m_labels.size() != m_rows.size())
        return true;
    // A label put aside may find its own place again, or another one, once a point moves.
    if (std::any_of(m_labels.begin(), m_labels.end(),
                    [](const LoadLabelPlace& p) { return p.moved; }))
        return true;
    // Otherwise only the row's last drawn point is taken to carry the label; a move of any other
    // reading leaves the labels in place.
    if (column != LastDrawn(m_rows[static_cast<std::size_t>(row)]))
        return false;
    Rect box = m_labels[static_cast<std::size_t>(row)].box;
    // The label is shifted by the point's vertical move and tested against every other row's
    // label; any overlap means the placement may change.
    box.OffsetRect(0, dy);
    // Normalising turns the y-up rectangles into the ordered form that Intersect and IsRectEmpty
    // work on.
    box = box.Normalized();
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        if (static_cast<int>(i) != row &&
            !box.Intersect(m_labels[i].box.Normalized()).IsRectEmpty())
            return true;
    }
    return false;
}

void Cs_lgt::InvalidateSelectedReading(Dc& dc) {
    const int row = RowOfGrade(m_nHotGrade);
    const CTestData& data = GetDocument().GetTestData();
    const DisplacementAxis axis = Axis();
    const int originY = m_pLayout->origin.y;
    if (row >= 0 && m_nHotReading >= 0 &&
        m_nHotReading < static_cast<int>(m_rows[static_cast<std::size_t>(row)].cells.size())) {
        Row& hot = m_rows[static_cast<std::size_t>(row)];
        Cell& c = hot.cells[static_cast<std::size_t>(m_nHotReading)];
        // oldY gives LabelsMayMove the point's vertical move.
        const int oldY = c.y;
        c.y = SettlementToY(c.settlement, axis, m_nAxisLenY, originY);
        // A possible rearrangement repaints the whole view; otherwise only the reading's area is
        // repainted.
        if (LabelsMayMove(row, m_nHotReading, c.y - oldY))
            InvalidateAll();
        else
            InvalidateLogical(dc, ReadingArea(dc, hot, m_nHotReading));
        // The next grade's first reading repeats this one; when it has a point, it moves too.
        const int next = RowOfGrade(m_nHotGrade + 1);
        // This runs only when the hot reading is its row's last cell and the next grade index has
        // a row. The first value is reread from the data and its y recomputed even without a
        // point, so a later draw uses it.
        if (m_nHotReading == static_cast<int>(hot.cells.size()) - 1 && next >= 0) {
            Row& following = m_rows[static_cast<std::size_t>(next)];
            if (!following.cells.empty()) {
                READING_REC first{};
                data.GetReading(first, following.grade, 0);
                Cell& f = following.cells[0];
                f.settlement = first.average;
                f.y = SettlementToY(f.settlement, axis, m_nAxisLenY, originY);
                if (f.drawn)
                    InvalidateLogical(dc, ReadingArea(dc, following, 0));
            }
        }
    }
    // Runs whether or not the hot reading was found.
    UpdatePointViews();
}

} // namespace kpx
