// ToUnicode CMap mending: the radical table, a small PDF lexer, the CMap rewrite and the
// cross-reference bookkeeping for a rewritten file.
#include "platform/qt/pdf_unicode_mend.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kpx {
namespace {

// Taken from the Unicode data: the compatibility decompositions of the Kangxi radicals and of
// U+2E9F and U+2EF3, and for the other supplement radicals the ideograph whose primary
// collation weight they carry in the ISO 14651 common template table. Where the Simplified
// Chinese CJK faces we print with draw a radical with the glyph of another ideograph (⼾ as 户,
// ⻧ as 卤, ⺇ as 𠘨), that ideograph wins: it is what the text held. 0 marks U+2E9A, unassigned.
constexpr char32_t kSupplementFirst = 0x2E80;
// Indexed by code point minus kSupplementFirst. A 0 entry makes IdeographForRadical report no
// replacement, so that code point passes through Ideographize unchanged.
constexpr char32_t kSupplement[] = {
    0x4E36, 0x5382, 0x4E5B,  0x4E5A, 0x4E59, 0x4EBB,  0x5182,  0x20628, 0x5200,  0x5202,  0x535C,
    0x353E, 0x5C0F, 0x2D544, 0x5140, 0x5C23, 0x5C22,  0x5C23,  0x5DF3,  0x5E7A,  0x5F51,  0x5F50,
    0x5FC4, 0x5FC3, 0x624C,  0x6535, 0x0000, 0x65E1,  0x65E5,  0x6708,  0x6B7A,  0x6BCD,  0x6C11,
    0x6C35, 0x6C3A, 0x706C,  0x722B, 0x722B, 0x4E2C,  0x725B,  0x72AD,  0x248E9, 0x758B,  0x7F52,
    0x793A, 0x793B, 0x25AD7, 0x7CF9, 0x7E9F, 0x7F53,  0x7F52,  0x34C1,  0x7F53,  0x7F52,  0x7F8A,
    0x7F8A, 0x7F8B, 0x8002,  0x8080, 0x807F, 0x8089,  0x26951, 0x8279,  0x8279,  0x8279,  0x864E,
    0x8864, 0x8980, 0x897F,  0x89C1, 0x89D2, 0x278B2, 0x8BA0,  0x8D1D,  0x27FB7, 0x8F66,  0x8FB6,
    0x8FB6, 0x8FB6, 0x9091,  0x9485, 0x9577, 0x9578,  0x957F,  0x95E8,  0x28E0F, 0x961D,  0x96E8,
    0x9752, 0x97E6, 0x9875,  0x98CE, 0x98DE, 0x98DF,  0x2967F, 0x98E0,  0x9963,  0x29810, 0x9A6C,
    0x9AA8, 0x9B3C, 0x9C7C,  0x9E1F, 0x5364, 0x9EA6,  0x9EC4,  0x9EFE,  0x6589,  0x9F50,  0x9F52,
    0x9F7F, 0x7ADC, 0x9F99,  0x9F9C, 0x4E80, 0x9F9F};

constexpr char32_t kKangxiFirst = 0x2F00;
// Indexed by code point minus kKangxiFirst, one ideograph for each of U+2F00 to U+2FD5.
constexpr char32_t kKangxi[] = {
    0x4E00, 0x4E28, 0x4E36, 0x4E3F, 0x4E59, 0x4E85, 0x4E8C, 0x4EA0, 0x4EBA, 0x513F, 0x5165, 0x516B,
    0x5182, 0x5196, 0x51AB, 0x51E0, 0x51F5, 0x5200, 0x529B, 0x52F9, 0x5315, 0x531A, 0x5338, 0x5341,
    0x535C, 0x5369, 0x5382, 0x53B6, 0x53C8, 0x53E3, 0x56D7, 0x571F, 0x58EB, 0x5902, 0x590A, 0x5915,
    0x5927, 0x5973, 0x5B50, 0x5B80, 0x5BF8, 0x5C0F, 0x5C22, 0x5C38, 0x5C6E, 0x5C71, 0x5DDB, 0x5DE5,
    0x5DF1, 0x5DFE, 0x5E72, 0x5E7A, 0x5E7F, 0x5EF4, 0x5EFE, 0x5F0B, 0x5F13, 0x5F50, 0x5F61, 0x5F73,
    0x5FC3, 0x6208, 0x6237, 0x624B, 0x652F, 0x6534, 0x6587, 0x6597, 0x65A4, 0x65B9, 0x65E0, 0x65E5,
    0x66F0, 0x6708, 0x6728, 0x6B20, 0x6B62, 0x6B79, 0x6BB3, 0x6BCB, 0x6BD4, 0x6BDB, 0x6C0F, 0x6C14,
    0x6C34, 0x706B, 0x722A, 0x7236, 0x723B, 0x723F, 0x7247, 0x7259, 0x725B, 0x72AC, 0x7384, 0x7389,
    0x74DC, 0x74E6, 0x7518, 0x751F, 0x7528, 0x7530, 0x758B, 0x7592, 0x7676, 0x767D, 0x76AE, 0x76BF,
    0x76EE, 0x77DB, 0x77E2, 0x77F3, 0x793A, 0x79B8, 0x79BE, 0x7A74, 0x7ACB, 0x7AF9, 0x7C73, 0x7CF8,
    0x7F36, 0x7F51, 0x7F8A, 0x7FBD, 0x8001, 0x800C, 0x8012, 0x8033, 0x807F, 0x8089, 0x81E3, 0x81EA,
    0x81F3, 0x81FC, 0x820C, 0x821B, 0x821F, 0x826E, 0x8272, 0x8278, 0x864D, 0x866B, 0x8840, 0x884C,
    0x8863, 0x897E, 0x898B, 0x89D2, 0x8A00, 0x8C37, 0x8C46, 0x8C55, 0x8C78, 0x8C9D, 0x8D64, 0x8D70,
    0x8DB3, 0x8EAB, 0x8ECA, 0x8F9B, 0x8FB0, 0x8FB5, 0x9091, 0x9149, 0x91C6, 0x91CC, 0x91D1, 0x9577,
    0x9580, 0x961C, 0x96B6, 0x96B9, 0x96E8, 0x9751, 0x975E, 0x9762, 0x9769, 0x97CB, 0x97ED, 0x97F3,
    0x9801, 0x98A8, 0x98DB, 0x98DF, 0x9996, 0x9999, 0x99AC, 0x9AA8, 0x9AD8, 0x9ADF, 0x9B25, 0x9B2F,
    0x9B32, 0x9B3C, 0x9B5A, 0x9CE5, 0x9E75, 0x9E7F, 0x9EA5, 0x9EBB, 0x9EC3, 0x9ECD, 0x9ED1, 0x9EF9,
    0x9EFD, 0x9F0E, 0x9F13, 0x9F20, 0x9F3B, 0x9F4A, 0x9F52, 0x9F8D, 0x9F9C, 0x9FA0};

// These tie each table's length to its code point range, so a dropped or added entry stops the
// build instead of shifting every later mapping.
static_assert(std::size(kSupplement) == 0x2EF3 - 0x2E80 + 1);
static_assert(std::size(kKangxi) == 0x2FD5 - 0x2F00 + 1);

// --- Lexer -------------------------------------------------------------------------------

enum class Tok {
    // End: the range has no more tokens. Next returns it again on every later call.
    End,
    // Error: an unterminated string or hex string, a hex string holding a non-hex byte, or a stray
    // ")" or single ">".
    Error,
    Number,
    Name,
    // Keyword is any run of regular bytes that is not a number, such as obj, R, beginbfchar or
    // endstream. A lone "{" or "}" is also a Keyword.
    Keyword,
    // Hex and String tokens include their brackets: "<0041>" and "(a)".
    Hex,
    String,
    DictOpen,
    DictClose,
    ArrayOpen,
    ArrayClose
};

// begin and end are byte offsets into the lexer's data, with end exclusive. Lexer::Text gives
// those bytes back, and the edit code reuses them as spans to replace.
struct Token {
    Tok kind = Tok::End;
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The PDF white-space set, which includes NUL.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
    // The NUL check is needed because strchr would otherwise match the string's own terminator.
    return c != '\0' && std::strchr("()<>[]{}/%", c) != nullptr;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Assumes c is a hex digit. OR-ing with 0x20 folds capital letters to lower case, so 'B' becomes
// 'b', which gives 11.
int HexValue(char c) {
    if (c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// PDF and CMap tokens over a byte range; an unterminated or stray construct is an Error token,
// so that nothing past a damage is guessed at.
class Lexer {
public:
    // m_data points into the array's buffer, so the QByteArray must stay alive and unmodified
    // while the lexer is in use. An end of -1 means the whole array.
    Lexer(const QByteArray& data, qsizetype pos, qsizetype end = -1)
        : m_data(data.constData()), m_pos(pos), m_end(end < 0 ? data.size() : end) {}

    qsizetype Pos() const { return m_pos; }
    void Seek(qsizetype pos) { m_pos = pos; }
    std::string_view Text(const Token& t) const {
        return {m_data + t.begin, static_cast<size_t>(t.end - t.begin)};
    }

    // Tokens come out in order from m_pos. For "12 0 R" the calls give Number "12", Number "0" and
    // Keyword "R", then End once the range runs out.
    Token Next() {
        SkipSpaceAndComments();
        Token t{Tok::End, m_pos, m_pos};
        if (m_pos >= m_end)
            return t;
        const char c = m_data[m_pos];
        if (c == '(') {
            t.kind = ScanString() ? Tok::String : Tok::Error;
        } else if (c == '<' && m_pos + 1 < m_end && m_data[m_pos + 1] == '<') {
            t.kind = Tok::DictOpen;
            m_pos += 2;
        } else if (c == '<') {
            t.kind = ScanHex() ? Tok::Hex : Tok::Error;
        } else if (c == '>' && m_pos + 1 < m_end && m_data[m_pos + 1] == '>') {
            t.kind = Tok::DictClose;
            m_pos += 2;
        } else if (c == '[' || c == ']') {
            t.kind = c == '[' ? Tok::ArrayOpen : Tok::ArrayClose;
            ++m_pos;
        } else if (c == '{' || c == '}') {
            t.kind = Tok::Keyword;
            ++m_pos;
        } else if (c == '/') {
            ++m_pos;
            SkipRegular();
            t.kind = Tok::Name;
        } else if (c == ')' || c == '>') {
            t.kind = Tok::Error;
        } else {
            // Every delimiter and white-space byte is handled before this branch, so SkipRegular
            // always consumes at least one byte and Next cannot stall.
            SkipRegular();
            t.kind = IsNumber(t.begin, m_pos) ? Tok::Number : Tok::Keyword;
        }
        t.end = m_pos;
        return t;
    }

    // The same token Next would give, with the position restored afterwards.
    Token Peek() {
        const qsizetype pos = m_pos;
        const Token t = Next();
        m_pos = pos;
        return t;
    }

private:
    void SkipSpaceAndComments() {
        while (m_pos < m_end) {
            if (IsSpace(m_data[m_pos])) {
                ++m_pos;
            } else if (m_data[m_pos] == '%') {
                // A comment runs to the end of its line; the line-end byte itself is then skipped
                // as white space.
                while (m_pos < m_end && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                    ++m_pos;
            } else {
                break;
            }
        }
    }
    void SkipRegular() {
        while (m_pos < m_end && !IsSpace(m_data[m_pos]) && !IsDelimiter(m_data[m_pos]))
            ++m_pos;
    }
    // Parentheses must balance, and a backslash skips the byte after it, so "(a\)b)" is a single
    // string. When the range ends first, the result is false and m_pos is left at m_end.
    bool ScanString() {
        int depth = 0;
        for (; m_pos < m_end; ++m_pos) {
            const char c = m_data[m_pos];
            if (c == '\\') {
                ++m_pos;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                ++m_pos;
                return true;
            }
        }
        return false;
    }
    bool ScanHex() {
        // Only hex digits and white space may come before the ">". An odd digit count is left for
        // HexBytes to reject.
        for (++m_pos; m_pos < m_end; ++m_pos) {
            const char c = m_data[m_pos];
            if (c == '>') {
                ++m_pos;
                return true;
            }
            if (!IsHexDigit(c) && !IsSpace(c))
                return false;
        }
        return false;
    }
    // An optional sign, then digits with at most one dot, and at least one digit is required.
    // "-.5" counts as a number, while "." and "1.2.3" are keywords.
    bool IsNumber(qsizetype b, qsizetype e) const {
        if (b < e && (m_data[b] == '+' || m_data[b] == '-'))
            ++b;
        bool digits = false;
        bool dot = false;
        for (; b < e; ++b) {
            if (m_data[b] >= '0' && m_data[b] <= '9') {
                digits = true;
            } else if (m_data[b] == '.' && !dot) {
                dot = true;
            } else {
                return false;
            }
        }
        return digits;
    }

    const char* m_data;
    qsizetype m_pos;
    qsizetype m_end;
};

// A non-negative integer token's value; nullopt for anything else or an absurd size.
std::optional<qint64> IntValue(const Lexer& lexer, const Token& t) {
    if (t.kind != Tok::Number)
        return std::nullopt;
    const std::string_view s = lexer.Text(t);
    // Signs and dots fail the digit test below. At most 15 digits keeps v under 10^15, far inside
    // qint64.
    if (s.empty() || s.size() > 15)
        return std::nullopt;
    qint64 v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The bytes of a hex string; nullopt for an odd digit count, which no CMap writer produces.
std::optional<QByteArray> HexBytes(const Lexer& lexer, const Token& t) {
    if (t.kind != Tok::Hex)
        return std::nullopt;
    // The substring drops the "<" and ">" around the digits.
    const std::string_view s = lexer.Text(t).substr(1, t.end - t.begin - 2);
    QByteArray bytes;
    int high = -1;
    for (char c : s) {
        if (IsSpace(c))
            continue;
        if (high < 0) {
            high = HexValue(c);
        } else {
            bytes.append(static_cast<char>(high * 16 + HexValue(c)));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    return bytes;
}

// --- CMap --------------------------------------------------------------------------------

using Units = std::u16string;

// Big-endian pairs of bytes: <0041> gives u"A" and <D840DC00> gives two units. Empty or odd-length
// input gives nullopt.
std::optional<Units> UnitsOf(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return std::nullopt;
    Units u;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        u.push_back(static_cast<char16_t>((static_cast<uchar>(bytes[i]) << 8) |
                                          static_cast<uchar>(bytes[i + 1])));
    }
    return u;
}

// A target: UTF-16BE in a hex string.
std::optional<Units> TargetOf(const Lexer& lexer, const Token& t) {
    const auto bytes = HexBytes(lexer, t);
    return bytes ? UnitsOf(*bytes) : std::nullopt;
}

// At most four bytes, read big-endian: <0102> gives 0x102.
std::optional<quint32> CodeOf(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > 4)
        return std::nullopt;
    quint32 v = 0;
    for (char b : bytes)
        v = (v << 8) | static_cast<uchar>(b);
    return v;
}

// Each unit becomes four uppercase hex digits, so u"\x4E00" is written as <4E00>.
QByteArray HexOf(const Units& u) {
    QByteArray s = "<";
    for (char16_t c : u)
        s += QByteArray::number(c, 16).rightJustified(4, '0').toUpper();
    return s + ">";
}

// Pads to two digits per byte of the source width, so code 0x21 at width 2 is written as <0021>.
QByteArray HexOf(quint32 code, qsizetype bytes) {
    return "<" + QByteArray::number(code, 16).rightJustified(bytes * 2, '0').toUpper() + ">";
}

// The target with its radicals replaced; lone surrogates are kept as they are.
Units Ideographize(const Units& u) {
    Units out;
    for (size_t i = 0; i < u.size(); ++i) {
        char32_t c = u[i];
        size_t len = 1;
        // A high surrogate followed by a low one is joined into a single code point before the
        // lookup: D840 DC00 gives 0x20000.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 &&
            u[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            len = 2;
        }
        const char32_t ideograph = IdeographForRadical(c);
        if (ideograph == 0) {
            // The original units are copied, so a lone surrogate or any character without a
            // mapping is kept byte for byte.
            out.append(u, i, len);
        } else if (ideograph < 0x10000) {
            out.push_back(static_cast<char16_t>(ideograph));
        } else {
            // Ideographs above U+FFFF go back out as a pair: 0x20628 gives D841 DE28.
            out.push_back(static_cast<char16_t>(0xD800 + ((ideograph - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((ideograph - 0x10000) & 0x3FF)));
        }
        // Together with the loop's ++i, this skips the second unit of a pair.
        i += len - 1;
    }
    return out;
}

// Replaces bytes [begin, begin + length) of the source with bytes; a length of 0 would insert.
struct Edit {
    qsizetype begin;
    qsizetype length;
    QByteArray bytes;
};

// The data with the edits applied; false when two of them overlap.
bool ApplyEdits(const QByteArray& data, std::vector<Edit> edits, QByteArray& out) {
    // The vector is taken by value, so sorting it leaves the caller's list untouched.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    out.clear();
    qsizetype pos = 0;
    for (const Edit& e : edits) {
        // An edit starting before the end of the previous one, or running past the data, fails and
        // leaves out partly built.
        if (e.begin < pos || e.begin + e.length > data.size())
            return false;
        out += data.mid(pos, e.begin - pos);
        out += e.bytes;
        pos = e.begin + e.length;
    }
    out += data.mid(pos);
    return true;
}

// One bfchar or bfrange entry: its span in the CMap and the lines that replace it. A plain
// mend is one line the same shape as the entry; a split range is several.
struct CMapEntry {
    qsizetype begin = 0;
    qsizetype end = 0;
    std::vector<QByteArray> lines;
    bool changed = false;
};

// "<lo> <hi> <dst>": the codes map to dst, dst + 1, ..., counting in dst's last code unit.
void MendRange(const QByteArray& loText, quint32 lo, quint32 hi, qsizetype width, const Units& dst,
               CMapEntry& entry) {
    // The first check rejects an empty range. The second rejects a range whose last target unit
    // would pass FFFF: dst <FFFE> over three codes would need FFFE, FFFF and then a carry.
    if (hi < lo || dst.back() + static_cast<quint64>(hi - lo) > 0xFFFF)
        return; // maps nothing, or readers disagree on the carry: not ours to reinterpret
    const quint32 n = hi - lo + 1;
    std::vector<Units> mended(n);
    bool any = false;
    for (quint32 i = 0; i < n; ++i) {
        // Each code's target is dst with i added to its last unit, then passed through
        // Ideographize.
        Units target = dst;
        target.back() = static_cast<char16_t>(target.back() + i);
        mended[i] = Ideographize(target);
        // When no target changes, the entry stays untouched and its text is copied later as it
        // was.
        any = any || mended[i] != target;
    }
    if (!any)
        return;
    // Regroup into runs of consecutive targets; the unchanged stretches stay ranges.
    entry.changed = true;
    entry.lines.clear();
    quint32 start = 0;
    for (quint32 i = 1; i <= n; ++i) {
        // A code continues the current run when its mended target has the same length and prefix
        // as the previous one and a last unit one higher. Example: <0020> <0022> <2F00> mends to
        // 4E00, 4E28 and 4E36, none of which follows the one before, so it becomes three one-code
        // ranges.
        const bool follows = i < n && mended[i].size() == mended[i - 1].size() &&
                             mended[i].compare(0, mended[i].size() - 1, mended[i - 1], 0,
                                               mended[i].size() - 1) == 0 &&
                             mended[i].back() == mended[i - 1].back() + 1;
        if (!follows) {
            // The first line reuses the source's own low-code text; later lines format their low
            // code at the source's byte width.
            const QByteArray first = start == 0 ? loText : HexOf(lo + start, width);
            entry.lines.push_back(first + " " + HexOf(lo + i - 1, width) + " " +
                                  HexOf(mended[start]));
            start = i;
        }
    }
}

// Reads and mends one section's entries up to its end keyword; false when it cannot be read.
bool MendSection(Lexer& lexer, const QByteArray& cmap, bool ranges, Token& endKeyword,
                 std::vector<CMapEntry>& entries) {
    const std::string_view endName = ranges ? "endbfrange" : "endbfchar";
    for (;;) {
        const Token first = lexer.Next();
        // The section ends only at its matching end keyword. Any other token where a source code
        // is expected, including a nested begin keyword, fails HexBytes and makes the section
        // unreadable.
        if (first.kind == Tok::Keyword && lexer.Text(first) == endName) {
            endKeyword = first;
            return true;
        }
        const auto src = HexBytes(lexer, first);
        const auto lo = src ? CodeOf(*src) : std::nullopt;
        if (!lo)
            return false;
        CMapEntry entry;
        entry.begin = first.begin;
        // Offsets are relative to entry.begin because they are applied to the entry's own text
        // further down.
        std::vector<Edit> edits; // within the entry, relative to its start
        auto mendTarget = [&](const Token& t) {
            const auto units = TargetOf(lexer, t);
            if (!units)
                return false;
            const Units mended = Ideographize(*units);
            if (mended != *units)
                edits.push_back({t.begin - entry.begin, t.end - t.begin, HexOf(mended)});
            return true;
        };
        // A bfchar target may be a name instead of a hex string; a name is kept as it is.
        if (!ranges) {
            const Token dst = lexer.Next();
            entry.end = dst.end;
            if (dst.kind == Tok::Hex) {
                if (!mendTarget(dst))
                    return false;
            } else if (dst.kind != Tok::Name) {
                return false;
            }
        } else {
            const Token hiToken = lexer.Next();
            const auto hiBytes = HexBytes(lexer, hiToken);
            const auto hi = hiBytes ? CodeOf(*hiBytes) : std::nullopt;
            // Both codes of a range must have the same byte width.
            if (!hi || hiBytes->size() != src->size())
                return false;
            const Token dst = lexer.Next();
            if (dst.kind == Tok::Hex) {
                entry.end = dst.end;
                const auto units = TargetOf(lexer, dst);
                if (!units)
                    return false;
                const QByteArray loText(lexer.Text(first).data(), first.end - first.begin);
                MendRange(loText, *lo, *hi, src->size(), *units, entry);
            } else if (dst.kind == Tok::ArrayOpen) {
                for (Token t = lexer.Next(); t.kind != Tok::ArrayClose; t = lexer.Next()) {
                    if (!mendTarget(t))
                        return false;
                }
                // Pos is just past the "]" here, so the entry's span covers the whole array.
                entry.end = lexer.Pos();
            } else {
                return false;
            }
        }
        // Entries that are unchanged or mended in place get a single line, which is the original
        // text with any token edits. Whole-range mends set changed and their lines themselves.
        if (!entry.changed) {
            QByteArray line = cmap.mid(entry.begin, entry.end - entry.begin);
            if (!edits.empty()) {
                QByteArray mended;
                // The edits come from distinct tokens within the entry, so they never overlap.
                ApplyEdits(line, edits, mended);
                line = mended;
                entry.changed = true;
            }
            entry.lines = {line};
        }
        entries.push_back(std::move(entry));
    }
}

} // namespace

// Returns 0 for anything that is not a mapped radical; Ideographize then keeps the character.
char32_t IdeographForRadical(char32_t c) {
    if (c >= kSupplementFirst && c < kSupplementFirst + std::size(kSupplement))
        return kSupplement[c - kSupplementFirst];
    if (c >= kKangxiFirst && c < kKangxiFirst + std::size(kKangxi))
        return kKangxi[c - kKangxiFirst];
    return 0;
}

// Walks the CMap's tokens; each beginbfchar or beginbfrange hands its section to MendSection.
// Sections whose entries each kept one line are patched entry by entry; otherwise the whole
// section is rewritten. The result is the input unchanged when nothing differed, and nullopt on a
// lexing error or an unreadable section.
std::optional<QByteArray> MendToUnicodeCMap(const QByteArray& cmap) {
    // The spec's limit on the entries of one section, kept when a split adds entries.
    constexpr size_t kMaxEntries = 100;
    Lexer lexer(cmap, 0);
    std::vector<Edit> edits;
    // previous holds the token before the current one, so the section's count number can be found.
    Token previous;
    for (Token t = lexer.Next(); t.kind != Tok::End; previous = t, t = lexer.Next()) {
        if (t.kind == Tok::Error)
            return std::nullopt;
        if (t.kind != Tok::Keyword)
            continue;
        const std::string_view word = lexer.Text(t);
        // An end keyword reached here has no section open, so the CMap cannot be read.
        if (word == "endbfchar" || word == "endbfrange")
            return std::nullopt;
        const bool ranges = word == "beginbfrange";
        if (!ranges && word != "beginbfchar")
            continue;
        std::vector<CMapEntry> entries;
        Token end;
        if (!MendSection(lexer, cmap, ranges, end, entries))
            return std::nullopt;
        const bool split = std::any_of(entries.begin(), entries.end(),
                                       [](const CMapEntry& e) { return e.lines.size() != 1; });
        if (!split) {
            for (const CMapEntry& e : entries) {
                if (e.changed)
                    edits.push_back({e.begin, e.end - e.begin, e.lines.front()});
            }
        } else {
            // More entries than before: write the section again, with new counts.
            std::vector<QByteArray> lines;
            for (const CMapEntry& e : entries)
                lines.insert(lines.end(), e.lines.begin(), e.lines.end());
            const QByteArray name = ranges ? "bfrange" : "bfchar";
            QByteArray text;
            // The lines are cut into sections of at most kMaxEntries: 150 lines become a section
            // of 100 followed by one of 50, each with its own count and begin/end keywords.
            for (size_t i = 0; i < lines.size(); i += kMaxEntries) {
                const size_t count = std::min(kMaxEntries, lines.size() - i);
                if (i > 0)
                    text += "\n";
                text += QByteArray::number(qulonglong(count)) + " begin" + name + "\n";
                for (size_t k = i; k < i + count; ++k)
                    text += lines[k] + "\n";
                text += "end" + name;
            }
            // The rewrite starts at the count number before the begin keyword, so the old count is
            // replaced too. Without a number there, it starts at the keyword itself.
            const qsizetype begin = previous.kind == Tok::Number ? previous.begin : t.begin;
            edits.push_back({begin, end.end - begin, text});
        }
        // The loop resumes after the section's end keyword, which then becomes previous.
        t = end;
    }
    if (edits.empty())
        return cmap;
    QByteArray out;
    ApplyEdits(cmap, edits, out);
    return out;
}

namespace {

// --- PDF structure -----------------------------------------------------------------------

struct XrefEntry {
    // offset and generation as the table gives them. field is where the entry's ten offset digits
    // sit in the table, so a moved object's offset can be rewritten in place with the same width.
    qint64 offset = 0;
    qint64 generation = 0;
    qsizetype field = 0; // where its ten offset digits are
};

struct Layout {
    // Only in-use ("n") entries, keyed by object number.
    std::map<qint64, XrefEntry> objects; // the objects in use
    qint64 xref = 0;
    // The number token after the startxref keyword, which is rewritten when the table moves.
    Token startxref; // the offset after the keyword
};

// What the mend needs of an indirect object.
struct PdfObject {
    Token top;                   // the first token of its value
    // When lengthRef is set, this is the number token of the reference, not the length itself.
    std::optional<Token> length; // the stream's /Length number, or the number of its reference
    // The object number that holds the length, or -1 when /Length is written directly.
    qint64 lengthRef = -1;
    // Set by a /Filter key in the object's top dictionary.
    bool filtered = false;
    // Object numbers of every "/ToUnicode n g R" found at any depth in the value.
    std::vector<qint64> toUnicode;
    qsizetype data = -1; // where the stream data starts; -1 without a stream
};

constexpr qint64 kMaxObjectNumber = 8388607;

// Walks "n g obj value [stream]" and notes the keys the mend cares for.
class ObjectReader {
public:
    // m_pdf is kept as a reference, so the array must outlive the reader.
    ObjectReader(const QByteArray& pdf, qsizetype offset) : m_pdf(pdf), m_lexer(pdf, offset) {}

    // Expects "number generation obj", then one value, then either endobj or stream. A stream's
    // data offset goes into obj.data.
    bool Read(qint64 number, qint64 generation, PdfObject& obj) {
        m_obj = &obj;
        const Token n = m_lexer.Next();
        if (IntValue(m_lexer, n) != number || IntValue(m_lexer, m_lexer.Next()) != generation ||
            !IsKeyword(m_lexer.Next(), "obj")) {
            return false;
        }
        obj.top = m_lexer.Next();
        if (!Value(obj.top, 0, {}))
            return false;
        const Token t = m_lexer.Next();
        if (IsKeyword(t, "endobj"))
            return true;
        // Only a dictionary can carry a stream.
        if (!IsKeyword(t, "stream") || obj.top.kind != Tok::DictOpen)
            return false;
        // The keyword ends with CRLF or LF; the data starts right after.
        if (m_pdf.mid(t.end, 2) == "\r\n") {
            obj.data = t.end + 2;
        } else if (m_pdf.mid(t.end, 1) == "\n") {
            obj.data = t.end + 1;
        } else {
            return false;
        }
        return true;
    }

private:
    bool IsKeyword(const Token& t, std::string_view word) const {
        return t.kind == Tok::Keyword && m_lexer.Text(t) == word;
    }
    // Consumes "g R" after the object number t, if they follow.
    std::optional<qint64> ReferenceAfter(const Token& t) {
        const qsizetype pos = m_lexer.Pos();
        const Token g = m_lexer.Next();
        if (g.kind == Tok::Number && IsKeyword(m_lexer.Next(), "R")) {
            const auto n = IntValue(m_lexer, t);
            if (n && *n <= kMaxObjectNumber)
                return n;
        }
        m_lexer.Seek(pos);
        return std::nullopt;
    }
    // depth is 1 for the values of the object's own dictionary.
    bool Value(const Token& t, int depth, std::string_view key) {
        if (depth > 64)
            return false;
        switch (t.kind) {
        case Tok::DictOpen:
            for (;;) {
                const Token k = m_lexer.Next();
                if (k.kind == Tok::DictClose)
                    return true;
                if (k.kind != Tok::Name)
                    return false;
                // depth 0 means the keys belong to the object's own dictionary.
                if (depth == 0 && m_lexer.Text(k) == "/Filter")
                    m_obj->filtered = true;
                if (!Value(m_lexer.Next(), depth + 1, m_lexer.Text(k)))
                    return false;
            }
        case Tok::ArrayOpen:
            for (Token v = m_lexer.Next(); v.kind != Tok::ArrayClose; v = m_lexer.Next()) {
                if (!Value(v, depth + 1, {}))
                    return false;
            }
            return true;
        case Tok::Number: {
            const auto ref = ReferenceAfter(t);
            // /ToUnicode counts at any depth, but only as a reference; a value written directly is
            // not collected.
            if (key == "/ToUnicode" && ref)
                m_obj->toUnicode.push_back(*ref);
            // Only the top dictionary's /Length, so a /Length inside a nested dictionary is not
            // taken for the stream's.
            if (key == "/Length" && depth == 1) {
                m_obj->length = t;
                m_obj->lengthRef = ref.value_or(-1);
            }
            return true;
        }
        case Tok::End:
        case Tok::Error:
        case Tok::DictClose:
        case Tok::ArrayClose:
            return false;
        // Names, keywords, hex strings and strings are single-token values.
        default:
            return true;
        }
    }

    const QByteArray& m_pdf;
    Lexer m_lexer;
    PdfObject* m_obj = nullptr;
};

// Each call gets a fresh reader at the entry's offset, so reads do not depend on one another.
bool ReadObject(const QByteArray& pdf, qint64 number, const XrefEntry& entry, PdfObject& obj) {
    return ObjectReader(pdf, entry.offset).Read(number, entry.generation, obj);
}

// The classic cross-reference table at the end of the file, with every entry checked to
// point at its object.
std::optional<Layout> ReadLayout(const QByteArray& pdf, QString& error) {
    if (!pdf.startsWith("%PDF-")) {
        error = QStringLiteral("not a PDF file");
        return std::nullopt;
    }
    const qsizetype eof = pdf.lastIndexOf("%%EOF");
    const qsizetype keyword = eof < 0 ? -1 : pdf.lastIndexOf("startxref", eof);
    if (keyword < 0) {
        error = QStringLiteral("no startxref and %%EOF at the end: the file is truncated");
        return std::nullopt;
    }
    Layout layout;
    // The lexer is bounded by %%EOF, so the startxref number must be the only token before it.
    Lexer lexer(pdf, keyword + 9, eof);
    layout.startxref = lexer.Next();
    const auto xref = IntValue(lexer, layout.startxref);
    if (!xref || *xref >= keyword || lexer.Next().kind != Tok::End) {
        error = QStringLiteral("the startxref offset is damaged");
        return std::nullopt;
    }
    layout.xref = *xref;
    const QString damaged = QStringLiteral("the cross-reference table is damaged");
    lexer = Lexer(pdf, layout.xref, keyword);
    const Token head = lexer.Next();
    // The table must start exactly at the offset. A number there would be the start of an object,
    // which is how a cross-reference stream appears.
    if (head.kind != Tok::Keyword || lexer.Text(head) != "xref" || head.begin != layout.xref) {
        error = head.kind == Tok::Number
                    ? QStringLiteral("cross-reference streams are not supported")
                    : QStringLiteral("startxref does not point at a cross-reference table");
        return std::nullopt;
    }
    for (;;) {
        const Token t = lexer.Next();
        if (t.kind == Tok::Keyword && lexer.Text(t) == "trailer")
            break;
        const auto first = IntValue(lexer, t);
        const auto count = IntValue(lexer, lexer.Next());
        // The bound keeps every object number within kMaxObjectNumber.
        if (!first || !count || *first + *count > kMaxObjectNumber + 1) {
            error = damaged;
            return std::nullopt;
        }
        for (qint64 i = 0; i < *count; ++i) {
            const Token offset = lexer.Next();
            const auto o = IntValue(lexer, offset);
            const auto g = IntValue(lexer, lexer.Next());
            const Token kind = lexer.Next();
            const std::string_view k = kind.kind == Tok::Keyword ? lexer.Text(kind) : "";
            // In-use entries need exactly ten offset digits and an offset inside the file; free
            // entries are only checked for shape.
            if (!o || !g || (k != "n" && k != "f") ||
                (k == "n" && (offset.end - offset.begin != 10 || *o >= pdf.size()))) {
                error = damaged;
                return std::nullopt;
            }
            if (k == "n")
                layout.objects[*first + i] = {*o, *g, offset.begin};
        }
    }
    if (lexer.Next().kind != Tok::DictOpen) {
        error = damaged;
        return std::nullopt;
    }
    // Counts dictionary depth through the trailer so that only its own /Prev or /XRefStm keys
    // count.
    for (int depth = 1; depth > 0;) {
        const Token t = lexer.Next();
        if (t.kind == Tok::DictOpen) {
            ++depth;
        } else if (t.kind == Tok::DictClose) {
            --depth;
        } else if (t.kind == Tok::End || t.kind == Tok::Error) {
            error = damaged;
            return std::nullopt;
        } else if (depth == 1 && t.kind == Tok::Name &&
                   (lexer.Text(t) == "/Prev" || lexer.Text(t) == "/XRefStm")) {
            error = QStringLiteral("incrementally updated files are not supported");
            return std::nullopt;
        }
    }
    // Each in-use object must begin exactly at its offset with the listed number and generation.
    for (const auto& [number, entry] : layout.objects) {
        Lexer at(pdf, entry.offset);
        const Token n = at.Next();
        const Token g = at.Next();
        const Token obj = at.Next();
        if (n.begin != entry.offset || IntValue(at, n) != number ||
            IntValue(at, g) != entry.generation || obj.kind != Tok::Keyword ||
            at.Text(obj) != "obj") {
            error = QStringLiteral("object %1 is not where the cross-reference table puts it")
                        .arg(number);
            return std::nullopt;
        }
    }
    return layout;
}

// data and length give the stream's byte span. lengthToken is the number to rewrite: the direct
// /Length value, or the value in the object that holds it.
struct Stream {
    qsizetype data = 0;
    qint64 length = 0;
    Token lengthToken; // the number to rewrite when the length changes
};

// A CMap stream's data, checked to end where its /Length says.
std::optional<Stream> ReadStream(const QByteArray& pdf, const Layout& layout, qint64 number,
                                 QString& error) {
    const auto entry = layout.objects.find(number);
    PdfObject obj;
    if (entry == layout.objects.end() || !ReadObject(pdf, number, entry->second, obj) ||
        obj.data < 0 || !obj.length) {
        error =
            QStringLiteral("the ToUnicode CMap object %1 is missing or not a stream").arg(number);
        return std::nullopt;
    }
    if (obj.filtered) {
        error = QStringLiteral("the ToUnicode CMap in object %1 is compressed, which is not "
                               "supported")
                    .arg(number);
        return std::nullopt;
    }
    Stream stream{obj.data, 0, *obj.length};
    if (obj.lengthRef >= 0) {
        const auto holder = layout.objects.find(obj.lengthRef);
        PdfObject lengthObj;
        if (holder == layout.objects.end() ||
            !ReadObject(pdf, obj.lengthRef, holder->second, lengthObj) ||
            lengthObj.top.kind != Tok::Number) {
            error = QStringLiteral("the length of stream %1 is missing").arg(number);
            return std::nullopt;
        }
        stream.lengthToken = lengthObj.top;
    }
    // Text only reads the shared data, so a lexer at 0 can read either token's digits.
    const auto length = IntValue(Lexer(pdf, 0), stream.lengthToken);
    // The data ends where the length says: then at most one end-of-line, then endstream.
    // Anything looser would let a wrong length cut the CMap short.
    bool fits = length && *length <= pdf.size() - stream.data;
    if (fits) {
        stream.length = *length;
        qsizetype end = stream.data + stream.length;
        if (pdf.mid(end, 2) == "\r\n") {
            end += 2;
        } else if (pdf.mid(end, 1) == "\n" || pdf.mid(end, 1) == "\r") {
            end += 1;
        }
        fits = pdf.mid(end, 9) == "endstream";
    }
    if (!fits) {
        error = QStringLiteral("the length of stream %1 is wrong").arg(number);
        return std::nullopt;
    }
    return stream;
}

// Reads the layout, collects every ToUnicode object, mends each CMap, and then shifts every later
// offset by the size changes. The result is read back and rejected unless it parses and every CMap
// comes out already mended.
std::optional<QByteArray> Mended(const QByteArray& pdf, QString& error) {
    const auto layout = ReadLayout(pdf, error);
    if (!layout)
        return std::nullopt;
    std::set<qint64> cmaps;
    // Every in-use object is read, so any unreadable object stops the mend, even one unrelated to
    // the CMaps.
    for (const auto& [number, entry] : layout->objects) {
        PdfObject obj;
        if (!ReadObject(pdf, number, entry, obj)) {
            error = QStringLiteral("object %1 cannot be read").arg(number);
            return std::nullopt;
        }
        cmaps.insert(obj.toUnicode.begin(), obj.toUnicode.end());
    }
    std::vector<Edit> edits;
    for (qint64 number : cmaps) {
        const auto stream = ReadStream(pdf, *layout, number, error);
        if (!stream)
            return std::nullopt;
        const QByteArray cmap = pdf.mid(stream->data, stream->length);
        const auto mended = MendToUnicodeCMap(cmap);
        if (!mended) {
            error = QStringLiteral("the ToUnicode CMap in object %1 cannot be read").arg(number);
            return std::nullopt;
        }
        if (*mended == cmap)
            continue;
        edits.push_back({stream->data, stream->length, *mended});
        // The length number is rewritten only when the size changes; for an indirect length, the
        // token lies in the holder object.
        if (mended->size() != cmap.size()) {
            const Token& t = stream->lengthToken;
            edits.push_back({t.begin, t.end - t.begin, QByteArray::number(mended->size())});
        }
    }
    if (edits.empty())
        return pdf;

    // Everything after a stream that grew or shrank moves by the difference.
    auto moved = [&edits](qint64 offset) {
        for (const Edit& e : edits) {
            if (e.begin < offset)
                offset += e.bytes.size() - e.length;
        }
        return offset;
    };
    std::vector<Edit> all = edits;
    for (const auto& [number, entry] : layout->objects) {
        const qint64 to = moved(entry.offset);
        // A new offset must still fit the table's ten digits.
        if (to > 9999999999LL) {
            error = QStringLiteral("the file is too large");
            return std::nullopt;
        }
        if (to != entry.offset)
            all.push_back({entry.field, 10, QByteArray::number(to).rightJustified(10, '0')});
    }
    const Token& sx = layout->startxref;
    // The table itself may move, so startxref gets its moved offset.
    all.push_back({sx.begin, sx.end - sx.begin, QByteArray::number(moved(layout->xref))});
    QByteArray out;
    // Fails when edits overlap, for example when a stream's data span covers a length number or a
    // table field.
    if (!ApplyEdits(pdf, all, out)) {
        error = QStringLiteral("the ToUnicode CMaps overlap other objects");
        return std::nullopt;
    }

    // Read the result back before anyone trusts it.
    QString check;
    // The check needs the new layout to parse, each CMap stream to be found with the right length,
    // and a second mend to change nothing.
    const auto mendedLayout = ReadLayout(out, check);
    bool ok = mendedLayout.has_value();
    for (auto it = cmaps.begin(); ok && it != cmaps.end(); ++it) {
        const auto stream = ReadStream(out, *mendedLayout, *it, check);
        ok = stream && MendToUnicodeCMap(out.mid(stream->data, stream->length)) ==
                           out.mid(stream->data, stream->length);
    }
    if (!ok) {
        error = QStringLiteral("the mended file fails its check: ") + check;
        return std::nullopt;
    }
    return out;
}

} // namespace

// pdf is replaced only on success. error is optional and receives the reason on failure.
bool MendPdfToUnicode(QByteArray& pdf, QString* error) {
    QString why;
    auto mended = Mended(pdf, why);
    if (!mended) {
        if (error)
            *error = why;
        return false;
    }
    pdf = std::move(*mended);
    return true;
}

// Reads the whole file, mends it in memory, and writes it back through QSaveFile only when it
// changed. Each failure is logged with the path and reported through error.
bool FinishPdfFile(const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        qWarning().noquote() << "Cannot mend the text of" << path << "-" << why;
        if (error)
            *error = why;
        return false;
    };
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return fail(in.errorString());
    in.close();
    QByteArray mended = bytes;
    QString why;
    if (!MendPdfToUnicode(mended, &why))
        return fail(why);
    // An unchanged file is not written, so its bytes and timestamps stay as they were.
    if (mended == bytes)
        return true;
    QSaveFile out(path);
    // commit replaces the file only when all bytes were written; otherwise the original is kept.
    if (!out.open(QIODevice::WriteOnly) || out.write(mended) != mended.size() || !out.commit())
        return fail(out.errorString());
    return true;
}

} // namespace kpx
