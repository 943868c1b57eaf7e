// The axis labels of one row, laid left to right in their band: a label closer than a blank to
// the one before is left out, or, where it must be shown, takes the place of what it overlaps.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "curves/axis_labels.h"

namespace kpx {

class LabelRow {
public:
    // What a label that must be shown replaces where it overlaps.
    enum class Overlap { LastLabel, EveryLabel };

    LabelRow(const LabelBand& band, const TextWidth& width, Overlap overlap)
        : m_band(band), m_width(width), m_overlap(overlap) {}

    AxisLabel Centred(int x, std::string text) const;
    // At least a blank's width right of the last label (right of 0 for the first).
    bool Clear(const AxisLabel& label) const;
    void Add(AxisLabel label);
    // A label that must be shown: added when clear, else in place of what it overlaps, rather
    // than painted over it.
    void AddAlways(AxisLabel label);
    std::vector<AxisLabel> Take() { return std::move(m_labels); }

private:
    LabelBand m_band;
    const TextWidth& m_width;
    Overlap m_overlap;
    std::vector<AxisLabel> m_labels;
};

// The full scale at the data end when it exceeds the last grade's load: a tick and a label
// that must be shown.
void AddFullScaleMark(AxisMarks& marks, LabelRow& row, std::span<const GradePoint> grades,
                      int dataEndX, int maxLoad);

} // namespace kpx
