// The session over a scripted connection: the state word, the order of the status texts, the
// resends, the reconnects, the stops during each kind of wait and the 16-bit limit.
#include "upload/upload_session.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "tests/upload/upload_fixtures.h"
#include "upload/upload_state.h"

namespace kpx {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::kTestAddend;

constexpr std::int32_t kStationId = 7001;

// A reply as the station builds it, with the header check worked out here.
// Its length field is not examined but for the check; a station may put any there.
Bytes Reply(std::int32_t ack, std::uint16_t seq, int checkDelta = 0, std::uint8_t length = 6) {
    Bytes b(18, 0);
    std::memcpy(b.data(), "vqnt", 4);
    b[4] = length;
    std::memcpy(b.data() + 12, &ack, 4);
    std::memcpy(b.data() + 16, &seq, 2);
    b[9] = Crc8Maxim(b.data() + 12, 6);
    const std::uint16_t check =
        static_cast<std::uint16_t>(kTestAddend + length + b[9] + checkDelta);
    std::memcpy(b.data() + 10, &check, 2);
    return b;
}

// Answers each Receive from a script; with the script used up, acknowledges every packet
// correctly (or, when silent, waits for the deadline). Bytes an action leaves late are what
// waits at the next TakeWaiting. The greeting is what the station says as each connection is
// made: a settle drops it, else it is the first read's answer.
class ScriptedTransport : public UploadTransport {
public:
    enum class Act { kReply, kSilence, kClose, kStop };
    struct Action {
        Act act = Act::kReply;
        Bytes bytes = {}; // what the one read gets: a reply, part of one, anything
        Bytes late = {};  // what arrives after the read
    };

    explicit ScriptedTransport(UploadStateWord& state) : m_state(state) {}

    ConnectResult Connect(const std::string& host, int port, bool numericOnly,
                          UploadClock::time_point deadline) override {
        lastHost = host;
        lastPort = port;
        lastNumeric = numericOnly;
        ++connects;
        waiting.clear();
        pendingGreeting = greeting;
        if (onConnect)
            onConnect();
        if (connectHangs) {
            // A connect that never completes: only the stop or the deadline ends it.
            return m_state.WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(
                       deadline - UploadClock::now()))
                       ? ConnectResult{ConnectResult::kStopped, 0}
                       : ConnectResult{ConnectResult::kConnectFailed, 110};
        }
        if (!connectResults.empty()) {
            const ConnectResult r = connectResults.front();
            connectResults.pop_front();
            return r;
        }
        return {ConnectResult::kConnected, 0};
    }

    IoResult Send(std::span<const std::uint8_t> bytes, UploadClock::time_point) override {
        sent.emplace_back(bytes.begin(), bytes.end());
        if (onSend)
            onSend(sent.back());
        return IoResult::kDone;
    }

    IoResult Receive(std::span<std::uint8_t> buffer, std::size_t& got,
                     UploadClock::time_point deadline, bool wakeOnStop) override {
        got = 0;
        ++receives;
        if (!pendingGreeting.empty()) {
            // The packet's own answer comes behind it.
            got = std::min(pendingGreeting.size(), buffer.size());
            std::copy_n(pendingGreeting.begin(), got, buffer.begin());
            pendingGreeting.clear();
            if (script.empty() && !silent) {
                const Bytes answer = AckOfLast();
                waiting.insert(waiting.end(), answer.begin(), answer.end());
            }
            return IoResult::kDone;
        }
        Action a;
        if (!script.empty()) {
            a = script.front();
            script.pop_front();
        } else if (silent) {
            a.act = Act::kSilence;
        } else {
            a.bytes = AckOfLast();
        }
        if (a.act == Act::kStop)
            m_state.Stop(); // the user's stop while the read waits
        const auto late = [&] { waiting.insert(waiting.end(), a.late.begin(), a.late.end()); };
        if (a.act == Act::kClose)
            return IoResult::kClosed;
        if (!a.bytes.empty()) {
            got = std::min(a.bytes.size(), buffer.size());
            std::copy_n(a.bytes.begin(), got, buffer.begin());
            late();
            return IoResult::kDone;
        }
        // Nothing comes: the deadline ends the read, or the stop when it may.
        const bool stopped =
            wakeOnStop ? m_state.WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(
                             deadline - UploadClock::now()))
                       : (std::this_thread::sleep_until(deadline), false);
        late();
        return stopped ? IoResult::kStopped : IoResult::kTimeout;
    }

    bool TakeWaiting(std::vector<std::uint8_t>& bytes) override {
        ++takes;
        bytes.insert(bytes.end(), waiting.begin(), waiting.end());
        waiting.clear();
        return true;
    }
    IoResult DropArriving(UploadClock::time_point until) override {
        settleLeft.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(until - UploadClock::now()));
        settledAfter.push_back(sent.size());
        pendingGreeting.clear();
        waiting.clear();
        if (!settleResults.empty()) {
            const IoResult r = settleResults.front();
            settleResults.pop_front();
            return r;
        }
        const bool stopped = m_state.WaitFor(settleLeft.back());
        if (onSettled)
            onSettled();
        return stopped ? IoResult::kStopped : IoResult::kDone;
    }
    int LastError() const override { return lastError; }
    void Close() override { ++closes; }

    // The right answer to the last packet sent.
    Bytes AckOfLast() const {
        const Bytes& p = sent.back();
        if (p[8] == kUploadReading) {
            std::uint16_t seq;
            std::memcpy(&seq, p.data() + 12 + 26, 2);
            return Reply(1, seq);
        }
        return Reply(kStationId, 0);
    }

    std::vector<int> Types() const {
        std::vector<int> t;
        for (const Bytes& p : sent)
            t.push_back(p[8]);
        return t;
    }

    std::deque<Action> script;
    std::deque<ConnectResult> connectResults;
    std::deque<IoResult> settleResults; // then a settle runs to its end
    std::function<void(const Bytes&)> onSend;
    std::function<void()> onConnect;
    std::function<void()> onSettled; // at the end of a settle that ran its time
    bool silent = false;
    bool connectHangs = false;
    int lastError = 104;
    Bytes greeting;
    std::vector<Bytes> sent;
    Bytes waiting;
    Bytes pendingGreeting;
    std::vector<std::chrono::milliseconds> settleLeft; // each settle's time
    std::vector<std::size_t> settledAfter;             // the packets sent before each settle
    int connects = 0, takes = 0, closes = 0, receives = 0;
    std::string lastHost;
    int lastPort = 0;
    bool lastNumeric = false;

private:
    UploadStateWord& m_state;
};

class UploadSessionTest : public ::testing::Test {
protected:
    UploadSessionTest() : transport(state) {
        doc.m_TestHeader = test::FixtureHeader();
        SetRecords(3);
        options.host = "station.test";
        options.port = 14006;
        options.addend = kTestAddend;
        options.times = test::QuickTimes();
    }

    void SetRecords(int count) {
        doc.GetRawRecords().clear();
        for (int i = 0; i < count; ++i)
            doc.GetRawRecords().push_back(test::FixtureRecord(i));
        doc.GetInstrumentInfo().rawCount = count;
    }

    UploadOutcome Run() {
        state.SetRunning();
        UploadSession session(doc, transport, state, events, options);
        return session.Run();
    }

    // A document of its own with the fixture's header and three records, for one case.
    void CopyTest(CTarnDoc& fresh) const {
        fresh.m_TestHeader = test::FixtureHeader();
        fresh.GetRawRecords() = doc.GetRawRecords();
        fresh.GetInstrumentInfo().rawCount = 3;
    }

    CTarnDoc doc;
    UploadStateWord state;
    ScriptedTransport transport;
    test::RecordingEvents events;
    UploadOptions options;
};

TEST_F(UploadSessionTest, UploadsEveryRecordInOrderAndSaysSoLast) {
    const UploadOutcome out = Run();
    EXPECT_TRUE(out.allAcknowledged);
    EXPECT_FALSE(out.stoppedByUser);
    EXPECT_TRUE(out.endSent);
    EXPECT_EQ(state.Get(), UploadStateWord::kStopped);
    EXPECT_EQ(doc.m_TestHeader.stationTestId, kStationId);
    EXPECT_EQ(doc.m_TestHeader.uploadedCount, 3);
    EXPECT_EQ(transport.Types(), (std::vector<int>{1, 2, 2, 2, 5}));
    EXPECT_EQ(transport.lastHost, "station.test");
    EXPECT_EQ(transport.lastPort, 14006);
    EXPECT_FALSE(transport.lastNumeric);
    // No source file: the upload goes through, and the end says the file was not updated.
    EXPECT_FALSE(out.fileUpdated);
    const std::string last = std::string(kStatusAllUploaded) + kStatusFileNotUpdated;
    EXPECT_EQ(events.statuses,
              (std::vector<std::string>{
                  "正在连接服务器...", "试验校验信息 正在发送", "试验校验信息 发送成功",
                  "加载 1-1 正在发送", "加载 1-1 发送成功", "加载 1-2 正在发送",
                  "加载 1-2 发送成功", "加载 1-3 正在发送", "加载 1-3 发送成功", last}));
    EXPECT_EQ(events.counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(events.progress, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(events.startEnabled, std::vector<bool>{false});
    EXPECT_EQ(events.finished, 1);
    // Before each packet's first send and before the end message.
    EXPECT_EQ(transport.takes, 5);
}

TEST_F(UploadSessionTest, ASecondStartResumesWithTheNextRecord) {
    doc.m_TestHeader.stationTestId = 55;
    doc.m_TestHeader.uploadedCount = 2;
    EXPECT_TRUE(Run().allAcknowledged);
    ASSERT_EQ(transport.Types(), (std::vector<int>{2, 5}));
    std::uint16_t record = 0;
    std::memcpy(&record, transport.sent[0].data() + 12 + 4, 2);
    EXPECT_EQ(record, 3);
}

// One read decides each attempt: a bad answer to the first reading gets the same packet
// again after the pause, on the same connection. What came in meanwhile is looked at first:
// an answer to this packet that came late or in pieces answers it, anything else is dropped.
TEST_F(UploadSessionTest, BadRepliesAreAnsweredByTheSamePacketAgain) {
    using Act = ScriptedTransport::Act;
    const Bytes good = Reply(1, 5);
    const Bytes head(good.begin(), good.begin() + 12);
    const Bytes tail(good.begin() + 12, good.end());
    struct Case {
        const char* name;
        std::vector<ScriptedTransport::Action> replies; // to the first reading
        int sendsOfFirstReading;
        int takes; // before each resend and before the end, besides one before each packet
    };
    const std::vector<Case> cases = {
        {"ack 0", {{Act::kReply, Reply(0, 5)}}, 2, 2},
        {"wrong sequence", {{Act::kReply, Reply(1, 6)}}, 2, 2},
        {"bad check", {{Act::kReply, Reply(1, 5, 1)}}, 2, 2},
        {"no answer", {{Act::kSilence, {}}}, 2, 2},
        {"the header only", {{Act::kReply, head}}, 2, 2},
        {"an earlier packet's answer", {{Act::kReply, Reply(kStationId, 0)}}, 2, 2},
        {"an earlier packet's answer, then none",
         {{Act::kReply, Reply(kStationId, 0)}, {Act::kSilence, {}}},
         3,
         3},
        {"three bad",
         {{Act::kReply, Reply(0, 5)}, {Act::kSilence, {}}, {Act::kReply, Reply(1, 9)}},
         4,
         4},
        {"the answer after the time-out", {{Act::kSilence, {}, good}}, 1, 2},
        {"the answer in two pieces", {{Act::kReply, head, tail}}, 1, 2},
        {"an earlier packet's answer, then this one's", {{Act::kReply, Reply(1, 4), good}}, 1, 2},
        // Read from the cut header on, the next reply's length 5 would pass for sequence 5.
        {"a cut header before another reply",
         {{Act::kReply, head, Reply(kStationId, 0, 0, 5)}, {Act::kSilence, {}, good}},
         2,
         3},
    };
    for (const Case& c : cases) {
        CTarnDoc fresh;
        CopyTest(fresh);
        UploadStateWord word;
        ScriptedTransport t(word);
        t.script.push_back({Act::kReply, Reply(kStationId, 0)});
        for (const auto& a : c.replies)
            t.script.push_back(a);
        test::RecordingEvents ev;
        word.SetRunning();
        const UploadOutcome out = UploadSession(fresh, t, word, ev, options).Run();
        EXPECT_TRUE(out.allAcknowledged) << c.name;
        int firstReading = 0;
        for (const Bytes& p : t.sent) {
            if (p == t.sent[1])
                ++firstReading;
        }
        EXPECT_EQ(firstReading, c.sendsOfFirstReading) << c.name;
        EXPECT_EQ(t.takes, c.takes + 4) << c.name;
        EXPECT_EQ(t.Types().size(), 1u + 3u + 1u + (c.sendsOfFirstReading - 1)) << c.name;
        EXPECT_EQ(t.connects, 1) << c.name;
        EXPECT_EQ(fresh.m_TestHeader.uploadedCount, 3) << c.name;
        EXPECT_EQ(ev.counts, (std::vector<int>{1, 2, 3})) << c.name;
    }
}

// A reply already waiting when a packet is first sent answers nothing of it, even when the
// packet's own answer is slow to come; a resend still takes a late answer.
TEST_F(UploadSessionTest, AReplyWaitingBeforeAPacketIsSentIsDropped) {
    using Act = ScriptedTransport::Act;
    int settled = 0;
    transport.onSettled = [&] {
        if (++settled == 1)
            transport.waiting = Reply(7, 0); // the stray, there before the identification
    };
    transport.script = {{Act::kSilence, {}}};
    const UploadOutcome out = Run();
    EXPECT_TRUE(out.allAcknowledged);
    EXPECT_EQ(doc.m_TestHeader.stationTestId, kStationId);
    EXPECT_EQ(transport.Types(), (std::vector<int>{1, 1, 2, 2, 2, 5}));
}

// What the station says as a connection is made answers no packet: each connection waits for
// the settle before its first packet, and what came meanwhile is dropped.
TEST_F(UploadSessionTest, WhatTheStationSaysAsAConnectionIsMadeAnswersNothing) {
    using Act = ScriptedTransport::Act;
    struct Case {
        const char* name;
        std::deque<ScriptedTransport::Action> script;
        std::int32_t testId, uploaded; // at the start
        std::vector<std::size_t> settledAfter;
        std::vector<int> types;
    };
    const std::vector<Case> cases = {
        {"the first connection", {}, 0, 0, {0}, {1, 2, 2, 2, 5}},
        {"each connection, the identification's lost",
         {{Act::kClose, {}}},
         0,
         0,
         {0, 1},
         {1, 1, 2, 2, 2, 5}},
        {"a connection lost mid-upload",
         {{Act::kReply, Reply(kStationId, 0)}, {Act::kReply, Reply(1, 5)}, {Act::kClose, {}}},
         0,
         0,
         {0, 3},
         {1, 2, 2, 2, 2, 5}},
        {"nothing to send but the end", {}, 55, 3, {0}, {5}},
    };
    for (const Case& c : cases) {
        CTarnDoc fresh;
        CopyTest(fresh);
        fresh.m_TestHeader.stationTestId = c.testId;
        fresh.m_TestHeader.uploadedCount = static_cast<std::int16_t>(c.uploaded);
        UploadStateWord word;
        ScriptedTransport t(word);
        t.greeting = Reply(7, 0);
        t.script = c.script;
        test::RecordingEvents ev;
        word.SetRunning();
        const UploadOutcome out = UploadSession(fresh, t, word, ev, options).Run();
        EXPECT_TRUE(out.allAcknowledged) << c.name;
        EXPECT_EQ(fresh.m_TestHeader.stationTestId, c.testId ? c.testId : kStationId) << c.name;
        EXPECT_EQ(t.settledAfter, c.settledAfter) << c.name;
        EXPECT_EQ(t.Types(), c.types) << c.name;
        for (const auto left : t.settleLeft) {
            EXPECT_LE(left, options.times.settle) << c.name;
            EXPECT_GT(left, options.times.settle / 2) << c.name;
        }
    }
}

// A connection that is gone says why while it is made again: a station that sent more than
// any answer could be broke the protocol, which no error code tells the user.
TEST_F(UploadSessionTest, ADroppedConnectionSaysWhyWhileItIsMadeAgain) {
    using Act = ScriptedTransport::Act;
    const std::string flooded = "服务器发送的数据不合协议，连接已断开，正在重新连接";
    struct Case {
        const char* name;
        int error;
        bool inTheSettle; // else at the identification's read
        std::string text;
    };
    const std::vector<Case> cases = {
        {"an error code", 104, false, "连接服务器出错，错误代码：104，正在重新连接"},
        {"a flood", kStationFloodError, false, flooded},
        {"a flood before the first packet", kStationFloodError, true, flooded},
    };
    for (const Case& c : cases) {
        CTarnDoc fresh;
        CopyTest(fresh);
        UploadStateWord word;
        ScriptedTransport t(word);
        t.lastError = c.error;
        if (c.inTheSettle)
            t.settleResults = {IoResult::kClosed};
        else
            t.script = {{Act::kClose, {}}};
        test::RecordingEvents ev;
        word.SetRunning();
        const UploadOutcome out = UploadSession(fresh, t, word, ev, options).Run();
        EXPECT_TRUE(out.allAcknowledged) << c.name;
        EXPECT_EQ(t.connects, 2) << c.name;
        EXPECT_NE(std::find(ev.statuses.begin(), ev.statuses.end(), c.text), ev.statuses.end())
            << c.name;
    }
}

TEST_F(UploadSessionTest, ALostConnectionIsMadeAgainWhereTheCountsStandAndSaysSo) {
    using Act = ScriptedTransport::Act;
    // Identification: closed; again: acknowledged. Reading 1: part of a reply, then fine.
    transport.script = {{Act::kClose, {}},
                        {Act::kReply, Reply(kStationId, 0)},
                        {Act::kReply, Bytes(7, 0x11)},
                        {Act::kReply, Reply(1, 5)}};
    const UploadOutcome out = Run();
    EXPECT_TRUE(out.allAcknowledged);
    EXPECT_EQ(transport.connects, 2);
    EXPECT_EQ(transport.Types(), (std::vector<int>{1, 1, 2, 2, 2, 2, 5}));
    EXPECT_EQ(transport.sent[2], transport.sent[3]);
    const std::vector<std::string> head(events.statuses.begin(), events.statuses.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{"正在连接服务器...", "试验校验信息 正在发送",
                                              "连接服务器出错，错误代码：104，正在重新连接",
                                              "试验校验信息 正在发送", "试验校验信息 发送成功",
                                              "加载 1-1 正在发送", "加载 1-1 发送成功",
                                              "加载 1-2 正在发送"}));
}

TEST_F(UploadSessionTest, AFailedReconnectIsTriedAgainUntilItSucceeds) {
    using Act = ScriptedTransport::Act;
    transport.script = {{Act::kReply, Reply(kStationId, 0)}, {Act::kClose, {}}};
    transport.connectResults = {{ConnectResult::kConnected, 0},
                                {ConnectResult::kConnectFailed, 111},
                                {ConnectResult::kResolveFailed, -3}};
    EXPECT_TRUE(Run().allAcknowledged);
    EXPECT_EQ(transport.connects, 4);
    const auto& s = events.statuses;
    // Each failure says that the worker goes on; "正在连接服务器..." is not shown again.
    EXPECT_EQ(s,
              (std::vector<std::string>{
                  "正在连接服务器...", "试验校验信息 正在发送", "试验校验信息 发送成功",
                  "加载 1-1 正在发送", "连接服务器出错，错误代码：104，正在重新连接",
                  "连接服务器出错，错误代码：111，正在重新连接",
                  "域名解析出错，错误代码：3（域名服务器暂时没有应答，请稍后再试），正在重新连接",
                  "加载 1-1 正在发送", "加载 1-1 发送成功", "加载 1-2 正在发送",
                  "加载 1-2 发送成功", "加载 1-3 正在发送", "加载 1-3 发送成功",
                  std::string(kStatusAllUploaded) + kStatusFileNotUpdated}));
}

TEST_F(UploadSessionTest, AFirstConnectThatFailsEndsWithItsTextAndStartEnabled) {
    struct Case {
        ConnectResult result;
        const char* text;
    };
    for (const Case& c :
         {Case{{ConnectResult::kResolveFailed, -2}, "域名解析出错，错误代码：2（找不到该域名）"},
          Case{{ConnectResult::kResolveFailed, -9999}, "域名解析出错，错误代码：9999"},
          Case{{ConnectResult::kConnectFailed, 111}, "连接服务器出错，错误代码：111"},
          Case{{ConnectResult::kSocketFailed, 24}, "初始化错误"}}) {
        UploadStateWord word;
        ScriptedTransport t(word);
        t.connectResults = {c.result};
        test::RecordingEvents ev;
        word.SetRunning();
        const UploadOutcome out = UploadSession(doc, t, word, ev, options).Run();
        EXPECT_FALSE(out.allAcknowledged) << c.text;
        EXPECT_TRUE(t.sent.empty()) << c.text;
        EXPECT_EQ(ev.statuses, (std::vector<std::string>{"正在连接服务器...", c.text}));
        EXPECT_EQ(out.finalStatus, c.text);
        EXPECT_EQ(ev.startEnabled, std::vector<bool>{true}) << c.text;
        EXPECT_EQ(word.Get(), UploadStateWord::kStopped);
        EXPECT_EQ(ev.finished, 1);
    }
}

TEST_F(UploadSessionTest, ADottedAddressIsNotLookedUp) {
    options.addressType = 0;
    Run();
    EXPECT_TRUE(transport.lastNumeric);
}

// A stop during a read waits for it, bounded by the receive time-out: an answer on its way
// still counts, and nothing is sent again after it.
TEST_F(UploadSessionTest, AStopDuringAReceiveWaitsForItAndCountsWhatCame) {
    using Act = ScriptedTransport::Act;
    struct Case {
        const char* name;
        std::deque<ScriptedTransport::Action> script;
        int count;
    };
    const Bytes good = Reply(1, 5);
    const std::vector<Case> cases = {
        {"the answer after the stop",
         {{Act::kReply, Reply(kStationId, 0)}, {Act::kStop, Reply(1, 5)}},
         1},
        {"the answer in pieces after the stop",
         {{Act::kReply, Reply(kStationId, 0)},
          {Act::kStop, Bytes(good.begin(), good.begin() + 9), Bytes(good.begin() + 9, good.end())}},
         1},
        {"a bad answer after the stop",
         {{Act::kReply, Reply(kStationId, 0)}, {Act::kStop, Reply(0, 5)}},
         0},
        {"no answer", {{Act::kReply, Reply(kStationId, 0)}, {Act::kStop, {}}}, 0},
    };
    for (const Case& c : cases) {
        CTarnDoc fresh;
        CopyTest(fresh);
        UploadStateWord word;
        ScriptedTransport t(word);
        t.script = c.script;
        t.silent = true;
        UploadOptions o = options;
        o.times.resendPause = 60s; // a stop must not wait for the pause
        test::RecordingEvents ev;
        word.SetRunning();
        const UploadOutcome out = UploadSession(fresh, t, word, ev, o).Run();
        EXPECT_TRUE(out.stoppedByUser) << c.name;
        EXPECT_EQ(fresh.m_TestHeader.uploadedCount, c.count) << c.name;
        EXPECT_EQ(out.acknowledged, c.count) << c.name;
        EXPECT_EQ(t.Types(), (std::vector<int>{1, 2, 5})) << c.name;
        EXPECT_TRUE(out.finalStatus.empty()) << c.name;
        EXPECT_EQ(ev.counts, c.count ? std::vector<int>{1} : std::vector<int>{}) << c.name;
    }
}

// A stop wakes every other kind of wait at once; the end message still goes once when there
// is a connection, and nothing is said afterwards.
TEST_F(UploadSessionTest, AStopEndsEveryKindOfWait) {
    using Act = ScriptedTransport::Act;
    struct Case {
        const char* name;
        std::function<void(ScriptedTransport&, UploadOptions&)> setUp;
        bool endSent;
    };
    const std::vector<Case> cases = {
        {"receive, stopped from the other thread: at the receive time-out",
         [](ScriptedTransport& t, UploadOptions& o) {
             o.times.receive = 1s;
             o.times.resendPause = 60s;
             t.silent = true;
         },
         true},
        {"resend pause",
         [](ScriptedTransport& t, UploadOptions& o) {
             o.times.resendPause = 60s;
             t.script = {{Act::kReply, Reply(0, 0)}};
         },
         true},
        {"settle", [](ScriptedTransport&, UploadOptions& o) { o.times.settle = 60s; }, true},
        {"reconnect pause",
         [](ScriptedTransport& t, UploadOptions& o) {
             o.times.reconnectPause = 60s;
             t.script = {{Act::kClose, {}}};
         },
         false},
        {"connect",
         [](ScriptedTransport& t, UploadOptions& o) {
             o.times.connect = 60s;
             t.connectHangs = true;
         },
         false},
        {"end wait",
         [](ScriptedTransport& t, UploadOptions& o) {
             o.times.endWait = 60s;
             t.script = {{Act::kReply, Reply(kStationId, 0)},
                         {Act::kReply, Reply(1, 5)},
                         {Act::kReply, Reply(1, 6)},
                         {Act::kReply, Reply(1, 7)},
                         {Act::kSilence, {}}};
         },
         true},
    };
    for (const Case& c : cases) {
        CTarnDoc fresh;
        CopyTest(fresh);
        UploadStateWord word;
        ScriptedTransport t(word);
        UploadOptions o = options;
        c.setUp(t, o);
        test::RecordingEvents ev;
        word.SetRunning();
        const auto started = std::chrono::steady_clock::now();
        auto run = std::async(std::launch::async,
                              [&] { return UploadSession(fresh, t, word, ev, o).Run(); });
        // The user's stop, while the session waits.
        if (run.wait_for(150ms) != std::future_status::ready)
            word.Stop();
        ASSERT_EQ(run.wait_for(20s), std::future_status::ready) << c.name;
        const UploadOutcome out = run.get();
        EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << c.name;
        EXPECT_EQ(word.Get(), UploadStateWord::kStopped) << c.name;
        EXPECT_EQ(out.endSent, c.endSent) << c.name;
        const std::vector<int> types = t.Types();
        EXPECT_EQ(std::count(types.begin(), types.end(), 5), c.endSent ? 1 : 0) << c.name;
        EXPECT_TRUE(out.finalStatus.empty()) << c.name;
        EXPECT_EQ(ev.finished, 1) << c.name;
        EXPECT_TRUE(ev.startEnabled.empty()) << c.name;
        if (std::string(c.name) == "end wait") {
            EXPECT_TRUE(out.stoppedByUser);
            EXPECT_EQ(fresh.m_TestHeader.uploadedCount, 3);
        }
    }
}

// Whatever comes back for the end message, success is judged by the records alone.
TEST_F(UploadSessionTest, TheEndReplyNeitherMakesNorSpoilsTheResult) {
    using Act = ScriptedTransport::Act;
    const std::vector<std::pair<const char*, ScriptedTransport::Action>> ends = {
        {"none", {Act::kSilence, {}}},
        {"part of one", {Act::kReply, Bytes(5, 0x76)}},
        {"bad check", {Act::kReply, Reply(kStationId, 0, 3)}},
        {"ack 0", {Act::kReply, Reply(0, 0)}},
        {"closed", {Act::kClose, {}}},
        {"sound", {Act::kReply, Reply(kStationId, 0)}},
    };
    for (const auto& [name, end] : ends) {
        for (const bool complete : {true, false}) {
            CTarnDoc fresh;
            CopyTest(fresh);
            UploadStateWord word;
            ScriptedTransport t(word);
            t.script = {{Act::kReply, Reply(kStationId, 0)}, {Act::kReply, Reply(1, 5)}};
            if (complete) {
                t.script.push_back({Act::kReply, Reply(1, 6)});
                t.script.push_back({Act::kReply, Reply(1, 7)});
            } else {
                // The third record is refused until the user stops.
                t.script.push_back({Act::kReply, Reply(1, 6)});
                t.script.push_back({Act::kStop, {}});
            }
            t.script.push_back(end);
            test::RecordingEvents ev;
            word.SetRunning();
            const UploadOutcome out = UploadSession(fresh, t, word, ev, options).Run();
            EXPECT_EQ(out.allAcknowledged, complete) << name;
            EXPECT_EQ(out.finalStatus.rfind(kStatusAllUploaded, 0) == 0, complete) << name;
            EXPECT_TRUE(out.endSent) << name;
        }
    }
}

// The test id and every count go to the file as soon as the station has acknowledged them,
// before the next packet leaves.
TEST_F(UploadSessionTest, TheFileFollowsEveryCountAtOnce) {
    using Act = ScriptedTransport::Act;
    test::TempFolder folder;
    const auto path = folder.path / "pile.RWB";
    test::StoreFile(path, test::FixtureTestFile(6));
    const auto fileValues = [&] {
        const Bytes b = test::LoadFile(path);
        return std::pair{test::FileValue<std::int32_t>(b, 1340),
                         static_cast<int>(test::FileValue<std::int16_t>(b, 1444))};
    };
    CTarnDoc fresh;
    ASSERT_TRUE(fresh.ReadFromPath(path.string()));
    UploadStateWord word;
    ScriptedTransport t(word);
    // Record 5's first answer: the connection is gone.
    t.script = {{Act::kReply, Reply(kStationId, 0)}, {Act::kReply, Reply(1, 5)},
                {Act::kReply, Reply(1, 6)},          {Act::kReply, Reply(1, 7)},
                {Act::kReply, Reply(1, 8)},          {Act::kClose, {}}};
    std::vector<std::pair<std::int32_t, int>> atSend;
    t.onSend = [&](const Bytes&) { atSend.push_back(fileValues()); };
    std::pair<std::int32_t, int> atReconnect{};
    t.onConnect = [&] {
        if (t.connects == 2)
            atReconnect = fileValues();
    };
    test::RecordingEvents ev;
    word.SetRunning();
    const UploadOutcome out = UploadSession(fresh, t, word, ev, options).Run();
    EXPECT_TRUE(out.allAcknowledged);
    EXPECT_TRUE(out.fileUpdated);
    // Identification, records 1 to 5, 5 again, 6, the end.
    const std::vector<std::pair<std::int32_t, int>> expected = {
        {0, 0},          {kStationId, 0}, {kStationId, 1}, {kStationId, 2}, {kStationId, 3},
        {kStationId, 4}, {kStationId, 4}, {kStationId, 5}, {kStationId, 6}};
    EXPECT_EQ(atSend, expected);
    EXPECT_EQ(atReconnect, std::pair(kStationId, 4));
    EXPECT_EQ(fileValues(), std::pair(kStationId, 6));
}

TEST_F(UploadSessionTest, NothingHappensWhenNotStarted) {
    UploadSession session(doc, transport, state, events, options);
    const UploadOutcome out = session.Run();
    EXPECT_EQ(transport.connects, 0);
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_TRUE(out.stoppedByUser);
    EXPECT_EQ(events.finished, 1);
}

TEST_F(UploadSessionTest, TheCountStopsAt32767WithTheRestNamed) {
    SetRecords(32769);
    const UploadOutcome out = Run();
    EXPECT_FALSE(out.allAcknowledged);
    EXPECT_EQ(out.acknowledged, 32767);
    EXPECT_EQ(doc.m_TestHeader.uploadedCount, 32767);
    EXPECT_EQ(transport.sent.size(), 1u + 32767u + 1u);
    EXPECT_EQ(transport.sent.back()[8], kUploadEnd);
    EXPECT_EQ(out.finalStatus,
              std::string("已上传 32767 个数据，达到上传个数上限，其余 2 个数据无法上传") +
                  kStatusFileNotUpdated);
    EXPECT_EQ(events.startEnabled, std::vector<bool>{false});
    // A second start has nothing it could send.
    events.statuses.clear();
    transport.sent.clear();
    Run();
    EXPECT_EQ(transport.Types(), std::vector<int>{5});
}

TEST_F(UploadSessionTest, NoRecordBeyondThoseHeldIsSent) {
    doc.GetInstrumentInfo().rawCount = 40; // more than the three held
    const UploadOutcome out = Run();
    EXPECT_TRUE(out.allAcknowledged);
    EXPECT_EQ(transport.Types(), (std::vector<int>{1, 2, 2, 2, 5}));
}

TEST_F(UploadSessionTest, ANegativeCountStartsFromTheFirstRecord) {
    doc.m_TestHeader.stationTestId = 55;
    doc.m_TestHeader.uploadedCount = -4;
    EXPECT_TRUE(Run().allAcknowledged);
    EXPECT_EQ(transport.Types(), (std::vector<int>{2, 2, 2, 5}));
}

} // namespace
} // namespace kpx
