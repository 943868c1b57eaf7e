// The window of the "纸张" page.
#pragma once

#include "options/page_setup_paper.h"
#include "options/qt/form_page_widget.h"

class QComboBox;

namespace kpx {

class CPaperPageWidget : public FormPageWidget {
    Q_OBJECT

public:
    CPaperPageWidget(OptionPageHost& host, QWidget* parent = nullptr);

    CPaperPage& Logic() { return m_logic; }
    void Sync() override;

private:
    CPaperPage m_logic;
    QComboBox* m_sizes = nullptr;
    // The two orientation pictures share one place. Sync shows exactly one of them, chosen by
    // ShowsPortraitPicture().
    QWidget* m_portrait = nullptr;
    QWidget* m_landscape = nullptr;
};

} // namespace kpx
