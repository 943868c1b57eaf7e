// The rules of the print option pages.
#include "options/print_option_rules.h"

#include "record/settings_records.h"

namespace kpx {

// Pure rules with no dialog state: layout 1 forces Q-s and s-lgt, layout 2 forces s-lgt and s-lgQ,
// and layout 3 forces all three.
std::array<bool, kCurveCheckCount> ForcedCurveChecks(int layout) {
    switch (layout) {
    case 1:
        return {true, true, false};
    case 2:
        return {false, true, true};
    case 3:
        return {true, true, true};
    default:
        return {false, false, false};
    }
}

int ZeroMinuteRowsForTitle(int titleIndex) {
    // The phrase may appear anywhere in the title's text.
    return ReportTitle(titleIndex).find("复合地基") != std::string_view::npos ? 1 : 0;
}

std::string AnnotationGroupTitle() {
    return "\"试验:       校核: \" 标注:";
}

} // namespace kpx
