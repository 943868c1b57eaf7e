// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) turned into a call on the
// event loop, so that the updater ends as "取消" does and leaves no staged files.
#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace kpx::freshet {

class TermSignalWatcher : public QObject {
    Q_OBJECT
public:
    // One at a time; the previous handlers come back with its destruction.
    explicit TermSignalWatcher(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TermSignalWatcher() override;

private:
    void OnReadable();

    std::function<void()> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kpx::freshet
