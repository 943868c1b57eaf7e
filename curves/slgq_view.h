// The settlement against the logarithm of the load (s-lgQ; s-lgp with kPa loads; δ-lgU for
// uplift tests), loading grades only.
#pragma once

#include <string>
#include <vector>

#include "curves/image_view.h"

namespace kpx {

class Cs_lgQ : public CImage {
public:
    explicit Cs_lgQ(const CurveContext& context);

    void DrawCurve(Dc& dc) override;
    void PrepareData() override;
    void DrawXAxis(Dc& dc) override;
    void OnDraw(Dc& dc) override;
    void OnPrint(Dc& dc, CPrintInfo& info) override;

    // After a drag: the point and its neighbours are repainted and the views told.
    void InvalidateSelectedPoint(Dc& dc);

    // The prepared entries (one per loading grade), for tests and the pane.
    struct Entry {
        int grade = 0; // the grade index in the test data
        int load = 0;
        double settlement = 0.0;
        int x = 0;
        int y = 0;
    };
    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    const Entry& EntryAt(int i) const { return m_entries[static_cast<std::size_t>(i)]; }
    // The entry of a grade index, or -1.
    int EntryOfGrade(int grade) const;

protected:
    bool HitTestPoint(Point client) override;
    void DragPointTo(unsigned flags, Point client) override;

private:
    std::vector<Entry> m_entries;
};

} // namespace kpx
