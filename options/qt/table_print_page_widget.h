// The window of the "表格部分" page.
#pragma once

#include <array>

#include "options/print_option_table.h"
#include "options/qt/form_page_widget.h"

class QComboBox;

namespace kpx {

class CTablePrintOptionWidget : public FormPageWidget {
    Q_OBJECT

public:
    CTablePrintOptionWidget(OptionPageHost& host, QWidget* parent = nullptr);

    CTablePrintOption& Logic() { return m_logic; }
    void Sync() override;

private:
    // The option state this page edits, owned by the widget and handed out by reference through
    // Logic().
    CTablePrintOption m_logic;
    // One check box per entry of CTablePrintOption::kChecks, so the array's length follows that
    // list; every slot starts null.
    std::array<QCheckBox*, CTablePrintOption::kChecks.size()> m_checks{};
    QComboBox* m_titles = nullptr;
};

} // namespace kpx
