// The window of the "常规" page.
#include "options/qt/general_page_widget.h"

#include <QCheckBox>

#include "options/qt/option_page_registry.h"

namespace kpx {

namespace {

// Runs at static initialisation, so the factory for kPageGeneral is in the registry before the
// dialog builds its pages; the bool itself is never read.
const bool registered = RegisterOptionPage(
    kPageGeneral, [](OptionPageHost& host, QWidget* parent) -> std::unique_ptr<OptionPageWidget> {
        return std::make_unique<CGeneralInfoDialogWidget>(host, parent);
    });

} // namespace

CGeneralInfoDialogWidget::CGeneralInfoDialogWidget(OptionPageHost& host, QWidget* parent)
    : FormPageWidget(host, parent), m_logic(host) {
    // m_logic is a member already built when this body runs, so the base can send the handlers of
    // the controls made below through it.
    SetLogic(&m_logic);
    using G = CGeneralInfoDialog;
    Label("率定表文件位置：", 7, 10, 100);
    // numeric is false for both path boxes, unlike the default, since they hold file locations
    // rather than numbers.
    BoxEdit(G::kCalibrationBox, 7, 22, 196, 13, false);
    // Both browse buttons call the one OnBrowse, told apart only by the id passed in.
    Button(G::kCalibrationBrowse, "浏  览", 208, 22, 44, 13,
           [this] { m_logic.OnBrowse(G::kCalibrationBrowse); });
    Label("数据文件位置：", 7, 44, 100);
    BoxEdit(G::kTestFileBox, 7, 56, 196, 13, false);
    Button(G::kTestFileBrowse, "浏 览", 208, 56, 44, 13,
           [this] { m_logic.OnBrowse(G::kTestFileBrowse); });
    // The check is the only control Sync writes, so its pointer is kept; the box texts are left to
    // the logic.
    m_extended = Check(G::kExtendedCheck, "扩充数据显示选项", 7, 84, 120,
                       [this](bool on) { m_logic.OnExtendedCheck(on); });
    Button(G::kRestoreButton, "恢复默认值", 192, 124, 60, 14,
           [this] { m_logic.OnRestoreDefaults(); });
}

void CGeneralInfoDialogWidget::Sync() {
    ExchangeGuard guard(Exchange());
    // While guard lives the page counts as writing its own controls, so a toggle from setChecked
    // is not sent back through Handle as a user click.
    m_extended->setChecked(m_logic.ExtendedChecked());
}

} // namespace kpx
