// A zip archive built in memory (libzip), entries in the order added, deflated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kpx {

// An entry's bytes deflated as they are written (zlib), so a large part is only ever held
// compressed.
class DeflatedEntry {
public:
    DeflatedEntry();
    ~DeflatedEntry();
    DeflatedEntry(DeflatedEntry&&) noexcept;
    DeflatedEntry& operator=(DeflatedEntry&&) noexcept;

    void Write(std::string_view bytes);
    // After the last Write; false with error when zlib failed at any point.
    bool Finish(std::string& error);

    const std::string& Compressed() const { return m_compressed; }
    std::uint64_t Size() const { return m_size; }
    std::uint32_t Crc() const { return m_crc; }

private:
    struct Stream;
    void Deflate(int flush);

    std::unique_ptr<Stream> m_stream;
    std::string m_compressed;
    std::uint64_t m_size = 0;
    std::uint32_t m_crc = 0;
    std::string m_error;
};

class ZipPackage {
public:
    void Add(std::string name, std::string bytes);
    void Add(std::string name, std::vector<std::uint8_t> bytes);
    // A finished entry, stored as it is compressed.
    void Add(std::string name, DeflatedEntry entry);
    // The whole archive; false with error when libzip fails.
    bool Build(std::vector<std::uint8_t>& archive, std::string& error) const;

private:
    struct Entry {
        std::string name;
        std::string bytes;
        std::shared_ptr<const DeflatedEntry> deflated;
    };
    std::vector<Entry> m_entries;
};

} // namespace kpx
