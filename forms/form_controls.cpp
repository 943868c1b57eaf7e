// Controls by id.
#include "forms/form_controls.h"

namespace kpx {

// An unknown id yields one shared default control and adds nothing to the map. Only the setters,
// through operator[], create entries.
const FormControl& FormControls::At(int id) const {
    static const FormControl kNone;
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? kNone : it->second;
}

std::string FormControls::SelectedEntry(int id) const {
    const FormControl& c = At(id);
    // A value of -1 (nothing selected) or an index past the last entry gives an empty text.
    if (c.value < 0 || static_cast<std::size_t>(c.value) >= c.entries.size())
        return {};
    return c.entries[static_cast<std::size_t>(c.value)];
}

} // namespace kpx
