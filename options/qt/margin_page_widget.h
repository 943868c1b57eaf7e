// The window of the "页边距" page.
#pragma once

#include <array>

#include "options/page_setup_margin.h"
#include "options/qt/form_page_widget.h"

namespace kpx {

class CMarginPageWidget : public FormPageWidget {
    Q_OBJECT

public:
    CMarginPageWidget(OptionPageHost& host, QWidget* parent = nullptr);

    CMarginPage& Logic() { return m_logic; }
    void Sync() override;
    // Indexes m_spins with no bound check, so f must be a valid Field below kFieldCount.
    PageUpDown* Spin(CMarginPage::Field f) const { return m_spins[f]; }

private:
    CMarginPage m_logic;
    // One spin per field in Field order, null until the constructor has made them.
    std::array<PageUpDown*, CMarginPage::kFieldCount> m_spins{};
};

} // namespace kpx
