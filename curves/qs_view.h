// The load-settlement curve (Q-s; p-s with kPa loads; U-δ for uplift tests) with its marks.
#pragma once

#include "curves/image_view.h"

namespace kpx {

class CQ_s : public CImage {
public:
    explicit CQ_s(const CurveContext& context);

    void DrawCurve(Dc& dc) override;
    void PrepareData() override;
    void DrawXAxis(Dc& dc) override;
    void OnDraw(Dc& dc) override;
    void OnPrint(Dc& dc, CPrintInfo& info) override;

    void DrawMarkedPoints(Dc& dc);
    // After a drag: the point and its neighbours are repainted and the views told.
    void InvalidateSelectedPoint(Dc& dc);

    // The prepared points, for tests and the pane.
    int PreparedCount() const { return m_nGradeCount; }
    Point PointOf(int grade) const { return {m_nX[grade], m_nY[grade]}; }
    double SettlementOf(int grade) const { return m_dSettle[grade]; }

protected:
    bool HitTestPoint(Point client) override;
    void DragPointTo(unsigned flags, Point client) override;

private:
    static constexpr int kSize = 100;
    int m_nLoad[kSize] = {};
    double m_dSettle[kSize] = {};
    int m_nLoading[kSize] = {};
    int m_nX[kSize] = {};
    int m_nY[kSize] = {};
};

} // namespace kpx
