// The main window with the sample open as its user sees it: offscreen on screens of ratio 1,
// 1.5 and 2, and on a real X server (xvfb-run, xcb), each saved under <build>/shots.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "record/tarn_doc.h"
#include "tests/shell/qt/frame_rig.h"

namespace kpx {
namespace {

QString Sample() {
    return QStringLiteral(KPX_SOURCE_DIR "/examples/sample.RWB");
}

QString ShotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(KPX_SHOTS_DIR));
    return QStringLiteral(KPX_SHOTS_DIR "/") + name;
}

// Colours of a sparse sample of the picture: a blank or one-colour window has one or two.
int ColourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

TEST(MainWindowShotsTest, TheSampleOnScreensOfEveryRatio) {
    test::FrameApp();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen") ||
        !test::HaveScaledScreens()) {
        GTEST_SKIP() << "needs the offscreen screens";
    }
    if (!QFileInfo::exists(Sample())) {
        GTEST_SKIP() << "no sample file";
    }
    for (const double scale : test::kScreenScales) {
        SCOPED_TRACE(scale);
        test::FrameRig rig;
        ASSERT_TRUE(rig.app->OpenDocumentFile(Sample().toStdString()));
        QScreen* screen = test::ScreenOf(scale);
        ASSERT_NE(screen, nullptr);
        CMainFrame& frame = rig.Frame();
        frame.winId();
        frame.windowHandle()->setScreen(screen);
        const QRect area = screen->geometry();
        frame.setGeometry(area.x() + 20, area.y() + 20, 1280, 860);
        rig.Show();
        QTest::qWait(50);
        ASSERT_EQ(frame.screen(), screen);
        const QPixmap shot = frame.grab();
        EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), scale);
        EXPECT_EQ(shot.width(), qRound(frame.width() * scale));
        const QImage image = shot.toImage();
        EXPECT_GT(ColourCount(image), 8);
        const QString name = QStringLiteral("main_window_%1.png").arg(scale * 100);
        EXPECT_TRUE(image.save(ShotPath(name)));
    }
}

// Run by its own ctest entry under xvfb-run with QT_QPA_PLATFORM=xcb.
TEST(MainWindowXvfbTest, TheRealWindowShowsTheSample) {
    test::FrameApp();
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs an X server (xcb)";
    }
    ASSERT_TRUE(QFileInfo::exists(Sample()));
    test::FrameRig rig({Sample().toStdString()});
    ASSERT_TRUE(rig.started);
    EXPECT_EQ(rig.Doc().GetPathName(), Sample().toStdString());
    rig.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.Frame()));
    QTest::qWait(300);
    // What the X server shows, not what the widgets would paint.
    QScreen* screen = rig.Frame().screen();
    const QRect where = rig.Frame().frameGeometry();
    const QImage image =
        screen->grabWindow(0, where.x(), where.y(), where.width(), where.height()).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ColourCount(image), 8);
    EXPECT_TRUE(image.save(ShotPath(QStringLiteral("main_window_xvfb.png"))));
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

} // namespace
} // namespace kpx
