// Which load-axis ticks and labels a curve draws, chosen before anything is drawn.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi_types.h"

namespace kpx {

// A label centred in its rectangle (DT_CENTER | DT_NOCLIP).
struct AxisLabel {
    std::string text;
    Rect rect;
    friend bool operator==(const AxisLabel&, const AxisLabel&) = default;
};

struct AxisMarks {
    std::vector<int> ticks; // x of the major ticks on the load axis
    std::vector<AxisLabel> labels;
};

// The band the labels sit in, in logical units (y up: top > bottom).
struct LabelBand {
    int top = 0;
    int bottom = 0;
};

using TextWidth = std::function<int(std::string_view)>;

struct GradePoint {
    int x = 0;
    int load = 0;
};

// The Q-s load axis: a tick and a label for every loading grade, a label that would touch
// the one before left out, except at or beyond the data end, where it takes the place of
// the one it overlaps; then the full scale at the data end when it exceeds the last load.
// grades are the loading grades that were prepared.
AxisMarks ChooseLoadAxisMarks(std::span<const GradePoint> grades, int dataEndX, int maxLoad,
                              const LabelBand& band, const TextWidth& width);

// The unlabelled ticks inside a first step that is much longer than the second: two at a
// third and two thirds, or one at the middle. loads and xs of grades 0 to 2 at least;
// nothing for fewer than 3 grades.
std::vector<int> FirstStepTicks(std::span<const int> loads, std::span<const int> xs, int originX);

} // namespace kpx
