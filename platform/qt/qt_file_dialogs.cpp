// QFileDialog set up from the framework's options: filters, folder, name, extension, checks.
#include "platform/qt/qt_file_dialogs.h"

#include "platform/qt/chinese_file_columns.h"
#include "platform/qt/file_kind_icons.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace kpx {

namespace {

// Converts by explicit length, so the view needs no terminating null and keeps any embedded null
// bytes.
QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// The path is shown with the platform's native separators (backslashes on Windows), on the line
// above the fixed message.
QString QtFileDialogs::MissingFolderText(const QString& path) {
    return QStringLiteral("%1\n路径不存在。\n请检查给出的路径是否正确。")
        .arg(QDir::toNativeSeparators(path));
}

void CheckedFileDialog::accept() {
    const QStringList files = selectedFiles();
    // Only a save with the flag set and something selected is checked, and only the first selected
    // file decides; open dialogs rely on their file mode instead.
    if (m_pathMustExist && acceptMode() == AcceptSave && !files.isEmpty()) {
        const QFileInfo chosen(files.front());
        // A folder typed as the name is entered by the dialog itself.
        if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
            QMessageBox::warning(this, windowTitle(),
                                 QtFileDialogs::MissingFolderText(files.front()));
            // Returning without the base accept keeps the dialog open, so the user can correct the
            // name after the warning.
            return;
        }
    }
    QFileDialog::accept();
}

void QtFileDialogs::Configure(QFileDialog& dialog, const FileDialogOptions& options, bool save) {
    // Qt's own dialog: its filters ignore the case of the files' upper-case extensions.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    UseFileKindIcons(dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A file that must exist applies only to opening; a save dialog always takes any name.
    dialog.setFileMode(!save && options.fileMustExist ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
    // Overwrite is confirmed only when saving with overwritePrompt set; an open dialog never asks.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && options.overwritePrompt));
    if (!options.title.empty())
        dialog.setWindowTitle(ToQt(options.title));
    QStringList filters;
    // Each parsed filter becomes one Qt name filter; when none parse, the dialog keeps Qt's
    // default filter.
    for (const FileFilter& f : ParseFileFilter(options.filter))
        filters << ToQt(NameFilterText(f));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!options.initialFolder.empty())
        dialog.setDirectory(ToQt(options.initialFolder));
    if (!options.fileName.empty())
        dialog.selectFile(ToQt(options.fileName));
    // One leading dot is dropped, e.g. ".txt" becomes "txt"; an empty extension sets an empty
    // suffix, so nothing is appended.
    std::string_view ext = options.defaultExtension;
    if (!ext.empty() && ext.front() == '.')
        ext.remove_prefix(1);
    dialog.setDefaultSuffix(ToQt(ext));
}

void QtFileDialogs::ConfigureFolder(QFileDialog& dialog, std::string_view title,
                                    std::string_view initialFolder) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    UseFileKindIcons(dialog);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(title.empty() ? QStringLiteral("选择文件夹") : ToQt(title));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    if (!initialFolder.empty())
        dialog.setDirectory(ToQt(initialFolder));
}

std::optional<std::string> QtFileDialogs::Run(const FileDialogOptions& options, bool save) {
    // The QPointer turns null once its widget is destroyed, and then the active window owns the
    // dialog; that may itself be null, leaving the dialog without a parent.
    QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    CheckedFileDialog dialog(owner);
    Configure(dialog, options, save);
    // Every dialog lists its folder as the program's open dialog does.
    UseChineseFileColumns(dialog);
    // This must come before exec, because accept reads the flag while the dialog runs.
    dialog.SetPathMustExist(options.pathMustExist);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    // The first selected path, converted to UTF-8; any further selections are dropped.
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
    QFileDialog dialog(owner);
    ConfigureFolder(dialog, title, initialFolder);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList folders = dialog.selectedFiles();
    // An empty selected path counts as a cancel, like no selection at all.
    if (folders.isEmpty() || folders.front().isEmpty())
        return std::nullopt;
    return folders.front().toStdString();
}

} // namespace kpx
