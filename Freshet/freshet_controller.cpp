// The updater's start-up probe, version check and animation.
#include "Freshet/freshet_controller.h"

#include <cctype>
#include <sys/stat.h>

#include "Freshet/freshet_texts.h"
#include "Freshet/profile_text.h"
#include "Freshet/progress.h"
#include "Freshet/text_format.h"
#include "Freshet/version_number.h"
#include "platform/prompt.h"

namespace kpx::freshet {

namespace {

// Period of the timer that moves the file bar while the version file is awaited.
constexpr int kAnimationIntervalMs = 500;
// Length limits passed when reading the "ver" and "info" values.
constexpr std::size_t kVersionChars = 255;
constexpr std::size_t kInfoChars = 511;

} // namespace

// A missing header counts as identity. The comparison ignores case, so "Identity" passes, while
// "gzip" or "identity, gzip" fail.
bool IsIdentityEncoding(const std::string& encoding) {
    if (encoding.empty())
        return true;
    std::string lower;
    for (const char c : encoding)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "identity";
}

FreshetController::FreshetController(FreshetArgs args, FreshetView& view, Prompt& prompt,
                                     Transport& transport, ProgramControl& programs,
                                     std::string versionFileParent)
    : m_args(std::move(args)), m_view(view), m_prompt(prompt), m_transport(transport),
      m_programs(programs), m_versionFile(std::move(versionFileParent)) {}

// Aborts any transfer still running, since the transport was handed this controller as its sink.
FreshetController::~FreshetController() {
    m_transport.Abort();
}

// Tries the exact name first, then the all-lower-case name, and otherwise returns the exact path
// so that a missing file still gives a usable path. lstat tests the entry itself, so a dangling
// symbolic link counts as present.
std::string FreshetController::ProgramPath() const {
    const std::string exact = m_args.installFolder + m_args.programName;
    struct stat st;
    if (lstat(exact.c_str(), &st) == 0)
        return exact;
    std::string lower = m_args.programName;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string folded = m_args.installFolder + lower;
    if (lower != m_args.programName && lstat(folded.c_str(), &st) == 0)
        return folded;
    return exact;
}

void FreshetController::OnInitDialog() {
    // What a killed run left behind: its staged files and its copy of the version file.
    StagedInstall::SweepStale(m_args.installFolder);
    m_versionFile.SweepStale();
    m_stage = Stage::Probing;
    m_view.SetActionButton(kButtonNext, false);
    // OnProbeDone drops an answer that arrives after the stage has left Probing, for example after
    // Cancel set Ended.
    m_transport.Probe(m_args.server.ConnectHost(), m_args.server.port,
                      [this](bool reachable) { OnProbeDone(reachable); });
}

void FreshetController::OnProbeDone(bool reachable) {
    if (m_stage != Stage::Probing)
        return;
    if (!reachable) {
        m_stage = Stage::NoNetwork;
        m_prompt.MessageBox(kNoNetworkText, "", MB_OK);
        return;
    }
    m_view.SetTitle(FormatText(kDialogTitleFormat, m_args.programName.c_str()));
    m_view.SetCurrentVersionText(FormatText(kCurrentVersionFormat, m_args.currentVersion.c_str()));
    OnCheckUpdate();
}

void FreshetController::OnCheckUpdate() {
    // While m_checkState is 0, OnTimer keeps animating. FailCheck and FinishCheck set it to 1, so
    // the next tick fills the bar and stops the timer.
    m_view.StartAnimationTimer(kAnimationIntervalMs);
    m_animation = 3;
    m_view.SetFileBar(m_animation);
    m_checkState = 0;
    m_stage = Stage::Checking;
    m_view.SetStatusText(kConnectingText);
    m_versionBytes.clear();
    // The transfer kind is set before Get, so the response callbacks go to the version-file
    // handlers.
    m_transfer = Transfer::VersionFile;
    m_transport.Get(m_args.versionUrl, *this);
}

void FreshetController::OnTimer() {
    if (m_checkState == 0) {
        m_animation = NextAnimationPosition(m_animation);
        m_view.SetFileBar(m_animation);
        return;
    }
    m_view.SetFileBar(100);
    m_view.StopAnimationTimer();
}

void FreshetController::FailCheck(const std::string& reason) {
    // Drops the partial bytes and the saved copy, so StageFiles can never read a failed check's
    // file. The action button stays disabled from start-up.
    m_transport.Abort();
    m_transfer = Transfer::None;
    m_versionBytes.clear();
    m_versionFile.Remove();
    m_checkState = 1;
    m_stage = Stage::ConnectFailed;
    m_view.SetStatusText(kConnectFailedText);
    if (!reason.empty())
        m_view.SetInfoText(reason);
}

void FreshetController::FinishCheck() {
    m_transfer = Transfer::None;
    std::string reason;
    std::string bytes;
    // The bytes are saved and then read back from disk, so this check and a later StageFiles parse
    // the same copy. A failure here shows its reason both in the info box and in a message box.
    if (!m_versionFile.Write(m_versionBytes, &reason) || !m_versionFile.Read(&bytes)) {
        FailCheck(reason);
        if (!reason.empty())
            m_prompt.MessageBox(reason, "", MB_ICONERROR);
        return;
    }
    m_versionBytes.clear();
    const ProfileText profile = ProfileText::FromBytes(bytes);
    // When the "ver" key is missing, the default is the current version, which compares equal to
    // itself and reads as up to date.
    m_newestVersion =
        profile.GetString(m_args.programName, "ver", m_args.currentVersion, kVersionChars);
    const bool newer = IsNewerVersion(m_newestVersion, m_args.currentVersion);
    m_checkState = 1;
    if (newer) {
        m_stage = Stage::Offered;
        m_view.SetStatusText(kFoundNewText);
        m_view.SetNewestVersionText(FormatText(kNewestVersionFormat, m_newestVersion.c_str()));
        m_view.SetInfoText(profile.GetString(m_args.programName, "info", "", kInfoChars));
        m_view.SetActionButton(kButtonUpdate, true);
        return;
    }
    m_stage = Stage::UpToDate;
    m_view.SetStatusText(kUpToDateText);
    m_view.SetInfoText(kNoUpdateText);
    m_view.SetTotalBar(100);
}

void FreshetController::OnResponseHead(const ResponseHead& head) {
    if (m_transfer == Transfer::ProgramFile) {
        OnFileHead(head);
        return;
    }
    if (m_transfer != Transfer::VersionFile)
        return;
    // Sent on to an address anyone on the way could change: that is what the user must hear.
    if (head.status >= 300 && head.status < 400 && !UrlScheme(head.location).empty() &&
        UrlScheme(head.location) != "https") {
        FailCheck(FormatText(kNotHttpsFormat, EscapeControlCharacters(head.location).c_str()));
        return;
    }
    // An error page or a redirect is no version file, and keeping it would report "up to date".
    if (head.status != 200) {
        FailCheck(FormatText(kCheckStatusFormat, head.status));
        return;
    }
    if (!IsIdentityEncoding(head.contentEncoding)) {
        FailCheck(FormatText(kCheckEncodingFormat, head.contentEncoding.c_str()));
        return;
    }
    m_view.SetStatusText(kReadingText);
}

void FreshetController::OnResponseData(std::string_view bytes) {
    if (m_transfer == Transfer::ProgramFile) {
        OnFileData(bytes);
        return;
    }
    if (m_transfer != Transfer::VersionFile)
        return;
    // The test comes before appending, so a body of exactly 1048576 bytes is kept and one more
    // byte fails.
    if (m_versionBytes.size() + bytes.size() > kMaxVersionFileBytes) {
        FailCheck(kCheckTooLongText);
        return;
    }
    m_versionBytes.append(bytes);
}

void FreshetController::OnTransferDone(const std::string& error) {
    if (m_transfer == Transfer::ProgramFile) {
        OnFileDone(error);
        return;
    }
    if (m_transfer != Transfer::VersionFile)
        return;
    if (!error.empty()) {
        FailCheck(error);
        return;
    }
    FinishCheck();
}

// Setting Ended makes a late probe answer or a late close outcome do nothing.
void FreshetController::Cancel() {
    m_transport.Abort();
    m_transfer = Transfer::None;
    m_staged.reset();
    if (m_waitCursor) {
        m_view.SetWaitCursor(false);
        m_waitCursor = false;
    }
    m_view.StopAnimationTimer();
    m_stage = Stage::Ended;
}

} // namespace kpx::freshet
