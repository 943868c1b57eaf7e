// The per-font memory of measured and laid-out texts.
#include "platform/qt/qt_text_cache.h"

#include <cmath>
#include <limits>

namespace kpx {

namespace {

// Far above the distinct texts of a screenful of grids, far below anything worth a budget.
constexpr std::size_t kMaxTexts = 4096;
// The byte budget of each map: key bytes for widths, the estimated weight for glyphs.
constexpr std::size_t kMaxBytes = 256 * 1024;

// Runs before each insert. It empties the whole map when the count is at the limit or the addition
// would pass the byte budget, even if the key turns out to be present already.
template <class Map> void MakeRoom(Map& map, std::size_t& bytes, std::size_t adding) {
    if (map.size() >= kMaxTexts || bytes + adding > kMaxBytes) {
        map.clear();
        bytes = 0;
    }
}

} // namespace

// Accepts only 1..64 bytes drawn from kSimple. Advances are cached by character code in a lazily
// created array, with NaN meaning not yet measured. They are summed unrounded and rounded once:
// 7.2 + 3.1 + 7.2 = 17.5 gives 18.
int QtTextCache::SimpleWidth(std::string_view utf8, const QFontMetricsF& metrics) {
    static constexpr std::string_view kSimple = "0123456789 .,+-:/%()";
    if (utf8.empty() || utf8.size() > 64 ||
        utf8.find_first_not_of(kSimple) != std::string_view::npos) {
        return -1;
    }
    if (!m_charAdvances) {
        m_charAdvances = std::make_unique<std::array<qreal, 128>>();
        m_charAdvances->fill(std::numeric_limits<qreal>::quiet_NaN());
    }
    qreal sum = 0;
    for (char c : utf8) {
        qreal& advance = (*m_charAdvances)[static_cast<unsigned char>(c)];
        if (std::isnan(advance)) {
            advance = metrics.horizontalAdvance(QChar(QLatin1Char(c)));
        }
        sum += advance;
    }
    return qRound(sum);
}

int QtTextCache::FindWidth(std::string_view utf8) const {
    auto it = m_widths.find(utf8);
    return it != m_widths.end() ? it->second : -1;
}

void QtTextCache::AddWidth(std::string_view utf8, int width) {
    // Texts over kMaxBytes / 16 (16384) bytes are not kept, so one line cannot take a large share
    // of the budget.
    if (utf8.size() > kMaxBytes / 16) {
        return;
    }
    MakeRoom(m_widths, m_widthBytes, utf8.size());
    // A duplicate keeps its first width and adds no bytes.
    if (m_widths.emplace(std::string(utf8), width).second) {
        m_widthBytes += utf8.size();
    }
}

const QList<QGlyphRun>* QtTextCache::FindGlyphs(std::string_view utf8) const {
    auto it = m_glyphs.find(utf8);
    return it != m_glyphs.end() ? &it->second : nullptr;
}

const QList<QGlyphRun>& QtTextCache::AddGlyphs(std::string_view utf8, QList<QGlyphRun> runs) {
    // Glyph ids and positions weigh about three times the UTF-8 of a line.
    const std::size_t weight = utf8.size() * 4;
    MakeRoom(m_glyphs, m_glyphBytes, weight);
    // An existing entry wins and the new runs are discarded. The returned reference stays valid
    // only until a later AddGlyphs empties the map.
    auto [it, added] = m_glyphs.try_emplace(std::string(utf8), std::move(runs));
    if (added) {
        m_glyphBytes += weight;
    }
    return it->second;
}

} // namespace kpx
