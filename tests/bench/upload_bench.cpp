// Uploading 10,000 raw records to the test station on loopback, the count written into the
// file after every acknowledgement, beside a bare socket loop that sends the same packets and
// reads the same replies; and that write alone.
#include <arpa/inet.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "record/file_format.h"
#include "record/file_writer.h"
#include "record/tarn_doc.h"
#include "tests/bench/bench_pairs.h"
#include "tests/upload/station_server.h"
#include "upload/upload_session.h"
#include "upload/upload_socket.h"
#include "upload/upload_state.h"

namespace kpx {
namespace {

// Each record is sent as its own packet. 10,000 also fits in the int16 count written back.
constexpr int kRecordCount = 10000;
constexpr std::uint16_t kAddend = 0x5A17;
constexpr std::int32_t kStationId = 7001;

// The header enables six channels whose uses alternate 0 and 1, and sets twelve load intervals of
// 5, 10, up to 60.
TEST_HEADER BenchHeader() {
    TEST_HEADER header{};
    InitTestHeader(header);
    header.settingsSize = 68;
    for (int c = 0; c < 6; ++c) {
        header.channelEnabled[c] = 1;
        header.channelUse[c] = c % 2;
    }
    for (int i = 0; i < 12; ++i)
        header.loadIntervals[i] = static_cast<std::uint16_t>(5 * (i + 1));
    return header;
}

// There are twelve readings per grade, 60 s apart. For example, i = 25 gives grade 3, reading 1,
// target load 200 and load1 202, and channel 0 displacement 0.74 + 0.0013 = 0.7413.
std::vector<RAW_RECORD> BenchRecords() {
    std::vector<RAW_RECORD> raw(kRecordCount);
    for (int i = 0; i < kRecordCount; ++i) {
        RAW_RECORD& r = raw[static_cast<std::size_t>(i)];
        r.time = 1400000000 + 60LL * i;
        r.gradeId = i / 12 + 1;
        r.readingIndex = i % 12;
        r.loading = 1;
        r.targetLoad = 100 * (i / 12);
        r.load1 = r.targetLoad + 2;
        r.pressure1 = 0.01 * i;
        for (int c = 0; c < kChannelCount; ++c)
            r.displacement[c] = 0.37 * (i / 12) + 0.0013 * (i % 12) + 0.011 * c;
    }
    return raw;
}

// The test file the session writes back into, read as the program reads it.
struct BenchFile {
    // The process id in the name keeps concurrent runs from sharing a file. The file is written
    // fresh with one default RECORD_SETTINGS per raw record and an empty second list.
    BenchFile() {
        path = (std::filesystem::temp_directory_path() /
                ("kpx_upload_bench_" + std::to_string(::getpid()) + ".RWB"))
                   .string();
        const std::vector<RAW_RECORD> raw = BenchRecords();
        const std::vector<RECORD_SETTINGS> settings(raw.size());
        ReplaceFileContents(path, BuildTestFile(BenchHeader(), {raw, {}, settings}));
    }
    // Each benchmark that makes a BenchFile starts from its own new file and removes it at the
    // end.
    ~BenchFile() { std::filesystem::remove(path); }
    std::string path;
};

// The station uses the same addend as the client and answers with kStationId as its test id.
test::StationOptions StationSettings() {
    test::StationOptions s;
    s.addend = kAddend;
    s.testId = kStationId;
    return s;
}

// The file is read back once outside the loop. It must yield every record as uploadable, or the
// benchmark is skipped rather than timing a shorter upload.
void BM_UploadSession(benchmark::State& state) {
    BenchFile file;
    CTarnDoc doc;
    if (!doc.ReadFromPath(file.path) || UploadRecordCount(doc) != kRecordCount) {
        state.SkipWithError("the test file cannot be read");
        return;
    }
    test::StationServer station(StationSettings());
    UploadOptions options;
    options.host = "127.0.0.1";
    options.port = station.Port();
    options.addend = kAddend;
    UploadEvents quiet;
    for (auto _ : state) {
        // The id and count that the previous iteration wrote into the document are cleared, so
        // every iteration starts from the same state.
        doc.m_TestHeader.stationTestId = 0;
        doc.m_TestHeader.uploadedCount = 0;
        // Each iteration gets a new state word and socket, and the word is set running before
        // Run().
        UploadStateWord word;
        CUploadSocket socket(word);
        word.SetRunning();
        const UploadOutcome out = UploadSession(doc, socket, word, quiet, options).Run();
        // A partial upload stops the benchmark with an error instead of being timed as if
        // complete.
        if (!out.allAcknowledged || !out.fileUpdated) {
            state.SkipWithError("the upload did not complete");
            return;
        }
    }
    // Items are records, so the reported rate is per record uploaded.
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}

// The write the session makes after each acknowledgement, alone: the same-file check and the
// two bytes of the count into the open file.
void BM_CountWriteBack(benchmark::State& state) {
    BenchFile file;
    CTarnDoc doc;
    if (!doc.ReadFromPath(file.path)) {
        state.SkipWithError("the test file cannot be read");
        return;
    }
    // The result file is tied to the path and to the origin and source identity the document read,
    // which the same-file check compares against.
    UploadResultFile result(file.path, doc.GetOrigin(), doc.GetSourceIdentity());
    // As the session does first: the large pages of the freshly written file dropped.
    if (const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
    // The count wraps within 0..32767 so the int16 never turns negative; for example, 32767 + 1 =
    // 32768, and 32768 & 0x7FFF gives 0.
    std::int16_t count = 0;
    for (auto _ : state) {
        if (!result.WriteUploadedCount(count)) {
            state.SkipWithError("the count could not be written");
            return;
        }
        count = static_cast<std::int16_t>((count + 1) & 0x7FFF);
    }
}

// recv may return fewer than the 18 reply bytes, so it is called until all have arrived. A closed
// peer (0) or an error (-1) gives false.
bool ReadReply(int fd, std::uint8_t (&reply)[18]) {
    std::size_t got = 0;
    while (got < sizeof reply) {
        const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The bare loop; with writeBack, the station's id and the count also go into the open test
// file after each reply, the plain pwrite a program keeping its place would make.
void RawPingPong(benchmark::State& state, bool writeBack) {
    // Without writeBack, fileFd stays -1, and the write-back branch in the loop is skipped.
    std::unique_ptr<BenchFile> file;
    int fileFd = -1;
    if (writeBack) {
        file = std::make_unique<BenchFile>();
        fileFd = ::open(file->path.c_str(), O_RDWR | O_CLOEXEC);
        if (fileFd < 0) {
            state.SkipWithError("the test file cannot be opened");
            return;
        }
    }
    // These are the byte positions of the station id and the uploaded count in a test file.
    const off_t idAt = off_t(StationIdOffset(kKindTestFile));
    const off_t countAt = off_t(UploadedCountOffset(kKindTestFile));
    // The packets the session sends, made beforehand.
    TEST_HEADER header = BenchHeader();
    const std::vector<RAW_RECORD> raw = BenchRecords();
    // There are kRecordCount + 2 packets: a verify packet with station id 0, one reading packet
    // per record carrying its index as the count, and an end packet. They are built before timing,
    // so only the exchange is measured.
    std::vector<UPLOAD_PACKET> packets(kRecordCount + 2);
    header.stationTestId = 0;
    BuildUploadPacket(header, raw, packets[0], kUploadVerify, kAddend);
    header.stationTestId = kStationId;
    for (int n = 0; n < kRecordCount; ++n) {
        header.uploadedCount = static_cast<std::int16_t>(n);
        BuildUploadPacket(header, raw, packets[static_cast<std::size_t>(n) + 1], kUploadReading,
                          kAddend);
    }
    // The end packet is built from the header as the loop left it: station id set and count 9999.
    BuildUploadPacket(header, raw, packets.back(), kUploadEnd, kAddend);

    test::StationServer station(StationSettings());
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(station.Port()));
    // Each iteration opens a new connection. TCP_NODELAY sends each small packet at once instead
    // of holding it back for an acknowledgement.
    for (auto _ : state) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            state.SkipWithError("no connection");
            return;
        }
        std::uint8_t reply[18];
        // This is a strict ping-pong: the next packet goes out only after the full 18-byte reply
        // to this one.
        for (std::size_t n = 0; n < packets.size(); ++n) {
            const UPLOAD_PACKET& p = packets[n];
            if (::send(fd, p.bytes.data(), p.bytes.size(), MSG_NOSIGNAL) !=
                    static_cast<ssize_t>(p.bytes.size()) ||
                !ReadReply(fd, reply)) {
                ::close(fd);
                state.SkipWithError("the exchange broke off");
                return;
            }
            // After the verify reply (n == 0), the station id is written. After the reply to
            // packet n, count n is written, so the last reading writes 10000. Nothing is written
            // after the end packet.
            if (fileFd >= 0 && n + 1 < packets.size()) {
                const std::int32_t id = kStationId;
                const auto count = static_cast<std::int16_t>(n);
                const bool written =
                    n == 0
                        ? ::pwrite(fileFd, &id, sizeof id, idAt) == ssize_t(sizeof id)
                        : ::pwrite(fileFd, &count, sizeof count, countAt) == ssize_t(sizeof count);
                if (!written) {
                    ::close(fd);
                    state.SkipWithError("the count could not be written");
                    return;
                }
            }
        }
        ::close(fd);
    }
    // The file descriptor is left open on the error returns above; it is closed only here after a
    // complete run.
    if (fileFd >= 0)
        ::close(fileFd);
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}

void BM_RawPingPong(benchmark::State& state) {
    RawPingPong(state, false);
}

void BM_RawPingPongWriteBack(benchmark::State& state) {
    RawPingPong(state, true);
}

// The socket benchmarks are timed by wall clock, since much of each iteration is spent blocked on
// the socket and the station rather than in this thread.
BENCHMARK(BM_UploadSession)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawPingPong)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawPingPongWriteBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountWriteBack)->Unit(benchmark::kMicrosecond);

// The names carry the /real_time suffix that UseRealTime adds to the reported benchmark names.
KPX_BENCH_PAIR("upload of 10k records, count kept in the file", "BM_UploadSession/real_time",
               "BM_RawPingPongWriteBack/real_time");
KPX_BENCH_PAIR("upload of 10k records against bare ping-pong", "BM_UploadSession/real_time",
               "BM_RawPingPong/real_time");

} // namespace
} // namespace kpx
