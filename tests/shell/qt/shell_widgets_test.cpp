// The splash window's closing key and button, the zoom box's one-way traffic and the toolbar
// pictures.
#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/command_ids.h"
#include "shell/qt/enhance_toolbar.h"
#include "shell/qt/shell_images.h"
#include "shell/qt/splash_wnd.h"
#include "shell/qt/zoom_combo.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// A main window with an edit, a button and a Ctrl+O action, and the cover beside "the program".
class SplashTest : public ::testing::Test {
protected:
    // Builds the window described above, shows and activates it, and puts focus in the edit, so
    // that keys have a target. The splash is enabled last; each test shows it itself.
    SplashTest() {
        m_folder = m_dir.path().toStdString() + "/";
        CoverImage().save(QString::fromStdString(m_folder + kSplashFileName), "BMP");
        auto* central = new QWidget(&m_main);
        auto* layout = new QVBoxLayout(central);
        m_edit = new QLineEdit(central);
        m_button = new QPushButton(QStringLiteral("按钮"), central);
        layout->addWidget(m_edit);
        layout->addWidget(m_button);
        m_main.setCentralWidget(central);
        m_open = new QAction(&m_main);
        m_open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
        m_main.addAction(m_open);
        m_main.resize(800, 600);
        m_main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_main));
        m_main.activateWindow();
        m_edit->setFocus();
        CSplashWnd::EnableSplashWindow(true);
    }
    // Hides any splash still up and disables it again, so no splash or enabled state carries into
    // the next test.
    ~SplashTest() override {
        CSplashWnd::HideSplashWindow();
        CSplashWnd::EnableSplashWindow(false);
    }

    // Shows the splash over the main window from the prepared folder and requires it to exist.
    void ShowSplash() {
        CSplashWnd::ShowSplashWindow(&m_main, m_folder);
        ASSERT_NE(CSplashWnd::Instance(), nullptr);
    }

    // Declared first because members are constructed in declaration order, so the painting
    // application exists before the temporary dir, the main window and the widgets are made.
    struct PaintingApp {
        PaintingApp() { test::EnsurePaintingApp(); }
    } m_app;
    QTemporaryDir m_dir;
    std::string m_folder;
    QMainWindow m_main;
    // These widgets are owned by the main window through their parents; the pointers are only for
    // access.
    QLineEdit* m_edit = nullptr;
    QPushButton* m_button = nullptr;
    QAction* m_open = nullptr;
};

// Mouse moves over the edit and the button must leave the splash up. The first key closes it
// without being typed, and the second key reaches the edit.
TEST_F(SplashTest, KeyClosesAndIsSwallowedMoveIsNot) {
    ShowSplash();
    EXPECT_EQ(CSplashWnd::Instance()->size(), QSize(480, 300));
    QTest::mouseMove(m_edit, QPoint(5, 5));
    QTest::mouseMove(m_button, QPoint(5, 5));
    EXPECT_NE(CSplashWnd::Instance(), nullptr);

    QTest::keyClick(m_edit, Qt::Key_A);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    EXPECT_EQ(m_edit->text(), QString());
    QTest::keyClick(m_edit, Qt::Key_B);
    EXPECT_EQ(m_edit->text(), QStringLiteral("b"));
}

// The shortcut is first shown to work with no splash, so a missing trigger afterwards can only
// mean the splash swallowed the key.
TEST_F(SplashTest, ShortcutKeyIsSwallowedToo) {
    QSignalSpy triggered(m_open, &QAction::triggered);
    QTest::keyClick(m_edit, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(triggered.count(), 1) << "the shortcut does not work here at all";
    ShowSplash();
    QTest::keyClick(m_edit, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    EXPECT_EQ(triggered.count(), 1);
    // Activation may come back only after the splash has gone, so the next shortcut is sent once
    // the main window is active again.
    QTRY_VERIFY(m_main.isActiveWindow());
    QTest::keyClick(m_edit, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 2);
}

// The press that closes the splash must not click the button; the following click does.
TEST_F(SplashTest, ButtonPressClosesAndIsSwallowed) {
    QSignalSpy clicked(m_button, &QPushButton::clicked);
    ShowSplash();
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

// Waits up to 10 s for the splash to close by itself; keys then go straight to the edit.
TEST_F(SplashTest, TimerClosesIt) {
    ShowSplash();
    QTRY_VERIFY_WITH_TIMEOUT(CSplashWnd::Instance() == nullptr, 10000);
    QTest::keyClick(m_edit, Qt::Key_C);
    EXPECT_EQ(m_edit->text(), QStringLiteral("c"));
}

// No splash in four cases: disabled, a folder without the picture, an empty folder string, and a
// picture file that is not an image.
TEST_F(SplashTest, NoneWhenDisabledOrWithoutThePicture) {
    CSplashWnd::EnableSplashWindow(false);
    CSplashWnd::ShowSplashWindow(&m_main, m_folder);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    CSplashWnd::EnableSplashWindow(true);
    CSplashWnd::ShowSplashWindow(&m_main, m_folder + "elsewhere/");
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    CSplashWnd::ShowSplashWindow(&m_main, "");
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    // A file that is no picture: silently none.
    QFile bad(QString::fromStdString(m_folder + kSplashFileName));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("BM not really");
    bad.close();
    CSplashWnd::ShowSplashWindow(&m_main, m_folder);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
}

// A second show while one is up keeps the first window instead of making another.
TEST_F(SplashTest, OnlyOneAtATime) {
    ShowSplash();
    CSplashWnd* first = CSplashWnd::Instance();
    CSplashWnd::ShowSplashWindow(&m_main, m_folder);
    EXPECT_EQ(CSplashWnd::Instance(), first);
}

TEST_F(SplashTest, NoneOverAMinimisedOwner) {
    // A minimised owner gets no splash.
    m_main.showMinimized();
    CSplashWnd::ShowSplashWindow(&m_main, m_folder);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
}

TEST_F(SplashTest, AModalBoxGetsItsKeysWhileTheSplashIsUp) {
    // A box of the first open, shown while the splash is still there.
    ShowSplash();
    QDialog box(&m_main);
    auto* answer = new QLineEdit(&box);
    box.setModal(true);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The box must be the active modal widget, or the key check below would not test modality.
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    answer->setFocus();
    QTest::keyClick(answer, Qt::Key_Y);
    EXPECT_EQ(answer->text(), QStringLiteral("y"));
    box.hide();
    // Without the box the splash takes the next key again.
    if (CSplashWnd::Instance() != nullptr) {
        QTest::keyClick(m_edit, Qt::Key_A);
        EXPECT_EQ(CSplashWnd::Instance(), nullptr);
        EXPECT_EQ(m_edit->text(), QString());
    }
}

TEST(ZoomCombo, OnlyTheUsersChoiceGoesOut) {
    test::EnsurePaintingApp();
    ZoomComboBox box;
    QSignalSpy chosen(&box, &ZoomComboBox::zoomChosen);
    ASSERT_EQ(box.count(), 8);
    EXPECT_EQ(box.currentText(), QString::fromUtf8("适合窗口"));
    // GetZoom gives 0 for that initial entry.
    EXPECT_EQ(box.GetZoom(), 0);

    box.SetZoom(1.5);
    EXPECT_EQ(box.currentText(), QStringLiteral("150%"));
    // 1.2 leaves the shown text at 150%.
    box.SetZoom(1.2);
    EXPECT_EQ(box.currentText(), QStringLiteral("150%"));
    // A zoom of 8 is kept as the value. None of these SetZoom calls emits zoomChosen; only the
    // user's choices do.
    box.SetZoom(8);
    EXPECT_EQ(box.GetZoom(), 8);
    EXPECT_EQ(chosen.count(), 0);

    box.show();
    box.setFocus();
    // From 1, a Down key selects the next entry and emits it once, with 1.5.
    box.SetZoom(1);
    QTest::keyClick(&box, Qt::Key_Down);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_DOUBLE_EQ(chosen.at(0).at(0).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(box.GetZoom(), 1.5);
    // End selects the last entry, which is emitted as 0.
    QTest::keyClick(&box, Qt::Key_End);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_DOUBLE_EQ(chosen.at(1).at(0).toDouble(), 0);
}

TEST(ZoomCombo, TakesThePlaceOfItsButton) {
    test::EnsurePaintingApp();
    QToolBar bar;
    QAction* before = bar.addAction(QStringLiteral("a"));
    QAction* zoom = bar.addAction(QStringLiteral("zoom"));
    QAction* after = bar.addAction(QStringLiteral("fit"));
    // The box's widget action goes in just before the zoom action, and that action is hidden,
    // giving the four actions in the order checked below, with the box 80 px wide.
    ZoomComboBox* box = InsertZoomCombo(&bar, zoom);
    ASSERT_NE(box, nullptr);
    const QList<QAction*> actions = bar.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0], before);
    EXPECT_EQ(bar.widgetForAction(actions[1]), box);
    EXPECT_EQ(actions[2], zoom);
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_EQ(actions[3], after);
    EXPECT_EQ(box->width(), 80);
    // An action that is not on the bar, or a null one, gives nullptr and changes nothing.
    QAction stranger;
    EXPECT_EQ(InsertZoomCombo(&bar, &stranger), nullptr);
    EXPECT_EQ(InsertZoomCombo(&bar, nullptr), nullptr);
}

TEST(ZoomCombo, TheListDropsBelowTheBox) {
    test::EnsurePaintingApp();
    // The box on a bar at the top of a window, "适合窗口" (the last entry) chosen.
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("bar"));
    ZoomComboBox* box = InsertZoomCombo(bar, bar->addAction(QStringLiteral("zoom")));
    ASSERT_NE(box, nullptr);
    window.setCentralWidget(new QWidget);
    window.setGeometry(100, 100, 600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Index 7 is the last of the eight entries.
    ASSERT_EQ(box->currentIndex(), 7);
    box->showPopup();
    // The popup list lives in its own top-level window, so its geometry is global, like boxBottom.
    QWidget* list = box->view()->window();
    ASSERT_NE(list, &window);
    QTRY_VERIFY(list->isVisible());
    const int boxBottom = box->mapToGlobal(QPoint(0, box->height())).y();
    // One pixel of tolerance where the list meets the box's bottom edge.
    EXPECT_GE(list->geometry().top(), boxBottom - 1);
    // All eight entries show, none scrolled away.
    EXPECT_GE(list->height(), 8 * box->view()->sizeHintForRow(0));
    box->hidePopup();
}

TEST(ToolbarIcons, EveryButtonHasNormalAndHotPictures) {
    test::EnsurePaintingApp();
    // Picture counts per bar: 5 file and 9 curve.
    const std::pair<int, int> bars[] = {{IDR_FILE_TOOLBAR, 5}, {IDR_CURVE_TOOLBAR, 9}};
    for (const auto& [id, count] : bars) {
        for (int i = 0; i < count; ++i) {
            const QIcon icon = ToolbarIcon(id, i);
            ASSERT_FALSE(icon.isNull()) << id << " " << i;
            const QImage normal = icon.pixmap(QSize(21, 20), QIcon::Normal).toImage();
            const QImage hot = icon.pixmap(QSize(21, 20), QIcon::Active).toImage();
            EXPECT_EQ(normal.size(), QSize(21, 20));
            // The hot picture must differ from the normal one.
            EXPECT_NE(normal, hot) << id << " " << i;
            // Asking for ratio 2 doubles the pixmap to 42x40.
            EXPECT_EQ(icon.pixmap(QSize(21, 20), 2.0).size(), QSize(42, 40));
        }
        // The index one past the last, and the unknown bar id 999, give null icons.
        EXPECT_TRUE(ToolbarIcon(id, count).isNull());
    }
    EXPECT_TRUE(ToolbarIcon(999, 0).isNull());
}

TEST(ToolbarLook, GripperDrawnAtTheLeadingEdge) {
    test::EnsurePaintingApp();
    // A bar shows its handle only in a main window.
    QMainWindow main;
    auto* bar = new QToolBar(&main);
    bar->setIconSize(QSize(21, 20));
    bar->addAction(ToolbarIcon(IDR_FILE_TOOLBAR, 0), QStringLiteral("new"));
    ApplyEnhancedLook(bar);
    main.addToolBar(bar);
    main.resize(300, 100);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QImage image = bar->grab().toImage();
    // Two light columns, each followed by a shadow column, in the handle's area.
    const int y = image.height() / 2;
    QString row;
    int light = 0;
    int shadow = 0;
    for (int x = 0; x < 12; ++x) {
        const QRgb c = image.pixel(x, y);
        light += c == qRgb(255, 255, 255) ? 1 : 0;
        shadow += c == qRgb(128, 128, 128) ? 1 : 0;
        // The row's colours in hex, shown only when an expectation fails.
        row += QString::number(c & 0xFFFFFF, 16) + QLatin1Char(' ');
    }
    EXPECT_EQ(light, 2) << row.toStdString();
    EXPECT_EQ(shadow, 2) << row.toStdString();
}

} // namespace
} // namespace kpx
