// Command targets, the update interface of menu items and buttons, and the routing chain.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kpx {

// What an update handler may change on the item (menu item or button) of one command.
// The item keeps every property that no handler touches.
class CmdUI {
public:
    explicit CmdUI(int id) : m_id(id) {}
    virtual ~CmdUI() = default;

    int Id() const { return m_id; }

    void Enable(bool on = true) {
        m_enableChanged = true;
        ApplyEnable(on);
    }
    // 0 clear, 1 checked, 2 indeterminate.
    void SetCheck(int check = 1) { ApplyCheck(check); }
    void SetRadio(bool on = true) { ApplyCheck(on ? 1 : 0); }
    void SetText(std::string_view text) { ApplyText(text); }

    // Whether a handler has enabled or disabled the item during this update.
    bool EnableChanged() const { return m_enableChanged; }
    void ResetEnableChanged() { m_enableChanged = false; }

protected:
    virtual void ApplyEnable(bool on) = 0;
    virtual void ApplyCheck(int check) = 0;
    virtual void ApplyText(std::string_view text) = 0;

private:
    int m_id;
    bool m_enableChanged = false;
};

// An item's state held in plain data, for items that are not widgets and for tests.
struct CommandState {
    bool enabled = true;
    int check = 0;
    std::string text;
};

class StateCmdUI : public CmdUI {
public:
    StateCmdUI(int id, CommandState& state) : CmdUI(id), m_state(state) {}

protected:
    void ApplyEnable(bool on) override { m_state.enabled = on; }
    void ApplyCheck(int check) override { m_state.check = check; }
    void ApplyText(std::string_view text) override { m_state.text = text; }

private:
    CommandState& m_state;
};

// Handlers by command id, so that a target can answer both "handle it" and "do you handle
// it" from one table.
class CommandMap {
public:
    using Handler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CmdUI&)>;

    CommandMap& On(int id, std::function<void()> handler);
    CommandMap& OnRange(int first, int last, Handler handler);
    CommandMap& OnUpdate(int id, UpdateHandler handler);
    CommandMap& OnUpdateRange(int first, int last, UpdateHandler handler);

    bool Execute(int id) const;
    bool Update(CmdUI& ui) const;
    bool HasCommand(int id) const;

private:
    struct Entry {
        int first;
        int last;
        Handler handler;
    };
    struct UpdateEntry {
        int first;
        int last;
        UpdateHandler handler;
    };
    std::vector<Entry> m_commands;
    std::vector<UpdateEntry> m_updates;
};

// One link of the command chain (a view, the document, the frame, the application).
// A target either overrides the three operations or supplies a CommandMap.
class CmdTarget {
public:
    virtual ~CmdTarget() = default;

    // True when the target handled the command; the chain stops there.
    virtual bool OnCommand(int id);
    // True when the target has an update handler for ui.Id(); the chain stops there.
    virtual bool OnUpdateCommand(CmdUI& ui);
    // Whether OnCommand would handle id (used to grey buttons that nobody serves).
    virtual bool HasCommand(int id) const;

protected:
    virtual const CommandMap* Commands() const { return nullptr; }
};

// How an update treats an item that no update handler touched.
enum class NoHandler {
    KeepState,          // menus: the item keeps the state it was given
    DisableIfNoCommand, // toolbars: enabled exactly when some target handles the command
};

// Routes commands and their updates along the chain of the moment, first target first.
class CommandRouter {
public:
    // The chain is asked anew for every command (the active view changes); null entries are
    // skipped.
    using Chain = std::function<std::vector<CmdTarget*>()>;

    explicit CommandRouter(Chain chain) : m_chain(std::move(chain)) {}

    bool Execute(int id) const;
    // True when an update handler took the item.
    bool Update(CmdUI& ui, NoHandler rule = NoHandler::KeepState) const;
    bool HasCommand(int id) const;

private:
    Chain m_chain;
};

} // namespace kpx
