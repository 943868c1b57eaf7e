// Icons and type names for the file dialogs' lists from a file's kind and extension alone.
#pragma once

#include <QFileIconProvider>

class QFileDialog;

namespace kpx {

// Qt's own provider reads a file to guess its type, and that read never returns on some
// files (/proc/kmsg, a FIFO): the dialog would hang with the program behind it.
class FileKindIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The one provider every file dialog shares; it lives as long as the program.
FileKindIconProvider& FileKindIcons();

// For a dialog set up with DontUseNativeDialog, before it is shown.
void UseFileKindIcons(QFileDialog& dialog);

} // namespace kpx
