// The paper sizes of the page setup's list.
#include "options/paper_table.h"

namespace kpx {

namespace {

// Portrait width and height in millimetres; each row's index is its list entry, and
// kCustomPaperEntry is the index just past the last row.
constexpr PaperSize kPapers[] = {
    {"B4 图纸(有的打印机可能不支持)", 250, 354},
    {"A4 图纸", 210, 297},
    {"16 开纸(有的打印机可能不支持)", 184, 260},
    {"B5 图纸", 182, 257},
    {"信封B5", 176, 250},
    {"信封C5", 162, 229},
};

} // namespace

std::span<const PaperSize> PaperSizes() {
    return kPapers;
}

// The custom text is appended after the six sizes, so its index equals kCustomPaperEntry.
std::vector<std::string> PaperListTexts() {
    std::vector<std::string> texts;
    for (const PaperSize& p : kPapers)
        texts.emplace_back(p.text);
    texts.emplace_back(kCustomPaperText);
    return texts;
}

// Landscape exchanges each listed size before comparing: 297 x 210 in landscape matches A4, entry
// 1. Any orientation other than 1 compares as portrait.
int FindPaperEntry(int widthMm, int heightMm, int orientation) {
    const bool landscape = orientation == 1;
    for (int i = 0; i < kCustomPaperEntry; ++i) {
        const PaperSize& p = kPapers[i];
        const int w = landscape ? p.height : p.width;
        const int h = landscape ? p.width : p.height;
        if (w == widthMm && h == heightMm)
            return i;
    }
    return kCustomPaperEntry;
}

// On false, size is left untouched.
bool PaperEntrySize(int entry, int orientation, PaperMm& size) {
    if (entry < 0 || entry >= kCustomPaperEntry)
        return false;
    const PaperSize& p = kPapers[entry];
    size = orientation == 1 ? PaperMm{p.height, p.width} : PaperMm{p.width, p.height};
    return true;
}

} // namespace kpx
