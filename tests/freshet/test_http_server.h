// The project's own HTTP(S) server for the updater's tests: 127.0.0.1, an ephemeral port, routes
// with fault modes, one request per connection.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kpx::freshet::test {

enum class Fault {
    None,
    Truncate,    // the full Content-Length, half the body, then the connection closes
    WrongLength, // a Content-Length larger than the body, which is sent whole
    NoLength,    // no Content-Length; the body ends with the connection
    StallHead,   // accepts, then sends nothing for stallMs
    StallBody,   // head and half the body, then nothing for stallMs
    Trickle,     // the head, then one byte of the body every stallMs
};

struct Route {
    Route(int status_ = 200, std::string body_ = {}, Fault fault_ = Fault::None, int stallMs_ = 0,
          std::string location_ = {})
        : status(status_), body(std::move(body_)), fault(fault_), stallMs(stallMs_),
          location(std::move(location_)) {}
    int status = 200;
    std::string body;
    Fault fault = Fault::None;
    int stallMs = 0;
    std::string location;        // for a redirect
    std::string contentEncoding; // sent as Content-Encoding when not empty
};

// A certificate and its key, PEM.
struct TlsIdentity {
    std::string certificatePem;
    std::string keyPem;
};

// A self-signed certificate for 127.0.0.1, made with libcrypto; empty texts when that fails.
TlsIdentity MakeSelfSignedIdentity();
// One made for the whole test program: what the tests' https servers show and their clients
// trust.
const TlsIdentity& TestIdentity();

class TestHttpServer {
public:
    // Plain HTTP without tls.
    explicit TestHttpServer(std::optional<TlsIdentity> tls = std::nullopt);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool Running() const { return m_listen >= 0; }
    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    void Serve(const std::string& path, Route route);
    // The request lines and headers received, one string per request.
    std::vector<std::string> Requests() const;
    // Body bytes handed to the connections so far, over all requests.
    long long BodyBytesSent() const { return m_bodyBytesSent; }
    // Connections whose TLS handshake failed.
    int FailedHandshakes() const { return m_failedHandshakes; }
    void Stop();

private:
    struct Tls;
    void AcceptLoop();
    void Handle(int fd);

    std::unique_ptr<Tls> m_tls;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_failedHandshakes{0};
    std::atomic<long long> m_bodyBytesSent{0};
    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const Route>> m_routes;
    std::vector<std::string> m_requests;
    std::thread m_acceptThread;
    std::vector<std::thread> m_workers;
};

} // namespace kpx::freshet::test
