// The zoom box's entries as factors and its selection.
#include "shell/zoom_box.h"

#include <cctype>
#include <charconv>
#include <string>

namespace kpx {

double ZoomFactorOf(std::string_view entry) {
    // The leading decimal number, as atof reads it; from_chars keeps the C locale.
    std::size_t i = 0;
    while (i < entry.size() && std::isspace(static_cast<unsigned char>(entry[i])))
        ++i;
    double value = 0;
    const auto r = std::from_chars(entry.data() + i, entry.data() + entry.size(), value);
    if (r.ec != std::errc())
        return 0;
    return value / 100;
}

double ZoomBox::GetZoom() const {
    if (m_selection < 0 || m_selection >= static_cast<int>(kZoomEntries.size()))
        return 0;
    return ZoomFactorOf(kZoomEntries[static_cast<std::size_t>(m_selection)]);
}

bool ZoomBox::SetZoom(double factor) {
    for (std::size_t i = 0; i < kZoomEntries.size(); ++i) {
        if (ZoomFactorOf(kZoomEntries[i]) == factor) {
            m_selection = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void ZoomBox::Select(int index) {
    m_selection = (index >= 0 && index < static_cast<int>(kZoomEntries.size())) ? index : -1;
}

} // namespace kpx
