// The upload's exchange with the station, as one run of the worker.
#include "exchange/upload_session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "exchange/upload_state.h"
#include "record/file_format.h"
#include "record/file_writer.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// Longer text is cut to fit the 96-byte buffer by snprintf.
std::string WithCode(const char* format, int code) {
    char text[96];
    std::snprintf(text, sizeof text, format, code);
    return text;
}

// Resolve and connect failures carry their code; a socket failure does not. Every other kind falls
// to the connect text.
std::string FailureText(const ConnectResult& r) {
    switch (r.kind) {
    case ConnectResult::kResolveFailed:
        return WithCode(kStatusResolveError, r.code);
    case ConnectResult::kSocketFailed:
        return kStatusInitError;
    default:
        return WithCode(kStatusConnectError, r.code);
    }
}

} // namespace

UploadSession::UploadSession(CTarnDoc& doc, UploadTransport& transport, UploadStateWord& state,
                             UploadEvents& events, UploadOptions options)
    : m_doc(doc), m_transport(transport), m_state(state), m_events(events),
      m_options(std::move(options)) {
    // Only a test read from an instrument test file or an analysis file with raw records has
    // a file whose prefix says where the fields lie.
    const int kind = doc.GetOrigin();
    // When m_file stays null, every flush that has something to write leaves fileUpdated false.
    if ((kind == kKindTestFile || kind == kKindReadingsRaw) && !doc.GetSourcePath().empty())
        m_file =
            std::make_unique<UploadResultFile>(doc.GetSourcePath(), kind, doc.GetSourceIdentity());
}

UploadSession::~UploadSession() = default;

UploadClock::time_point UploadSession::After(std::chrono::milliseconds d) const {
    return UploadClock::now() + d;
}

void UploadSession::Status(std::string_view text) {
    m_lastStatus = text;
    m_events.OnStatus(text);
}

// Clearing m_connected ends Run's loop, and Run then sends no end packet.
void UploadSession::Drop() {
    m_transport.Close();
    m_connected = false;
}

UploadOutcome UploadSession::Run() {
    TEST_HEADER& header = m_doc.m_TestHeader;
    const int records = UploadRecordCount(m_doc);
    // At most kMaxUploadedCount records are sent in any run, however many the document holds.
    const int limit = std::min(records, kMaxUploadedCount);
    // A count below zero cannot come from the station; start from the first record then.
    if (header.uploadedCount < 0)
        header.uploadedCount = 0;
    m_firstCount = header.uploadedCount;

    bool failed = false;
    // A failed first connect counts as a failure only if the user has not stopped meanwhile.
    if (m_state.IsRunning() && !FirstConnect())
        failed = m_state.IsRunning();

    UPLOAD_PACKET packet;
    while (m_connected && m_state.IsRunning() && header.uploadedCount < limit) {
        // Until the station has given a test id, a verify packet goes first; its acknowledgement
        // becomes the id, and readings follow.
        const int type = header.stationTestId != 0 ? kUploadReading : kUploadVerify;
        const std::uint16_t sequence = BuildUploadPacket(m_doc, packet, type, m_options.addend);
        if (!packet.description.empty())
            Status(packet.description + kStatusSending);
        std::int32_t ack = 0;
        const Step step = Exchange(packet, sequence, ack);
        if (step == Step::kStopped)
            break;
        // A lost link writes back what is pending, reconnects and resends the same count.
        // Reconnect gives up only when stopped.
        if (step == Step::kLost) {
            // Resume where the counts stand, on a new connection.
            FlushWriteBack(true);
            Drop();
            if (!Reconnect())
                break;
            continue;
        }
        Status(packet.description + kStatusSent);
        if (type == kUploadVerify) {
            header.stationTestId = ack;
            m_sentVerify = true;
            WriteBack(type);
        } else {
            header.uploadedCount = static_cast<std::int16_t>(header.uploadedCount + 1);
            WriteBack(type);
            m_events.OnProgress(header.uploadedCount);
            m_events.OnUploadedCount(header.uploadedCount);
        }
    }

    // The final flush writes the count even when the write-back interval has not passed.
    FlushWriteBack(true);
    if (m_connected)
        SendEnd();

    const int count = header.uploadedCount;
    m_outcome.acknowledged = count;
    m_outcome.stoppedByUser = !m_state.IsRunning();
    // If the limit stops the run below the record count, say count 100 of 120 records, the limit
    // text reports 100 and 20.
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
        // Start is enabled again only while records below the limit remain unacknowledged.
        m_events.OnStartEnabled(count < limit);
    }
    // The state goes idle and the link closes before OnFinished is raised.
    m_state.SetIdle();
    Drop();
    m_events.OnFinished();
    return m_outcome;
}

bool UploadSession::ConnectOnce() {
    Status(kStatusConnecting);
    const ConnectResult r = m_transport.Connect(
        m_options.host, m_options.port, m_options.addressType == 0, After(m_options.times.connect));
    if (r.kind == ConnectResult::kConnected) {
        m_connected = true;
        return true;
    }
    m_transport.Close();
    // A stop during the connect shows no error.
    if (r.kind != ConnectResult::kStopped && m_state.IsRunning())
        Status(FailureText(r));
    return false;
}

bool UploadSession::FirstConnect() {
    return ConnectOnce();
}

bool UploadSession::Reconnect() {
    // Retries without end, pausing reconnectPause before each try. A true from WaitFor ends the
    // wait as a stop.
    while (m_state.IsRunning()) {
        if (m_state.WaitFor(m_options.times.reconnectPause))
            return false;
        if (ConnectOnce())
            return true;
    }
    return false;
}

bool UploadSession::IsEarlier(std::uint16_t sequence, std::uint16_t expected) const {
    if (sequence == expected)
        return false;
    // Sequence 0 is the verify packet's, so it counts as earlier only after a verify was
    // acknowledged in this run.
    if (sequence == 0)
        return m_sentVerify;
    // The readings sent before this one in the run carry their count + 5.
    const int count = m_doc.m_TestHeader.uploadedCount;
    // With a first count of 10 and a count of 13, sequences 15 to 17 are earlier and 18 is the
    // current one.
    return sequence >= m_firstCount + 5 && sequence < count + 5;
}

UploadSession::Step UploadSession::Exchange(const UPLOAD_PACKET& packet, std::uint16_t sequence,
                                            std::int32_t& ack) {
    bool resend = false;
    for (;;) {
        if (!m_state.IsRunning())
            return Step::kStopped;
        // What waits now is a late answer to an earlier send; it must not be taken for the
        // answer to this one.
        if (resend && !m_transport.Discard())
            return Step::kLost;
        // One deadline covers the send and every receive of this attempt.
        const auto deadline = After(m_options.times.receive);
        const IoResult sent = m_transport.Send(packet.bytes, deadline);
        // This flush may be skipped by the write-back interval, so writes to the file stay spaced
        // during a steady exchange.
        FlushWriteBack(false);
        if (sent == IoResult::kStopped)
            return Step::kStopped;
        if (sent != IoResult::kDone)
            return Step::kLost;

        for (;;) {
            std::array<std::uint8_t, kUploadReplyLength> reply{};
            std::size_t got = 0;
            const IoResult io = m_transport.Receive(reply, got, deadline);
            if (io == IoResult::kStopped)
                return Step::kStopped;
            if (io == IoResult::kClosed)
                return Step::kLost;
            if (io == IoResult::kTimeout) {
                // Part of a reply: whatever follows would be read out of step.
                if (got > 0)
                    return Step::kLost;
                break;
            }
            // A reply judged neither accepted nor invalid, such as a late answer to an earlier
            // send, is dropped, and the next reply is awaited.
            const ReplyVerdict verdict =
                JudgeReply(ParseReply(reply), sequence, m_options.addend,
                           [&](std::uint16_t s) { return IsEarlier(s, sequence); });
            if (verdict == ReplyVerdict::kAccepted) {
                ack = ParseReply(reply).ack;
                return Step::kAccepted;
            }
            if (verdict == ReplyVerdict::kInvalid)
                break;
        }
        // Before the pause and the resend, pending values are written regardless of the interval.
        FlushWriteBack(true);
        if (m_state.WaitFor(m_options.times.resendPause))
            return Step::kStopped;
        resend = true;
    }
}

void UploadSession::SendEnd() {
    UPLOAD_PACKET packet;
    BuildUploadPacket(m_doc, packet, kUploadEnd, m_options.addend);
    // Late replies are cleared before the end packet; if that fails, or the send fails, endSent
    // stays false.
    if (!m_transport.Discard())
        return;
    const auto deadline = After(m_options.times.endWait);
    if (m_transport.Send(packet.bytes, deadline) != IoResult::kDone)
        return;
    m_outcome.endSent = true;
    // The station's answer is not needed; it is awaited only so that it is not cut off.
    std::array<std::uint8_t, kUploadReplyLength> reply{};
    std::size_t got = 0;
    m_transport.Receive(reply, got, deadline);
}

void UploadSession::WriteBack(int type) {
    (type == kUploadVerify ? m_idDirty : m_countDirty) = true;
}

// After a failure nothing more is written: the file keeps values that agree with each other.
void UploadSession::FlushWriteBack(bool force) {
    const TEST_HEADER& h = m_doc.m_TestHeader;
    // The id is written at every flush that finds it pending; only the count is held back by the
    // interval.
    if (m_idDirty) {
        m_idDirty = false;
        if (m_outcome.fileUpdated)
            m_outcome.fileUpdated = m_file && m_file->WriteStationId(h.stationTestId);
    }
    if (!m_countDirty)
        return;
    const auto now = UploadClock::now();
    // The first count write and forced flushes always go through; otherwise the count waits for
    // writeBackInterval since the last write.
    if (!force && m_countWritten && now - m_countWrittenAt < m_options.times.writeBackInterval)
        return;
    m_countDirty = false;
    m_countWritten = true;
    m_countWrittenAt = now;
    if (m_outcome.fileUpdated)
        m_outcome.fileUpdated = m_file && m_file->WriteUploadedCount(h.uploadedCount);
}

} // namespace kpx
