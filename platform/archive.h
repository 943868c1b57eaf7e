// A byte archive for object serialisation: storing appends to a buffer, loading reads from
// one with bounds checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace kpx {

// Thrown when a loading archive runs out of bytes or meets an impossible count.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Archive {
public:
    // A storing archive that appends to its own buffer.
    Archive();
    // A loading archive over bytes that must outlive it.
    explicit Archive(std::span<const std::uint8_t> bytes);

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    void Write(const void* data, std::size_t n);
    void Read(void* data, std::size_t n);

    // Element counts: 16 bits below 0xFFFF, else 0xFFFF then 32 bits, else 0xFFFFFFFF then
    // 64 bits.
    void WriteCount(std::uint64_t count);
    std::uint64_t ReadCount();

    std::size_t Remaining() const { return m_in.size() - m_pos; }
    // All bytes of a loading archive, for readers that position themselves.
    std::span<const std::uint8_t> LoadingBytes() const { return m_in; }
    const std::vector<std::uint8_t>& Buffer() const { return m_out; }

private:
    bool m_storing;
    std::vector<std::uint8_t> m_out;
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
};

} // namespace kpx
