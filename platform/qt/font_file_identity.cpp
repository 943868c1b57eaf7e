/*
 * Turns fontconfig's view of the installed fonts into text that can be compared. FontFileIdentity
 * lists the files and face indexes behind one family, and FontConfigIdentity lists the
 * configuration files fontconfig read. Both rely on FileStamp, which tags a path with its size and
 * modification time, so a file rewritten in place changes the text even when its path stays the
 * same.
 */
#include "platform/qt/font_file_identity.h"

#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace kpx {

namespace {

QString FileStamp(const char* path) {
    struct stat st {};
    // A path that cannot be stat'ed gives an empty stamp. FontFileIdentity then leaves that face
    // out, while FontConfigIdentity still joins the empty part.
    if (stat(path, &st) != 0) {
        return {};
    }
    // Joined, not formatted: a path may hold "%1".
    return QString::fromUtf8(path) + QLatin1Char(':') +
           QString::number(static_cast<qint64>(st.st_size)) + QLatin1Char(':') +
           QString::number(static_cast<qint64>(st.st_mtim.tv_sec)) + QLatin1Char('.') +
           QString::number(static_cast<qint64>(st.st_mtim.tv_nsec));
}

} // namespace

QString FontConfigIdentity() {
    QStringList parts;
    // nullptr asks fontconfig for its current configuration.
    if (FcStrList* files = FcConfigGetConfigFiles(nullptr)) {
        while (FcChar8* file = FcStrListNext(files)) {
            parts << FileStamp(reinterpret_cast<const char*>(file));
        }
        FcStrListDone(files);
    }
    return parts.join(QLatin1Char(';'));
}

QString FontFileIdentity(const QString& family) {
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    QStringList parts;
    // The null check in the condition also covers a failed listing, which then gives an empty
    // text.
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        const QString stamp = FileStamp(reinterpret_cast<const char*>(file));
        if (!stamp.isEmpty()) {
            parts << stamp + QLatin1Char('#') + QString::number(index);
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    // Sorted so that the order in which fontconfig lists the faces cannot change the text.
    parts.sort();
    return parts.join(QLatin1Char(';'));
}

} // namespace kpx
