// QtDc on an image follows the same pixel rules as the recording backend, pixel for pixel.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/qt/qt_dc.h"
#include "platform/recording_dc.h"
#include "tests/platform/dc_pixel_cases.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

COLORREF PixelOf(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

class QtDcPixels : public ::testing::Test {
protected:
    QtDcPixels() { test::EnsurePaintingApp(); }
};

TEST_F(QtDcPixels, FollowsThePixelRules) {
    test::CheckPixelCases(
        [] { return QtDc::CreateImageDc(test::kPixelWidth, test::kPixelHeight); },
        [](Dc& dc, int x, int y) { return PixelOf(*static_cast<QtDc&>(dc).Image(), x, y); });
}

// Lines of every slope and direction, solid and dashed, cover exactly the recording
// backend's pixels.
TEST_F(QtDcPixels, LinesMatchTheReferenceRasteriser) {
    auto qt = QtDc::CreateImageDc(64, 64);
    RecordingDc ref(RecordingDc::Screen(64, 64));
    ref.EnableCanvas();
    for (Dc* dc : {static_cast<Dc*>(qt.get()), static_cast<Dc*>(&ref)}) {
        dc->SetBkMode(TRANSPARENT);
        int i = 0;
        for (int dx = -30; dx <= 30; dx += 6) {
            for (int dy = -30; dy <= 30; dy += 10) {
                dc->SelectObject(
                    LogPen{i++ % 3 == 0 ? PS_DASHDOTDOT : PS_SOLID, 0, RGB(0, 0, (i * 37) % 256)});
                dc->MoveTo(32, 32);
                dc->LineTo(32 + dx, 32 + dy);
            }
        }
    }
    int differences = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            differences += PixelOf(*qt->Image(), x, y) != ref.Pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(QtDcPixels, ShapesFillWithoutAntialiasing) {
    auto dc = QtDc::CreateImageDc(60, 40);
    dc->SelectStockObject(NULL_PEN);
    dc->SelectObject(SolidBrush(RGB(0, 0, 255)));
    dc->Ellipse(2, 2, 38, 38);
    const Point triangle[3] = {{40, 2}, {58, 38}, {40, 38}};
    dc->SelectObject(LogPen{PS_SOLID, 0, RGB(255, 0, 0)});
    dc->Polygon(triangle, 3);
    const QImage& image = *dc->Image();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = PixelOf(image, x, y);
            EXPECT_TRUE(c == RGB(255, 255, 255) || c == RGB(0, 0, 255) || c == RGB(255, 0, 0))
                << x << "," << y;
        }
    }
    EXPECT_EQ(PixelOf(image, 20, 20), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(image, 44, 30), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(image, 40, 20), RGB(255, 0, 0));
}

// A five-pointed star drawn in one stroke: its centre is inside for the winding rule and
// outside for the alternate one, for polygons and for region fills alike.
TEST_F(QtDcPixels, PolygonFillModes) {
    const Point star[5] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    auto dc = QtDc::CreateImageDc(120, 40);
    dc->SelectStockObject(NULL_PEN);
    dc->SelectObject(SolidBrush(RGB(0, 0, 255)));
    dc->SetPolyFillMode(WINDING);
    dc->Polygon(star, 5);
    Point shifted[5];
    for (int i = 0; i < 5; ++i) {
        shifted[i] = {star[i].x + 40, star[i].y};
    }
    dc->SetPolyFillMode(ALTERNATE);
    dc->Polygon(shifted, 5);
    for (int i = 0; i < 5; ++i) {
        shifted[i].x += 40;
    }
    dc->FillPolygonRgn(shifted, 5, WINDING, SolidBrush(RGB(255, 0, 0)));
    const QImage& image = *dc->Image();
    EXPECT_EQ(PixelOf(image, 20, 20), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(image, 60, 20), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(image, 100, 20), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(image, 60, 10), RGB(0, 0, 255)); // a point of the star
}

// A paint event's painter: the update rectangle is the clip box, and the drawing is not
// clipped to it by the Dc (the widget's own clipping does that).
TEST_F(QtDcPixels, BorrowedPainterReportsThePaintRectangle) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtDc dc(painter, QRect(10, 20, 30, 15));
    Rect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (Rect{10, 20, 40, 35}));
    EXPECT_FALSE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 50);
}

} // namespace
} // namespace kpx
