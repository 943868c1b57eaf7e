// A log-axis curve view (s-lgQ or s-lgt) on the curve rig, painted through a recording Dc
// and driven by the pointer the way the window drives it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/recording_dc.h"
#include "tests/curves/curve_rig.h"

namespace kpx::test {

// The texts of a drawing, in order.
inline std::vector<std::string> DrawnTexts(const RecordingDc& dc) {
    std::vector<std::string> out;
    for (const std::string& line : dc.Log()) {
        if (line.rfind("Text ", 0) != 0)
            continue;
        const std::size_t open = line.find('"');
        const std::size_t close = line.find('"', open + 1);
        out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

// The axis labels that are whole numbers (the displacement labels have decimals).
inline std::vector<std::string> WholeNumberTexts(const RecordingDc& dc) {
    std::vector<std::string> out;
    for (const std::string& t : DrawnTexts(dc)) {
        if (!t.empty() &&
            std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out.push_back(t);
    }
    return out;
}

inline int CountLines(const RecordingDc& dc, std::string_view prefix) {
    return static_cast<int>(std::count_if(dc.Log().begin(), dc.Log().end(),
                                          [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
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

template <class ViewT> class LogViewTest : public ::testing::Test {
protected:
    LogViewTest() : view(rig.context) { view.SetWindow(&window); }
    ~LogViewTest() override { EXPECT_TRUE(rig.prompt.Unexpected().empty()); }

    std::unique_ptr<RecordingDc> Paint() {
        auto dc = std::make_unique<RecordingDc>(
            RecordingDc::Screen(window.client.Width(), window.client.Height()));
        view.Paint(*dc);
        return dc;
    }

    // The client pixel of a logical point of the screen mapping.
    Point Pixel(Point logical) const {
        RecordingDc dc(RecordingDc::Screen(window.client.Width(), window.client.Height()));
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetViewportOrg(-window.scroll.x, -window.scroll.y);
        dc.LPtoDP(&logical);
        return logical;
    }

    void Hover(Point p) {
        view.OnSetCursor(p);
        view.OnMouseMove(0, p);
        view.OnSetCursor(p);
    }
    void Press(Point p) {
        view.OnSetCursor(p);
        view.OnLButtonDown(kMouseLButton, p);
    }
    void DragTo(Point p) {
        view.OnSetCursor(p);
        view.OnMouseMove(kMouseLButton, p);
    }
    void Release(Point p) {
        view.OnLButtonUp(0, p);
        view.OnSetCursor(p);
        view.OnMouseMove(0, p);
    }
    // The state of a command while the view's menu is open over p.
    bool EnabledInMenuAt(Point p, int id) {
        Hover(p);
        CommandState state;
        window.whileMenuOpen = [&] {
            StateCmdUI ui(id, state);
            view.OnUpdateCommand(ui);
        };
        view.OnContextMenu(window.ClientToScreen(p));
        window.whileMenuOpen = nullptr;
        return state.enabled;
    }

    CurveRig rig;
    SpyWindow window;
    ViewT view;
};

} // namespace kpx::test
