// CWordOffice: one report session with the Word interface: the application, its one new
// document and the selection the report writers build on; the writers themselves
// (word_report_*.cpp) and the spreadsheet export (excel_export.cpp) are its members.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "office/docx/word_automation.h"
#include "office/word_report_layout.h"

namespace kpx {

class CGatherTable;
class CImage;
class CLoadTable;
class CSourceTable;
class CTarnDoc;
class FileDialogs;
class Prompt;

// Opens a file with the desktop's default application; false when none took it.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual bool Open(const std::string& path) = 0;
};

// Makes the application a session drives; the docx backend unless a test gives another.
using WordApplicationFactory = std::function<std::unique_ptr<word::Application>()>;

inline constexpr char kMsgCreateFileFailed[] = "建立文件失败！";
inline constexpr char kCaptionErrorBox[] = "错误";

// The message when no application opens a file that was written.
std::string NoApplicationText(std::string_view path);

// The rows the report's detailed and raw-record tables take, header rows included; neither
// may pass word::kMaxTableRows.
int DetailTableRows(const CTarnDoc& doc);
int RawRecordTableRows(const CSourceTable& table);

class CWordOffice {
public:
    // prompt: where the session's messages go; null for the document's.
    explicit CWordOffice(CTarnDoc& doc, Prompt* prompt = nullptr,
                         WordApplicationFactory factory = {});
    ~CWordOffice();
    CWordOffice(const CWordOffice&) = delete;
    CWordOffice& operator=(const CWordOffice&) = delete;

    // --- the session ---
    bool Start();
    bool CreateApplication();
    bool OpenDocuments();
    bool NewDocument();
    void ShowWord();
    // At the selection, at half its natural size.
    void InsertPicture(const std::string& path);
    // The report as a .docx, written whole or not at all; "建立文件失败！" when it is not.
    bool SaveAs(const std::string& path);
    word::Application* Application() const { return m_pApplication.get(); }
    CTarnDoc& Document() const { return m_doc; }

    // --- the report writers, each at the selection, leaving it below what it wrote ---
    void WriteTitleBlock(std::string_view title);
    // rowCount: the summary table's rows (its header row included) + 2.
    void WriteSummaryHeader(int rowCount);
    void WriteSummaryBody(CGatherTable& summary);
    void WriteDetailTable(CLoadTable& table);
    // Whether the detailed table is too wide for a portrait page at its smallest text; the
    // WriteDetailTable that follows then fits it to landscape pages.
    bool DetailTableNeedsLandscape(CLoadTable& table);
    void WriteParameterBlock(std::string_view title);
    void WriteRawRecordTable(CSourceTable& table);
    // Whether the raw-record table is too wide for a portrait page at its smallest text;
    // the table is arranged, filled and measured for the WriteRawRecordTable that follows,
    // which then sets it on landscape pages when so.
    bool RawRecordTableNeedsLandscape(CSourceTable& table);
    void WriteCurveHeader(const CImage& qs);
    // folder ends with '/'; the three metafiles in it are deleted afterwards.
    void WriteCurvePictures(const std::string& folder);

    // --- the spreadsheet export ---
    // The save dialog, the file, then the desktop's application on it.
    void ExportToExcel(CSourceTable& table, FileDialogs& dialogs, DesktopOpener& opener);
    // The file at path, whole or not at all; false after "建立文件失败！".
    bool WriteExcelFile(CSourceTable& table, const std::string& path);

private:
    Prompt& GetPrompt() const;
    // A table at the selection in the grid style, every style option on.
    word::Table& AddTable(int rows, int columns);
    // Cells (row, col) .. (row, col + count - 1) become one.
    void MergeAcross(word::Table& table, int row, int col, int count);
    // Cells (row, col) .. (row + count - 1, col) become one.
    void MergeDown(word::Table& table, int row, int col, int count);
    // The selection from cell (row, col) on over columns and rows.
    void SelectBlock(word::Table& table, int row, int col, int columns, int rows);
    // The paragraph below the table, from a cell of its last row (or its merged top).
    void LeaveTable(word::Table& table, int row, int col);
    // The title and the empty paragraph of the title and parameter blocks.
    void WriteTitleParagraphs(std::string_view title);
    // Each column of a table of `rows` rows, not merged yet, as wide as `fit` says, with
    // narrow margins and its text at fit's size; leaves the whole table selected.
    void FitWideTableColumns(word::Table& table, int rows, const ColumnFit& fit);
    // The parameter block's rows each on one line of text across the page.
    void FitParameterRows(word::Table& table, const std::vector<std::vector<std::string>>& cells,
                          bool landscape);

    CTarnDoc& m_doc;
    Prompt* m_pPrompt = nullptr;
    WordApplicationFactory m_factory;
    std::unique_ptr<word::Application> m_pApplication;
    word::Documents* m_pDocuments = nullptr;
    word::Document* m_pDocument = nullptr;
    word::Selection* m_pSelection = nullptr;
    word::Range* m_pRange = nullptr;
    word::InlineShapes* m_pInlineShapes = nullptr;
    word::InlineShape* m_pInlineShape = nullptr;
    // What RawRecordTableNeedsLandscape found, for the raw-record table written next.
    struct RawPrepared {
        CSourceTable* table = nullptr;
        bool landscape = false;
    };
    RawPrepared m_rawPrepared;
    // What DetailTableNeedsLandscape found, for the detailed table written next.
    struct DetailPrepared {
        CLoadTable* table = nullptr;
        bool landscape = false;
    };
    DetailPrepared m_detailPrepared;
    // The summary table between its header and its body.
    word::Table* m_pSummaryTable = nullptr;
    int m_nSummaryRows = 0;
};

} // namespace kpx
