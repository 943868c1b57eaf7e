// What the calibration-table dialog does, without its widgets: the members its controls show,
// the table, the flags, and every question, message and file dialog through the platform.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "calibration/calib_table.h"
#include "platform/replace_file.h"

namespace kpx {

class FileDialogs;
class Prompt;

// The members the dialog exchanges with its controls.
struct CalibFields {
    int tableType = kCalibDisplacement; // radios 1294 / 1295
    int tableSource = 0;                // radios 1296 / 1297: 0 new, 1 open existing, -1 none
    std::string number;                 // 1246
    std::string date;                   // 1301
    std::string maxRange;               // 1300
    std::string interval;               // 1302
};

// The four parameter fields, in the order of the file's lines.
enum CalibField : int {
    kCalibFieldNone = -1,
    kCalibFieldNumber = 0,
    kCalibFieldDate = 1,
    kCalibFieldRange = 2,
    kCalibFieldInterval = 3,
};

inline constexpr int kCalibSourceNewTable = 0;
inline constexpr int kCalibSourceOpenTable = 1;
inline constexpr int kCalibCellEditLimit = 125; // characters a cell editor takes

// Each handler runs after the dialog has read its controls into Fields(), and the dialog
// shows Fields(), the rows, labels, columns and the button again afterwards.
class CalibToolState {
public:
    CalibToolState(std::string folder, Prompt& prompt, FileDialogs& dialogs);

    CalibFields& Fields() { return m_fields; }
    const CalibFields& Fields() const { return m_fields; }
    const std::vector<CalibRow>& Rows() const { return m_rows; }
    // Counts every change of the rows other than a committed cell, so that the list is
    // refilled only when it must be.
    int RowsRevision() const { return m_rowsRevision; }

    const std::string& Folder() const { return m_folder; }
    int TypeInForce() const { return m_typeInForce; }
    bool IsModified() const { return m_modified; }
    bool IsOpened() const { return m_opened; }
    const std::string& CurrentPath() const { return m_currentPath; }
    bool NewEntriesShown() const { return m_newEntriesShown; }
    const std::string& RangeLabel() const { return m_rangeLabel; }
    const std::string& IntervalLabel() const { return m_intervalLabel; }
    // Columns 0 (row number), 1 and 2.
    const std::string& ColumnTitle(int column) const { return m_columnTitles.at(column); }
    int ColumnWidth(int column) const { return m_columnWidths.at(column); }

    // A double click on row and column (-1 for none): true when the cell editor opens there.
    bool OnDblclkList(int row, int column);
    bool IsEditing() const { return m_editRow >= 0; }
    int EditRow() const { return m_editRow; }
    int EditColumn() const { return m_editColumn; }
    // The editor's text goes into the cell (column 1 as "%.2f" of its number) and the table
    // is modified; without an edit nothing happens. A text that is no number (column 2 may be
    // empty) is refused with the field message and the cell keeps its text: false then.
    bool OnKillfocusCellEdit(const std::string& text);
    // The edit ends without changing the cell.
    void CancelCellEdit();

    // A range or interval that no gauge or jack has is refused (its message, the field named
    // by RefusedField) before anything is asked.
    void OnNewEntries();
    void OnTableType();
    void OnTableSource();
    // True when the dialog closes; a refused or failed save keeps it open with the table. A
    // date, range or interval the table cannot have is refused as when making rows; an empty
    // one is saved as it is.
    bool OnOK();
    // The field the last making of rows or save refused, for the focus; kCalibFieldNone.
    CalibField RefusedField() const { return m_refusedField; }

    // The system calls of saving, for tests.
    void SetFileCalls(const FileCalls& calls) { m_fileCalls = calls; }

private:
    int Ask(const char* text);
    void Tell(const std::string& text, unsigned icon);
    void SetRows(std::vector<CalibRow> rows);
    void EmptyFields();
    void ApplyTypeTexts(int type);
    void OpenExisting();
    // The path a save writes, after the checks and the question of a new table's file;
    // empty when the save stops.
    std::string SavePath();
    bool Write(const std::string& path);
    // Tells the first refused of the fields and names it; false then.
    bool CheckFields(std::initializer_list<CalibField> fields);

    std::string m_folder;
    Prompt& m_prompt;
    FileDialogs& m_dialogs;
    FileCalls m_fileCalls;

    CalibFields m_fields;
    std::vector<CalibRow> m_rows;
    int m_rowsRevision = 0;
    std::string m_currentPath;
    bool m_modified = false;
    bool m_opened = false;
    bool m_newEntriesShown = true;
    int m_typeInForce = kCalibDisplacement;
    int m_editRow = -1;
    int m_editColumn = -1;
    CalibField m_refusedField = kCalibFieldNone;
    std::string m_rangeLabel;
    std::string m_intervalLabel;
    std::vector<std::string> m_columnTitles;
    std::vector<int> m_columnWidths;
};

} // namespace kpx
