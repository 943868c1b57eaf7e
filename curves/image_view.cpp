// The curve-view base: preparation, scales, background, axes and titles.
#include "curves/image_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "curves/curve_text.h"
#include "curves/curve_texts.h"
#include "curves/print_placement.h"
#include "curves/wide_line.h"
#include "platform/recording_dc.h"
#include "record/tarn_doc.h"

namespace kpx {

// Keeps a pointer to the document's graph settings, so later setting changes reach this view.
// Layout and style are working copies that each preparation overwrites. Registering with the
// document lets UpdateAllViews reach this view, and BuildCommands fills the command map before any
// command can arrive.
CImage::CImage(const CurveContext& context, int controlId)
    : m_pGraph(&context.doc.GetGraphSettings()), m_pLayout(std::make_unique<CURVE_LAYOUT>()),
      m_pStyle(std::make_unique<CURVE_STYLE>()), m_context(context), m_nControlId(controlId) {
    m_context.doc.AddView(this);
    BuildCommands();
}

// Unregisters so the document keeps no pointer to a destroyed view.
CImage::~CImage() {
    m_context.doc.RemoveView(this);
}

// The layout size passed through UsableLength; the scale calculations and the export divide by
// these values.
int CImage::LayoutWidth() const {
    return UsableLength(m_pGraph->layoutWidth);
}

int CImage::LayoutHeight() const {
    return UsableLength(m_pGraph->layoutHeight);
}

// The preparation must come first, because OnDraw reads the scaled layout, the zooms and the
// ranges that it sets.
void CImage::Paint(Dc& dc) {
    OnPrepareDC(dc, nullptr);
    OnDraw(dc);
}

void CImage::OnPrepareDC(Dc& dc, const CPrintInfo* info) {
    Prepare(dc, info, true);
}

// Works in 0.1 mm with y pointing up. The scroll offset applies only on screen. Layout and style
// are copied fresh from the settings on every call, so scaling never compounds. The print path
// turns them monochrome, and the screen path records the total size. Example: layout width 2000 at
// zoom 1.5 gives a total width of 3000.
void CImage::Prepare(Dc& dc, const CPrintInfo* info, bool measure) {
    dc.SetMapMode(MM_LOMETRIC);
    if (info == nullptr && m_pWindow != nullptr) {
        const Point scroll = m_pWindow->GetScrollPosition();
        dc.SetViewportOrg(-scroll.x, -scroll.y);
    }
    dc.SetBkMode(TRANSPARENT);
    const PROJECT_INFO& project = m_context.doc.GetProjectInfo();
    // Any nonzero load unit counts as 1.
    m_bKPa = project.loadUnit != 0 ? 1 : 0;
    m_nDirection = project.testDirection;
    *m_pLayout = m_pGraph->layout;
    *m_pStyle = m_pGraph->style;
    CalcScale(dc, info);
    if (info != nullptr) {
        MakeMonochrome(*m_pLayout, *m_pStyle);
    } else {
        m_totalSize = {TruncToInt(LayoutWidth() * m_dZoomX),
                       TruncToInt(-(LayoutHeight() * m_dZoomY))};
    }
    ScaleLayout(dc, info);
    ScaleCurveStyle(dc, info);
    // A preparation that does not measure reuses the room that the last screen paint measured.
    if (info == nullptr && !measure) {
        // Another context measures otherwise than the paint's: the plot stays where the
        // paint put it, so the picking follows what was drawn.
        MakeRoomLeftOfPlot(*m_pLayout, m_nScreenNumberRoom);
        return;
    }
    // The print and measuring-screen paths measure on this context, but only the screen path keeps
    // the result for later non-measuring preparations.
    const int room = MakeRoomForDisplacementNumbers(dc);
    if (info == nullptr)
        m_nScreenNumberRoom = room;
}

// The ranges must be current because the label texts depend on m_dStart and m_dRange. It measures
// the same eleven major labels that DrawYAxis draws, in the label font. Save and restore leave the
// context's selected objects as they were. Example: a widest label of 180 with the numbers ending
// at 150 asks MakeRoomLeftOfPlot for 31.
int CImage::MakeRoomForDisplacementNumbers(Dc& dc) {
    PrepareRanges();
    const CURVE_LAYOUT& l = *m_pLayout;
    const int saved = dc.SaveDC();
    dc.SelectObject(MakeFont(-l.labelFontHeight, FW_MEDIUM, l.labelFace));
    int widest = 0;
    for (int i = 0; i <= 50; i += 5) {
        // The blanks that pad a number leave no ink at the edge.
        const std::string text = DisplacementLabel(i, m_dStart, m_dRange);
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos)
            widest = std::max(widest, dc.GetTextExtent(std::string_view(text).substr(first)).cx);
    }
    dc.RestoreDC(saved);
    // The numbers end against the axis; the picture begins at 0, and a unit more keeps the
    // device's rounding inside it.
    return MakeRoomLeftOfPlot(*m_pLayout, widest + 1 - DisplacementNumbersRight());
}

// Integer arithmetic: with yAxisEnd.x 300 and majorTick 30, this gives 300 - 120/3 = 260.
int CImage::DisplacementNumbersRight() const {
    return m_pLayout->yAxisEnd.x - (4 * m_pLayout->majorTick) / 3;
}

// When printing, the zooms map the layout onto the print rectangle. On screen, the client area is
// converted to logical units, and clearing m_rcPrint marks screen mode, which OnEraseBkgnd checks.
void CImage::CalcScale(Dc& dc, const CPrintInfo* info) {
    if (info != nullptr) {
        GetPrintRect(m_rcPrint);
        m_dZoomX = static_cast<double>(m_rcPrint.right - m_rcPrint.left) / LayoutWidth();
        m_dZoomY = static_cast<double>(m_rcPrint.bottom - m_rcPrint.top) / LayoutHeight();
        return;
    }
    Rect client = m_pWindow != nullptr ? m_pWindow->GetClientRect() : Rect{};
    dc.DPtoLP(&client);
    m_rcPrint = {};
    const double scale = m_pGraph->displayScale;
    // Zero, negative, NaN and infinite scales all fall through to fitting the window. A fixed
    // scale takes a negative y zoom because logical y points up.
    if (scale > 0 && std::isfinite(scale)) {
        m_dZoomX = scale;
        m_dZoomY = -scale;
    } else {
        // Fit to window: the layout fills the client area, stretched as it must be.
        m_dZoomX = static_cast<double>(client.right - client.left) / LayoutWidth();
        m_dZoomY = static_cast<double>(client.bottom - client.top) / LayoutHeight();
    }
}

void CImage::ScaleLayout(Dc&, const CPrintInfo* info) {
    ScaleCurveLayout(*m_pLayout, m_dZoomX, m_dZoomY, info != nullptr, IsUplift(), LayoutHeight());
}

void CImage::ScaleCurveStyle(Dc&, const CPrintInfo* info) {
    kpx::ScaleCurveStyle(*m_pStyle, m_dZoomX, m_dZoomY, info != nullptr);
}

// A non-null m_rcPrint means a print or export is under way, so nothing is filled. On screen the
// fill covers the client area, stretched to the full scrolled picture where the picture is larger
// than the window.
bool CImage::OnEraseBkgnd(Dc& dc) {
    if (!m_rcPrint.IsRectNull())
        return true;
    Rect r = m_pWindow != nullptr ? m_pWindow->GetClientRect() : Rect{};
    dc.DPtoLP(&r);
    if (r.right - r.left < m_totalSize.cx) {
        r.left = 0;
        r.right = m_totalSize.cx;
    }
    // With y up, top minus bottom is the logical height of the client area; the fill then reaches
    // down to the negative total height.
    if (r.top - r.bottom < m_totalSize.cy) {
        r.top = 0;
        r.bottom = -m_totalSize.cy;
    }
    dc.FillRect(r, SolidBrush(m_pLayout->backColor));
    return true;
}

// The base drawing order is background, data, then axes; derived views add their curves on top.
void CImage::OnDraw(Dc& dc) {
    OnEraseBkgnd(dc);
    PrepareData();
    DrawXAxis(dc);
    DrawYAxis(dc);
}

void CImage::GetPrintRect(Rect& rect) {
    const CTarnDoc& doc = m_context.doc;
    rect = CurvePrintRect(doc.GetPageSetup(), doc.GetPrintOptions(), m_nControlId);
}

// The base view has no curve of its own.
void CImage::DrawCurve(Dc&) {}

// The axis lengths come from the layout that has already been scaled, so this must run after a
// preparation.
void CImage::PrepareData() {
    PrepareRanges();
    const CTestData& data = m_context.doc.GetTestData();
    m_nAxisLenX = m_pLayout->xDataEnd.x - m_pLayout->origin.x;
    m_nAxisLenY = m_pLayout->yDataEnd.y - m_pLayout->origin.y;
    const int grades = data.GetGradeCount();
    // A count of 100 or more is capped at 99, for example 120 becomes 99.
    m_nGradeCount = grades >= 100 ? 99 : grades;
    m_nLoadGradeCount = data.GetLoadGradeCount();
    const TimeSpan times = LoadingTimeSpan(data);
    m_nMaxTime = times.maxTime;
    m_nMinTime = times.minTime;
}

// Averages are recalculated first so the extremes reflect the current readings. Manual axes apply
// only when the flag is exactly 1 and ManualAxesUsable agrees, and they apply even while a point
// is hot. While a point is hot, the automatic branch leaves the maximum load frozen as well as the
// displacement range.
void CImage::PrepareRanges() {
    CTarnDoc& doc = m_context.doc;
    doc.RecalcAverages();
    const CTestData& data = doc.GetTestData();
    const PROJECT_INFO& project = doc.GetProjectInfo();
    if (project.manualAxes == 1 && ManualAxesUsable(project)) {
        m_nMaxLoad = project.loadAxisMax;
        m_dStart = project.settleAxisMin;
        m_dRange = project.settleAxisMax - project.settleAxisMin;
    } else if (!m_bHot) {
        // While a point is hot the scale stays as it is, so it does not move under a drag.
        double maxAverage = 0.0;
        double minAverage = 0.0;
        data.GetExtremes(m_nMaxLoad, maxAverage, minAverage);
        const DisplacementAxis axis = AutoDisplacementAxis(maxAverage, minAverage);
        m_dStart = axis.start;
        m_dRange = axis.range;
    }
}

// Relies on PrepareData having set both counts. Grades with no readings are skipped, and the scan
// stops once m_nLoadGradeCount grades have been found.
std::vector<int> CImage::LoadingGrades() const {
    const CTestData& data = m_context.doc.GetTestData();
    std::vector<int> grades;
    for (int g = 0; g < m_nGradeCount && static_cast<int>(grades.size()) < m_nLoadGradeCount; ++g) {
        const COneGradeData* grade = data.GetGrade(g);
        if (grade != nullptr && grade->GetSize() != 0 && (*grade)[0].loading == 1)
            grades.push_back(g);
    }
    return grades;
}

// The objects are kept in members and the saved state in m_nSavedDC. Each call must be paired with
// RestoreDrawingObjects on the same context, and a second call before the restore overwrites the
// saved index.
void CImage::SelectDrawingObjects(Dc& dc) {
    const CURVE_LAYOUT& l = *m_pLayout;
    m_pen = LogPen{PS_SOLID, l.axisLineWidth, l.axisColor};
    m_font = MakeFont(-l.labelFontHeight, FW_MEDIUM, l.labelFace);
    m_brush = SolidBrush(l.axisColor);
    m_nSavedDC = dc.SaveDC();
    dc.SelectObject(m_pen);
    dc.SelectObject(m_font);
    dc.SelectObject(m_brush);
    dc.SetTextColor(l.labelColor);
}

void CImage::RestoreDrawingObjects(Dc& dc) {
    dc.RestoreDC(m_nSavedDC);
}

// The line uses whatever pen dc has selected, and the arrow is filled with m_brush as set by
// SelectDrawingObjects.
void CImage::DrawXAxis(Dc& dc) {
    const CURVE_LAYOUT& l = *m_pLayout;
    dc.MoveTo(l.origin);
    dc.LineTo(l.xAxisEnd);
    dc.FillPolygonRgn(l.xArrow, 3, WINDING, m_brush);
}

// For normal tests the band starts one major tick beyond the axis, towards increasing y, and is
// one label height tall; uplift mirrors it. Example: axis at -1000, tick 30, font 40 gives a band
// from -970 to -930.
LabelBand CImage::XLabelBand() const {
    const CURVE_LAYOUT& l = *m_pLayout;
    LabelBand band;
    if (IsUplift()) {
        band.top = l.xAxisEnd.y - l.majorTick;
        band.bottom = band.top - l.labelFontHeight;
    } else {
        band.bottom = l.xAxisEnd.y + l.majorTick;
        band.top = band.bottom + l.labelFontHeight;
    }
    return band;
}

// The lambda holds dc by reference and must not outlive it.
TextWidth CImage::TextWidthOf(Dc& dc) {
    return [&dc](std::string_view text) { return dc.GetTextExtent(text).cx; };
}

void CImage::DrawXAxisMarks(Dc& dc, std::span<const int> ticks, std::span<const AxisLabel> labels) {
    const CURVE_LAYOUT& l = *m_pLayout;
    const int tickEnd = IsUplift() ? l.xDataEnd.y - l.majorTick : l.xDataEnd.y + l.majorTick;
    for (int x : ticks) {
        dc.MoveTo(x, l.xDataEnd.y);
        dc.LineTo(x, tickEnd);
    }
    for (const AxisLabel& label : labels)
        DrawTextLine(dc, label.text, label.rect, DT_CENTER | DT_NOCLIP);
}

// Nothing is drawn while the maximum load or the maximum time is not positive. The context is
// saved and restored so these objects do not leak to the caller. Of the 51 steps, each multiple of
// 5 is a major step with a label; the others get a minor tick only.
void CImage::DrawYAxis(Dc& dc) {
    if (!IsScaleUsable())
        return;
    const CURVE_LAYOUT& l = *m_pLayout;
    const int saved = dc.SaveDC();
    const LogBrush brush = SolidBrush(l.axisColor);
    dc.SelectObject(LogPen{PS_SOLID, l.axisLineWidth, l.axisColor});
    dc.SelectObject(brush);
    dc.SelectObject(MakeFont(-l.labelFontHeight, FW_MEDIUM, l.labelFace));
    dc.SetTextColor(l.labelColor);

    dc.MoveTo(l.origin);
    dc.LineTo(l.yAxisEnd);
    dc.FillPolygonRgn(l.yArrow, 3, WINDING, brush);

    const int labelRight = DisplacementNumbersRight();
    const int h = l.labelFontHeight;
    for (int i = 0; i <= 50; ++i) {
        // The 64-bit product avoids overflow. Example: an axis length of 1000 at i = 7 gives
        // origin + 140, a minor step.
        const int y = l.origin.y + static_cast<int>(static_cast<long long>(m_nAxisLenY) * i / 50);
        dc.MoveTo(l.yDataEnd.x, y);
        if (i % 5 != 0) {
            dc.LineTo(l.yDataEnd.x - l.minorTick, y);
            continue;
        }
        // Step 0 sits on the origin, where the axis itself is the tick; its label is still drawn.
        if (i > 0)
            dc.LineTo(l.yDataEnd.x - l.majorTick, y);
        Rect r{labelRight - 20 * h, y + h / 2, labelRight, y - h / 2};
        DrawTextLine(dc, DisplacementLabel(i, m_dStart, m_dRange), r, DT_RIGHT | DT_NOCLIP);
    }

    // The name box begins at the axis end for uplift tests, and one label height further along y
    // otherwise.
    const int nameTop = IsUplift() ? l.yAxisEnd.y : l.yAxisEnd.y + h;
    const int nameLeft = l.yAxisEnd.x + l.majorTick;
    Rect name{nameLeft, nameTop, nameLeft + 20 * h, nameTop - h};
    DrawTextLine(dc, DisplacementAxisName(IsUplift()), name, DT_LEFT | DT_TOP | DT_NOCLIP);
    dc.RestoreDC(saved);
}

// Right-aligned to the axis end, one minor tick from the data end, on the opposite side from
// XLabelBand.
void CImage::DrawXAxisTitle(Dc& dc, std::string_view text) {
    const CURVE_LAYOUT& l = *m_pLayout;
    const int h = l.labelFontHeight;
    Rect band;
    band.right = l.xAxisEnd.x;
    band.left = band.right - 20 * h;
    if (IsUplift()) {
        band.bottom = l.xDataEnd.y + l.minorTick;
        band.top = band.bottom + h;
    } else {
        band.top = l.xDataEnd.y - l.minorTick;
        band.bottom = band.top - h;
    }
    DrawTextLine(dc, text, band, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

// In the Windows LOGFONT convention, a positive height sets the cell height and a negative one
// sets the character height. The suffix and the name therefore use the same number differently.
// The context is restored afterwards.
void CImage::DrawCurveTitle(Dc& dc, std::string_view name, std::string_view suffix) {
    const CURVE_LAYOUT& l = *m_pLayout;
    const int saved = dc.SaveDC();
    dc.SetTextColor(l.titleColor);
    dc.SelectObject(MakeFont(l.titleFontHeight, FW_MEDIUM, l.titleFace, GB2312_CHARSET));
    Rect suffixRect = l.suffixRect;
    DrawTextLine(dc, suffix, suffixRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    dc.SelectObject(MakeFont(-l.titleFontHeight, FW_MEDIUM, "Times New Roman"));
    Rect nameRect = l.nameRect;
    DrawTextLine(dc, name, nameRect, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    dc.RestoreDC(saved);
}

void CImage::WideLineTo(Dc& dc, int x, int y, int width) {
    DrawWideLine(dc, x, y, width);
}

// The 1 × 1 minimum keeps the context valid for an empty client area. Passing measure false keeps
// the plot where the last paint put it. The caller owns the returned context.
std::unique_ptr<Dc> CImage::PreparedScreenDc() {
    const Rect client = m_pWindow != nullptr ? m_pWindow->GetClientRect() : Rect{};
    auto dc = std::make_unique<RecordingDc>(
        RecordingDc::Screen(std::max(client.Width(), 1), std::max(client.Height(), 1)));
    Prepare(*dc, nullptr, false);
    return dc;
}

// The rectangle is normalized because y flips in device units, and inflated by one pixel so clicks
// on the plot's edge still count.
Rect CImage::PlotPixels(const Dc& dc) const {
    Rect r{m_pLayout->origin.x, m_pLayout->origin.y, m_pLayout->xDataEnd.x, m_pLayout->yDataEnd.y};
    dc.LPtoDP(&r);
    r = r.Normalized();
    r.InflateRect(1, 1);
    return r;
}

// A fixed scale's picture size in 0.1 mm is converted to pixels through a screen-sized context in
// the same map mode. Example: width 2000 at scale 1.5 gives 3000 logical units. The absolute
// values remove the sign that y carries.
void CImage::RecalcScrollSizes() {
    if (m_pWindow == nullptr)
        return;
    const double scale = m_pGraph->displayScale;
    if (!(scale > 0 && std::isfinite(scale))) {
        // Fitted: the picture is the client area and needs no bars.
        m_pWindow->SetScrollSizes({0, 0});
        return;
    }
    const Rect client = m_pWindow->GetClientRect();
    RecordingDc dc(RecordingDc::Screen(std::max(client.Width(), 1), std::max(client.Height(), 1)));
    dc.SetMapMode(MM_LOMETRIC);
    Size total{TruncToInt(LayoutWidth() * scale), -TruncToInt(LayoutHeight() * scale)};
    dc.LPtoDP(&total);
    m_pWindow->SetScrollSizes({std::abs(total.cx), std::abs(total.cy)});
}

void CImage::InvalidateAll() {
    if (m_pWindow != nullptr)
        m_pWindow->Invalidate(nullptr, true);
}

} // namespace kpx
