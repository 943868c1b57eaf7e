// The splash, the About box and the toolbar pictures (normal, hot, greyed) on screens of
// ratio 1, 1.5 and 2, saved under <build>/shots for a look by eye and checked for resolution.
//
// A program of its own: it picks its platform's screens before its application exists.
#include <QDir>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/command_ids.h"
#include "resources/kpx_toolbars.h"
#include "shell/qt/about_dlg.h"
#include "shell/qt/enhance_toolbar.h"
#include "shell/qt/shell_images.h"
#include "shell/qt/splash_wnd.h"
#include "shell/qt/zoom_combo.h"
#include "tests/qt_scaled_screens.h"

namespace kpx {
namespace {

// Creates KPX_SHOTS_DIR on every call, so a shot can be saved in a fresh build tree; mkpath on an
// existing folder just succeeds.
QString ShotPath(const QString& name) {
    QDir().mkpath(QString::fromUtf8(KPX_SHOTS_DIR));
    return QDir(QString::fromUtf8(KPX_SHOTS_DIR)).filePath(name);
}

// Turns a ratio into part of a file name: 1.5 gives '1_5', while 1 and 2 give '1' and '2'.
QString ScaleName(double s) {
    return QString::number(s).replace('.', '_');
}

class ShellShots : public ::testing::Test {
protected:
    void SetUp() override {
        // ScaledScreensApp receives a JSON path in the shots folder. Each test skips when
        // HaveScaledScreens reports that no scaled screens were taken.
        test::ScaledScreensApp(ShotPath(QStringLiteral("shell_shots_screens.json")));
        if (!test::HaveScaledScreens())
            GTEST_SKIP() << "the offscreen platform took no scaled screens";
    }
};

TEST_F(ShellShots, Splash) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    // The splash loads its picture from a folder, so the cover image is written there as BMP under
    // kSplashFileName.
    ASSERT_TRUE(CoverImage().save(QString::fromStdString(folder + kSplashFileName), "BMP"));
    for (const double s : test::kScreenScales) {
        QMainWindow main;
        main.setScreen(test::ScreenOf(s));
        // The owner is moved 50 px inside the screen of ratio s so that it is placed on that
        // screen.
        main.move(test::ScreenOf(s)->geometry().topLeft() + QPoint(50, 50));
        main.resize(900, 700);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        CSplashWnd::EnableSplashWindow(true);
        // The splash is enabled before every show and hidden at the end of each loop pass. While a
        // splash is up, a second show keeps the first one, so without hiding, the next ratio would
        // get no new window.
        CSplashWnd::ShowSplashWindow(&main, folder);
        CSplashWnd* splash = CSplashWnd::Instance();
        ASSERT_NE(splash, nullptr);
        // The splash must open on its owner's screen.
        EXPECT_EQ(splash->screen(), test::ScreenOf(s));
        const QImage image = splash->grab().toImage();
        // grab() returns device pixels, so the 480x300 splash at ratio 1.5 must come out as
        // 720x450.
        EXPECT_EQ(image.size(), QSize(std::lround(480 * s), std::lround(300 * s))) << s;
        image.save(ShotPath(QStringLiteral("splash_%1.png").arg(ScaleName(s))));
        CSplashWnd::HideSplashWindow();
    }
}

TEST_F(ShellShots, AboutBox) {
    for (const double s : test::kScreenScales) {
        CAboutDlg dlg;
        dlg.setScreen(test::ScreenOf(s));
        dlg.move(test::ScreenOf(s)->geometry().topLeft() + QPoint(50, 50));
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        const QImage image = dlg.grab().toImage();
        // Width in device pixels; for example, a 400-wide dialog at ratio 1.5 must grab as 600 px.
        EXPECT_EQ(image.width(), std::lround(dlg.width() * s)) << s;
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("关于 QZ静载测试分析系统"));
        image.save(ShotPath(QStringLiteral("about_%1.png").arg(ScaleName(s))));
    }
}

// Both bars as the frame builds them, then every picture normal, hot and greyed, enlarged 3x
// for a look at the pixels.
TEST_F(ShellShots, Toolbars) {
    for (const double s : test::kScreenScales) {
        QMainWindow main;
        main.setScreen(test::ScreenOf(s));
        main.move(test::ScreenOf(s)->geometry().topLeft() + QPoint(50, 50));
        for (const ToolbarData* data : {&FileToolbar(), &CurveToolbar()}) {
            auto* bar = new QToolBar(&main);
            bar->setIconSize(QSize(data->buttonWidth, data->buttonHeight));
            QAction* zoom = nullptr;
            for (const ToolbarButton& b : data->buttons) {
                // A button id of 0 marks a separator in the toolbar data.
                if (b.id == 0) {
                    bar->addSeparator();
                    continue;
                }
                // Buttons get no text, only the picture at index b.image of the bar's bitmap.
                QAction* a = bar->addAction(ToolbarIcon(data->id, b.image), QString());
                if (b.id == ID_ZOOM_BOX)
                    zoom = a;
            }
            // When the bar has a zoom button, the zoom box is put in its place, as the frame does.
            if (zoom != nullptr)
                InsertZoomCombo(bar, zoom);
            ApplyEnhancedLook(bar);
            main.addToolBar(bar);
        }
        main.resize(520, 120);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.grab().toImage().save(ShotPath(QStringLiteral("toolbars_%1.png").arg(ScaleName(s))));

        // One cell per picture at the toolbar's 21x20 icon size.
        const QSize cell(21, 20);
        // 14 columns of 25 px (5 file and 9 curve pictures) by 3 rows of 24 px in logical units,
        // times s in device pixels; at ratio 2 that is 700x144.
        QImage sheet(QSize(14 * 25, 3 * 24) * s, QImage::Format_RGB32);
        // With the ratio set, painting uses logical coordinates while the icons draw at full
        // resolution.
        sheet.setDevicePixelRatio(s);
        sheet.fill(QColor(212, 208, 200));
        QPainter p(&sheet);
        int col = 0;
        for (const auto& [id, count] : {std::pair{IDR_FILE_TOOLBAR, 5}, {IDR_CURVE_TOOLBAR, 9}}) {
            for (int i = 0; i < count; ++i, ++col) {
                const QIcon icon = ToolbarIcon(id, i);
                int row = 0;
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Disabled})
                    icon.paint(&p, QRect(QPoint(2 + col * 25, 2 + 24 * row++), cell),
                               Qt::AlignCenter, mode);
            }
        }
        p.end();
        // sheet.size() is already in device pixels; fast (nearest-neighbour) scaling keeps each
        // pixel a sharp 3x3 block.
        sheet.scaled(sheet.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation)
            .save(ShotPath(QStringLiteral("toolbar_icons_%1.png").arg(ScaleName(s))));
    }
}

} // namespace
} // namespace kpx
