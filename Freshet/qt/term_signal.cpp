// A self-pipe: the handler only writes a byte, the event loop does the rest.
#include "Freshet/qt/term_signal.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kpx::freshet {

namespace {

// The previous disposition of each signal is saved in g_old at the same index, so the destructor
// can restore them one for one.
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};
// Kept at file scope because a signal handler can reach no object; -1 marks that no pipe is open,
// which the destructor checks.
int g_pipe[2] = {-1, -1};
struct sigaction g_old[kSignals.size()];

void OnSignal(int) {
    // write may change errno while the interrupted code is using it, so the handler saves and
    // restores it.
    const int saved = errno;
    const char byte = 1;
    (void)!::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TermSignalWatcher::TermSignalWatcher(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    // When pipe2 fails, no handler is installed and the signals keep their old behaviour.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TermSignalWatcher::OnReadable);
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // System calls interrupted by these signals resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &sa, &g_old[i]);
}

TermSignalWatcher::~TermSignalWatcher() {
    if (g_pipe[0] < 0)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &g_old[i], nullptr);
    delete m_notifier;
    for (int& fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
}

void TermSignalWatcher::OnReadable() {
    char buf[64];
    // The read end is non-blocking, so this drains every pending byte and stops without waiting;
    // several signals in quick succession end in a single callback.
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
    if (m_onSignal)
        m_onSignal();
}

} // namespace kpx::freshet
