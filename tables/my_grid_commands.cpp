// The table commands of the context menu and the table-tools popup, with their update
// handlers. Each acts on the cell last classified, once more checked against the document.
#include <cmath>
#include <utility>

#include "curves/reading_edit_dialogs.h"
#include "platform/command_ids.h"
#include "platform/prompt.h"
#include "record/doc_save.h"
#include "record/rounding.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "tables/interval_sync.h"
#include "tables/my_grid.h"
#include "tables/table_texts.h"

namespace kpx {

namespace {

// The states each cell command accepts: inserting a grade from any grade column (2 to 6),
// inserting a reading at row 1 or on an own reading, deleting a grade anywhere but the zero-load
// column, deleting only an own reading, and adding or multiplying from an own reading or the
// zero-load initial reading. Other ids are disabled.
bool EnabledIn(int id, int state) {
    switch (id) {
    case ID_INSERT_GRADE:
        return state >= kCellNoReading && state <= kCellReading;
    case ID_INSERT_READING:
        return state == kCellFirstReading || state == kCellReading;
    case ID_DELETE_GRADE:
        return state == kCellNoReading || state == kCellFirstReading || state == kCellReading;
    case ID_DELETE_READING:
        return state == kCellReading;
    case ID_ADD_FROM:
    case ID_MULTIPLY_FROM:
        return state == kCellZeroGradeFirst || state == kCellReading;
    default:
        return false;
    }
}

// The commands that address one reading; ActingTarget requires row - 1 to lie within the grade's
// reading count for these.
bool NeedsReading(int id) {
    return id == ID_INSERT_READING || id == ID_DELETE_READING || id == ID_ADD_FROM ||
           id == ID_MULTIPLY_FROM;
}

} // namespace

std::optional<CMyGrid::Target> CMyGrid::ActingTarget(int id) const {
    // Commands act only in detail tables and only while an acting cell is set.
    if (!IsDetailTable() || !m_actingCell.IsValid()) {
        return std::nullopt;
    }
    // The document may have changed since the cell was classified (a curve edit, another
    // command): the cell must still name a grade, and a reading where the command needs one.
    if (!EnabledIn(id, ClassifyCell(m_actingCell.row, m_actingCell.col))) {
        return std::nullopt;
    }
    Target t;
    // A column past the grade list gives -1, and the command is refused whatever its state
    // allowed.
    t.grade = GradeOfColumn(m_actingCell.col);
    if (t.grade < 0) {
        return std::nullopt;
    }
    t.readingCount = m_context.doc.GetTestData().GetReadingCount(t.grade);
    // Row 1 is reading 0, the copy of the previous grade's last reading. Example: row 3 of a grade
    // with 4 readings is reading 2, within 0 to 3; row 5 would be refused.
    t.reading = m_actingCell.row - 1;
    if (NeedsReading(id) && (t.reading < 0 || t.reading >= t.readingCount)) {
        return std::nullopt;
    }
    // A new grade repeats the grade's last reading, so there must be one.
    if (id == ID_INSERT_GRADE && t.readingCount == 0) {
        return std::nullopt;
    }
    return t;
}

void CMyGrid::BuildCommands() {
    using Command = void (CMyGrid::*)(const Target&);
    const std::pair<int, Command> commands[] = {
        {ID_INSERT_GRADE, &CMyGrid::OnInsertGrade}, {ID_INSERT_READING, &CMyGrid::OnInsertReading},
        {ID_DELETE_GRADE, &CMyGrid::OnDeleteGrade}, {ID_DELETE_READING, &CMyGrid::OnDeleteReading},
        {ID_ADD_FROM, &CMyGrid::OnAddFrom},         {ID_MULTIPLY_FROM, &CMyGrid::OnMultiplyFrom},
    };
    for (const auto& [id, command] : commands) {
        // A command and its update handler make the same ActingTarget check, so a menu item is
        // enabled just when that check would pass the cell to the command.
        m_commands.On(id, [this, id = id, command = command] { RunAndReclassify(command, id); });
        m_commands.OnUpdate(
            id, [this, id = id](CmdUI& ui) { ui.Enable(ActingTarget(id).has_value()); });
    }
    m_commands.On(ID_CHANGE_INTERVAL, [this] { OnChangeInterval(); });
    // Changing intervals is always enabled; without dialogs the command itself does nothing.
    m_commands.OnUpdate(ID_CHANGE_INTERVAL, [](CmdUI& ui) { ui.Enable(true); });
    m_commands.On(ID_ADD_UNLOADING, [this] { OnAddUnloading(); });
    m_commands.OnUpdate(ID_ADD_UNLOADING, [this](CmdUI& ui) {
        ui.Enable(CanAddUnloading(m_context.doc.GetTestData()));
    });
}

void CMyGrid::RunAndReclassify(void (CMyGrid::*command)(const Target&), int id) {
    const std::optional<Target> target = ActingTarget(id);
    if (!target) {
        return;
    }
    (this->*command)(*target);
    // The same cell is reclassified after the change, since it may now have another state, such as
    // a row beyond the remaining readings.
    UpdateCellState(m_actingCell.row, m_actingCell.col);
}

void CMyGrid::Changed(bool recalcTimes) {
    CTarnDoc& doc = m_context.doc;
    if (recalcTimes) {
        // Callers pass true after removing readings or grades, inserting a reading or changing
        // intervals; inserting a grade and the add and multiply edits leave the times as they are.
        doc.RecalcReadingTimes();
    }
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews(nullptr, kHintDataChanged, nullptr);
}

void CMyGrid::OnInsertGrade(const Target& t) {
    m_context.doc.GetTestData().InsertGradeAfter(t.grade);
    Changed(false);
}

void CMyGrid::OnInsertReading(const Target& t) {
    m_context.doc.GetTestData().InsertReading(t.grade, t.reading);
    Changed(true);
}

void CMyGrid::OnDeleteGrade(const Target& t) {
    Prompt& prompt = GetPrompt();
    prompt.Beep(0);
    const int answer =
        prompt.MessageBox(kMsgDeleteGrade, kCaptionWarning, MB_YESNO | MB_ICONEXCLAMATION);
    // The focus goes back to the grid after the box, whatever the answer.
    SetFocusToGrid();
    if (answer != IDYES) {
        return;
    }
    m_context.doc.GetTestData().DeleteGrade(t.grade);
    Changed(true);
}

void CMyGrid::OnDeleteReading(const Target& t) {
    Prompt& prompt = GetPrompt();
    prompt.Beep(0);
    // Reading 0 repeats the previous grade, so with two readings this is the grade's only own.
    const bool only = t.readingCount <= 2;
    const int answer = prompt.MessageBox(only ? kMsgDeleteOnlyReading : kMsgDeleteReading,
                                         kCaptionWarning, MB_YESNO | MB_ICONEXCLAMATION);
    SetFocusToGrid();
    if (answer != IDYES) {
        return;
    }
    CTestData& data = m_context.doc.GetTestData();
    // With two readings or fewer the whole grade goes, so the grade is not left holding only the
    // copied reading.
    if (only) {
        data.DeleteGrade(t.grade);
    } else {
        data.DeleteReading(t.grade, t.reading);
    }
    Changed(true);
}

void CMyGrid::OnAddFrom(const Target& t) {
    if (m_context.dialogs == nullptr) {
        return;
    }
    READING_REC reading;
    m_context.doc.GetTestData().GetReading(reading, t.grade, t.reading);
    // The preset brings this reading's average to zero. A value that would carry a reading
    // past the bound is refused inside the dialog, which stays open for another.
    CTarnDoc& doc = m_context.doc;
    // The dialog's check runs on the rounded value; zero passes so the dialog can close on it, and
    // the result is checked again below.
    const double typed = m_context.dialogs->AddNum(-reading.average, [&](double v) {
        const double rounded = RoundDisplacement(v);
        return rounded == 0.0 || doc.AddFromKeepsBounds(rounded, t.grade, t.reading);
    });
    // A result that is not finite ends the command with nothing changed.
    if (!std::isfinite(typed)) {
        return;
    }
    const double value = RoundDisplacement(typed);
    // Adding zero is no change, so the document is not marked modified.
    if (value == 0.0) {
        return;
    }
    // Checked once more outside the dialog before the document is changed.
    if (!m_context.doc.AddFromKeepsBounds(value, t.grade, t.reading)) {
        RefuseBeyondSettlementBound(GetPrompt());
        return;
    }
    m_context.doc.AddFrom(value, t.grade, t.reading);
    // Averages are recomputed after the shift; reading times stay as they are.
    m_context.doc.RecalcAverages();
    Changed(false);
}

void CMyGrid::OnMultiplyFrom(const Target& t) {
    if (m_context.dialogs == nullptr) {
        return;
    }
    CTarnDoc& doc = m_context.doc;
    // The dialog starts from -1; a factor of 1 leaves the readings as they are, so the command
    // ends without a change.
    const double factor = m_context.dialogs->MulNum(-1.0, [&](double v) {
        return v == 1.0 || doc.MultiplyFromKeepsBounds(v, t.grade, t.reading);
    });
    if (factor == 1.0 || !std::isfinite(factor)) {
        return;
    }
    if (!m_context.doc.MultiplyFromKeepsBounds(factor, t.grade, t.reading)) {
        RefuseBeyondSettlementBound(GetPrompt());
        return;
    }
    m_context.doc.MultiplyFrom(factor, t.grade, t.reading);
    m_context.doc.RecalcAverages();
    Changed(false);
}

void CMyGrid::OnChangeInterval() {
    if (m_context.dialogs == nullptr) {
        return;
    }
    // ChangeIntervals reports whether anything changed; false leaves the document unmarked.
    if (!ChangeIntervals(m_context.doc,
                         [this] { return m_context.dialogs->ChangeGap(m_context.doc); })) {
        return;
    }
    Changed(true);
}

void CMyGrid::OnAddUnloading() {
    // The document's own command, which marks the test modified.
    m_context.doc.OnAddUnloading();
    // The acting cell is reclassified since the new unloading grades change the document it was
    // classified against.
    UpdateCellState(m_actingCell.row, m_actingCell.col);
}

} // namespace kpx
