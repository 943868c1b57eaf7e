/*
 * Decides whether a font family has half-em digits and keeps the answers across runs.
 * IsHalfWidthFamily first asks the HalfWidthVerdicts for an answer stored under a hash of the
 * family's files and of the measuring conditions. Only when none is stored does MeasureHalfWidth
 * lay out the characters with Qt at each probe size, and the result is then stored under that same
 * hash. LoadHalfWidthVerdicts and SaveHalfWidthVerdicts move the verdicts between memory and the
 * cache file; the caller pairs them around the lookups.
 */
#include "platform/qt/half_width_fonts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QSaveFile>
#include <QStandardPaths>
#include <array>

#include "platform/font_faces.h"
#include "platform/qt/font_file_identity.h"

namespace kpx {

namespace {

// The sizes tables and prints use most, from 9-point text on screen to headings.
constexpr std::array kHalfWidthProbeSizes = {12, 13, 14, 16, 18, 24};

// A verdicts file is a few lines; anything far larger is not one.
constexpr qint64 kMaxVerdictsBytes = 1 << 20;

} // namespace

bool MeasureHalfWidth(const QString& family) {
    for (int px : kHalfWidthProbeSizes) {
        QFont f;
        f.setFamilies({family});
        f.setPixelSize(px);
        f.setKerning(false);
        f.setHintingPreference(QFont::PreferFullHinting);
        const QFontMetricsF fm(f);
        // IsHalfWidthAt gets each character's advance in this font at px. The first size that
        // fails settles the answer as false, and the remaining sizes are not measured.
        if (!IsHalfWidthAt([&fm](char c) { return fm.horizontalAdvance(QChar(QLatin1Char(c))); },
                           px)) {
            return false;
        }
    }
    return true;
}

std::string HalfWidthIdentity(const QString& family) {
    const QString files = FontFileIdentity(family);
    if (files.isEmpty()) {
        return {};
    }
    // Read once: the configuration does not change under a running program.
    static const QByteArray config = FontConfigIdentity().toUtf8();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(files.toUtf8());
    hash.addData(config);
    // A new Qt may hint differently; other sizes or characters ask another question.
    hash.addData(QByteArray(qVersion()));
    for (int px : kHalfWidthProbeSizes) {
        // The comma keeps the sizes apart, so 12 then 13 hashes as "12,13," rather than "1213".
        hash.addData(QByteArray::number(px) + ',');
    }
    hash.addData(
        QByteArray(kHalfWidthChars.data(), static_cast<qsizetype>(kHalfWidthChars.size())));
    return hash.result().toHex().toStdString();
}

bool IsHalfWidthFamily(const QString& family, HalfWidthVerdicts& verdicts) {
    const std::string name = family.toStdString();
    const std::string identity = HalfWidthIdentity(family);
    // A family without files has no identity, so it is always measured and never stored.
    if (!identity.empty()) {
        if (const std::optional<bool> known = verdicts.Find(name, identity)) {
            return *known;
        }
    }
    const bool halfWidth = MeasureHalfWidth(family);
    if (!identity.empty()) {
        verdicts.Set(name, identity, halfWidth);
    }
    return halfWidth;
}

HalfWidthVerdicts LoadHalfWidthVerdicts(const QString& path) {
    QFile file(path);
    // A missing path, a file that will not open, or one over 1 MiB all give an empty set of
    // verdicts.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxVerdictsBytes) {
        return {};
    }
    const QByteArray text = file.readAll();
    return HalfWidthVerdicts::Parse(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

bool SaveHalfWidthVerdicts(const HalfWidthVerdicts& verdicts, const QString& path) {
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const std::string text = verdicts.Serialize();
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.commit();
}

QString HalfWidthVerdictsPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // With no cache location the path is empty, and both Load and Save then refuse it.
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/half-width-fonts");
}

} // namespace kpx
