// kpx_upload [--addend N] FILE HOST PORT: uploads the raw records of a test file to the
// supervision station as the upload dialog does, printing its status texts one per line.
// Exits 0 when the station has acknowledged every record and the file holds the result, 3 when
// it has acknowledged every record but the file could not be updated, 2 on a bad command
// line, 1 otherwise.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_ids.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tools/tool_args.h"
#include "upload/upload_session.h"
#include "upload/upload_settings.h"
#include "upload/upload_socket.h"
#include "upload/upload_state.h"

namespace {

using namespace kpx;

// Keeps the reader's word on the upload command.
class UploadFrame : public NullFrame {
public:
    void EnableMenuItem(int commandId, bool enabled) override {
        if (commandId == ID_UPLOAD)
            uploadEnabled = enabled;
    }
    bool uploadEnabled = false;
};

// The document's messages go to stderr; an unfinished test is opened as it stands.
class StderrPrompt : public Prompt {
public:
    int MessageBox(std::string_view text, std::string_view, unsigned flags) override {
        std::cerr << "kpx_upload: " << text << '\n';
        const unsigned type = flags & MB_TYPEMASK;
        return (type == MB_YESNO || type == MB_YESNOCANCEL) ? IDYES : IDOK;
    }
    void Beep(unsigned) override {}
};

class PrintingEvents : public UploadEvents {
public:
    void OnStatus(std::string_view text) override { std::cout << text << std::endl; }
};

UploadStateWord* g_state = nullptr;

extern "C" void OnSignal(int) {
    if (g_state)
        g_state->Stop();
}

// A whole number within [min, max], decimal or 0x hexadecimal.
bool ParseNumber(const char* text, long min, long max, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0' && value >= min && value <= max;
}

constexpr std::string_view kUsage = "usage: kpx_upload [--addend N] FILE HOST PORT";

int Usage() {
    std::cerr << kUsage << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> done =
            tools::CheckToolOptions(argc, argv, "kpx_upload", kUsage, {{"--addend", true}})) {
        return *done;
    }
    std::vector<std::string_view> args(argv + 1, argv + argc);
    long addend = kDefaultHeaderCheckAddend;
    if (args.size() >= 2 && args[0] == "--addend") {
        if (!ParseNumber(std::string(args[1]).c_str(), 0, 0xFFFF, addend)) {
            std::cerr << "kpx_upload: the addend must be a number from 0 to 65535\n";
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 3)
        return Usage();
    long port = 0;
    if (!ParseNumber(std::string(args[2]).c_str(), 0, 65535, port)) {
        std::cerr << "kpx_upload: the port must be a number from 0 to 65535\n";
        return 2;
    }
    const std::string path(args[0]);

    StderrPrompt prompt;
    UploadFrame frame;
    CTarnDoc doc;
    doc.SetPrompt(&prompt);
    doc.SetFrame(&frame);
    if (!doc.OnOpenDocument(path)) {
        std::cerr << "kpx_upload: cannot read " << path << '\n';
        return 1;
    }
    if (!frame.uploadEnabled) {
        std::cerr << "kpx_upload: " << path << " holds no raw records that can be uploaded\n";
        return 1;
    }

    UploadStateWord state;

    UploadOptions options;
    options.host = TrimmedHost(args[1]);
    options.port = static_cast<int>(port);
    options.addend = static_cast<std::uint16_t>(addend);
    CUploadSocket socket(state);
    PrintingEvents events;
    state.SetRunning();
    // Ctrl+C stops as the dialog's Cancel does: the end message still goes.
    g_state = &state;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const UploadOutcome out = UploadSession(doc, socket, state, events, options).Run();
    g_state = nullptr;
    if (out.stoppedByUser)
        std::cerr << "kpx_upload: stopped after " << out.acknowledged << " records\n";
    if (!out.allAcknowledged)
        return 1;
    return out.fileUpdated ? 0 : 3;
}
