// The Q-s picture of the report with an unloading branch, rendered by LibreOffice (the WMF made
// a PDF, the PDF made PNG by pdftoppm) and by libwmf's wmf2gd: the dotted unloading line and
// the dashed guides of a mark must be there, dashed, beside the solid loading line. The
// pictures stay beside the test.
#include "curves/qs_view.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/curves/curve_rig.h"
#include "tests/office/soffice_convert.h"

namespace kpx {
namespace {

using test::CurveGrade;
using test::HaveTool;
using test::RunTool;

std::string Out(const std::string& name) {
    return std::string(KPX_TEST_OUTPUT_DIR) + "/" + name;
}

// Where a picture point (0.1 mm, y up) lands in an image.
struct Placement {
    double left = 0; // pixel of x = 0
    double top = 0;  // pixel of y = 0
    double scaleX = 1;
    double scaleY = 1;

    double X(int x) const { return left + x * scaleX; }
    double Y(int y) const { return top - y * scaleY; }
};

bool Dark(const QImage& image, int x, int y) {
    return image.valid(x, y) && qGray(image.pixel(x, y)) < 200;
}

// The longest run of ink along a row (or a column), a line of a pixel's width that
// straddles two rows counting as one.
struct Run {
    int at = 0;    // the row or column
    int start = 0; // its first pixel
    int length = 0;
};

Run LongestRun(const QImage& image, bool rows) {
    const int lines = rows ? image.height() : image.width();
    const int along = rows ? image.width() : image.height();
    Run best;
    for (int l = 0; l + 1 < lines; ++l) {
        int start = 0;
        for (int i = 0; i <= along; ++i) {
            auto ink = [&](int line) {
                return i < along && (rows ? Dark(image, i, line) : Dark(image, line, i));
            };
            if (ink(l) || ink(l + 1))
                continue;
            if (i - start > best.length)
                best = {l, start, i - start};
            start = i + 1;
        }
    }
    return best;
}

// The picture placed by its axes: the load axis from the origin (200, -300) to its arrow's
// tip at x = 1320, the displacement axis down to its tip at y = -1980.
Placement PlacementByAxes(const QImage& image) {
    const Run x = LongestRun(image, true);
    const Run y = LongestRun(image, false);
    // From the other axis to the tip: ticks may stick out at the start of a run.
    const double sx = (x.start + x.length - y.at) / 1120.0;
    const double sy = (y.start + y.length - x.at) / 1680.0;
    return {y.at - 200 * sx, x.at - 300 * sy, sx, sy};
}

// The share of the middle of a segment that has ink within three pixels across it: near 1 for
// a solid line, about a half for a dotted one, 0 for none. The ends are left out, as the
// points' discs sit there.
double InkAlong(const QImage& image, const Placement& at, Point a, Point b) {
    const double x0 = at.X(a.x), y0 = at.Y(a.y), x1 = at.X(b.x), y1 = at.Y(b.y);
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double nx = -(y1 - y0) / length, ny = (x1 - x0) / length;
    int samples = 0, inked = 0;
    for (double d = 0.2 * length; d <= 0.8 * length; d += 1.0) {
        const double x = x0 + (x1 - x0) * d / length, y = y0 + (y1 - y0) * d / length;
        bool ink = false;
        // Half-pixel steps, so that a slanted line is not stepped over.
        for (int k = -6; k <= 6 && !ink; ++k) {
            ink = Dark(image, static_cast<int>(std::lround(x + k * nx / 2)),
                       static_cast<int>(std::lround(y + k * ny / 2)));
        }
        ++samples;
        inked += ink ? 1 : 0;
    }
    return samples == 0 ? 0.0 : static_cast<double>(inked) / samples;
}

class QsCurveRenderTest : public ::testing::Test {
protected:
    QsCurveRenderTest() : view(rig.context) {
        test::FillTest(rig.doc, {{1, 0, 0.0},
                                 {1, 200, 0.8},
                                 {1, 400, 1.9},
                                 {1, 600, 3.4},
                                 {1, 800, 5.6},
                                 {1, 1000, 9.2},
                                 {0, 800, 8.9},
                                 {0, 400, 8.1},
                                 {0, 0, 6.6}});
        rig.doc.AddMark(600, 3.4); // on the 600 kN point
        EXPECT_TRUE(view.ExportMetafileForWord(Out("Unload")));
        // A view without a window keeps the points of the picture.
        for (int i = 0; i < view.PreparedCount(); ++i)
            points.push_back(view.PointOf(i));
    }

    // Loading segments drawn solid, unloading ones dotted (the default style).
    void ExpectBothBranches(const QImage& image, const Placement& at) {
        ASSERT_EQ(points.size(), 9u);
        for (int i = 1; i < 9; ++i) {
            SCOPED_TRACE(i);
            const double ink = InkAlong(image, at, points[i - 1], points[i]);
            if (i <= 5) {
                EXPECT_GT(ink, 0.9);
            } else {
                EXPECT_GT(ink, 0.25); // there
                EXPECT_LT(ink, 0.85); // and dotted
            }
        }
        // The mark's guides, dash-dot-dot, from the displacement axis and up to the load axis.
        const Point mark = points[3];
        EXPECT_GT(InkAlong(image, at, {200, mark.y}, mark), 0.25);
        const double up = InkAlong(image, at, mark, {mark.x, -300});
        EXPECT_GT(up, 0.25);
        EXPECT_LT(up, 0.9);
    }

    test::CurveRig rig;
    CQ_s view;
    std::vector<Point> points;
};

TEST_F(QsCurveRenderTest, LibreOfficeDrawsTheUnloadingLineDotted) {
    if (!HaveTool("soffice") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "soffice or pdftoppm is not installed";
    std::string error;
    const std::string pdf =
        test::SofficeConvert(Out("Unload_Qs.WMF"), KPX_TEST_OUTPUT_DIR, "pdf", error);
    ASSERT_FALSE(pdf.empty()) << error;
    ASSERT_TRUE(test::PdfPagePng(pdf, 1, 150, Out("Unload_Qs_soffice")));
    const QImage image(QString::fromStdString(Out("Unload_Qs_soffice.png")));
    ASSERT_FALSE(image.isNull());
    const Placement at = PlacementByAxes(image);
    // The picture at its size, 133.3 × 200 mm: 0.1 mm is 150 / 254 px.
    EXPECT_NEAR(at.scaleX, 150.0 / 254.0, 0.01);
    EXPECT_NEAR(at.scaleY, 150.0 / 254.0, 0.01);
    ExpectBothBranches(image, at);
}

TEST_F(QsCurveRenderTest, LibwmfDrawsTheUnloadingLineDotted) {
    if (!HaveTool("wmf2gd"))
        GTEST_SKIP() << "wmf2gd (libwmf-bin) is not installed";
    const std::string png = Out("Unload_Qs_libwmf.png");
    const test::ToolRun run = RunTool({"wmf2gd", "-t", "png", "--maxwidth=1333", "--maxheight=2000",
                                       "--maxpect", "-o", png, Out("Unload_Qs.WMF")},
                                      60);
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output;
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    ExpectBothBranches(image, PlacementByAxes(image));
}

} // namespace
} // namespace kpx
