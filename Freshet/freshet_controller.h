// The updater's flows without a window: start-up probe, version check, installation, restart.
#pragma once

#include <cstdint>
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
    enum class CloseStep { Proceed, Stop, Quit };

    void OnProbeDone(bool reachable);
    void FailCheck();
    void FinishCheck();

    void StartInstall();
    CloseStep CloseRunningProgram();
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
    int m_totalBase = 0;
    std::unique_ptr<StagedInstall> m_staged;
    bool m_headSeen = false;
    std::int64_t m_received = 0;
    std::optional<std::int64_t> m_length;
    int m_lastFileBar = -2;
    int m_lastTotalBar = -2;
};

} // namespace kpx::freshet
