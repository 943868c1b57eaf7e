// The window of the "页眉页脚" page.
#pragma once

#include "options/page_setup_header_footer.h"
#include "options/qt/form_page_widget.h"

namespace kpx {

// Holds the header/footer logic by value and keeps the two checks and two boxes that Sync updates;
// all four pointers stay null until the constructor builds the controls.
class CHeaderFooterPageWidget : public FormPageWidget {
    Q_OBJECT

public:
    CHeaderFooterPageWidget(OptionPageHost& host, QWidget* parent = nullptr);

    CHeaderFooterPage& Logic() { return m_logic; }
    void Sync() override;

private:
    CHeaderFooterPage m_logic;
    QCheckBox* m_headerCheck = nullptr;
    QCheckBox* m_footerCheck = nullptr;
    QLineEdit* m_header = nullptr;
    QLineEdit* m_footer = nullptr;
};

} // namespace kpx
