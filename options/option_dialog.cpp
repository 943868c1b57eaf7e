// The options dialog's logic.
#include "options/option_dialog.h"

#include <utility>

#include "options/caption_bar.h"
#include "options/color_chooser.h"
#include "options/dialog_units.h"
#include "options/preview_thumbnail.h"
#include "platform/file_dialog.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

namespace {

// These are the fallbacks that GetPrompt, GetFileDialogs and GetColorChooser return when the
// matching service pointer is null.
SilentPrompt g_silentPrompt;
ScriptedFileDialogs g_noFileDialogs;
ScriptedColorChooser g_noColorChooser;

} // namespace

COptionDialog::COptionDialog(OptionDialogServices services) : m_services(std::move(services)) {}

LogFont COptionDialog::DialogFont() {
    return MakeFont(-12, FW_NORMAL, "宋体");
}

void COptionDialog::OnInitDialog() {
    // Without a document the working records keep their default-constructed values.
    if (CTarnDoc* doc = m_services.document) {
        m_savedGraph = doc->GetGraphSettings();
        m_page = doc->GetPageSetup();
        m_print = doc->GetPrintOptions();
        m_folders = doc->GetFolders();
    }
    // The working graph starts as a copy of the saved one, so Cancel can put the opening values
    // back after Preview.
    m_graph = m_savedGraph;
    m_extendedCheck = g_bExtendedDisplay;
    if (m_window != nullptr) {
        // The pages are created after the working records are filled, because each page reads them
        // as it is made.
        m_window->CreatePages();
        m_window->InsertTreeItems();
        m_window->PlacePages();
    }
    // This is set only after the pages and items exist. Selection notifications raised during
    // creation therefore show no page, while the ones from SelectItem below do.
    m_initialised = true;
    if (m_window == nullptr) {
        return;
    }
    // Example: m_nStartPage 2 expands and selects kItemPageGroup. The value 0, or any unknown
    // value, selects kItemGeneral without expanding it.
    const OptionItemId group = StartGroupItem(m_nStartPage);
    if (group != kNoItem) {
        m_window->SelectItem(group, true);
    } else {
        // The tree selects its first item when it takes the focus; a Qt tree does not.
        m_window->SelectItem(kItemGeneral, false);
    }
}

void COptionDialog::OnSelChanging(OptionItemId oldItem) {
    if (m_initialised && oldItem != kNoItem && m_window != nullptr) {
        m_window->ShowPage(kOptionTree[oldItem].page, false);
    }
}

void COptionDialog::OnSelChanged(OptionItemId newItem) {
    // The selection is recorded even before initialisation, so that PreviewApplies and the caption
    // use it.
    m_selected = newItem;
    if (!m_initialised || newItem == kNoItem || m_window == nullptr) {
        return;
    }
    m_window->ShowPage(kOptionTree[newItem].page, true);
    m_window->RedrawCaption();
    // Preview is enabled only under "图形样式"; the group item itself has parent kNoItem and does not
    // qualify.
    m_window->EnablePreview(PreviewApplies());
}

bool COptionDialog::PreviewApplies() const {
    // Example: kItemCoord has parent kItemGraphGroup, so the result is true; kItemPaper gives
    // false.
    return m_selected != kNoItem && kOptionTree[m_selected].parent == kItemGraphGroup;
}

void COptionDialog::OnPreview() {
    if (!PreviewApplies() || m_services.document == nullptr) {
        return;
    }
    // Preview writes only the working graph settings into the document; Cancel restores
    // m_savedGraph.
    m_services.document->SetGraphSettings(m_graph);
    if (m_services.redrawCurvePage) {
        m_services.redrawCurvePage();
    }
}

void COptionDialog::OnOK() {
    // A refused commit returns early, so nothing reaches the document and the dialog stays open.
    if (m_window != nullptr && !m_window->CommitFocusedBox()) {
        return;
    }
    // The switch first, so that the views and the summary request see it.
    g_bExtendedDisplay = m_extendedCheck;
    // All four working records are written before one kHintDataChanged update goes to all views.
    if (CTarnDoc* doc = m_services.document) {
        doc->SetGraphSettings(m_graph);
        doc->SetPageSetup(m_page);
        doc->SetPrintOptions(m_print);
        doc->SetFolders(m_folders);
        doc->UpdateAllViews(nullptr, kHintDataChanged, nullptr);
    }
    if (m_services.frame != nullptr) {
        // The summary-table request is sent even when there is no document.
        m_services.frame->ShowTable(kShowSummaryTable, 0);
    }
    if (m_window != nullptr) {
        m_window->EndDialog(IDOK);
    }
}

void COptionDialog::OnCancel() {
    if (CTarnDoc* doc = m_services.document) {
        // Only the graph settings are restored, since Preview is the only path by which working
        // records reach the document before OK.
        doc->SetGraphSettings(m_savedGraph);
        doc->UpdateAllViews(nullptr, kHintDataChanged, nullptr);
    }
    if (m_window != nullptr) {
        m_window->EndDialog(IDCANCEL);
    }
}

void COptionDialog::DrawCaption(Dc& dc) const {
    const std::string_view text =
        m_selected != kNoItem ? kOptionTree[m_selected].text : std::string_view{};
    DrawCaptionBar(dc, CaptionBarRect(kTreeRect, kPageAreaRect), text, DialogFont());
}

void COptionDialog::OnPaint(Dc& dc) const {
    DrawDialogSeparator(dc, kTreeRect, kPageAreaRect);
    DrawCaption(dc);
}

void COptionDialog::DrawPagePreview(Dc& dc, const Rect& area) const {
    kpx::DrawPagePreview(dc, area, m_page, m_print);
}

Prompt& COptionDialog::GetPrompt() {
    return m_services.prompt != nullptr ? *m_services.prompt : g_silentPrompt;
}

FileDialogs& COptionDialog::GetFileDialogs() {
    return m_services.fileDialogs != nullptr ? *m_services.fileDialogs : g_noFileDialogs;
}

ColorChooser& COptionDialog::GetColorChooser() {
    return m_services.colorChooser != nullptr ? *m_services.colorChooser : g_noColorChooser;
}

std::string COptionDialog::ProgramFolder() const {
    // Without a frame the program folder is empty.
    return m_services.frame != nullptr ? m_services.frame->ProgramFolder() : std::string{};
}

} // namespace kpx
