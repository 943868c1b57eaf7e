// File dialogs behind an interface, with the framework's filter strings parsed into pairs.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kpx {

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns; // "*.KPX", "*.RWB"
    bool operator==(const FileFilter&) const = default;
};

// Parses "描述|*.x;*.y|描述2|*.z||" into (description, patterns) pairs. The list ends at
// "||" (an empty description) or at the end of the text; a description without patterns
// is dropped.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// The filter as a name filter of the form "description (*.x *.y)": a parenthesised list at
// the end of the description is replaced by the patterns, so it is not shown twice.
std::string NameFilterText(const FileFilter& filter);

// Whether name (without folder) matches one of the patterns ("*" and "?"), ignoring the case
// of ASCII letters as the files' home system does.
bool MatchesFilter(std::string_view name, const std::vector<std::string>& patterns);

// path with "." + extension appended when its file name has no extension; extension may be
// given with or without the dot, empty for none.
std::string ApplyDefaultExtension(std::string_view path, std::string_view extension);

struct FileDialogOptions {
    std::string title;            // empty: the dialog's own ("打开", "另存为")
    std::string filter;           // the framework's form, see ParseFileFilter
    std::string initialFolder;    // empty: the dialog's memory of the last folder
    std::string fileName;         // proposed name, with or without folder
    std::string defaultExtension; // appended to a name typed without extension
    bool overwritePrompt = false; // save: ask before replacing a file
    bool fileMustExist = false;   // open: only existing files
    bool pathMustExist = true;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFile(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> ChooseFolder(std::string_view title,
                                                    std::string_view initialFolder) = 0;
};

// Answers from a script in order and records every request; a request with no answer left
// is recorded as unexpected and cancelled.
class ScriptedFileDialogs : public FileDialogs {
public:
    enum class Kind { Open, Save, Folder };
    struct Request {
        Kind kind;
        FileDialogOptions options; // for a folder: title and initialFolder
    };

    void Answer(std::string path) { m_answers.emplace_back(std::move(path)); }
    void Cancel() { m_answers.emplace_back(std::nullopt); }

    std::optional<std::string> OpenFile(const FileDialogOptions& options) override;
    std::optional<std::string> SaveFile(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseFolder(std::string_view title,
                                            std::string_view initialFolder) override;

    const std::vector<Request>& Requests() const { return m_requests; }
    const std::vector<Request>& Unexpected() const { return m_unexpected; }
    bool AllAnswersUsed() const { return m_answers.empty(); }

private:
    std::optional<std::string> Next(Kind kind, const FileDialogOptions& options);

    std::deque<std::optional<std::string>> m_answers;
    std::vector<Request> m_requests;
    std::vector<Request> m_unexpected;
};

} // namespace kpx
