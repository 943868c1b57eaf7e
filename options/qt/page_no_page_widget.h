// The window of the "页码" page.
#pragma once

#include "options/page_setup_page_no.h"
#include "options/qt/form_page_widget.h"

class QComboBox;

namespace kpx {

// Builds the page-number controls, sends each change to m_logic, and in Sync writes m_logic's
// state back.
class CPageNoPageWidget : public FormPageWidget {
    Q_OBJECT

public:
    CPageNoPageWidget(OptionPageHost& host, QWidget* parent = nullptr);

    CPageNoPage& Logic() { return m_logic; }
    void Sync() override;
    PageUpDown* FirstSpin() const { return m_firstSpin; }
    PageUpDown* TotalSpin() const { return m_totalSpin; }

private:
    // The logic is a member: it lives and dies with the widget, which passes its address to
    // SetLogic.
    CPageNoPage m_logic;
    QComboBox* m_formats = nullptr;
    QComboBox* m_positions = nullptr;
    QLineEdit* m_total = nullptr;
    PageUpDown* m_firstSpin = nullptr;
    PageUpDown* m_totalSpin = nullptr;
};

} // namespace kpx
