// Boxes written as lines, questions answered No.
#include "shell/qt/print_run_prompt.h"

#include <ostream>

#include "shell/qt/app_title.h"

namespace kpx {

StreamPrompt::StreamPrompt(std::ostream& out) : m_out(out) {}

int UnattendedAnswer(unsigned flags) {
    // Masking with MB_TYPEMASK keeps icon and other flag bits from changing the answer; any
    // unlisted button type gets IDOK.
    switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDNO;
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

std::string BoxLine(std::string_view text, std::string_view caption) {
    // Example: text "Done\r\n" with an empty caption becomes kAppTitle followed by ": Done", since
    // the line breaks turn into blanks and trailing blanks are cut.
    std::string line(caption.empty() ? std::string_view(kAppTitle) : caption);
    line += ": ";
    for (const char c : text) {
        line += (c == '\n' || c == '\r') ? ' ' : c;
    }
    // Texts end in blanks where the boxes pad them.
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

int StreamPrompt::MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    ++m_boxes;
    m_out << BoxLine(text, caption) << '\n';
    // Each line is flushed at once, so it is already in the stream if the run stops soon after.
    m_out.flush();
    return UnattendedAnswer(flags);
}

} // namespace kpx
