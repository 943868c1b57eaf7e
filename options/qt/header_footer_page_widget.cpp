// The window of the "页眉页脚" page.
#include "options/qt/header_footer_page_widget.h"

#include <QCheckBox>
#include <QLineEdit>

#include "options/qt/option_page_registry.h"

namespace kpx {

namespace {

// Registers the header/footer page's window at static initialisation, before the dialog asks for
// its pages.
const bool registered = RegisterOptionPage(
    kPageHeaderFooter,
    [](OptionPageHost& host, QWidget* parent) -> std::unique_ptr<OptionPageWidget> {
        return std::make_unique<CHeaderFooterPageWidget>(host, parent);
    });

} // namespace

CHeaderFooterPageWidget::CHeaderFooterPageWidget(OptionPageHost& host, QWidget* parent)
    : FormPageWidget(host, parent), m_logic(host) {
    SetLogic(&m_logic);
    SetShowsPreview(true);
    // Both checks share OnCheck and are told apart by the id passed; the leading space belongs to
    // the caption text.
    m_headerCheck = Check(CHeaderFooterPage::kHeaderCheck, " 打印页眉", 7, 10, 90, [this](bool on) {
        m_logic.OnCheck(CHeaderFooterPage::kHeaderCheck, on);
    });
    Label("页眉:", 7, 30, 22);
    // The box pointers are kept only so Sync can enable or disable them; their text is written by
    // the logic.
    m_header = BoxEdit(CHeaderFooterPage::kHeaderBox, 30, 28, 125, 12, false);
    m_footerCheck = Check(CHeaderFooterPage::kFooterCheck, " 打印页脚", 7, 56, 90, [this](bool on) {
        m_logic.OnCheck(CHeaderFooterPage::kFooterCheck, on);
    });
    Label("页脚:", 7, 76, 22);
    m_footer = BoxEdit(CHeaderFooterPage::kFooterBox, 30, 74, 125, 12, false);
}

void CHeaderFooterPageWidget::Sync() {
    // The guard keeps setChecked and setEnabled from being taken as user changes.
    ExchangeGuard guard(Exchange());
    m_headerCheck->setChecked(m_logic.PrintsHeader());
    m_footerCheck->setChecked(m_logic.PrintsFooter());
    // Each box follows its check: with the header check off, the header box is disabled but keeps
    // its text.
    m_header->setEnabled(m_logic.PrintsHeader());
    m_footer->setEnabled(m_logic.PrintsFooter());
}

} // namespace kpx
