// The texts a recording drew with their boxes in device pixels (y down), the ink only: the
// blanks that pad a number leave none. And the tests of a slow maintained-load pile and of
// thirty grades, whose s-lgt lines end close together.
#pragma once

#include <string>
#include <vector>

#include "platform/recording_dc.h"
#include "tests/curves/log_view_rig.h"

namespace kpx::test {

struct DrawnText {
    std::string text;
    Rect box; // device pixels, y down
};

inline std::vector<DrawnText> DrawnTextBoxes(const RecordingDc& dc) {
    std::vector<DrawnText> out;
    for (const RecordingDc::TextRun& run : dc.TextRuns()) {
        int x = run.x, top = run.y, w = run.width, h = run.height;
        std::string text = run.text;
        // A wide character counts two narrow ones.
        int units = 0;
        for (const unsigned char ch : text)
            units += ch < 0x80 ? 1 : (ch >= 0xC0 ? 2 : 0);
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t last = text.find_last_not_of(' ');
        if (units > 0 && first != std::string::npos) {
            x += static_cast<int>(first) * w / units;
            w -= static_cast<int>(first + text.size() - 1 - last) * w / units;
            text = text.substr(first, last - first + 1);
        }
        out.push_back({text, Rect{x, top, x + w, top + h}});
    }
    return out;
}

// Loads 400 to 3200 kN, each held 120 minutes on the schedule 0, 5, 10, 15, 15, 15, 30 ...
// (the last 180), settling towards an ultimate 5000 kN; four unloading grades.
inline void FillSlowMaintainedLoadTest(CTarnDoc& doc) {
    SetSchedule(doc, {0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30});
    std::vector<GradeReadings> grades{{1, 0, 1, 0.0}};
    for (int g = 1; g <= 8; ++g) {
        const int load = 400 * g;
        grades.push_back({1, load, g == 8 ? 10 : 8, 0.0016 * load / (1.0 - load / 5000.0)});
    }
    for (const int load : {2400, 1600, 800, 0})
        grades.push_back({0, load, 4, 14.2 - 6.4 * (3200 - load) / 3200});
    FillReadings(doc, grades);
}

// Thirty loading grades of 100 kN each, the settlement growing a little faster each grade.
inline void FillThirtyGradeTest(CTarnDoc& doc) {
    SetSchedule(doc, {0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30});
    std::vector<GradeReadings> grades{{1, 0, 1, 0.0}};
    for (int g = 1; g <= 30; ++g)
        grades.push_back({1, 100 * g, 8, 0.4 * g + 0.02 * g * g});
    FillReadings(doc, grades);
}

} // namespace kpx::test
