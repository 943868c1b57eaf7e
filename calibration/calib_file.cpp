// Writing and reading the calibration-table text files, and the file names they go by.
#include "calibration/calib_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/gbk_text.h"

namespace kpx {

namespace {

// Whether utf8 comes back unchanged from GBK: no character GBK lacks.
bool FitsGbk(std::string_view utf8) {
    // UTF-8 to GBK and back. A character GBK lacks is replaced on the way, so the result no longer
    // equals the input.
    return GbkToUtf8(Utf8ToGbk(utf8)) == utf8;
}

bool Savable(std::string_view text) {
    // A newline would split the field into two lines of the file, and it would not read back as
    // one field.
    return text.find('\n') == std::string_view::npos && FitsGbk(text);
}

// Whether gbk decodes: every byte sequence a character of GBK (a byte that does not is
// replaced on the way and the way back differs).
bool DecodesAsGbk(std::string_view gbk) {
    return Utf8ToGbk(GbkToUtf8(gbk)) == gbk;
}

void PutLine(std::vector<std::uint8_t>& out, std::string_view gbk) {
    out.insert(out.end(), gbk.begin(), gbk.end());
    out.push_back('\n');
}

void PutLabelled(std::vector<std::uint8_t>& out, const char* label, const std::string& value) {
    // Label and value are converted together, so the label's full-width punctuation is written in
    // GBK too.
    PutLine(out, Utf8ToGbk(std::string(label) + value));
}

// The lines of the file, without their LF and a CR before it; a last line without LF counts.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The loop stops at the end of the text, so a final LF adds no empty line: "a\nb\n" gives two
    // lines, and "a\n\nb" gives three with an empty middle one.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool ended = end != std::string_view::npos;
        if (!ended)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A CR is removed only before an LF; a last line with no LF keeps a trailing CR.
        if (ended && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string AfterFirstComma(std::string_view line) {
    const std::size_t comma = line.find(',');
    return std::string(comma == std::string_view::npos ? line : line.substr(comma + 1));
}

// The quotes a spreadsheet program puts round a field it saves.
void Unquote(std::string& field) {
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = field.substr(1, field.size() - 2);
}

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// A file saved as UTF-8 may decode as GBK too, into other characters: its title tells.
bool LooksUtf8(std::string_view firstLine) {
    // This check comes before the GBK decoding check, since UTF-8 bytes can also decode as GBK
    // into other characters.
    return firstLine.starts_with(kUtf8Bom) || firstLine == kCalibFileTitle;
}

} // namespace

CalibTextProblem FindUnsavableText(const CalibTable& table) {
    // The order matches CalibTextProblem::field: 0 number, 1 date, 2 range, 3 interval.
    const std::string* fields[] = {&table.number, &table.date, &table.maxRange, &table.interval};
    for (int i = 0; i < 4; ++i) {
        if (!Savable(*fields[i]))
            return {true, i, 0};
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Either column of row r refuses it, and the row is reported counting from 1.
        if (!Savable(table.rows[r].column1) || !Savable(table.rows[r].column2))
            return {true, 4, int(r) + 1};
    }
    return {};
}

std::vector<std::uint8_t> WriteCalibFile(const CalibTable& table) {
    std::vector<std::uint8_t> out;
    // Title, four labelled fields and the column heading: the six lines of kCalibHeaderLines, in
    // the order ReadCalibFile expects them.
    PutLine(out, Utf8ToGbk(kCalibFileTitle));
    PutLabelled(out, kCalibFileNumber, table.number);
    PutLabelled(out, kCalibFileDate, table.date);
    PutLabelled(out, kCalibFileRange, table.maxRange);
    PutLabelled(out, kCalibFileInterval, table.interval);
    PutLine(out, Utf8ToGbk(kCalibFileColumns));
    for (const CalibRow& row : table.rows)
        PutLine(out, Utf8ToGbk(row.column1 + "," + row.column2));
    return out;
}

CalibReadResult ReadCalibFile(std::span<const std::uint8_t> bytes) {
    CalibReadResult result;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::vector<std::string_view> lines = SplitLines(text);
    if (!lines.empty() && LooksUtf8(lines[0])) {
        result.status = CalibReadResult::kNotGbk;
        result.badLine = 1;
        return result;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!DecodesAsGbk(lines[i])) {
            result.status = CalibReadResult::kNotGbk;
            result.badLine = int(i) + 1;
            return result;
        }
    }
    // Checked after decoding. A file of exactly six lines is accepted and gives no rows.
    if (lines.size() < std::size_t(kCalibHeaderLines)) {
        result.status = CalibReadResult::kTooFewLines;
        result.lines = int(lines.size());
        return result;
    }

    CalibTable& t = result.table;
    std::string* fields[] = {&t.number, &t.date, &t.maxRange, &t.interval};
    for (int i = 0; i < 4; ++i) {
        *fields[i] = GbkToUtf8(AfterFirstComma(lines[1 + i]));
        Unquote(*fields[i]);
    }
    for (std::size_t i = kCalibHeaderLines; i < lines.size(); ++i) {
        const std::string line = GbkToUtf8(lines[i]);
        const std::size_t comma = line.find(',');
        CalibRow row;
        // With no comma, the whole line goes to column 2 and column 1 stays empty.
        if (comma == std::string::npos) {
            row.column2 = line;
        } else {
            row.column1 = line.substr(0, comma);
            row.column2 = line.substr(comma + 1);
        }
        t.rows.push_back(std::move(row));
    }
    return result;
}

bool IsPlainFileName(std::string_view number) {
    if (number.empty() || number == "." || number == "..")
        return false;
    for (const char c : number) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

std::string CalibFilePath(std::string_view folder, std::string_view number, int kind) {
    // Trailing slashes are stripped, so "d/" and "d" both give "d/N.wld", and "/" gives "/N.wld".
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    std::string path(folder);
    path += '/';
    path += number;
    // Any kind other than kCalibJack gets ".wld".
    path += kind == kCalibJack ? ".qld" : ".wld";
    return path;
}

int LoadCalibBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::size_t maxBytes) {
    bytes.clear();
    // Without blocking: a pipe named like a table must not hang the dialog.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st {};
    int error = 0;
    // The checks stop at the first failure, and the descriptor is still closed further down.
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else if (std::uint64_t(st.st_size) > maxBytes)
        error = EFBIG;
    std::uint8_t buffer[8192];
    while (error == 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        if (bytes.size() + std::size_t(n) > maxBytes) {
            error = EFBIG; // grew while it was read
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    // On any failure bytes is emptied, so the caller gets either the whole file or nothing.
    if (error != 0)
        bytes.clear();
    return error;
}

std::string FileErrorText(int error) {
    switch (error) {
    case ENOENT:
        return "文件或文件夹不存在";
    case ENOTDIR:
        return "路径中的文件夹不存在";
    case EACCES:
    case EPERM:
        return "没有访问权限";
    case ENOSPC:
    case EDQUOT:
        return "磁盘空间不足";
    case EROFS:
        return "磁盘是只读的";
    case EISDIR:
        return "这是一个文件夹";
    case ENAMETOOLONG:
        return "文件名太长";
    case EFBIG:
        return "文件太大";
    case EINVAL:
        return "不是普通文件";
    case EIO:
        return "读写错误";
    default:
        // Any errno not listed above falls back to the C library's text for it.
        return std::strerror(error);
    }
}

} // namespace kpx
