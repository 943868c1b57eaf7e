// The calibration-table dialog's handlers: editing, making rows, type and source, saving.
#include "calibration/calib_tool.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "calibration/calib_file.h"
#include "calibration/calib_header.h"
#include "calibration/calib_texts.h"
#include "platform/data_exchange.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "platform/replace_file.h"
#include "platform/saved_copy.h"
#include "platform/string_format.h"
#include "record/doc_save.h"

namespace kpx {

namespace {

// Widths of the list's columns. Column 0 keeps kIndexColumnWidth throughout; the start width
// applies until the first type change, and then ApplyTypeTexts switches columns 1 and 2 between
// the displacement pair and the jack width.
constexpr int kIndexColumnWidth = 50;
constexpr int kStartColumnWidth = 114;
constexpr int kDisplacementWidth1 = 120;
constexpr int kDisplacementWidth2 = 121;
constexpr int kJackColumnWidth = 114;

// Takes a field value from 0 to 3 and gives the name shown in the unsavable-text message. Write
// calls it only when problem.field is below 4.
const char* FieldName(int field) {
    static const char* const names[] = {"编号", "率定日期", "最大量程", "率定间隔"};
    return names[field];
}

} // namespace

// The start labels and column titles belong to the displacement type that m_typeInForce starts
// with. The title and width lists hold three entries, one per list column, which ColumnTitle and
// ColumnWidth index with at().
CalibToolState::CalibToolState(std::string folder, Prompt& prompt, FileDialogs& dialogs)
    : m_folder(std::move(folder)), m_prompt(prompt), m_dialogs(dialogs),
      m_rangeLabel(kCalibRangeLabelStart),
      m_intervalLabel(kCalibIntervalLabelStart), m_columnTitles{kCalibColumnIndex,
                                                                kCalibColumnDisplacement,
                                                                kCalibColumnFrequency},
      m_columnWidths{kIndexColumnWidth, kStartColumnWidth, kStartColumnWidth} {}

// Returns the prompt's answer code, which callers compare with IDYES or IDNO.
int CalibToolState::Ask(const char* text) {
    return m_prompt.MessageBox(text, "", MB_YESNO | MB_ICONQUESTION);
}

// Each message goes out with an empty caption and an OK button only, and its answer is not used.
void CalibToolState::Tell(const std::string& text, unsigned icon) {
    m_prompt.MessageBox(text, "", MB_OK | icon);
}

// Every wholesale replacement of the rows passes through here. An open cell edit is dropped first,
// so its row index cannot point past the new rows. The revision bump makes the dialog refill its
// list on the next ShowState.
void CalibToolState::SetRows(std::vector<CalibRow> rows) {
    CancelCellEdit();
    m_rows = std::move(rows);
    ++m_rowsRevision;
}

// Clears the four text fields; the type and source radios keep their values.
void CalibToolState::EmptyFields() {
    m_fields.number.clear();
    m_fields.date.clear();
    m_fields.maxRange.clear();
    m_fields.interval.clear();
}

// Only an existing row in data column 1 or 2 can be edited. Column 0, or a click outside the rows
// (-1), returns false with no message. While no source radio is set (-1), the edit is refused with
// a warning.
bool CalibToolState::OnDblclkList(int row, int column) {
    if (row < 0 || row >= int(m_rows.size()) || (column != 1 && column != 2))
        return false;
    if (m_fields.tableSource == -1) {
        Tell(kMsgCalibChooseSource, MB_ICONWARNING);
        return false;
    }
    m_editRow = row;
    m_editColumn = column;
    return true;
}

// When no edit is open, this returns true and does nothing, so callers may call it whether or not
// an edit is open.
bool CalibToolState::OnKillfocusCellEdit(const std::string& text) {
    if (!IsEditing())
        return true;
    // The row is bound before the edit is cancelled, because CancelCellEdit resets m_editRow and
    // m_editColumn; the cancel leaves m_rows itself alone.
    CalibRow& row = m_rows[std::size_t(m_editRow)];
    const int column = m_editColumn;
    // Ended first: the box may take the focus from the editor.
    CancelCellEdit();
    // On a refusal the edit has already ended, so the cell keeps its old text and the editor must
    // be opened again to retry.
    if (!CalibCellAcceptable(text, column)) {
        Tell(std::string(kMsgEnterNumber), MB_ICONEXCLAMATION);
        return false;
    }
    // NormaliseColumn1's result is dereferenced directly, so it must hold a value whenever
    // CalibCellAcceptable accepts a column 1 text. Column 2 is stored exactly as typed, even when
    // empty.
    if (column == 1)
        row.column1 = *NormaliseColumn1(text);
    else
        row.column2 = text;
    // A committed cell marks the table modified but, unlike SetRows, leaves the revision alone;
    // the dialog redraws only that row.
    m_modified = true;
    return true;
}

void CalibToolState::CancelCellEdit() {
    m_editRow = -1;
    m_editColumn = -1;
}

// Only date, range and interval are handled, and any other value reads the interval text. Empty
// fields are skipped, so callers that need them filled must check that themselves. Range and
// interval are judged against m_typeInForce, so one text can pass for one type and fail for the
// other.
bool CalibToolState::CheckFields(std::initializer_list<CalibField> fields) {
    for (CalibField field : fields) {
        const std::string& text = field == kCalibFieldDate    ? m_fields.date
                                  : field == kCalibFieldRange ? m_fields.maxRange
                                                              : m_fields.interval;
        if (text.empty())
            continue;
        const std::string message =
            field == kCalibFieldDate ? CheckCalibDate(text) : CheckCalibNumber(text, m_typeInForce);
        if (!message.empty()) {
            Tell(message, MB_ICONEXCLAMATION);
            m_refusedField = field;
            return false;
        }
    }
    return true;
}

void CalibToolState::OnNewEntries() {
    // Cleared first, so a refusal left over from an earlier call does not move the focus after
    // this one.
    m_refusedField = kCalibFieldNone;
    const CalibFields& f = m_fields;
    // All four fields must be filled, the number included, although only range and interval feed
    // the rows.
    if (f.number.empty() || f.date.empty() || f.maxRange.empty() || f.interval.empty()) {
        Tell(kMsgCalibEmptyParameters, MB_ICONWARNING);
        return;
    }
    if (!CheckFields({kCalibFieldRange, kCalibFieldInterval}))
        return;
    // Refused before the question, so that a refusal never costs the rows there are.
    CalibRowsResult made = MakeCalibRows(f.maxRange, f.interval);
    // The %d of the message is filled with kMaxCalibRows itself.
    if (made.tooMany) {
        Tell(StringPrintf(kMsgCalibTooManyRows, kMaxCalibRows), MB_ICONWARNING);
        return;
    }
    // An empty table needs no question; with rows present, only a No keeps them.
    if (!m_rows.empty() && Ask(kAskCalibClearForRows) == IDNO)
        return;
    // m_modified is left as it was. A table made this way therefore counts as unmodified until a
    // cell is edited, and OnOK then asks kAskCalibSaveUnmodified first.
    SetRows(std::move(made.rows));
}

// Changes only labels, column titles and widths; OnTableType handles the rows and fields.
void CalibToolState::ApplyTypeTexts(int type) {
    const bool jack = type == kCalibJack;
    m_rangeLabel = jack ? kCalibRangeLabelKn : kCalibRangeLabelMm;
    m_intervalLabel = jack ? kCalibIntervalLabelKn : kCalibIntervalLabelMm;
    m_columnTitles[1] = jack ? kCalibColumnLoad : kCalibColumnDisplacement;
    m_columnTitles[2] = jack ? kCalibColumnPressure : kCalibColumnFrequency;
    m_columnWidths[1] = jack ? kJackColumnWidth : kDisplacementWidth1;
    m_columnWidths[2] = jack ? kJackColumnWidth : kDisplacementWidth2;
}

// m_fields.tableType holds the radio just read, and m_typeInForce the type the table really has. A
// click on the active type, or any value other than the two types, returns with no change.
void CalibToolState::OnTableType() {
    const int type = m_fields.tableType;
    if ((type != kCalibDisplacement && type != kCalibJack) || type == m_typeInForce)
        return;
    // When rows are present, the change clears them and every field, and a declined question puts
    // the radio back. With no rows, the fields stay as typed.
    if (!m_rows.empty()) {
        if (Ask(type == kCalibJack ? kAskCalibToJack : kAskCalibToDisplacement) != IDYES) {
            m_fields.tableType = m_typeInForce;
            return;
        }
        SetRows({});
        EmptyFields();
    }
    // On every path that gets here, the result is a new, unsaved table of the new type: source set
    // to new, no path, and the new-entries button shown.
    m_fields.tableSource = kCalibSourceNewTable;
    m_opened = false;
    m_modified = false;
    m_currentPath.clear();
    m_newEntriesShown = true;
    ApplyTypeTexts(type);
    // Set last. CheckFields, the open dialog and Write go by this value from now on.
    m_typeInForce = type;
}

void CalibToolState::OnTableSource() {
    if (m_fields.tableSource == kCalibSourceNewTable) {
        // Here the radio already shows the chosen source. The action goes ahead when nothing is
        // modified, or when the answer to the discard question is anything but No.
        if (!m_modified || Ask(kAskCalibDiscardForNew) != IDNO) {
            m_opened = false;
            m_newEntriesShown = true;
            EmptyFields();
            m_modified = false;
            m_currentPath.clear();
            SetRows({});
        }
    } else if (m_fields.tableSource == kCalibSourceOpenTable) {
        if (!m_modified || Ask(kAskCalibDiscardForOpen) != IDNO)
            OpenExisting();
    }
    // The radio is set again from m_opened. A declined question, a cancelled file dialog or a
    // refused file therefore shows what the table really is; for example, choosing Open on a new
    // table and then cancelling leaves tableSource at 0.
    m_fields.tableSource = m_opened ? kCalibSourceOpenTable : kCalibSourceNewTable;
}

void CalibToolState::OpenExisting() {
    // Title, filter and default extension follow the type in force, so the open dialog offers
    // files of the current type.
    const bool jack = m_typeInForce == kCalibJack;
    FileDialogOptions options;
    options.title = jack ? kCalibOpenTitleJack : kCalibOpenTitleDisplacement;
    options.filter = jack ? kCalibOpenFilterJack : kCalibOpenFilterDisplacement;
    options.defaultExtension = jack ? kCalibExtensionJack : kCalibExtensionDisplacement;
    options.initialFolder = m_folder;
    options.fileMustExist = true;
    const std::optional<std::string> chosen = m_dialogs.OpenFile(options);
    if (!chosen)
        return;
    const std::string& path = *chosen;

    // The file is read whole before anything changes, so a file that cannot be read leaves
    // the table there is.
    RestoreInterruptedSaves(path);
    std::vector<std::uint8_t> bytes;
    // A nonzero result is an errno value. EFBIG gets its own message, without the system error
    // text.
    if (const int error = LoadCalibBytes(path, bytes)) {
        Tell(error == EFBIG
                 ? StringPrintf(kMsgCalibTooLarge, path.c_str())
                 : StringPrintf(kMsgCalibOpenFailed, path.c_str(), FileErrorText(error).c_str()),
             MB_ICONERROR);
        return;
    }
    CalibReadResult read = ReadCalibFile(bytes);
    // Both refusals return before any member changes, so the current rows, fields and flags stay
    // as they were.
    if (read.status == CalibReadResult::kTooFewLines) {
        Tell(StringPrintf(kMsgCalibTooFewLines, path.c_str(), read.lines), MB_ICONERROR);
        return;
    }
    if (read.status == CalibReadResult::kNotGbk) {
        Tell(StringPrintf(kMsgCalibNotGbk, path.c_str(), read.badLine), MB_ICONERROR);
        return;
    }

    // From here the file replaces the state. It counts as unmodified, m_opened sends later saves
    // back to this path, and the new-entries button is hidden.
    m_modified = false;
    SetRows(std::move(read.table.rows));
    m_opened = true;
    m_newEntriesShown = false;
    m_currentPath = path;
    m_fields.number = std::move(read.table.number);
    m_fields.date = std::move(read.table.date);
    m_fields.maxRange = std::move(read.table.maxRange);
    m_fields.interval = std::move(read.table.interval);
    // Opened all the same, so that the row can be mended here; a save refuses it until then.
    if (const int row = FindNonNumberRow(m_rows))
        Tell(StringPrintf(kMsgCalibOpenedNonNumber, path.c_str(), row), MB_ICONWARNING);
}

bool CalibToolState::OnOK() {
    m_refusedField = kCalibFieldNone;
    // An opened, unchanged table closes with no question. A new, unchanged one first asks whether
    // to save at all, and No closes without saving. Every save is then confirmed once more, and No
    // there keeps the dialog open.
    if (!m_modified) {
        if (m_opened)
            return true;
        if (Ask(kAskCalibSaveUnmodified) == IDNO)
            return true;
    }
    if (Ask(kAskCalibSave) == IDNO)
        return false;
    const std::string path = SavePath();
    // An empty path means SavePath has already told the user, or the overwrite was declined;
    // either way the dialog stays open.
    return !path.empty() && Write(path);
}

std::string CalibToolState::SavePath() {
    // An opened table is written back to its own path with no number check and no overwrite
    // question.
    if (m_opened)
        return m_currentPath;
    // The number names the file: it must not lead out of the folder or be no name at all.
    if (!IsPlainFileName(m_fields.number)) {
        Tell(StringPrintf(kMsgCalibBadNumber, m_fields.number.c_str()), MB_ICONWARNING);
        return {};
    }
    const std::string path = CalibFilePath(m_folder, m_fields.number, m_typeInForce);
    std::error_code ec;
    // symlink_status looks at a link itself, so a dangling link also counts as existing and brings
    // the question. On an error, the status is one exists() reports false, and no question is
    // asked.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        const PromptBox box = OverwriteQuestion(path);
        // OverwriteQuestion supplies text, caption and flags; only Yes goes on.
        if (m_prompt.MessageBox(box.text, box.caption, box.flags) != IDYES)
            return {};
    }
    return path;
}

bool CalibToolState::Write(const std::string& path) {
    CalibTable table;
    table.kind = m_typeInForce;
    table.number = m_fields.number;
    table.date = m_fields.date;
    table.maxRange = m_fields.maxRange;
    table.interval = m_fields.interval;
    table.rows = m_rows;
    // Checks run in this order, each stopping the save with its own message: text that cannot be
    // stored, then date, range and interval, then non-numeric rows. Nothing is written until all
    // pass.
    const CalibTextProblem problem = FindUnsavableText(table);
    if (problem.found) {
        // Indices 0 to 3 name a parameter field; anything else is a row, reported through
        // problem.row.
        const std::string where = problem.field < 4 ? std::string(FieldName(problem.field))
                                                    : StringPrintf("第 %d 行", problem.row);
        Tell(StringPrintf(kMsgCalibUnsavableText, where.c_str()), MB_ICONWARNING);
        return false;
    }
    if (!CheckFields({kCalibFieldDate, kCalibFieldRange, kCalibFieldInterval}))
        return false;
    // A result of 0 means every row is a number.
    if (const int row = FindNonNumberRow(table.rows)) {
        Tell(StringPrintf(kMsgCalibNonNumberRow, row), MB_ICONWARNING);
        return false;
    }
    int error = 0;
    std::string keptCopy;
    // Writes through the injectable m_fileCalls. On failure it fills error and keptCopy, whose
    // note is appended to the message. m_modified is not cleared on success, since the dialog then
    // closes.
    if (!ReplaceFileContents(path, WriteCalibFile(table), m_fileCalls, &error, &keptCopy)) {
        Tell(StringPrintf(kMsgCalibSaveFailed, path.c_str(), FileErrorText(error).c_str()) +
                 KeptCopyNote(keptCopy),
             MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace kpx
