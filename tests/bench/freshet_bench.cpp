// The updater's download path against curl: one 50 MB file from the project's own https server
// on 127.0.0.1 into an install folder, through the real check, staging and replacement. curl's
// file is flushed with fsync as well, since Freshet makes its files durable before the rename.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "Freshet/freshet_controller.h"
#include "Freshet/qt/qt_transport.h"
#include "Freshet/sha256.h"
#include "platform/prompt.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"
#include "tests/freshet/test_http_server.h"

// posix_spawnp is handed this process environment, so curl and sha256sum see the same PATH and
// proxy settings as the benchmark.
extern char** environ;

namespace kpx::freshet {
namespace {

// 50 × 1024 × 1024 = 52,428,800 bytes. It is the size both ways of fetching are checked against
// and the byte count each iteration reports.
constexpr std::size_t kFileBytes = 50u * 1024 * 1024;

// Every view call is a no-op, so the controller runs without a window and the timing holds no
// drawing.
class NullView : public FreshetView {
public:
    void SetTitle(const std::string&) override {}
    void SetStatusText(const std::string&) override {}
    void SetCurrentVersionText(const std::string&) override {}
    void SetNewestVersionText(const std::string&) override {}
    void SetInfoText(const std::string&) override {}
    void SetFileBar(int) override {}
    void SetTotalBar(int) override {}
    void SetActionButton(const std::string&, bool) override {}
    void StartAnimationTimer(int) override {}
    void StopAnimationTimer() override {}
    void SetWaitCursor(bool) override {}
    void EndDialog(int) override {}
};

// The server, its 50 MB file and an install folder, made once.
struct Setup {
    // BenchApp() here means the application exists before any benchmark spins the event loop
    // through Spin.
    Setup() {
        BenchApp();
        body.resize(kFileBytes);
        // Each byte is derived from its index alone, so the body and its digest are the same on
        // every run.
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>((i * 2654435761u) >> 13);
        Sha256 sha;
        sha.Update(body);
        // The hex digest is computed once. It goes into the /sha version file and into curl's
        // sha256sum list, so both sides check against the same value.
        digest = Sha256Hex(sha.Final());
        server.Serve("/download/kpx", test::Route{200, body});
        // The two version files differ only in the SHA256_1 line, so the two Freshet benchmarks
        // differ only in whether a digest is listed.
        server.Serve("/plain/update.txt",
                     test::Route{200, "[KPX]\nver=15\nFile_N=1\nFile_1=/download/kpx\n"});
        server.Serve("/sha/update.txt",
                     test::Route{200, "[KPX]\nver=15\nFile_N=1\nFile_1=/download/kpx\n"
                                      "SHA256_1=" +
                                          digest + "\n"});
        // The process id in the name keeps concurrent runs from sharing, and deleting, each
        // other's folder.
        folder =
            std::filesystem::temp_directory_path() / ("freshet-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        caFile = (folder / "server.pem").string();
        // curl trusts the server through this file via --cacert. Freshet gets the same PEM through
        // TransportOptions instead.
        std::ofstream(caFile) << test::TestIdentity().certificatePem;
    }
    // Runs at static destruction and removes the installed file, curl's file and the digest list
    // with the folder.
    ~Setup() { std::filesystem::remove_all(folder); }

    std::string body;
    std::string digest;
    test::TestHttpServer server{test::TestIdentity()};
    std::filesystem::path folder;
    std::string caFile; // the server's certificate, for curl to trust
};

// Function-local static: built by the first benchmark that asks, then shared by all four, so the
// 50 MB body is made once.
Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// Runs the event loop as the dialog's would, sleeping until events come, until done holds.
bool Spin(const std::function<bool()>& done) {
    // A run that takes longer than 60 seconds makes Spin return false instead of hanging the
    // benchmark.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The 50 ms timer makes WaitForMoreEvents return at least that often, so the deadline and done
    // are rechecked even when no other event arrives.
    QTimer wake; // bounds every wait
    wake.start(50);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void RunFreshet(benchmark::State& state, const char* versionPath) {
    Setup& s = TheSetup();
    FreshetArgs args;
    args.programName = "kpx";
    args.currentVersion = "14.070700";
    args.versionUrl = s.server.Url(versionPath);
    // The server part is taken from the version URL, so the check and the download go to the same
    // test server.
    args.server = *SplitUrl(args.versionUrl);
    // The trailing slash is appended here. The install is later checked at folder/kpx.
    args.installFolder = s.folder.string() + "/";
    NullView view;
    SilentPrompt prompt;
    TransportOptions options;
    options.extraCaCertificatesPem.push_back(test::TestIdentity().certificatePem);
    QtTransport transport(options);
    PosixProgramControl programs;
    // Only the time from OnNextButton until the stage leaves Installing is measured. Building the
    // controller and the version check run with timing paused.
    for (auto _ : state) {
        state.PauseTiming();
        FreshetController controller(args, view, prompt, transport, programs);
        controller.OnInitDialog();
        // If the check has not reached Offered within the deadline, the run is marked failed and
        // the loop ends.
        if (!Spin([&] { return controller.GetStage() == Stage::Offered; })) {
            state.SkipWithError("the check did not offer the update");
            break;
        }
        state.ResumeTiming();
        controller.OnNextButton();
        // Spin's result is ignored here. A timeout leaves the stage at Installing, which the Done
        // test below reports as a failure.
        Spin([&] { return controller.GetStage() != Stage::Installing; });
        if (controller.GetStage() != Stage::Done) {
            state.SkipWithError("the update failed");
            break;
        }
    }
    // For example, 10 iterations report 524,288,000 bytes, from which the library derives
    // throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
    // std::filesystem::file_size throws if no file was installed, instead of reporting a wrong
    // size.
    if (std::filesystem::file_size(s.folder / "kpx") != kFileBytes)
        state.SkipWithError("wrong size installed");
}

void BM_FreshetDownload(benchmark::State& state) {
    RunFreshet(state, "/plain/update.txt");
}

void BM_FreshetDownloadSha256(benchmark::State& state) {
    RunFreshet(state, "/sha/update.txt");
}

// Runs a program to its end; true when it exited with 0.
bool RunToEnd(char** argv) {
    // False if the spawn fails, if waitpid does not return this child, if it ended by a signal, or
    // if it exited non-zero.
    pid_t pid;
    int status = 0;
    // posix_spawnp looks argv[0] up on PATH, so curl and sha256sum must be installed there.
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) == 0 &&
           waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// curl's fetch made durable; with checkSum, sha256sum over the file afterwards, as one would
// check a published digest.
void RunCurl(benchmark::State& state, bool checkSum) {
    Setup& s = TheSetup();
    std::string url = s.server.Url("/download/kpx");
    std::string out = (s.folder / "kpx.curl").string();
    // argv needs non-const char*, so each argument lives in a std::string whose data() stays valid
    // for the whole function.
    std::string curl = "curl";
    std::string silent = "-sf";
    std::string o = "-o";
    std::string ca = "--cacert";
    // -sf makes curl silent and exit non-zero on an HTTP error, which RunToEnd turns into a failed
    // run.
    char* argv[] = {curl.data(), silent.data(), ca.data(),  s.caFile.data(),
                    o.data(),    out.data(),    url.data(), nullptr};
    std::string sum = "sha256sum";
    std::string quiet = "--status";
    std::string check = "--check";
    std::string list = (s.folder / "kpx.curl.sha256").string();
    // Written once, outside the timed loop, as "digest, two spaces, path": the line form sha256sum
    // --check reads.
    std::ofstream(list) << s.digest << "  " << out << "\n";
    // --status makes sha256sum print nothing, so the match is judged by its exit code alone.
    char* sumArgv[] = {sum.data(), quiet.data(), check.data(), list.data(), nullptr};
    for (auto _ : state) {
        if (!RunToEnd(argv)) {
            state.SkipWithError("curl failed");
            break;
        }
        // The fsync is timed with the fetch, matching Freshet making its files durable before the
        // rename.
        const int fd = ::open(out.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fsync(fd) != 0) {
            state.SkipWithError("fsync of curl's file failed");
            // The descriptor is closed only when open succeeded and fsync failed.
            if (fd >= 0)
                ::close(fd);
            break;
        }
        ::close(fd);
        // The digest check runs only for the Sha256 variant and is timed with the fetch.
        if (checkSum && !RunToEnd(sumArgv)) {
            state.SkipWithError("the digest of curl's file does not match");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
    if (std::filesystem::file_size(out) != kFileBytes)
        state.SkipWithError("wrong size fetched");
}

void BM_CurlDownloadFsync(benchmark::State& state) {
    RunCurl(state, false);
}

void BM_CurlDownloadFsyncSha256(benchmark::State& state) {
    RunCurl(state, true);
}

// Wall-clock time, since most of the work happens in child processes or waits on the server. These
// registrations produce the "/real_time" names the pairs below refer to.
BENCHMARK(BM_FreshetDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlDownloadFsync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreshetDownloadSha256)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlDownloadFsyncSha256)->Unit(benchmark::kMillisecond)->UseRealTime();

KPX_BENCH_PAIR("update download, 50 MB", "BM_FreshetDownload/real_time",
               "BM_CurlDownloadFsync/real_time");
KPX_BENCH_PAIR("update download with SHA-256, 50 MB", "BM_FreshetDownloadSha256/real_time",
               "BM_CurlDownloadFsyncSha256/real_time");

} // namespace
} // namespace kpx::freshet
