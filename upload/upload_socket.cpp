// The upload's POSIX TCP client.
#include "upload/upload_socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "upload/upload_state.h"

namespace kpx {

namespace {

// Rounds the time left up so poll never wakes early: 0.3 ms left gives 1, a passed deadline gives
// 0. The cap keeps the value inside int; callers loop and recompute.
int PollMillis(UploadClock::time_point deadline) {
    const auto left = deadline - UploadClock::now();
    if (left <= UploadClock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > 1000000 ? 1000000 : static_cast<int>(ms);
}

struct AddrInfoDeleter {
    void operator()(addrinfo* a) const {
        if (a)
            ::freeaddrinfo(a);
    }
};
using AddrInfoPtr = std::unique_ptr<addrinfo, AddrInfoDeleter>;

// IPv4 TCP only. AI_NUMERICSERV fits because the service is always decimal digits from
// std::to_string; with numeric set, getaddrinfo accepts only a dotted address and queries no name
// server.
addrinfo Hints(bool numeric) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV | (numeric ? AI_NUMERICHOST : 0);
    return hints;
}

// A name lookup cannot be interrupted, so it runs on a thread of its own that outlives an
// abandoned wait; the caller waits on its pipe, the deadline and the stop.
class Lookup {
public:
    // A pipe that cannot be made leaves both ends at -1, so Usable is false and Connect reports
    // EAI_SYSTEM without starting a thread.
    Lookup() {
        if (::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
            m_pipe[0] = m_pipe[1] = -1;
    }
    ~Lookup() {
        for (const int fd : m_pipe)
            if (fd >= 0)
                ::close(fd);
    }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    bool Usable() const { return m_pipe[0] >= 0; }
    int ReadyFd() const { return m_pipe[0]; }

    // The shared_ptr keeps the mutex, pipe and result alive until this thread ends, even after
    // Connect has returned on a stop or timeout. The result is stored under the lock before the
    // byte is written, so a reader woken by the pipe finds m_done set.
    static void Run(std::shared_ptr<Lookup> self, std::string host, std::string port) {
        const addrinfo hints = Hints(false);
        addrinfo* found = nullptr;
        const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
        {
            const std::lock_guard lock(self->m_mutex);
            self->m_rc = rc;
            // Ownership passes only on success; an unclaimed list is freed with the Lookup.
            self->m_result.reset(rc == 0 ? found : nullptr);
            self->m_done = true;
        }
        const char one = 1;
        // A failed write only leaves the caller polling until its deadline, after which Take finds
        // the result.
        [[maybe_unused]] const ssize_t n = ::write(self->m_pipe[1], &one, 1);
    }

    // False while the lookup runs; once done it moves the list out, so a second Take gives the
    // same code with an empty list.
    bool Take(int& rc, AddrInfoPtr& result) {
        const std::lock_guard lock(m_mutex);
        if (!m_done)
            return false;
        rc = m_rc;
        result = std::move(m_result);
        return true;
    }

private:
    std::mutex m_mutex;
    bool m_done = false;
    int m_rc = 0;
    AddrInfoPtr m_result;
    int m_pipe[2] = {-1, -1};
};

} // namespace

CUploadSocket::CUploadSocket(const UploadStateWord& state) : m_state(state) {}

CUploadSocket::~CUploadSocket() {
    Close();
}

CUploadSocket::Wait CUploadSocket::WaitFor(short events, UploadClock::time_point deadline,
                                           bool wakeOnStop) const {
    // The wake pipe joins the poll only when asked for and present; without it a stop is still
    // seen, but only after poll returns. Each pass recomputes the time left, so EINTR and a stale
    // wake byte do not stretch the wait.
    const bool withWake = wakeOnStop && m_state.WakeFd() >= 0;
    for (;;) {
        pollfd fds[2] = {{m_fd, events, 0}, {m_state.WakeFd(), POLLIN, 0}};
        const int r = ::poll(fds, withWake ? 2 : 1, PollMillis(deadline));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return Wait::kError;
        }
        // Ready (or failed, which the call that follows finds out) wins over a stop, so that
        // what has arrived is still taken.
        if (fds[0].revents != 0)
            return Wait::kReady;
        if (wakeOnStop && !m_state.IsRunning())
            return Wait::kStopped;
        // A wake byte while still running is left from an earlier stop; draining it keeps the next
        // poll from returning at once in a busy loop.
        if (withWake && fds[1].revents != 0)
            m_state.DropStaleWake();
        if (UploadClock::now() >= deadline)
            return Wait::kTimeout;
    }
}

ConnectResult CUploadSocket::Connect(const std::string& host, int port, bool numericOnly,
                                     UploadClock::time_point deadline) {
    Close();
    if (port < 0 || port > 65535)
        return {ConnectResult::kConnectFailed, EINVAL};
    const std::string service = std::to_string(port);

    AddrInfoPtr addresses;
    const addrinfo numericHints = Hints(true);
    addrinfo* found = nullptr;
    // A dotted address parses here without a lookup or thread; only a failed parse of a host that
    // may be a name starts the threaded lookup.
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &numericHints, &found);
    addresses.reset(rc == 0 ? found : nullptr);
    if (rc != 0 && !numericOnly) {
        auto lookup = std::make_shared<Lookup>();
        if (!lookup->Usable())
            return {ConnectResult::kResolveFailed, EAI_SYSTEM};
        std::thread(Lookup::Run, lookup, host, service).detach();
        // Take is tried before and after each poll so a result landing in between is not missed;
        // the stop is checked before the deadline, so both together report kStopped.
        for (;;) {
            if (lookup->Take(rc, addresses))
                break;
            pollfd fds[2] = {{lookup->ReadyFd(), POLLIN, 0}, {m_state.WakeFd(), POLLIN, 0}};
            const int r = ::poll(fds, m_state.WakeFd() >= 0 ? 2 : 1, PollMillis(deadline));
            if (r < 0 && errno != EINTR)
                return {ConnectResult::kResolveFailed, EAI_SYSTEM};
            if (lookup->Take(rc, addresses))
                break;
            if (!m_state.IsRunning())
                return {ConnectResult::kStopped, 0};
            if (UploadClock::now() >= deadline)
                return {ConnectResult::kResolveFailed, EAI_AGAIN};
            if (r > 0 && fds[1].revents != 0)
                m_state.DropStaleWake();
        }
    }
    // With numericOnly, rc is the code of the dotted parse, so a name fails here without being
    // looked up.
    if (rc != 0)
        return {ConnectResult::kResolveFailed, rc};

    // EHOSTUNREACH is what an empty list reports. Each failure replaces the last, so the error
    // returned is the final address's; all addresses share one deadline, and a stop or a failed
    // socket call ends the loop at once.
    ConnectResult last{ConnectResult::kConnectFailed, EHOSTUNREACH};
    for (const addrinfo* a = addresses.get(); a; a = a->ai_next) {
        last = ConnectTo(a->ai_addr, a->ai_addrlen, deadline);
        if (last.kind == ConnectResult::kConnected || last.kind == ConnectResult::kStopped ||
            last.kind == ConnectResult::kSocketFailed)
            return last;
    }
    return last;
}

ConnectResult CUploadSocket::ConnectTo(const void* address, unsigned length,
                                       UploadClock::time_point deadline) {
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_fd < 0)
        return {ConnectResult::kSocketFailed, errno};
    // Each packet waits for its reply: nothing to gain from holding small writes back.
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    if (::connect(m_fd, static_cast<const sockaddr*>(address), length) == 0)
        return {ConnectResult::kConnected, 0};
    // EINTR on a non-blocking connect leaves the handshake going on, so it is waited on like
    // EINPROGRESS.
    if (errno != EINPROGRESS && errno != EINTR) {
        const int error = errno;
        Close();
        return {ConnectResult::kConnectFailed, error};
    }
    switch (WaitFor(POLLOUT, deadline)) {
    case Wait::kReady:
        break;
    case Wait::kStopped:
        Close();
        return {ConnectResult::kStopped, 0};
    case Wait::kTimeout:
        Close();
        return {ConnectResult::kConnectFailed, ETIMEDOUT};
    case Wait::kError: {
        const int error = errno;
        Close();
        return {ConnectResult::kConnectFailed, error};
    }
    }
    // Writable only means the handshake ended; SO_ERROR tells success from, say, ECONNREFUSED.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        error = errno;
    if (error != 0) {
        Close();
        return {ConnectResult::kConnectFailed, error};
    }
    return {ConnectResult::kConnected, 0};
}

// The descriptor stays open; the error is kept for LastError and the caller decides when to Close.
IoResult CUploadSocket::Lost(int error) {
    m_lastError = error;
    return IoResult::kClosed;
}

IoResult CUploadSocket::Send(std::span<const std::uint8_t> bytes,
                             UploadClock::time_point deadline) {
    if (m_fd < 0)
        return Lost(ENOTCONN);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a vanished peer into EPIPE instead of SIGPIPE. A partial send
        // advances done and sends the rest; a full buffer waits for POLLOUT within the same
        // deadline.
        const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Wait w = WaitFor(POLLOUT, deadline);
            if (w == Wait::kReady)
                continue;
            if (w == Wait::kStopped)
                return IoResult::kStopped;
            if (w == Wait::kTimeout) {
                m_lastError = ETIMEDOUT;
                return IoResult::kTimeout;
            }
            return Lost(errno);
        }
        // A send that moved nothing without an error is taken as the peer gone.
        return Lost(n < 0 ? errno : ECONNRESET);
    }
    return IoResult::kDone;
}

IoResult CUploadSocket::Receive(std::span<std::uint8_t> buffer, std::size_t& got,
                                UploadClock::time_point deadline, bool wakeOnStop) {
    got = 0;
    if (m_fd < 0)
        return Lost(ENOTCONN);
    for (;;) {
        // Waiting first saves a read that finds nothing: a reply is seldom there the moment
        // it is asked for.
        const Wait w = WaitFor(POLLIN, deadline, wakeOnStop);
        if (w == Wait::kStopped)
            return IoResult::kStopped;
        if (w == Wait::kTimeout)
            return IoResult::kTimeout;
        if (w == Wait::kError)
            return Lost(errno);
        const ssize_t n = ::recv(m_fd, buffer.data(), buffer.size(), 0);
        if (n > 0) {
            got = static_cast<std::size_t>(n);
            return IoResult::kDone;
        }
        // A readiness that yields nothing goes back to waiting, under the same deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        // The end of the stream: the station closed the connection.
        return Lost(n < 0 ? errno : ECONNRESET);
    }
}

bool CUploadSocket::ReadWaiting(std::vector<std::uint8_t>* bytes) {
    if (m_fd < 0) {
        m_lastError = ENOTCONN;
        return false;
    }
    // One byte past the bound tells a flood from a full measure.
    std::uint8_t scratch[kMaxWaitingBytes + 1];
    std::size_t taken = 0;
    // With kMaxWaitingBytes at 72 the scratch holds 73: exactly 72 waiting bytes pass, a 73rd
    // fails with kStationFloodError and the caller gets none of them.
    while (taken < sizeof scratch) {
        // MSG_DONTWAIT reads only what is already there; the loop ends when the socket would block
        // or the scratch is full.
        const ssize_t n = ::recv(m_fd, scratch + taken, sizeof scratch - taken, MSG_DONTWAIT);
        if (n > 0) {
            taken += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) {
            m_lastError = ECONNRESET;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        m_lastError = errno;
        return false;
    }
    if (taken > kMaxWaitingBytes) {
        m_lastError = kStationFloodError;
        return false;
    }
    if (bytes)
        bytes->insert(bytes->end(), scratch, scratch + taken);
    return true;
}

bool CUploadSocket::TakeWaiting(std::vector<std::uint8_t>& bytes) {
    return ReadWaiting(&bytes);
}

IoResult CUploadSocket::DropArriving(UploadClock::time_point until) {
    if (m_fd < 0)
        return Lost(ENOTCONN);
    // Discards arrivals until the deadline; the timeout is the normal end and gives kDone.
    for (;;) {
        switch (WaitFor(POLLIN, until)) {
        case Wait::kReady:
            break;
        case Wait::kTimeout:
            return IoResult::kDone;
        case Wait::kStopped:
            return IoResult::kStopped;
        case Wait::kError:
            return Lost(errno);
        }
        // ReadWaiting fails on the peer's close and on a flood alike, having set LastError.
        if (!ReadWaiting(nullptr))
            return IoResult::kClosed;
        // A station that keeps talking keeps the socket ready, which wins over the stop.
        if (!m_state.IsRunning())
            return IoResult::kStopped;
    }
}

void CUploadSocket::Close() {
    // A second call finds -1 and returns; Connect and ConnectTo call it first so an earlier
    // connection never lingers.
    if (m_fd < 0)
        return;
    // Unread bytes would turn the close into a reset, which can cost the station the last
    // packet it has not read yet; a station that floods gets the reset.
    ReadWaiting(nullptr);
    ::close(m_fd);
    m_fd = -1;
}

// Only getaddrinfo codes have text; the guarded cases exist only where the platform defines them.
// The views point at literals and stay valid.
std::string_view ResolverReason(int code) {
    switch (code) {
    case EAI_NONAME:
        return "找不到该域名";
#ifdef EAI_NODATA
    case EAI_NODATA:
        return "该域名没有地址";
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
        return "该域名没有 IPv4 地址";
#endif
    case EAI_AGAIN:
        return "域名服务器暂时没有应答，请稍后再试";
    case EAI_FAIL:
        return "域名服务器无法解析该域名";
    case EAI_MEMORY:
        return "内存不足";
    case EAI_SERVICE:
        return "端口号无效";
    case EAI_SYSTEM:
        return "系统错误";
    default:
        return {};
    }
}

} // namespace kpx
