// QMenuBar, QMenu, QToolBar and shortcut actions from the menu tables, routed to commands.
#include "platform/qt/qt_command_binder.h"

#include <algorithm>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include "platform/command_ids.h"

namespace kpx {

namespace {

// Every command action stores its id under this dynamic property. CommandId reads it back, so an
// action without it, such as a submenu's action or a separator, reads as 0.
constexpr const char* kIdProperty = "kpxCommandId";
// Set on each pane popup menu to its pane's menu id when ShowPanePopup first builds it.
constexpr const char* kPaneProperty = "kpxPaneMenu";

QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Letters and digits map by offset from Key_A and Key_0, twelve function keys map by offset from
// kKeyF1, and the other keys are named one by one. Any other key gives an empty sequence, which
// InstallAccelerators skips. For example, 'C' with kAccelCtrl gives Ctrl+C and kKeyF1 + 4 gives
// F5.
QKeySequence KeyOf(const Accelerator& a) {
    int key = 0;
    if (a.key >= 'A' && a.key <= 'Z')
        key = Qt::Key_A + (a.key - 'A');
    else if (a.key >= '0' && a.key <= '9')
        key = Qt::Key_0 + (a.key - '0');
    else if (a.key >= kKeyF1 && a.key < kKeyF1 + 12)
        key = Qt::Key_F1 + (a.key - kKeyF1);
    else if (a.key == kKeyInsert)
        key = Qt::Key_Insert;
    else if (a.key == kKeyDelete)
        key = Qt::Key_Delete;
    else if (a.key == kKeyEscape)
        key = Qt::Key_Escape;
    else if (a.key == kKeyReturn)
        key = Qt::Key_Return;
    else if (a.key == kKeyBackspace)
        key = Qt::Key_Backspace;
    else if (a.key == kKeyTab)
        key = Qt::Key_Tab;
    else
        return {};
    // The flags start empty, so an accelerator with no modifier bits becomes a bare key.
    Qt::KeyboardModifiers mods;
    if (a.modifiers & kAccelCtrl)
        mods |= Qt::ControlModifier;
    if (a.modifiers & kAccelShift)
        mods |= Qt::ShiftModifier;
    if (a.modifiers & kAccelAlt)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

} // namespace

void ActionCmdUI::ApplyEnable(bool on) {
    m_action->setEnabled(on);
}

// Any check call makes the action checkable. Only a nonzero test is made, so a check value of 2
// shows as checked. The blocker keeps the programmatic change from emitting the action's signals.
void ActionCmdUI::ApplyCheck(int check) {
    m_action->setCheckable(true);
    const QSignalBlocker block(m_action);
    m_action->setChecked(check != 0);
}

// Only menu items take handler text. Toolbar buttons are built with menuItem false and keep the
// tip text they were made with.
void ActionCmdUI::ApplyText(std::string_view text) {
    if (m_menuItem)
        m_action->setText(ToQt(text));
}

QtCommandBinder::QtCommandBinder(CommandRouter& router, QWidget* window, QObject* parent)
    : QObject(parent), m_router(router), m_window(window) {}

QtCommandBinder::~QtCommandBinder() = default;

void QtCommandBinder::SetPrompts(TextSource status, TextSource tip) {
    m_status = std::move(status);
    m_tip = std::move(tip);
}

// A null action or one without the property gives 0, because toInt of an absent property is 0.
int QtCommandBinder::CommandId(const QAction* action) {
    return action ? action->property(kIdProperty).toInt() : 0;
}

// The prompt sources are read now, so SetPrompts called after building does not reach actions
// already made. Each action reports its click through OnTriggered.
QAction* QtCommandBinder::NewCommandAction(int id, std::string_view text, QObject* parent) {
    auto* action = new QAction(ToQt(text), parent);
    action->setProperty(kIdProperty, id);
    if (m_status)
        action->setStatusTip(ToQt(m_status(id)));
    if (m_tip)
        action->setToolTip(ToQt(m_tip(id)));
    connect(action, &QAction::triggered, this, [this, action] { OnTriggered(action); });
    return action;
}

void QtCommandBinder::FillMenu(QMenu* menu, std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItemKind::Separator:
            menu->addSeparator();
            break;
        case MenuItemKind::Popup: {
            QMenu* sub = menu->addMenu(ToQt(item.text));
            FillMenu(sub, item.items);
            break;
        }
        case MenuItemKind::Command: {
            QAction* action = NewCommandAction(item.id, item.text, menu);
            menu->addAction(action);
            // A state that SetMenuItemEnabled recorded before this item existed is applied here.
            // The entry stays in the map, so a menu built again later takes it too.
            if (const auto it = m_pendingEnabled.find(item.id); it != m_pendingEnabled.end())
                action->setEnabled(it->second);
            // Only the first recent-file item built becomes the placeholder. SetRecentFiles({})
            // greys it at once and clears its id until real entries arrive.
            if (item.id == ID_FILE_MRU_FILE1 && !m_recentPlaceholder) {
                m_recentPlaceholder = action;
                m_recentPlaceholderText = action->text();
                SetRecentFiles({});
            }
            break;
        }
        }
    }
    // Submenus also pass through here, so every menu, nested ones included, refreshes its own
    // direct items through the router just before it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
}

// A command placed directly on the bar is not in any QMenu, so no aboutToShow update reaches it.
// m_bar is needed by MenuAction, SetMenuItemEnabled and the pane popups.
void QtCommandBinder::BuildMenuBar(QMenuBar* bar, const MenuData& menu) {
    m_bar = bar;
    for (const MenuItem& item : menu.items) {
        if (item.kind == MenuItemKind::Popup) {
            QMenu* popup = bar->addMenu(ToQt(item.text));
            FillMenu(popup, item.items);
        } else if (item.kind == MenuItemKind::Command) {
            bar->addAction(NewCommandAction(item.id, item.text, bar));
        }
    }
}

QMenu* QtCommandBinder::BuildMenu(std::span<const MenuItem> items, QWidget* parent) {
    auto* menu = new QMenu(parent);
    FillMenu(menu, items);
    return menu;
}

QToolBar* QtCommandBinder::BuildToolBar(const ToolbarData& data, QWidget* parent,
                                        const IconSource& icons) {
    auto* bar = new QToolBar(parent);
    // For example, toolbar id 3 gives the object name "toolbar3".
    bar->setObjectName(QStringLiteral("toolbar%1").arg(data.id));
    bar->setIconSize(QSize(data.buttonWidth, data.buttonHeight));
    for (const ToolbarButton& button : data.buttons) {
        if (button.id == 0) {
            bar->addSeparator();
            continue;
        }
        // A button's text is the command's tip string; it remains visible only when no icon is
        // set.
        const std::string tip = m_tip ? m_tip(button.id) : std::string();
        QAction* action = NewCommandAction(button.id, tip, bar);
        if (icons) {
            const QIcon icon = icons(data.id, button.image);
            if (!icon.isNull())
                action->setIcon(icon);
        }
        bar->addAction(action);
    }
    // Registered so that UpdateToolbars and ToolbarAction can reach its buttons; a destroyed
    // toolbar leaves a null QPointer that both skip.
    m_toolbars.emplace_back(bar);
    return bar;
}

// Each accelerator gets its own action on the window, separate from any menu item. Its trigger
// goes through ExecuteAccelerator, not OnTriggered, so the menu item's enabled state is checked
// first. Nothing is installed without a window.
void QtCommandBinder::InstallAccelerators(std::span<const Accelerator> accelerators) {
    if (!m_window)
        return;
    for (const Accelerator& a : accelerators) {
        const QKeySequence keys = KeyOf(a);
        if (keys.isEmpty())
            continue;
        auto* action = new QAction(ToQt(AcceleratorText(a)), m_window);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = a.id;
        connect(action, &QAction::triggered, this, [this, id] { ExecuteAccelerator(id); });
        m_window->addAction(action);
    }
}

void QtCommandBinder::ShowPanePopup(const MenuData& popup) {
    if (!m_bar || m_shownPane == popup.id)
        return;
    if (m_shownPane != 0)
        HidePanePopup(m_shownPane);
    // A pane's menu is built once and cached by id. Later shows reinsert the same menu, keeping
    // any enabled states set while it was off the bar.
    QPointer<QMenu>& menu = m_paneMenus[popup.id];
    if (!menu) {
        menu = new QMenu(ToQt(popup.title), m_bar);
        menu->setProperty(kPaneProperty, popup.id);
        FillMenu(menu, popup.items);
    }
    // The fourth place: after the three fixed menus, before "帮助".
    const QList<QAction*> items = m_bar->actions();
    // With File, Edit, View and Help on the bar, items[3] is Help, so the pane menu goes before
    // it. With three or fewer actions, nullptr appends it at the end.
    m_bar->insertMenu(items.size() > 3 ? items[3] : nullptr, menu);
    m_shownPane = popup.id;
}

void QtCommandBinder::HidePanePopup(int menuId) {
    if (!m_bar || m_shownPane != menuId)
        return;
    // Only the bar's entry is removed; the menu itself stays in m_paneMenus for the next show.
    if (QMenu* menu = m_paneMenus[menuId])
        m_bar->removeAction(menu->menuAction());
    m_shownPane = 0;
}

// Depth-first in bar order, returning the first match. A submenu's own action is searched into,
// never matched itself.
QAction* QtCommandBinder::FindIn(const QList<QAction*>& actions, int id) const {
    for (QAction* action : actions) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindIn(sub->actions(), id))
                return found;
        } else if (CommandId(action) == id) {
            return action;
        }
    }
    return nullptr;
}

QAction* QtCommandBinder::MenuAction(int id) const {
    return m_bar ? FindIn(m_bar->actions(), id) : nullptr;
}

// Only the top-level actions of each live toolbar are checked.
QAction* QtCommandBinder::ToolbarAction(int id) const {
    for (const QPointer<QToolBar>& bar : m_toolbars) {
        if (!bar)
            continue;
        for (QAction* action : bar->actions()) {
            if (CommandId(action) == id)
                return action;
        }
    }
    return nullptr;
}

// Walks the bar recursively. The shown pane popup is reached through the bar, and the cached
// popups off the bar are walked separately. If no item matched, the state waits in
// m_pendingEnabled for FillMenu.
void QtCommandBinder::SetMenuItemEnabled(int id, bool enabled) {
    bool found = false;
    std::function<void(const QList<QAction*>&)> apply = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (QMenu* sub = action->menu()) {
                apply(sub->actions());
            } else if (CommandId(action) == id) {
                action->setEnabled(enabled);
                found = true;
            }
        }
    };
    if (m_bar)
        apply(m_bar->actions());
    // Pane popups out of the bar keep the state for when they come back.
    for (const auto& [menuId, menu] : m_paneMenus) {
        if (menu && menuId != m_shownPane)
            apply(menu->actions());
    }
    if (!found)
        m_pendingEnabled[id] = enabled;
}

void QtCommandBinder::SetRecentFiles(const std::vector<std::string>& menuTexts) {
    // Entries from the previous call are deleted first. A QPointer already cleared by Qt yields
    // null, and deleting null does nothing.
    for (const QPointer<QAction>& action : m_recentActions)
        delete action.data();
    m_recentActions.clear();
    if (!m_recentPlaceholder)
        return;
    QAction* placeholder = m_recentPlaceholder;
    auto* menu = qobject_cast<QMenu*>(placeholder->parent());
    if (menuTexts.empty() || !menu) {
        // An empty list shows the placeholder greyed; no update handler reaches it.
        placeholder->setProperty(kIdProperty, 0);
        placeholder->setText(m_recentPlaceholderText);
        placeholder->setEnabled(false);
        placeholder->setVisible(true);
        return;
    }
    placeholder->setVisible(false);
    // Surplus texts are dropped. The entries take consecutive ids from ID_FILE_MRU_FILE1 and are
    // inserted before the hidden placeholder, so the first text is on top.
    const int count = static_cast<int>(
        std::min<std::size_t>(menuTexts.size(), ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1));
    for (int i = 0; i < count; ++i) {
        QAction* action = NewCommandAction(ID_FILE_MRU_FILE1 + i, menuTexts[i], menu);
        menu->insertAction(placeholder, action);
        m_recentActions.emplace_back(action);
    }
}

// Qt toggles a checkable action before emitting triggered. Flipping it back restores the pre-click
// state, leaving the mark to the update handler.
void QtCommandBinder::OnTriggered(QAction* action) {
    const int id = CommandId(action);
    if (id == 0)
        return;
    // Check marks follow the update handlers only, never the click itself.
    if (action->isCheckable()) {
        const QSignalBlocker block(action);
        action->setChecked(!action->isChecked());
    }
    Execute(id);
}

bool QtCommandBinder::Execute(int id) {
    const bool handled = m_router.Execute(id);
    // The command may have changed what the buttons show; refresh once the event is done.
    QTimer::singleShot(0, this, &QtCommandBinder::UpdateToolbars);
    return handled;
}

// Only a command with an item in the menu bar is updated and checked first. A disabled item stops
// the key without reaching the router. A command with no bar item always executes.
bool QtCommandBinder::ExecuteAccelerator(int id) {
    if (QAction* item = MenuAction(id)) {
        ActionCmdUI ui(id, item, true);
        m_router.Update(ui, NoHandler::KeepState);
        if (!item->isEnabled())
            return false;
    }
    return Execute(id);
}

// Only the menu's direct actions are updated here; submenus update through their own aboutToShow.
// KeepState leaves items without a handler as they are.
void QtCommandBinder::UpdateMenu(QMenu* menu) {
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        const int id = CommandId(action);
        if (id == 0 || action->isSeparator() || action->menu())
            continue;
        ActionCmdUI ui(id, action, true);
        m_router.Update(ui, NoHandler::KeepState);
    }
}

// Hidden toolbars are skipped. Unlike menu items, buttons whose command has no handler are greyed.
void QtCommandBinder::UpdateToolbars() {
    for (const QPointer<QToolBar>& bar : m_toolbars) {
        if (!bar || bar->isHidden())
            continue;
        for (QAction* action : bar->actions()) {
            const int id = CommandId(action);
            if (id == 0)
                continue;
            ActionCmdUI ui(id, action, false);
            m_router.Update(ui, NoHandler::DisableIfNoCommand);
        }
    }
}

// The timer is created once; each later call restarts it with the new interval, and it fires
// repeatedly.
void QtCommandBinder::StartIdleUpdates(int intervalMs) {
    if (!m_idleTimer) {
        m_idleTimer = new QTimer(this);
        connect(m_idleTimer, &QTimer::timeout, this, &QtCommandBinder::UpdateToolbars);
    }
    m_idleTimer->start(intervalMs);
}

} // namespace kpx
