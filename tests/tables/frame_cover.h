// Where a printed page's lines run: per fixed x (vertical) or y (horizontal) the pixel runs
// they cover, joined where they meet, and the strokes drawn, for the tests of whole-line frames.
#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "tests/tables/printed_boxes.h"

namespace kpx::test {

struct FrameCover {
    std::map<int, std::vector<std::pair<int, int>>> down, across;
    int strokes = 0;
};

// The lines of the page between top and bottom (vertical ones crossing it, horizontal ones
// below top and at most bottom).
inline FrameCover CoverOf(const PrintedPage& page, int top, int bottom) {
    FrameCover cover;
    auto add = [](std::vector<std::pair<int, int>>& runs, int a, int b) {
        runs.push_back({std::min(a, b), std::max(a, b)});
        std::sort(runs.begin(), runs.end());
        std::vector<std::pair<int, int>> joined;
        for (const auto& r : runs) {
            if (!joined.empty() && r.first <= joined.back().second + 1) {
                joined.back().second = std::max(joined.back().second, r.second);
            } else {
                joined.push_back(r);
            }
        }
        runs = joined;
    };
    for (const Segment& s : page.lines) {
        if (s.x0 == s.x1 && std::max(s.y0, s.y1) > top && std::min(s.y0, s.y1) < bottom) {
            add(cover.down[s.x0], s.y0, s.y1);
            ++cover.strokes;
        } else if (s.y0 == s.y1 && s.y0 > top && s.y0 <= bottom) {
            add(cover.across[s.y0], s.x0, s.x1);
            ++cover.strokes;
        }
    }
    return cover;
}

} // namespace kpx::test
