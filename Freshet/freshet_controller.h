// The updater's flows without a window: start-up probe, version check, installation, restart.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Freshet/file_list.h"
#include "Freshet/freshet_args.h"
#include "Freshet/freshet_view.h"
#include "Freshet/local_version_file.h"
#include "Freshet/program_processes.h"
#include "Freshet/staged_install.h"
#include "Freshet/transport.h"

namespace kpx {
class Prompt;
}

namespace kpx::freshet {

// Where the flows stand; the action button's text and state follow from it.
enum class Stage {
    Probing,       // "下一步", disabled
    NoNetwork,     // the probe failed: "下一步" stays disabled
    Checking,      // "下一步", disabled
    ConnectFailed, // disabled
    UpToDate,      // disabled
    Offered,       // "更新", enabled (also after a failed installation)
    Installing,    // "更新", disabled
    Done,          // "完成", enabled
    Ended,         // the dialog is closing
};

inline constexpr std::size_t kMaxVersionFileBytes = 1 << 20;

// No Content-Encoding, or "identity": the bytes are the file itself.
bool IsIdentityEncoding(const std::string& encoding);

class FreshetController : private TransferSink {
public:
    FreshetController(FreshetArgs args, FreshetView& view, Prompt& prompt, Transport& transport,
                      ProgramControl& programs, std::string versionFileParent = {});
    ~FreshetController() override;
    FreshetController(const FreshetController&) = delete;
    FreshetController& operator=(const FreshetController&) = delete;

    // The dialog is up: probe the version file's server, then check.
    void OnInitDialog();
    void OnCheckUpdate();
    void OnTimer();
    // The action button: installs after "更新", ends and restarts after "完成".
    void OnNextButton();
    // "取消" or the close box: ends any transfer and removes the staged files.
    void Cancel();

    // The program's file in the install folder: the program name, or its lower-case form when
    // only that exists there.
    std::string ProgramPath() const;
    // The processes running that file.
    std::vector<int> FindRunningProgram();

    Stage GetStage() const { return m_stage; }
    int CheckState() const { return m_checkState; }
    const std::string& NewestVersion() const { return m_newestVersion; }
    const LocalVersionFile& VersionFile() const { return m_versionFile; }
    const FreshetArgs& Args() const { return m_args; }

private:
    enum class Transfer { None, VersionFile, ProgramFile };
    void OnProbeDone(bool reachable);
    // reason: what went wrong, shown in the information box; empty shows nothing there.
    void FailCheck(const std::string& reason);
    void FinishCheck();

    void StartInstall();
    void StageFiles();
    // Asks and ends the running program, then calls next with whether to go on; nothing when the
    // user said no (the dialog ends) or the flows ended meanwhile.
    void CloseRunningProgram(std::function<void(bool)> next);
    void ReplaceFiles();
    // The write-failure box for the current file, with the cause.
    std::string WriteFailedText(int err) const;
    void DownloadFile(std::size_t index);
    void FinishFile();
    void CommitFiles();
    void FailInstall(const std::string& message, unsigned boxFlags);
    void FinishInstall();
    void RestartProgram();

    void OnResponseHead(const ResponseHead& head) override;
    void OnResponseData(std::string_view bytes) override;
    void OnTransferDone(const std::string& error) override;
    void OnFileHead(const ResponseHead& head);
    void OnFileData(std::string_view bytes);
    void OnFileDone(const std::string& error);

    FreshetArgs m_args;
    FreshetView& m_view;
    Prompt& m_prompt;
    Transport& m_transport;
    ProgramControl& m_programs;
    LocalVersionFile m_versionFile;

    Stage m_stage = Stage::Probing;
    int m_checkState = 0;
    int m_animation = 0;
    bool m_waitCursor = false;
    std::string m_newestVersion;
    Transfer m_transfer = Transfer::None;
    std::string m_versionBytes;

    FileList m_list;
    std::size_t m_fileIndex = 0;
    std::unique_ptr<StagedInstall> m_staged;
    bool m_headSeen = false;
    std::int64_t m_received = 0;
    std::optional<std::int64_t> m_length;
    int m_lastFileBar = -2;
    int m_lastTotalBar = -2;
    // Expires with the controller, so that a late end of the closing finds nothing to call.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace kpx::freshet
