// Qt fonts for LOGFONT descriptions at device sizes, built once and shared by every QtDc.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <memory>

#include "platform/dc_types.h"
#include "platform/qt/qt_text_cache.h"

namespace kpx {

struct QtFontEntry {
    QFont font;
    QFontMetricsF metrics{QFont()};
    TextMetric tm; // device pixels
    // Shaping results belong to the font and go with it, before the application does.
    mutable QtTextCache texts;
};

// deviceHeight: the LogFont height mapped to device pixels with its sign (0: the default
// size, 12 points at dpiY); deviceWidth: the mapped width, 0 for the natural one.
// Negative heights are the em; positive ones the cell (ascent + descent). Faces standing in
// for the Chinese Windows fonts report the em-box metrics of those fonts (cell = em, no
// leading, average width em / 2) so that layouts keep their proportions.
// GUI thread only.
std::shared_ptr<const QtFontEntry> QtFontFor(const LogFont& font, int deviceHeight, int deviceWidth,
                                             int dpiY);

} // namespace kpx
