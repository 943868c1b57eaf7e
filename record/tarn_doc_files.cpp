// The document's side of the files: choosing the reader, taking a read test over, writing.
#include <filesystem>
#include <fstream>

#include "platform/archive.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/file_format.h"
#include "record/file_messages.h"
#include "record/file_writer.h"
#include "record/globals.h"
#include "record/loaded_test.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {
SilentPrompt g_silentPrompt;
NullFrame g_nullFrame;

// The id of the upload command in the main menu.
constexpr int kCmdUpload = 218;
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
}

bool CTarnDoc::ReadDataFile(std::span<const std::uint8_t> bytes) {
    return TakeOver(bytes, ParseMrovaFile);
}

bool CTarnDoc::ReadOldAnalysisFile(std::span<const std::uint8_t> bytes) {
    return TakeOver(bytes, ParseOldMrovaFile);
}

bool CTarnDoc::ReadOldTestFile(std::span<const std::uint8_t> bytes) {
    return TakeOver(bytes, ParseHobvexFile);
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

bool CTarnDoc::TakeOver(std::span<const std::uint8_t> bytes,
                        ReadOutcome (*parse)(std::span<const std::uint8_t>, LoadedTest&)) {
    LoadedTest loaded;
    loaded.header = m_TestHeader;
    loaded.project.testDate = m_ProjectInfo.testDate;
    const ReadOutcome outcome = parse(bytes, loaded);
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
    if (loaded.uploadEnabled) {
        m_strSourcePath = m_strReadingPath;
        m_SourceIdentity = m_ReadingIdentity;
    }

    Frame& frame = GetFrame();
    if (loaded.showRawTable)
        frame.ShowTable(kShowRawTable, loaded.tableChannels);
    if (loaded.showModificationTable)
        frame.ShowTable(kShowModificationTable, loaded.tableChannels);
    frame.EnableMenuItem(kCmdUpload, loaded.uploadEnabled);
    if (loaded.clearExtendedDisplay)
        g_bExtendedDisplay = 0;
    UpdateAllViews(nullptr, 60);

    if (outcome.status == ReadOutcome::kTruncated)
        GetPrompt().MessageBox(outcome.message, kCaptionWarning, MB_OK | MB_ICONWARNING);
    return true;
}

std::vector<std::uint8_t> CTarnDoc::WriteAnalysisFile() const {
    const int kind = m_nKindToWrite == kKindReadingsRaw ? kKindReadingsRaw : kKindReadings;
    return BuildAnalysisFile(m_TestHeader, m_TestData, kind,
                             {m_RawRecords, m_ModRecords, m_RecordSettings});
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

bool CTarnDoc::ReadFromPath(const std::string& path) {
    // Taken before the bytes: should the file be replaced meanwhile, the write-back refuses the
    // new one rather than trusting it.
    const FileIdentity identity = IdentityOf(path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        GetPrompt().MessageBox(kMsgOpenFailed, kCaptionError, MB_OK | MB_ICONERROR);
        return false;
    }
    if (size > kMaxFileSize) {
        GetPrompt().MessageBox(kMsgTooLarge, kCaptionError, MB_OK | MB_ICONERROR);
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream file(path, std::ios::binary);
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        GetPrompt().MessageBox(kMsgOpenFailed, kCaptionError, MB_OK | MB_ICONERROR);
        return false;
    }
    m_ReadingIdentity = identity;
    m_strReadingPath = path;
    const bool ok = ReadFileBytes(bytes);
    m_strReadingPath.clear();
    m_ReadingIdentity = {};
    return ok;
}

bool CTarnDoc::WriteToPath(const std::string& path) {
    Archive ar;
    Serialize(ar);
    if (!ReplaceFileContents(path, ar.Buffer()))
        return false;
    // The document's own file now lies at the source path: the write-back may go there.
    const FileIdentity written = IdentityOf(path);
    if (written.known && written == IdentityOf(m_strSourcePath))
        m_SourceIdentity = written;
    return true;
}

} // namespace kpx
