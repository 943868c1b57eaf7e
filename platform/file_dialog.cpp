// Filter strings, default extensions and the scripted file dialogs.
#include "platform/file_dialog.h"

namespace kpx {

namespace {

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// There is always at least one part: empty input gives one empty part, and adjacent separators
// give empty parts, which ParseFileFilter reads as the end of the list.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? s.npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// ASCII only, so case-insensitive matching covers just A to Z.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Glob(std::string_view pattern, std::string_view name) {
    // Iterative match with one back-tracking point for the last "*".
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first matches nothing; the name position is kept so a later mismatch can
            // retry.
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // On a mismatch after a star, the star absorbs one more name character and matching
            // resumes just after it.
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
    std::vector<FileFilter> result;
    const std::vector<std::string_view> parts = Split(filter, '|');
    // Parts pair up as description and patterns, and an unpaired last part is ignored.
    // "Text|*.txt;*.log||" splits into "Text", "*.txt;*.log", "", "", so the empty third part ends
    // the list after one filter.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break; // "||" closes the list
        FileFilter f;
        f.description = std::string(Trim(parts[i]));
        for (std::string_view pattern : Split(parts[i + 1], ';')) {
            pattern = Trim(pattern);
            if (!pattern.empty())
                f.patterns.emplace_back(pattern);
        }
        // A filter with no patterns is dropped.
        if (!f.patterns.empty())
            result.push_back(std::move(f));
    }
    return result;
}

std::string NameFilterText(const FileFilter& filter) {
    std::string_view description = Trim(filter.description);
    // A trailing parenthesized part is stripped so the patterns do not show twice: "Text (*.txt)"
    // with patterns *.txt and *.log becomes "Text (*.txt *.log)".
    if (!description.empty() && description.back() == ')') {
        const std::size_t open = description.rfind('(');
        if (open != std::string_view::npos)
            description = Trim(description.substr(0, open));
    }
    std::string text(description);
    // An empty description yields just the parenthesized patterns.
    if (!text.empty())
        text += ' ';
    text += '(';
    for (std::size_t i = 0; i < filter.patterns.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += filter.patterns[i];
    }
    text += ')';
    return text;
}

bool MatchesFilter(std::string_view name, const std::vector<std::string>& patterns) {
    // An empty pattern list matches nothing.
    for (const std::string& pattern : patterns) {
        if (Glob(pattern, name))
            return true;
    }
    return false;
}

std::string ApplyDefaultExtension(std::string_view path, std::string_view extension) {
    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Any dot in the file name, a leading one included, counts as an extension; a path ending in a
    // slash is returned unchanged. "/tmp/report" with ".txt" becomes "/tmp/report.txt".
    if (extension.empty() || name.empty() || name.find('.') != std::string_view::npos)
        return std::string(path);
    return std::string(path) + "." + std::string(extension);
}

std::optional<std::string> ScriptedFileDialogs::Next(Kind kind, const FileDialogOptions& options) {
    Request request{kind, options};
    // Every call is recorded, answered or not.
    m_requests.push_back(request);
    // With no answers left, the request is also logged as unexpected and answered with nullopt.
    if (m_answers.empty()) {
        m_unexpected.push_back(std::move(request));
        return std::nullopt;
    }
    // Answers are consumed in the order they were queued.
    std::optional<std::string> answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedFileDialogs::OpenFile(const FileDialogOptions& options) {
    return Next(Kind::Open, options);
}

std::optional<std::string> ScriptedFileDialogs::SaveFile(const FileDialogOptions& options) {
    return Next(Kind::Save, options);
}

std::optional<std::string> ScriptedFileDialogs::ChooseFolder(std::string_view title,
                                                             std::string_view initialFolder) {
    // Only the title and starting folder are set; the other options keep their defaults.
    FileDialogOptions options;
    options.title = std::string(title);
    options.initialFolder = std::string(initialFolder);
    return Next(Kind::Folder, options);
}

} // namespace kpx
