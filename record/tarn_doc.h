// The document of the analysis program: one test with everything that belongs to it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/document.h"
#include "record/doc_origin.h"
#include "record/doc_save.h"
#include "record/file_writer.h"
#include "record/instrument_info.h"
#include "record/project_info.h"
#include "record/raw_record.h"
#include "record/record_settings.h"
#include "record/settings_records.h"
#include "record/stored_averages.h"
#include "record/test_data.h"
#include "record/test_header.h"

namespace kpx {

class Archive;
class CmdUI;
class FileDialogs;
class Frame;
class NewTestUi;
struct NewTestValues;
class ProfileStore;
class Prompt;
struct LoadedTest;
struct ReadOutcome;

// The calibration-table tool: a modal dialog on the calibration folder.
class CalibrationTool {
public:
    virtual ~CalibrationTool() = default;
    virtual void Open(const std::string& folder) = 0;
};

struct CurveMark {
    double load = 0.0;
    double settlement = 0.0;
};

inline constexpr int kMaxMarks = 20;

// Beyond this a settlement (mm) is no reading: typed cells and the add and multiply edits stop
// at it, as a huge one would wipe out the hundredths its channels carry.
inline constexpr double kMaxSettlement = 1e6;
// The range message of such an edit refused: "请输入一个 -1000000 至 1000000 之间的数字。".
void RefuseBeyondSettlementBound(Prompt& prompt);

// Section shape (0 round, 1 square) and a reserved area that is only ever cleared.
struct SectionBlock {
    std::int32_t pileShape = 0;
    std::uint8_t reserved[60] = {};
};

class CTarnDoc : public Document {
public:
    // Loads the settings records from the profile; without one they keep their defaults and
    // are not saved.
    explicit CTarnDoc(ProfileStore* profile = nullptr);
    // Saves the settings records.
    ~CTarnDoc() override;

    // The test's parameters; the parameter forms, dialogs and the upload write it directly.
    TEST_HEADER m_TestHeader{};

    CTestData& GetTestData() { return m_TestData; }
    const CTestData& GetTestData() const { return m_TestData; }
    PROJECT_INFO& GetProjectInfo() { return m_ProjectInfo; }
    const PROJECT_INFO& GetProjectInfo() const { return m_ProjectInfo; }
    std::int32_t& GetPileShape() { return m_Section.pileShape; }
    std::int32_t GetPileShape() const { return m_Section.pileShape; }
    INSTRUMENT_INFO& GetInstrumentInfo() { return m_InstrumentInfo; }
    const INSTRUMENT_INFO& GetInstrumentInfo() const { return m_InstrumentInfo; }
    std::vector<RAW_RECORD>& GetRawRecords() { return m_RawRecords; }
    const std::vector<RAW_RECORD>& GetRawRecords() const { return m_RawRecords; }
    std::vector<RAW_RECORD>& GetModificationRecords() { return m_ModRecords; }
    const std::vector<RAW_RECORD>& GetModificationRecords() const { return m_ModRecords; }
    std::vector<RECORD_SETTINGS>& GetRecordSettings() { return m_RecordSettings; }
    const std::vector<RECORD_SETTINGS>& GetRecordSettings() const { return m_RecordSettings; }
    void ClearInstrumentInfo() { m_InstrumentInfo = INSTRUMENT_INFO{}; }

    int GetOrigin() const { return m_nOrigin; }
    void SetOrigin(int origin) { m_nOrigin = origin; }
    int GetKindToWrite() const { return m_nKindToWrite; }
    void SetKindToWrite(int kind) { m_nKindToWrite = kind; }
    // The file the upload writes back into: its path and the identity of the file read there.
    const std::string& GetSourcePath() const { return m_strSourcePath; }
    const FileIdentity& GetSourceIdentity() const { return m_SourceIdentity; }
    // Takes the file now at path as the source.
    void SetSourcePath(const std::string& path) {
        m_strSourcePath = path;
        m_SourceIdentity = IdentityOf(path);
    }

    GRAPH_SETTINGS& GetGraphSettings() { return m_GraphSettings; }
    const GRAPH_SETTINGS& GetGraphSettings() const { return m_GraphSettings; }
    PAGE_SETUP& GetPageSetup() { return m_PageSetup; }
    const PAGE_SETUP& GetPageSetup() const { return m_PageSetup; }
    PRINT_OPTIONS& GetPrintOptions() { return m_PrintOptions; }
    const PRINT_OPTIONS& GetPrintOptions() const { return m_PrintOptions; }
    FOLDER_PATHS& GetFolders() { return m_Folders; }
    const FOLDER_PATHS& GetFolders() const { return m_Folders; }
    void SetGraphSettings(const GRAPH_SETTINGS& settings);
    void SetPageSetup(const PAGE_SETUP& setup);
    void SetPrintOptions(const PRINT_OPTIONS& options);
    void SetFolders(const FOLDER_PATHS& folders);
    // Fixed fields and folders from the program, stored fields from the profile.
    void LoadSettings();
    void SaveSettings();

    // The window side: what the readers tell the main window and the messages they show.
    // Without them the document runs silently.
    void SetFrame(Frame* frame) { m_pFrame = frame; }
    void SetPrompt(Prompt* prompt) { m_pPrompt = prompt; }
    Frame& GetFrame() const;
    Prompt& GetPrompt() const;

    // Resets the test; the header, the snapshots, origin, kind and source path stay.
    void DeleteContents();

    // Files. Each reader takes the whole file; a refused file shows its message and leaves
    // the document as it was. A file that ends early gives what it holds and a warning.
    // ReadDataFile hands the older layouts to ReadOldAnalysisFile.
    bool ReadDataFile(std::span<const std::uint8_t> bytes);
    bool ReadOldAnalysisFile(std::span<const std::uint8_t> bytes);
    bool ReadOldTestFile(std::span<const std::uint8_t> bytes);
    // Chooses the reader by the signature. Bytes with neither signature read nothing and
    // leave the test empty, without a message.
    bool ReadFileBytes(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> WriteAnalysisFile() const;
    // Sets the header's snapshot size to 68 first.
    std::vector<std::uint8_t> WriteTestFile();
    // Loading reads the archive's bytes; storing writes the kind to write.
    void Serialize(Archive& ar);
    bool ReadFromPath(const std::string& path);
    // A write that replaces the source file renews the source identity. keptCopy receives
    // where the previous bytes are when a failed write could not put them back.
    bool WriteToPath(const std::string& path, std::string* keptCopy = nullptr);

    // Readings. None of these marks the document modified or updates the views unless said.
    void RecalcAverages();
    void ConvertLoadUnits();
    void RecalcReadingTimes();
    void MultiplyFrom(double factor, int g, int r);
    void AddFrom(double value, int g, int r);
    void AddToReading(double value, int g, int r);
    void AddToGrade(double value, int g);
    // Whether these edits keep every displacement they change within +-kMaxSettlement; one
    // that lay outside before is not held against them.
    bool MultiplyFromKeepsBounds(double factor, int g, int r) const;
    bool AddFromKeepsBounds(double value, int g, int r) const;
    bool AddToReadingKeepsBounds(double value, int g, int r) const;
    bool AddToGradeKeepsBounds(double value, int g) const;

    // Curve marks; the 21st is refused without a message.
    void AddMark(int load, double settlement);
    void ClearMarks() { m_nMarkCount = 0; }
    int GetMarkCount() const { return m_nMarkCount; }
    std::array<CurveMark, kMaxMarks>& GetMarks() { return m_Marks; }
    const std::array<CurveMark, kMaxMarks>& GetMarks() const { return m_Marks; }

    // Appends grades built from instrument records to target (grade 0 at zero load).
    void BuildGradesFromRaw(std::span<const RAW_RECORD> records, CTestData& target) const;
    // Rebuilds the test from the document's raw records; marks the document modified and
    // sends kHintDataChanged.
    void RebuildFromRaw();
    // Unloading grades after the loading grades, from the final settlement.
    void AppendUnloadingGrades();
    // PROJECT_INFO defaults and the section block cleared.
    void ResetProjectDefaults();

private:
    // parse(LoadedTest&) reads a file into the staged test; the test replaces the document's
    // only when it is usable.
    template <typename Parse> bool TakeOver(Parse&& parse);

    ProfileStore* m_pProfile = nullptr;
    Frame* m_pFrame = nullptr;
    Prompt* m_pPrompt = nullptr;
    std::string m_strReadingPath; // the file being read, kept as source path for the upload
    FileIdentity m_ReadingIdentity;
    std::string m_strSourcePath;
    FileIdentity m_SourceIdentity;
    int m_nOrigin = kOriginAnalysis;
    int m_nKindToWrite = 2;
    std::vector<RECORD_SETTINGS> m_RecordSettings;
    FOLDER_PATHS m_Folders;
    GRAPH_SETTINGS m_GraphSettings;
    PAGE_SETUP m_PageSetup;
    PRINT_OPTIONS m_PrintOptions;
    CTestData m_TestData;
    PROJECT_INFO m_ProjectInfo{};
    SectionBlock m_Section{};
    INSTRUMENT_INFO m_InstrumentInfo{};
    std::vector<RAW_RECORD> m_RawRecords;
    std::vector<RAW_RECORD> m_ModRecords;
    std::array<CurveMark, kMaxMarks> m_Marks{};
    int m_nMarkCount = 0;
    // Averages of the file read that the averaging rule gives otherwise.
    StoredAverages m_StoredAverages;

public:
    // New test, open, save and the document's commands (doc_save.cpp, doc_commands.cpp,
    // new_test.cpp).
    // The save dialog; without one a save that needs it is cancelled.
    void SetFileDialogs(FileDialogs* dialogs) { m_pFileDialogs = dialogs; }
    // The application's first-open flag: while it is set the save dialog starts in the
    // test-file folder, and a confirmed save dialog clears it.
    void SetFirstOpenFlag(int* firstOpen) { m_pFirstOpen = firstOpen; }

    // Sixteen default grades, origin and kind 2, untitled; the upload command is greyed.
    bool OnNewDocument();
    // The framework's File New: OnNewDocument, then every view's initial update.
    bool RunFileNew();
    // The open-time check while g_bCheckHeaderOnOpen is set, then the read; a refused or
    // failed read leaves the document as it was.
    bool OnOpenDocument(const std::string& path);
    // Writes path, the path the user confirmed, after the kind and extension mapping.
    bool OnSaveDocument(const std::string& path);
    // Save (with the path) or Save As (empty path); replace: the document takes the name of
    // the file written.
    bool DoSave(const std::string& path, bool replace = true);
    // The framework's Save: Save As for a document without a file and for one whose file may
    // not be written (after which the document names the file written elsewhere).
    bool DoFileSave();
    // The forms write their fields back (kHintCommitForms) before a save asks or writes anything.
    // False when a form refused a value; that form has told the user and the save stops.
    bool CommitForms();
    // A form refused a value: true when the user is to be told, that is outside a commit or
    // for the first refusal of one (one box for a save, from the form in front).
    bool NoteCommitRefusal();
    // The program itself wrote into path (the upload's write-back): a later save does not take
    // it for another program's change.
    void NoteOwnWrite(const std::string& path);

    // Command ID_NEW_TEST: the save-modified question and the wizard, then BuildNewTest.
    bool OnFileNew(NewTestUi& ui);
    // The new test from confirmed wizard values; values the wizard refuses change nothing.
    bool BuildNewTest(const NewTestValues& values);

    void OnAddUnloading();   // ID_ADD_UNLOADING
    void OnRestoreFromRaw(); // ID_RESTORE_FROM_RAW
    // ID_CHANNEL_SETUP: the channel-setup dialog's OK with its edited copy of the project info.
    void ApplyChannelSetup(const PROJECT_INFO& edited);
    void OnNoOperation() {} // ID_NO_OPERATION
    // ID_CALIBRATION_TOOL: refused without a calibration folder, otherwise the tool on it (nothing
    // without a tool).
    void SetCalibrationTool(CalibrationTool* tool) { m_pCalibrationTool = tool; }
    void OnCalibrationTool();
    // The commands above that need no dialog of the caller's (ID_RESTORE_FROM_RAW,
    // ID_ADD_UNLOADING, ID_NO_OPERATION, ID_CALIBRATION_TOOL); false for others.
    bool OnDocCommand(int id);
    // Applies DocCommandEnabled; false when the document has no update handler for the id.
    bool OnUpdateDocCommand(CmdUI& ui) const;

private:
    // Writes the file, the forms committed; written receives the path actually written. takeName:
    // the document takes a path the mapping changed as its path name.
    bool SaveDocumentTo(const std::string& path, std::string& written, bool takeName);
    // The document's file as read or written now; a save asks before it replaces a file that
    // differs from it.
    void StampFile(const std::string& path);
    void StampFile(const std::string& path, const FileStamp& stamp);
    bool ChangedOnDisk(const std::string& path) const;

    enum class CommitState { None, Running, Refused };

    FileDialogs* m_pFileDialogs = nullptr;
    int* m_pFirstOpen = nullptr;
    CommitState m_commit = CommitState::None;
    std::string m_strStampPath;
    FileStamp m_DiskStamp;
    CalibrationTool* m_pCalibrationTool = nullptr;
};

} // namespace kpx
