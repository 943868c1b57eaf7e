#include "platform/qt/font_file_identity.h"

#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace kpx {

QString FontFileIdentity(const QString& family) {
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    QStringList parts;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        struct stat st {};
        if (stat(reinterpret_cast<const char*>(file), &st) != 0) {
            continue;
        }
        parts << QStringLiteral("%1:%2:%3:%4.%5")
                     .arg(QString::fromUtf8(reinterpret_cast<const char*>(file)))
                     .arg(index)
                     .arg(static_cast<qint64>(st.st_size))
                     .arg(static_cast<qint64>(st.st_mtim.tv_sec))
                     .arg(static_cast<qint64>(st.st_mtim.tv_nsec));
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    parts.sort();
    return parts.join(QLatin1Char(';'));
}

} // namespace kpx
