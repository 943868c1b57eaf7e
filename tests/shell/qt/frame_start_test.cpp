// The main window at start and when saving: files named relative to the start folder, the
// boxes of the first open over the shown window, the read-only file saved elsewhere, the
// default size within the work area, the readout pane's width and the bars' row.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/command_ids.h"
#include "platform/qt/qt_profile.h"
#include "record/doc_save.h"
#include "record/file_messages.h"
#include "record/tarn_doc.h"
#include "shell/qt/main_frame_status.h"
#include "tests/shell/qt/frame_rig.h"

namespace kpx {
namespace {

using test::FrameRig;

// Notes at every box whether the main window was on the screen behind it.
class WindowWatchingPrompt : public ScriptedPrompt {
public:
    // The main window counts as shown if any visible top-level widget is a CMainFrame. The flag is
    // recorded before the scripted answer is given, so there is one entry per box.
    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            shown = shown || (qobject_cast<CMainFrame*>(w) != nullptr && w->isVisible());
        }
        windowShown.push_back(shown);
        return ScriptedPrompt::MessageBox(text, caption, flags);
    }
    std::vector<bool> windowShown;
};

TEST(FrameStartTest, ARelativePathOnTheCommandLineSavesBesideItsFile) {
    // The probe rig supplies only the temporary folder and the test files, not the program under
    // test.
    FrameRig probe;
    ASSERT_TRUE(QDir(probe.dir.path()).mkdir(QStringLiteral("w")));
    probe.File("w/pile.RWB", test::ReadableTestFile());
    const QString before = QDir::currentPath();
    // The current folder is the probe folder while the second rig starts, so "w/pile.RWB" resolves
    // against it. The expected folder is built from currentPath at that moment.
    ASSERT_TRUE(QDir::setCurrent(probe.dir.path()));
    const std::string folder = QDir::currentPath().toStdString() + "/w/";
    FrameRig rig({"w/pile.RWB"});
    // Elsewhere by the time the user saves.
    QDir::setCurrent(before);
    ASSERT_TRUE(rig.prompt.Boxes().empty());
    EXPECT_EQ(rig.Doc().GetPathName(), folder + "pile.RWB");

    rig.prompt.Answer(IDYES);
    rig.files.Cancel();
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_SAVE));
    ASSERT_EQ(rig.files.Requests().size(), 1u);
    // The save proposes a .KPX name beside the instrument file. The dialog is cancelled once the
    // request is recorded.
    EXPECT_EQ(rig.files.Requests()[0].options.fileName, folder + "pile.KPX");
}

TEST(FrameStartTest, TheFirstOpensBoxesAppearOverTheShownWindow) {
    FrameRig probe;
    // A folder named like a test file, used by the folder case.
    ASSERT_TRUE(QDir(probe.dir.path()).mkdir(QStringLiteral("folder.RWB")));
    struct Case {
        const char* name;
        std::string path;
        const char* box; // the start of the one box shown
    };
    // For the three damaged files the single box must start with the given message. For the
    // missing, empty and folder cases only the box count is checked.
    const Case cases[] = {
        {"newer", probe.File("newer.RWB", test::NewerVersionFile()), kMsgNewerVersion},
        {"unknown kind", probe.File("kind.RWB", test::UnknownKindFile()), kMsgUnknownType},
        {"unfinished", probe.File("unfinished.RWB", test::UnfinishedFile()), kMsgUnfinished},
        {"missing", probe.dir.filePath("missing.RWB").toStdString(), nullptr},
        {"empty", probe.File("empty.RWB", {}), nullptr},
        {"folder", probe.dir.filePath("folder.RWB").toStdString(), nullptr},
    };
    for (const Case& c : cases) {
        // Each case builds its own app directly so the window-watching prompt can be passed in.
        // The profile file is shared by all cases.
        QtProfile profile(probe.dir.filePath(QStringLiteral("watch.ini")).toStdString());
        WindowWatchingPrompt prompt;
        prompt.Answer(IDNO); // the unfinished test's question
        ScriptedFileDialogs files;
        AppServices services;
        services.profile = &profile;
        services.prompt = &prompt;
        services.fileDialogs = &files;
        services.dataHome = probe.dir.filePath(QStringLiteral("data")).toStdString();
        services.runDesktopTools = false;
        CTarnApp app(services);
        ASSERT_TRUE(app.InitInstance({c.path})) << c.name;
        ASSERT_EQ(prompt.Boxes().size(), 1u) << c.name;
        if (c.box != nullptr) {
            // rfind at position 0 returns 0 only when the text begins with the prefix.
            EXPECT_EQ(prompt.Boxes()[0].text.rfind(c.box, 0), 0u) << c.name;
        }
        // Exactly one box appeared, and the main window was already visible behind it.
        EXPECT_EQ(prompt.windowShown, std::vector<bool>{true}) << c.name;
        EXPECT_TRUE(app.MainFrame()->isVisible()) << c.name;
    }
}

TEST(FrameStartTest, AReadOnlyFileIsSavedElsewhereAndTheCloseWaitsForThat) {
    FrameRig rig;
    const std::string locked = rig.dir.filePath(QStringLiteral("locked.KPX")).toStdString();
    // A new test saved once, then made read-only and changed.
    rig.files.Answer(locked);
    ASSERT_TRUE(rig.Frame().Router().Execute(ID_FILE_SAVE_AS));
    ASSERT_EQ(rig.Doc().GetPathName(), locked);
    // Mode 0444 makes the file read-only for everyone. It is set back to 0644 at the end of the
    // test.
    std::filesystem::permissions(locked, std::filesystem::perms(0444));
    rig.Show();
    rig.Doc().SetModifiedFlag(true);

    // Ctrl+S: the save dialog, and the copy goes where the user says.
    const std::string copy = rig.dir.filePath(QStringLiteral("copy.KPX")).toStdString();
    rig.files.Answer(copy);
    // Saving a modified document whose file is read-only goes straight to the save dialog without
    // a box. The copy becomes the document's path and the document is no longer modified.
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_SAVE));
    EXPECT_TRUE(rig.files.AllAnswersUsed());
    EXPECT_TRUE(rig.prompt.Boxes().empty());
    EXPECT_EQ(rig.Doc().GetPathName(), copy);
    EXPECT_FALSE(rig.Doc().IsModified());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(copy)));

    // Yes in the close question: a cancelled save dialog keeps the window open...
    ASSERT_TRUE(rig.app->OpenDocumentFile(locked));
    rig.Doc().SetModifiedFlag(true);
    rig.prompt.Answer(IDYES);
    rig.files.Cancel();
    // Yes to the close question followed by a cancelled dialog leaves close returning false and
    // the window visible.
    EXPECT_FALSE(rig.Frame().close());
    EXPECT_TRUE(rig.Frame().isVisible());
    // ...and a file saved elsewhere lets it close.
    const std::string other = rig.dir.filePath(QStringLiteral("other.KPX")).toStdString();
    rig.prompt.Answer(IDYES);
    rig.files.Answer(other);
    EXPECT_TRUE(rig.Frame().close());
    EXPECT_TRUE(rig.files.AllAnswersUsed());
    // Both boxes are the two close questions answered Yes, and neither may be the save-failed
    // message.
    ASSERT_EQ(rig.prompt.Boxes().size(), 2u);
    for (const auto& box : rig.prompt.Boxes()) {
        EXPECT_NE(box.text, kMsgSaveFailed);
    }
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(other)));
    std::filesystem::permissions(locked, std::filesystem::perms(0644));
}

TEST(FrameStartTest, TheDefaultWindowFitsASmallWorkAreaFrameAndAll) {
    FrameRig rig;
    rig.Show();
    CMainFrame& frame = rig.Frame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Equal geometries mean the platform adds no frame, so there is nothing to fit and the test is
    // skipped.
    if (frame.frameGeometry() == frame.geometry()) {
        GTEST_SKIP() << "the platform frames no window";
    }
    // A 1366 x 768 laptop with a panel at the top.
    const QRect work(0, 27, 1366, 741);
    // QRect's right and bottom are inclusive, so 1 is added to each to get Rect's exclusive edges.
    frame.PlaceByDefault(Rect{work.left(), work.top(), work.right() + 1, work.bottom() + 1});
    QApplication::processEvents();
    EXPECT_TRUE(work.contains(frame.frameGeometry()))
        << frame.frameGeometry().x() << "," << frame.frameGeometry().y() << " "
        << frame.frameGeometry().width() << "x" << frame.frameGeometry().height();
    // As in the laptop case of the placement test, the 1366-pixel width leaves room for the full
    // 1280-pixel client.
    EXPECT_EQ(frame.width(), 1280);
}

TEST(FrameStartTest, TheReadoutPaneHoldsTheWidestReadoutAtEveryScale) {
    test::FrameApp();
    // Each scale in kScreenScales gets its own window on its matching screen, and scales without a
    // screen are skipped.
    for (const double scale : test::kScreenScales) {
        QScreen* screen = test::ScreenOf(scale);
        if (screen == nullptr) {
            continue;
        }
        QMainWindow window;
        auto* bar = new MainStatusBar(&window);
        window.setStatusBar(bar);
        window.setCentralWidget(new QWidget);
        window.setScreen(screen);
        window.move(screen->geometry().topLeft() + QPoint(40, 40));
        window.resize(900, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QLabel* pane = bar->ReadoutPane();
        EXPECT_GE(pane->width(), kReadoutPaneWidth);
        for (const QString& text : MainStatusBar::WidestReadouts()) {
            bar->SetPaneText(1, text.toStdString());
            // Each of the widest texts, set through pane index 1, must fit the readout label's
            // content width in that label's own font.
            EXPECT_LE(pane->fontMetrics().horizontalAdvance(text), pane->contentsRect().width())
                << scale << " " << text.toStdString();
        }
    }
}

TEST(FrameStartTest, TheBarsRowHasNoMenuOfNamelessEntries) {
    FrameRig rig;
    rig.Show();
    const std::unique_ptr<QMenu> menu(rig.Frame().createPopupMenu());
    // The unique_ptr would own a returned menu, but the frame must return none at all.
    EXPECT_EQ(menu, nullptr);
}

} // namespace
} // namespace kpx
