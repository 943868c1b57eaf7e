// Resolution of face names to installed families, cached per role.
#include "platform/qt/app_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <array>

namespace kpx {

namespace {

constexpr std::size_t kRoles = 6;

std::array<QString, kRoles>& RoleCache() {
    static std::array<QString, kRoles> cache;
    return cache;
}

std::array<bool, kRoles>& RoleResolved() {
    static std::array<bool, kRoles> resolved{};
    return resolved;
}

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QString InstalledFamily(FaceRole role) {
    const auto i = static_cast<std::size_t>(role);
    if (!RoleResolved()[i]) {
        for (std::string_view candidate : RoleCandidates(role)) {
            if (QFontDatabase::hasFamily(FromUtf8(candidate))) {
                RoleCache()[i] = FromUtf8(candidate);
                break;
            }
        }
        RoleResolved()[i] = true;
    }
    return RoleCache()[i];
}

QStringList FamiliesFor(std::string_view face, int charSet, int pitchAndFamily) {
    const FaceChoice choice = ClassifyFace(face, charSet, pitchAndFamily);
    QStringList families;
    if (!choice.known && !face.empty()) {
        const QString name = FromUtf8(face);
        if (QFontDatabase::hasFamily(name)) {
            families << name;
        }
    }
    if (QString f = InstalledFamily(choice.role); !f.isEmpty() && !families.contains(f)) {
        families << f;
    }
    if (!IsCjkRole(choice.role)) {
        if (QString f = InstalledFamily(CjkFallbackRole(choice.role)); !f.isEmpty()) {
            families << f;
        }
    }
    return families;
}

void InstallAppFonts() {
    ForEachKnownFace([](std::string_view name, FaceRole role) {
        QStringList subs;
        if (QString f = InstalledFamily(role); !f.isEmpty()) {
            subs << f;
        }
        if (!IsCjkRole(role)) {
            if (QString f = InstalledFamily(CjkFallbackRole(role)); !f.isEmpty()) {
                subs << f;
            }
        }
        const QString key = FromUtf8(name);
        QFont::removeSubstitutions(key);
        QFont::insertSubstitutions(key, subs);
    });
}

} // namespace kpx
