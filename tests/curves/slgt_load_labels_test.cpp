// Every s-lgt grade with a point keeps its load label, on the screen, on the printed page and
// in the exported picture, and no label covers another: one that would goes back along its
// own line, or steps clear.
#include "curves/load_label_places.h"
#include "curves/print_placement.h"
#include "curves/slgt_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "curves/export_dialog_values.h"
#include "tests/curves/drawn_text_boxes.h"

namespace kpx {
namespace {

using test::DrawnTextBoxes;
using test::FillReadings;
using test::GradeReadings;

bool Overlap(const Rect& a, const Rect& b) {
    return !a.Normalized().Intersect(b.Normalized()).IsRectEmpty();
}

TEST(LoadLabelPlaces, ALabelThatWouldOverlapGoesBackAlongItsLineOrStepsClear) {
    const Size size{100, 30};
    struct Case {
        const char* what;
        std::vector<LoadLabelRequest> grades;
        std::vector<bool> moved;
    };
    const Case cases[] = {
        {"apart", {{{{0, 0}, {200, -100}}, size}, {{{0, 0}, {200, -200}}, size}}, {0, 0}},
        // The second line ends just under the first: its label stands at its earlier point.
        {"back along", {{{{0, 0}, {200, -100}}, size}, {{{0, -50}, {200, -110}}, size}}, {0, 1}},
        // One point only, at the same place: stepped down by its height.
        {"stepped",
         {{{{200, -100}}, size}, {{{200, -100}}, size}, {{{200, -100}}, size}},
         {0, 1, 1}},
        // A grade without a point has no label and blocks nothing.
        {"no point", {{{{200, -100}}, size}, {{}, size}, {{{200, -300}}, size}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<LoadLabelPlace> places = PlaceLoadLabels(c.grades, 8, 15);
        ASSERT_EQ(places.size(), c.grades.size()) << c.what;
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].moved, c.moved[i]) << c.what << " " << i;
            if (c.grades[i].points.empty()) {
                EXPECT_TRUE(places[i].box.IsRectEmpty()) << c.what;
                continue;
            }
            EXPECT_EQ(places[i].box.Width(), size.cx) << c.what;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(places[i].box, places[j].box)) << c.what << " " << i << j;
        }
        // An unmoved label stands right of its last point, level with it.
        const Point last = c.grades[0].points.back();
        EXPECT_EQ(places[0].box.TopLeft(), (Point{last.x + 8, last.y + 15})) << c.what;
    }
    // Put aside, a label passes over a point whose box would cover another line's reading.
    const std::vector<LoadLabelRequest> covering{{{{100, -100}, {200, -100}}, {40, 30}},
                                                 {{{0, -100}, {70, -100}, {200, -100}}, {40, 30}}};
    const std::vector<LoadLabelPlace> spared = PlaceLoadLabels(covering, 8, 15, 5);
    EXPECT_TRUE(spared[1].moved);
    EXPECT_EQ(spared[1].box.left, 8);
    // Without that reading it stands at the nearest point.
    std::vector<LoadLabelRequest> open = covering;
    open[0].points.erase(open[0].points.begin());
    EXPECT_EQ(PlaceLoadLabels(open, 8, 15, 5)[1].box.left, 78);

    // Twenty labels at one point: each steps to a place of its own.
    const std::vector<LoadLabelRequest> pile(20, LoadLabelRequest{{{0, 0}}, size});
    const std::vector<LoadLabelPlace> places = PlaceLoadLabels(pile, 0, 0);
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(places[i].box, places[j].box)) << i << " " << j;
}

class SlgtLoadLabelsTest : public test::CurveViewTest<Cs_lgt> {
protected:
    // Where the curve is drawn, by the paths it leaves the program on.
    struct Path {
        const char* name;
        std::function<std::unique_ptr<RecordingDc>(SlgtLoadLabelsTest&)> draw;
    };
    static std::vector<Path> Paths() {
        auto screen = [](double scale) {
            return [scale](SlgtLoadLabelsTest& t) {
                t.rig.doc.GetGraphSettings().displayScale = scale;
                return t.Paint();
            };
        };
        auto picture = [](int colour, double factor) {
            return [colour, factor](SlgtLoadLabelsTest& t) {
                auto dc = std::make_unique<RecordingDc>(RecordingDc::Printer(254, 3000, 3000));
                t.view.PrepareMetafileDC(*dc, colour, factor);
                t.view.OnDraw(*dc);
                return dc;
            };
        };
        auto page = [](int layout) {
            return [layout](SlgtLoadLabelsTest& t) {
                t.rig.doc.GetPrintOptions().curveLayout = layout;
                auto dc = std::make_unique<RecordingDc>(RecordingDc::Printer(300, 2480, 3508));
                dc->SetMapMode(MM_LOMETRIC);
                CPrintInfo info;
                t.view.PrintCurve(*dc, info);
                return dc;
            };
        };
        return {{"screen 100 %", screen(1.0)},
                {"screen fitted", screen(0.0)},
                {"report picture", picture(kExportBlackWhite, kReportPictureFactor)},
                {"square colour picture", picture(kExportColour, 1.0)},
                {"page, whole", page(0)},
                {"page, quarter", page(3)}};
    }

    // Every label of the drawing: each expected one once, none over another.
    void ExpectEveryLabelApart(const RecordingDc& dc, const std::vector<int>& loads,
                               const std::string& what) {
        std::map<std::string, int> expected;
        for (int load : loads)
            expected[std::to_string(load) + " kN"] = 0;
        std::vector<test::DrawnText> labels;
        for (const test::DrawnText& t : DrawnTextBoxes(dc)) {
            if (t.text.size() > 3 && t.text.compare(t.text.size() - 3, 3, " kN") == 0) {
                ASSERT_TRUE(expected.count(t.text)) << what << " " << t.text;
                ++expected[t.text];
                labels.push_back(t);
            }
        }
        for (const auto& [text, count] : expected)
            EXPECT_EQ(count, 1) << what << " " << text;
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(labels[i].box, labels[j].box))
                    << what << " " << labels[i].text << " over " << labels[j].text;
    }
};

TEST_F(SlgtLoadLabelsTest, EveryGradeKeepsItsLabelApartOnEveryPath) {
    struct Fixture {
        const char* name;
        std::function<void(CTarnDoc&)> fill;
        std::vector<int> loads;
        int markHeight = 30; // 0.1 mm, as the options store it
    };
    auto steps = [](int count, double step) {
        return [count, step](CTarnDoc& doc) {
            std::vector<GradeReadings> grades{{1, 0, 1, 0.0}};
            for (int g = 1; g <= count; ++g)
                grades.push_back({1, 200 * g, 4, step * g});
            FillReadings(doc, grades);
        };
    };
    auto loads = [](int count, int step) {
        std::vector<int> out;
        for (int g = 1; g <= count; ++g)
            out.push_back(step * g);
        return out;
    };
    const Fixture fixtures[] = {
        {"slow maintained load", test::FillSlowMaintainedLoadTest, loads(8, 400)},
        {"slow maintained load, 5 mm labels", test::FillSlowMaintainedLoadTest, loads(8, 400), 50},
        {"thirty grades", test::FillThirtyGradeTest, loads(30, 100)},
        {"24 grades 0.1 mm apart", steps(24, 0.1), loads(24, 200)},
        {"6 grades 10 mm apart", steps(6, 10.0), loads(6, 200)},
    };
    for (const Fixture& f : fixtures) {
        f.fill(rig.doc);
        rig.doc.GetGraphSettings().style.markFontHeight = f.markHeight;
        for (const Path& p : Paths()) {
            const auto dc = p.draw(*this);
            ExpectEveryLabelApart(*dc, f.loads, std::string(f.name) + ", " + p.name);
        }
    }
}

// Labels spread out stand where they always stood; dragging the end of a line whose label
// would then meet another repaints the whole view, so the labels are laid out anew.
TEST_F(SlgtLoadLabelsTest, OnlyCrowdedLabelsMoveAndADragIntoOneRepaintsAll) {
    rig.doc.GetGraphSettings().displayScale = 1.0;
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, 2.0}, {1, 800, 4, 6.0}});
    Paint();
    ASSERT_EQ(view.LoadLabels().size(), 3u);
    EXPECT_THAT(view.LoadLabels(),
                ::testing::Each(::testing::Field(&LoadLabelPlace::moved, false)));

    const Cs_lgt::Cell& end = view.RowAt(2).cells[3];
    const Cs_lgt::Cell& other = view.RowAt(1).cells[3];
    const Point at = Pixel({end.x, end.y});
    const Point target = Pixel({other.x, other.y});
    Hover(at);
    Press(at);
    window.invalidated.clear();
    DragTo({at.x, target.y});
    ASSERT_FALSE(window.invalidated.empty());
    EXPECT_TRUE(window.WholeRepaint());
    Release({at.x, target.y});
    Paint();
    EXPECT_TRUE(view.LoadLabels()[2].moved);
}

} // namespace
} // namespace kpx
