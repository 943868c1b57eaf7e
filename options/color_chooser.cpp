// The scripted colour dialog.
#include "options/color_chooser.h"

namespace kpx {

std::optional<COLORREF> ScriptedColorChooser::ChooseColor(COLORREF initial) {
    // Every request's initial colour is recorded first, even one that ends up cancelled for lack
    // of an answer.
    m_requests.push_back(initial);
    if (m_answers.empty()) {
        ++m_unexpected;
        return std::nullopt;
    }
    const std::optional<COLORREF> answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

} // namespace kpx
