// Texts already shaped in one font, remembered so that repaints do not shape them again.
#pragma once

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kpx {

// Bounded: forgets everything when it grows past its limits, as the texts of one view fit
// easily and a fresh start is cheaper than bookkeeping. Each font entry has its own, and
// entries are kept per device scale: a scaled entry holds its glyphs at the physical size
// and positions, while widths (device units, the same at every scale) are kept by the
// scale-1 entry only. GUI thread only.
class QtTextCache {
public:
    // The rounded advance of the text, or -1 if it has not been measured.
    int FindWidth(std::string_view utf8) const;
    void AddWidth(std::string_view utf8, int width);
    // The rounded advance of a text of digits, spaces and the signs of numbers and dates as
    // the sum of its characters' advances, which is what shaping gives them (no kerning, and
    // no ligature joins them), or -1 for any other text. metrics: the font's own. The
    // characters' advances are kept for good; they are a few.
    int SimpleWidth(std::string_view utf8, const QFontMetricsF& metrics);

    // The glyphs of the text laid out on a baseline at 0, or null if not laid out yet.
    const QList<QGlyphRun>* FindGlyphs(std::string_view utf8) const;
    const QList<QGlyphRun>& AddGlyphs(std::string_view utf8, QList<QGlyphRun> runs);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    template <class T> using Map = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

    // The advances of the characters SimpleWidth adds, NaN until measured.
    std::unique_ptr<std::array<qreal, 128>> m_charAdvances;
    Map<int> m_widths;
    std::size_t m_widthBytes = 0;
    Map<QList<QGlyphRun>> m_glyphs;
    std::size_t m_glyphBytes = 0;
};

} // namespace kpx
