// A frame and a view that record what the options dialog tells them, and the switch's value
// at that moment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/view.h"
#include "record/globals.h"

namespace kpx::test {

struct TableRequest {
    int request = 0;
    int channels = 0;
    int extendedDisplay = 0; // g_bExtendedDisplay when the request came
};

class RecordingFrame : public Frame {
public:
    void ShowTable(int request, int channels) override {
        requests.push_back({request, channels, g_bExtendedDisplay});
    }
    void EnableMenuItem(int, bool) override {}
    void SetStatusText(int, std::string_view) override {}
    std::string ProgramFolder() const override { return folder; }

    std::string folder = "/opt/kpx/";
    std::vector<TableRequest> requests;
};

class RecordingView : public View {
public:
    struct Update {
        std::intptr_t hint = 0;
        int extendedDisplay = 0;
    };
    void OnUpdate(View* sender, std::intptr_t hint, void*) override {
        (void)sender;
        updates.push_back({hint, g_bExtendedDisplay});
    }
    std::vector<Update> updates;
};

// Keeps the program-wide switch as it was before a test.
class SavedExtendedDisplay {
public:
    SavedExtendedDisplay() : m_saved(g_bExtendedDisplay) {}
    ~SavedExtendedDisplay() { g_bExtendedDisplay = m_saved; }

private:
    int m_saved;
};

} // namespace kpx::test
