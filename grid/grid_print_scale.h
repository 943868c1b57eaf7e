// Integer scaling for printing grids, safe against the zero sizes a grid can have: a zero
// print width, a zero row height, a zero column width.
#pragma once

namespace kpx {

// value * numerator / denominator in integer arithmetic (truncated toward zero, 64-bit
// intermediate); 0 when the denominator is not positive.
int ScaleToPaper(int value, int numerator, int denominator);

// How many units of size fit into extent; 0 when size is not positive.
int CountThatFits(int extent, int size);

// ceil(count / perPage); 0 pages when perPage is not positive or nothing is to print.
int PagesFor(int count, int perPage);

} // namespace kpx
