// The document's side of the files: choosing the reader, taking a read test over, writing.
#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/archive.h"
#include "platform/command_ids.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "platform/replace_file.h"
#include "platform/saved_copy.h"
#include "record/file_format.h"
#include "record/file_input.h"
#include "record/file_messages.h"
#include "record/file_writer.h"
#include "record/globals.h"
#include "record/loaded_test.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

namespace {
SilentPrompt g_silentPrompt;
NullFrame g_nullFrame;
} // namespace

Prompt& CTarnDoc::GetPrompt() const {
    return m_pPrompt ? *m_pPrompt : g_silentPrompt;
}
Frame& CTarnDoc::GetFrame() const {
    return m_pFrame ? *m_pFrame : g_nullFrame;
}

void CTarnDoc::DeleteContents() {
    ResetProjectDefaults();
    m_TestData.DeleteAllGrades();
    ClearMarks();
    ClearInstrumentInfo();
    m_RawRecords.clear();
    m_ModRecords.clear();
    m_StoredAverages.Clear();
}

bool CTarnDoc::ReadDataFile(std::span<const std::uint8_t> bytes) {
    if (HasOldMrovaLayout(bytes))
        return ReadOldAnalysisFile(bytes);
    return TakeOver([bytes](LoadedTest& out) { return ParseMrovaFile(bytes, out); });
}

bool CTarnDoc::ReadOldAnalysisFile(std::span<const std::uint8_t> bytes) {
    return TakeOver([bytes](LoadedTest& out) { return ParseOldMrovaFile(bytes, out); });
}

bool CTarnDoc::ReadOldTestFile(std::span<const std::uint8_t> bytes) {
    return TakeOver([bytes](LoadedTest& out) { return ParseHobvexFile(bytes, out); });
}

bool CTarnDoc::ReadFileBytes(std::span<const std::uint8_t> bytes) {
    const std::string lead = LeadingText(bytes);
    if (lead.find(kSignatureMrova) != std::string::npos)
        return ReadDataFile(bytes);
    if (lead.find(kSignatureHobvex) != std::string::npos)
        return ReadOldTestFile(bytes);
    // Nothing to read: the open leaves the test empty, as it always empties it before a read.
    // The open-time check and File > Open have already told the user about such a file.
    DeleteContents();
    return true;
}

template <typename Parse> bool CTarnDoc::TakeOver(Parse&& parse) {
    LoadedTest loaded;
    loaded.header = m_TestHeader;
    loaded.project.testDate = m_ProjectInfo.testDate;
    const ReadOutcome outcome = parse(loaded);
    if (!outcome.Usable()) {
        GetPrompt().MessageBox(outcome.message, kCaptionError, MB_OK | MB_ICONERROR);
        return false;
    }

    DeleteContents();
    m_TestHeader = loaded.header;
    m_ProjectInfo = loaded.project;
    // The printed headers and the project form read the section here, not in the header.
    if (m_TestHeader.pileSection <= 1)
        GetPileShape() = m_TestHeader.pileSection;
    m_InstrumentInfo = loaded.instrument;
    m_TestData = std::move(loaded.grades);
    m_RawRecords = std::move(loaded.raw);
    m_ModRecords = std::move(loaded.modifications);
    m_RecordSettings = std::move(loaded.settings);
    m_nOrigin = loaded.origin;
    if (loaded.origin != kOriginOldTestFile)
        m_nKindToWrite = loaded.kind;
    // The readings of an analysis file keep their stored averages; those the rule gives
    // otherwise are remembered, as the tables will recompute them.
    if (loaded.origin == kOriginAnalysis || loaded.origin == kOriginAnalysisRaw) {
        CTestData stored = m_TestData;
        RecalcAverages();
        m_StoredAverages.Keep(stored, m_TestData, m_ProjectInfo);
        m_TestData = std::move(stored);
    }
    if (loaded.uploadEnabled) {
        m_strSourcePath = m_strReadingPath;
        m_SourceIdentity = m_ReadingIdentity;
    }

    Frame& frame = GetFrame();
    if (loaded.showRawTable)
        frame.ShowTable(kShowRawTable, loaded.tableChannels);
    if (loaded.showModificationTable)
        frame.ShowTable(kShowModificationTable, loaded.tableChannels);
    frame.EnableMenuItem(ID_UPLOAD, loaded.uploadEnabled);
    if (loaded.clearExtendedDisplay)
        g_bExtendedDisplay = 0;
    UpdateAllViews(nullptr, kHintReloadForms);

    if (outcome.status == ReadOutcome::kTruncated)
        GetPrompt().MessageBox(outcome.message, kCaptionWarning, MB_OK | MB_ICONWARNING);
    return true;
}

std::vector<std::uint8_t> CTarnDoc::WriteAnalysisFile() const {
    const int kind = m_nKindToWrite == kKindReadingsRaw ? kKindReadingsRaw : kKindReadings;
    const RawBlocks blocks{m_RawRecords, m_ModRecords, m_RecordSettings};
    if (m_StoredAverages.Empty())
        return BuildAnalysisFile(m_TestHeader, m_TestData, kind, blocks);
    CTestData grades = m_TestData;
    m_StoredAverages.PutBack(grades, m_ProjectInfo);
    return BuildAnalysisFile(m_TestHeader, grades, kind, blocks);
}

std::vector<std::uint8_t> CTarnDoc::WriteTestFile() {
    m_TestHeader.settingsSize = kSettingsSize;
    return BuildTestFile(m_TestHeader, {m_RawRecords, m_ModRecords, m_RecordSettings});
}

void CTarnDoc::Serialize(Archive& ar) {
    if (ar.IsLoading()) {
        ReadFileBytes(ar.LoadingBytes());
        return;
    }
    const std::vector<std::uint8_t> bytes =
        m_nKindToWrite == kKindTestFile ? WriteTestFile() : WriteAnalysisFile();
    ar.Write(bytes.data(), bytes.size());
}

namespace {

struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0)
            ::close(fd);
    }
};

// A file of the current layouts is parsed as it is read; the others are read whole first.
bool ReadsAsItGoes(FileInput& in) {
    const std::size_t lead = std::min<std::size_t>(in.Size(), 199);
    const std::uint8_t* head = in.Peek(lead);
    if (!head || LeadingText(std::span<const std::uint8_t>(head, lead)).find(kSignatureMrova) ==
                     std::string::npos)
        return false;
    double version = 0;
    in.Seek(kOffsetVersion);
    in.Read(version);
    in.Seek(0);
    return VersionCode(version) > kVersionLayoutC;
}

} // namespace

bool CTarnDoc::ReadFromPath(const std::string& path) {
    // A save of this file that a kill broke off left its previous bytes aside: they go back
    // before anything is read.
    RestoreInterruptedSaves(path);
    // The identity is that of the file whose bytes are read: should the path be replaced
    // later, the write-back refuses the new file rather than trusting it. A FIFO must not
    // hold the open; only a regular file is read.
    const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st {};
    const bool opened = file.fd >= 0 ? ::fstat(file.fd, &st) == 0 : ::stat(path.c_str(), &st) == 0;
    if (!opened || !S_ISREG(st.st_mode)) {
        GetPrompt().MessageBox(kMsgOpenFailed, kCaptionError, MB_OK | MB_ICONERROR);
        return false;
    }
    // Too large is named before unreadable, whether or not the file could be opened.
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > kMaxFileSize) {
        GetPrompt().MessageBox(kMsgTooLarge, kCaptionError, MB_OK | MB_ICONERROR);
        return false;
    }
    FileInput in(file.fd, static_cast<std::size_t>(size));
    const std::uint8_t* whole = nullptr;
    const bool streamed = file.fd >= 0 && size > 0 && ReadsAsItGoes(in);
    if (!streamed && size > 0)
        whole = file.fd >= 0 ? in.Peek(in.Size()) : nullptr;
    if (in.Failed() || (size > 0 && !streamed && !whole) || file.fd < 0) {
        GetPrompt().MessageBox(kMsgOpenFailed, kCaptionError, MB_OK | MB_ICONERROR);
        return false;
    }
    const FileStamp stamp = StampOf(st);
    m_ReadingIdentity = stamp.file;
    m_strReadingPath = path;
    const bool ok =
        streamed ? TakeOver([&in](LoadedTest& out) { return ParseCurrentMrovaFile(in, out); })
                 : ReadFileBytes(std::span<const std::uint8_t>(whole, in.Size()));
    m_strReadingPath.clear();
    m_ReadingIdentity = {};
    if (ok)
        StampFile(path, stamp);
    return ok;
}

bool CTarnDoc::WriteToPath(const std::string& path, std::string* keptCopy) {
    Archive ar;
    Serialize(ar);
    if (!ReplaceFileContents(path, ar.Buffer(), {}, nullptr, keptCopy))
        return false;
    // The document's own file now lies at the source path: the write-back may go there.
    const FileIdentity written = IdentityOf(path);
    if (written.known && written == IdentityOf(m_strSourcePath))
        m_SourceIdentity = written;
    return true;
}

} // namespace kpx
