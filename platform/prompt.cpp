// Message boxes and beeps answered from a script.
#include "platform/prompt.h"

namespace kpx {

// Each box is recorded before answering; with no scripted answer left it also counts as
// unexpected, and MB_OKCANCEL gets OK. Scripted answers are returned unchecked against flags.
int ScriptedPrompt::MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    Shown shown{std::string(text), std::string(caption), flags};
    m_boxes.push_back(shown);
    if (m_answers.empty()) {
        m_unexpected.push_back(shown);
        const unsigned type = flags & MB_TYPEMASK;
        if (type == MB_RETRYCANCEL)
            return IDRETRY;
        return (type == MB_YESNO || type == MB_YESNOCANCEL) ? IDYES : IDOK;
    }
    const int result = m_answers.front();
    m_answers.pop_front();
    return result;
}

} // namespace kpx
