// The window of the "常规" page.
#pragma once

#include "options/general_page.h"
#include "options/qt/form_page_widget.h"

namespace kpx {

// Joins the general options logic, held by value so it lives exactly as long as the window, to the
// controls built in the constructor.
class CGeneralInfoDialogWidget : public FormPageWidget {
    Q_OBJECT

public:
    CGeneralInfoDialogWidget(OptionPageHost& host, QWidget* parent = nullptr);

    CGeneralInfoDialog& Logic() { return m_logic; }
    void Sync() override;

private:
    CGeneralInfoDialog m_logic;
    QCheckBox* m_extended = nullptr;
};

} // namespace kpx
