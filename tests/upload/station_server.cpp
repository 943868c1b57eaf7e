// The test station: its own reading of the wire format (bitwise CRC, its own header check),
// so that a fault in the client's builder is not mirrored here.
#include "tests/upload/station_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kpx::test {

namespace {

// Reads a T from b at offset through memcpy, so no alignment is needed. The caller keeps offset +
// sizeof(T) within b. ServeConnection ensures this by resizing the packet to 12 plus the checked
// body length before Handle reads the body.
template <typename T> T At(const std::vector<std::uint8_t>& b, std::size_t offset) {
    T v{};
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

// Bit by bit, reflected 0x8C; the count is the low byte of the length taken as signed.
std::uint8_t StationCrc(const std::uint8_t* p, std::int32_t length) {
    // The length is cut to its low byte and taken as int8. So 125 covers 125 bytes, but 696 (low
    // byte 0xB8, that is -72) makes n negative. The loop then never runs and the identification
    // body's CRC stays 0.
    const int n = static_cast<std::int8_t>(length & 0xFF);
    std::uint8_t crc = 0;
    for (int i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8C)
                            : static_cast<std::uint8_t>(crc >> 1);
    }
    return crc;
}

// The check is the addend, plus the four length bytes 4..7 each taken as signed, plus the CRC byte
// 9 unsigned. The tag and the type byte 8 do not count, and the sum wraps modulo 65536 on return.
// For length 696 (bytes B8 02 00 00), CRC 0 and addend 0x1234 it gives 0x1234 - 72 + 2.
std::uint16_t StationCheck(std::uint16_t addend, const std::uint8_t* header) {
    int sum = addend;
    for (int i = 4; i < 8; ++i)
        sum += static_cast<std::int8_t>(header[i]);
    sum += header[9];
    return static_cast<std::uint16_t>(sum);
}

// Indexed by type: identification 1 must carry 696 body bytes, reading 2 must carry 125 and end 5
// must carry 16. The -1 entries mark types 0, 3 and 4, which ServeConnection rejects.
constexpr std::int32_t kBodyLength[6] = {-1, 696, 125, -1, -1, 16};

} // namespace

StationServer::StationServer(StationOptions options) : m_options(std::move(options)) {
    // The wake pipe lets the destructor cut short the 200 ms polls in Serve, ReadAll and Flood. If
    // it cannot be made, both ends stay -1, which poll skips, and a stop then waits out the poll
    // timeout.
    if (::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0)
        m_wake[0] = m_wake[1] = -1;
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname below reads the chosen port back, and m_port
    // takes it from there.
    addr.sin_port = htons(static_cast<std::uint16_t>(m_options.port));
    socklen_t size = sizeof addr;
    // A station back on the port of one just gone.
    const int on = 1;
    if (m_listen >= 0)
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Any failure logs one error and returns before the thread starts, so Port() stays 0 and the
    // destructor has nothing to join.
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listen, 8) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        Error("station cannot listen");
        return;
    }
    m_port = ntohs(addr.sin_port);
    // The thread starts last, so Serve only ever sees a bound, listening socket and the final
    // m_port.
    m_thread = std::thread([this] { Serve(); });
}

StationServer::~StationServer() {
    // m_stop is set before the wake byte is written, so every loop woken by it sees the stop at
    // once. The byte is never read, so the wake end stays readable until the thread ends.
    m_stop = true;
    if (m_wake[1] >= 0) {
        const char one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &one, 1);
    }
    // Joining before the descriptors are closed keeps the thread from polling or accepting on a
    // closed or reused descriptor.
    if (m_thread.joinable())
        m_thread.join();
    for (const int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

// Returns a copy taken under the lock, so a test can inspect it while the serving thread keeps
// changing the original.
StationLog StationServer::Log() const {
    const std::lock_guard lock(m_mutex);
    return m_log;
}

bool StationServer::WaitForEnds(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // Handle notifies m_changed on each end message, and the predicate is tested under the same
    // mutex. An end that arrived before the call therefore counts at once. False means the time
    // ran out with fewer ends.
    return m_changed.wait_for(lock, timeout, [&] { return m_log.endCount >= count; });
}

// Called from the constructor and from the serving thread; the lock orders it with Log and
// WaitForEnds.
void StationServer::Error(std::string text) {
    const std::lock_guard lock(m_mutex);
    m_log.errors.push_back(std::move(text));
}

void StationServer::Serve() {
    // Connections are served one after another. The next accept happens only after ServeConnection
    // returns and the socket is closed, so a client's new connection waits in the backlog of 8
    // meanwhile.
    while (!m_stop) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A timeout, an error or a wake byte alone goes back to the loop test, which ends the loop
        // once m_stop is set.
        if (::poll(fds, 2, 200) <= 0 || !(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // TCP_NODELAY makes each small send leave at once, which kSplit needs to put every reply
        // byte in its own segment.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        {
            const std::lock_guard lock(m_mutex);
            // After this increment the count is 1-based, and Handle records it as
            // StationPacket::connection.
            ++m_log.connections;
        }
        // The greeting is sent unasked, as a type 1 reply with sequence 0 and greetingAck. The
        // wait before it goes in 1 ms steps so a stop is not held up.
        if (m_options.greetingAck != 0) {
            const auto until = std::chrono::steady_clock::now() + m_options.greetingDelay;
            while (!m_stop && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Reply(fd, 1, m_options.greetingAck, 0, StationFault::kNone);
        }
        ServeConnection(fd);
        ::close(fd);
    }
}

bool StationServer::ReadAll(int fd, std::uint8_t* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int r = ::poll(fds, 2, 200);
        if (m_stop)
            return false;
        // Each poll waits at most 200 ms, so m_stop is tested at least that often. POLLHUP and
        // POLLERR also lead to recv, whose 0 or negative result ends the read with false.
        if (r <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t k = ::recv(fd, out + got, n - got, 0);
        if (k <= 0)
            return false;
        got += static_cast<std::size_t>(k);
    }
    return true;
}

void StationServer::ServeConnection(int fd) {
    // Handle clears keep for kDrop, kFlood and kReset. Every other return here also ends the
    // connection, which Serve then closes.
    for (bool keep = true; keep && !m_stop;) {
        // Header layout: tag 0..3, body length 4..7 as int32, type 8, body CRC 9, check 10..11.
        std::vector<std::uint8_t> packet(12);
        if (!ReadAll(fd, packet.data(), 12))
            return;
        if (std::memcmp(packet.data(), "vqnt", 4) != 0) {
            Error("packet without the tag");
            return;
        }
        // The check is tested before the length is used, so a corrupted length never decides how
        // much is read.
        if (At<std::uint16_t>(packet, 10) != StationCheck(m_options.addend, packet.data())) {
            Error("header check does not hold");
            return;
        }
        const int type = packet[8];
        const std::int32_t length = At<std::int32_t>(packet, 4);
        // A type passes only with exactly its table length; a type 2 header saying 124, for
        // example, is refused. This also bounds every At read in Handle.
        if (type < 1 || type > 5 || kBodyLength[type] < 0 || length != kBodyLength[type]) {
            Error("type " + std::to_string(type) + " with body length " + std::to_string(length));
            return;
        }
        // The header stays in the vector, so Handle and m_firstBytes see the whole packet.
        packet.resize(12 + static_cast<std::size_t>(length));
        if (!ReadAll(fd, packet.data() + 12, static_cast<std::size_t>(length)))
            return;
        // For type 1 all 696 body bytes are read, but the CRC rule covers none of them, so the
        // header must carry 0.
        if (packet[9] != StationCrc(packet.data() + 12, length)) {
            Error("CRC of type " + std::to_string(type));
            return;
        }
        Handle(fd, packet, keep);
    }
}

void StationServer::Handle(int fd, const std::vector<std::uint8_t>& packet, bool& keep) {
    const int type = packet[8];
    StationPacket seen;
    seen.type = type;
    {
        const std::lock_guard lock(m_mutex);
        // The index counts every packet over all connections from 0, and it is the key looked up
        // in StationOptions::faults.
        seen.index = m_log.packets++;
        seen.connection = m_log.connections;
    }
    const std::size_t body = 12;
    std::uint16_t sequence = 0;
    // Reading body layout: sub test id at 0, record number at 4, flags 6..9, sequence at 26, then
    // the reading from 28. The reading carries its own test id at 28 and the count + 10 at 28 +
    // 95. Record k must carry sequence k + 4 and count + 10 of k + 9; for record 8 that is 12 and
    // 17.
    if (type == 2) {
        seen.record = At<std::uint16_t>(packet, body + 4);
        sequence = At<std::uint16_t>(packet, body + 26);
        const std::size_t reading = body + 28;
        const int n = seen.record - 1;
        if (At<std::int32_t>(packet, body) != m_options.testId ||
            At<std::int32_t>(packet, reading) != m_options.testId)
            Error("reading of record " + std::to_string(seen.record) + " with another test id");
        if (sequence != static_cast<std::uint16_t>(n + 5) ||
            At<std::uint16_t>(packet, reading + 95) != static_cast<std::uint16_t>(n + 10))
            Error("sequences of record " + std::to_string(seen.record));
        // The four flag bytes must read 0, 1, 0, 1.
        if (packet[body + 6] != 0 || packet[body + 7] != 1 || packet[body + 8] != 0 ||
            packet[body + 9] != 1)
            Error("sub-header flags of record " + std::to_string(seen.record));
    } else if (type == 5) {
        // Before the identification was answered the client has no id to send.
        const std::int32_t id = At<std::int32_t>(packet, body);
        if (id != m_options.testId && !(id == 0 && !m_idGiven))
            Error("end message with test id " + std::to_string(id));
    }

    // The hook runs before faults and bookkeeping, so it sees every packet, including ones then
    // dropped, reset or flooded.
    if (m_options.onPacket)
        m_options.onPacket(seen);

    const auto found = m_options.faults.find(seen.index);
    // A fault set for this packet's index wins over always.
    const StationFault fault = found != m_options.faults.end() ? found->second : m_options.always;
    // No reply is sent. Clearing keep makes ServeConnection return, and Serve then closes the
    // socket normally.
    if (fault == StationFault::kDrop) {
        keep = false;
        return;
    }
    if (fault == StationFault::kFlood) {
        Flood(fd);
        keep = false;
        return;
    }
    if (fault == StationFault::kReset) {
        // A close with the lingering time 0 sends a reset.
        const linger now{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        keep = false;
        return;
    }
    // answered is false for faults whose reply the client must not take as an acknowledgement of
    // this packet. Such a reading is not accepted, so the client's next try of that record counts
    // as new, not as a resend. kDrop, kFlood and kReset returned above and never get here.
    const bool answered = fault != StationFault::kNoAnswer && fault != StationFault::kAckZero &&
                          fault != StationFault::kWrongSequence &&
                          fault != StationFault::kEarlierSequence &&
                          fault != StationFault::kBadCheck && fault != StationFault::kHeaderOnly;

    // Readings are acknowledged with 1; identification and end messages get the test id.
    std::int32_t ack = 1;
    {
        const std::lock_guard lock(m_mutex);
        if (type == 1) {
            ++m_log.verifyCount;
            // An identification opens a test only when none is open. A repeat within an open test
            // is an error only after a record was accepted, so retrying the identification itself
            // passes.
            if (!m_testOpen) {
                // A new test: what the last one received is forgotten.
                m_testOpen = true;
                m_lastAccepted = 0;
                m_log.accepted.clear();
                m_firstBytes.clear();
            } else if (m_lastAccepted != 0) {
                m_log.errors.push_back("identification in the middle of a test");
            }
            ack = m_options.testId;
        } else if (type == 2) {
            const int k = seen.record;
            const auto first = m_firstBytes.find(k);
            // A record seen before must come again byte for byte, header included; only its first
            // copy is kept for this comparison.
            if (first != m_firstBytes.end() && first->second != packet)
                m_log.errors.push_back("record " + std::to_string(k) + " sent again otherwise");
            if (first == m_firstBytes.end())
                m_firstBytes.emplace(k, packet);
            // The checks run in order: number below 1, no open test, same as the last accepted (a
            // resend, not accepted twice), any gap, and only then acceptance. After record 3, for
            // example, 3 is a resend, 4 is accepted if answered, and 5 is an error.
            if (k < 1) {
                m_log.errors.push_back("record number " + std::to_string(k));
            } else if (!m_testOpen) {
                m_log.errors.push_back("reading before the identification");
            } else if (k == m_lastAccepted) {
                ++m_log.resends;
            } else if (k != m_lastAccepted + 1) {
                m_log.errors.push_back("record " + std::to_string(k) + " after " +
                                       std::to_string(m_lastAccepted));
            } else if (answered) {
                m_lastAccepted = k;
                m_log.accepted.push_back(k);
            }
        } else if (type == 5) {
            ++m_log.endCount;
            // Ending closes the test, so the next identification starts a new one and clears the
            // accepted list.
            m_testOpen = false;
            // endCount is already raised under the lock, so a woken WaitForEnds sees the new
            // count.
            m_changed.notify_all();
            ack = m_options.testId;
        }
    }

    switch (fault) {
    // No reply is sent, and keep stays true, so the station waits for the client's next packet on
    // the same connection.
    case StationFault::kNoAnswer:
        return;
    case StationFault::kAckZero:
        ack = 0;
        break;
    case StationFault::kWrongSequence:
        // Adding 7 gives a sequence no packet carried; 12 becomes 19.
        sequence = static_cast<std::uint16_t>(sequence + 7);
        break;
    case StationFault::kEarlierSequence:
        // The previous reading carried a sequence one lower, so record 8 gets 11 instead of 12.
        // Identification, end and record 1 get 0 instead.
        sequence = type == 2 && seen.record > 1 ? static_cast<std::uint16_t>(sequence - 1) : 0;
        break;
    case StationFault::kDelay: {
        // The wait goes in 5 ms steps so a stop ends it early; the reply then goes out sound.
        const auto until = std::chrono::steady_clock::now() + m_options.delay;
        while (!m_stop && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        break;
    }
    default:
        break;
    }
    // Set for every identification that reaches this point except under kAckZero; kNoAnswer
    // returned earlier and never sets it.
    if (type == 1 && fault != StationFault::kAckZero)
        m_idGiven = true;
    Reply(fd, static_cast<std::uint8_t>(type), ack, sequence, fault);
}

void StationServer::Flood(int fd) {
    const std::vector<std::uint8_t> chunk(64 * 1024, 'x');
    while (!m_stop) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, 200) <= 0 || !(fds[0].revents & (POLLOUT | POLLERR | POLLHUP)))
            continue;
        // MSG_DONTWAIT together with the poll keeps the loop able to see the stop. MSG_NOSIGNAL
        // turns a closed peer into an error instead of SIGPIPE.
        const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return; // the client has gone
        const std::lock_guard lock(m_mutex);
        // Counts only what send accepted into the socket.
        m_log.floodBytes += n;
    }
}

void StationServer::Reply(int fd, std::uint8_t type, std::int32_t ack, std::uint16_t sequence,
                          StationFault fault) {
    // Reply layout: a 12-byte header with body length 6, then the ack as int32 at 12 and the
    // sequence at 16, 18 bytes in all.
    std::uint8_t reply[18] = {'v', 'q', 'n', 't'};
    const std::int32_t length = 6;
    std::memcpy(reply + 4, &length, 4);
    reply[8] = type;
    std::memcpy(reply + 12, &ack, 4);
    std::memcpy(reply + 16, &sequence, 2);
    // With length 6 the CRC covers all six body bytes.
    reply[9] = StationCrc(reply + 12, length);
    std::uint16_t check = StationCheck(m_options.addend, reply);
    // kBadCheck raises the check by one after it is computed, so the reply is otherwise well
    // formed.
    if (fault == StationFault::kBadCheck)
        ++check;
    std::memcpy(reply + 10, &check, 2);
    // Only the header goes out; the six body bytes never follow.
    if (fault == StationFault::kHeaderOnly) {
        ::send(fd, reply, 12, MSG_NOSIGNAL);
        return;
    }
    if (fault == StationFault::kSplit) {
        // Each of the 18 bytes goes in its own send with a 2 ms pause; a failed send ends the
        // reply quietly.
        for (const std::uint8_t byte : reply) {
            if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return;
    }
    ::send(fd, reply, sizeof reply, MSG_NOSIGNAL);
}

} // namespace kpx::test
