// Resolution of face names to installed families, cached per role.
#include "platform/qt/app_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSet>
#include <array>
#include <optional>

#include "platform/qt/half_width_fonts.h"

namespace kpx {

namespace {

constexpr std::size_t kRoles = 6;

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

// The candidates are real family names: looked up among the installed ones rather than through
// QFontDatabase::hasFamily, which has fontconfig resolve each name as an alias first.
bool IsInstalled(const QString& family) {
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        for (const QString& f : QFontDatabase::families()) {
            // A family several foundries make is listed as "family [foundry]".
            const qsizetype foundry = f.endsWith(QLatin1Char(']')) ? f.lastIndexOf(" [") : -1;
            names.insert((foundry > 0 ? f.left(foundry) : f).toCaseFolded());
        }
        return names;
    }();
    return installed.contains(family.toCaseFolded());
}

// Remembered between starts: measuring loads each Chinese face, which a start may not need.
bool RememberedHalfWidth(const QString& family) {
    static HalfWidthVerdicts verdicts = LoadHalfWidthVerdicts(HalfWidthVerdictsPath());
    const bool halfWidth = IsHalfWidthFamily(family, verdicts);
    // A lost file only costs the next start a measurement, so a failed write stays silent.
    if (verdicts.TakeChanged()) {
        SaveHalfWidthVerdicts(verdicts, HalfWidthVerdictsPath());
    }
    return halfWidth;
}

} // namespace

QString InstalledFamily(FaceRole role) {
    std::optional<QString>& cached = RoleCache()[static_cast<std::size_t>(role)];
    if (!cached) {
        cached.emplace();
        for (std::string_view candidate : RoleCandidates(role)) {
            if (IsInstalled(FromUtf8(candidate))) {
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
        if (IsCjkRole(role) && (family.isEmpty() || !RememberedHalfWidth(family))) {
            for (std::string_view candidate : HalfWidthCandidates(role)) {
                const QString name = FromUtf8(candidate);
                if (name != family && IsInstalled(name) && RememberedHalfWidth(name)) {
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
    // Widgets in the desktop's font would otherwise take their Chinese characters from
    // whichever CJK face fontconfig sorts first, often the Japanese one.
    if (const QString cjk = InstalledFamily(FaceRole::CjkSans); !cjk.isEmpty()) {
        QFont font = QGuiApplication::font();
        // The family the desktop's name resolves to: a generic name such as "Sans Serif" in
        // a list would be passed over for the Chinese family.
        QStringList families = {QFontInfo(font).family()};
        if (!font.families().contains(cjk)) {
            families << cjk;
            font.setFamilies(families);
            QGuiApplication::setFont(font);
        }
    }
}

} // namespace kpx
