// File dialogs on QFileDialog.
#pragma once

#include <QPointer>

#include "platform/file_dialog.h"

#include <QFileDialog>
#include <QString>

class QWidget;

namespace kpx {

// QFileDialog that refuses, staying open, a file name in a folder that does not exist when
// the path must exist (Qt's own dialog takes any name in save mode).
class CheckedFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit CheckedFileDialog(QWidget* parent = nullptr) : QFileDialog(parent) {}
    void SetPathMustExist(bool on) { m_pathMustExist = on; }
    void accept() override;

private:
    bool m_pathMustExist = false;
};

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* owner = nullptr) : m_owner(owner) {}

    void SetOwner(QWidget* owner) { m_owner = owner; }

    std::optional<std::string> OpenFile(const FileDialogOptions& options) override;
    std::optional<std::string> SaveFile(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseFolder(std::string_view title,
                                            std::string_view initialFolder) override;

    // Sets up a dialog as OpenFile or SaveFile would show it; for dialogs that add widgets
    // of their own, and for tests.
    static void Configure(QFileDialog& dialog, const FileDialogOptions& options, bool save);
    // Sets up a dialog as ChooseFolder shows it: folders only, titled "选择文件夹" unless a
    // title is given, confirmed with "选择".
    static void ConfigureFolder(QFileDialog& dialog, std::string_view title,
                                std::string_view initialFolder);

    // The text a save dialog shows, staying open, for a path whose folder does not exist.
    static QString MissingFolderText(const QString& path);

private:
    std::optional<std::string> Run(const FileDialogOptions& options, bool save);

    QPointer<QWidget> m_owner;
};

} // namespace kpx
