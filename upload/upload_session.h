// One upload of the document's raw records to the station: connect, identify the test, send
// each record until it is acknowledged, end, and write the results back into the file read.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "upload/upload_protocol.h"
#include "upload/upload_settings.h"
#include "upload/upload_transport.h"

namespace kpx {

class CTarnDoc;
class UploadResultFile;
class UploadStateWord;

// The status texts of the dialog's status line.
inline constexpr char kStatusConnecting[] = "正在连接服务器...";
inline constexpr char kStatusResolveError[] = "域名解析出错，错误代码：%d";
inline constexpr char kStatusConnectError[] = "连接服务器出错，错误代码：%d";
inline constexpr char kStatusInitError[] = "初始化错误";
inline constexpr char kStatusSending[] = " 正在发送";
inline constexpr char kStatusSent[] = " 发送成功";
inline constexpr char kStatusAllUploaded[] = "全部数据已上传成功";
// The uploaded count is a 16-bit field on the wire and in the file: beyond it nothing can go.
inline constexpr char kStatusLimitReached[] =
    "已上传 %d 个数据，达到上传个数上限，其余 %d 个数据无法上传";
inline constexpr char kStatusFileNotUpdated[] = "，但上传结果未能写入试验文件";
// Follows a connection error while the worker keeps trying.
inline constexpr char kStatusReconnecting[] = "，正在重新连接";
// The station sent more than any answer could be, and the connection was dropped for it.
inline constexpr char kStatusStationFlooded[] = "服务器发送的数据不合协议，连接已断开";

inline constexpr int kMaxUploadedCount = 32767;

struct UploadTimes {
    std::chrono::milliseconds receive{6000};
    std::chrono::milliseconds resendPause{1500};
    std::chrono::milliseconds endWait{1000};
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds reconnectPause{1500};
    // After each connect, before the first packet: what the station says meanwhile answers
    // nothing and is dropped.
    std::chrono::milliseconds settle{200};
};

struct UploadOptions {
    std::string host = kDefaultServerHost;
    int port = kDefaultServerPort;
    int addressType = 1; // 0 a dotted address, 1 a name to look up
    std::uint16_t addend = kDefaultHeaderCheckAddend;
    UploadTimes times;
};

// What the session tells its owner, on the worker's thread.
class UploadEvents {
public:
    virtual ~UploadEvents() = default;
    virtual void OnStatus(std::string_view /*text*/) {}
    virtual void OnUploadedCount(int /*count*/) {}
    virtual void OnProgress(int /*position*/) {}
    virtual void OnStartEnabled(bool /*enabled*/) {}
    // The last event of a run.
    virtual void OnFinished() {}
};

struct UploadOutcome {
    bool allAcknowledged = false; // every record, and the user did not stop
    bool stoppedByUser = false;
    bool fileUpdated = true; // every write-back landed
    bool endSent = false;
    int acknowledged = 0;    // the uploaded count at the end
    std::string finalStatus; // empty after a stop
};

class UploadSession {
public:
    // The state word must be running (1) for the session to do anything; the document's
    // header gets the station's test id and the uploaded count as they are acknowledged.
    UploadSession(CTarnDoc& doc, UploadTransport& transport, UploadStateWord& state,
                  UploadEvents& events, UploadOptions options);
    ~UploadSession();

    // The whole run; the state word is 3 afterwards and the connection closed.
    UploadOutcome Run();

private:
    enum class Step { kAccepted, kLost, kStopped };

    bool FirstConnect();
    bool Reconnect();
    bool ConnectOnce(bool again);
    Step Exchange(const UPLOAD_PACKET& packet, std::uint16_t sequence, std::int32_t& ack);
    // A sound reply with the expected sequence among bytes received for this packet.
    bool FindReply(const std::vector<std::uint8_t>& bytes, std::uint16_t sequence,
                   std::int32_t& ack) const;
    void SendEnd();
    // What has arrived and not been read is no answer to what goes next; false when the
    // connection turned out to be gone.
    bool DropWaiting();
    // The first packet on a new connection waits for the settle, once.
    IoResult SettleOnce();
    // The test id or the count changed: into the file at once, so that a process killed
    // after any acknowledgement leaves a file that agrees with the station.
    void WriteBack(int type);
    void Drop();
    void Status(std::string_view text);
    UploadClock::time_point After(std::chrono::milliseconds d) const;

    CTarnDoc& m_doc;
    UploadTransport& m_transport;
    UploadStateWord& m_state;
    UploadEvents& m_events;
    UploadOptions m_options;

    bool m_connected = false;
    bool m_settled = false;                   // the settle of this connection is over
    std::unique_ptr<UploadResultFile> m_file; // none: the test has no file to update
    UploadOutcome m_outcome;
    std::string m_lastStatus;
};

} // namespace kpx
