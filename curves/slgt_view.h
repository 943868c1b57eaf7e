// The settlement against the logarithm of the time (s-lgt; δ-lgt for uplift tests): a line
// per loading grade through its readings.
#pragma once

#include <string>
#include <vector>

#include "curves/image_view.h"
#include "curves/load_label_places.h"

namespace kpx {

class Cs_lgt : public CImage {
public:
    explicit Cs_lgt(const CurveContext& context);

    void DrawCurve(Dc& dc) override;
    void PrepareData() override;
    void DrawXAxis(Dc& dc) override;
    void OnDraw(Dc& dc) override;
    void OnPrint(Dc& dc, CPrintInfo& info) override;

    // After a drag: the reading, its neighbours and, after a grade's last point, its load
    // label are repainted and the views told.
    void InvalidateSelectedReading(Dc& dc);

    // One prepared reading; a reading at 0 minutes after its grade's start has no point.
    struct Cell {
        int minutes = 0;
        double settlement = 0.0;
        int x = 0;
        int y = 0;
        bool drawn = false;
    };
    // One row per loading grade, a cell per reading.
    struct Row {
        int grade = 0; // the grade index in the test data
        int load = 0;
        std::vector<Cell> cells;
    };
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const Row& RowAt(int i) const { return m_rows[static_cast<std::size_t>(i)]; }
    // The row of a grade index, or -1.
    int RowOfGrade(int grade) const;
    // Where the last drawing put each row's load label.
    const std::vector<LoadLabelPlace>& LoadLabels() const { return m_labels; }

protected:
    bool HitTestPoint(Point client) override;
    void DragPointTo(unsigned flags, Point client) override;
    double HotDisplacement() const override;
    void MoveHotPoint(double d) override;
    bool HotPointMoveKeepsBounds(double d) const override;
    bool PicksReadings() const override { return true; }

private:
    // The last cell of the row that has a point, or -1.
    static int LastDrawn(const Row& row);
    // The rectangle of a reading, its drawn neighbours and, after the row's last point, the
    // load label, in logical units.
    Rect ReadingArea(Dc& dc, const Row& row, int column) const;
    // Whether moving the row's reading by dy may rearrange the load labels, so that more
    // than its own area must be repainted.
    bool LabelsMayMove(int row, int column, int dy) const;

    std::vector<Row> m_rows;
    std::vector<LoadLabelPlace> m_labels; // one a row, from the last drawing
};

} // namespace kpx
