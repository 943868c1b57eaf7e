// A byte archive for object serialisation.
#include "platform/archive.h"

#include <cstring>

namespace kpx {

Archive::Archive() : m_storing(true) {}

Archive::Archive(std::span<const std::uint8_t> bytes) : m_storing(false), m_in(bytes) {}

void Archive::Write(const void* data, std::size_t n) {
    // Zero bytes return early, so data may be null for an empty block.
    if (n == 0)
        return;
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_out.insert(m_out.end(), p, p + n);
}

void Archive::Read(void* data, std::size_t n) {
    // The check runs before anything is copied, so a short archive throws with the read position
    // unchanged.
    if (n > Remaining())
        throw ArchiveError("archive ends early");
    // An empty block may have no storage at all, which memcpy must not be given.
    if (n == 0)
        return;
    std::memcpy(data, m_in.data() + m_pos, n);
    m_pos += n;
}

void Archive::WriteCount(std::uint64_t count) {
    // Example: 100 takes 2 bytes, 70000 takes 2 + 4, and 5000000000 takes 2 + 4 + 8; 0xFFFF itself
    // must take the escape because that value is the marker.
    if (count < 0xFFFF) {
        const auto v = static_cast<std::uint16_t>(count);
        Write(&v, 2);
        return;
    }
    const std::uint16_t escape16 = 0xFFFF;
    Write(&escape16, 2);
    if (count < 0xFFFFFFFFu) {
        const auto v = static_cast<std::uint32_t>(count);
        Write(&v, 4);
        return;
    }
    const std::uint32_t escape32 = 0xFFFFFFFFu;
    Write(&escape32, 4);
    Write(&count, 8);
}

std::uint64_t Archive::ReadCount() {
    std::uint16_t v16 = 0;
    Read(&v16, 2);
    // Each escape value means a wider field follows, the mirror of WriteCount step by step.
    if (v16 != 0xFFFF)
        return v16;
    std::uint32_t v32 = 0;
    Read(&v32, 4);
    if (v32 != 0xFFFFFFFFu)
        return v32;
    std::uint64_t v64 = 0;
    Read(&v64, 8);
    return v64;
}

} // namespace kpx
