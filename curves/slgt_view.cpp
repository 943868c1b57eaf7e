// The settlement against the logarithm of the time.
#include "curves/slgt_view.h"

#include <algorithm>
#include <cstdlib>

#include "curves/curve_text.h"
#include "curves/curve_texts.h"
#include "curves/log_axes.h"
#include "curves/print_placement.h"
#include "record/rounding.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

LogFont MarkFont(const CURVE_STYLE& s) {
    return MakeFont(-s.markFontHeight, FW_MEDIUM, s.markFace);
}

void Include(Rect& r, int x, int y) {
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, x);
    r.top = std::max(r.top, y);
    r.bottom = std::min(r.bottom, y);
}

} // namespace

Cs_lgt::Cs_lgt(const CurveContext& context) : CImage(context, kSlgtViewId) {}

int Cs_lgt::RowOfGrade(int grade) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].grade == grade)
            return static_cast<int>(i);
    return -1;
}

bool Cs_lgt::Usable() const {
    return IsScaleUsable() && m_nMinTime > 0;
}

int Cs_lgt::LastDrawn(const Row& row) {
    for (int c = static_cast<int>(row.cells.size()) - 1; c >= 0; --c)
        if (row.cells[static_cast<std::size_t>(c)].drawn)
            return c;
    return -1;
}

void Cs_lgt::GetPrintRect(Rect& rect) {
    const CTarnDoc& doc = GetDocument();
    rect = CurvePrintRect(doc.GetPageSetup(), doc.GetPrintOptions(), kSlgtViewId);
}

void Cs_lgt::PrepareData() {
    CImage::PrepareData();
    m_rows.clear();
    if (!Usable())
        return;
    const CTestData& data = GetDocument().GetTestData();
    const DisplacementAxis axis = Axis();
    const CURVE_LAYOUT& l = *m_pLayout;
    // Rows of the loading grades, each keeping its own index: after a reloading the k-th
    // loading grade is not grade k. A row holds every reading of its grade.
    for (int g = 0; g < m_nGradeCount && RowCount() < m_nLoadGradeCount; ++g) {
        const COneGradeData* grade = data.GetGrade(g);
        if (grade == nullptr || grade->GetSize() == 0 || (*grade)[0].loading != 1)
            continue;
        Row row;
        row.grade = g;
        row.load = (*grade)[0].load;
        row.cells.resize(static_cast<std::size_t>(grade->GetSize()));
        for (int r = 0; r < grade->GetSize(); ++r) {
            Cell& c = row.cells[static_cast<std::size_t>(r)];
            c.minutes = (*grade)[r].minutes;
            c.settlement = (*grade)[r].average;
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
    CImage::OnDraw(dc);
    DrawCurveTitle(dc, SlgtCurveName(IsUplift()), kCurveTitleSuffix);
    DrawCurve(dc);
}

void Cs_lgt::OnPrint(Dc& dc, CPrintInfo& info) {
    PrintCurve(dc, info);
}

void Cs_lgt::DrawCurve(Dc& dc) {
    if (!Usable() || m_rows.empty())
        return;
    const CURVE_STYLE& s = *m_pStyle;
    const int saved = dc.SaveDC();
    dc.SelectObject(MarkFont(s));
    dc.SetTextColor(s.markValueColor);
    dc.SelectObject(LogPen{s.loadLineStyle, 0, s.loadColor});
    dc.SelectObject(SolidBrush(s.loadColor));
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
    dc.SelectObject(s.solidPoints == 1 ? SolidBrush(s.pointColor) : NullBrush());
    const int r = s.pointDiameter / 2;
    const bool kPa = m_bKPa != 0;
    for (const Row& row : m_rows) {
        for (const Cell& c : row.cells) {
            if (c.drawn)
                dc.Ellipse(c.x - r, c.y + r, c.x + r, c.y - r);
        }
        const int last = LastDrawn(row);
        if (last < 0)
            continue;
        const Cell& c = row.cells[static_cast<std::size_t>(last)];
        const std::string label = GradeLoadLabel(row.load, kPa);
        const Size size = dc.GetTextExtent(label);
        const int left = c.x + 4 * r;
        const int top = c.y + s.markFontHeight / 2;
        DrawTextLine(dc, label, Rect{left, top, left + size.cx, top - size.cy},
                     DT_LEFT | DT_NOCLIP);
    }
    dc.RestoreDC(saved);
}

void Cs_lgt::DrawXAxis(Dc& dc) {
    if (!Usable())
        return;
    SelectDrawingObjects(dc);
    CImage::DrawXAxis(dc);
    const CURVE_LAYOUT& l = *m_pLayout;
    const bool up = IsUplift();
    const int tickEnd = up ? l.xDataEnd.y - l.majorTick : l.xDataEnd.y + l.majorTick;
    LabelBand band;
    if (up) {
        band.top = l.xAxisEnd.y - l.majorTick;
        band.bottom = band.top - l.labelFontHeight;
    } else {
        band.bottom = l.xAxisEnd.y + l.majorTick;
        band.top = band.bottom + l.labelFontHeight;
    }
    std::vector<GradePoint> times;
    for (const Row& row : m_rows)
        for (const Cell& c : row.cells)
            times.push_back({c.x, c.minutes});
    const AxisMarks marks =
        ChooseTimeAxisMarks(times, m_nMinTime, l.xDataEnd.x, m_nMaxTime, band,
                            [&dc](std::string_view text) { return dc.GetTextExtent(text).cx; });
    for (int x : marks.ticks) {
        dc.MoveTo(x, l.xDataEnd.y);
        dc.LineTo(x, tickEnd);
    }
    for (const AxisLabel& label : marks.labels)
        DrawTextLine(dc, label.text, label.rect, DT_CENTER | DT_NOCLIP);
    DrawXAxisTitle(dc, kTimeAxisName);
    RestoreDrawingObjects(dc);
}

bool Cs_lgt::HitTestPoint(Point client) {
    if (!Usable())
        return false;
    const std::unique_ptr<Dc> dc = PreparedScreenDc();
    const CURVE_LAYOUT& l = *m_pLayout;
    const Rect plot = PlotPixels(*dc);
    if (client.x >= plot.left && client.x < plot.right && client.y >= plot.top &&
        client.y < plot.bottom) {
        Point logical = client;
        dc->DPtoLP(&logical);
        const double s = DisplacementAtY(logical.y, Axis(), m_nAxisLenY, l.origin.y);
        const double p = static_cast<double>(client.x - plot.left) / (plot.right - plot.left);
        ShowReadout(TimeReadout(LogTimeAtFraction(p, m_nMinTime, m_nMaxTime), s));
    } else {
        ShowReadout("");
    }

    if (!m_bHot) {
        const int half = std::abs(m_pStyle->pointDiameter) / 2;
        for (const Row& row : m_rows) {
            // The grade's first reading repeats the grade before and is never picked; a
            // reading without a point is not either.
            for (std::size_t r = 1; r < row.cells.size(); ++r) {
                const Cell& c = row.cells[r];
                if (!c.drawn)
                    continue;
                Rect square{c.x - half, c.y + half, c.x + half, c.y - half};
                dc->LPtoDP(&square);
                square = square.Normalized();
                square.right = std::max(square.right, square.left + 1);
                square.bottom = std::max(square.bottom, square.top + 1);
                if (square.PtInRect(client)) {
                    if (Window() != nullptr)
                        Window()->SetCursor(CurveCursor::SizeNS);
                    m_nHotGrade = row.grade;
                    m_nHotReading = static_cast<int>(r);
                    m_bHot = true;
                    return true;
                }
            }
        }
    }
    return CImage::HitTestPoint(client);
}

double Cs_lgt::HotDisplacement() const {
    READING_REC reading{};
    GetDocument().GetTestData().GetReading(reading, m_nHotGrade, m_nHotReading);
    return reading.average;
}

void Cs_lgt::MoveHotPoint(double d) {
    GetDocument().AddToReading(d, m_nHotGrade, m_nHotReading);
}

void Cs_lgt::DragPointTo(unsigned, Point client) {
    CTarnDoc& doc = GetDocument();
    CTestData& data = doc.GetTestData();
    const int row = RowOfGrade(m_nHotGrade);
    // Without an averaged channel in use the average never follows, and every move would add
    // the same change again.
    if (!HasAveragedChannel() || row < 0 || m_nHotReading < 1 ||
        m_nHotReading >= data.GetReadingCount(m_nHotGrade) ||
        m_nHotReading >= static_cast<int>(m_rows[static_cast<std::size_t>(row)].cells.size()))
        return;
    const std::unique_ptr<Dc> dc = PreparedScreenDc();
    const CURVE_LAYOUT& l = *m_pLayout;
    Point logical = client;
    dc->DPtoLP(&logical);
    const int low = std::min(l.origin.y, l.yDataEnd.y);
    const int high = std::max(l.origin.y, l.yDataEnd.y);
    const int y = std::clamp(logical.y, low, high);
    const double s = DisplacementAtY(y, Axis(), m_nAxisLenY, l.origin.y);
    const double d = RoundDisplacement(static_cast<long double>(s) - HotDisplacement());
    if (d == 0.0)
        return;
    MoveHotPoint(d);
    // The times first: they copy the grade's last reading into the next grade's first,
    // whose average must then follow too.
    doc.RecalcReadingTimes();
    doc.RecalcAverages();
    m_rows[static_cast<std::size_t>(row)]
        .cells[static_cast<std::size_t>(m_nHotReading)]
        .settlement = HotDisplacement();
    InvalidateSelectedReading(*dc);
    doc.SetModifiedFlag(true);
}

Rect Cs_lgt::ReadingArea(Dc& dc, const Row& row, int column) const {
    const CURVE_STYLE& s = *m_pStyle;
    const Cell& c = row.cells[static_cast<std::size_t>(column)];
    Rect r{c.x, c.y, c.x, c.y};
    // The lines pass over readings without a point, so the neighbours are the drawn ones.
    for (int p = column - 1; p >= 0; --p) {
        const Cell& n = row.cells[static_cast<std::size_t>(p)];
        if (n.drawn) {
            Include(r, n.x, n.y);
            break;
        }
    }
    for (std::size_t p = static_cast<std::size_t>(column) + 1; p < row.cells.size(); ++p) {
        if (row.cells[p].drawn) {
            Include(r, row.cells[p].x, row.cells[p].y);
            break;
        }
    }
    const int d = std::abs(s.pointDiameter) + std::abs(s.loadLineWidth);
    r.left -= d;
    r.right += d;
    r.top += d;
    r.bottom -= d;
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

void Cs_lgt::InvalidateSelectedReading(Dc& dc) {
    const int row = RowOfGrade(m_nHotGrade);
    const CTestData& data = GetDocument().GetTestData();
    const DisplacementAxis axis = Axis();
    const int originY = m_pLayout->origin.y;
    auto invalidate = [&](Rect r) {
        dc.LPtoDP(&r);
        r = r.Normalized();
        if (Window() != nullptr)
            Window()->Invalidate(&r, true);
    };
    if (row >= 0 && m_nHotReading >= 0 &&
        m_nHotReading < static_cast<int>(m_rows[static_cast<std::size_t>(row)].cells.size())) {
        Row& hot = m_rows[static_cast<std::size_t>(row)];
        Cell& c = hot.cells[static_cast<std::size_t>(m_nHotReading)];
        c.y = SettlementToY(c.settlement, axis, m_nAxisLenY, originY);
        invalidate(ReadingArea(dc, hot, m_nHotReading));
        // The next grade's first reading repeats this one; when it has a point, it moves too.
        const int next = RowOfGrade(m_nHotGrade + 1);
        if (m_nHotReading == static_cast<int>(hot.cells.size()) - 1 && next >= 0) {
            Row& following = m_rows[static_cast<std::size_t>(next)];
            if (!following.cells.empty()) {
                READING_REC first{};
                data.GetReading(first, following.grade, 0);
                Cell& f = following.cells[0];
                f.settlement = first.average;
                f.y = SettlementToY(f.settlement, axis, m_nAxisLenY, originY);
                if (f.drawn)
                    invalidate(ReadingArea(dc, following, 0));
            }
        }
    }
    UpdatePointViews();
}

} // namespace kpx
