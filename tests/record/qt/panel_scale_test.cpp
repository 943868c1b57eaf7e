// The open dialog's preview panels on scaled screens: rendered into images of device-pixel
// ratio 1, 1.5 and 2, their border covers its pixels without gaps and the cross of an empty
// preview is one-pixel lines between the physical corners.
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/line_raster.h"
#include "record/file_preview.h"
#include "record/qt/file_info_wnd.h"
#include "record/qt/file_preview_wnd.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

int P(double s, int x) {
    return static_cast<int>(std::lround(x * s));
}

// cross: the panel shows the cross of an empty preview (the info panel shows a text).
template <class Panel> void CheckPanel(double s, const char* name, bool cross) {
    SCOPED_TRACE(name);
    SCOPED_TRACE(s);
    PreviewState state; // nothing loaded: the cross
    QWidget parent;
    Panel panel(state);
    panel.Create(&parent, QRect(0, 0, 201, 97), 1001);
    parent.resize(220, 110);
    QImage image(P(s, panel.width()), P(s, panel.height()), QImage::Format_RGB32);
    image.setDevicePixelRatio(s);
    image.fill(QColor(255, 0, 255));
    panel.render(&image);
    image.save(QString::fromUtf8(KPX_TEST_OUTPUT_DIR) + "/panel_scale_" + name + "_" +
               QString::number(s).replace('.', '_') + ".png");
    // Every pixel painted.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_NE(image.pixel(x, y) & 0xFFFFFF, 0xFF00FFu) << x << "," << y;
        }
    }
    // The frame is the outermost device pixel all round, black.
    for (int x = 0; x < image.width(); ++x) {
        EXPECT_EQ(image.pixel(x, 0) & 0xFFFFFF, 0u) << x;
        EXPECT_EQ(image.pixel(x, image.height() - 1) & 0xFFFFFF, 0u) << x;
    }
    if (!cross) {
        return;
    }
    // The cross: exactly the one-pixel lines between the client's physical corners.
    const int in = kPanelBorder;
    const int w = panel.width() - 2 * in;
    const int h = panel.height() - 2 * in;
    std::vector<bool> expected(static_cast<std::size_t>(image.width() * image.height()));
    auto line = [&](Point a, Point b) {
        RasterizeLine({P(s, a.x), P(s, a.y)}, {P(s, b.x), P(s, b.y)}, {}, 0,
                      [&](const PixelRun& run) {
                          const Rect r = run.Bounds();
                          for (int y = r.top; y < r.bottom; ++y) {
                              for (int x = r.left; x < r.right; ++x) {
                                  expected[static_cast<std::size_t>(y * image.width() + x)] = true;
                              }
                          }
                      });
    };
    line({in, in}, {in + w, in + h});
    line({in + w, in}, {in, in + h});
    const QRect client(P(s, in), P(s, in), P(s, in + w) - P(s, in), P(s, in + h) - P(s, in));
    int wrong = 0;
    for (int y = client.top(); y <= client.bottom(); ++y) {
        for (int x = client.left(); x <= client.right(); ++x) {
            const bool black = (image.pixel(x, y) & 0xFFFFFF) == 0;
            wrong += black != expected[static_cast<std::size_t>(y * image.width() + x)] ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PanelScale, BordersCoverTheirPixelsAndTheCrossIsOnePixelLines) {
    test::EnsurePaintingApp();
    for (double s : {1.0, 1.5, 2.0}) {
        CheckPanel<CFileInfoWnd>(s, "info", false);
        CheckPanel<CFilePreviewWnd>(s, "picture", true);
    }
}

} // namespace
} // namespace kpx
