// The profile store on QSettings, under the program's key and sub-key.
#pragma once

#include <memory>

#include "platform/profile.h"

class QSettings;

namespace kpx {

class QtProfile : public ProfileStore {
public:
    // organization is the registry key ("Qorvane-MROV分析"), application the sub-key.
    QtProfile(std::string_view organization, std::string_view application);
    // A store in an INI file, for tests and portable runs.
    explicit QtProfile(const std::string& iniPath);
    ~QtProfile() override;

    int GetInt(std::string_view section, std::string_view key, int def) const override;
    void WriteInt(std::string_view section, std::string_view key, int value) override;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def) const override;
    void WriteString(std::string_view section, std::string_view key,
                     std::string_view value) override;
    std::optional<std::vector<std::uint8_t>> GetBinary(std::string_view section,
                                                       std::string_view key) const override;
    void WriteBinary(std::string_view section, std::string_view key,
                     const std::vector<std::uint8_t>& value) override;
    void Sync();

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace kpx
