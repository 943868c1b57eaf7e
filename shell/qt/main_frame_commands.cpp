// The main frame's commands: zoom and fit, printing through the table pane, the curve
// commands for the visible curve page, the bars, reading intervals, the home page, the update
// checks, the options dialog and the two exports.
#include <QDesktopServices>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "curves/down_view.h"
#include "curves/image_view.h"
#include "curves/qs_view.h"
#include "curves/qt/curve_pane_widget.h"
#include "curves/qt/qt_reading_edit_dialogs.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "office/qt/word_export_command.h"
#include "options/qt/qt_color_chooser.h"
#include "options/qt/run_option_dialog.h"
#include "platform/command_ids.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "shell/maker_site.h"
#include "shell/qt/main_frame.h"
#include "shell/updater_start.h"
#include "tables/interval_sync.h"
#include "tables/qt/table_pane_widget.h"

namespace kpx {

// Each command id is bound here to its handler, and the two view toggles also to an update handler
// that sets their check mark; OnCommand, OnUpdateCommand and HasCommand below only pass their id
// or CmdUI to this table.
void CMainFrame::BuildCommands() {
    m_commands.On(ID_FIT_WINDOW, [this] { OnFitWindow(); });
    m_commands.On(ID_FILE_PRINT, [this] { OnFilePrint(); });
    m_commands.On(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    m_commands.On(ID_CURVE_INVERT, [this] { OnCurveInvert(); });
    m_commands.On(ID_CURVE_SHIFT, [this] { OnCurveShift(); });
    m_commands.On(ID_SET_COORDINATES, [this] { OnSetCoordinates(); });
    m_commands.On(ID_VIEW_TOOLBAR, [this] { OnViewToolbar(); });
    m_commands.On(ID_VIEW_STATUS_BAR, [this] { OnViewStatusBar(); });
    m_commands.On(ID_CHANGE_INTERVAL, [this] { OnChangeInterval(); });
    m_commands.On(ID_ONLINE_SUPPORT, [this] { OnOnlineSupport(); });
    // The two update checks differ only in the program they start the updater for; both use the
    // same program folder and prompt.
    m_commands.On(ID_CHECK_ANALYSIS_UPDATE,
                  [this] { StartUpdater(UpdaterProgram::Analysis, m_programFolder, m_prompt); });
    m_commands.On(ID_CHECK_ACQUISITION_UPDATE,
                  [this] { StartUpdater(UpdaterProgram::Acquisition, m_programFolder, m_prompt); });
    m_commands.On(ID_OPTIONS, [this] { OnOptions(); });
    m_commands.On(ID_PAGE_SETUP, [this] { OnPageSetup(); });
    m_commands.On(ID_PRINT_OPTIONS, [this] { OnPrintSetup(); });
    m_commands.On(ID_EXPORT_WORD, [this] { OnExportWord(); });
    m_commands.On(ID_EXPORT_EXCEL, [this] { OnExportExcel(); });

    m_commands.OnUpdate(ID_VIEW_TOOLBAR, [this](CmdUI& ui) {
        // The check follows the bar found first under the shared id.
        ui.SetCheck(m_fileBar != nullptr && !m_fileBar->isHidden() ? 1 : 0);
    });
    // The mark is cleared when the frame has no status bar, as well as when the bar is hidden.
    m_commands.OnUpdate(ID_VIEW_STATUS_BAR, [this](CmdUI& ui) {
        ui.SetCheck(statusBar() != nullptr && !statusBar()->isHidden() ? 1 : 0);
    });
}

// The result is whatever the command table's Execute returns for this id.
bool CMainFrame::OnCommand(int id) {
    return m_commands.Execute(id);
}

bool CMainFrame::OnUpdateCommand(CmdUI& ui) {
    return m_commands.Update(ui);
}

bool CMainFrame::HasCommand(int id) const {
    return m_commands.HasCommand(id);
}

void CMainFrame::OnFitWindow() {
    if (m_curvePane != nullptr) {
        // Nothing happens without a curve pane; with one, the scale 0.0 goes straight to its view.
        m_curvePane->View().SetDisplayScale(0.0);
    }
}

void CMainFrame::OnFilePrint() {
    // The commit runs even when there is no table pane to print from.
    CommitBeforeReport();
    if (m_tablePane != nullptr) {
        m_tablePane->DoFilePrint();
    }
}

void CMainFrame::OnFilePrintPreview() {
    CommitBeforeReport();
    if (m_tablePane != nullptr) {
        m_tablePane->DoFilePrintPreview();
    }
}

namespace {

// The visible page of the curve pane, whichever pane has the focus.
CImage* VisibleCurve(CurvePaneWidget* pane) {
    // A null pane gives a null page, so each curve command below then does nothing past its own
    // first step.
    return pane != nullptr ? pane->View().GetActiveView() : nullptr;
}

} // namespace

void CMainFrame::OnCurveInvert() {
    // Editing is finished before the visible curve changes; OnSetCoordinates skips this step.
    FinishEditing();
    if (CImage* view = VisibleCurve(m_curvePane)) {
        view->DoCurveInvert();
    }
}

void CMainFrame::OnCurveShift() {
    FinishEditing();
    if (CImage* view = VisibleCurve(m_curvePane)) {
        view->DoCurveShift();
    }
}

void CMainFrame::OnSetCoordinates() {
    if (CImage* view = VisibleCurve(m_curvePane)) {
        view->DoSetCoordinates();
    }
}

void CMainFrame::OnViewToolbar() {
    // Both bars share the command's id: each turns over on its own.
    for (QToolBar* bar : {m_fileBar, m_curveBar}) {
        if (bar != nullptr) {
            // isHidden() true gives setVisible(true), so a hidden bar is shown and a shown one
            // hidden.
            bar->setVisible(bar->isHidden());
        }
    }
}

void CMainFrame::OnViewStatusBar() {
    if (QStatusBar* bar = statusBar()) {
        bar->setVisible(bar->isHidden());
    }
}

void CMainFrame::OnChangeInterval() {
    FinishEditing();
    // The gap dialog runs as a callback inside ChangeIntervals; a false result leaves the document
    // as it was, with no recalculation, no modified flag and no view update.
    if (!ChangeIntervals(m_doc, [this] { return m_readingDialogs->ChangeGap(m_doc); })) {
        return;
    }
    // Reading times are recalculated before the views hear kHintDataChanged, so any view that
    // redraws on that hint already sees the new times.
    m_doc.RecalcReadingTimes();
    m_doc.SetModifiedFlag(true);
    m_doc.UpdateAllViews(nullptr, kHintDataChanged, nullptr);
}

void CMainFrame::OnOnlineSupport() {
    // The result is ignored, as the command always did.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(HomePageAddress())));
}

void CMainFrame::OnOptions() {
    // The options, page setup and print options commands differ only in the group passed here.
    RunOptions(kStartNone);
}

void CMainFrame::OnPageSetup() {
    RunOptions(kStartPageSetup);
}

void CMainFrame::OnPrintSetup() {
    RunOptions(kStartPrintOptions);
}

void CMainFrame::RunOptions(int startGroup) {
    FinishEditing();
    // The colour chooser lives on the stack, so it exists only for the length of this call.
    QtColorChooser colors(this);
    OptionDialogEnv env{m_doc, *this, m_prompt, m_fileDialogs, colors, &m_profile, this, {}};
    if (m_curvePane != nullptr) {
        CDownView* pane = &m_curvePane->View();
        // Without a curve pane the callback stays as the {} in env left it.
        env.redrawCurvePage = [pane] { pane->RedrawActivePage(); };
    }
    RunOptionDialog(env, startGroup);
}

namespace {

ExportCommandEnv ExportEnv(CTarnDoc& doc, Prompt& prompt, FileDialogs& dialogs, QWidget* parent,
                           TablePaneWidget* tables, CurvePaneWidget* curves) {
    // A null table pane gives a null tables view, and a null curve pane leaves qs, slgt and slgq
    // as the ExportCommandEnv constructor set them.
    ExportCommandEnv env(doc, prompt, dialogs);
    env.parent = parent;
    env.tables = tables != nullptr ? &tables->View() : nullptr;
    if (curves != nullptr) {
        CDownView& pane = curves->View();
        env.qs = pane.GetQs();
        env.slgt = pane.GetSlgt();
        env.slgq = pane.GetSlgQ();
    }
    return env;
}

} // namespace

void CMainFrame::OnExportWord() {
    CommitBeforeReport();
    // The kpx:: qualifier selects the free function; unqualified, the name would find this member
    // first and call itself.
    kpx::OnExportWord(ExportEnv(m_doc, m_prompt, m_fileDialogs, this, m_tablePane, m_curvePane));
}

void CMainFrame::OnExportExcel() {
    CommitBeforeReport();
    kpx::OnExportExcel(ExportEnv(m_doc, m_prompt, m_fileDialogs, this, m_tablePane, m_curvePane));
}

} // namespace kpx
