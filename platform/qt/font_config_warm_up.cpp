#include "platform/qt/font_config_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace kpx {

// fontconfig installs the configuration it loads atomically, so a font lookup racing the
// load is still correct, only not faster.
FontConfigWarmUp::FontConfigWarmUp() : m_thread([] { FcInit(); }) {}

void FontConfigWarmUp::Wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace kpx
