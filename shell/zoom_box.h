// The zoom box's entries and selection, without the widget.
#pragma once

#include <array>
#include <string_view>

namespace kpx {

inline constexpr std::array<std::string_view, 8> kZoomEntries = {
    "50%", "100%", "150%", "200%", "300%", "400%", "800%", "适合窗口"};
inline constexpr int kZoomFitEntry = 7; // selected at creation

// The number at the start of an entry divided by 100; 0 when it starts with none.
double ZoomFactorOf(std::string_view entry);

class ZoomBox {
public:
    // The factor of the selected entry; 0 for "适合窗口" and when nothing is selected.
    double GetZoom() const;
    // Selects the first entry whose factor equals factor exactly; none: the selection stays.
    // True when an entry matched.
    bool SetZoom(double factor);

    int Selection() const { return m_selection; } // -1 for none
    void Select(int index);                       // the user's pick; out of range selects none

private:
    int m_selection = kZoomFitEntry;
};

} // namespace kpx
