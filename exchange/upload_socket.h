// The upload's TCP client over IPv4: every connect, read and write bounded by a deadline and
// woken by the stop; a peer that goes away is reported, never raised as a signal.
#pragma once

#include "exchange/upload_transport.h"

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
                     UploadClock::time_point deadline) override;
    bool Discard() override;
    void Close() override;

    bool IsOpen() const { return m_fd >= 0; }

private:
    enum class Wait { kReady, kTimeout, kStopped, kError };
    // Until the socket is ready for events, the deadline passes or the stop is raised.
    Wait WaitFor(short events, UploadClock::time_point deadline) const;
    ConnectResult ConnectTo(const void* address, unsigned length, UploadClock::time_point deadline);

    const UploadStateWord& m_state;
    int m_fd = -1;
};

} // namespace kpx
