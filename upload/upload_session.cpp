// The upload's exchange with the station, as one run of the worker.
#include "upload/upload_session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "record/file_format.h"
#include "record/file_writer.h"
#include "record/tarn_doc.h"
#include "upload/upload_socket.h"
#include "upload/upload_state.h"

namespace kpx {

namespace {

std::string WithCode(const char* format, int code) {
    char text[96];
    std::snprintf(text, sizeof text, format, code);
    return text;
}

// The resolver's codes are negative; the user reads a positive one and, where known, why.
std::string ResolveFailureText(int code) {
    std::string text = WithCode(kStatusResolveError, code < 0 ? -code : code);
    const std::string_view reason = ResolverReason(code);
    if (!reason.empty())
        text.append("（").append(reason).append("）");
    return text;
}

// Why a connection that was there is gone.
std::string LostText(int error) {
    return error == kStationFloodError ? std::string(kStatusStationFlooded)
                                       : WithCode(kStatusConnectError, error);
}

std::string FailureText(const ConnectResult& r) {
    switch (r.kind) {
    case ConnectResult::kResolveFailed:
        return ResolveFailureText(r.code);
    case ConnectResult::kSocketFailed:
        return kStatusInitError;
    default:
        return WithCode(kStatusConnectError, r.code);
    }
}

// The document has read the whole file. Its cached pages, made when it was written in one
// go, can be large, and the kernel works through every block of one for each two-byte write
// of the count; dropped, the pages written later are small. Nothing of the file changes.
void ForgetCachedPages(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

} // namespace

UploadSession::UploadSession(CTarnDoc& doc, UploadTransport& transport, UploadStateWord& state,
                             UploadEvents& events, UploadOptions options)
    : m_doc(doc), m_transport(transport), m_state(state), m_events(events),
      m_options(std::move(options)) {
    // Only a test read from an instrument test file or an analysis file with raw records has
    // a file whose prefix says where the fields lie.
    const int origin = doc.GetOrigin();
    if ((origin == kOriginTestFile || origin == kOriginAnalysisRaw) &&
        !doc.GetSourcePath().empty()) {
        const int kind = origin == kOriginTestFile ? kKindTestFile : kKindReadingsRaw;
        m_file =
            std::make_unique<UploadResultFile>(doc.GetSourcePath(), kind, doc.GetSourceIdentity());
        ForgetCachedPages(doc.GetSourcePath());
    }
}

UploadSession::~UploadSession() = default;

UploadClock::time_point UploadSession::After(std::chrono::milliseconds d) const {
    return UploadClock::now() + d;
}

void UploadSession::Status(std::string_view text) {
    m_lastStatus = text;
    m_events.OnStatus(text);
}

void UploadSession::Drop() {
    m_transport.Close();
    m_connected = false;
}

UploadOutcome UploadSession::Run() {
    TEST_HEADER& header = m_doc.m_TestHeader;
    const int records = UploadRecordCount(m_doc);
    const int limit = std::min(records, kMaxUploadedCount);
    // A count below zero cannot come from the station; start from the first record then.
    if (header.uploadedCount < 0)
        header.uploadedCount = 0;

    bool failed = false;
    if (m_state.IsRunning() && !FirstConnect())
        failed = m_state.IsRunning();

    UPLOAD_PACKET packet;
    while (m_connected && m_state.IsRunning() && header.uploadedCount < limit) {
        const int type = header.stationTestId != 0 ? kUploadReading : kUploadVerify;
        const std::uint16_t sequence = BuildUploadPacket(m_doc, packet, type, m_options.addend);
        if (!packet.description.empty())
            Status(packet.description + kStatusSending);
        std::int32_t ack = 0;
        const Step step = Exchange(packet, sequence, ack);
        if (step == Step::kStopped)
            break;
        if (step == Step::kLost) {
            // Resume where the counts stand, on a new connection; the line says that the
            // worker is still at it.
            if (m_state.IsRunning())
                Status(LostText(m_transport.LastError()) + kStatusReconnecting);
            Drop();
            if (!Reconnect())
                break;
            continue;
        }
        // The file first: the station has the record, whatever happens to this process next.
        if (type == kUploadVerify)
            header.stationTestId = ack;
        else
            header.uploadedCount = static_cast<std::int16_t>(header.uploadedCount + 1);
        WriteBack(type);
        Status(packet.description + kStatusSent);
        if (type == kUploadReading) {
            m_events.OnProgress(header.uploadedCount);
            m_events.OnUploadedCount(header.uploadedCount);
        }
    }

    if (m_connected)
        SendEnd();

    const int count = header.uploadedCount;
    m_outcome.acknowledged = count;
    m_outcome.stoppedByUser = !m_state.IsRunning();
    m_outcome.allAcknowledged = !m_outcome.stoppedByUser && !failed && count >= records;
    if (!m_outcome.stoppedByUser) {
        std::string text;
        if (failed) {
            text = m_lastStatus;
        } else if (m_outcome.allAcknowledged) {
            text = kStatusAllUploaded;
        } else {
            char limitText[160];
            std::snprintf(limitText, sizeof limitText, kStatusLimitReached, count, records - count);
            text = limitText;
        }
        if (!m_outcome.fileUpdated)
            text += kStatusFileNotUpdated;
        m_outcome.finalStatus = text;
        if (!failed) // a failure to connect has already said so
            Status(text);
        m_events.OnStartEnabled(count < limit);
    }
    m_state.SetIdle();
    Drop();
    m_events.OnFinished();
    return m_outcome;
}

bool UploadSession::ConnectOnce(bool again) {
    // While trying again the line keeps saying why, until the connection is there.
    if (!again)
        Status(kStatusConnecting);
    const ConnectResult r = m_transport.Connect(
        m_options.host, m_options.port, m_options.addressType == 0, After(m_options.times.connect));
    if (r.kind == ConnectResult::kConnected) {
        m_connected = true;
        m_settled = false;
        return true;
    }
    m_transport.Close();
    if (r.kind != ConnectResult::kStopped && m_state.IsRunning())
        Status(again ? FailureText(r) + kStatusReconnecting : FailureText(r));
    return false;
}

bool UploadSession::FirstConnect() {
    return ConnectOnce(false);
}

bool UploadSession::Reconnect() {
    while (m_state.IsRunning()) {
        if (m_state.WaitFor(m_options.times.reconnectPause))
            return false;
        if (ConnectOnce(true))
            return true;
    }
    return false;
}

bool UploadSession::FindReply(const std::vector<std::uint8_t>& bytes, std::uint16_t sequence,
                              std::int32_t& ack) const {
    const auto tagAt = [&](std::size_t i) {
        return i + sizeof kUploadTag <= bytes.size() &&
               std::memcmp(bytes.data() + i, kUploadTag, sizeof kUploadTag) == 0;
    };
    for (std::size_t i = 0; i + kUploadReplyLength <= bytes.size(); ++i) {
        if (!tagAt(i))
            continue;
        // A header cut short and followed by another reply would read that reply's length
        // as its own sequence.
        bool cut = false;
        for (std::size_t j = i + 1; j + sizeof kUploadTag <= i + kUploadReplyLength; ++j)
            cut = cut || tagAt(j);
        if (cut)
            continue;
        const UploadReply reply = ParseReply(std::span<const std::uint8_t, kUploadReplyLength>(
            bytes.data() + i, kUploadReplyLength));
        if (JudgeReply(reply, sequence, m_options.addend, [](std::uint16_t) { return false; }) ==
            ReplyVerdict::kAccepted) {
            ack = reply.ack;
            return true;
        }
    }
    return false;
}

bool UploadSession::DropWaiting() {
    std::vector<std::uint8_t> stale;
    return m_transport.TakeWaiting(stale);
}

IoResult UploadSession::SettleOnce() {
    if (m_settled)
        return IoResult::kDone;
    m_settled = true;
    return m_transport.DropArriving(After(m_options.times.settle));
}

UploadSession::Step UploadSession::Exchange(const UPLOAD_PACKET& packet, std::uint16_t sequence,
                                            std::int32_t& ack) {
    // A station speaks only to answer, and nothing in a reply names the packet it answers: a
    // reply it sends as the connection is made would land just after the first packet and pass
    // for its answer (before the identification, its acknowledgement for the test id). One
    // sent after that moment cannot be told from the answer.
    const IoResult settled = SettleOnce();
    if (settled == IoResult::kStopped)
        return Step::kStopped;
    if (settled != IoResult::kDone)
        return Step::kLost;
    // Nothing that came before the first send can answer this packet: a reply that was already
    // waiting would be taken for its answer (and, before the identification, its ack for the
    // test id). A resend keeps what came since, which may be the late answer.
    if (!DropWaiting())
        return Step::kLost;
    for (;;) {
        if (!m_state.IsRunning())
            return Step::kStopped;
        const auto deadline = After(m_options.times.receive);
        const IoResult sent = m_transport.Send(packet.bytes, deadline);
        if (sent == IoResult::kStopped)
            return Step::kStopped;
        if (sent != IoResult::kDone)
            return Step::kLost;

        // One read decides the attempt; a short or wrong reply is not waited on. A stop waits
        // for this read, bounded by the deadline, so that an answer on its way still counts.
        std::array<std::uint8_t, kUploadReplyLength> reply{};
        std::size_t got = 0;
        const IoResult io = m_transport.Receive(reply, got, deadline, false);
        if (io == IoResult::kClosed)
            return Step::kLost;
        std::vector<std::uint8_t> received(reply.begin(), reply.begin() + got);
        if (FindReply(received, sequence, ack))
            return Step::kAccepted;

        const bool stopped = !m_state.IsRunning() || m_state.WaitFor(m_options.times.resendPause);
        // Before the same packet goes again: an answer to it that came late, or the rest of
        // one that came in pieces, answers it; everything else is dropped.
        const bool open = m_transport.TakeWaiting(received);
        if (FindReply(received, sequence, ack))
            return Step::kAccepted;
        if (stopped)
            return Step::kStopped;
        if (!open)
            return Step::kLost;
    }
}

void UploadSession::SendEnd() {
    UPLOAD_PACKET packet;
    BuildUploadPacket(m_doc, packet, kUploadEnd, m_options.addend);
    // A stop during the settle still lets the end go.
    if (SettleOnce() == IoResult::kClosed || !DropWaiting())
        return;
    const auto deadline = After(m_options.times.endWait);
    if (m_transport.Send(packet.bytes, deadline) != IoResult::kDone)
        return;
    m_outcome.endSent = true;
    // The station's answer is not needed; it is awaited only so that it is not cut off.
    std::array<std::uint8_t, kUploadReplyLength> reply{};
    std::size_t got = 0;
    m_transport.Receive(reply, got, deadline, true);
}

// After a failure nothing more is written: the file keeps values that agree with each other.
void UploadSession::WriteBack(int type) {
    if (!m_outcome.fileUpdated)
        return;
    const TEST_HEADER& h = m_doc.m_TestHeader;
    m_outcome.fileUpdated =
        m_file && (type == kUploadVerify ? m_file->WriteStationId(h.stationTestId)
                                         : m_file->WriteUploadedCount(h.uploadedCount));
    // Our own change: the next save of the file must not take it for another program's.
    if (m_outcome.fileUpdated)
        m_doc.NoteOwnWrite(m_doc.GetSourcePath());
}

} // namespace kpx
