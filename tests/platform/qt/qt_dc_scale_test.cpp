// QtDc on scaled surfaces (device-pixel ratio 1.5 and 2): device edges land on round(x * s),
// so fills tile; one-pixel pens stay one physical pixel; wider pens, dashes and text scale;
// text measures as at scale 1 and is rendered for the physical pixels; buffers and copies
// keep the target's pixel grid; printers stay at scale 1.
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/line_raster.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/qt_font_cache.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);

COLORREF PixelOf(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

int P(double s, int x) {
    return static_cast<int>(std::lround(x * s));
}

class QtDcScale : public ::testing::Test {
protected:
    QtDcScale() { test::EnsurePaintingApp(); }
};

TEST_F(QtDcScale, ImagesCarryTheScale) {
    auto dc = QtDc::CreateImageDc(41, 30, 96, 1.5);
    EXPECT_DOUBLE_EQ(dc->Scale(), 1.5);
    // Device units stay logical pixels; the image has the physical ones.
    EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 41);
    EXPECT_EQ(dc->GetDeviceCaps(VERTRES), 30);
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc->Image()->width(), 62); // 61.5 rounded
    EXPECT_EQ(dc->Image()->height(), 45);
    EXPECT_DOUBLE_EQ(dc->Image()->devicePixelRatio(), 1.5);
    Rect box;
    dc->GetClipBox(&box);
    EXPECT_EQ(box, (Rect{0, 0, 41, 30}));
    auto compatible = dc->CreateCompatibleDc(10, 10);
    EXPECT_DOUBLE_EQ(static_cast<QtDc&>(*compatible).Scale(), 1.5);
    EXPECT_EQ(static_cast<QtDc&>(*compatible).Image()->width(), 15);
    // Scale 1 is the plain image of before.
    auto plain = QtDc::CreateImageDc(41, 30);
    EXPECT_DOUBLE_EQ(plain->Scale(), 1.0);
    EXPECT_EQ(plain->Image()->width(), 41);
}

// A painter on an image of another ratio (a widget's backing store, a grab) gives its ratio.
TEST_F(QtDcScale, BorrowedPaintersGiveTheirRatio) {
    QImage image(100, 60, QImage::Format_RGB32);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        QtDc dc(painter, QRect(5, 5, 20, 10));
        EXPECT_DOUBLE_EQ(dc.Scale(), 2.0);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 50);
        Rect box;
        dc.GetClipBox(&box);
        EXPECT_EQ(box, (Rect{5, 5, 25, 15}));
        dc.FillSolidRect(Rect{1, 1, 3, 2}, kRed);
    }
    // The painter's own transform is given back.
    EXPECT_TRUE(painter.worldTransform().isIdentity());
    painter.end();
    EXPECT_EQ(PixelOf(image, 2, 2), kRed);
    EXPECT_EQ(PixelOf(image, 5, 3), kRed);
    EXPECT_EQ(PixelOf(image, 6, 2), kWhite);
    EXPECT_EQ(PixelOf(image, 2, 4), kWhite);
}

// One-pixel lines at 1.5: one physical pixel wide, from round(1.5 x0) to round(1.5 x1),
// unbroken; width-0 and width-1 pens alike.
TEST_F(QtDcScale, OnePixelLinesAreOnePhysicalPixel) {
    const double s = 1.5;
    for (int width : {0, 1}) {
        SCOPED_TRACE(width);
        auto dc = QtDc::CreateImageDc(40, 40, 96, s);
        dc->SelectObject(LogPen{PS_SOLID, width, kBlack});
        dc->MoveTo(3, 5);
        dc->LineTo(23, 5);
        dc->MoveTo(7, 9);
        dc->LineTo(7, 31);
        const QImage& image = *dc->Image();
        for (int x = 0; x < image.width(); ++x) {
            const bool on = x >= P(s, 3) && x < P(s, 23);
            EXPECT_EQ(PixelOf(image, x, P(s, 5)), on ? kBlack : kWhite) << x;
            EXPECT_EQ(PixelOf(image, x, P(s, 5) - 1), kWhite) << x;
            EXPECT_EQ(PixelOf(image, x, P(s, 5) + 1), kWhite) << x;
        }
        for (int y = 0; y < image.height(); ++y) {
            const bool on = y >= P(s, 9) && y < P(s, 31);
            if (y == P(s, 5)) {
                continue; // the horizontal line
            }
            EXPECT_EQ(PixelOf(image, P(s, 7), y), on ? kBlack : kWhite) << y;
            if (y > P(s, 5) + 1) {
                EXPECT_EQ(PixelOf(image, P(s, 7) - 1, y), kWhite) << y;
                EXPECT_EQ(PixelOf(image, P(s, 7) + 1, y), kWhite) << y;
            }
        }
    }
    // A slanted line is the one-pixel line between the physical end points.
    auto dc = QtDc::CreateImageDc(40, 40, 96, s);
    dc->MoveTo(2, 30);
    dc->LineTo(35, 12);
    int expected = 0;
    RasterizeLine({P(s, 2), P(s, 30)}, {P(s, 35), P(s, 12)}, {}, 0, [&](const PixelRun& run) {
        const Rect r = run.Bounds();
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                EXPECT_EQ(PixelOf(*dc->Image(), x, y), kBlack) << x << "," << y;
                ++expected;
            }
        }
    });
    int black = 0;
    for (int y = 0; y < dc->Image()->height(); ++y) {
        for (int x = 0; x < dc->Image()->width(); ++x) {
            black += PixelOf(*dc->Image(), x, y) == kBlack ? 1 : 0;
        }
    }
    EXPECT_EQ(black, expected);
    // A connected polyline has no gaps or doubled corners either.
    auto poly = QtDc::CreateImageDc(40, 40, 96, s);
    const Point box[5] = {{5, 5}, {30, 5}, {30, 25}, {5, 25}, {5, 5}};
    poly->Polyline(box, 5);
    for (int x = P(s, 5); x < P(s, 30); ++x) {
        EXPECT_EQ(PixelOf(*poly->Image(), x, P(s, 5)), kBlack) << x;
        EXPECT_EQ(PixelOf(*poly->Image(), x, P(s, 25)), kBlack) << x;
    }
    for (int y = P(s, 5); y < P(s, 25); ++y) {
        EXPECT_EQ(PixelOf(*poly->Image(), P(s, 5), y), kBlack) << y;
        EXPECT_EQ(PixelOf(*poly->Image(), P(s, 30), y), kBlack) << y;
    }
}

// Fills that meet in device units meet on the pixels: each covers round(1.5 left) up to
// round(1.5 right), none overlaps, none leaves a gap.
TEST_F(QtDcScale, AdjacentFillsTile) {
    for (double s : {1.25, 1.5, 1.75, 2.0}) {
        SCOPED_TRACE(s);
        auto dc = QtDc::CreateImageDc(40, 30, 96, s);
        for (int i = 0; i < 20; ++i) {
            dc->FillSolidRect(Rect{i, 0, i + 1, 10}, i % 2 ? kRed : kGreen);
            dc->FillRect(Rect{0, 10 + i / 2, 40, 11 + i / 2}, SolidBrush(i % 2 ? kRed : kGreen));
        }
        const QImage& image = *dc->Image();
        for (int i = 0; i < 20; ++i) {
            for (int x = P(s, i); x < P(s, i + 1); ++x) {
                EXPECT_EQ(PixelOf(image, x, 3), i % 2 ? kRed : kGreen) << i << " x=" << x;
            }
        }
        EXPECT_EQ(PixelOf(image, P(s, 20), 3), kWhite);
        for (int i = 0; i < 10; ++i) {
            for (int y = P(s, 10 + i); y < P(s, 11 + i); ++y) {
                EXPECT_EQ(PixelOf(image, 5, y), (2 * i + 1) % 2 ? kRed : kGreen) << i;
            }
        }
        EXPECT_EQ(PixelOf(image, 5, P(s, 20)), kWhite);
        // A 3D frame of one-unit fills and the fill inside it leave nothing white.
        // (The sunken edge's outer light is white: the ground is magenta.)
        constexpr COLORREF kGround = RGB(255, 0, 255);
        auto framed = QtDc::CreateImageDc(40, 30, 96, s);
        framed->FillSolidRect(Rect{0, 0, 40, 30}, kGround);
        const Rect r{3, 3, 27, 19};
        framed->Draw3dRect(r, kRed, kGreen);
        Rect inside = r;
        inside.DeflateRect(1, 1);
        framed->DrawEdge(&inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        framed->FillSolidRect(inside, kBlack);
        for (int y = P(s, r.top); y < P(s, r.bottom); ++y) {
            for (int x = P(s, r.left); x < P(s, r.right); ++x) {
                ASSERT_NE(PixelOf(*framed->Image(), x, y), kGround) << x << "," << y;
            }
        }
        EXPECT_EQ(PixelOf(*framed->Image(), P(s, r.right), P(s, r.top)), kGround);
    }
}

// Wider pens scale: a width-2 pen is 3 physical pixels at 1.5 and 4 at 2.
TEST_F(QtDcScale, WiderPensScale) {
    for (double s : {1.5, 2.0}) {
        SCOPED_TRACE(s);
        auto dc = QtDc::CreateImageDc(40, 40, 96, s);
        dc->SelectObject(LogPen{PS_SOLID, 2, kBlack});
        dc->MoveTo(5, 10);
        dc->LineTo(30, 10);
        dc->MoveTo(20, 15);
        dc->LineTo(20, 35);
        const QImage& image = *dc->Image();
        int rows = 0;
        for (int y = 0; y < P(s, 14); ++y) {
            rows += PixelOf(image, P(s, 15), y) == kBlack ? 1 : 0;
        }
        EXPECT_EQ(rows, P(s, 2));
        int cols = 0;
        for (int x = 0; x < image.width(); ++x) {
            cols += PixelOf(image, x, P(s, 25)) == kBlack ? 1 : 0;
        }
        EXPECT_EQ(cols, P(s, 2));
    }
}

// Dash patterns keep their proportions: the 18/6 dash is 27/9 physical pixels at 1.5.
TEST_F(QtDcScale, DashesScale) {
    const double s = 1.5;
    auto dc = QtDc::CreateImageDc(100, 10, 96, s);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(LogPen{PS_DASH, 0, kBlack});
    dc->MoveTo(0, 4);
    dc->LineTo(100, 4);
    const QImage& image = *dc->Image();
    std::vector<int> runs;
    COLORREF last = PixelOf(image, 0, P(s, 4));
    int length = 0;
    for (int x = 0; x < P(s, 100); ++x) {
        const COLORREF c = PixelOf(image, x, P(s, 4));
        if (c != last) {
            runs.push_back(length);
            length = 0;
            last = c;
        }
        ++length;
    }
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0], 27);
    EXPECT_EQ(runs[1], 9);
    EXPECT_EQ(runs[2], 27);
    EXPECT_EQ(runs[3], 9);
}

// Rectangle: a one-pixel outline round its physical pixels, the fill inside, no gap.
TEST_F(QtDcScale, RectanglesOutlineTheirPhysicalPixels) {
    const double s = 1.5;
    auto dc = QtDc::CreateImageDc(40, 30, 96, s);
    dc->SelectObject(SolidBrush(kRed));
    dc->Rectangle(3, 3, 20, 15);
    const QImage& image = *dc->Image();
    const int l = P(s, 3), t = P(s, 3), r = P(s, 20), b = P(s, 15);
    for (int y = t; y < b; ++y) {
        for (int x = l; x < r; ++x) {
            const bool edge = x == l || y == t || x == r - 1 || y == b - 1;
            ASSERT_EQ(PixelOf(image, x, y), edge ? kBlack : kRed) << x << "," << y;
        }
    }
    EXPECT_EQ(PixelOf(image, r, t + 2), kWhite);
    EXPECT_EQ(PixelOf(image, l + 2, b), kWhite);
}

// Equal ellipses are equal on the screen wherever they sit: the curve points at 1.5.
TEST_F(QtDcScale, EqualEllipsesKeepOneSizeAtEveryPlace) {
    const double s = 1.5;
    auto dc = QtDc::CreateImageDc(120, 20, 96, s);
    dc->SelectObject(SolidBrush(kRed));
    const int starts[] = {2, 15, 28, 41, 54, 67, 80, 93};
    for (int x : starts)
        dc->Ellipse(x, 3 + x % 4, x + 9, 12 + x % 4);
    const QImage& image = *dc->Image();
    for (int x0 : starts) {
        SCOPED_TRACE(x0);
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = P(s, x0) - 2; x < P(s, x0 + 9) + 2; ++x) {
                if (PixelOf(image, x, y) == kWhite)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(right - left + 1, 14); // 9 × 1.5 = 13.5, rounded once for the diameter
        EXPECT_EQ(bottom - top + 1, 14);
    }
}

// Text measures as at scale 1, draws at s times the size in the same place, and is not the
// 1x picture scaled up.
TEST_F(QtDcScale, TextMeasuresAsAtScaleOneAndIsDrawnForThePixels) {
    const LogFont font = MakeFont(-12, FW_NORMAL, "宋体", GB2312_CHARSET);
    const std::string text = "荷载 10.04";
    auto one = QtDc::CreateImageDc(80, 20);
    one->SelectObject(font);
    one->SetBkMode(TRANSPARENT);
    one->TextOut(4, 3, text);
    TextMetric tm1;
    one->GetTextMetrics(&tm1);
    auto inkBox = [](const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 160) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    };
    const QRect ink1 = inkBox(*one->Image());
    for (double s : {1.5, 2.0}) {
        SCOPED_TRACE(s);
        auto dc = QtDc::CreateImageDc(80, 20, 96, s);
        dc->SelectObject(font);
        dc->SetBkMode(TRANSPARENT);
        EXPECT_EQ(dc->GetTextExtent(text), one->GetTextExtent(text));
        TextMetric tm;
        dc->GetTextMetrics(&tm);
        EXPECT_EQ(tm.height, tm1.height);
        EXPECT_EQ(tm.ascent, tm1.ascent);
        EXPECT_EQ(tm.aveCharWidth, tm1.aveCharWidth);
        Rect calc{0, 0, 0, 0};
        dc->DrawText(text, &calc, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_EQ(calc.Width(), one->GetTextExtent(text).cx);
        dc->TextOut(4, 3, text);
        const QImage& image = *dc->Image();
        const QRect ink = inkBox(image);
        EXPECT_LE(std::abs(ink.width() - s * ink1.width()), 2 * s);
        EXPECT_LE(std::abs(ink.height() - s * ink1.height()), 2 * s);
        EXPECT_LE(std::abs(ink.left() - s * ink1.left()), 2 * s);
        EXPECT_LE(std::abs(ink.top() - s * ink1.top()), 2 * s);
        const QImage up =
            one->Image()->scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        int differ = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                differ += std::abs(qGray(image.pixel(x, y)) - qGray(up.pixel(x, y))) > 64 ? 1 : 0;
            }
        }
        EXPECT_GT(differ, ink.width() * ink.height() / 20);
    }
    // The font cache keeps an entry per scale: s times the pixel size, measuring by scale 1.
    const auto base = QtFontFor(font, -12, 0, 96);
    const auto doubled = QtFontFor(font, -12, 0, 96, 2.0);
    EXPECT_NE(base.get(), doubled.get());
    EXPECT_EQ(doubled->font.pixelSize(), 24);
    EXPECT_EQ(&doubled->Measuring(), base.get());
    EXPECT_EQ(doubled->tm.height, base->tm.height);
    EXPECT_EQ(QtFontFor(font, -12, 0, 96, 2.0).get(), doubled.get());
    EXPECT_EQ(QtFontFor(font, -12, 0, 96, 1.0).get(), base.get());
}

// Clipping, and text turned by its escapement, follow the same physical edges and sizes.
TEST_F(QtDcScale, ClipsAndTurnedTextScale) {
    const double s = 1.5;
    auto dc = QtDc::CreateImageDc(40, 30, 96, s);
    dc->IntersectClipRect(5, 3, 17, 21);
    dc->FillSolidRect(Rect{0, 0, 40, 30}, kRed);
    const QImage& image = *dc->Image();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool in = x >= P(s, 5) && x < P(s, 17) && y >= P(s, 3) && y < P(s, 21);
            ASSERT_EQ(PixelOf(image, x, y), in ? kRed : kWhite) << x << "," << y;
        }
    }
    LogFont font = MakeFont(-16, FW_NORMAL, "Arial");
    font.escapement = 900;
    auto inkBox = [](const QImage& im) {
        QRect box;
        for (int y = 0; y < im.height(); ++y) {
            for (int x = 0; x < im.width(); ++x) {
                if (qGray(im.pixel(x, y)) < 160) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    };
    QRect boxes[2];
    int i = 0;
    for (double scale : {1.0, 2.0}) {
        auto turned = QtDc::CreateImageDc(40, 80, 96, scale);
        turned->SelectObject(font);
        turned->SetBkMode(TRANSPARENT);
        turned->TextOut(10, 70, "Load");
        boxes[i++] = inkBox(*turned->Image());
    }
    ASSERT_FALSE(boxes[0].isEmpty());
    EXPECT_GT(boxes[0].height(), boxes[0].width()); // upright along y
    EXPECT_LE(std::abs(boxes[1].height() - 2 * boxes[0].height()), 4);
    EXPECT_LE(std::abs(boxes[1].width() - 2 * boxes[0].width()), 4);
    EXPECT_LE(std::abs(boxes[1].top() - 2 * boxes[0].top()), 4);
}

// A buffer holding part of a scaled surface draws on the surface's pixel grid, and the copy
// back is pixel for pixel what drawing on the surface directly gives.
TEST_F(QtDcScale, BuffersKeepTheTargetsPixelGrid) {
    const double s = 1.5;
    auto draw = [](Dc& dc) {
        dc.FillSolidRect(Rect{0, 0, 60, 40}, kWhite);
        for (int i = 0; i < 12; ++i) {
            dc.FillSolidRect(Rect{3 + 4 * i, 2, 5 + 4 * i, 30}, i % 2 ? kRed : kGreen);
        }
        dc.SelectObject(LogPen{PS_SOLID, 0, kBlack});
        for (int y = 5; y < 35; y += 3) {
            dc.MoveTo(1, y);
            dc.LineTo(58, y);
        }
        dc.MoveTo(7, 1);
        dc.LineTo(51, 37);
    };
    auto direct = QtDc::CreateImageDc(60, 40, 96, s);
    draw(*direct);
    // The same picture through a buffer for the odd rectangle (7, 3)-(44, 32).
    auto target = QtDc::CreateImageDc(60, 40, 96, s);
    draw(*target);
    const Rect part{7, 3, 44, 32};
    target->FillSolidRect(part, RGB(255, 0, 255));
    const int w = target->PhysicalX(part.right) - target->PhysicalX(part.left);
    const int h = target->PhysicalY(part.bottom) - target->PhysicalY(part.top);
    QImage buffer(w, h, QImage::Format_RGB32);
    buffer.setDevicePixelRatio(s);
    {
        QPainter painter(&buffer);
        QtDc mem(painter, QRect(part.left, part.top, part.Width(), part.Height()),
                 QPoint(part.left, part.top));
        EXPECT_DOUBLE_EQ(mem.Scale(), s);
        Rect box;
        mem.GetClipBox(&box);
        EXPECT_EQ(box, part);
        draw(mem);
        target->BitBlt(part.left, part.top, part.Width(), part.Height(), mem, part.left, part.top);
    }
    int differences = 0;
    for (int y = 0; y < direct->Image()->height(); ++y) {
        for (int x = 0; x < direct->Image()->width(); ++x) {
            differences += PixelOf(*direct->Image(), x, y) != PixelOf(*target->Image(), x, y);
        }
    }
    EXPECT_EQ(differences, 0);
    // A compatible context copies back one to one.
    auto copy = QtDc::CreateImageDc(60, 40, 96, s);
    auto mem = copy->CreateCompatibleDc(60, 40);
    draw(*mem);
    copy->BitBlt(0, 0, 60, 40, *mem, 0, 0);
    EXPECT_EQ(*copy->Image(), *static_cast<QtDc&>(*mem).Image());
}

// Paper is not a screen: a PDF page draws at scale 1 whatever the screens are.
TEST_F(QtDcScale, PrintingStaysAtScaleOne) {
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("page.pdf"));
    pdf.setResolution(300);
    QtDc dc(&pdf);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_DOUBLE_EQ(dc.Scale(), 1.0);
    auto compatible = QtDc::CreateImageDc(10, 10, 300);
    EXPECT_DOUBLE_EQ(compatible->Scale(), 1.0);
}

} // namespace
} // namespace kpx
