// The plot makes room for its widest displacement number: at every axis-number size the
// options allow and after the curve is shifted by a million millimetres, every number stays
// inside the picture on the screen, on the printed page and in the exported pictures.
#include "curves/print_placement.h"
#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "curves/export_dialog_values.h"
#include "tests/curves/drawn_text_boxes.h"

namespace kpx {
namespace {

using test::CurveRig;
using test::DrawnTextBoxes;
using test::FillReadings;

bool IsDisplacementNumber(const std::string& text) {
    return text.find('.') != std::string::npos &&
           text.find_first_not_of("-0123456789.") == std::string::npos;
}

// A drawing and the picture it must stay in, in its device pixels.
struct Drawing {
    std::unique_ptr<RecordingDc> dc;
    Rect picture;
};

Rect DeviceRect(const Dc& dc, Rect logical) {
    dc.LPtoDP(&logical);
    return logical.Normalized();
}

class AxisNumberRoomTest : public ::testing::Test {
protected:
    AxisNumberRoomTest() : qs(rig.context), slgt(rig.context), slgq(rig.context) {
        for (CImage* v : Views())
            v->SetWindow(&window);
        FillReadings(rig.doc, {{1, 0, 1, 0.0},
                               {1, 400, 4, 2.5},
                               {1, 800, 4, 7.0},
                               {1, 1200, 4, 12.5},
                               {1, 1600, 4, 17.3}});
    }
    ~AxisNumberRoomTest() override {
        for (CImage* v : Views())
            v->SetWindow(nullptr);
    }
    std::vector<CImage*> Views() { return {&qs, &slgt, &slgq}; }

    struct Path {
        const char* name;
        std::function<Drawing(CImage&)> draw;
    };
    std::vector<Path> Paths() {
        auto screen = [this](double scale) {
            return [this, scale](CImage& v) {
                rig.doc.GetGraphSettings().displayScale = scale;
                Drawing d{std::make_unique<RecordingDc>(RecordingDc::Screen(800, 600)), {}};
                v.Paint(*d.dc);
                const Size total = v.TotalSize();
                d.picture = DeviceRect(*d.dc, {0, 0, total.cx, -total.cy});
                return d;
            };
        };
        auto picture = [](double factor) {
            return [factor](CImage& v) {
                Drawing d{std::make_unique<RecordingDc>(RecordingDc::Printer(254, 3000, 3000)), {}};
                v.PrepareMetafileDC(*d.dc, kExportBlackWhite, factor);
                v.OnDraw(*d.dc);
                const PictureScale p = ExportPictureScale(factor, 1000, 1000);
                d.picture = DeviceRect(*d.dc, {0, 0, p.width, -p.height});
                return d;
            };
        };
        auto page = [this](int layout) {
            return [this, layout](CImage& v) {
                rig.doc.GetPrintOptions().curveLayout = layout;
                // Without the summary table the header holds no bare numbers.
                rig.doc.GetPrintOptions().simpleSummary = 0;
                Drawing d{std::make_unique<RecordingDc>(RecordingDc::Printer(300, 2480, 3508)), {}};
                d.dc->SetMapMode(MM_LOMETRIC);
                CPrintInfo info;
                v.PrintCurve(*d.dc, info);
                d.picture =
                    DeviceRect(*d.dc, CurvePrintRect(rig.doc.GetPageSetup(),
                                                     rig.doc.GetPrintOptions(), v.ControlId()));
                return d;
            };
        };
        return {{"screen 100 %", screen(1.0)},
                {"screen fitted", screen(0.0)},
                {"report picture", picture(kReportPictureFactor)},
                {"narrowest picture", picture(ExportFactor(kExportRatioMax))},
                {"page, whole", page(0)},
                {"page, quarter", page(3)}};
    }

    CurveRig rig;
    test::SpyWindow window;
    CQ_s qs;
    Cs_lgt slgt;
    Cs_lgQ slgq;
};

TEST_F(AxisNumberRoomTest, EveryDisplacementNumberStaysInsideThePicture) {
    struct Case {
        int labelHeight; // 0.1 mm, as the options store it
        double shift;    // mm added to every reading
    };
    const Case cases[] = {{30, 0.0}, {40, 0.0}, {100, 0.0}, {30, -1000000.0}, {40, -1000000.0}};
    for (const Case& c : cases) {
        rig.doc.GetGraphSettings().layout.labelFontHeight = c.labelHeight;
        rig.doc.AddFrom(c.shift, 0, 0);
        rig.doc.RecalcAverages();
        for (CImage* v : Views()) {
            for (const Path& p : Paths()) {
                const Drawing d = p.draw(*v);
                const std::string what = std::to_string(v->ControlId()) + " " + p.name + " " +
                                         std::to_string(c.labelHeight) + " " +
                                         std::to_string(c.shift);
                int numbers = 0;
                for (const test::DrawnText& t : DrawnTextBoxes(*d.dc)) {
                    if (!IsDisplacementNumber(t.text))
                        continue;
                    ++numbers;
                    EXPECT_GE(t.box.left, d.picture.left) << what << " " << t.text;
                    EXPECT_LE(t.box.right, d.picture.right) << what << " " << t.text;
                    EXPECT_GE(t.box.top, d.picture.top) << what << " " << t.text;
                    EXPECT_LE(t.box.bottom, d.picture.bottom) << what << " " << t.text;
                }
                EXPECT_EQ(numbers, 11) << what;
            }
        }
        rig.doc.AddFrom(-c.shift, 0, 0);
    }
}

// Numbers that fit leave the plot where it always was; a wider number moves only the
// displacement axis, and the load axis still ends where it did.
TEST_F(AxisNumberRoomTest, OnlyNumbersThatWouldNotFitMoveTheAxis) {
    rig.doc.GetGraphSettings().displayScale = 1.0;
    RecordingDc screen(RecordingDc::Screen(800, 600));
    qs.Paint(screen);
    EXPECT_EQ(qs.Layout().origin.x, 150);
    rig.doc.GetGraphSettings().layout.labelFontHeight = 100;
    qs.Paint(screen);
    const CURVE_LAYOUT l = qs.Layout();
    EXPECT_GT(l.origin.x, 150);
    EXPECT_EQ(l.yAxisEnd.x, l.origin.x);
    EXPECT_EQ(l.yDataEnd.x, l.origin.x);
    EXPECT_EQ(l.xDataEnd.x, 900);
    // The picking's preparation keeps the paint's plot.
    qs.OnSetCursor({5, 5});
    EXPECT_EQ(qs.Layout().origin.x, l.origin.x);
}

} // namespace
} // namespace kpx
