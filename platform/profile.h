// The per-user profile (the registry key of the program): sections of named values.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kpx {

// Section and key names are UTF-8; a missing value yields the default.
class ProfileStore {
public:
    // The virtual destructor lets a store be deleted through a ProfileStore pointer.
    virtual ~ProfileStore() = default;
    virtual int GetInt(std::string_view section, std::string_view key, int def) const = 0;
    virtual void WriteInt(std::string_view section, std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view section, std::string_view key,
                                  std::string_view def) const = 0;
    virtual void WriteString(std::string_view section, std::string_view key,
                             std::string_view value) = 0;
    // Unlike the other getters there is no default: a missing value comes back as nullopt for the
    // caller to handle.
    virtual std::optional<std::vector<std::uint8_t>> GetBinary(std::string_view section,
                                                               std::string_view key) const = 0;
    virtual void WriteBinary(std::string_view section, std::string_view key,
                             const std::vector<std::uint8_t>& value) = 0;
};

// An in-memory profile for tests and for a program run without a store.
class MemoryProfile : public ProfileStore {
public:
    // These overrides keep values only in the three maps below for the object's lifetime; nothing
    // here reads or writes any outside store.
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

    // Has is declared on MemoryProfile only, so code holding just a ProfileStore cannot ask it; it
    // checks all three value kinds.
    bool Has(std::string_view section, std::string_view key) const;

private:
    using Key = std::pair<std::string, std::string>;
    // Keys order by section, then key, comparing the UTF-8 bytes of the names.
    std::map<Key, int> m_ints;
    std::map<Key, std::string> m_strings;
    std::map<Key, std::vector<std::uint8_t>> m_binaries;
};

} // namespace kpx
