// A small HTTP/1.1 server over POSIX sockets, with TLS through OpenSSL.
#include "tests/freshet/test_http_server.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kpx::freshet::test {

struct TestHttpServer::Tls {
    SSL_CTX* ctx = nullptr;
    ~Tls() {
        if (ctx)
            SSL_CTX_free(ctx);
    }
};

namespace {

// One connection, plain or TLS.
class Connection {
public:
    // Takes ownership of the socket and, when not null, of the SSL object; the destructor releases
    // both, so every early return from Handle after this point closes the connection.
    Connection(int fd, SSL* ssl) : m_fd(fd), m_ssl(ssl) {}
    // The TLS close alert is sent before the SSL object is freed, and the socket is closed last,
    // after the SSL object no longer uses it.
    ~Connection() {
        if (m_ssl) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        ::close(m_fd);
    }
    // For a plain socket this returns what recv returns: a byte count, 0 at end or -1 on error.
    // Any TLS read that yields no bytes becomes -1, so callers test n <= 0 for both cases.
    ssize_t Read(char* buf, std::size_t n) {
        if (m_ssl) {
            const int r = SSL_read(m_ssl, buf, static_cast<int>(n));
            return r > 0 ? r : -1;
        }
        return ::recv(m_fd, buf, n, 0);
    }
    // counted: where the bytes written are added up.
    bool WriteAll(std::string_view bytes, std::atomic<long long>* counted = nullptr) {
        // Loops because send and SSL_write may accept fewer bytes than offered. Each pass writes
        // at most 64 << 10 = 65536 bytes, which keeps the int cast for SSL_write in range; a
        // 150000-byte body takes at least three passes.
        while (!bytes.empty()) {
            const std::size_t chunk = std::min<std::size_t>(bytes.size(), 64 << 10);
            ssize_t n;
            if (m_ssl) {
                const int r = SSL_write(m_ssl, bytes.data(), static_cast<int>(chunk));
                n = r > 0 ? r : -1;
            } else {
                // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising
                // SIGPIPE, which would end the whole test process.
                n = ::send(m_fd, bytes.data(), chunk, MSG_NOSIGNAL);
            }
            if (n <= 0)
                return false;
            // Only bytes actually accepted are added to counted, so after a failed or partial
            // write BodyBytesSent shows what reached the connection, not the body's length.
            bytes.remove_prefix(static_cast<std::size_t>(n));
            if (counted)
                *counted += n;
        }
        return true;
    }

private:
    int m_fd;
    SSL* m_ssl;
};

// Gives the reason phrase for the status line; a status not listed here still gets a well-formed
// line with the text "Status".
const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Request paths arrive percent-encoded (a Chinese file name as UTF-8 bytes).
std::string PercentDecoded(const std::string& path) {
    std::string out;
    // Decodes %XX only when two hex digits follow, so "/a%2Fb" becomes "/a/b" while a lone "%" or
    // "%zz" is copied unchanged.
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() &&
            std::isxdigit(static_cast<unsigned char>(path[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
            // Parsing exactly two hex digits gives a value in 0..255, and the char cast keeps the
            // raw byte, so the bytes of a multi-byte UTF-8 name come out whole.
            out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

} // namespace

// Each libcrypto step feeds the one ok flag, so after the first failure the later steps are
// skipped and out keeps its empty strings; every object is freed at the end either way.
TlsIdentity MakeSelfSignedIdentity() {
    TlsIdentity out;
    // The same P-256 key is both the certificate's public key and the key it is signed with, which
    // makes the certificate self-signed.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    BIO* certBio = BIO_new(BIO_s_mem());
    BIO* keyBio = BIO_new(BIO_s_mem());
    // Copies a memory BIO's whole contents into a string; the data pointer belongs to the BIO, so
    // this must run before the BIOs are freed.
    auto pem = [](BIO* bio) {
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        return std::string(data, static_cast<std::size_t>(n));
    };
    // Version value 2 means X.509 v3, which the extensions below require. Validity runs from one
    // hour before now to one day after.
    bool ok = key && cert && certBio && keyBio && X509_set_version(cert, 2) == 1 &&
              ASN1_INTEGER_set(X509_get_serialNumber(cert), 1) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(cert), -3600) &&
              X509_gmtime_adj(X509_getm_notAfter(cert), 86400) && X509_set_pubkey(cert, key) == 1;
    X509_NAME* name = ok ? X509_get_subject_name(cert) : nullptr;
    ok = ok &&
         X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                    reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                                    0) == 1 &&
         X509_set_issuer_name(cert, name) == 1;
    // As `openssl req -x509` makes it: its own authority, for the address the tests dial.
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    // Naming the certificate as both its own issuer and subject lets the "hash" and "keyid:always"
    // extensions take the key identifier from this same certificate.
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_subject_key_identifier, "hash"},
        {NID_authority_key_identifier, "keyid:always"},
        {NID_subject_alt_name, "IP:127.0.0.1"},
    };
    for (const auto& [nid, value] : extensions) {
        // An extension is built only while ok holds, and ok is reassigned each pass, so one
        // failure leaves ok false for all later passes. X509_add_ext stores its own copy, so ext
        // is freed right away.
        X509_EXTENSION* ext = ok ? X509V3_EXT_conf_nid(nullptr, &v3, nid, value) : nullptr;
        ok = ext && X509_add_ext(cert, ext, -1) == 1;
        X509_EXTENSION_free(ext);
    }
    // Signing comes after every field and extension is set, because any later change would
    // invalidate the signature. The key is written as unencrypted PEM, since no cipher is given.
    ok = ok && X509_sign(cert, key, EVP_sha256()) > 0 && PEM_write_bio_X509(certBio, cert) == 1 &&
         PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (ok) {
        out.certificatePem = pem(certBio);
        out.keyPem = pem(keyBio);
    }
    BIO_free(keyBio);
    BIO_free(certBio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

// Built once, on the first call, as a function-local static, so all servers and clients in the
// test program share one certificate and key.
const TlsIdentity& TestIdentity() {
    static const TlsIdentity identity = MakeSelfSignedIdentity();
    return identity;
}

// On any failure the constructor returns early with m_listen still -1, so Running() reports false,
// no thread starts, and the destructor still works.
TestHttpServer::TestHttpServer(std::optional<TlsIdentity> tls) {
    if (tls) {
        m_tls = std::make_unique<Tls>();
        m_tls->ctx = SSL_CTX_new(TLS_server_method());
        BIO* certBio = BIO_new_mem_buf(tls->certificatePem.data(),
                                       static_cast<int>(tls->certificatePem.size()));
        BIO* keyBio = BIO_new_mem_buf(tls->keyPem.data(), static_cast<int>(tls->keyPem.size()));
        X509* cert = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
        EVP_PKEY* key =
            keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
        // SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey keep their own references, so the
        // local cert and key are freed straight after, whether or not loading succeeded.
        const bool loaded = m_tls->ctx && cert && key &&
                            SSL_CTX_use_certificate(m_tls->ctx, cert) == 1 &&
                            SSL_CTX_use_PrivateKey(m_tls->ctx, key) == 1;
        EVP_PKEY_free(key);
        X509_free(cert);
        BIO_free(keyBio);
        BIO_free(certBio);
        if (!loaded)
            return;
    }
    // The pipe lets Stop wake AcceptLoop's poll at once instead of waiting out its 1000 ms
    // timeout.
    if (pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port; getsockname below reads back the port it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    m_listen = fd;
    m_port = ntohs(addr.sin_port);
    // The thread starts last, once m_listen and m_port are set, because the loop reads both.
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    // Stop joins every thread before the pipe ends are closed, because AcceptLoop polls the read
    // end.
    Stop();
    for (int& fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
}

std::string TestHttpServer::Url(const std::string& path) const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

void TestHttpServer::Serve(const std::string& path, Route route) {
    std::lock_guard lock(m_mutex);
    // Replaces any route at this path. Handle takes its own shared_ptr under the lock, so a worker
    // already answering with the old route keeps it alive while a test swaps it. Keys are compared
    // with the decoded request path.
    m_routes[path] = std::make_shared<const Route>(std::move(route));
}

std::vector<std::string> TestHttpServer::Requests() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so the caller can read it while workers are still
    // appending.
    return m_requests;
}

void TestHttpServer::Stop() {
    // m_listen < 0 means the server never started or has already stopped, so a second call, such
    // as the destructor after an explicit Stop, does nothing.
    if (m_listen < 0)
        return;
    // m_stop is set before the wake byte is written, so the woken accept loop sees it and exits,
    // and workers in sleepFor cut their stalls short.
    m_stop = true;
    (void)!::write(m_wake[1], "x", 1);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    // Workers are joined only after the accept thread has ended, since only that thread appends to
    // m_workers.
    for (std::thread& t : m_workers) {
        if (t.joinable())
            t.join();
    }
    m_workers.clear();
    ::close(m_listen);
    m_listen = -1;
}

void TestHttpServer::AcceptLoop() {
    while (!m_stop) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A timeout, an error or the wake byte all lead back to the m_stop test. The wake byte is
        // never read, so once it is written the pipe keeps reporting POLLIN until the loop ends.
        if (poll(fds, 2, 1000) <= 0 || (fds[1].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // No test waits on a request for long; a stalled client must not hold the server.
        timeval tv{5, 0};
        // With 5-second receive and send timeouts, a blocked read or write fails instead of
        // hanging, and that failure ends the worker.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // One thread per connection, each answering a single request; the threads are kept until
        // Stop joins them.
        m_workers.emplace_back([this, fd] { Handle(fd); });
    }
}

void TestHttpServer::Handle(int fd) {
    SSL* ssl = nullptr;
    if (m_tls) {
        ssl = SSL_new(m_tls->ctx);
        SSL_set_fd(ssl, fd);
        // A failed handshake is counted for FailedHandshakes. The SSL object and socket are
        // released here because no Connection owns them yet.
        if (SSL_accept(ssl) != 1) {
            ++m_failedHandshakes;
            SSL_free(ssl);
            ::close(fd);
            return;
        }
    }
    Connection conn(fd, ssl);
    std::string request;
    char buf[4096];
    // Reads until the blank line that ends the headers, or until 65536 bytes have piled up. Any
    // request body is ignored, and a closed or timed-out connection ends the handler with no
    // reply.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t n = conn.Read(buf, sizeof buf);
        if (n <= 0)
            return;
        request.append(buf, static_cast<std::size_t>(n));
    }
    // The target lies between the first two spaces of the request line, so "GET /x%20y HTTP/1.1"
    // yields the path "/x y".
    const std::size_t sp1 = request.find(' ');
    const std::size_t sp2 = request.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
        return;
    const std::string path = PercentDecoded(request.substr(sp1 + 1, sp2 - sp1 - 1));
    std::shared_ptr<const Route> route;
    {
        std::lock_guard lock(m_mutex);
        // The head is recorded before the route lookup, so Requests also lists requests that end
        // in a 404.
        m_requests.push_back(request.substr(0, request.find("\r\n\r\n")));
        const auto it = m_routes.find(path);
        if (it != m_routes.end())
            route = it->second;
    }
    if (!route)
        route = std::make_shared<const Route>(Route{404, "no such file", Fault::None, 0, {}});

    // Sleeps in 10 ms steps and returns as soon as m_stop is set, so a long stallMs holds up Stop
    // by only about one step.
    auto sleepFor = [this](int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!m_stop && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    if (route->fault == Fault::StallHead) {
        sleepFor(route->stallMs);
        return;
    }
    const std::string& body = route->body;
    std::string head = "HTTP/1.1 " + std::to_string(route->status) + " " + Reason(route->status) +
                       "\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n";
    if (!route->location.empty())
        head += "Location: " + route->location + "\r\n";
    if (!route->contentEncoding.empty())
        head += "Content-Encoding: " + route->contentEncoding + "\r\n";
    std::size_t declared = body.size();
    if (route->fault == Fault::WrongLength)
        declared = body.size() + body.size() / 2 + 1;
    if (route->fault != Fault::NoLength)
        head += "Content-Length: " + std::to_string(declared) + "\r\n";
    head += "\r\n";
    if (!conn.WriteAll(head))
        return;
    // Only body bytes are counted; the head above was written without a counter.
    std::atomic<long long>* counted = &m_bodyBytesSent;
    switch (route->fault) {
    case Fault::Truncate:
        // Half the body, rounded down (7 bytes send 3); then the connection closes short of the
        // declared Content-Length.
        conn.WriteAll(std::string_view(body).substr(0, body.size() / 2), counted);
        return;
    case Fault::StallBody:
        conn.WriteAll(std::string_view(body).substr(0, body.size() / 2), counted);
        sleepFor(route->stallMs);
        return;
    case Fault::Trickle:
        // One byte per write, each followed by a stallMs pause, so 5 bytes at 200 ms take about a
        // second. The loop ends early on Stop or on a failed write.
        for (std::size_t i = 0; i < body.size() && !m_stop; ++i) {
            if (!conn.WriteAll(std::string_view(body).substr(i, 1), counted))
                return;
            sleepFor(route->stallMs);
        }
        return;
    default:
        // None, WrongLength and NoLength all send the whole body; they differ only in the head
        // built above.
        conn.WriteAll(body, counted);
        return;
    }
}

} // namespace kpx::freshet::test
