// Loads fontconfig's configuration and caches on a thread of its own while the application is
// constructed; the program's first font would otherwise wait for the whole load.
#pragma once

#include <thread>

namespace kpx {

class FontConfigWarmUp {
public:
    // Made before the QApplication.
    FontConfigWarmUp();
    // Called before the program's first use of a font.
    void Wait();
    ~FontConfigWarmUp() { Wait(); }

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread m_thread;
};

} // namespace kpx
