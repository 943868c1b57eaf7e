// The profile store on QSettings, under the program's key and sub-key.
#include "platform/qt/qt_profile.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace kpx {

namespace {
// Builds the QSettings key "section/key". The string_views are converted by explicit length, so
// they need not be NUL-terminated.
QString Path(std::string_view section, std::string_view key) {
    return QString::fromUtf8(section.data(), qsizetype(section.size())) + QLatin1Char('/') +
           QString::fromUtf8(key.data(), qsizetype(key.size()));
}
} // namespace

// Uses the platform's native settings store for this organization and application, converted from
// UTF-8.
QtProfile::QtProfile(std::string_view organization, std::string_view application)
    : m_settings(std::make_unique<QSettings>(
          QString::fromUtf8(organization.data(), qsizetype(organization.size())),
          QString::fromUtf8(application.data(), qsizetype(application.size())))) {}

// Reads and writes the given file in INI format instead of the native store.
QtProfile::QtProfile(const std::string& iniPath)
    : m_settings(
          std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat)) {}

QtProfile::~QtProfile() = default;

// Falls back to def both when the key is missing and when its value does not convert to an int,
// e.g. a stored "abc".
int QtProfile::GetInt(std::string_view section, std::string_view key, int def) const {
    bool ok = false;
    const int v = m_settings->value(Path(section, key)).toInt(&ok);
    return ok ? v : def;
}

void QtProfile::WriteInt(std::string_view section, std::string_view key, int value) {
    m_settings->setValue(Path(section, key), value);
}

// Only a missing key gives def; a value of any other type is returned as its string conversion.
std::string QtProfile::GetString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    const QVariant v = m_settings->value(Path(section, key));
    if (!v.isValid())
        return std::string(def);
    return v.toString().toStdString();
}

void QtProfile::WriteString(std::string_view section, std::string_view key,
                            std::string_view value) {
    m_settings->setValue(Path(section, key),
                         QString::fromUtf8(value.data(), qsizetype(value.size())));
}

// Returns nullopt only for a missing key. A present value is converted with toByteArray and copied
// byte by byte, so a stored empty value gives an empty vector.
std::optional<std::vector<std::uint8_t>> QtProfile::GetBinary(std::string_view section,
                                                              std::string_view key) const {
    const QVariant v = m_settings->value(Path(section, key));
    if (!v.isValid())
        return std::nullopt;
    const QByteArray bytes = v.toByteArray();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void QtProfile::WriteBinary(std::string_view section, std::string_view key,
                            const std::vector<std::uint8_t>& value) {
    // The bytes are copied into a QByteArray; an empty vector stores an empty array, not a missing
    // key.
    m_settings->setValue(Path(section, key), QByteArray(reinterpret_cast<const char*>(value.data()),
                                                        qsizetype(value.size())));
}

// Writes pending changes to storage and picks up changes made elsewhere.
void QtProfile::Sync() {
    m_settings->sync();
}

} // namespace kpx
