// CRootPage: the one page every group item shows, a hint to pick a sub-item.
#pragma once

#include "options/qt/option_page_widget.h"

namespace kpx {

class CRootPage : public OptionPageWidget {
    Q_OBJECT

public:
    CRootPage(OptionPageHost& host, QWidget* parent = nullptr);
};

} // namespace kpx
