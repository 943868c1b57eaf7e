// A test worth uploading: a header whose every sent field has a value of its own, raw records,
// the files they are read from, and a recorder of the session's events.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/gbk_text.h"
#include "record/file_writer.h"
#include "record/tarn_doc.h"
#include "upload/upload_session.h"

namespace kpx::test {

using Bytes = std::vector<std::uint8_t>;

// The addend both sides of a test share for the header check. With it, a reading with body CRC c
// checks to 0x1234 + 125 + c.
inline constexpr std::uint16_t kTestAddend = 0x1234;

// Zero-fills the field, then copies at most N bytes of the GBK text. A text of N bytes or more
// therefore fills the field with no terminator, as the first gauge number does.
template <std::size_t N> void SetGbk(char (&field)[N], std::string_view utf8) {
    std::memset(field, 0, N);
    const std::string gbk = Utf8ToGbk(utf8);
    std::memcpy(field, gbk.data(), std::min(gbk.size(), N));
}

// Each sent field gets a value of its own, so a field at a wrong offset shows. Some values exceed
// what the wire keeps: the loading interval 300 goes as its low byte, lastUnloadHold 0x12345 as
// 0x2345 and cylinderBore 0x10140 as 0x0140.
inline TEST_HEADER FixtureHeader() {
    TEST_HEADER h{};
    InitTestHeader(h);
    std::memcpy(h.signature, "MROVA", 5);
    h.testDate = 1400000000;
    SetGbk(h.instrumentNo, "ABCDEFGHIJK中"); // 13 bytes: the cut at 12 would split 中
    SetGbk(h.serialNo, "SERIAL-ABCDEFGHIJKLMNOPQ");
    SetGbk(h.pileNo, "AB桩号桩号桩号桩号"); // 18 bytes
    SetGbk(h.testStandard, "JGJ 106-2014 建筑基桩检测");
    h.maxLoad = 4800;
    h.loadGradeCount = 10;
    h.firstLoadMultiple = 2;
    h.stabilityJudging = 1;
    h.stabilityChecks = 3;
    h.stabilityCriterion = 0.1f;
    h.stabilityInterval = 30;
    const std::uint16_t load[12] = {5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 60, 300};
    const std::uint16_t unload[12] = {15, 15, 30, 30, 60, 60, 60, 60, 60, 60, 60, 0x1FF};
    std::memcpy(h.loadIntervals, load, sizeof load);
    std::memcpy(h.unloadIntervals, unload, sizeof unload);
    h.unloadMinutes = 60;
    h.unloadGradeCount = 5;
    h.lastUnloadHold = 0x12345;
    h.testMode = 1;
    h.loadReplenish = 1;
    h.replenishBy = 1;
    h.loadDropKn = 50.0f;
    h.loadDropPercent = 10.0f;
    h.jackCount = 3;
    h.pressureCalc = 2;
    h.cylinderBore = 0x10140;
    SetGbk(h.jackNo, "JACK-0123456789-0123456789-0123456789");
    h.equationK = 1.5f;
    h.equationB = -0.25f;
    // Index 5 with enabled 2, index 3 off with use 1, and use 0 on indexes 1 and 11 yield the
    // per-channel values 0, 0 and 1 that UploadPacketTest expects.
    const std::uint8_t enabled[16] = {1, 1, 1, 0, 1, 2, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    const std::uint8_t use[16] = {1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 16; ++i) {
        h.channelEnabled[i] = enabled[i];
        h.channelUse[i] = use[i];
        // Directions alternate 0, 1, so each one's position in the packet is visible.
        h.channelDirection[i] = static_cast<std::uint8_t>(i % 2);
        SetGbk(h.gaugeNo[i], "G" + std::to_string(i + 1) + "-百分表");
    }
    // Replaces the first gauge with a 32-byte text, which SetGbk stores without a terminator.
    SetGbk(h.gaugeNo[0], "GAUGE-0123456789-0123456789-0123"); // 32 bytes, no terminator
    h.dispSensorType = 1;
    h.loadSensorType = 1;
    h.settingsSize = 68;
    h.stationTestId = 0; // as the reader leaves them for an upload
    h.uploadedCount = 0;
    return h;
}

// Values follow i so that a record can be recognised. i = 7 gives grade 3, reading index 1,
// loading, target 1440, load1 1443, pressure1 10.0, time 1400000420 and displacement c = 0.07 +
// 0.125 c. Loading is 0 for i = 6, 13 and so on.
inline RAW_RECORD FixtureRecord(int i) {
    RAW_RECORD r{};
    r.time = 1400000000 + 60LL * i;
    r.loading = i % 7 == 6 ? 0 : 1;
    r.gradeId = i / 3 + 1;
    r.readingIndex = i % 3;
    r.targetLoad = 480 * (i / 3 + 1);
    r.load1 = r.targetLoad + 3;
    r.load2 = 99999;
    r.pressure1 = 1.25 * (i + 1);
    r.pressure2 = 77.0;
    for (int c = 0; c < 16; ++c)
        r.displacement[c] = 0.01 * i + 0.125 * c;
    return r;
}

// A kind 1 file of the current version with count raw records.
inline Bytes FixtureTestFile(int count) {
    std::vector<RAW_RECORD> raw;
    for (int i = 0; i < count; ++i)
        raw.push_back(FixtureRecord(i));
    // One default settings entry per record; the middle part of the build is left empty.
    std::vector<RECORD_SETTINGS> settings(raw.size());
    return BuildTestFile(FixtureHeader(), {raw, {}, settings});
}

inline void StoreFile(const std::filesystem::path& path, const Bytes& bytes) {
    // Truncates an existing file; write errors go unreported.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes LoadFile(const std::filesystem::path& path) {
    // A missing file reads as an empty vector.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename T> T FileValue(const Bytes& b, std::size_t at) {
    T v{};
    // Out of range gives T{} instead of reading past the end, so a short file yields zeros.
    if (b.size() >= at + sizeof v)
        std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // The process id and a counter shared by all instances keep folder names apart between
        // test processes and within one.
        static int serial = 0;
        path = std::filesystem::temp_directory_path() /
               ("kpx_upload_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// What the session told, in order; safe from any thread.
class RecordingEvents : public UploadEvents {
public:
    // Each handler appends under m_mutex, so the session's thread and a test holding Mutex() use
    // the vectors in turn.
    void OnStatus(std::string_view text) override {
        const std::lock_guard lock(m_mutex);
        statuses.emplace_back(text);
    }
    void OnUploadedCount(int count) override {
        const std::lock_guard lock(m_mutex);
        counts.push_back(count);
    }
    void OnProgress(int position) override {
        const std::lock_guard lock(m_mutex);
        progress.push_back(position);
    }
    void OnStartEnabled(bool enabled) override {
        const std::lock_guard lock(m_mutex);
        startEnabled.push_back(enabled);
    }
    void OnFinished() override {
        const std::lock_guard lock(m_mutex);
        ++finished;
    }

    // For a look at the events while the session runs.
    std::mutex& Mutex() { return m_mutex; }

    std::vector<std::string> statuses;
    std::vector<int> counts;
    std::vector<int> progress;
    std::vector<bool> startEnabled;
    int finished = 0;

private:
    std::mutex m_mutex;
};

// Short times, so that a resend or a reconnect costs the test little.
inline UploadTimes QuickTimes() {
    UploadTimes t;
    t.receive = std::chrono::milliseconds(300);
    t.resendPause = std::chrono::milliseconds(20);
    t.endWait = std::chrono::milliseconds(300);
    t.connect = std::chrono::milliseconds(2000);
    t.reconnectPause = std::chrono::milliseconds(20);
    t.settle = std::chrono::milliseconds(20);
    return t;
}

} // namespace kpx::test
