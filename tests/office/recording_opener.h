// A desktop that writes down the files it is asked to open, and opens them unless told not to.
#pragma once

#include <string>
#include <vector>

#include "office/word_office.h"

namespace kpx::test {

class RecordingOpener : public DesktopOpener {
public:
    bool Open(const std::string& path) override {
        opened.push_back(path);
        return opens;
    }
    bool opens = true;
    std::vector<std::string> opened;
};

} // namespace kpx::test
