// A file read front to back through a window.
#include "record/file_input.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kpx {

namespace {
// Small enough to stay in the core's cache while the records are copied out of it.
constexpr std::size_t kWindowBytes = std::size_t(256) << 10;
} // namespace

bool FileInput::Fill(std::size_t n) {
    if (m_failed)
        return false;
    const std::size_t want = std::max(n, std::min(kWindowBytes, Remaining()));
    if (want > m_capacity) {
        // Left uninitialised: every byte used is read first.
        m_window.reset(new std::uint8_t[want]);
        m_capacity = want;
    }
    std::size_t got = 0;
    while (got < want) {
        const ssize_t r =
            ::pread(m_fd, m_window.get() + got, want - got, static_cast<off_t>(m_pos + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    m_windowStart = m_pos;
    m_windowSize = got;
    if (got < want) {
        // An error, or the file shrank while it was read: nothing further is read.
        m_failed = true;
        m_size = m_pos;
        return false;
    }
    return true;
}

} // namespace kpx
