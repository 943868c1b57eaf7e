// The shared state word and its wake-up pipe.
#include "upload/upload_state.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kpx {

static_assert(std::atomic<int>::is_always_lock_free, "Stop is called from signal handlers");

namespace {

// Milliseconds for poll, rounded up so that a wait never ends before its time.
int PollMillis(std::chrono::steady_clock::duration left) {
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > 1000000 ? 1000000 : static_cast<int>(ms);
}

} // namespace

UploadStateWord::UploadStateWord() {
    if (::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        m_pipe[0] = m_pipe[1] = -1;
}

UploadStateWord::~UploadStateWord() {
    for (const int fd : m_pipe)
        if (fd >= 0)
            ::close(fd);
}

void UploadStateWord::DropStaleWake() const {
    char drain[64];
    while (m_pipe[0] >= 0 && ::read(m_pipe[0], drain, sizeof drain) > 0) {
    }
}

void UploadStateWord::SetRunning() {
    DropStaleWake();
    m_state.store(kRunning);
}

void UploadStateWord::Stop() {
    m_state.store(kStopped);
    if (m_pipe[1] >= 0) {
        const int saved = errno;
        const char one = 1;
        // A full pipe is already readable: nothing more to do.
        [[maybe_unused]] const ssize_t n = ::write(m_pipe[1], &one, 1);
        errno = saved;
    }
}

bool UploadStateWord::WaitFor(std::chrono::milliseconds duration) const {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        if (!IsRunning())
            return true;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        pollfd fd{m_pipe[0], POLLIN, 0};
        // Without a pipe the wait still ends on time, and the state is looked at again after.
        const int r = ::poll(&fd, m_pipe[0] >= 0 ? 1 : 0, PollMillis(left));
        if (r < 0 && errno != EINTR)
            return !IsRunning();
        if (r > 0 && IsRunning())
            DropStaleWake();
    }
}

} // namespace kpx
