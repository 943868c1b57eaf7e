// Saving and opening the document: the kind and extension mapping, the questions, the dialog.
#include "record/doc_save.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/file_dialog.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "platform/replace_file.h"
#include "record/file_format.h"
#include "record/file_messages.h"
#include "record/globals.h"
#include "record/open_check.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

namespace {

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// RWB -> KPX and RWB2 -> KPX2 by the upper-cased extension; other paths stay.
bool MapTestExtension(std::string_view path, std::string& out) {
    const SplitPath split = SplitAtExtension(path);
    const std::string ext = UpperAscii(split.extension);
    if (split.hasDot && (ext == "RWB" || ext == "RWB2")) {
        out = split.stem + (ext == "RWB" ? ".KPX" : ".KPX2");
        return true;
    }
    out = std::string(path);
    return false;
}

} // namespace

SplitPath SplitAtExtension(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // A name that begins with its only dot (".RWB") is all extension.
    if (dot == std::string_view::npos || dot < nameStart)
        return {std::string(path), {}, false};
    return {std::string(path.substr(0, dot)), std::string(path.substr(dot + 1)), true};
}

std::string ProposedSaveName(std::string_view pathName, std::string_view title) {
    const SplitPath split = SplitAtExtension(pathName.empty() ? title : pathName);
    if (!split.hasDot)
        return split.stem;
    if (split.extension == "RWB")
        return split.stem + ".KPX";
    if (split.extension == "RWB2")
        return split.stem + ".KPX2";
    return split.stem;
}

SavePlan PlanSave(int origin, int currentKind, std::string_view path, int oldFileAnswer) {
    SavePlan plan;
    plan.path = std::string(path);
    plan.kind = currentKind;
    if (origin == kOriginTestFile) {
        plan.kind = kKindReadingsRaw;
        plan.takesPathName = MapTestExtension(path, plan.path);
    } else if (origin == kOriginOldTestFile) {
        if (oldFileAnswer != IDYES && oldFileAnswer != IDNO) {
            plan.cancelled = true;
            return plan;
        }
        plan.rebuildSnapshots = true;
        if (oldFileAnswer == IDYES) {
            plan.kind = kKindReadingsRaw;
            plan.takesPathName = MapTestExtension(path, plan.path);
        } else {
            plan.kind = kKindTestFile;
            plan.path = SplitAtExtension(path).stem + ".RWB";
            plan.takesPathName = true;
        }
    }
    return plan;
}

bool IsReadOnlyFile(std::string_view path) {
    namespace fs = std::filesystem;
    const std::string name(path);
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(name), ec);
    if (ec || !fs::exists(st))
        return false;
    constexpr fs::perms kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // The mode bits as well: a privileged user may write anything, but a protected test
    // file must still not be replaced by a save.
    return (st.permissions() & kWrite) == fs::perms::none || ::access(name.c_str(), W_OK) != 0;
}

bool NeedsOverwriteQuestion(std::string_view confirmed, std::string_view final) {
    if (confirmed == final)
        return false; // the user chose this very file (and its dialog asked)
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(std::string(final)), ec);
}

PromptBox OverwriteQuestion(std::string_view path) {
    std::string text = kMsgOverwriteFormat;
    text.replace(text.find("%s"), 2, path);
    return {text, kCaptionHint, MB_YESNO | MB_ICONQUESTION};
}

PromptBox ChangedOnDiskQuestion(std::string_view path) {
    std::string text = kMsgChangedOnDiskFormat;
    text.replace(text.find("%s"), 2, path);
    return {text, kCaptionHint, MB_YESNO | MB_ICONQUESTION};
}

FileStamp StampOf(const struct ::stat& st) {
    return {{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), true},
            std::int64_t(st.st_size),
            std::int64_t(st.st_mtim.tv_sec),
            std::int64_t(st.st_mtim.tv_nsec)};
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return StampOf(st);
}

PromptBox OldFileFormatQuestion() {
    return {kMsgOldFileFormat, kCaptionOldFileFormat, MB_YESNOCANCEL | MB_ICONQUESTION};
}

PromptBox SaveTestAsAnalysisQuestion() {
    return {kMsgSaveTestAsAnalysis, "", MB_YESNO | MB_ICONQUESTION};
}

PromptBox RestoreQuestion() {
    return {kMsgRestoreFromRaw, kCaptionRestore, MB_OKCANCEL | MB_ICONWARNING};
}

namespace {
int Ask(Prompt& prompt, const PromptBox& box) {
    return prompt.MessageBox(box.text, box.caption, box.flags);
}
} // namespace

bool CTarnDoc::OnOpenDocument(const std::string& path) {
    if (g_bCheckHeaderOnOpen && !CheckFileOnOpen(path, GetPrompt()))
        return false;
    if (!ReadFromPath(path))
        return false;
    SetModifiedFlag(false);
    SetPathName(path);
    GetFrame().AddToRecentFileList(path);
    return true;
}

bool CTarnDoc::CommitForms() {
    m_commit = CommitState::Running;
    UpdateAllViews(nullptr, kHintCommitForms);
    const bool accepted = m_commit != CommitState::Refused;
    m_commit = CommitState::None;
    return accepted;
}

bool CTarnDoc::NoteCommitRefusal() {
    if (m_commit == CommitState::Refused)
        return false;
    if (m_commit == CommitState::Running)
        m_commit = CommitState::Refused;
    return true;
}

bool CTarnDoc::OnSaveDocument(const std::string& path) {
    if (!CommitForms())
        return false;
    std::string written;
    return SaveDocumentTo(path, written, true);
}

bool CTarnDoc::SaveDocumentTo(const std::string& path, std::string& written, bool takeName) {
    int answer = 0;
    if (m_nOrigin == kOriginOldTestFile)
        answer = Ask(GetPrompt(), OldFileFormatQuestion());
    const SavePlan plan = PlanSave(m_nOrigin, m_nKindToWrite, path, answer);
    if (plan.cancelled)
        return false;
    // Nothing changes before the user has agreed to replace a file they did not choose.
    if (NeedsOverwriteQuestion(path, plan.path) &&
        Ask(GetPrompt(), OverwriteQuestion(plan.path)) != IDYES)
        return false;
    // Another window or program saved over the document's file since: its work would go
    // unseen.
    if (ChangedOnDisk(plan.path) && Ask(GetPrompt(), ChangedOnDiskQuestion(plan.path)) != IDYES)
        return false;

    const int kindBefore = m_nKindToWrite;
    const std::int32_t sizeBefore = m_TestHeader.settingsSize;
    std::vector<RECORD_SETTINGS> snapshotsBefore;
    if (plan.rebuildSnapshots) {
        RECORD_SETTINGS snapshot;
        snapshot.FromTestHeader(m_TestHeader);
        snapshotsBefore = m_RecordSettings;
        m_RecordSettings.assign(m_RawRecords.size(), snapshot);
        m_TestHeader.settingsSize = kSettingsSize;
    }
    m_nKindToWrite = plan.kind;
    // The file is written beside the target and renamed over it, which would replace even a
    // file that may not be written; such a file is refused as the write itself would be.
    std::string keptCopy;
    if (IsReadOnlyFile(plan.path) || !WriteToPath(plan.path, &keptCopy)) {
        // A failed write leaves the test as it was, so that the user can try elsewhere.
        m_nKindToWrite = kindBefore;
        if (plan.rebuildSnapshots) {
            m_RecordSettings = std::move(snapshotsBefore);
            m_TestHeader.settingsSize = sizeBefore;
        }
        GetPrompt().MessageBox(kMsgSaveFailed + KeptCopyNote(keptCopy), kCaptionError,
                               MB_OK | MB_ICONERROR);
        return false;
    }
    if (takeName && plan.takesPathName) {
        SetPathName(plan.path);
        GetFrame().AddToRecentFileList(plan.path);
    }
    if (plan.path == GetPathName())
        StampFile(plan.path);
    SetModifiedFlag(false);
    written = plan.path;
    return true;
}

bool CTarnDoc::DoFileSave() {
    const std::string& path = GetPathName();
    // A test file goes through the save dialog anyway; an analysis file that may not be
    // written is saved elsewhere instead of being refused.
    const bool testFile = m_nOrigin == kOriginTestFile || m_nOrigin == kOriginOldTestFile;
    if (!testFile && IsReadOnlyFile(path))
        return DoSave(std::string());
    return DoSave(path);
}

bool CTarnDoc::DoSave(const std::string& path, bool replace) {
    // A value the forms refuse is told before any question or dialog: the user mends it
    // first, and no file is written with the value the form no longer shows.
    if (!CommitForms())
        return false;
    const bool testFile = m_nOrigin == kOriginTestFile || m_nOrigin == kOriginOldTestFile;
    if (!path.empty() && !testFile) {
        std::string written;
        return SaveDocumentTo(path, written, true);
    }
    if (!path.empty() && Ask(GetPrompt(), SaveTestAsAnalysisQuestion()) != IDYES)
        return false;
    if (!m_pFileDialogs)
        return false;

    FileDialogOptions options;
    options.title = kSaveDialogTitle;
    options.filter = kSaveDialogFilter;
    options.fileName = ProposedSaveName(GetPathName(), GetTitle());
    options.overwritePrompt = true;
    options.pathMustExist = true;
    if (m_pFirstOpen && *m_pFirstOpen)
        options.initialFolder = m_Folders.testFileFolder;
    const std::optional<std::string> chosen = m_pFileDialogs->SaveFile(options);
    if (!chosen)
        return false;
    if (m_pFirstOpen)
        *m_pFirstOpen = 0;

    std::string written;
    if (!SaveDocumentTo(*chosen, written, false))
        return false;
    // The name of the file actually written, which the mapping may have changed.
    if (replace) {
        SetPathName(written);
        GetFrame().AddToRecentFileList(written);
        StampFile(written);
    }
    return true;
}

void CTarnDoc::StampFile(const std::string& path) {
    m_strStampPath = path;
    m_DiskStamp = StampOf(path);
}

void CTarnDoc::StampFile(const std::string& path, const FileStamp& stamp) {
    m_strStampPath = path;
    m_DiskStamp = stamp;
}

bool CTarnDoc::ChangedOnDisk(const std::string& path) const {
    // Only the document's own file: a new test or a copy elsewhere has nobody's work to lose
    // that the save dialog has not asked about.
    if (path != GetPathName() || path != m_strStampPath || !m_DiskStamp.file.known)
        return false;
    const FileStamp now = StampOf(path);
    return now.file.known && now != m_DiskStamp;
}

void CTarnDoc::NoteOwnWrite(const std::string& path) {
    if (!path.empty() && path == m_strStampPath)
        StampFile(path);
}

} // namespace kpx
