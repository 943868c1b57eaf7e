// A supervision station of our own on 127.0.0.1: checks every packet the way the station does,
// assigns a test id, acknowledges, and misbehaves on request.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kpx::test {

enum class StationFault {
    kNone,
    kSplit,           // the reply byte by byte, one segment each
    kDelay,           // the reply after StationOptions::delay
    kDrop,            // the connection closed instead of a reply
    kAckZero,         // acknowledgement 0
    kWrongSequence,   // a sequence no packet had
    kEarlierSequence, // the sequence of the packet before
    kBadCheck,        // a header check that does not hold
    kNoAnswer,        // nothing at all
    kHeaderOnly,      // the reply's first 12 bytes, the rest never
    kReset,           // the connection reset instead of a reply
    kFlood,           // bytes without end instead of a reply, until the client goes
};

struct StationPacket {
    int index = 0; // counts every packet the station received, from 0
    int type = 0;
    int record = 0;     // 1-based record number of a reading, else 0
    int connection = 0; // the connection it came on, from 1
};

struct StationOptions {
    int port = 0; // 0: a free one
    std::uint16_t addend = 0;
    std::int32_t testId = 7001;
    // Faults by the index of the packet they answer.
    std::map<int, StationFault> faults;
    StationFault always = StationFault::kNone; // for every packet without its own fault
    std::chrono::milliseconds delay{400};
    // Not 0: a reply that looks sound, with this acknowledgement, as each client connects:
    // greetingDelay after the accept.
    std::int32_t greetingAck = 0;
    std::chrono::milliseconds greetingDelay{0};
    // Runs on the station's thread before it answers a packet.
    std::function<void(const StationPacket&)> onPacket;
};

struct StationLog {
    std::vector<int> accepted; // record numbers of the current test, in the order accepted
    int verifyCount = 0;       // identification messages, repeats included
    int endCount = 0;
    int resends = 0;     // packets that repeated the last accepted one
    int connections = 0; // connections accepted
    int packets = 0;
    long long floodBytes = 0;        // what the flood got into the client's connection
    std::vector<std::string> errors; // every breach of the protocol
};

class StationServer {
public:
    explicit StationServer(StationOptions options);
    ~StationServer();
    StationServer(const StationServer&) = delete;
    StationServer& operator=(const StationServer&) = delete;

    int Port() const { return m_port; }
    StationLog Log() const;
    // Until the end message has arrived count times, or the time is up.
    bool WaitForEnds(int count, std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void ServeConnection(int fd);
    // Reads exactly n bytes; false at the end of the stream, an error or the server's stop.
    bool ReadAll(int fd, std::uint8_t* out, std::size_t n);
    void Handle(int fd, const std::vector<std::uint8_t>& packet, bool& keep);
    void Reply(int fd, std::uint8_t type, std::int32_t ack, std::uint16_t sequence,
               StationFault fault);
    void Flood(int fd);
    void Error(std::string text);

    StationOptions m_options;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    StationLog m_log;
    bool m_testOpen = false;
    int m_lastAccepted = 0;
    bool m_idGiven = false; // the identification was answered with the test id
    std::map<int, std::vector<std::uint8_t>> m_firstBytes; // each record's first packet
};

} // namespace kpx::test
