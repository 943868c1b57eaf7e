// Stand-ins for the dialog, the network and the processes, so that the flows run in plain tests.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Freshet/freshet_view.h"
#include "Freshet/program_processes.h"
#include "Freshet/transport.h"

namespace kpx::freshet::test {

// Keeps what the flows show, and the history of the two bars.
class RecordingView : public FreshetView {
public:
    void SetTitle(const std::string& t) override { title = t; }
    void SetStatusText(const std::string& t) override { status = t; }
    void SetCurrentVersionText(const std::string& t) override { currentVersion = t; }
    void SetNewestVersionText(const std::string& t) override { newestVersion = t; }
    void SetInfoText(const std::string& t) override { info = t; }
    // Each call appends rather than overwrites, so a test can check the whole sequence of values
    // the file bar went through, not only the last one.
    void SetFileBar(int p) override { fileBar.push_back(p); }
    void SetTotalBar(int p) override { totalBar.push_back(p); }
    void SetActionButton(const std::string& t, bool e) override {
        button = t;
        buttonEnabled = e;
    }
    void StartAnimationTimer(int ms) override { timerMs = ms; }
    // Stopping resets timerMs to 0, so a value of 0 means no animation timer is running.
    void StopAnimationTimer() override { timerMs = 0; }
    void SetWaitCursor(bool on) override { waitCursor = on; }
    void EndDialog(int r) override { ended = r; }

    // currentVersion and button start with non-empty defaults, so a test can tell whether a flow
    // ever replaced them.
    std::string title, status, currentVersion = "当前版本:", newestVersion, info;
    std::vector<int> fileBar, totalBar;
    std::string button = "下一步";
    bool buttonEnabled = true;
    int timerMs = 0;
    bool waitCursor = false;
    // Stays empty until EndDialog is called; after that it holds the result code the flow ended
    // the dialog with.
    std::optional<int> ended;
};

// Serves scripted responses when the test says so, in blocks, as the event loop would.
class ScriptedTransport : public Transport {
public:
    struct Response {
        Response(int status_ = 200, std::string body_ = {},
                 std::optional<long long> contentLength_ = {}, bool sendLength_ = true,
                 std::string error_ = {}, std::string contentEncoding_ = {},
                 std::string location_ = {})
            : status(status_), body(std::move(body_)), contentLength(contentLength_),
              sendLength(sendLength_), error(std::move(error_)),
              contentEncoding(std::move(contentEncoding_)), location(std::move(location_)) {}
        int status = 200;
        std::string body;
        // When set, this length is announced instead of the body's size, so a test can announce
        // more or fewer bytes than it sends.
        std::optional<long long> contentLength; // defaults to the body's size
        // With sendLength false, head.contentLength is left unset and the sink gets no length at
        // all.
        bool sendLength = true;
        std::string error; // reported at the end, after the body
        std::string contentEncoding;
        std::string location; // for a redirect
        std::size_t block = 4096;
    };

    // Serving the same url again replaces the earlier response.
    void Serve(const std::string& url, Response r) { responses[url] = std::move(r); }

    // Get only records the request; nothing reaches the sink until RunOne or RunAll. A second Get
    // replaces the pending one, and the generation bump stops any delivery already under way.
    void Get(const std::string& url, TransferSink& sink) override {
        requested.push_back(url);
        m_pending = url;
        m_sink = &sink;
        ++m_generation;
    }
    // Aborting drops the pending transfer and the probe, and bumps the generation so that a RunOne
    // in progress stops calling the sink.
    void Abort() override {
        m_sink = nullptr;
        m_pending.reset();
        m_probe = nullptr;
        ++m_generation;
        ++aborts;
    }
    void Probe(const std::string& host, int port, std::function<void(bool)> done) override {
        probed = host + ":" + std::to_string(port);
        // Only one probe is kept; a later Probe replaces the earlier callback.
        m_probe = std::move(done);
    }

    // Answers the pending probe.
    void AnswerProbe(bool ok) {
        // The callback is moved out before it runs, so it can call Probe again without its new
        // callback being cleared afterwards.
        auto done = std::move(m_probe);
        m_probe = nullptr;
        if (done)
            done(ok);
    }

    // Delivers pending transfers until none is left (each may start the next).
    void RunAll() {
        // The guard caps the loop at 100000 transfers, so a flow that keeps requesting cannot hang
        // the test.
        for (int guard = 0; m_pending && guard < 100000; ++guard)
            RunOne();
    }

    // Delivers the pending transfer whole, stopping where the sink aborts it.
    void RunOne() {
        if (!m_pending)
            return;
        const std::string url = *m_pending;
        // Clearing the pending transfer before delivery lets a sink call Get from inside its
        // callbacks; RunAll then picks that new request up.
        m_pending.reset();
        const unsigned generation = m_generation;
        TransferSink* sink = m_sink;
        // A Get or Abort made during a callback changes m_generation and ends this delivery. For
        // example, if the sink aborts after the first 4096-byte block of a 10000-byte body, the
        // other blocks are skipped and OnTransferDone is not called.
        auto alive = [&] { return generation == m_generation; };
        const auto it = responses.find(url);
        // An unserved url gets no head, only a done call carrying an error text.
        if (it == responses.end()) {
            sink->OnTransferDone("Connection refused");
            return;
        }
        const Response& r = it->second;
        ResponseHead head;
        head.status = r.status;
        head.contentEncoding = r.contentEncoding;
        head.location = r.location;
        if (r.sendLength)
            head.contentLength = r.contentLength.value_or(static_cast<long long>(r.body.size()));
        sink->OnResponseHead(head);
        // A 10000-byte body with the default block size arrives as blocks of 4096, 4096 and 1808
        // bytes, and those sizes are recorded in blocks.
        for (std::size_t at = 0; alive() && at < r.body.size(); at += r.block) {
            blocks.push_back(std::min(r.block, r.body.size() - at));
            sink->OnResponseData(std::string_view(r.body).substr(at, r.block));
        }
        if (alive())
            sink->OnTransferDone(r.error);
    }

    bool ProbePending() const { return static_cast<bool>(m_probe); }

    std::map<std::string, Response> responses;
    std::vector<std::string> requested;
    std::vector<std::size_t> blocks;
    std::string probed;
    int aborts = 0;

private:
    std::optional<std::string> m_pending;
    TransferSink* m_sink = nullptr;
    std::function<void(bool)> m_probe;
    unsigned m_generation = 0;
};

// Processes as the test declares them.
class ScriptedPrograms : public ProgramControl {
public:
    std::vector<int> FindRunning(const std::string& path) override {
        searched.push_back(path);
        // The same list is returned on every call until a Close whose outcome is Closed empties
        // it.
        return running;
    }
    CloseOutcome Close(int pid, const std::string&) override {
        closed.push_back(pid);
        // Only the Closed outcome empties running; any other outcome leaves the processes in
        // place.
        if (closeOutcome.kind == CloseOutcome::Closed)
            running.clear();
        return closeOutcome;
    }
    // With holdClose the closing waits until the test calls held(), as a slow program would.
    void CloseAll(std::vector<int> pids, const std::string& path,
                  std::function<void(CloseOutcome)> done) override {
        if (!holdClose) {
            ProgramControl::CloseAll(std::move(pids), path, std::move(done));
            return;
        }
        // The lambda captures copies of the arguments but also captures this, so held must be
        // called while this object still exists. Each held call replaces the previous one.
        held = [this, pids, path, done] { ProgramControl::CloseAll(pids, path, done); };
    }
    std::string Launch(const std::string& path, const std::string& folder) override {
        launched.push_back({path, folder});
        // The default empty launchError is what the fake returns when no launch error is scripted.
        return launchError;
    }

    std::vector<int> running;
    CloseOutcome closeOutcome;
    bool holdClose = false;
    std::function<void()> held;
    std::vector<std::string> searched;
    std::vector<int> closed;
    std::vector<std::pair<std::string, std::string>> launched;
    std::string launchError;
};

} // namespace kpx::freshet::test
