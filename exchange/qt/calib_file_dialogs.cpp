// The calibration tool's open dialog.
#include "exchange/qt/calib_file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/qt/chinese_file_columns.h"
#include "platform/qt/qt_file_dialogs.h"

namespace kpx {

std::optional<std::string> CalibFileDialogs::OpenFile(const FileDialogOptions& options) {
    // The cast singles out the Qt dialogs; any other implementation handles the request unchanged.
    if (!dynamic_cast<QtFileDialogs*>(&m_dialogs))
        return m_dialogs.OpenFile(options);
    QFileDialog dialog(m_owner);
    QtFileDialogs::Configure(dialog, options, false);
    UseChineseFileColumns(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A cancel and an empty selection both give no path; otherwise only the first selected file
    // counts, as UTF-8.
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.front().toStdString();
}

} // namespace kpx
