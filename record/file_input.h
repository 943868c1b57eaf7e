// A file read front to back through a window, with the cursor semantics of ByteCursor over
// the file's bytes: a test is parsed without holding the whole file in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace kpx {

class FileInput {
public:
    // fd stays the caller's; size is the length the file had when it was opened (bytes added
    // later are not read, as a whole read of that length would not read them).
    FileInput(int fd, std::size_t size) : m_fd(fd), m_size(size) {}

    std::size_t Size() const { return m_size; }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }
    // A read failed or the file came out shorter than its size: what was parsed is not the file.
    bool Failed() const { return m_failed; }

    bool Seek(std::size_t pos) {
        m_pos = pos < m_size ? pos : m_size;
        return pos <= m_size;
    }
    bool Skip(std::size_t n) {
        const bool whole = n <= Remaining();
        m_pos += whole ? n : Remaining();
        return whole;
    }

    // The next n bytes in one piece, or null when fewer remain (or the file cannot be read).
    const std::uint8_t* Peek(std::size_t n) {
        if (n > Remaining())
            return nullptr;
        if (m_pos < m_windowStart || m_pos + n > m_windowStart + m_windowSize)
            if (!Fill(n))
                return nullptr;
        return m_window.get() + (m_pos - m_windowStart);
    }

    // As ByteCursor: a short read copies what is there and zero-fills the rest.
    bool ReadBytes(void* dst, std::size_t n) {
        const std::size_t got = CopyOut(dst, n);
        if (got < n)
            std::memset(static_cast<std::uint8_t*>(dst) + got, 0, n - got);
        return got == n;
    }
    template <typename T> bool Read(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return ReadBytes(&value, sizeof value);
    }
    // Keeps the bytes the file lacks as they were (no zero fill).
    bool ReadOver(void* dst, std::size_t n) { return CopyOut(dst, n) == n; }

private:
    std::size_t CopyOut(void* dst, std::size_t n) {
        std::size_t got = n < Remaining() ? n : Remaining();
        const std::uint8_t* p = got > 0 ? Peek(got) : nullptr;
        if (!p)
            got = 0;
        if (got > 0)
            std::memcpy(dst, p, got);
        m_pos += got;
        return got;
    }
    // Loads the window from the cursor on, at least n bytes.
    bool Fill(std::size_t n);

    int m_fd;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::unique_ptr<std::uint8_t[]> m_window;
    std::size_t m_capacity = 0;
    std::size_t m_windowStart = 0;
    std::size_t m_windowSize = 0;
    bool m_failed = false;
};

} // namespace kpx
