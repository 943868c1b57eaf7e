// Icons and type names for the file dialogs' lists from a file's kind and extension alone.
#include "platform/qt/file_kind_icons.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kpx {

QIcon FileKindIconProvider::icon(const QFileInfo& info) const {
    return icon(info.isDir() ? Folder : File);
}

QString FileKindIconProvider::type(const QFileInfo& info) const {
    if (info.isDir())
        return QStringLiteral("文件夹");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
}

FileKindIconProvider& FileKindIcons() {
    // Never destroyed: a dialog's background lister may still ask it while the program ends.
    static auto* provider = new FileKindIconProvider;
    return *provider;
}

void UseFileKindIcons(QFileDialog& dialog) {
    dialog.setIconProvider(&FileKindIcons());
}

} // namespace kpx
