// Menus, toolbars and keys built from tables run commands through the router and follow
// the update handlers; pane popups come and go at the menu bar's fourth place.
#include "platform/qt/qt_command_binder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include "platform/command_ids.h"
#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx {
namespace {

constexpr MenuItem kFile[] = {
    MenuCommand(ID_NEW_TEST, "新建(&N)\tCtrl+N"),
    MenuCommand(ID_FILE_SAVE, "保存(&S)\tCtrl+S"),
    MenuSeparator(),
    MenuCommand(ID_UPLOAD, "上传试验数据(&L)"),
    MenuSeparator(),
    MenuCommand(ID_FILE_MRU_FILE1, "最近文件"),
    MenuCommand(ID_APP_EXIT, "退出(&X)"),
};
constexpr MenuItem kTools[] = {MenuCommand(ID_OPTIONS, "选项(&O)")};
constexpr MenuItem kView[] = {MenuCommand(ID_VIEW_TOOLBAR, "工具栏(&T)")};
constexpr MenuItem kHelp[] = {MenuCommand(ID_APP_ABOUT, "关于 KPX(&A)...")};
// Four fixed popups. A pane popup is inserted at index 3, between View and Help.
constexpr MenuItem kBar[] = {MenuPopup("文件(&F)", kFile), MenuPopup("工具(&T)", kTools),
                             MenuPopup("查看(&V)", kView), MenuPopup("帮助(&H)", kHelp)};
constexpr MenuData kMenu{128, "", kBar};

constexpr MenuItem kTableItems[] = {MenuCommand(ID_CHANGE_INTERVAL, "更改采样间隔(&C)")};
constexpr MenuItem kCurveItems[] = {MenuCommand(ID_ZOOM_IN, "放大(&Z)")};
// The first field, 200 or 201, is what ShownPanePopup reports and what HidePanePopup takes.
constexpr MenuData kTablePopup{200, "表格工具(&G)", kTableItems};
constexpr MenuData kCurvePopup{201, "曲线工具(&I)", kCurveItems};

// The separator counts as one of the toolbar's four actions.
constexpr ToolbarButton kButtons[] = {ToolButton(ID_NEW_TEST, 0), ToolSeparator(),
                                      ToolButton(ID_ZOOM_IN, 1), ToolButton(ID_ZOOM_BOX, 2)};
// The second and third fields become the toolbar's icon size, 21×20.
constexpr ToolbarData kToolbar{134, 21, 20, kButtons};

// Ctrl+N sends ID_FILE_NEW here, while the menu item that shows "Ctrl+N" sends ID_NEW_TEST.
constexpr Accelerator kKeys[] = {{'N', kAccelCtrl, ID_FILE_NEW}, {'S', kAccelCtrl, ID_FILE_SAVE}};

// A target that records what it ran and answers updates from settable flags.
class Recorder : public CmdTarget {
public:
    Recorder() {
        m_map.On(ID_NEW_TEST, [this] { ran.push_back(ID_NEW_TEST); });
        m_map.On(ID_FILE_NEW, [this] { ran.push_back(ID_FILE_NEW); });
        m_map.On(ID_FILE_SAVE, [this] { ran.push_back(ID_FILE_SAVE); });
        m_map.On(ID_UPLOAD, [this] { ran.push_back(ID_UPLOAD); });
        m_map.On(ID_VIEW_TOOLBAR, [this] { toolbarShown = !toolbarShown; });
        // The range handler receives the id, so each recent-file entry is recorded under its own
        // id.
        m_map.OnRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](int id) { ran.push_back(id); });
        // Save is enabled only while modified is set.
        m_map.OnUpdate(ID_FILE_SAVE, [this](CmdUI& ui) { ui.Enable(modified); });
        m_map.OnUpdate(ID_VIEW_TOOLBAR, [this](CmdUI& ui) { ui.SetCheck(toolbarShown); });
        // ID_OPTIONS has no command handler; its update handler only changes the item's text.
        m_map.OnUpdate(ID_OPTIONS, [](CmdUI& ui) { ui.SetText("选项(&O)..."); });
    }
    std::vector<int> ran;
    bool modified = false;
    bool toolbarShown = true;

protected:
    const CommandMap* Commands() const override { return &m_map; }

private:
    CommandMap m_map;
};

// A view that handles zooming only while it is the active one.
class ZoomView : public CmdTarget {
public:
    ZoomView() {
        m_map.On(ID_ZOOM_IN, [this] { ++zooms; });
        // Zooming is enabled only below 8.
        m_map.OnUpdate(ID_ZOOM_IN, [this](CmdUI& ui) { ui.Enable(zoom < 8); });
    }
    int zooms = 0;
    double zoom = 1;

protected:
    const CommandMap* Commands() const override { return &m_map; }

private:
    CommandMap m_map;
};

// QtAppUser comes first, so the application exists before the window. router and binder are
// declared after app and view, so the targets they use are built first.
struct Fixture : test::QtAppUser {
    Fixture() { binder.BuildMenuBar(window.menuBar(), kMenu); }
    QMainWindow window;
    Recorder app;
    ZoomView view;
    CmdTarget* active = nullptr;
    // The active target is asked first, then the application; active stays null until a test sets
    // it.
    CommandRouter router{[this] { return std::vector<CmdTarget*>{active, &app}; }};
    QtCommandBinder binder{router, &window};

    QStringList BarTitles() const {
        QStringList titles;
        for (QAction* a : window.menuBar()->actions())
            titles << a->text();
        return titles;
    }
    QMenu* FileMenu() const { return window.menuBar()->actions()[0]->menu(); }
};

TEST(QtCommandBinder, MenuItemsFromTheTableRunTheirCommandsThroughTheRouter) {
    Fixture f;
    ASSERT_EQ(f.BarTitles(), (QStringList{"文件(&F)", "工具(&T)", "查看(&V)", "帮助(&H)"}));
    QAction* item = f.binder.MenuAction(ID_NEW_TEST);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "新建(&N)\tCtrl+N");
    // The text shows the key, but the action carries no shortcut; keys come only from
    // InstallAccelerators.
    EXPECT_TRUE(item->shortcut().isEmpty()) << "the shown Ctrl+N belongs to the key table";
    item->trigger();
    f.binder.MenuAction(ID_UPLOAD)->trigger();
    EXPECT_EQ(f.app.ran, (std::vector<int>{ID_NEW_TEST, ID_UPLOAD}));
}

TEST(QtCommandBinder, OpeningAMenuRunsTheUpdateHandlersAndLeavesOtherItemsAlone) {
    Fixture f;
    // Set directly, with no update handler behind it.
    f.binder.SetMenuItemEnabled(ID_UPLOAD, false); // as a file reader does
    QAction* save = f.binder.MenuAction(ID_FILE_SAVE);
    QAction* upload = f.binder.MenuAction(ID_UPLOAD);
    QAction* exitItem = f.binder.MenuAction(ID_APP_EXIT);

    // Emitting aboutToShow stands in for the user opening the menu, which runs the update
    // handlers.
    emit f.FileMenu()->aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(upload->isEnabled()) << "no update handler: the reader's state stays";
    // A menu item that nobody serves stays enabled, unlike a toolbar button (see the toolbar
    // test).
    EXPECT_TRUE(exitItem->isEnabled()) << "no handler at all: still not greyed";

    f.app.modified = true;
    f.binder.SetMenuItemEnabled(ID_UPLOAD, true);
    emit f.FileMenu()->aboutToShow();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(upload->isEnabled());

    QMenu* tools = f.window.menuBar()->actions()[1]->menu();
    emit tools->aboutToShow();
    EXPECT_EQ(f.binder.MenuAction(ID_OPTIONS)->text(), "选项(&O)...");
}

TEST(QtCommandBinder, CheckMarksFollowTheUpdateHandlerNotTheClick) {
    Fixture f;
    QMenu* view = f.window.menuBar()->actions()[2]->menu();
    QAction* toolbar = f.binder.MenuAction(ID_VIEW_TOOLBAR);
    emit view->aboutToShow();
    ASSERT_TRUE(toolbar->isChecked());
    // The command flips toolbarShown; the check mark changes only when the next update runs.
    toolbar->trigger();
    EXPECT_FALSE(f.app.toolbarShown);
    EXPECT_TRUE(toolbar->isChecked()) << "unchanged until the next update";
    emit view->aboutToShow();
    EXPECT_FALSE(toolbar->isChecked());
}

TEST(QtCommandBinder, APanePopupIsTheFourthMenuAndEachReplacesTheOther) {
    Fixture f;
    f.binder.ShowPanePopup(kTablePopup);
    // Showing the same popup twice inserts it once: five titles, not six.
    f.binder.ShowPanePopup(kTablePopup);
    EXPECT_EQ(f.BarTitles(),
              (QStringList{"文件(&F)", "工具(&T)", "查看(&V)", "表格工具(&G)", "帮助(&H)"}));
    EXPECT_EQ(f.binder.ShownPanePopup(), 200);

    f.binder.ShowPanePopup(kCurvePopup);
    EXPECT_EQ(f.BarTitles(),
              (QStringList{"文件(&F)", "工具(&T)", "查看(&V)", "曲线工具(&I)", "帮助(&H)"}));

    // 201 is the popup shown, so hiding 200 removes nothing.
    f.binder.HidePanePopup(200); // the table's popup is not there: nothing to remove
    EXPECT_EQ(f.BarTitles().size(), 5);

    // The inserted popup's items route and update like the fixed ones.
    f.active = &f.view;
    QAction* zoomIn = f.binder.MenuAction(ID_ZOOM_IN);
    ASSERT_NE(zoomIn, nullptr);
    f.view.zoom = 8;
    emit f.window.menuBar()->actions()[3]->menu()->aboutToShow();
    EXPECT_FALSE(zoomIn->isEnabled());
    f.view.zoom = 2;
    emit f.window.menuBar()->actions()[3]->menu()->aboutToShow();
    zoomIn->trigger();
    EXPECT_EQ(f.view.zooms, 1);

    // Hiding removes the popup's actions as well; 0 means no pane popup is shown.
    f.binder.HidePanePopup(201);
    EXPECT_EQ(f.BarTitles(), (QStringList{"文件(&F)", "工具(&T)", "查看(&V)", "帮助(&H)"}));
    EXPECT_EQ(f.binder.MenuAction(ID_ZOOM_IN), nullptr);
    EXPECT_EQ(f.binder.ShownPanePopup(), 0);
}

TEST(QtCommandBinder, ToolbarButtonsGreyWhenNobodyServesThem) {
    Fixture f;
    // The first function gives the status tip and the second the tooltip, as the checks below
    // show.
    f.binder.SetPrompts([](int id) { return id == ID_ZOOM_IN ? "放大曲线" : ""; },
                        [](int id) { return id == ID_ZOOM_IN ? "放大" : "新建"; });
    QToolBar* bar = f.binder.BuildToolBar(kToolbar, &f.window);
    ASSERT_EQ(bar->actions().size(), 4);
    QAction* zoomIn = f.binder.ToolbarAction(ID_ZOOM_IN);
    EXPECT_EQ(zoomIn->toolTip(), "放大");
    EXPECT_EQ(zoomIn->statusTip(), "放大曲线");
    EXPECT_EQ(bar->iconSize(), QSize(21, 20));

    // No active view: ID_ZOOM_IN and ID_ZOOM_BOX have no handler and grey out, while ID_NEW_TEST
    // is served by app.
    f.binder.UpdateToolbars(); // no curve view active
    EXPECT_FALSE(zoomIn->isEnabled());
    EXPECT_TRUE(f.binder.ToolbarAction(ID_NEW_TEST)->isEnabled());
    EXPECT_FALSE(f.binder.ToolbarAction(ID_ZOOM_BOX)->isEnabled());

    f.active = &f.view;
    f.binder.UpdateToolbars();
    EXPECT_TRUE(zoomIn->isEnabled());
    zoomIn->trigger();
    EXPECT_EQ(f.view.zooms, 1);
}

TEST(QtCommandBinder, KeysSendTheirOwnCommandsAndRespectAGreyedMenuItem) {
    Fixture f;
    f.binder.InstallAccelerators(kKeys);
    QAction* ctrlN = nullptr;
    QAction* ctrlS = nullptr;
    // Accelerators become actions on the window, found here by their shortcut.
    for (QAction* a : f.window.actions()) {
        if (a->shortcut() == QKeySequence("Ctrl+N"))
            ctrlN = a;
        if (a->shortcut() == QKeySequence("Ctrl+S"))
            ctrlS = a;
    }
    ASSERT_NE(ctrlN, nullptr);
    ASSERT_NE(ctrlS, nullptr);
    ctrlN->trigger();
    EXPECT_EQ(f.app.ran, (std::vector<int>{ID_FILE_NEW})) << "not the menu's new-test command";

    // The key goes through the same update as the menu item, so while save is greyed pressing
    // Ctrl+S records nothing.
    ctrlS->trigger(); // the save item's handler greys it: the key does nothing
    EXPECT_EQ(f.app.ran.size(), 1u);
    f.app.modified = true;
    ctrlS->trigger();
    EXPECT_EQ(f.app.ran, (std::vector<int>{ID_FILE_NEW, ID_FILE_SAVE}));
}

TEST(QtCommandBinder, RecentFilesTakeThePlaceOfTheirPlaceholder) {
    Fixture f;
    QMenu* file = f.FileMenu();
    // Visible, non-separator items, with disabled ones marked.
    auto texts = [&] {
        QStringList shown;
        for (QAction* a : file->actions()) {
            if (a->isVisible() && !a->isSeparator())
                shown << a->text() + (a->isEnabled() ? "" : " (greyed)");
        }
        return shown;
    };
    // With no recent files the placeholder is shown, greyed.
    EXPECT_TRUE(texts().contains("最近文件 (greyed)"));

    f.binder.SetRecentFiles({"&1 /t/b.KPX", "&2 /t/a.RWB"});
    emit file->aboutToShow();
    QStringList shown = texts();
    // The entries take the placeholder's place, which is hidden, and are followed directly by
    // Exit.
    ASSERT_EQ(shown.mid(shown.indexOf("&1 /t/b.KPX"), 3),
              (QStringList{"&1 /t/b.KPX", "&2 /t/a.RWB", "退出(&X)"}));
    // The second entry's id is one past ID_FILE_MRU_FILE1.
    f.binder.MenuAction(ID_FILE_MRU_FILE1 + 1)->trigger();
    EXPECT_EQ(f.app.ran, (std::vector<int>{ID_FILE_MRU_FILE1 + 1}));

    // An empty list removes the entries and brings the greyed placeholder back.
    f.binder.SetRecentFiles({});
    EXPECT_TRUE(texts().contains("最近文件 (greyed)"));
    EXPECT_EQ(f.binder.MenuAction(ID_FILE_MRU_FILE1 + 1), nullptr);
}

} // namespace
} // namespace kpx
