// The paper sizes of the page setup's list, and finding the entry of a size.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace kpx {

struct PaperSize {
    const char* text;
    int width; // mm, portrait
    int height;
};

// Entries 0 to 5 name a size; the last entry keeps the size the user typed.
inline constexpr int kCustomPaperEntry = 6;
inline constexpr char kCustomPaperText[] = "自定义大小(有的打印机可能不支持)";

std::span<const PaperSize> PaperSizes();
// The list's seven texts in index order.
std::vector<std::string> PaperListTexts();

// The first entry whose portrait size is (width, height), or (height, width) when landscape
// (orientation 1); the custom entry when none is.
int FindPaperEntry(int widthMm, int heightMm, int orientation);

struct PaperMm {
    int width;
    int height;
};
// An entry's size for the orientation (exchanged when landscape); entries outside 0..5 give
// nothing to change, so the caller keeps its size.
bool PaperEntrySize(int entry, int orientation, PaperMm& size);

} // namespace kpx
