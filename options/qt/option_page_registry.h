// Which window each options page has: the factories of the eleven pages, by OptionPageId.
//
// A page's .cpp registers its window once, at static initialisation:
//
//     namespace { const bool registered = kpx::RegisterOptionPage(
//         kpx::kPagePaper, [](kpx::OptionPageHost& host, QWidget* parent)
//             -> std::unique_ptr<kpx::OptionPageWidget> {
//             return std::make_unique<CPaperPageWidget>(host, parent); }); }
//
// kpx_options_qt is linked whole (options/qt/CMakeLists.txt), so every registering file is in
// each program. The group placeholder CRootPage is the dialog's own. A page without a
// registered window shows an empty page.
#pragma once

#include <functional>
#include <memory>

#include "options/option_tree.h"

class QWidget;

namespace kpx {

class OptionPageHost;
class OptionPageWidget;

using OptionPageFactory =
    std::function<std::unique_ptr<OptionPageWidget>(OptionPageHost& host, QWidget* parent)>;

// Registers (or replaces) the window of a page; returns true, for a static initialiser.
bool RegisterOptionPage(OptionPageId page, OptionPageFactory factory);
// The registered factory of a page; empty when none is.
OptionPageFactory RegisteredOptionPage(OptionPageId page);

} // namespace kpx
