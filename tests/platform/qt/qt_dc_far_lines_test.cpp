// Lines whose ends lie far off the device: on screen they paint exactly the pixels of the
// same lines drawn whole, and on paper a dashed one makes only the dashes the page shows.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <functional>

#include "platform/qt/qt_dc.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kOut = 500; // how far the ends lie outside the small image
constexpr int kMargin = kOut + 20;

// Solid, dashed and dotted lines of several slopes with ends up to kOut outside the image,
// and a dashed polyline that leaves it and comes back, so the pattern must run on outside.
void DrawFarLines(Dc& dc) {
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 0));
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOTDOT};
    int i = 0;
    for (const Point& a : {Point{-kOut, 10}, Point{-kOut, -kOut}, Point{30, -kOut},
                           Point{kWidth + kOut, -200}, Point{20, 20}}) {
        for (const Point& b : {Point{kWidth + kOut, 30}, Point{kWidth + 300, kHeight + kOut},
                               Point{50, kHeight + kOut}, Point{-kOut, kHeight + 100}}) {
            dc.SelectObject(LogPen{styles[i % 4], 0, RGB(0, (i * 40) % 256, 200)});
            ++i;
            dc.MoveTo(a);
            dc.LineTo(b);
        }
    }
    dc.SelectObject(LogPen{PS_DASHDOT, 0, RGB(200, 0, 0)});
    const Point path[] = {{5, 5}, {kWidth + kOut, 9}, {kWidth + kOut, 40}, {3, 44}, {-kOut, 0}};
    dc.Polyline(path, 5);
}

QImage Drawn(Dc& dc) {
    return *static_cast<QtDc&>(dc).Image();
}

// The small image against the same lines on one big enough to hold them whole, shifted by
// kMargin device units.
void ExpectSameAsWhole(double scale, const std::function<void(Dc&)>& draw) {
    SCOPED_TRACE(scale);
    auto small = QtDc::CreateImageDc(kWidth, kHeight, 96, scale);
    auto big = QtDc::CreateImageDc(kWidth + 2 * kMargin, kHeight + 2 * kMargin, 96, scale);
    big->SetViewportOrg(kMargin, kMargin);
    draw(*small);
    draw(*big);
    const QImage s = Drawn(*small);
    const QImage b = Drawn(*big);
    const int shift = static_cast<int>(kMargin * scale);
    int differences = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            differences += s.pixel(x, y) != b.pixel(x + shift, y + shift) ? 1 : 0;
    EXPECT_EQ(differences, 0);
}

class QtDcFarLines : public ::testing::Test {
protected:
    QtDcFarLines() { test::EnsurePaintingApp(); }
};

TEST_F(QtDcFarLines, PaintTheSamePixelsAsTheWholeLines) {
    for (const double scale : {1.0, 2.0, 1.5})
        ExpectSameAsWhole(scale, DrawFarLines);
}

TEST_F(QtDcFarLines, AClipOfTheDcCutsNothingThatShows) {
    ExpectSameAsWhole(1.0, [](Dc& dc) {
        dc.IntersectClipRect(8, 6, 50, 40);
        DrawFarLines(dc);
    });
}

// A painter moved by its owner, and a buffer at a device origin: the lines are cut to what
// the image shows there, not to the device's first pixels.
TEST_F(QtDcFarLines, FollowTheCallersTransformAndTheBuffersOrigin) {
    auto reference = QtDc::CreateImageDc(kWidth + 2 * kMargin, kHeight + 2 * kMargin);
    reference->SetViewportOrg(kMargin, kMargin);
    DrawFarLines(*reference);
    const QImage whole = Drawn(*reference);

    const QPoint at(37, 21);
    QImage moved(kWidth, kHeight, QImage::Format_RGB32);
    moved.fill(Qt::white);
    {
        QPainter painter(&moved);
        painter.translate(-at.x(), -at.y());
        QtDc dc(painter, QRect(at, QSize(kWidth, kHeight)));
        DrawFarLines(dc);
    }
    QImage buffer(kWidth, kHeight, QImage::Format_RGB32);
    buffer.fill(Qt::white);
    {
        QPainter painter(&buffer);
        QtDc dc(painter, QRect(at, QSize(kWidth, kHeight)), at);
        DrawFarLines(dc);
    }
    int differences = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb expected = whole.pixel(x + at.x() + kMargin, y + at.y() + kMargin);
            differences += moved.pixel(x, y) != expected ? 1 : 0;
            differences += buffer.pixel(x, y) != expected ? 1 : 0;
        }
    EXPECT_EQ(differences, 0);
}

TEST_F(QtDcFarLines, OnPaperADashedLineMakesOnlyTheDashesOnThePage) {
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setResolution(600);
        QtDc dc(&writer);
        dc.SelectObject(LogPen{PS_DASH, 0, RGB(0, 0, 0)});
        // Nearly two million pattern periods long, of which some thirty lie on the page.
        dc.MoveTo(-(1 << 27), 500);
        dc.LineTo(1 << 27, 700);
        dc.MoveTo(800, -(1 << 27));
        dc.LineTo(900, 1 << 27);
    }
    EXPECT_LT(pdf.size(), 64 * 1024);
}

} // namespace
} // namespace kpx
