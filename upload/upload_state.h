// The state word the upload dialog shares with its worker (3 idle or stopped, 1 running), and
// the wake-up that lets a stop end every wait of the worker at once.
#pragma once

#include <atomic>
#include <chrono>

namespace kpx {

class UploadStateWord {
public:
    static constexpr int kRunning = 1;
    static constexpr int kStopped = 3;

    UploadStateWord();
    ~UploadStateWord();
    UploadStateWord(const UploadStateWord&) = delete;
    UploadStateWord& operator=(const UploadStateWord&) = delete;

    int Get() const { return m_state.load(); }
    bool IsRunning() const { return Get() == kRunning; }
    // Start: 1, and the wake-up cleared.
    void SetRunning();
    // The user's stop: 3, and every wait wakes. Safe from a signal handler.
    void Stop();
    // The worker's own end: 3 without waking anyone.
    void SetIdle() { m_state.store(kStopped); }

    // Sleeps for the duration unless stopped; true when the stop ended it.
    bool WaitFor(std::chrono::milliseconds duration) const;
    // Readable while stopped, for the worker's polls.
    int WakeFd() const { return m_pipe[0]; }
    // A wake-up found while running is left over from a stop before the start: it is dropped,
    // so that it cannot cut every later wait short.
    void DropStaleWake() const;

private:
    std::atomic<int> m_state{kStopped};
    int m_pipe[2] = {-1, -1};
};

} // namespace kpx
