// The image-export options without their window: the aspect ratio and its spin arrows.
#pragma once

namespace kpx {

enum : int { kExportBlackWhite = 0, kExportColour = 1 };

inline constexpr unsigned kExportRatioMin = 10;
inline constexpr unsigned kExportRatioMax = 1000;
inline constexpr unsigned kExportRatioDefault = 150;

// The spin position of a ratio (ratio / 10) and the ratio an arrow step gives: the position
// moved by delta, kept within 1..100, times 10. A typed 155 sits at position 15.
int ExportSpinPosition(unsigned ratio);
unsigned ExportRatioAfterSpin(unsigned ratio, int delta);

// The height-to-width factor of the picture.
inline double ExportFactor(unsigned ratio) {
    return ratio / 100.0;
}

} // namespace kpx
