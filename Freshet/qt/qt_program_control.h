// Ending the installed program off the UI thread, so that the dialog stays live while it waits.
#pragma once

#include <QObject>
#include <thread>

#include "Freshet/program_processes.h"

namespace kpx::freshet {

class QtProgramControl : public PosixProgramControl {
public:
    using PosixProgramControl::PosixProgramControl;
    ~QtProgramControl() override; // waits for a closing in progress

    // Closes on a worker thread; done runs later on the thread that called, from its event loop,
    // unless this object is gone by then.
    void CloseAll(std::vector<int> pids, const std::string& programPath,
                  std::function<void(CloseOutcome)> done) override;

private:
    QObject m_receiver; // lives on the UI thread; the results are queued to it
    std::thread m_worker;
};

} // namespace kpx::freshet
