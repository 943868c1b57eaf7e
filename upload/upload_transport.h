// The connection the upload session talks through: connect, send, receive with a deadline,
// close. Every wait ends early when the state word is stopped, but a read the caller lets run
// to its deadline.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kpx {

using UploadClock = std::chrono::steady_clock;

// A late reply and the rest of one that came in pieces are all a sound station leaves
// waiting; a few replies' worth is the most the client takes between two reads.
inline constexpr std::size_t kMaxWaitingBytes = 4 * 18;
// LastError() of a connection dropped because the station sent more than that at once.
inline constexpr int kStationFloodError = EPROTO;

struct ConnectResult {
    enum Kind {
        kConnected,
        kResolveFailed, // code: the resolver's error code
        kSocketFailed,  // no socket could be made
        kConnectFailed, // code: the system's error code
        kStopped,
    };
    Kind kind = kConnectFailed;
    int code = 0;
};

enum class IoResult {
    kDone,
    kTimeout, // the deadline passed first
    kStopped, // the state word was stopped
    kClosed,  // an error or the end of the stream: the connection is gone
};

class UploadTransport {
public:
    virtual ~UploadTransport() = default;
    // numericOnly: host is a dotted address and is not looked up.
    virtual ConnectResult Connect(const std::string& host, int port, bool numericOnly,
                                  UploadClock::time_point deadline) = 0;
    // The whole buffer, or kClosed / kTimeout / kStopped.
    virtual IoResult Send(std::span<const std::uint8_t> bytes,
                          UploadClock::time_point deadline) = 0;
    // One read of at most the buffer's size once something has arrived; got counts the bytes.
    // wakeOnStop false: the stop does not cut the wait short, so that a reply already on its
    // way is still taken.
    virtual IoResult Receive(std::span<std::uint8_t> buffer, std::size_t& got,
                             UploadClock::time_point deadline, bool wakeOnStop) = 0;
    // Appends what has arrived and not been read, without waiting; false when the connection
    // turned out to be gone, or when more than kMaxWaitingBytes were waiting: a station that
    // floods is broken, and the connection is to be dropped.
    virtual bool TakeWaiting(std::vector<std::uint8_t>& bytes) = 0;
    // Reads and drops whatever arrives until the deadline (kDone then); kStopped at the stop,
    // kClosed when the connection goes or the station floods it.
    virtual IoResult DropArriving(UploadClock::time_point until) = 0;
    // The system's error code of the last send or receive that found the connection gone.
    virtual int LastError() const = 0;
    virtual void Close() = 0;
};

} // namespace kpx
