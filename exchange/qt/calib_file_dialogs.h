// The calibration tool's file dialogs: the open dialog lists the folder as the program's own
// open dialog does (Chinese titles, sizes, types and dates, every column whole). Dialogs
// other than Qt's, as tests script them, are used as they are.
#pragma once

#include <QPointer>

#include "platform/file_dialog.h"

class QWidget;

namespace kpx {

class CalibFileDialogs : public FileDialogs {
public:
    CalibFileDialogs(FileDialogs& dialogs, QWidget* owner) : m_dialogs(dialogs), m_owner(owner) {}

    std::optional<std::string> OpenFile(const FileDialogOptions& options) override;
    std::optional<std::string> SaveFile(const FileDialogOptions& options) override {
        return m_dialogs.SaveFile(options);
    }
    std::optional<std::string> ChooseFolder(std::string_view title,
                                            std::string_view initialFolder) override {
        return m_dialogs.ChooseFolder(title, initialFolder);
    }

private:
    FileDialogs& m_dialogs;
    QPointer<QWidget> m_owner;
};

} // namespace kpx
