// The page factories, filled by the pages' static initialisers.
#include "options/qt/option_page_registry.h"

#include <array>

#include "options/qt/option_page_widget.h"

namespace kpx {

namespace {

// A function-local table, so that registrations from other files' initialisers find it made.
std::array<OptionPageFactory, kOptionPageCount>& Factories() {
    static std::array<OptionPageFactory, kOptionPageCount> factories;
    return factories;
}

} // namespace

bool RegisterOptionPage(OptionPageId page, OptionPageFactory factory) {
    if (page >= 0 && page < kOptionPageCount) {
        Factories()[page] = std::move(factory);
    }
    return true;
}

OptionPageFactory RegisteredOptionPage(OptionPageId page) {
    if (page < 0 || page >= kOptionPageCount) {
        return {};
    }
    return Factories()[page];
}

} // namespace kpx
