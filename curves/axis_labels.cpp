// Load-axis ticks and labels.
#include "curves/axis_labels.h"

#include "curves/curve_texts.h"
#include "curves/label_row.h"

namespace kpx {

AxisMarks ChooseLoadAxisMarks(std::span<const GradePoint> grades, int dataEndX, int maxLoad,
                              const LabelBand& band, const TextWidth& width) {
    AxisMarks marks;
    LabelRow row(band, width, LabelRow::Overlap::LastLabel);
    for (const GradePoint& g : grades) {
        // The zero-load grade at the origin gets a label here but no tick; every grade with a
        // positive load gets both.
        if (g.load > 0)
            marks.ticks.push_back(g.x);
        AxisLabel label = row.Centred(g.x, FormatText("%d", g.load));
        // A label that clears the row is added normally; one that would collide is dropped unless
        // its grade lies at or past dataEndX, where AddAlways puts it in anyway.
        if (row.Clear(label))
            row.Add(std::move(label));
        else if (g.x >= dataEndX)
            row.AddAlways(std::move(label));
    }
    // The full-scale mark is added only after every grade label, so it is placed against the
    // finished row of grade labels.
    AddFullScaleMark(marks, row, grades, dataEndX, maxLoad);
    marks.labels = row.Take();
    return marks;
}

std::vector<int> FirstStepTicks(std::span<const int> loads, std::span<const int> xs, int originX) {
    if (loads.size() < 3 || xs.size() < 2)
        return {};
    // Example: loads {0, 300, 400} give first 300 and step 100; 300 > 250, so two ticks at a third
    // and two thirds of the way from originX to xs[1]. Loads {0, 200, 300} give 200 > 150 and one
    // middle tick. The products use long long so large loads or coordinates cannot overflow int.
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
