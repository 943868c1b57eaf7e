// Qt fonts for LOGFONT descriptions at device sizes, built once and shared by every QtDc.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dc_types.h"
#include "platform/qt/qt_text_cache.h"

namespace kpx {

struct QtFontEntry {
    // The font drawn with: at scale s its pixel size is s times the scale-1 font's.
    QFont font;
    // Measuring is the scale-1 font's at every scale, in device units.
    QFontMetricsF metrics{QFont()};
    TextMetric tm; // device units
    // Shaping results belong to the font and go with it, before the application does. At
    // scale 1 the widths and the glyphs; at another scale the glyphs in physical pixels.
    mutable QtTextCache texts;
    // At a scale other than 1: that scale and the scale-1 entry, which measures and lays out.
    double scale = 1.0;
    std::shared_ptr<const QtFontEntry> base;

    // The entry that measures: the scale-1 one.
    const QtFontEntry& Measuring() const { return base ? *base : *this; }
    // A raw font of the scale-1 layout at this entry's scale (kept, so that all the texts of
    // the font share one glyph cache).
    QRawFont ScaledRawFont(const QRawFont& unscaled) const;

private:
    mutable std::vector<std::pair<QRawFont, QRawFont>> m_scaledRawFonts;
};

// deviceHeight: the LogFont height mapped to device pixels with its sign (0: the default
// size, 12 points at dpiY); deviceWidth: the mapped width, 0 for the natural one.
// Negative heights are the em; positive ones the cell (ascent + descent). Faces standing in
// for the Chinese Windows fonts report the em-box metrics of those fonts (cell = em, no
// leading, average width em / 2) so that layouts keep their proportions.
// scale: physical pixels per device unit; the entry draws at that many times the size and
// measures as at scale 1 (entries are kept per scale). GUI thread only.
std::shared_ptr<const QtFontEntry> QtFontFor(const LogFont& font, int deviceHeight, int deviceWidth,
                                             int dpiY, double scale = 1.0);

} // namespace kpx
