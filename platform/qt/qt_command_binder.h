// Menus, toolbars and accelerators built from their tables as QActions bound to the router.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

#include "platform/command.h"
#include "platform/menu_data.h"

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class QWidget;

namespace kpx {

// A QAction as the item an update handler changes. Buttons keep their text.
class ActionCmdUI : public CmdUI {
public:
    ActionCmdUI(int id, QAction* action, bool menuItem)
        : CmdUI(id), m_action(action), m_menuItem(menuItem) {}

protected:
    void ApplyEnable(bool on) override;
    void ApplyCheck(int check) override;
    void ApplyText(std::string_view text) override;

private:
    QAction* m_action;
    bool m_menuItem;
};

class QtCommandBinder : public QObject {
    Q_OBJECT
public:
    // window receives the accelerators; the router serves every action built here.
    QtCommandBinder(CommandRouter& router, QWidget* window, QObject* parent = nullptr);
    ~QtCommandBinder() override;

    // Status-bar prompt and tool-tip name of a command; set before building.
    using TextSource = std::function<std::string(int id)>;
    void SetPrompts(TextSource status, TextSource tip);
    // The image of a toolbar button (toolbar id, image index); none gives a text button.
    using IconSource = std::function<QIcon(int toolbarId, int image)>;

    // Fills bar with the popups of menu; the bar's menus update their items before they
    // open. The recent-file item (ID_FILE_MRU_FILE1) is the place of the recent-file list.
    void BuildMenuBar(QMenuBar* bar, const MenuData& menu);
    // A popup of commands (a context menu), updated before it opens.
    QMenu* BuildMenu(std::span<const MenuItem> items, QWidget* parent);
    QToolBar* BuildToolBar(const ToolbarData& data, QWidget* parent, const IconSource& icons = {});
    // Accelerators act on the window. A key whose command has a menu item in the bar acts
    // only while that item, updated first, is enabled.
    void InstallAccelerators(std::span<const Accelerator> accelerators);

    // A pane's popup as the bar's fourth menu; showing one replaces another pane's popup.
    // Hiding removes it only when it is the one shown.
    void ShowPanePopup(const MenuData& popup);
    void HidePanePopup(int menuId);
    int ShownPanePopup() const { return m_shownPane; }

    // The first item of the command in the menu bar as it now stands (pane popup included).
    QAction* MenuAction(int id) const;
    QAction* ToolbarAction(int id) const;
    // Enables or greys the menu bar's items of the command, as the file readers do; an item
    // not built yet takes the state when it is.
    void SetMenuItemEnabled(int id, bool enabled);
    // The recent-file entries' menu texts, newest first; none shows the placeholder greyed.
    void SetRecentFiles(const std::vector<std::string>& menuTexts);

    bool Execute(int id);
    bool ExecuteAccelerator(int id);
    void UpdateMenu(QMenu* menu);
    void UpdateToolbars();
    // Updates the toolbars when the event loop has been idle for a moment.
    void StartIdleUpdates(int intervalMs = 250);

    // The command id an action of this binder carries; 0 for none.
    static int CommandId(const QAction* action);

private:
    QAction* NewCommandAction(int id, std::string_view text, QObject* parent);
    void FillMenu(QMenu* menu, std::span<const MenuItem> items);
    void OnTriggered(QAction* action);
    QAction* FindIn(const QList<QAction*>& actions, int id) const;

    CommandRouter& m_router;
    QPointer<QWidget> m_window;
    QPointer<QMenuBar> m_bar;
    TextSource m_status;
    TextSource m_tip;
    std::vector<QPointer<QToolBar>> m_toolbars;
    std::map<int, QPointer<QMenu>> m_paneMenus;
    int m_shownPane = 0;
    std::map<int, bool> m_pendingEnabled;
    QPointer<QAction> m_recentPlaceholder;
    QString m_recentPlaceholderText;
    std::vector<QPointer<QAction>> m_recentActions;
    QTimer* m_idleTimer = nullptr;
};

} // namespace kpx
