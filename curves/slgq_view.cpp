// The settlement against the logarithm of the load.
#include "curves/slgq_view.h"

#include <algorithm>
#include <cstdlib>

#include "curves/curve_text.h"
#include "curves/curve_texts.h"
#include "curves/log_axes.h"
#include "curves/print_placement.h"
#include "record/rounding.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

Cs_lgQ::Cs_lgQ(const CurveContext& context) : CImage(context, kSlgQViewId) {}

int Cs_lgQ::EntryOfGrade(int grade) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].grade == grade)
            return static_cast<int>(i);
    return -1;
}

bool Cs_lgQ::Usable() const {
    return IsScaleUsable() && m_nMinTime > 0;
}

void Cs_lgQ::GetPrintRect(Rect& rect) {
    const CTarnDoc& doc = GetDocument();
    rect = CurvePrintRect(doc.GetPageSetup(), doc.GetPrintOptions(), kSlgQViewId);
}

void Cs_lgQ::PrepareData() {
    CImage::PrepareData();
    m_entries.clear();
    if (!Usable())
        return;
    const CTestData& data = GetDocument().GetTestData();
    const DisplacementAxis axis = Axis();
    const CURVE_LAYOUT& l = *m_pLayout;
    // Loading grades only, each keeping its own index: after a reloading the k-th loading
    // grade is not grade k.
    for (int g = 0; g < m_nGradeCount && EntryCount() < m_nLoadGradeCount; ++g) {
        const COneGradeData* grade = data.GetGrade(g);
        if (grade == nullptr || grade->GetSize() == 0 || (*grade)[0].loading != 1)
            continue;
        Entry e;
        e.grade = g;
        e.load = (*grade)[0].load;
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

void Cs_lgQ::DrawCurve(Dc& dc) {
    if (!Usable() || m_entries.empty())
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
    const int r = s.pointDiameter / 2;
    for (const Entry& e : m_entries) {
        if (e.load != 0)
            dc.Ellipse(e.x - r, e.y + r, e.x + r, e.y - r);
    }
    dc.RestoreDC(saved);
}

void Cs_lgQ::DrawXAxis(Dc& dc) {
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
    std::vector<GradePoint> grades;
    grades.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        grades.push_back({e.x, e.load});
    const AxisMarks marks =
        ChooseLogLoadAxisMarks(grades, l.xDataEnd.x, m_nMaxLoad, band,
                               [&dc](std::string_view text) { return dc.GetTextExtent(text).cx; });
    for (int x : marks.ticks) {
        dc.MoveTo(x, l.xDataEnd.y);
        dc.LineTo(x, tickEnd);
    }
    for (const AxisLabel& label : marks.labels)
        DrawTextLine(dc, label.text, label.rect, DT_CENTER | DT_NOCLIP);
    DrawXAxisTitle(dc, LoadAxisName(up, m_bKPa != 0));
    RestoreDrawingObjects(dc);
}

bool Cs_lgQ::HitTestPoint(Point client) {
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
        ShowReadout(LoadReadout(LogLoadAtFraction(p, m_nMaxLoad), s, m_bKPa != 0));
    } else {
        ShowReadout("");
    }

    if (!m_bHot) {
        const int half = std::abs(m_pStyle->pointDiameter) / 2;
        // The first entry (the zero-load grade) and every entry drawn without a point are
        // never picked.
        for (std::size_t k = 1; k < m_entries.size(); ++k) {
            const Entry& e = m_entries[k];
            if (e.load == 0)
                continue;
            Rect square{e.x - half, e.y + half, e.x + half, e.y - half};
            dc->LPtoDP(&square);
            square = square.Normalized();
            square.right = std::max(square.right, square.left + 1);
            square.bottom = std::max(square.bottom, square.top + 1);
            if (square.PtInRect(client)) {
                if (Window() != nullptr)
                    Window()->SetCursor(CurveCursor::SizeNS);
                m_nHotGrade = e.grade;
                m_nHotReading = kWholeGrade;
                m_bHot = true;
                return true;
            }
        }
    }
    return CImage::HitTestPoint(client);
}

void Cs_lgQ::DragPointTo(unsigned, Point client) {
    CTarnDoc& doc = GetDocument();
    CTestData& data = doc.GetTestData();
    const int k = EntryOfGrade(m_nHotGrade);
    // Without an averaged channel in use the average never follows, and every move would add
    // the same change again.
    if (!HasAveragedChannel() || k < 0 || m_nHotGrade >= data.GetGradeCount())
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
    // The times first: they copy the displacements into the next grade's first reading,
    // whose average must then follow too.
    doc.RecalcReadingTimes();
    doc.RecalcAverages();
    m_entries[static_cast<std::size_t>(k)].settlement = data.GetGradeSettlement(m_nHotGrade);
    InvalidateSelectedPoint(*dc);
    doc.SetModifiedFlag(true);
}

void Cs_lgQ::InvalidateSelectedPoint(Dc& dc) {
    const int k = EntryOfGrade(m_nHotGrade);
    if (k >= 0) {
        Entry& e = m_entries[static_cast<std::size_t>(k)];
        e.y = SettlementToY(e.settlement, Axis(), m_nAxisLenY, m_pLayout->origin.y);
        Rect r{e.x, e.y, e.x, e.y};
        auto include = [&r](const Entry& n) {
            r.left = std::min(r.left, n.x);
            r.right = std::max(r.right, n.x);
            r.top = std::max(r.top, n.y);
            r.bottom = std::min(r.bottom, n.y);
        };
        if (k > 0)
            include(m_entries[static_cast<std::size_t>(k - 1)]);
        if (k + 1 < EntryCount())
            include(m_entries[static_cast<std::size_t>(k + 1)]);
        const int d = std::abs(m_pStyle->pointDiameter) + std::abs(m_pStyle->loadLineWidth);
        r.left -= d;
        r.right += d;
        r.top += d;
        r.bottom -= d;
        dc.LPtoDP(&r);
        r = r.Normalized();
        if (Window() != nullptr)
            Window()->Invalidate(&r, true);
    }
    m_nHotReading = kWholeGrade;
    UpdatePointViews();
}

} // namespace kpx
