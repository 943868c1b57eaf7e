// What the boxes of a page show: kept by the page from its own writes and the user's typing,
// so that a check on leaving one box can read the others, and the checks' one message.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "options/option_page.h"
#include "platform/data_exchange.h"
#include "platform/prompt.h"

namespace kpx {

class PageBoxTexts {
public:
    const std::string& Text(int id) const {
        static const std::string empty;
        const auto it = m_texts.find(id);
        return it == m_texts.end() ? empty : it->second;
    }
    // The user's change (typing, or the text a box is left with).
    void Typed(int id, std::string_view text) { m_texts[id] = std::string(text); }
    // The page's write: into the box too, when the page has a window.
    void Write(OptionPageWindow* window, int id, std::string text) {
        if (window)
            window->SetBoxText(id, text);
        m_texts[id] = std::move(text);
    }

private:
    std::map<int, std::string> m_texts;
};

// An integer box's text with the framework's checks; a refusal shows its message once.
inline std::optional<int> CheckedIntBox(Prompt& prompt, std::string_view text, int min, int max) {
    FieldResult<int> r = ParseIntField(text, min, max);
    if (!r.ok())
        prompt.MessageBox(r.message, {}, MB_OK | MB_ICONEXCLAMATION);
    return r.value;
}

} // namespace kpx
