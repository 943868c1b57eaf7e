// COptionDialog without Qt: the working and saved records, the start group, the tree's page
// switching, Preview, OK and Cancel, the caption bar and the thumbnail. Its window
// (options/qt/option_dialog_widget.h) shows the tree, the pages and the buttons.
#pragma once

#include <functional>
#include <string>

#include "options/option_page.h"
#include "options/option_tree.h"
#include "platform/dc_types.h"
#include "record/settings_records.h"

namespace kpx {

class CTarnDoc;
class Frame;

// What the dialog works with besides its window.
struct OptionDialogServices {
    CTarnDoc* document = nullptr;
    Frame* frame = nullptr;
    Prompt* prompt = nullptr;
    FileDialogs* fileDialogs = nullptr;
    ColorChooser* colorChooser = nullptr;
    const ProfileStore* profile = nullptr;
    // The curve pane's CDownView::RedrawActivePage.
    std::function<void()> redrawCurvePage;
};

// What the dialog asks of its window.
class OptionDialogWindow {
public:
    virtual ~OptionDialogWindow() = default;
    // Makes the eleven pages as hidden children in OptionPageId order; each initialises from
    // the working records as it is made.
    virtual void CreatePages() = 0;
    // Inserts the thirteen items of kOptionTree.
    virtual void InsertTreeItems() = 0;
    // Moves every page onto the page area (kPageAreaRect) and repaints it, still hidden.
    virtual void PlacePages() = 0;
    // Selects an item (which reports OnSelChanging and OnSelChanged), expanding it first when
    // asked.
    virtual void SelectItem(OptionItemId item, bool expand) = 0;
    virtual void ShowPage(OptionPageId page, bool show) = 0;
    virtual void EnablePreview(bool enable) = 0;
    // Repaints the caption bar at once.
    virtual void RedrawCaption() = 0;
    // The focused box of the page in front, committed as leaving it would; false if refused.
    virtual bool CommitFocusedBox() = 0;
    virtual void EndDialog(int result) = 0;
};

class COptionDialog : public OptionPageHost {
public:
    explicit COptionDialog(OptionDialogServices services);

    void SetWindow(OptionDialogWindow* window) { m_window = window; }

    // 0 none, 1 graph style, 2 page setup, 3 print options (OptionStartGroup).
    int m_nStartPage = 0;

    void OnInitDialog();
    // The tree's notifications; both let the change happen.
    void OnSelChanging(OptionItemId oldItem);
    void OnSelChanged(OptionItemId newItem);
    void OnPreview();
    // OK by the button or Enter first commits the focused box; a refusal keeps the dialog open.
    void OnOK() override;
    void OnCancel();
    // The separator and the caption bar.
    void OnPaint(Dc& dc) const;
    // The caption bar alone (what the tree's change redraws).
    void DrawCaption(Dc& dc) const;

    bool IsInitialised() const { return m_initialised; }
    OptionItemId SelectedItem() const { return m_selected; }
    // Whether Preview acts on the selection: an item whose parent is "图形样式".
    bool PreviewApplies() const;
    const GRAPH_SETTINGS& SavedGraphSettings() const { return m_savedGraph; }
    CTarnDoc* Document() const { return m_services.document; }

    // The dialog's font: 9-point "宋体".
    static LogFont DialogFont();

    // OptionPageHost
    GRAPH_SETTINGS& GetGraphSettings() override { return m_graph; }
    PAGE_SETUP& GetPageSetup() override { return m_page; }
    PRINT_OPTIONS& GetPrintOptions() override { return m_print; }
    FOLDER_PATHS& GetFolders() override { return m_folders; }
    int& ExtendedDisplayCheck() override { return m_extendedCheck; }
    void DrawPagePreview(Dc& dc, const Rect& area) const override;
    Prompt& GetPrompt() override;
    FileDialogs& GetFileDialogs() override;
    ColorChooser& GetColorChooser() override;
    const ProfileStore* GetProfile() const override { return m_services.profile; }
    std::string ProgramFolder() const override;
    BoxCheckState& BoxChecks() override { return m_boxChecks; }

private:
    OptionDialogServices m_services;
    OptionDialogWindow* m_window = nullptr;
    OptionItemId m_selected = kNoItem;
    GRAPH_SETTINGS m_graph;      // working
    GRAPH_SETTINGS m_savedGraph; // the document's when the dialog opened
    PAGE_SETUP m_page;
    PRINT_OPTIONS m_print;
    FOLDER_PATHS m_folders;
    int m_extendedCheck = 0;
    bool m_initialised = false;
    BoxCheckState m_boxChecks;
};

} // namespace kpx
