// The curve-view base: the pointer's phases, the context menu and the curve commands.
#include "curves/image_view.h"

#include <algorithm>
#include <cstdlib>

#include "curves/curve_texts.h"
#include "curves/print_placement.h"
#include "curves/reading_edit_dialogs.h"
#include "platform/command_ids.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/reading_average.h"
#include "record/rounding.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "resources/kpx_menus.h"

namespace kpx {

namespace {

// Warning caption and delete questions, shown as they stand.
constexpr std::string_view kWarningCaption = "警告";
constexpr std::string_view kDeleteGradeQuestion = "您真的决定删除这一级数据吗?";
constexpr std::string_view kDeleteReadingQuestion = "您真的决定删除这个数据吗?";
constexpr std::string_view kDeleteOnlyReadingQuestion =
    "这是本级唯一的记录数据，删除此数据将会删掉这一级数据，\n您真的要删除吗?";

} // namespace

// Dragging takes precedence over the hot state.
PointerPhase CImage::Phase() const {
    if (m_bDragging)
        return PointerPhase::Dragging;
    return m_bHot ? PointerPhase::Hot : PointerPhase::Idle;
}

// --- pointer ---

bool CImage::HitTestPoint(Point) {
    // The base view never makes a point hot itself; the cursor only reflects the current hot
    // state.
    if (m_pWindow != nullptr)
        m_pWindow->SetCursor(m_bHot ? CurveCursor::SizeNS : CurveCursor::Arrow);
    return m_bHot;
}

void CImage::DragPointTo(unsigned, Point) {}

double CImage::HotDisplacement() const {
    return m_context.doc.GetTestData().GetGradeSettlement(m_nHotGrade);
}

void CImage::MoveHotPoint(double d) {
    m_context.doc.AddToGrade(d, m_nHotGrade);
}

bool CImage::HotPointMoveKeepsBounds(double d) const {
    return m_context.doc.AddToGradeKeepsBounds(d, m_nHotGrade);
}

// Returns nothing outside the inflated plot. The fraction is measured in pixels: with a plot from
// 100 to 500 and client x 300, it is 0.5.
std::optional<CImage::PlotReading> CImage::PlotReadingAt(const Dc& dc, Point client) const {
    const Rect plot = PlotPixels(dc);
    if (!plot.PtInRect(client))
        return std::nullopt;
    Point logical = client;
    dc.DPtoLP(&logical);
    PlotReading at;
    at.displacement = DisplacementAtY(logical.y, Axis(), m_nAxisLenY, m_pLayout->origin.y);
    at.fraction = static_cast<double>(client.x - plot.left) / (plot.right - plot.left);
    return at;
}

// A square of the point's diameter around (x, y), converted to pixels. Example: diameter 3 gives
// half 1, so the square runs from x-1 to x+1.
bool CImage::HitsPoint(const Dc& dc, int x, int y, Point client) const {
    const int half = std::abs(m_pStyle->pointDiameter) / 2;
    Rect square{x - half, y + half, x + half, y - half};
    dc.LPtoDP(&square);
    square = square.Normalized();
    // However small the points, their own pixel picks them.
    square.right = std::max(square.right, square.left + 1);
    square.bottom = std::max(square.bottom, square.top + 1);
    return square.PtInRect(client);
}

void CImage::SetHotPoint(int grade, int reading) {
    if (m_pWindow != nullptr)
        m_pWindow->SetCursor(CurveCursor::SizeNS);
    m_nHotGrade = grade;
    m_nHotReading = reading;
    m_bHot = true;
}

bool CImage::MoveHotPointTo(const Dc& dc, Point client) {
    const CURVE_LAYOUT& l = *m_pLayout;
    Point logical = client;
    dc.DPtoLP(&logical);
    const int low = std::min(l.origin.y, l.yDataEnd.y);
    const int high = std::max(l.origin.y, l.yDataEnd.y);
    const int y = std::clamp(logical.y, low, high);
    // Manual axes may reach past the settlement bound; the point stops at it.
    const double s = std::clamp(DisplacementAtY(y, Axis(), m_nAxisLenY, l.origin.y),
                                -kMaxSettlement, kMaxSettlement);
    const double d = RoundDisplacement(static_cast<long double>(s) - HotDisplacement());
    if (d == 0.0 || !HotPointMoveKeepsBounds(d))
        return false;
    MoveHotPoint(d);
    // The times first: they copy a grade's last reading into the next grade's first,
    // whose average must then follow too.
    m_context.doc.RecalcReadingTimes();
    m_context.doc.RecalcAverages();
    return true;
}

// With y up, top is the largest y and bottom the smallest.
void CImage::IncludePoint(Rect& r, int x, int y) {
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, x);
    r.top = std::max(r.top, y);
    r.bottom = std::min(r.bottom, y);
}

void CImage::InvalidateLogical(const Dc& dc, Rect r) {
    dc.LPtoDP(&r);
    r = r.Normalized();
    if (m_pWindow != nullptr)
        m_pWindow->Invalidate(&r, true);
}

bool CImage::OnSetCursor(Point client) {
    return HitTestPoint(client);
}

// Moving with the button held during a drag continues the drag. Moving without the button ends any
// drag and clears the hot state.
void CImage::OnMouseMove(unsigned flags, Point client) {
    const bool left = (flags & kMouseLButton) != 0;
    if (m_bDragging && left) {
        DragPointTo(flags, client);
        return;
    }
    if (!left) {
        if (m_bDragging)
            EndDrag();
        m_bHot = false;
    }
    // The button held without a press on a hot point is a sweep: it edits nothing.
}

// A drag starts only when a point is already hot.
void CImage::OnLButtonDown(unsigned, Point) {
    if (m_bHot)
        m_bDragging = true;
}

void CImage::OnLButtonUp(unsigned, Point) {
    if (m_bDragging)
        EndDrag();
}

void CImage::EndDrag() {
    m_bDragging = false;
    m_bHot = false;
    // The scale was frozen while dragging; one whole repaint puts everything on the new one.
    InvalidateAll();
}

// The readout goes to status pane 1.
void CImage::ShowReadout(std::string_view text) {
    if (m_context.frame != nullptr)
        m_context.frame->SetStatusText(1, text);
}

Prompt& CImage::Messages() const {
    return m_context.prompt != nullptr ? *m_context.prompt : m_context.doc.GetPrompt();
}

bool CImage::HasAveragedChannel() const {
    return !AverageChannels(m_context.doc.GetProjectInfo()).Empty();
}

// The second notification covers the next grade's reading 0 when the whole grade or its last
// reading changed.
void CImage::UpdatePointViews() {
    CTarnDoc& doc = m_context.doc;
    CTestData& data = doc.GetTestData();
    doc.UpdateAllViews(this, PackItemHint(m_nHotGrade, m_nHotReading), &data);
    const int last = data.GetReadingCount(m_nHotGrade) - 1;
    if (m_nHotReading == kWholeGrade || m_nHotReading == last)
        doc.UpdateAllViews(this, PackItemHint(m_nHotGrade + 1, 0), &data);
}

// --- menu and activation ---

void CImage::OnContextMenu(Point screen) {
    // A keyboard request opens the menu at client (5, 5). The hot state at opening marks the menu
    // point; the hot state is then cleared so the next pointer move starts fresh. A command this
    // view does not handle is forwarded to the window.
    Point at = screen;
    if (screen == Point{-1, -1})
        at = m_pWindow != nullptr ? m_pWindow->ClientToScreen({5, 5}) : Point{5, 5};
    m_bMenuPoint = m_bHot;
    m_bDragging = false;
    const int id = m_pWindow != nullptr ? m_pWindow->TrackPopupMenu(CurveContextMenu(), at) : 0;
    m_bHot = false;
    if (id != 0 && !OnCommand(id) && m_pWindow != nullptr)
        m_pWindow->ForwardCommand(id);
    // The point served the one command chosen from its menu, or none.
    m_bMenuPoint = false;
}

void CImage::OnActivateView(bool activate) {
    if (activate)
        SwitchCurveToolsMenu(true);
}

void CImage::SwitchCurveToolsMenu(bool active) {
    if (m_context.frame != nullptr)
        m_context.frame->ShowPaneMenu(IDR_CURVE_TOOLS, active);
}

// Starts with no scroll range, then takes a full data-changed update.
void CImage::OnInitialUpdate() {
    if (m_pWindow != nullptr)
        m_pWindow->SetScrollSizes({0, 0});
    OnUpdate(nullptr, kHintDataChanged, nullptr);
}

// Any update can shift the data, so the menu point is dropped. Form-commit and enable or disable
// hints cause no repaint.
void CImage::OnUpdate(View*, std::intptr_t hint, void* hintObject) {
    m_bMenuPoint = false;
    const UpdateHint h = DecodeUpdateHint(hint, hintObject, &m_context.doc.GetTestData());
    if (h.kind == HintKind::CommitForms || h.kind == HintKind::DisableViews ||
        h.kind == HintKind::EnableViews)
        return;
    InvalidateAll();
}

// --- commands ---

void CImage::BuildCommands() {
    // Deleting a grade is offered only by grade-picking views and never for grade 0. Marks are
    // offered only on the Q-s view and below kMaxMarks.
    auto always = [](CmdUI& ui) { ui.Enable(true); };
    m_commands.On(ID_ZOOM_IN, [this] { OnZoomIn(); })
        .OnUpdate(ID_ZOOM_IN, [this](CmdUI& ui) { ui.Enable(CanZoomIn(m_dZoomX)); })
        .On(ID_ZOOM_OUT, [this] { OnZoomOut(); })
        .OnUpdate(ID_ZOOM_OUT, [this](CmdUI& ui) { ui.Enable(CanZoomOut(m_dZoomX)); })
        .On(ID_SET_COORDINATES, [this] { OnSetCoordinates(); })
        .OnUpdate(ID_SET_COORDINATES, always)
        .On(ID_CURVE_STYLE, [this] { OnCurveStyle(); })
        .OnUpdate(ID_CURVE_STYLE, always)
        .On(ID_DELETE_GRADE, [this] { OnDeleteGrade(); })
        .OnUpdate(ID_DELETE_GRADE,
                  [this](CmdUI& ui) {
                      ui.Enable(!PicksReadings() && MenuPointValid() && m_nHotGrade != 0);
                  })
        .On(ID_DELETE_READING, [this] { OnDeleteReading(); })
        .OnUpdate(ID_DELETE_READING,
                  [this](CmdUI& ui) { ui.Enable(PicksReadings() && MenuPointValid()); })
        .On(ID_CHANGE_LOAD, [this] { OnChangeLoad(); })
        .OnUpdate(ID_CHANGE_LOAD,
                  [this](CmdUI& ui) { ui.Enable(MenuPointValid() && m_nHotGrade != 0); })
        .On(ID_MOVE_TO, [this] { OnMoveTo(); })
        .OnUpdate(ID_MOVE_TO, [this](CmdUI& ui) { ui.Enable(MenuPointValid()); })
        .On(ID_CURVE_INVERT, [this] { OnCurveInvert(); })
        .OnUpdate(ID_CURVE_INVERT, always)
        .On(ID_CURVE_SHIFT, [this] { OnCurveShift(); })
        .OnUpdate(ID_CURVE_SHIFT, always)
        .On(ID_CURVE_MARK, [this] { OnMark(); })
        .OnUpdate(ID_CURVE_MARK,
                  [this](CmdUI& ui) {
                      ui.Enable(m_nControlId == kQsViewId &&
                                m_context.doc.GetMarkCount() < kMaxMarks);
                  })
        .On(ID_CLEAR_MARKS, [this] { OnClearMarks(); })
        .OnUpdate(ID_CLEAR_MARKS,
                  [this](CmdUI& ui) { ui.Enable(m_context.doc.GetMarkCount() >= 1); })
        .On(ID_EXPORT_IMAGE, [this] { OnExportImage(); })
        .OnUpdate(ID_EXPORT_IMAGE, always);
}

const CommandMap* CImage::Commands() const {
    return &m_commands;
}

bool CImage::OnCommand(int id) {
    return CmdTarget::OnCommand(id);
}

bool CImage::OnUpdateCommand(CmdUI& ui) {
    return CmdTarget::OnUpdateCommand(ui);
}

bool CImage::HasCommand(int id) const {
    return CmdTarget::HasCommand(id);
}

// For reading-picking views only readings 1 to count - 1 qualify. Example: 4 readings allow 1 to
// 3; reading 0 never qualifies.
bool CImage::MenuPointValid() const {
    if (!m_bMenuPoint)
        return false;
    const CTestData& data = m_context.doc.GetTestData();
    if (m_nHotGrade < 0 || m_nHotGrade >= data.GetGradeCount())
        return false;
    if (!PicksReadings())
        return true;
    return m_nHotReading >= 1 && m_nHotReading < data.GetReadingCount(m_nHotGrade);
}

// With a pane, the pane applies the scale. Otherwise the shared settings are changed directly and
// this view repaints. The scroll range follows in both cases.
void CImage::SetZoom(double scale) {
    if (m_context.pane != nullptr) {
        m_context.pane->SetDisplayScale(scale);
    } else {
        m_pGraph->displayScale = scale;
        InvalidateAll();
    }
    RecalcScrollSizes();
}

// No step is taken at the zoom limit.
void CImage::OnZoomIn() {
    if (const std::optional<double> next = ZoomInStep(m_dZoomX))
        SetZoom(*next);
}

void CImage::OnZoomOut() {
    if (const std::optional<double> next = ZoomOutStep(m_dZoomX))
        SetZoom(*next);
}

void CImage::OnCurveStyle() {
    if (m_context.frame != nullptr)
        m_context.frame->OpenOptionsDialog(1);
}

// The conditions are checked again because a command can arrive without its menu entry having been
// enabled. The menu point is cleared on every path. The order is delete, then times, then
// averages, then the modified flag and the notification.
void CImage::OnDeleteGrade() {
    CTarnDoc& doc = m_context.doc;
    if (MenuPointValid() && !PicksReadings() && m_nHotGrade != 0) {
        Prompt& prompt = Messages();
        prompt.Beep(0);
        if (prompt.MessageBox(kDeleteGradeQuestion, kWarningCaption,
                              MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
            m_bMenuPoint = false;
            doc.GetTestData().DeleteGrade(m_nHotGrade);
            doc.RecalcReadingTimes();
            doc.RecalcAverages();
            doc.SetModifiedFlag(true);
            doc.UpdateAllViews(nullptr, kHintDataChanged);
        }
    }
    m_bMenuPoint = false;
}

void CImage::OnDeleteReading() {
    CTarnDoc& doc = m_context.doc;
    if (MenuPointValid() && PicksReadings()) {
        Prompt& prompt = Messages();
        prompt.Beep(0);
        CTestData& data = doc.GetTestData();
        // Reading 0 cannot be picked, so two readings mean one deletable reading; with 3 readings
        // only the picked reading is removed, and with 2 the whole grade goes.
        const bool severalLeft = data.GetReadingCount(m_nHotGrade) > 2;
        const std::string_view question =
            severalLeft ? kDeleteReadingQuestion : kDeleteOnlyReadingQuestion;
        if (prompt.MessageBox(question, kWarningCaption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
            m_bMenuPoint = false;
            if (severalLeft)
                data.DeleteReading(m_nHotGrade, m_nHotReading);
            else
                data.DeleteGrade(m_nHotGrade);
            doc.RecalcReadingTimes();
            doc.RecalcAverages();
            doc.SetModifiedFlag(true);
            doc.UpdateAllViews(nullptr, kHintDataChanged);
        }
    }
    m_bMenuPoint = false;
}

// A dialog result of -1 means nothing was chosen. The grade is checked against the count again
// after the dialog. Every reading of the grade, including reading 0, gets the new load.
void CImage::OnChangeLoad() {
    CTarnDoc& doc = m_context.doc;
    if (MenuPointValid() && m_nHotGrade != 0 && m_context.dialogs != nullptr) {
        const int grade = m_nHotGrade;
        CTestData& data = doc.GetTestData();
        const int load = m_context.dialogs->ChangeValue(data.GetGradeLoad(grade), LoadUnit(m_bKPa));
        if (load != -1 && grade < data.GetGradeCount()) {
            for (int r = 0; r < data.GetReadingCount(grade); ++r) {
                READING_REC reading{};
                data.GetReading(reading, grade, r);
                reading.load = load;
                data.SetReading(reading, grade, r);
            }
            m_bMenuPoint = false;
            doc.SetModifiedFlag(true);
            doc.UpdateAllViews(nullptr, kHintDataChanged);
        }
    }
    m_bMenuPoint = false;
}

// The check is passed to the dialog and applied again afterwards. Without an averaged channel, a
// value is accepted but nothing moves.
void CImage::OnMoveTo() {
    CTarnDoc& doc = m_context.doc;
    if (MenuPointValid() && m_context.dialogs != nullptr) {
        const double current = HotDisplacement();
        // Without an averaged channel in use the average cannot follow, so nothing moves.
        const bool moves = HasAveragedChannel();
        const auto keepsBounds = [this, current, moves](double typed) {
            const double rounded = RoundDisplacement(typed);
            return !moves || rounded == current || HotPointMoveKeepsBounds(rounded - current);
        };
        const double typed = RoundDisplacement(m_context.dialogs->Moveto(current, keepsBounds));
        if (typed != current && moves && !keepsBounds(typed)) {
            // The dialog holds such a value back; this one came from elsewhere.
            RefuseBeyondSettlementBound(Messages());
        } else if (typed != current && moves) {
            MoveHotPoint(typed - current);
            doc.RecalcReadingTimes();
            doc.RecalcAverages();
            m_bMenuPoint = false;
            doc.SetModifiedFlag(true);
            doc.UpdateAllViews(nullptr, kHintDataChanged);
        }
    }
    m_bMenuPoint = false;
}

// Only the averages are recalculated here; reading times are left as they are.
void CImage::OnCurveInvert() {
    CTarnDoc& doc = m_context.doc;
    doc.MultiplyFrom(-1.0, 0, 0);
    doc.RecalcAverages();
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews(nullptr, kHintDataChanged);
}

void CImage::OnCurveShift() {
    if (m_context.dialogs == nullptr)
        return;
    CTarnDoc& doc = m_context.doc;
    // The preset is the negative of grade 0's settlement. A rounded zero means no shift, and an
    // out-of-bounds value is refused.
    const double preset = -doc.GetTestData().GetGradeSettlement(0);
    const auto keepsBounds = [&doc](double typed) {
        const double rounded = RoundDisplacement(typed);
        return rounded == 0.0 || doc.AddFromKeepsBounds(rounded, 0, 0);
    };
    const double value = RoundDisplacement(m_context.dialogs->AddNum(preset, keepsBounds));
    if (value == 0.0)
        return;
    if (!keepsBounds(value)) {
        RefuseBeyondSettlementBound(Messages());
        return;
    }
    doc.AddFrom(value, 0, 0);
    doc.RecalcAverages();
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews(nullptr, kHintDataChanged);
}

// The limit is checked again here. Only this view repaints; no other view is notified.
void CImage::OnMark() {
    CTarnDoc& doc = m_context.doc;
    if (doc.GetMarkCount() >= kMaxMarks || m_context.curveDialogs == nullptr)
        return;
    int load = 0;
    double settlement = 0.0;
    if (!m_context.curveDialogs->Mark(doc.GetTestData(), LoadUnit(m_bKPa), load, settlement))
        return;
    doc.AddMark(load, settlement);
    InvalidateAll();
    doc.SetModifiedFlag(true);
}

void CImage::OnClearMarks() {
    CTarnDoc& doc = m_context.doc;
    doc.ClearMarks();
    doc.SetModifiedFlag(true);
    InvalidateAll();
}

// PrepareData runs with the hot flag cleared so the ranges are current even while a point is hot.
// The preset's displacement limits are m_dStart + m_dRange and m_dStart, and the repaint is done
// without an erase.
void CImage::OnSetCoordinates() {
    if (m_context.curveDialogs == nullptr)
        return;
    CTarnDoc& doc = m_context.doc;
    // The limits as now drawn, also for a view that has not been painted yet.
    const bool hot = m_bHot;
    m_bHot = false;
    PrepareData();
    m_bHot = hot;
    const CoordValues preset =
        CoordPresets(doc, m_nMaxLoad, m_dStart + m_dRange, m_dStart, m_bKPa != 0);
    CoordValues values = preset;
    if (!m_context.curveDialogs->Coordinates(doc.GetTestData(), values))
        return;
    ApplyCoordinates(doc, values, preset);
    if (m_pWindow != nullptr)
        m_pWindow->Invalidate(nullptr, false);
    doc.SetModifiedFlag(true);
}

} // namespace kpx
