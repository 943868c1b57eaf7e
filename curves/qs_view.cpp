// The load-settlement curve.
#include "curves/qs_view.h"

#include <algorithm>
#include <cstdlib>

#include "curves/axis_labels.h"
#include "curves/curve_text.h"
#include "curves/curve_texts.h"
#include "curves/print_placement.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

CQ_s::CQ_s(const CurveContext& context) : CImage(context, kQsViewId) {}

// The base preparation runs first; if the scale is unusable, the arrays keep their old values.
// Each grade's load and loading flag come from its first reading, and its settlement from the
// grade. X scales the load against m_nMaxLoad, and Y maps the settlement on the current
// displacement axis. DrawCurve, DrawXAxis and the hit test all read these arrays.
void CQ_s::PrepareData() {
    CImage::PrepareData();
    if (!IsScaleUsable())
        return;
    const CTestData& data = GetDocument().GetTestData();
    const DisplacementAxis axis = Axis();
    const CURVE_LAYOUT& l = *m_pLayout;
    for (int i = 0; i < m_nGradeCount; ++i) {
        READING_REC first{};
        data.GetReading(first, i, 0);
        m_nLoad[i] = first.load;
        m_nLoading[i] = first.loading;
        m_dSettle[i] = data.GetGradeSettlement(i);
        m_nX[i] = LoadToX(m_nLoad[i], m_nAxisLenX, m_nMaxLoad, l.origin.x);
        m_nY[i] = SettlementToY(m_dSettle[i], axis, m_nAxisLenY, l.origin.y);
    }
}

void CQ_s::OnDraw(Dc& dc) {
    CImage::OnDraw(dc);
    DrawCurveTitle(dc, QsCurveName(IsUplift(), m_bKPa != 0), kCurveTitleSuffix);
    DrawCurve(dc);
    DrawMarkedPoints(dc);
}

void CQ_s::OnPrint(Dc& dc, CPrintInfo& info) {
    PrintCurve(dc, info);
}

// Segments are drawn first and the points after them, so the circles lie over the lines. RestoreDC
// gives back the objects that were selected before.
void CQ_s::DrawCurve(Dc& dc) {
    if (!IsScaleUsable() || m_nGradeCount <= 0)
        return;
    const CURVE_STYLE& s = *m_pStyle;
    const LogPen loadPen{s.loadLineStyle, 0, s.loadColor};
    const LogPen unloadPen{s.unloadLineStyle, 0, s.unloadColor};
    const LogPen pointPen{PS_SOLID, 1, s.pointColor};
    const LogBrush loadBrush = SolidBrush(s.loadColor);
    const LogBrush unloadBrush = SolidBrush(s.unloadColor);
    // When solidPoints is anything but 1, the points are outlines with no fill.
    const LogBrush pointBrush = s.solidPoints == 1 ? SolidBrush(s.pointColor) : NullBrush();
    const int saved = dc.SaveDC();

    dc.MoveTo(m_nX[0], m_nY[0]);
    for (int i = 1; i < m_nGradeCount; ++i) {
        // The segment into a point takes that point's style, so the first unloading
        // segment is drawn as unloading.
        const bool loading = m_nLoading[i] == 1;
        dc.SelectObject(loading ? loadPen : unloadPen);
        dc.SelectObject(loading ? loadBrush : unloadBrush);
        WideLineTo(dc, m_nX[i], m_nY[i], loading ? s.loadLineWidth : s.unloadLineWidth);
    }

    dc.SelectObject(pointPen);
    dc.SelectObject(pointBrush);
    // top is y + r and bottom is y - r because y grows upwards. An odd diameter truncates: 7 gives
    // r 3, so the circle is 6 units across.
    const int r = s.pointDiameter / 2;
    for (int i = 0; i < m_nGradeCount; ++i)
        dc.Ellipse(m_nX[i] - r, m_nY[i] + r, m_nX[i] + r, m_nY[i] - r);
    dc.RestoreDC(saved);
}

void CQ_s::DrawXAxis(Dc& dc) {
    if (!IsScaleUsable())
        return;
    SelectDrawingObjects(dc);
    CImage::DrawXAxis(dc);
    const CURVE_LAYOUT& l = *m_pLayout;
    // Only grades that were prepared have points.
    const int labelled = std::clamp(m_nLoadGradeCount, 0, m_nGradeCount);
    std::vector<GradePoint> grades;
    grades.reserve(static_cast<std::size_t>(labelled));
    for (int i = 0; i < labelled; ++i)
        grades.push_back({m_nX[i], m_nLoad[i]});
    const AxisMarks marks =
        ChooseLoadAxisMarks(grades, l.xDataEnd.x, m_nMaxLoad, XLabelBand(), TextWidthOf(dc));
    std::vector<int> ticks = marks.ticks;
    // The first-step ticks need three loads and two x positions, so they are added only when at
    // least three grades are prepared. They are appended to the chosen ticks, while the labels
    // stay as chosen.
    if (m_nGradeCount > 2) {
        const int loads[] = {m_nLoad[0], m_nLoad[1], m_nLoad[2]};
        const int xs[] = {m_nX[0], m_nX[1]};
        for (int x : FirstStepTicks(loads, xs, l.origin.x))
            ticks.push_back(x);
    }
    DrawXAxisMarks(dc, ticks, marks.labels);
    DrawXAxisTitle(dc, LoadAxisName(IsUplift(), m_bKPa != 0));
    RestoreDrawingObjects(dc);
}

void CQ_s::DrawMarkedPoints(Dc& dc) {
    const CTarnDoc& doc = GetDocument();
    // The clamp keeps a bad count in the document from reading past kMaxMarks marks.
    const int count = std::clamp(doc.GetMarkCount(), 0, kMaxMarks);
    if (!IsScaleUsable() || count == 0)
        return;
    const CURVE_STYLE& s = *m_pStyle;
    const CURVE_LAYOUT& l = *m_pLayout;
    const int saved = dc.SaveDC();
    dc.SelectObject(LogPen{s.markLineStyle, 0, s.markLineColor});
    const LogFont valueFont = MakeFont(-s.markFontHeight, FW_MEDIUM, s.markFace);
    const LogFont subscriptFont = MakeFont(-(s.markFontHeight * 3 / 5), FW_MEDIUM, s.markFace);
    dc.SelectObject(valueFont);
    dc.SelectObject(SolidBrush(s.markLineColor));
    dc.SetTextColor(s.markValueColor);

    // The plot is compared in device units, so it is normalised after the y-up mapping. It is
    // grown by one pixel so that a mark lying on an axis still counts. A mark outside it draws
    // neither lines nor texts.
    Rect plot{l.origin.x, l.origin.y, l.xDataEnd.x, l.yDataEnd.y};
    dc.LPtoDP(&plot);
    plot = plot.Normalized();
    plot.InflateRect(1, 1);
    const DisplacementAxis axis = Axis();
    for (int k = 0; k < count; ++k) {
        const CurveMark& mark = doc.GetMarks()[k];
        // The load is truncated: 1250.7 maps as 1250.
        const int x = LoadToX(TruncToInt(mark.load), m_nAxisLenX, m_nMaxLoad, l.origin.x);
        const int y = SettlementToY(mark.settlement, axis, m_nAxisLenY, l.origin.y);
        Point device{x, y};
        dc.LPtoDP(&device);
        if (!(device.x >= plot.left && device.x <= plot.right && device.y >= plot.top &&
              device.y <= plot.bottom))
            continue;

        dc.MoveTo(l.origin.x, y);
        WideLineTo(dc, x, y, s.markLineWidth);
        WideLineTo(dc, x, l.origin.y, s.markLineWidth);

        const MarkTexts texts =
            MakeMarkTexts(mark.load, mark.settlement, s.markSymbol, m_bKPa != 0);
        // Both texts are centred midway between the y axis and the mark. The load sits above the
        // horizontal guide (from y to y + cy) and the settlement below it.
        const int centre = (l.origin.x + x) / 2;
        const Size loadSize = dc.GetTextExtent(texts.load);
        Rect loadRect{centre - loadSize.cx / 2, y + loadSize.cy,
                      centre - loadSize.cx / 2 + loadSize.cx, y};
        DrawTextLine(dc, texts.load, loadRect, DT_CENTER | DT_NOCLIP);
        const Size settleSize = dc.GetTextExtent(texts.settlement);
        Rect settleRect{centre - settleSize.cx / 2, y, centre - settleSize.cx / 2 + settleSize.cx,
                        y - settleSize.cy};
        DrawTextLine(dc, texts.settlement, settleRect, DT_CENTER | DT_NOCLIP);
        if (!texts.withSymbol)
            continue;

        // The subscript is drawn at 3/5 of the font size, lowered by a third of the line height,
        // and right-aligned against the load text. The symbol then ends 6/5 of the subscript's
        // width further left: a subscript 10 wide puts it 12 left of the load text. The value font
        // is selected again so that later texts use it.
        int symbolRight = loadRect.left;
        if (!texts.subscript.empty()) {
            dc.SelectObject(subscriptFont);
            const Size sub = dc.GetTextExtent(texts.subscript);
            const int subTop = loadRect.top - loadSize.cy / 3;
            Rect subRect{loadRect.left - 4 * sub.cx, subTop, loadRect.left, subTop - sub.cy};
            DrawTextLine(dc, texts.subscript, subRect, DT_RIGHT | DT_NOCLIP);
            dc.SelectObject(valueFont);
            symbolRight = loadRect.left - 6 * sub.cx / 5;
        }
        Rect symbolRect{symbolRight - 4 * loadSize.cy, loadRect.top, symbolRight, loadRect.bottom};
        DrawTextLine(dc, texts.symbol, symbolRect, DT_RIGHT | DT_NOCLIP);
        // The "s" ahead of the settlement is raised by a tenth of the text height.
        const int sTop = settleRect.top + settleSize.cy / 10;
        Rect sRect{settleRect.left - 4 * settleSize.cy, sTop, settleRect.left,
                   sTop - settleSize.cy};
        DrawTextLine(dc, "s", sRect, DT_RIGHT | DT_NOCLIP);
    }
    dc.RestoreDC(saved);
}

bool CQ_s::HitTestPoint(Point client) {
    if (!IsScaleUsable())
        return false;
    const std::unique_ptr<Dc> dc = PreparedScreenDc();
    // The readout is refreshed on every call and cleared off the plot. Its load is the fraction of
    // m_nMaxLoad, truncated.
    if (const std::optional<PlotReading> at = PlotReadingAt(*dc, client))
        ShowReadout(
            LoadReadout(TruncToInt(at->fraction * m_nMaxLoad), at->displacement, m_bKPa != 0));
    else
        ShowReadout("");

    if (!m_bHot) {
        // The search runs from the last grade back, so where points overlap the one drawn last
        // wins. A hit selects the whole grade.
        for (int i = m_nGradeCount - 1; i >= 0; --i) {
            if (HitsPoint(*dc, m_nX[i], m_nY[i], client)) {
                SetHotPoint(i, kWholeGrade);
                return true;
            }
        }
    }
    return CImage::HitTestPoint(client);
}

void CQ_s::DragPointTo(unsigned, Point client) {
    CTarnDoc& doc = GetDocument();
    CTestData& data = doc.GetTestData();
    // Without an averaged channel in use the average never follows, and every move would add
    // the same change again.
    if (!HasAveragedChannel() || m_nHotGrade < 0 || m_nHotGrade >= data.GetGradeCount() ||
        m_nHotGrade >= kSize)
        return;
    const std::unique_ptr<Dc> dc = PreparedScreenDc();
    if (!MoveHotPointTo(*dc, client))
        return;
    // The settlement is read back from the document rather than taken from the cursor, so the
    // point shows what was stored.
    m_dSettle[m_nHotGrade] = data.GetGradeSettlement(m_nHotGrade);
    InvalidateSelectedPoint(*dc);
    doc.SetModifiedFlag(true);
}

void CQ_s::InvalidateSelectedPoint(Dc& dc) {
    const int g = m_nHotGrade;
    if (g >= 0 && g < kSize) {
        // Only Y is recomputed; X keeps the grade's load.
        m_nY[g] = SettlementToY(m_dSettle[g], Axis(), m_nAxisLenY, m_pLayout->origin.y);
        Rect r{m_nX[g], m_nY[g], m_nX[g], m_nY[g]};
        // The box also takes in both neighbours, so that the two segments joining the point
        // repaint.
        if (g > 0)
            IncludePoint(r, m_nX[g - 1], m_nY[g - 1]);
        if (g < m_nGradeCount - 1)
            IncludePoint(r, m_nX[g + 1], m_nY[g + 1]);
        const int d = std::abs(m_pStyle->pointDiameter);
        // With top above bottom, a negative dy grows the box vertically. abs keeps a negative
        // diameter from shrinking it.
        r.InflateRect(d, -d); // y up
        InvalidateLogical(dc, r);
    }
    // The hot reading is reset and the views are told even when the grade is out of range.
    m_nHotReading = kWholeGrade;
    UpdatePointViews();
}

} // namespace kpx
