// What a printed page put where, in device pixels: each text's inked box (its line box, cut
// by the clip it was drawn with) and each frame line, and the checks that no text runs
// through a line or over another text.
#pragma once

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/recording_dc.h"

namespace kpx::test {

struct InkBox {
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0; // [left, right) x [top, bottom)
    int height = 0;                               // the font's cell height
    bool clipped = false;
    bool Empty() const { return left >= right || top >= bottom; }
};

// A line from one pixel to another (both ends counted).
struct Segment {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PrintedPage {
    std::vector<InkBox> texts;
    std::vector<Segment> lines;

    const InkBox* Find(const std::string& text) const {
        const auto at = std::find_if(texts.begin(), texts.end(),
                                     [&](const InkBox& b) { return b.text == text; });
        return at == texts.end() ? nullptr : &*at;
    }
};

inline PrintedPage ReadPage(const RecordingDc& dc) {
    PrintedPage page;
    for (const RecordingDc::TextRun& run : dc.TextRuns()) {
        const Rect shown = run.Shown();
        page.texts.push_back({run.text, shown.left, shown.top, shown.right, shown.bottom,
                              run.height, run.clip.has_value()});
    }
    for (const std::string& line : dc.Log()) {
        if (Segment s;
            std::sscanf(line.c_str(), "Line (%d,%d)-(%d,%d)", &s.x0, &s.y0, &s.x1, &s.y1) == 4) {
            page.lines.push_back(s);
        } else if (int l = 0, t = 0, r = 0, b = 0;
                   std::sscanf(line.c_str(), "Rectangle [%d,%d,%d,%d)", &l, &t, &r, &b) == 4) {
            page.lines.push_back({l, t, r - 1, t});
            page.lines.push_back({l, b - 1, r - 1, b - 1});
            page.lines.push_back({l, t, l, b - 1});
            page.lines.push_back({r - 1, t, r - 1, b - 1});
        }
    }
    return page;
}

// A line that passes through a text's box, not just along its edge.
inline bool Crosses(const Segment& s, const InkBox& b) {
    if (b.Empty()) {
        return false;
    }
    if (s.x0 == s.x1) {
        const int y0 = std::min(s.y0, s.y1), y1 = std::max(s.y0, s.y1);
        return b.left < s.x0 && s.x0 < b.right - 1 && y0 < b.bottom - 1 && y1 > b.top;
    }
    if (s.y0 == s.y1) {
        const int x0 = std::min(s.x0, s.x1), x1 = std::max(s.x0, s.x1);
        return b.top < s.y0 && s.y0 < b.bottom - 1 && x0 < b.right - 1 && x1 > b.left;
    }
    return false;
}

inline bool Overlap(const InkBox& a, const InkBox& b) {
    return !a.Empty() && !b.Empty() && std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Every text that runs through a line or over another text, one line each.
inline std::vector<std::string> Spills(const PrintedPage& page) {
    std::vector<std::string> found;
    auto where = [](const InkBox& b) {
        std::ostringstream os;
        os << '"' << b.text << "\" [" << b.left << ',' << b.top << ',' << b.right << ',' << b.bottom
           << ')';
        return os.str();
    };
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        const InkBox& b = page.texts[i];
        for (const Segment& s : page.lines) {
            if (Crosses(s, b)) {
                std::ostringstream os;
                os << where(b) << " crosses the line (" << s.x0 << ',' << s.y0 << ")-(" << s.x1
                   << ',' << s.y1 << ')';
                found.push_back(os.str());
                break;
            }
        }
        for (std::size_t j = i + 1; j < page.texts.size(); ++j) {
            if (Overlap(b, page.texts[j])) {
                found.push_back(where(b) + " overprints " + where(page.texts[j]));
            }
        }
    }
    return found;
}

} // namespace kpx::test
