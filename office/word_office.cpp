// The report session: start, the new document, pictures, saving, and the table helpers the
// writers share.
#include "office/word_office.h"

#include <cmath>

#include "platform/prompt.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

constexpr char kMsgNoApplication[] = "Application创建失败，请确保安装了word 2000或以上版本!";
constexpr char kMsgNoDocuments[] = "Documents创建失败!";
constexpr char kMsgNoDocument[] = "Document获取失败!";
// Percent of the picture's height, which is the half size the header names.
constexpr double kPictureScale = 50.0;

} // namespace

// Example: "/tmp/a.xls" gives "文件已写入 /tmp/a.xls，但没有可以打开它的程序。".
std::string NoApplicationText(std::string_view path) {
    return "文件已写入 " + std::string(path) + "，但没有可以打开它的程序。";
}

CWordOffice::CWordOffice(CTarnDoc& doc, Prompt* prompt, WordApplicationFactory factory)
    : m_doc(doc), m_pPrompt(prompt), m_factory(std::move(factory)) {}

// Everything the session holds belongs to the application; it goes last.
CWordOffice::~CWordOffice() {
    m_pInlineShape = nullptr;
    m_pInlineShapes = nullptr;
    m_pSelection = nullptr;
    m_pRange = nullptr;
    m_pDocument = nullptr;
    m_pDocuments = nullptr;
    m_pApplication.reset();
}

Prompt& CWordOffice::GetPrompt() const {
    // Without its own prompt the session uses the document's.
    return m_pPrompt != nullptr ? *m_pPrompt : m_doc.GetPrompt();
}

bool CWordOffice::Start() {
    // OpenDocuments makes the application first; NewDocument runs only when that worked.
    return OpenDocuments() && NewDocument();
}

bool CWordOffice::CreateApplication() {
    // An empty factory means the docx backend.
    m_pApplication = m_factory ? m_factory() : CreateDocxWordApplication();
    if (m_pApplication == nullptr) {
        GetPrompt().MessageBox(kMsgNoApplication, "", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CWordOffice::OpenDocuments() {
    if (!CreateApplication()) {
        return false;
    }
    m_pDocuments = &m_pApplication->Documents();
    // Failure shows up in the application's error text, not in the returned reference.
    if (!m_pApplication->Error().empty()) {
        GetPrompt().MessageBox(kMsgNoDocuments, "", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CWordOffice::NewDocument() {
    // Nothing to add to when OpenDocuments did not get the Documents collection.
    if (m_pDocuments == nullptr) {
        return false;
    }
    // The active document, the selection and the document's range are taken after Add, and the
    // error text is checked once after all four calls.
    m_pDocuments->Add("", false, word::kBlankDocument);
    m_pDocument = &m_pApplication->ActiveDocument();
    m_pSelection = &m_pApplication->Selection();
    m_pRange = &m_pDocument->Range();
    if (!m_pApplication->Error().empty()) {
        GetPrompt().MessageBox(kMsgNoDocument, "", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CWordOffice::ShowWord() {
    // Does nothing before CreateApplication has made an application.
    if (m_pApplication != nullptr) {
        m_pApplication->SetVisible(true);
    }
}

void CWordOffice::InsertPicture(const std::string& path) {
    // Works at the selection NewDocument set; the shape pointers keep the last picture added.
    m_pInlineShapes = &m_pSelection->InlineShapes();
    m_pInlineShape = &m_pInlineShapes->AddPicture(path, false, true);
    m_pInlineShape->SetScaleHeight(kPictureScale);
}

bool CWordOffice::SaveAs(const std::string& path) {
    std::string error;
    // A missing application also ends in the failure message.
    if (m_pApplication != nullptr && m_pApplication->SaveAs(path, error)) {
        return true;
    }
    GetPrompt().MessageBox(kMsgCreateFileFailed, kCaptionErrorBox, MB_OK | MB_ICONERROR);
    return false;
}

// --- table helpers ---

word::Table& CWordOffice::AddTable(int rows, int columns) {
    // The table goes at the selection's range with fixed widths; the style is set only when it
    // differs.
    word::Table& table = m_pDocument->Tables().Add(m_pSelection->Range(), rows, columns,
                                                   word::kWord8Table, word::kAutoFitFixed);
    if (table.Style() != word::kGridStyle) {
        table.SetStyle(word::kGridStyle);
    }
    table.SetApplyStyleHeadingRows(true);
    table.SetApplyStyleLastRow(true);
    table.SetApplyStyleFirstColumn(true);
    table.SetApplyStyleLastColumn(true);
    return table;
}

void CWordOffice::MergeAcross(word::Table& table, int row, int col, int count) {
    // A count of 0 or 1 leaves the cell alone.
    if (count < 2) {
        return;
    }
    table.Cell(row, col).Select();
    // Example: col 2 and count 3 extends the selection over columns 2 to 4.
    m_pSelection->MoveRight(word::Unit::Character, count - 1, word::Extend::Extend);
    m_pSelection->Cells().Merge();
}

void CWordOffice::MergeDown(word::Table& table, int row, int col, int count) {
    if (count < 2) {
        return;
    }
    table.Cell(row, col).Select();
    m_pSelection->MoveDown(word::Unit::Line, count - 1, word::Extend::Extend);
    m_pSelection->Cells().Merge();
}

// Columns and rows of 1 leave just the one cell selected.
void CWordOffice::SelectBlock(word::Table& table, int row, int col, int columns, int rows) {
    table.Cell(row, col).Select();
    if (columns > 1) {
        m_pSelection->MoveRight(word::Unit::Character, columns - 1, word::Extend::Extend);
    }
    if (rows > 1) {
        m_pSelection->MoveDown(word::Unit::Line, rows - 1, word::Extend::Extend);
    }
}

void CWordOffice::FitWideTableColumns(word::Table& table, int rows, const ColumnFit& fit) {
    table.SetLeftPadding(kWideTableCellPadding);
    table.SetRightPadding(kWideTableCellPadding);
    const int columns = static_cast<int>(fit.widths.size());
    for (int col = 1; col <= columns; ++col) {
        SelectBlock(table, 1, col, 1, rows);
        // Whole twips, rounded down, so the columns never pass the text width together.
        const double width = fit.widths[static_cast<std::size_t>(col - 1)];
        // Example: 71.37 pt is 1427.4 twips, cut to 1427, so the cell gets 71.35 pt.
        m_pSelection->Cells().SetWidth(std::floor(width * 20) / 20, word::kAdjustNone);
    }
    // The whole table is selected once more so the font size reaches every cell, and it stays
    // selected.
    SelectBlock(table, 1, 1, columns, rows);
    m_pSelection->Font().SetSize(fit.fontSize);
}

void CWordOffice::LeaveTable(word::Table& table, int row, int col) {
    table.Cell(row, col).Select();
    // One line down from a cell of the last row moves the selection out of the table, without
    // extending it.
    m_pSelection->MoveDown(word::Unit::Line, 1, word::Extend::Move);
}

} // namespace kpx
