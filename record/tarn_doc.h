// The document of the analysis program: one test with everything that belongs to it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/document.h"
#include "record/instrument_info.h"
#include "record/project_info.h"
#include "record/raw_record.h"
#include "record/record_settings.h"
#include "record/test_data.h"
#include "record/test_header.h"

namespace kpx {

class Archive;
class Frame;
class Prompt;
struct LoadedTest;
struct ReadOutcome;

// Where the test came from.
enum DocOrigin : int {
    kOriginTestFile = 1,    // an instrument test file (kind 1)
    kOriginAnalysis = 2,    // a new test or an analysis file of kind 2
    kOriginAnalysisRaw = 3, // an analysis file of kind 3
    kOriginOldTestFile = 5, // an old instrument file
};

struct CurveMark {
    double load = 0.0;
    double settlement = 0.0;
};

inline constexpr int kMaxMarks = 20;

// Section shape (0 round, 1 square) and a reserved area that is only ever cleared.
struct SectionBlock {
    std::int32_t pileShape = 0;
    std::uint8_t reserved[60] = {};
};

class CTarnDoc : public Document {
public:
    CTarnDoc();
    ~CTarnDoc() override = default;

    // The test's parameters; the parameter forms, dialogs and the upload write it directly.
    TEST_HEADER m_TestHeader{};

    CTestData& GetTestData() { return m_TestData; }
    const CTestData& GetTestData() const { return m_TestData; }
    PROJECT_INFO& GetProjectInfo() { return m_ProjectInfo; }
    const PROJECT_INFO& GetProjectInfo() const { return m_ProjectInfo; }
    std::int32_t& GetPileShape() { return m_Section.pileShape; }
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
    const std::string& GetSourcePath() const { return m_strSourcePath; }
    void SetSourcePath(const std::string& path) { m_strSourcePath = path; }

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
    bool ReadDataFile(std::span<const std::uint8_t> bytes);
    bool ReadOldAnalysisFile(std::span<const std::uint8_t> bytes);
    bool ReadOldTestFile(std::span<const std::uint8_t> bytes);
    // Chooses the reader by the signature.
    bool ReadFileBytes(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> WriteAnalysisFile() const;
    // Sets the header's snapshot size to 68 first.
    std::vector<std::uint8_t> WriteTestFile();
    // Loading reads the archive's bytes; storing writes the kind to write.
    void Serialize(Archive& ar);
    bool ReadFromPath(const std::string& path);
    bool WriteToPath(const std::string& path);

    // Readings. None of these marks the document modified or updates the views unless said.
    void RecalcAverages();
    void ConvertLoadUnits();
    void RecalcReadingTimes();
    void MultiplyFrom(double factor, int g, int r);
    void AddFrom(double value, int g, int r);
    void AddToReading(double value, int g, int r);
    void AddToGrade(double value, int g);

    // Curve marks; the 21st is refused without a message.
    void AddMark(int load, double settlement);
    void ClearMarks() { m_nMarkCount = 0; }
    int GetMarkCount() const { return m_nMarkCount; }
    std::array<CurveMark, kMaxMarks>& GetMarks() { return m_Marks; }
    const std::array<CurveMark, kMaxMarks>& GetMarks() const { return m_Marks; }

    // Appends grades built from instrument records to target (grade 0 at zero load).
    void BuildGradesFromRaw(std::span<const RAW_RECORD> records, CTestData& target) const;
    // Rebuilds the test from the document's raw records; marks the document modified and
    // sends hint 0.
    void RebuildFromRaw();
    // Unloading grades after the loading grades, from the final settlement.
    void AppendUnloadingGrades();
    // PROJECT_INFO defaults and the section block cleared.
    void ResetProjectDefaults();

private:
    bool TakeOver(std::span<const std::uint8_t> bytes,
                  ReadOutcome (*parse)(std::span<const std::uint8_t>, LoadedTest&));

    Frame* m_pFrame = nullptr;
    Prompt* m_pPrompt = nullptr;
    std::string m_strReadingPath; // the file being read, kept as source path for the upload
    std::string m_strSourcePath;
    int m_nOrigin = kOriginAnalysis;
    int m_nKindToWrite = 2;
    std::vector<RECORD_SETTINGS> m_RecordSettings;
    CTestData m_TestData;
    PROJECT_INFO m_ProjectInfo{};
    SectionBlock m_Section{};
    INSTRUMENT_INFO m_InstrumentInfo{};
    std::vector<RAW_RECORD> m_RawRecords;
    std::vector<RAW_RECORD> m_ModRecords;
    std::array<CurveMark, kMaxMarks> m_Marks{};
    int m_nMarkCount = 0;
};

} // namespace kpx
