// The waits of PosixProgramControl::Close on a worker thread, the outcome queued back.
#include "Freshet/qt/qt_program_control.h"

#include <QMetaObject>

namespace kpx::freshet {

QtProgramControl::~QtProgramControl() {
    if (m_worker.joinable())
        m_worker.join();
}

void QtProgramControl::CloseAll(std::vector<int> pids, const std::string& programPath,
                                std::function<void(CloseOutcome)> done) {
    if (m_worker.joinable())
        m_worker.join();
    m_worker =
        std::thread([this, pids = std::move(pids), programPath, done = std::move(done)]() mutable {
            CloseOutcome outcome;
            for (const int pid : pids) {
                outcome = Close(pid, programPath);
                if (outcome.kind != CloseOutcome::Closed)
                    break;
            }
            // Queued to the receiver's thread; the destructor waits for this thread first, so the
            // receiver outlives the call, and a result the loop never reaches goes with it.
            QMetaObject::invokeMethod(
                &m_receiver, [done = std::move(done), outcome] { done(outcome); },
                Qt::QueuedConnection);
        });
}

} // namespace kpx::freshet
