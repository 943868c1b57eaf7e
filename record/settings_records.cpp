// Safe views of the stored presentation settings.
#include "record/settings_records.h"

namespace kpx {

std::string_view ReportTitle(int index) {
    if (index < 0 || index >= kReportTitleCount)
        index = 0;
    return kReportTitles[static_cast<std::size_t>(index)];
}

int UsableLength(int length) {
    return length > 0 ? length : 1;
}

} // namespace kpx
