// Resolution of face names to installed families, cached per role.
#include "platform/qt/app_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <array>
#include <optional>

namespace kpx {

namespace {

constexpr std::size_t kRoles = 6;

// The sizes tables and prints use most, from 9-point text on screen to headings.
constexpr std::array kHalfWidthProbeSizes = {12, 13, 14, 16, 18, 24};

std::array<std::optional<QString>, kRoles>& RoleCache() {
    static std::array<std::optional<QString>, kRoles> cache;
    return cache;
}

std::array<std::optional<QStringList>, kRoles>& FamiliesCache() {
    static std::array<std::optional<QStringList>, kRoles> cache;
    return cache;
}

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Measured as the Dc draws: whole-pixel hinted advances, the family alone.
bool IsHalfWidthFamily(const QString& family) {
    for (int px : kHalfWidthProbeSizes) {
        QFont f;
        f.setFamilies({family});
        f.setPixelSize(px);
        f.setKerning(false);
        f.setHintingPreference(QFont::PreferFullHinting);
        const QFontMetricsF fm(f);
        if (!IsHalfWidthAt([&fm](char c) { return fm.horizontalAdvance(QChar(QLatin1Char(c))); },
                           px)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString InstalledFamily(FaceRole role) {
    std::optional<QString>& cached = RoleCache()[static_cast<std::size_t>(role)];
    if (!cached) {
        cached.emplace();
        for (std::string_view candidate : RoleCandidates(role)) {
            if (QFontDatabase::hasFamily(FromUtf8(candidate))) {
                *cached = FromUtf8(candidate);
                break;
            }
        }
    }
    return *cached;
}

QStringList RoleFamilies(FaceRole role) {
    std::optional<QStringList>& cached = FamiliesCache()[static_cast<std::size_t>(role)];
    if (!cached) {
        cached.emplace();
        const QString family = InstalledFamily(role);
        if (IsCjkRole(role) && (family.isEmpty() || !IsHalfWidthFamily(family))) {
            for (std::string_view candidate : HalfWidthCandidates(role)) {
                const QString name = FromUtf8(candidate);
                if (name != family && QFontDatabase::hasFamily(name) && IsHalfWidthFamily(name)) {
                    *cached << name;
                    break;
                }
            }
        }
        if (!family.isEmpty()) {
            *cached << family;
        }
    }
    return *cached;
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
    for (const QString& f : RoleFamilies(choice.role)) {
        if (!families.contains(f)) {
            families << f;
        }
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
        QStringList subs = RoleFamilies(role);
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
