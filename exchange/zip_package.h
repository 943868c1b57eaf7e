// A zip archive built in memory (libzip), entries in the order added, deflated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kpx {

class ZipPackage {
public:
    void Add(std::string name, std::string bytes);
    void Add(std::string name, std::vector<std::uint8_t> bytes);
    // The whole archive; false with error when libzip fails.
    bool Build(std::vector<std::uint8_t>& archive, std::string& error) const;

private:
    struct Entry {
        std::string name;
        std::string bytes;
    };
    std::vector<Entry> m_entries;
};

} // namespace kpx
