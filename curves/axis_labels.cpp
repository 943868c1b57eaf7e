// Load-axis ticks and labels.
#include "curves/axis_labels.h"

#include "curves/curve_texts.h"

namespace kpx {

namespace {

// Lays labels left to right; a new label either fits right of the last or replaces it.
class LabelRow {
public:
    LabelRow(const LabelBand& band, const TextWidth& width) : m_band(band), m_width(width) {}

    AxisLabel Centred(int x, std::string text) const {
        const int w = m_width(text);
        const int left = x - w / 2;
        return {std::move(text), {left, m_band.top, left + w, m_band.bottom}};
    }
    bool Clear(const AxisLabel& label) const { return label.rect.left > m_lastRight; }
    void Add(AxisLabel label) {
        m_lastRight = label.rect.right;
        m_labels.push_back(std::move(label));
    }
    // In place of the label it overlaps, rather than painting over it.
    void Replace(AxisLabel label) {
        if (!m_labels.empty())
            m_labels.pop_back();
        Add(std::move(label));
    }
    std::vector<AxisLabel> Take() { return std::move(m_labels); }

private:
    LabelBand m_band;
    const TextWidth& m_width;
    std::vector<AxisLabel> m_labels;
    int m_lastRight = 0;
};

} // namespace

AxisMarks ChooseLoadAxisMarks(std::span<const GradePoint> grades, int dataEndX, int maxLoad,
                              const LabelBand& band, const TextWidth& width) {
    AxisMarks marks;
    LabelRow row(band, width);
    for (const GradePoint& g : grades) {
        if (g.load > 0)
            marks.ticks.push_back(g.x);
        AxisLabel label = row.Centred(g.x, FormatText("%d", g.load));
        if (row.Clear(label))
            row.Add(std::move(label));
        else if (g.x >= dataEndX)
            row.Replace(std::move(label));
    }
    const int lastLoad = grades.empty() ? 0 : grades.back().load;
    if (maxLoad > lastLoad) {
        marks.ticks.push_back(dataEndX);
        AxisLabel label = row.Centred(dataEndX, FormatText("%d", maxLoad));
        if (row.Clear(label))
            row.Add(std::move(label));
        else
            row.Replace(std::move(label));
    }
    marks.labels = row.Take();
    return marks;
}

std::vector<int> FirstStepTicks(std::span<const int> loads, std::span<const int> xs, int originX) {
    if (loads.size() < 3 || xs.size() < 2)
        return {};
    const long long first = loads[1];
    const long long step = static_cast<long long>(loads[2]) - loads[1];
    const long long span = static_cast<long long>(xs[1]) - originX;
    if (first > step * 5 / 2)
        return {static_cast<int>(originX + span / 3), static_cast<int>(originX + 2 * span / 3)};
    if (first > step * 3 / 2)
        return {static_cast<int>(originX + span / 2)};
    return {};
}

} // namespace kpx
