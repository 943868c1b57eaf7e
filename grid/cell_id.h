// Cell addresses and rectangles of cells.
#pragma once

#include <cstdint>

namespace kpx {

// (-1, -1) is no cell. Validity against the counts is the grid's question.
struct CCellID {
    int row = -1;
    int col = -1;

    constexpr CCellID() = default;
    constexpr CCellID(int r, int c) : row(r), col(c) {}
    constexpr bool IsValid() const { return row >= 0 && col >= 0; }
    friend constexpr bool operator==(const CCellID&, const CCellID&) = default;
};

struct CCellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;

    constexpr CCellRange() = default;
    constexpr CCellRange(int r0, int c0, int r1, int c1)
        : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
    constexpr int GetMinRow() const { return minRow; }
    constexpr int GetMinCol() const { return minCol; }
    constexpr int GetMaxRow() const { return maxRow; }
    constexpr int GetMaxCol() const { return maxCol; }
    constexpr bool InRange(int row, int col) const {
        return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
    }
    friend constexpr bool operator==(const CCellRange&, const CCellRange&) = default;
};

// The key of a cell in the selected-cell sets: MAKELONG(row, column).
constexpr std::uint32_t CellKey(int row, int col) {
    return (static_cast<std::uint32_t>(row) & 0xFFFFu) |
           ((static_cast<std::uint32_t>(col) & 0xFFFFu) << 16);
}

} // namespace kpx
