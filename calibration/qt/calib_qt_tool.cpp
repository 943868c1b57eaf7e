// The calibration-table tool opened by the document's command.
#include "calibration/qt/calib_qt_tool.h"

#include <QApplication>

#include "calibration/qt/calib_tool_dlg.h"

namespace kpx {

QtCalibrationTool::QtCalibrationTool(Prompt& prompt, FileDialogs& dialogs, QWidget* owner)
    : m_prompt(prompt), m_dialogs(dialogs), m_owner(owner) {}

void QtCalibrationTool::Open(const std::string& folder) {
    // QPointer becomes null once the owner is destroyed, so the dialog then falls back to the
    // active window as its parent.
    QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    CLvDingToolDlg dialog(folder, m_prompt, m_dialogs, owner);
    // The dialog lives on the stack for this one run. A runner, when set, replaces exec(), and its
    // result is not used.
    if (m_runner)
        m_runner(dialog);
    else
        dialog.exec();
}

} // namespace kpx
