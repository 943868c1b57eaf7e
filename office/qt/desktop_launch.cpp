/*
 * Finds the desktop entry file of an application id in the XDG applications folders, reads its
 * [Desktop Entry] keys, and turns its Exec value into an absolute program and an argument list for
 * one file. DesktopLaunchFor drives the path: FindDesktopEntry gives the entry's path,
 * ReadDesktopEntry its keys, ProgramPath resolves TryExec and then Exec's first word, and
 * DesktopExecArguments splits Exec and expands its field codes. Any step that finds nothing ends
 * the lookup with no launch.
 */
#include "office/qt/desktop_launch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace kpx {

namespace {

// The keys of the [Desktop Entry] group, unlocalised.
struct DesktopEntry {
    // The unescaped Exec value; its first word becomes the program, the rest the arguments.
    QString exec;
    QString tryExec;
    QString name;
    QString icon;
    bool hidden = false;
};

// Unescapes a string value: \s \n \t \r \\.
QString Unescape(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash as the last character is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        // Any escaped character other than s, n, t and r stands for itself, so a doubled backslash
        // gives one backslash.
        const QChar next = value[++i];
        out += next == 's'   ? QChar(' ')
               : next == 'n' ? QChar('\n')
               : next == 't' ? QChar('\t')
               : next == 'r' ? QChar('\r')
                             : next;
    }
    return out;
}

// Null only when the file cannot be opened; a file without the group gives an empty entry, which
// DesktopLaunchFor turns away by its empty exec. A later group header ends the group, so keys of
// other groups are ignored. A repeated key keeps its last value, and localised keys such as
// "Name[de]" match none of the five.
std::optional<DesktopEntry> ReadDesktopEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    DesktopEntry entry;
    bool inEntry = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // eq is -1 for a line without '=' and 0 for an empty key; both lines are skipped.
        if (!inEntry || line.startsWith('#') || eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = Unescape(line.mid(eq + 1).trimmed());
        if (key == QStringLiteral("Exec")) {
            entry.exec = value;
        } else if (key == QStringLiteral("TryExec")) {
            entry.tryExec = value;
        } else if (key == QStringLiteral("Name")) {
            entry.name = value;
        } else if (key == QStringLiteral("Icon")) {
            entry.icon = value;
        } else if (key == QStringLiteral("Hidden")) {
            // Any value but exactly "true" leaves the entry visible.
            entry.hidden = value == QStringLiteral("true"); // as good as deleted
        }
    }
    return entry;
}

// A program name as the desktop finds it: absolute, or looked up in PATH.
QString ProgramPath(const QString& program) {
    // Empty means not found to every caller.
    if (program.isEmpty()) {
        return {};
    }
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        // An absolute path counts only as an executable regular file.
        return info.isFile() && info.isExecutable() ? program : QString();
    }
    // A bare name is searched in PATH; empty when it is not found there.
    return QStandardPaths::findExecutable(program);
}

} // namespace

// Example: `app --name "My App" %f` splits into app, --name, My App (quoted) and %f, and gives
// {app, --name, My App, file}.
QStringList DesktopExecArguments(const QString& exec, const QString& file, const QString& name,
                                 const QString& icon, const QString& entryPath) {
    // Split into words: blanks separate, double quotes group, a backslash in quotes escapes.
    QStringList words;
    // Parallel to words: whether each word had quotes, so a quoted "%F" or "%i" is not taken as a
    // whole-word code.
    QList<bool> quoted;
    QString word;
    // started is set by quotes too, so `""` yields one empty argument while a run of blanks yields
    // none.
    bool inQuotes = false, wasQuoted = false, started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            // A backslash that ends the value inside quotes is kept, and the unclosed quote then
            // makes the whole value malformed.
            if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == '"') {
                inQuotes = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            inQuotes = wasQuoted = started = true;
        } else if (c == ' ' || c == '\t') {
            if (started) {
                words << word;
                quoted << wasQuoted;
            }
            word.clear();
            wasQuoted = started = false;
        } else {
            word += c;
            started = true;
        }
    }
    if (inQuotes) {
        return {};
    }
    if (started) {
        words << word;
        quoted << wasQuoted;
    }

    QStringList args;
    // Whole-word file codes add the file once at most; a second %f word adds nothing. A %f or %u
    // inside a word adds the file each time it appears.
    bool fileTaken = false;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& text = words[w];
        // A whole word of one code may become several arguments or none.
        if (!quoted[w] && text.size() == 2 && text[0] == '%') {
            const QChar code = text[1];
            if (code == 'f' || code == 'F' || code == 'u' || code == 'U') {
                if (!fileTaken) {
                    args << file;
                }
                fileTaken = true;
                continue;
            }
            if (code == 'i') {
                if (!icon.isEmpty()) {
                    args << QStringLiteral("--icon") << icon;
                }
                continue;
            }
        }
        QString arg;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A lone '%' at a word's end is kept as it is.
            if (text[i] != '%' || i + 1 == text.size()) {
                arg += text[i];
                continue;
            }
            const QChar code = text[++i];
            if (code == '%') {
                arg += '%';
            } else if (code == 'c') {
                arg += name;
            } else if (code == 'k') {
                arg += entryPath;
            } else if (code == 'f' || code == 'u') {
                arg += file;
                fileTaken = true;
            }
            // %F %U inside a word, %i inside a word and the deprecated codes: nothing.
        }
        args << arg;
    }
    // An Exec of blanks only gives no words, so no command.
    if (args.isEmpty()) {
        return {};
    }
    // Example: `app --new` gives {app, --new, file}.
    if (!fileTaken) {
        args << file;
    }
    return args;
}

// Ids with '/' are refused. Only the first dash turns into '/': "a-b-c.desktop" is also tried as
// "a/b-c.desktop". A leading dash is not replaced. The folders are tried in the order Qt lists
// them and the first match wins; in each folder the flat name comes before the nested one.
QString FindDesktopEntry(const QString& desktopId) {
    if (desktopId.isEmpty() || desktopId.contains('/')) {
        return {};
    }
    QString nested = desktopId;
    if (const qsizetype dash = nested.indexOf('-'); dash > 0) {
        nested[dash] = '/';
    }
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        for (const QString& name : {desktopId, nested}) {
            const QString path = folder + '/' + name;
            if (QFileInfo(path).isFile()) {
                return path;
            }
        }
    }
    return {};
}

std::optional<DesktopLaunch> DesktopLaunchFor(const QString& desktopId, const QString& file) {
    const QString path = FindDesktopEntry(desktopId);
    const std::optional<DesktopEntry> entry =
        path.isEmpty() ? std::nullopt : ReadDesktopEntry(path);
    if (!entry || entry->hidden || entry->exec.isEmpty()) {
        return std::nullopt;
    }
    // A TryExec that names no findable program rules the entry out before Exec is read.
    if (!entry->tryExec.isEmpty() && ProgramPath(entry->tryExec).isEmpty()) {
        return std::nullopt;
    }
    QStringList args = DesktopExecArguments(entry->exec, file, entry->name, entry->icon, path);
    if (args.isEmpty()) {
        return std::nullopt;
    }
    // The first argument is resolved to the absolute program; only the ones after it are passed
    // on.
    const QString program = ProgramPath(args.takeFirst());
    if (program.isEmpty()) {
        return std::nullopt;
    }
    return DesktopLaunch{program, args};
}

} // namespace kpx
