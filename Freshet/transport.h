// The updater's HTTP(S) transfers, behind an interface so that the flows run without a network.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kpx::freshet {

struct ResponseHead {
    int status = 0; // the HTTP status code
    std::optional<std::int64_t> contentLength;
    std::string contentEncoding; // the Content-Encoding header as sent; empty without one
    std::string location;        // the Location header of a redirect, as sent; empty without one
};

// Receives one transfer's events, in this order: at most one head, data, then one end. Any of
// them may call Transport::Abort, after which nothing more arrives.
class TransferSink {
public:
    virtual ~TransferSink() = default;
    virtual void OnResponseHead(const ResponseHead& head) = 0;
    virtual void OnResponseData(std::string_view bytes) = 0;
    // error: empty when the transfer ended cleanly, else the reason to show.
    virtual void OnTransferDone(const std::string& error) = 0;
};

struct TransportOptions {
    int connectTimeoutMs = 60000;  // until the response begins
    int transferTimeoutMs = 30000; // without a byte, once it has begun
    // A trickle also ends: fewer than stallMinBytes in any stallWindowMs once the body has begun.
    int stallWindowMs = 60000;
    int stallMinBytes = 1024;
    // At most this much of a response waits in memory for the sink; the server is held back
    // beyond it.
    std::int64_t readBufferBytes = 4 << 20;
    // Certificates (PEM) trusted besides the system's, for a server of one's own.
    std::vector<std::string> extraCaCertificatesPem;
};

class Transport {
public:
    virtual ~Transport() = default;
    // One GET at a time: https only (any other address ends with an error and nothing sent), no
    // redirect followed, no cache, certificates verified. Events come later, from the event
    // loop, never from inside Get.
    virtual void Get(const std::string& url, TransferSink& sink) = 0;
    // Ends the current transfer, if any, without further events.
    virtual void Abort() = 0;
    // Whether the host can be reached on that port: true once a connection is made or refused
    // by the host itself; false when nothing answers in time.
    virtual void Probe(const std::string& host, int port, std::function<void(bool)> done) = 0;
};

} // namespace kpx::freshet
