// The QNetworkAccessManager transport against the project's own HTTPS server.
#include "Freshet/qt/qt_transport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

#include "Freshet/freshet_texts.h"
#include "Freshet/text_format.h"
#include "tests/freshet/qt/qt_wait.h"
#include "tests/freshet/test_http_server.h"
#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx::freshet {
namespace {

using test::Fault;
using test::Route;
using test::TestHttpServer;

// Collects one transfer's events.
struct Collector : TransferSink {
    // Counting heads lets tests check that the head arrives exactly once, or never for refused
    // transfers.
    void OnResponseHead(const ResponseHead& h) override {
        ++heads;
        head = h;
    }
    void OnResponseData(std::string_view b) override { body.append(b); }
    // An empty error string marks success in the checks below; done marks the end of the transfer
    // either way.
    void OnTransferDone(const std::string& e) override {
        done = true;
        error = e;
    }
    int heads = 0;
    ResponseHead head;
    std::string body;
    bool done = false;
    std::string error;
};

class FreshetTransportTest : public ::testing::Test {
protected:
    FreshetTransportTest() { kpx::test::EnsureQtApp(); }

    // Starts a GET and pumps events until the sink reports done, for up to 15 s; on a timeout the
    // test fails but the partial collector is still returned.
    Collector Fetch(QtTransport& transport, const std::string& url) {
        Collector c;
        transport.Get(url, c);
        EXPECT_TRUE(test::WaitFor([&] { return c.done; }, 15000)) << url;
        return c;
    }

    // Options of a transport that trusts the test servers' certificate.
    static TransportOptions Trusting(TransportOptions options = {}) {
        // Adding the test identity's certificate to the extra CA list lets the transport accept
        // the self-signed server that default options refuse.
        options.extraCaCertificatesPem.push_back(test::TestIdentity().certificatePem);
        return options;
    }

    TestHttpServer server{test::TestIdentity()};
};

TEST_F(FreshetTransportTest, FetchesABodyWithItsLengthAndAsksForFreshBytes) {
    ASSERT_TRUE(server.Running());
    // 300000 bytes is large enough to arrive in several data events, so the body check also covers
    // appending.
    const std::string body(300000, 'z');
    server.Serve("/download/kpx", Route{200, body});
    QtTransport transport(Trusting());
    const Collector c = Fetch(transport, server.Url("/download/kpx"));
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.heads, 1);
    EXPECT_EQ(c.head.status, 200);
    EXPECT_EQ(c.head.contentLength, 300000);
    EXPECT_EQ(c.body, body);
    const std::string request = server.Requests().at(0);
    EXPECT_NE(request.find("GET /download/kpx HTTP/1.1"), std::string::npos) << request;
    // The raw request text must ask for unencoded bytes and bypass caches.
    EXPECT_NE(request.find("Accept-Encoding: identity"), std::string::npos) << request;
    EXPECT_NE(request.find("Cache-Control: no-cache"), std::string::npos) << request;
}

TEST_F(FreshetTransportTest, StatusCodesAndFaultsReachTheSink) {
    const std::string body(20000, 'b');
    TestHttpServer plain; // where a redirect points, over plain HTTP
    plain.Serve("/elsewhere", Route{200, body});
    const struct {
        const char* name;
        Route route;
        int status;
        std::optional<long long> length;
        bool error;
    } cases[] = {
        {"404", {404, "missing"}, 404, 7, false},
        {"500", {500, "oops"}, 500, 4, false},
        {"redirect", {302, "", Fault::None, 0, plain.Url("/elsewhere")}, 302, 0, false},
        {"no length", {200, body, Fault::NoLength}, 200, std::nullopt, false},
        {"truncated", {200, body, Fault::Truncate}, 200, 20000, true},
        {"wrong length", {200, body, Fault::WrongLength}, 200, 30001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/f", c.route);
        // A new transport per case keeps connection state from carrying over between routes.
        QtTransport transport(Trusting());
        const Collector got = Fetch(transport, server.Url("/f"));
        EXPECT_EQ(got.head.status, c.status);
        EXPECT_EQ(got.head.contentLength, c.length);
        EXPECT_EQ(!got.error.empty(), c.error) << got.error;
        // The body is compared only for clean 200 responses; other statuses and failed transfers
        // carry different or partial data.
        if (c.status == 200 && !c.error) {
            EXPECT_EQ(got.body, body);
        }
    }
    // The redirect was not followed.
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(FreshetTransportTest, ASlowSinkHoldsTheServerBack) {
    // A large file into a sink slower than the network (about 60 MB/s, as a slow disk and the
    // digest may be): what the server has sent beyond what the sink took, the backlog held in
    // memory, stays near the read buffer and the socket buffers, not near the file size.
    constexpr long long kSize = 96ll << 20;
    server.Serve("/big", Route{200, std::string(kSize, 'q')});
    struct SlowSink : TransferSink {
        explicit SlowSink(const TestHttpServer& s) : server(s) {}
        void OnResponseHead(const ResponseHead&) override {}
        void OnResponseData(std::string_view b) override {
            received += static_cast<long long>(b.size());
            // ahead keeps the largest gap between the bytes the server reports sent and the bytes
            // handed to the sink, the data buffered somewhere in between.
            ahead = std::max(ahead, server.BodyBytesSent() - received);
            unslept += static_cast<long long>(b.size());
            // unslept carries the remainder across calls, so the sink sleeps 1 ms per 64 KiB
            // whatever the chunk sizes: 100 KiB sleeps once leaving 36, then 30 KiB more sleeps
            // once leaving 2.
            for (; unslept >= (64 << 10); unslept -= 64 << 10)
                std::this_thread::sleep_for(std::chrono::microseconds(1000));
        }
        void OnTransferDone(const std::string& e) override {
            done = true;
            error = e;
        }
        const TestHttpServer& server;
        long long received = 0, ahead = 0, unslept = 0;
        bool done = false;
        std::string error;
    } sink(server);
    QtTransport transport(Trusting()); // the program's own read buffer
    transport.Get(server.Url("/big"), sink);
    ASSERT_TRUE(test::WaitFor([&] { return sink.done; }, 60000));
    EXPECT_EQ(sink.error, "");
    EXPECT_EQ(sink.received, kSize);
    // Bounded: about 8 MB here; unbounded: about 64 MB of the 96.
    RecordProperty("held_back_bytes", std::to_string(sink.ahead));
    // The 24 MiB bound leaves room above the bounded case while still failing an unbounded
    // backlog.
    EXPECT_LT(sink.ahead, 24ll << 20) << sink.ahead;
}

TEST_F(FreshetTransportTest, TimeOutsBeforeTheResponseAndWhileItStalls) {
    // The head route stalls 3000 ms, far past the 300 ms connect limit; the body route stalls 3000
    // ms after half its data, past the 1000 ms transfer limit.
    server.Serve("/head", Route{200, "x", Fault::StallHead, 3000});
    server.Serve("/body", Route{200, std::string(10000, 'y'), Fault::StallBody, 3000});
    TransportOptions options;
    options.connectTimeoutMs = 300;
    options.transferTimeoutMs = 1000;
    QtTransport transport(Trusting(options));
    const auto start = std::chrono::steady_clock::now();
    const Collector head = Fetch(transport, server.Url("/head"));
    EXPECT_EQ(head.error, kConnectTimeoutText);
    // Finishing well under the 3000 ms stall shows the connect limit, not the server, ended the
    // transfer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    options.connectTimeoutMs = 2000;
    QtTransport transport2(Trusting(options));
    // With the connect limit raised, the body case ends on the 1000 ms transfer limit, after the
    // 5000 bytes sent before the stall were delivered.
    const Collector body = Fetch(transport2, server.Url("/body"));
    EXPECT_EQ(body.error, "1 秒内没有收到数据，传输已中止。");
    EXPECT_EQ(body.body.size(), 5000u);
}

TEST_F(FreshetTransportTest, ATrickleEndsAtTheRateLimit) {
    // One byte every 100 ms never trips the idle limit, only the rate limit.
    server.Serve("/trickle", Route{200, std::string(200, 't'), Fault::Trickle, 100});
    TransportOptions options;
    options.transferTimeoutMs = 1000;
    options.stallWindowMs = 2000;
    options.stallMinBytes = 1024;
    QtTransport transport(Trusting(options));
    const Collector c = Fetch(transport, server.Url("/trickle"));
    EXPECT_EQ(c.error, "2 秒内收到的数据不足 1024 字节，传输过慢，已中止。");
    EXPECT_GT(c.body.size(), 0u);
    EXPECT_LT(c.body.size(), 200u);
}

TEST_F(FreshetTransportTest, EncodingAndAnEarlyCloseAreTold) {
    Route gzip{200, std::string("\x1f\x8b\x08\x00", 4)};
    gzip.contentEncoding = "gzip";
    server.Serve("/gz", gzip);
    server.Serve("/cut", Route{200, std::string(20000, 'c'), Fault::Truncate});
    server.Serve("/long", Route{200, std::string(20000, 'c'), Fault::WrongLength});
    QtTransport transport(Trusting());
    const Collector gz = Fetch(transport, server.Url("/gz"));
    EXPECT_EQ(gz.head.contentEncoding, "gzip");
    EXPECT_EQ(gz.body, std::string("\x1f\x8b\x08\x00", 4)); // as sent, never unpacked
    // An early close and a body shorter than its announced length both report the
    // connection-closed text; the final gzip fetch shows the same transport still works after
    // those errors.
    for (const char* path : {"/cut", "/long"}) {
        const Collector cut = Fetch(transport, server.Url(path));
        EXPECT_EQ(cut.error, kConnectionClosedText) << path;
    }
    EXPECT_EQ(Fetch(transport, server.Url("/gz")).error, "");
}

TEST_F(FreshetTransportTest, AbortStopsEveryEvent) {
    server.Serve("/body", Route{200, std::string(10000, 'y'), Fault::StallBody, 1500});
    QtTransport transport(Trusting());
    Collector c;
    transport.Get(server.Url("/body"), c);
    ASSERT_TRUE(test::WaitFor([&] { return c.body.size() >= 5000; }));
    // Aborting after half the body, then pumping events for 300 ms, must produce no completion or
    // error callback.
    transport.Abort();
    test::WaitFor([] { return false; }, 300);
    EXPECT_FALSE(c.done);
}

TEST_F(FreshetTransportTest, SelfSignedCertificateOnlyWhenTrusted) {
    ASSERT_TRUE(server.Running());
    server.Serve("/update.txt", Route{200, "[KPX]\nver=15\n"});
    ASSERT_EQ(server.Url("/x").rfind("https://", 0), 0u);

    QtTransport plain;
    // Default options carry no extra CA, so the handshake fails and the sink gets an error but no
    // head or body.
    const Collector refused = Fetch(plain, server.Url("/update.txt"));
    EXPECT_NE(refused.error, "");
    EXPECT_EQ(refused.heads, 0);
    EXPECT_TRUE(refused.body.empty());
    // The server's side of the refused handshake may end a moment after the client's.
    EXPECT_TRUE(test::WaitFor([&] { return server.FailedHandshakes() >= 1; }, 5000));

    QtTransport trusted(Trusting());
    const Collector ok = Fetch(trusted, server.Url("/update.txt"));
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.body, "[KPX]\nver=15\n");
}

TEST_F(FreshetTransportTest, NothingButHttpsIsFetched) {
    TestHttpServer plain;
    ASSERT_TRUE(plain.Running());
    plain.Serve("/download/kpx", Route{200, "anything"});
    const std::string port = std::to_string(plain.Port());
    QtTransport transport(Trusting());
    for (const std::string& url :
         {plain.Url("/download/kpx"), "HTTP://127.0.0.1:" + port + "/download/kpx",
          "ftp://127.0.0.1:" + port + "/download/kpx"}) {
        SCOPED_TRACE(url);
        Collector c;
        transport.Get(url, c);
        // The refusal is delivered later through the event loop; an uppercase scheme and ftp are
        // refused as well, each with the formatted not-HTTPS text.
        EXPECT_FALSE(c.done); // not from inside Get
        ASSERT_TRUE(test::WaitFor([&] { return c.done; }, 5000));
        EXPECT_EQ(c.error, FormatText(kNotHttpsFormat, url.c_str()));
        EXPECT_EQ(c.heads, 0);
        EXPECT_TRUE(c.body.empty());
    }
    // A refusal ended by Abort tells nothing, and the next https transfer runs as usual.
    Collector aborted;
    transport.Get(plain.Url("/download/kpx"), aborted);
    transport.Abort();
    server.Serve("/download/kpx", Route{200, "secure"});
    EXPECT_EQ(Fetch(transport, server.Url("/download/kpx")).body, "secure");
    EXPECT_FALSE(aborted.done);
    // Nothing reached the plain server.
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(FreshetTransportTest, ProbeCountsARefusalAsReachable) {
    QtTransport transport;
    std::optional<bool> open, refused;
    transport.Probe("127.0.0.1", server.Port(), [&](bool ok) { open = ok; });
    ASSERT_TRUE(test::WaitFor([&] { return open.has_value(); }));
    EXPECT_TRUE(*open);
    // Starting and stopping a server gives a port whose listener is gone; the probe there still
    // reports true, because a refused connection shows the host answered.
    const int closedPort = [&] {
        TestHttpServer gone;
        const int port = gone.Port();
        gone.Stop();
        return port;
    }();
    transport.Probe("127.0.0.1", closedPort, [&](bool ok) { refused = ok; });
    ASSERT_TRUE(test::WaitFor([&] { return refused.has_value(); }));
    EXPECT_TRUE(*refused);
}

} // namespace
} // namespace kpx::freshet
