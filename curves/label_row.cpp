// Axis labels laid left to right.
#include "curves/label_row.h"

#include <algorithm>

#include "curves/curve_texts.h"

namespace kpx {

AxisLabel LabelRow::Centred(int x, std::string text) const {
    const int w = m_width(text);
    // Integer halving puts odd widths one unit to the right: x 100 with width 15 gives left 93 and
    // right 108.
    const int left = x - w / 2;
    return {std::move(text), {left, m_band.top, left + w, m_band.bottom}};
}

bool LabelRow::Clear(const AxisLabel& label) const {
    if (m_labels.empty())
        return label.rect.left > 0;
    // A blank's width between two labels, or their digits run together into one number.
    const int blank = std::max(1, m_width(" "));
    // The blank is clamped to at least 1, so even a zero-width blank leaves a gap. If the last
    // label ends at 108 and the blank is 4 wide, the next label must start at 112 or later.
    return label.rect.left >= m_labels.back().rect.right + blank;
}

void LabelRow::Add(AxisLabel label) {
    m_labels.push_back(std::move(label));
}

void LabelRow::AddAlways(AxisLabel label) {
    if (!Clear(label)) {
        // LastLabel drops one label even if the new label still overlaps earlier ones. EveryLabel
        // drops back until the new label is clear, and if the row empties it is added wherever it
        // starts.
        if (m_overlap == Overlap::LastLabel) {
            if (!m_labels.empty())
                m_labels.pop_back();
        } else {
            while (!m_labels.empty() && !Clear(label))
                m_labels.pop_back();
        }
    }
    Add(std::move(label));
}

void AddFullScaleMark(AxisMarks& marks, LabelRow& row, std::span<const GradePoint> grades,
                      int dataEndX, int maxLoad) {
    // With no grades the last load counts as 0, so any positive full scale gets its mark.
    const int lastLoad = grades.empty() ? 0 : grades.back().load;
    if (maxLoad > lastLoad) {
        marks.ticks.push_back(dataEndX);
        row.AddAlways(row.Centred(dataEndX, FormatText("%d", maxLoad)));
    }
}

} // namespace kpx
