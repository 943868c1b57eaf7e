// A list box's dropped list wide enough for its longest entry.
#pragma once

#include <functional>

class QComboBox;
class QString;

namespace kpx {

// The popup at least as wide as the widest entry (measured by itemWidth, or as plain text in
// the list's font) with the scroll bar beside it, and never narrower than the box. Call it
// again when the entries change.
void FitPopupToEntries(QComboBox* box,
                       const std::function<int(const QString&)>& itemWidth = nullptr);

} // namespace kpx
