// Command handler tables and the routing of commands and updates along the chain.
#include "platform/command.h"

#include <algorithm>

namespace kpx {

CommandMap& CommandMap::On(int id, std::function<void()> handler) {
    // A single id is stored as the range [id, id], and the plain handler ignores the id it is
    // passed.
    m_commands.push_back({id, id, [h = std::move(handler)](int) { h(); }});
    return *this;
}

CommandMap& CommandMap::OnRange(int first, int last, Handler handler) {
    m_commands.push_back({first, last, std::move(handler)});
    return *this;
}

CommandMap& CommandMap::OnUpdate(int id, UpdateHandler handler) {
    m_updates.push_back({id, id, std::move(handler)});
    return *this;
}

CommandMap& CommandMap::OnUpdateRange(int first, int last, UpdateHandler handler) {
    m_updates.push_back({first, last, std::move(handler)});
    return *this;
}

bool CommandMap::Execute(int id) const {
    // Entries are searched in the order they were added, and the first range that contains id
    // wins, so an earlier overlapping range hides a later one.
    for (const Entry& e : m_commands) {
        if (id >= e.first && id <= e.last) {
            e.handler(id);
            return true;
        }
    }
    return false;
}

// Updates use their own table, so a command with no update entry returns false even when Execute
// would handle it.
bool CommandMap::Update(CmdUI& ui) const {
    const int id = ui.Id();
    for (const UpdateEntry& e : m_updates) {
        if (id >= e.first && id <= e.last) {
            e.handler(ui);
            return true;
        }
    }
    return false;
}

bool CommandMap::HasCommand(int id) const {
    return std::any_of(m_commands.begin(), m_commands.end(),
                       [id](const Entry& e) { return id >= e.first && id <= e.last; });
}

bool CmdTarget::OnCommand(int id) {
    // A target without a map handles nothing and reports false.
    const CommandMap* map = Commands();
    return map && map->Execute(id);
}

bool CmdTarget::OnUpdateCommand(CmdUI& ui) {
    const CommandMap* map = Commands();
    return map && map->Update(ui);
}

bool CmdTarget::HasCommand(int id) const {
    const CommandMap* map = Commands();
    return map && map->HasCommand(id);
}

bool CommandRouter::Execute(int id) const {
    // The chain function is called once per command, and the first target that handles it ends the
    // walk.
    for (CmdTarget* target : m_chain()) {
        if (target && target->OnCommand(id))
            return true;
    }
    return false;
}

bool CommandRouter::Update(CmdUI& ui, NoHandler rule) const {
    // The flag is reset so that EnableChanged reports only this update's handlers.
    ui.ResetEnableChanged();
    bool handled = false;
    for (CmdTarget* target : m_chain()) {
        if (target && target->OnUpdateCommand(ui)) {
            handled = true;
            break;
        }
    }
    // A handler that claims the update without enabling leaves the decision to the rule too.
    if (rule == NoHandler::DisableIfNoCommand && !ui.EnableChanged())
        ui.Enable(HasCommand(ui.Id()));
    return handled;
}

bool CommandRouter::HasCommand(int id) const {
    // This asks the chain function again, so it may see a different chain from the update walk
    // before it.
    for (CmdTarget* target : m_chain()) {
        if (target && target->HasCommand(id))
            return true;
    }
    return false;
}

} // namespace kpx
