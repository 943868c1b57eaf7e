// The updater's installation: closing the program, staging every file, replacing them together,
// and the restart.
#include "Freshet/freshet_controller.h"

#include "Freshet/error_text.h"
#include "Freshet/freshet_texts.h"
#include "Freshet/progress.h"
#include "Freshet/text_format.h"
#include "platform/prompt.h"

namespace kpx::freshet {

// Acts only in Done (restart) and Offered (install). A press in any other stage, such as a second
// press while Installing, does nothing.
void FreshetController::OnNextButton() {
    if (m_stage == Stage::Done) {
        RestartProgram();
        return;
    }
    if (m_stage == Stage::Offered)
        StartInstall();
}

std::vector<int> FreshetController::FindRunningProgram() {
    return m_programs.FindRunning(ProgramPath());
}

// With no running process, next runs at once inside this call; otherwise it runs later from
// CloseAll's callback.
void FreshetController::CloseRunningProgram(std::function<void(bool)> next) {
    const std::vector<int> pids = FindRunningProgram();
    if (pids.empty()) {
        next(true);
        return;
    }
    const int answer =
        m_prompt.MessageBox(m_args.programName + kRunningQuestionSuffix, "", MB_YESNO);
    if (answer != IDYES) {
        Cancel();
        m_view.EndDialog(IDCANCEL);
        return;
    }
    // Ending it may take seconds; the dialog stays live and says what it waits for.
    m_view.SetStatusText(FormatText(kClosingFormat, m_args.programName.c_str()));
    // The weak copy lets the callback tell whether the controller still exists before it touches
    // any member.
    std::weak_ptr<int> life = m_life;
    m_programs.CloseAll(
        pids, ProgramPath(), [this, life, next = std::move(next)](CloseOutcome outcome) {
            // A stage other than Installing also drops the outcome, since Cancel sets Ended and
            // FailInstall sets Offered.
            if (life.expired() || m_stage != Stage::Installing)
                return;
            if (outcome.kind == CloseOutcome::SignalRefused) {
                m_prompt.MessageBox(FormatText(kTerminateOpenFailedFormat, outcome.error), "",
                                    MB_OK);
                next(false);
                return;
            }
            if (outcome.kind == CloseOutcome::StillRunning) {
                m_prompt.MessageBox(kTerminateFailedText, "", MB_OK);
                next(false);
                return;
            }
            next(true);
        });
}

// The stage becomes Installing before the close, so the close callback's stage test passes. A
// refusal restores the offer exactly as it was.
void FreshetController::StartInstall() {
    m_stage = Stage::Installing;
    m_view.SetActionButton(kButtonUpdate, false);
    m_view.SetWaitCursor(true);
    m_waitCursor = true;
    CloseRunningProgram([this](bool proceed) {
        if (!proceed) {
            m_stage = Stage::Offered;
            m_view.SetStatusText(kFoundNewText);
            m_view.SetWaitCursor(false);
            m_waitCursor = false;
            m_view.SetActionButton(kButtonUpdate, true);
            return;
        }
        StageFiles();
    });
}

void FreshetController::StageFiles() {
    std::string bytes;
    // Re-reads the copy that FinishCheck saved. If the read fails, bytes stay empty and the list
    // is read from an empty profile.
    m_versionFile.Read(&bytes);
    m_list = ReadFileList(ProfileText::FromBytes(bytes), m_args.programName);
    m_view.SetTotalBar(1);
    if (!m_list.error.empty()) {
        FailInstall(m_list.error, MB_ICONERROR);
        return;
    }
    // The staging gets the file name of ProgramPath, which may be the lower-case form found on
    // disk.
    m_staged =
        std::make_unique<StagedInstall>(m_args.installFolder, FileNameOfServerPath(ProgramPath()));
    // A list with no files still goes through CommitFiles, so the program is closed and "done" is
    // reported with nothing downloaded.
    if (m_list.files.empty()) {
        CommitFiles();
        return;
    }
    DownloadFile(0);
}

// Names the file by its place in the install folder, not by its server path. An err of 0 adds no
// cause line.
std::string FreshetController::WriteFailedText(int err) const {
    const FileEntry& file = m_list.files[m_fileIndex];
    std::string text = kWriteFailedPrefix + m_args.installFolder + file.name + kWriteFailedSuffix;
    if (err != 0)
        text += FormatText(kCauseFormat, SystemErrorText(err).c_str());
    return text;
}

void FreshetController::DownloadFile(std::size_t index) {
    m_fileIndex = index;
    m_headSeen = false;
    m_received = 0;
    m_length.reset();
    // Both are reset to -2 so that the first chunk's bar values compare as new.
    m_lastFileBar = -2;
    m_lastTotalBar = -2;
    const FileEntry& file = m_list.files[index];
    m_view.SetTotalBar(TotalBarValue(index, m_list.files.size(), 0));
    m_view.SetStatusText(FormatText(kDownloadingFormat, file.serverPath.c_str()));
    m_view.SetFileBar(0);
    // As in the version check, the kind is set before Get so that the callbacks reach OnFileHead,
    // OnFileData and OnFileDone.
    m_transfer = Transfer::ProgramFile;
    m_transport.Get(UrlOnServer(m_args.server, file.serverPath), *this);
}

void FreshetController::OnFileHead(const ResponseHead& head) {
    const FileEntry& file = m_list.files[m_fileIndex];
    // No redirect is followed for a program file, whatever its target.
    if (head.status >= 300 && head.status < 400) {
        FailInstall(FormatText(kRedirectFormat, file.serverPath.c_str(), head.status), MB_OK);
        return;
    }
    if (head.status != 200) {
        FailInstall(FormatText(kHttpStatusFormat, file.serverPath.c_str(), head.status), MB_OK);
        return;
    }
    // Bytes in another encoding are not the file, and their digest and length say nothing.
    if (!IsIdentityEncoding(head.contentEncoding)) {
        FailInstall(
            FormatText(kEncodingFormat, file.serverPath.c_str(), head.contentEncoding.c_str()),
            MB_OK);
        return;
    }
    m_headSeen = true;
    // Content-Length may be absent; then m_length stays empty and neither the long-body nor the
    // short-body test applies.
    m_length = head.contentLength;
    std::string reason;
    // Passes whether this entry carries a digest. On failure the box takes its cause from
    // LastError, not from reason.
    if (!m_staged->Begin(file.name, &reason, file.sha256.has_value()))
        FailInstall(WriteFailedText(m_staged->LastError()), MB_ICONERROR);
}

void FreshetController::OnFileData(std::string_view bytes) {
    const FileEntry& file = m_list.files[m_fileIndex];
    // The count grows before the test, so with a declared length of 100, a chunk that brings the
    // total to 101 fails before it is written.
    m_received += static_cast<std::int64_t>(bytes.size());
    if (m_length && m_received > *m_length) {
        FailInstall(
            FormatText(kLongBodyFormat, file.serverPath.c_str(), static_cast<long long>(*m_length)),
            MB_OK);
        return;
    }
    std::string reason;
    if (!m_staged->Write(bytes, &reason)) {
        FailInstall(WriteFailedText(m_staged->LastError()), MB_ICONERROR);
        return;
    }
    // With no length, FilePercent gives no value and the file bar shows the busy state. The
    // last-value checks avoid setting an unchanged bar on every chunk.
    const std::optional<int> percent = FilePercent(m_received, m_length);
    const int fileBar = percent.value_or(FreshetView::kBusy);
    if (fileBar != m_lastFileBar) {
        m_view.SetFileBar(fileBar);
        m_lastFileBar = fileBar;
    }
    const int totalBar = TotalBarValue(m_fileIndex, m_list.files.size(), percent);
    if (totalBar != m_lastTotalBar) {
        m_view.SetTotalBar(totalBar);
        m_lastTotalBar = totalBar;
    }
}

void FreshetController::OnFileDone(const std::string& error) {
    m_transfer = Transfer::None;
    const FileEntry& file = m_list.files[m_fileIndex];
    // This needs both a head and a length; with no Content-Length, any end of the stream counts as
    // complete.
    const bool incomplete = m_headSeen && m_length && m_received < *m_length;
    // A connection closed before the announced length is an incomplete file, said as such.
    if (!error.empty() && !(incomplete && error == kConnectionClosedText)) {
        FailInstall(error, MB_OK);
        return;
    }
    // No error and no head means no response at all, which is reported as HTTP 0.
    if (!m_headSeen) {
        FailInstall(FormatText(kHttpStatusFormat, file.serverPath.c_str(), 0), MB_OK);
        return;
    }
    if (incomplete) {
        FailInstall(FormatText(kShortBodyFormat, file.serverPath.c_str(),
                               static_cast<long long>(m_received),
                               static_cast<long long>(*m_length)),
                    MB_OK);
        return;
    }
    FinishFile();
}

void FreshetController::FinishFile() {
    const FileEntry& file = m_list.files[m_fileIndex];
    Sha256Digest digest{};
    std::string reason;
    if (!m_staged->Finish(&digest, &reason)) {
        FailInstall(WriteFailedText(m_staged->LastError()), MB_ICONERROR);
        return;
    }
    // An entry without a SHA256 key accepts any digest.
    if (file.sha256 && *file.sha256 != digest) {
        FailInstall(FormatText(kDigestMismatchFormat, file.serverPath.c_str()), MB_OK);
        return;
    }
    m_view.SetFileBar(100);
    if (m_fileIndex + 1 < m_list.files.size()) {
        DownloadFile(m_fileIndex + 1);
        return;
    }
    CommitFiles();
}

void FreshetController::CommitFiles() {
    // The program may have been started again while the files arrived.
    CloseRunningProgram([this](bool proceed) {
        // No box is shown here, because every path that calls next(false) has already shown one.
        if (!proceed) {
            FailInstall("", 0);
            return;
        }
        ReplaceFiles();
    });
}

void FreshetController::ReplaceFiles() {
    std::string reason;
    // Shown as a running-program failure; LastError supplies the actual cause.
    if (!m_staged->Commit(&reason)) {
        FailInstall(kReplaceFailedText +
                        FormatText(kCauseFormat, SystemErrorText(m_staged->LastError()).c_str()),
                    MB_OK);
        return;
    }
    m_staged.reset();
    FinishInstall();
}

// The version file is kept, so the offer stays open and another press of 更新 reads the same list
// again.
void FreshetController::FailInstall(const std::string& message, unsigned boxFlags) {
    m_transport.Abort();
    m_transfer = Transfer::None;
    m_staged.reset();
    if (!message.empty())
        m_prompt.MessageBox(message, "", boxFlags);
    m_view.SetStatusText(kUpdateErrorText);
    m_stage = Stage::Offered;
    m_view.SetWaitCursor(false);
    m_waitCursor = false;
    m_view.SetActionButton(kButtonUpdate, true);
}

void FreshetController::FinishInstall() {
    m_view.SetTotalBar(100);
    m_view.SetActionButton(kButtonDone, false);
    m_view.SetCurrentVersionText(FormatText(kCurrentVersionFormat, m_newestVersion.c_str()));
    m_view.SetStatusText(kUpdateDoneText);
    // The saved copy is removed only after a full success; 完成 then leads to RestartProgram.
    m_versionFile.Remove();
    m_stage = Stage::Done;
    m_view.SetWaitCursor(false);
    m_waitCursor = false;
    m_view.SetActionButton(kButtonDone, true);
}

void FreshetController::RestartProgram() {
    // Ended is set before the launch, so nothing else acts on the controller after this.
    m_stage = Stage::Ended;
    m_view.SetActionButton(kButtonDone, false);
    m_view.EndDialog(IDOK);
    // The one program name compared here is never started. Instead, a box gives the path of its
    // .exe file to copy by hand.
    if (m_args.programName != "RWB") {
        const std::string path = ProgramPath();
        const std::string error = m_programs.Launch(path, m_args.installFolder);
        if (!error.empty())
            m_prompt.MessageBox(FormatText(kLaunchFailedFormat, path.c_str(), error.c_str()), "",
                                MB_ICONERROR);
        return;
    }
    m_prompt.MessageBox(FormatText(kRwbDoneFormat, (m_args.installFolder + "RWB.exe").c_str()), "",
                        MB_OK);
}

} // namespace kpx::freshet
