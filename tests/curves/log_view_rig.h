// The log-axis views' tests (s-lgQ, s-lgt) on the curve rig: grades of many readings timed
// by the project's schedule, and the axes' whole-number labels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/recording_dc.h"
#include "tests/curves/curve_rig.h"

namespace kpx::test {

// The axis labels that are whole numbers (the displacement labels have decimals).
inline std::vector<std::string> WholeNumberTexts(const RecordingDc& dc) {
    std::vector<std::string> out;
    for (const std::string& t : dc.Texts()) {
        if (!t.empty() &&
            std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out.push_back(t);
    }
    return out;
}

// The readings of one grade: its first reading repeats the grade before (grade 0 starts at
// zero), the settlements grow by step from there.
struct GradeReadings {
    int loading = 1;
    int load = 0;
    int readings = 2;
    double last = 0.0; // the settlement of the last reading
};

// Grades with their reading times taken from the project's load schedule.
inline void FillReadings(CTarnDoc& doc, const std::vector<GradeReadings>& grades) {
    CTestData& data = doc.GetTestData();
    data.DeleteAllGrades();
    double previous = 0.0;
    for (std::size_t g = 0; g < grades.size(); ++g) {
        auto grade = std::make_unique<COneGradeData>();
        const int n = std::max(grades[g].readings, 1);
        for (int r = 0; r < n; ++r) {
            READING_REC rec{};
            rec.grade = static_cast<int>(g);
            rec.loading = grades[g].loading;
            rec.load = grades[g].load;
            rec.displacement[0] =
                n == 1 ? grades[g].last : previous + (grades[g].last - previous) * r / (n - 1);
            grade->Add(rec);
        }
        previous = grades[g].last;
        data.AddTail(std::move(grade));
    }
    doc.RecalcReadingTimes();
    doc.RecalcAverages();
}

// The project's loading intervals: those given, then 30 minutes each.
inline void SetSchedule(CTarnDoc& doc, std::initializer_list<int> intervals) {
    PROJECT_INFO& p = doc.GetProjectInfo();
    std::fill(std::begin(p.loadIntervals), std::end(p.loadIntervals), 30);
    int i = 0;
    for (int v : intervals)
        p.loadIntervals[i++] = v;
}

template <class ViewT> using LogViewTest = CurveViewTest<ViewT>;

} // namespace kpx::test
