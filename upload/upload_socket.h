// The upload's TCP client over IPv4: every connect, read and write bounded by a deadline and
// woken by the stop (a read only when asked); a peer that goes away is reported with its
// error code, never raised as a signal.
#pragma once

#include <string_view>

#include "upload/upload_transport.h"

namespace kpx {

class UploadStateWord;

class CUploadSocket : public UploadTransport {
public:
    explicit CUploadSocket(const UploadStateWord& state);
    ~CUploadSocket() override;
    CUploadSocket(const CUploadSocket&) = delete;
    CUploadSocket& operator=(const CUploadSocket&) = delete;

    // Looks the host up (getaddrinfo, IPv4) and connects to the first address that answers,
    // within the deadline.
    ConnectResult Connect(const std::string& host, int port, bool numericOnly,
                          UploadClock::time_point deadline) override;
    // Each packet in one send call when the socket takes it whole, as it does for packets of
    // this size.
    IoResult Send(std::span<const std::uint8_t> bytes, UploadClock::time_point deadline) override;
    IoResult Receive(std::span<std::uint8_t> buffer, std::size_t& got,
                     UploadClock::time_point deadline, bool wakeOnStop) override;
    bool TakeWaiting(std::vector<std::uint8_t>& bytes) override;
    IoResult DropArriving(UploadClock::time_point until) override;
    int LastError() const override { return m_lastError; }
    void Close() override;

    bool IsOpen() const { return m_fd >= 0; }

private:
    enum class Wait { kReady, kTimeout, kStopped, kError };
    // Until the socket is ready for events, the deadline passes or (wakeOnStop) the stop is
    // raised.
    Wait WaitFor(short events, UploadClock::time_point deadline, bool wakeOnStop = true) const;
    // Reads what waits into bytes (or drops it when null); false when the connection is gone
    // or more than a few replies' worth is waiting, which no sound station sends.
    bool ReadWaiting(std::vector<std::uint8_t>* bytes);
    IoResult Lost(int error);
    ConnectResult ConnectTo(const void* address, unsigned length, UploadClock::time_point deadline);

    const UploadStateWord& m_state;
    int m_fd = -1;
    int m_lastError = 0;
};

// The resolver's reason for a getaddrinfo code, in Chinese; empty for a code without one.
std::string_view ResolverReason(int code);

} // namespace kpx
