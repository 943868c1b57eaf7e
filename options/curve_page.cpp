// The curve option pages' handlers.
#include "options/curve_page.h"

#include <stdexcept>

#include "options/color_chooser.h"

namespace kpx {

// The table is held by reference, so it must outlive the page; the three subclasses pass the
// namespace-scope tables.
CCurveOptionPage::CCurveOptionPage(OptionPageHost& host, const CurvePageTable& table)
    : COptionPage(host), m_table(table) {}

// Looks up by edit or spin id, so every handler below accepts either; an id absent from the table
// throws std::out_of_range rather than giving a null row.
const CurveFieldRow& CCurveOptionPage::RowOf(int id) const {
    const CurveFieldRow* row = FindCurveRow(m_table, id);
    if (!row)
        throw std::out_of_range("no control of this id on the page");
    return *row;
}

void CCurveOptionPage::OnInitDialog() {
    GRAPH_SETTINGS& g = Graph();
    for (const CurveFieldRow& row : m_table.rows) {
        // Only number rows have a box and a spin to fill; colours, lists and faces are read from
        // the record when shown.
        if (row.kind != CurveControlKind::Number)
            continue;
        const int stored = row.intField(g);
        // Heights are stored as mm x 10: a stored 120 shows as 12, and a stored 250 with a maximum
        // of 20 shows "  25 mm" while the spin sits at 20.
        const int value = CurveSpinValue(row.number, stored);
        m_members[row.id] = FormatCurveValue(row.number, value);
        // A spin keeps its position inside its range, whatever the record holds.
        m_positions[row.id] = CurveSpinStep(row, value, 0);
        m_boxes.Write(Window(), row.id, m_members[row.id]);
    }
}

// Keeps the three views of one number in step: the formatted text, the spin position and the
// record, which gets the stored form (a height of 12 writes 120).
void CCurveOptionPage::TakeValue(const CurveFieldRow& row, int value) {
    m_members[row.id] = FormatCurveValue(row.number, value);
    m_positions[row.id] = value;
    row.intField(Graph()) = CurveStoredValue(row.number, value);
}

void CCurveOptionPage::OnBoxTyped(int id, std::string_view text) {
    m_boxes.Typed(id, text);
    const CurveFieldRow* row = FindCurveRow(m_table, id);
    // FindCurveRow also matches spin ids, so the id comparison keeps a spin id from being taken as
    // a box.
    if (!row || row->kind != CurveControlKind::Number || row->id != id)
        return;
    TakeValue(*row, CurveValueFromText(*row, text));
}

BoxLeave CCurveOptionPage::OnLeaveBox(int id, std::string_view text) {
    const CurveFieldRow* row = FindCurveRow(m_table, id);
    if (!row || row->kind != CurveControlKind::Number || row->id != id) {
        m_boxes.Typed(id, text);
        return BoxLeave::Accepted();
    }
    // Parsing through OnBoxTyped and then rewriting the box turns "25" in a height box limited to
    // 20 into "  20 mm".
    OnBoxTyped(id, text);
    m_boxes.Write(Window(), id, m_members[id]);
    return BoxLeave::Accepted();
}

bool CCurveOptionPage::OnColorClicked(int id) {
    const CurveFieldRow& row = RowOf(id);
    COLORREF& field = row.colorField(Graph());
    const std::optional<COLORREF> chosen = Host().GetColorChooser().ChooseColor(field);
    // A cancel leaves the record's colour as it was.
    if (!chosen)
        return false;
    field = *chosen;
    return true;
}

void CCurveOptionPage::OnListChosen(int id, int value) {
    RowOf(id).intField(Graph()) = value;
}

void CCurveOptionPage::OnFaceChosen(int id, std::string_view face) {
    RowOf(id).faceField(Graph()) = std::string(face);
}

void CCurveOptionPage::OnSpin(int spinId, int step) {
    const CurveFieldRow& row = RowOf(spinId);
    // operator[] gives 0 for a box not yet initialised, so a first step then starts from 0 before
    // clamping.
    TakeValue(row, CurveSpinStep(row, m_positions[row.id], step));
    // Only this box: another box may be half typed.
    m_boxes.Write(Window(), row.id, m_members[row.id]);
}

void CCurveOptionPage::OnPointFill(int index) {
    Graph().style.solidPoints = index == 0 ? 1 : 0;
}

COLORREF CCurveOptionPage::ButtonColor(int id) const {
    return RowOf(id).colorField(Graph());
}

int CCurveOptionPage::ListValue(int id) const {
    return RowOf(id).intField(Graph());
}

const std::string& CCurveOptionPage::Face(int id) const {
    return RowOf(id).faceField(Graph());
}

const std::string& CCurveOptionPage::BoxMember(int id) const {
    // Ids never initialised yield this shared empty string, so the returned reference stays valid.
    static const std::string empty;
    const auto it = m_members.find(id);
    return it == m_members.end() ? empty : it->second;
}

int CCurveOptionPage::SpinPosition(int spinOrEditId) const {
    // A spin id resolves to its edit id through the row, since positions are keyed by edit id; 0
    // before initialisation.
    const auto it = m_positions.find(RowOf(spinOrEditId).id);
    return it == m_positions.end() ? 0 : it->second;
}

int CCurveOptionPage::PointFillIndex() const {
    // Any value other than 1, not only 0, reads as hollow.
    return Graph().style.solidPoints == 1 ? 0 : 1;
}

} // namespace kpx
