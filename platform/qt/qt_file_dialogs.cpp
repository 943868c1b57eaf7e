// QFileDialog set up from the framework's options: filters, folder, name, extension, checks.
#include "platform/qt/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace kpx {

namespace {

QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void QtFileDialogs::Configure(QFileDialog& dialog, const FileDialogOptions& options, bool save) {
    // Qt's own dialog: its filters ignore the case of the files' upper-case extensions.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && options.fileMustExist ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && options.overwritePrompt));
    if (!options.title.empty())
        dialog.setWindowTitle(ToQt(options.title));
    QStringList filters;
    for (const FileFilter& f : ParseFileFilter(options.filter))
        filters << ToQt(NameFilterText(f));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!options.initialFolder.empty())
        dialog.setDirectory(ToQt(options.initialFolder));
    if (!options.fileName.empty())
        dialog.selectFile(ToQt(options.fileName));
    std::string_view ext = options.defaultExtension;
    if (!ext.empty() && ext.front() == '.')
        ext.remove_prefix(1);
    dialog.setDefaultSuffix(ToQt(ext));
}

std::optional<std::string> QtFileDialogs::Run(const FileDialogOptions& options, bool save) {
    QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    QFileDialog dialog(owner);
    Configure(dialog, options, save);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.front().toStdString();
}

std::optional<std::string> QtFileDialogs::OpenFile(const FileDialogOptions& options) {
    return Run(options, false);
}

std::optional<std::string> QtFileDialogs::SaveFile(const FileDialogOptions& options) {
    return Run(options, true);
}

std::optional<std::string> QtFileDialogs::ChooseFolder(std::string_view title,
                                                       std::string_view initialFolder) {
    QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    const QString folder = QFileDialog::getExistingDirectory(
        owner, ToQt(title), ToQt(initialFolder),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return std::nullopt;
    return folder.toStdString();
}

} // namespace kpx
