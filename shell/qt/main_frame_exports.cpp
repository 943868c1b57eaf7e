// The main frame's two exports: the Word report and the spreadsheet file.
#include "curves/down_view.h"
#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "curves/ui/curve_pane_widget.h"
#include "exchange/qt/word_export_command.h"
#include "shell/qt/main_frame.h"
#include "tables/ui/table_pane_widget.h"

namespace kpx {

namespace {

ExportCommandEnv ExportEnv(CTarnDoc& doc, Prompt& prompt, FileDialogs& dialogs, QWidget* parent,
                           TablePaneWidget* tables, CurvePaneWidget* curves) {
    // A null table pane gives a null tables view, and a null curve pane leaves the three curve
    // views as the constructor set them.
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
    FinishEditing();
    // The kpx:: qualifier is needed because the member has the same name and would otherwise hide
    // the free function.
    kpx::OnExportWord(ExportEnv(m_doc, m_prompt, m_fileDialogs, this, m_tablePane, m_curvePane));
}

void CMainFrame::OnExportExcel() {
    FinishEditing();
    kpx::OnExportExcel(ExportEnv(m_doc, m_prompt, m_fileDialogs, this, m_tablePane, m_curvePane));
}

} // namespace kpx
