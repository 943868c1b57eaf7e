// A bounds-checked little-endian cursor over the bytes of a file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace kpx {

// Reads never pass the end: a short read copies what is there, zero-fills the rest of the
// destination and reports false; the cursor then stands at the end.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Size() const { return m_bytes.size(); }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }

    // A position past the end puts the cursor at the end and reports false.
    bool Seek(std::size_t pos) {
        m_pos = std::min(pos, m_bytes.size());
        return pos <= m_bytes.size();
    }

    bool Skip(std::size_t n) {
        const bool whole = n <= Remaining();
        m_pos += whole ? n : Remaining();
        return whole;
    }

    bool ReadBytes(void* dst, std::size_t n) {
        const std::size_t got = std::min(n, Remaining());
        if (got > 0)
            std::memcpy(dst, m_bytes.data() + m_pos, got);
        if (got < n)
            std::memset(static_cast<std::uint8_t*>(dst) + got, 0, n - got);
        m_pos += got;
        return got == n;
    }

    template <typename T> bool Read(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return ReadBytes(&value, sizeof value);
    }

    // Reads into a record but keeps the bytes the file lacks as they were (no zero fill).
    bool ReadOver(void* dst, std::size_t n) {
        const std::size_t got = std::min(n, Remaining());
        if (got > 0)
            std::memcpy(dst, m_bytes.data() + m_pos, got);
        m_pos += got;
        return got == n;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

} // namespace kpx
