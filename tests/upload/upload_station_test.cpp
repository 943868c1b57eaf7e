// The session on the real socket against the project's own station, with its fault modes, and
// the write-back into the file the test was read from.
#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <netinet/in.h>
#include <numeric>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "tests/upload/station_server.h"
#include "tests/upload/upload_fixtures.h"
#include "upload/upload_session.h"
#include "upload/upload_socket.h"
#include "upload/upload_state.h"

namespace kpx {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::StationFault;

constexpr int kRecords = 6;
constexpr std::size_t kIdAt = 1340, kCountAt = 1444; // kind 1

std::vector<int> OneTo(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

// A listening socket on a free port of 127.0.0.1, with its address; -1 when none could be made.
int LoopbackListener(int backlog, sockaddr_in& addr) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, backlog) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
        return -1;
    return listener;
}

class StationUploadTest : public ::testing::Test {
protected:
    StationUploadTest() {
        path = folder.path / "pile.RWB";
        otherPath = folder.path / "other.RWB";
        original = test::FixtureTestFile(kRecords);
        test::StoreFile(path, original);
        TEST_HEADER otherHeader = test::FixtureHeader();
        test::SetGbk(otherHeader.siteName, "另一个工地");
        std::vector<RAW_RECORD> raw(4, test::FixtureRecord(1));
        std::vector<RECORD_SETTINGS> settings(raw.size());
        other = BuildTestFile(otherHeader, {raw, {}, settings});
        test::StoreFile(otherPath, other);

        // The addend comes from the profile, as the program's does; the station shares it.
        MemoryProfile profile;
        profile.WriteInt(kSectionUpload, kKeyHeaderCheckAddend, 0xBEEF);
        addend = LoadUploadSettings(&profile).headerCheckAddend;
        options.addend = addend;
        options.host = "127.0.0.1";
        options.times = test::QuickTimes();
    }

    bool Open(CTarnDoc& doc) { return doc.ReadFromPath(path.string()); }

    UploadOutcome Upload(test::StationServer& station, CTarnDoc& doc,
                         test::RecordingEvents& events) {
        UploadStateWord state;
        CUploadSocket socket(state);
        UploadOptions o = options;
        o.port = station.Port();
        state.SetRunning();
        return UploadSession(doc, socket, state, events, o).Run();
    }

    test::StationOptions Station(std::map<int, StationFault> faults = {},
                                 StationFault always = StationFault::kNone) {
        test::StationOptions s;
        s.addend = addend;
        s.faults = std::move(faults);
        s.always = always;
        s.delay = 500ms; // past the 300 ms receive time-out
        return s;
    }

    // The station got 1..R in order, each once, and the end once; the file holds the result.
    void ExpectComplete(const test::StationServer& station, const UploadOutcome& out,
                        const std::string& name) {
        ASSERT_TRUE(station.WaitForEnds(1, 5s)) << name;
        const test::StationLog log = station.Log();
        EXPECT_TRUE(log.errors.empty())
            << name << ": " << (log.errors.empty() ? "" : log.errors[0]);
        EXPECT_EQ(log.accepted, OneTo(kRecords)) << name;
        EXPECT_EQ(log.endCount, 1) << name;
        EXPECT_TRUE(out.allAcknowledged) << name;
        EXPECT_TRUE(out.fileUpdated) << name;
        EXPECT_EQ(out.finalStatus, kStatusAllUploaded) << name;
        Bytes expected = original;
        const std::int32_t id = 7001;
        const std::int16_t count = kRecords;
        std::memcpy(expected.data() + kIdAt, &id, 4);
        std::memcpy(expected.data() + kCountAt, &count, 2);
        EXPECT_EQ(test::LoadFile(path), expected) << name;
        EXPECT_EQ(test::LoadFile(otherPath), other) << name;
    }

    test::TempFolder folder;
    std::filesystem::path path, otherPath;
    Bytes original, other;
    std::uint16_t addend = 0;
    UploadOptions options;
};

TEST_F(StationUploadTest, EveryFaultOfTheStationStillGetsEachRecordOnce) {
    struct Case {
        const char* name;
        std::map<int, StationFault> faults; // by packet index: 0 identification, k record k
        StationFault always = StationFault::kNone;
        int minConnections = 1;
        int maxConnections = 1;
        // A reply in pieces is taken whole when its rest has come within the pause, as it
        // does within the program's 1500 ms.
        std::chrono::milliseconds resendPause = test::QuickTimes().resendPause;
    };
    const std::vector<Case> cases = {
        {"clean", {}},
        {"every reply byte by byte", {}, StationFault::kSplit, 1, 1, 200ms},
        {"reply past the deadline", {{2, StationFault::kDelay}}},
        {"identification past the deadline", {{0, StationFault::kDelay}}},
        {"dropped mid-transfer", {{3, StationFault::kDrop}}, StationFault::kNone, 2, 2},
        {"dropped at the identification", {{0, StationFault::kDrop}}, StationFault::kNone, 2, 2},
        {"reset mid-transfer", {{3, StationFault::kReset}}, StationFault::kNone, 2, 2},
        {"ack 0", {{1, StationFault::kAckZero}}},
        {"ack 0 to the identification", {{0, StationFault::kAckZero}}},
        {"wrong sequence", {{2, StationFault::kWrongSequence}}},
        {"sequence of the packet before", {{3, StationFault::kEarlierSequence}}},
        {"bad header check", {{2, StationFault::kBadCheck}}},
        {"no answer", {{4, StationFault::kNoAnswer}}},
        {"the header only", {{2, StationFault::kHeaderOnly}}},
        {"the header only, to the identification", {{0, StationFault::kHeaderOnly}}},
        {"all together",
         {{1, StationFault::kSplit},
          {2, StationFault::kDelay},
          {4, StationFault::kAckZero},
          {6, StationFault::kDrop},
          {8, StationFault::kNoAnswer},
          {9, StationFault::kEarlierSequence},
          {10, StationFault::kHeaderOnly}},
         StationFault::kNone,
         2,
         2,
         200ms},
    };
    for (const Case& c : cases) {
        test::StoreFile(path, original);
        CTarnDoc doc;
        ASSERT_TRUE(Open(doc)) << c.name;
        test::StationServer station(Station(c.faults, c.always));
        test::RecordingEvents events;
        options.times.resendPause = c.resendPause;
        const UploadOutcome out = Upload(station, doc, events);
        ExpectComplete(station, out, c.name);
        EXPECT_GE(station.Log().connections, c.minConnections) << c.name;
        EXPECT_LE(station.Log().connections, c.maxConnections) << c.name;
        EXPECT_EQ(events.counts, OneTo(kRecords)) << c.name;
    }
}

// A station that answers each packet after the receive time-out but within the pause that
// follows: the answer waits when the packet is about to go again, and counts.
TEST_F(StationUploadTest, AStationThatAnswersLateStillGetsEveryRecord) {
    struct Case {
        const char* name;
        UploadTimes times;
        std::chrono::milliseconds delay;
        int records;
    };
    UploadTimes scaled = options.times; // the program's times, a tenth
    scaled.receive = 600ms;
    scaled.resendPause = 150ms;
    const std::vector<Case> cases = {
        {"6.5 s, at the program's times", UploadTimes{}, 6500ms, 2}, // fewer are not uploaded
        {"650 ms of 600 + 150", scaled, 650ms, kRecords},
        {"700 ms of 600 + 150", scaled, 700ms, kRecords}, // 50 ms clear of the resend
    };
    for (const Case& c : cases) {
        original = test::FixtureTestFile(c.records);
        test::StoreFile(path, original);
        CTarnDoc doc;
        ASSERT_TRUE(Open(doc)) << c.name;
        test::StationOptions s = Station({}, StationFault::kDelay);
        s.delay = c.delay;
        test::StationServer station(s);
        UploadStateWord state;
        CUploadSocket socket(state);
        test::RecordingEvents events;
        UploadOptions o = options;
        o.port = station.Port();
        o.times = c.times;
        o.times.endWait = 100ms; // the end's answer is late too, and not needed
        state.SetRunning();
        auto run = std::async(std::launch::async,
                              [&] { return UploadSession(doc, socket, state, events, o).Run(); });
        // Without the late answers the upload never gets past the identification; a loaded
        // machine may take longer per record than the station's delay.
        const auto bound = (c.times.receive + c.times.resendPause) * (c.records + 2) * 3;
        if (run.wait_for(bound) != std::future_status::ready)
            state.Stop();
        ASSERT_EQ(run.wait_for(60s), std::future_status::ready) << c.name;
        const UploadOutcome out = run.get();
        EXPECT_TRUE(out.allAcknowledged) << c.name;
        const test::StationLog log = station.Log();
        EXPECT_EQ(log.accepted, OneTo(c.records)) << c.name;
        EXPECT_EQ(log.verifyCount, 1) << c.name;
        EXPECT_EQ(log.resends, 0) << c.name;
        EXPECT_TRUE(log.errors.empty()) << c.name;
        EXPECT_EQ(test::FileValue<std::int16_t>(test::LoadFile(path), kCountAt), c.records)
            << c.name;
    }
}

// A reply cut short or for another packet is judged by the one read: the same packet goes
// again after the 1500 ms pause on the same connection, not after the 6000 ms time-out.
TEST_F(StationUploadTest, AShortOrWrongReplyIsResentAfterThePauseOnTheSameConnection) {
    for (const StationFault fault : {StationFault::kHeaderOnly, StationFault::kEarlierSequence}) {
        test::StoreFile(path, original);
        CTarnDoc doc;
        ASSERT_TRUE(Open(doc));
        std::mutex mutex;
        std::vector<std::pair<test::StationPacket, UploadClock::time_point>> seen;
        test::StationOptions s = Station({{2, fault}});
        s.onPacket = [&](const test::StationPacket& p) {
            const std::lock_guard lock(mutex);
            seen.emplace_back(p, UploadClock::now());
        };
        test::StationServer station(s);
        options.times = UploadTimes{};
        test::RecordingEvents events;
        const UploadOutcome out = Upload(station, doc, events);
        EXPECT_TRUE(out.allAcknowledged);
        const std::lock_guard lock(mutex);
        ASSERT_GE(seen.size(), 4u);
        // Packet 2 is record 2; packet 3 the same record again, on the first connection.
        EXPECT_EQ(seen[2].first.record, 2);
        EXPECT_EQ(seen[3].first.record, 2);
        EXPECT_EQ(seen[3].first.connection, 1);
        const auto gap = seen[3].second - seen[2].second;
        EXPECT_GE(gap, options.times.resendPause);
        EXPECT_LT(gap, options.times.receive);
        EXPECT_EQ(station.Log().connections, 1);
        EXPECT_EQ(station.Log().accepted, OneTo(kRecords));
    }
}

// The user's stop while a reply is on its way: the reply is still taken and counted, so the
// file and the station agree and the next Start sends the next record.
TEST_F(StationUploadTest, AStopMidReceiveLosesNoAcknowledgement) {
    CTarnDoc doc;
    ASSERT_TRUE(Open(doc));
    UploadStateWord state;
    test::StationOptions s = Station({{3, StationFault::kDelay}});
    s.delay = 400ms;
    s.onPacket = [&](const test::StationPacket& p) {
        if (p.index == 3)
            state.Stop(); // record 3 is at the station, its answer still to come
    };
    test::StationServer station(s);
    CUploadSocket socket(state);
    test::RecordingEvents events;
    UploadOptions o = options;
    o.port = station.Port();
    o.times.receive = 5s;
    state.SetRunning();
    const UploadOutcome out = UploadSession(doc, socket, state, events, o).Run();
    EXPECT_TRUE(out.stoppedByUser);
    EXPECT_TRUE(out.endSent);
    ASSERT_TRUE(station.WaitForEnds(1, 5s));
    EXPECT_EQ(station.Log().accepted, OneTo(3));
    EXPECT_EQ(out.acknowledged, 3);
    EXPECT_EQ(doc.m_TestHeader.uploadedCount, 3);
    EXPECT_EQ(test::FileValue<std::int16_t>(test::LoadFile(path), kCountAt), 3);
    EXPECT_EQ(events.counts, OneTo(3));
}

// While the station is away the worker keeps trying, and the status line says so, also for
// a station that resets every connection it takes.
TEST_F(StationUploadTest, AStationThatGoesAwayIsReportedAsReconnecting) {
    struct Case {
        const char* name;
        StationFault always;
        bool goesAway; // the station ends at the second record
        const char* text;
    };
    for (const Case& c :
         {Case{"refused", StationFault::kNone, true, "连接服务器出错，错误代码：111，正在重新连接"},
          Case{"reset", StationFault::kReset, false,
               "连接服务器出错，错误代码：104，正在重新连接"}}) {
        CTarnDoc doc;
        ASSERT_TRUE(Open(doc)) << c.name;
        std::promise<void> away;
        test::StationOptions s = Station({}, c.always);
        if (c.goesAway) {
            s.faults = {{2, StationFault::kDrop}};
            s.onPacket = [&](const test::StationPacket& p) {
                if (p.index == 2)
                    away.set_value();
            };
        }
        auto station = std::make_unique<test::StationServer>(s);
        UploadStateWord state;
        CUploadSocket socket(state);
        test::RecordingEvents events;
        UploadOptions o = options;
        o.port = station->Port();
        state.SetRunning();
        auto run = std::async(std::launch::async,
                              [&] { return UploadSession(doc, socket, state, events, o).Run(); });
        if (c.goesAway) {
            ASSERT_EQ(away.get_future().wait_for(5s), std::future_status::ready) << c.name;
            station.reset(); // nobody listens on the port any more
        }
        bool shown = false;
        for (int i = 0; i < 200 && !shown; ++i) {
            std::this_thread::sleep_for(10ms);
            const std::lock_guard lock(events.Mutex());
            shown = std::find(events.statuses.begin(), events.statuses.end(), c.text) !=
                    events.statuses.end();
        }
        EXPECT_TRUE(shown) << c.name;
        state.Stop();
        ASSERT_EQ(run.wait_for(10s), std::future_status::ready) << c.name;
        const UploadOutcome out = run.get();
        EXPECT_TRUE(out.stoppedByUser) << c.name;
        EXPECT_TRUE(events.startEnabled.empty()) << c.name;
    }
}

// An analysis file with raw records holds its header 12 bytes earlier than a test file.
TEST_F(StationUploadTest, AnAnalysisFileGetsTheResultsAtItsOwnOffsets) {
    std::vector<RAW_RECORD> raw;
    for (int i = 0; i < kRecords; ++i)
        raw.push_back(test::FixtureRecord(i));
    const std::vector<RECORD_SETTINGS> settings(raw.size());
    Bytes kind3 = BuildAnalysisFile(test::FixtureHeader(), CTestData{}, 3, {raw, {}, settings});
    const double uploadable = 2013.0926; // files of this version and later can be uploaded
    std::memcpy(kind3.data() + 10, &uploadable, sizeof uploadable);
    const auto kpx = folder.path / "pile.KPX";
    test::StoreFile(kpx, kind3);
    CTarnDoc doc;
    ASSERT_TRUE(doc.ReadFromPath(kpx.string()));
    ASSERT_EQ(doc.GetOrigin(), kOriginAnalysisRaw);

    std::int32_t idSeen = 0;
    std::int16_t countSeen = -1;
    test::StationOptions s = Station();
    s.onPacket = [&](const test::StationPacket& p) {
        // A count is written while the next record is on its way: when record 3 arrives,
        // the file holds 1 at least, 2 at most.
        if (p.index == 3) {
            const Bytes now = test::LoadFile(kpx);
            idSeen = test::FileValue<std::int32_t>(now, 1328);
            countSeen = test::FileValue<std::int16_t>(now, 1432);
        }
    };
    test::StationServer station(s);
    test::RecordingEvents events;
    const UploadOutcome out = Upload(station, doc, events);
    EXPECT_TRUE(out.allAcknowledged);
    EXPECT_TRUE(out.fileUpdated);
    EXPECT_EQ(idSeen, 7001);
    EXPECT_GE(countSeen, 1);
    EXPECT_LE(countSeen, 2);
    Bytes expected = kind3;
    const std::int32_t id = 7001;
    const std::int16_t count = kRecords;
    std::memcpy(expected.data() + 1328, &id, 4);
    std::memcpy(expected.data() + 1432, &count, 2);
    EXPECT_EQ(test::LoadFile(kpx), expected);
}

// Another file moved or copied onto the path mid-upload is never written; the upload goes on
// and says at the end that the file was not updated.
TEST_F(StationUploadTest, AFileThatReplacedTheSourceIsLeftAlone) {
    TEST_HEADER analysisHeader = test::FixtureHeader();
    const Bytes analysis = BuildAnalysisFile(analysisHeader, CTestData{}, 3, {});
    struct Case {
        const char* name;
        std::function<Bytes()> replace; // runs at the third packet; gives what must stay
    };
    const std::vector<Case> cases = {
        {"another test moved onto the path",
         [&] {
             std::filesystem::rename(otherPath, path);
             return other;
         }},
        {"an analysis file copied over it",
         [&] {
             test::StoreFile(path, analysis); // the same file, written in place
             return analysis;
         }},
        {"a short file copied over it",
         [&] {
             test::StoreFile(path, Bytes(original.begin(), original.begin() + 1400));
             return Bytes(original.begin(), original.begin() + 1400);
         }},
    };
    for (const Case& c : cases) {
        test::StoreFile(path, original);
        test::StoreFile(otherPath, other);
        CTarnDoc doc;
        ASSERT_TRUE(Open(doc)) << c.name;
        Bytes mustStay;
        test::StationOptions s = Station();
        s.onPacket = [&](const test::StationPacket& p) {
            if (p.index == 3)
                mustStay = c.replace();
        };
        test::StationServer station(s);
        test::RecordingEvents events;
        const UploadOutcome out = Upload(station, doc, events);
        ASSERT_TRUE(station.WaitForEnds(1, 5s));
        EXPECT_EQ(station.Log().accepted, OneTo(kRecords)) << c.name;
        EXPECT_FALSE(out.fileUpdated) << c.name;
        EXPECT_EQ(out.finalStatus, std::string(kStatusAllUploaded) + kStatusFileNotUpdated)
            << c.name;
        EXPECT_EQ(test::LoadFile(path), mustStay) << c.name;
    }
}

// A source that cannot be written or is gone costs the file its update, not the upload.
TEST_F(StationUploadTest, ASourceThatCannotBeWrittenDoesNotStopTheUpload) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool needsUser; // root writes through any permission
    };
    const std::vector<Case> cases = {
        {"write-protected",
         [&] { std::filesystem::permissions(path, std::filesystem::perms::owner_read); }, true},
        {"removed", [&] { std::filesystem::remove(path); }, false},
    };
    for (const Case& c : cases) {
        if (c.needsUser && ::geteuid() == 0)
            continue;
        test::StoreFile(path, original);
        CTarnDoc doc;
        ASSERT_TRUE(Open(doc)) << c.name;
        c.change();
        test::StationServer station(Station());
        test::RecordingEvents events;
        const UploadOutcome out = Upload(station, doc, events);
        EXPECT_EQ(station.Log().accepted, OneTo(kRecords)) << c.name;
        EXPECT_FALSE(out.fileUpdated) << c.name;
        EXPECT_EQ(out.finalStatus, std::string(kStatusAllUploaded) + kStatusFileNotUpdated)
            << c.name;
        if (std::filesystem::exists(path)) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
            EXPECT_EQ(test::LoadFile(path), original) << c.name;
        }
    }
}

TEST_F(StationUploadTest, AStopDuringASilentStationEndsAtTheReceiveTimeOutAndStillSendsTheEnd) {
    CTarnDoc doc;
    ASSERT_TRUE(Open(doc));
    test::StationServer station(Station({}, StationFault::kNoAnswer));
    options.times.receive = 1s; // what the stop waits for
    options.times.resendPause = 60s;
    options.times.endWait = 60s;
    UploadStateWord state;
    CUploadSocket socket(state);
    test::RecordingEvents events;
    UploadOptions o = options;
    o.port = station.Port();
    state.SetRunning();
    auto run = std::async(std::launch::async,
                          [&] { return UploadSession(doc, socket, state, events, o).Run(); });
    std::this_thread::sleep_for(200ms);
    state.Stop();
    ASSERT_EQ(run.wait_for(10s), std::future_status::ready);
    const UploadOutcome out = run.get();
    EXPECT_TRUE(out.stoppedByUser);
    EXPECT_TRUE(out.endSent);
    ASSERT_TRUE(station.WaitForEnds(1, 5s));
    const test::StationLog log = station.Log();
    EXPECT_EQ(log.endCount, 1);
    EXPECT_TRUE(log.accepted.empty());
    EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors[0]);
    EXPECT_EQ(test::LoadFile(path), original);
}

// A station that floods the connection after the identification: each flooded connection is
// dropped, saying that the station broke the protocol, and made again after the pause; the
// client keeps no more than a few replies' worth, and a stop ends the run at once.
TEST_F(StationUploadTest, AFloodingStationIsDroppedAndTheStopStillEndsTheRun) {
    CTarnDoc doc;
    ASSERT_TRUE(Open(doc));
    test::StationServer station(Station({}, StationFault::kFlood));
    UploadStateWord state;
    CUploadSocket socket(state);
    test::RecordingEvents events;
    UploadOptions o = options;
    o.port = station.Port();
    o.times.receive = 6s;
    o.times.resendPause = 200ms;
    o.times.reconnectPause = 200ms;
    state.SetRunning();
    auto run = std::async(std::launch::async,
                          [&] { return UploadSession(doc, socket, state, events, o).Run(); });
    bool reconnected = false;
    for (int i = 0; i < 500 && !reconnected; ++i) {
        std::this_thread::sleep_for(10ms);
        reconnected = station.Log().connections >= 3;
    }
    EXPECT_TRUE(reconnected);
    state.Stop();
    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_EQ(run.wait_for(10s), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 2s);
    const UploadOutcome out = run.get();
    EXPECT_TRUE(out.stoppedByUser);
    EXPECT_EQ(doc.m_TestHeader.stationTestId, 0);
    EXPECT_EQ(test::LoadFile(path), original);
    const std::string dropped = "服务器发送的数据不合协议，连接已断开，正在重新连接";
    EXPECT_NE(std::find(events.statuses.begin(), events.statuses.end(), dropped),
              events.statuses.end());
    // The flood filled the kernel's buffers many times over what the client read.
    EXPECT_GT(station.Log().floodBytes, 64 * 1024);
}

// A station speaks only to answer, so a reply it sends before the identification has gone is
// no answer to it: the test id is the one the station gives in its reply to the
// identification, whether the stray reply waits before the first send (a slow first status
// holds the send back) or lands just after it, on the first connection or on a later one.
TEST_F(StationUploadTest, AReplyBeforeTheIdentificationIsNotTheTestId) {
    class SlowFirstStatus : public test::RecordingEvents {
    public:
        explicit SlowFirstStatus(bool slow) : m_slept(!slow) {}
        void OnStatus(std::string_view text) override {
            if (text.ends_with(kStatusSending) && !m_slept) {
                m_slept = true;
                std::this_thread::sleep_for(200ms);
            }
            RecordingEvents::OnStatus(text);
        }

    private:
        bool m_slept;
    };
    struct Case {
        const char* name;
        bool slowFirstStatus;
        std::chrono::milliseconds greetingDelay;
        std::map<int, StationFault> faults;
        int connections;
    };
    const std::vector<Case> cases = {
        {"waiting before the first send", true, 0ms, {}, 1},
        {"at the accept", false, 0ms, {}, 1},
        {"a moment after the accept", false, 40ms, {}, 1},
        {"again on the connection made after the identification's was dropped",
         false,
         40ms,
         {{0, StationFault::kDrop}},
         2},
    };
    options.times.settle = UploadTimes{}.settle; // the program's, well past the 40 ms
    for (const Case& c : cases) {
        test::StoreFile(path, original);
        CTarnDoc doc;
        ASSERT_TRUE(Open(doc)) << c.name;
        test::StationOptions s = Station(c.faults);
        s.greetingAck = 7;
        s.greetingDelay = c.greetingDelay;
        test::StationServer station(s);
        SlowFirstStatus events(c.slowFirstStatus);
        const UploadOutcome out = Upload(station, doc, events);
        EXPECT_EQ(doc.m_TestHeader.stationTestId, 7001) << c.name;
        ExpectComplete(station, out, c.name);
        EXPECT_EQ(station.Log().connections, c.connections) << c.name;
    }
}

// An address is looked up without the blanks around it, whether typed, stored or given.
TEST(UploadHost, BlanksAroundTheAddressAreDropped) {
    struct Case {
        const char* given;
        const char* host;
    };
    for (const Case& c : {Case{"127.0.0.1", "127.0.0.1"}, Case{" \t127.0.0.1\t ", "127.0.0.1"},
                          Case{"station.example\r\n", "station.example"},
                          Case{"\u3000站点.example\u3000", "站点.example"}, Case{"a b", "a b"},
                          Case{" \t ", ""}, Case{"", ""}}) {
        EXPECT_EQ(TrimmedHost(c.given), c.host) << c.given;
        MemoryProfile profile;
        profile.WriteString(kSectionUpload, kKeyServerHost, c.given);
        EXPECT_EQ(LoadUploadSettings(&profile).serverHost, c.host) << c.given;
    }
}

// A peer that has gone makes a send fail; it never raises a signal that ends the program.
TEST(UploadSocket, SendingToAClosedPeerReportsTheLossWithoutASignal) {
    sockaddr_in addr{};
    const int listener = LoopbackListener(1, addr);
    ASSERT_GE(listener, 0);
    UploadStateWord state;
    state.SetRunning();
    CUploadSocket socket(state);
    const auto deadline = UploadClock::now() + 2s;
    ASSERT_EQ(socket.Connect("127.0.0.1", ntohs(addr.sin_port), true, deadline).kind,
              ConnectResult::kConnected);
    ::close(::accept(listener, nullptr, nullptr));
    ::close(listener);
    const std::vector<std::uint8_t> packet(137, 0x5A);
    IoResult last = IoResult::kDone;
    for (int i = 0; i < 50 && last == IoResult::kDone; ++i) {
        last = socket.Send(packet, UploadClock::now() + 2s);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(last, IoResult::kClosed);
    std::array<std::uint8_t, 18> reply{};
    std::size_t got = 0;
    EXPECT_EQ(socket.Receive(reply, got, UploadClock::now() + 2s, true), IoResult::kClosed);
}

TEST_F(StationUploadTest, ARefusedConnectionIsReportedWithItsCode) {
    int port = 0;
    {
        test::StationServer gone(Station());
        port = gone.Port();
    }
    CTarnDoc doc;
    ASSERT_TRUE(Open(doc));
    UploadStateWord state;
    CUploadSocket socket(state);
    test::RecordingEvents events;
    UploadOptions o = options;
    o.port = port;
    state.SetRunning();
    const UploadOutcome out = UploadSession(doc, socket, state, events, o).Run();
    EXPECT_EQ(out.finalStatus, "连接服务器出错，错误代码：111");
    EXPECT_EQ(events.startEnabled, std::vector<bool>{true});
}

TEST_F(StationUploadTest, ANameThatCannotBeResolvedIsReported) {
    CTarnDoc doc;
    ASSERT_TRUE(Open(doc));
    UploadStateWord state;
    CUploadSocket socket(state);
    test::RecordingEvents events;
    UploadOptions o = options;
    o.host = "no-such-station.invalid";
    o.port = 14006;
    state.SetRunning();
    const UploadOutcome out = UploadSession(doc, socket, state, events, o).Run();
    EXPECT_EQ(out.finalStatus.rfind("域名解析出错，错误代码：", 0), 0u) << out.finalStatus;
}

// A listener whose queue is full lets a connect hang: its deadline and the stop end it.
TEST_F(StationUploadTest, AConnectThatHangsEndsAtItsDeadlineOrAtTheStop) {
    sockaddr_in addr{};
    const int listener = LoopbackListener(0, addr);
    ASSERT_GE(listener, 0);
    std::vector<int> fillers;
    bool hangs = false;
    for (int i = 0; i < 4 && !hangs; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        fillers.push_back(fd);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        pollfd p{fd, POLLOUT, 0};
        hangs = ::poll(&p, 1, 300) == 0;
    }
    const auto cleanUp = [&] {
        for (const int fd : fillers)
            ::close(fd);
        ::close(listener);
    };
    if (!hangs) {
        cleanUp();
        GTEST_SKIP() << "this system does not let a connect hang on a full queue";
    }

    CTarnDoc doc;
    ASSERT_TRUE(Open(doc));
    UploadOptions o = options;
    o.port = ntohs(addr.sin_port);
    {
        o.times.connect = 300ms;
        UploadStateWord state;
        CUploadSocket socket(state);
        test::RecordingEvents events;
        state.SetRunning();
        const UploadOutcome out = UploadSession(doc, socket, state, events, o).Run();
        EXPECT_EQ(out.finalStatus, "连接服务器出错，错误代码：110");
    }
    {
        o.times.connect = 60s;
        UploadStateWord state;
        CUploadSocket socket(state);
        test::RecordingEvents events;
        state.SetRunning();
        auto run = std::async(std::launch::async,
                              [&] { return UploadSession(doc, socket, state, events, o).Run(); });
        std::this_thread::sleep_for(200ms);
        state.Stop();
        EXPECT_EQ(run.wait_for(10s), std::future_status::ready);
        const UploadOutcome out = run.get();
        EXPECT_TRUE(out.stoppedByUser);
        EXPECT_EQ(events.statuses, std::vector<std::string>{"正在连接服务器..."});
    }
    cleanUp();
}

} // namespace
} // namespace kpx
