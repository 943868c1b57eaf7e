// CMainFrame: the one main window: the curve pane on the left, the table pane above the
// parameter pane on the right, two toolbars, the zoom box, the status bar, its placement in
// the profile, and the commands that belong to no single view.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "platform/command.h"
#include "platform/frame.h"
#include "shell/frame_placement.h"

class QMenu;
class QSplitter;
class QToolBar;

namespace kpx {

class CTarnApp;
class CTarnDoc;
class CUpView;
class CurvePaneWidget;
class DocCommandTarget;
class FileDialogs;
class MainStatusBar;
class PaneReportCurves;
class ProfileStore;
class Prompt;
class QtCommandBinder;
class QtCurveDialogs;
class QtReadingEditDialogs;
class TablePaneWidget;
class ZoomComboBox;

// The desktop as the primary screen shows it now.
ScreenMetrics CurrentScreenMetrics();

class CMainFrame : public QMainWindow, public Frame, public CmdTarget {
    Q_OBJECT
public:
    // app: the last link of the command chain, which also opens files and asks to save.
    CMainFrame(CTarnApp& app, CTarnDoc& doc, ProfileStore& profile, Prompt& prompt,
               FileDialogs& fileDialogs);
    ~CMainFrame() override;

    // Placement, panes, bars and the splash, in the framework's order; false when a pane
    // cannot be made. quiet: a run without a window (no splash, no shown bars' checks).
    bool Create(bool quiet = false);
    // Shows the window with the show command the placement gave.
    void ShowWithPlacement();
    // The placement without stored keys: the whole frame, title bar and borders included,
    // within workArea (the frame's own margins once it is shown, an estimate before).
    void PlaceByDefault(const Rect& workArea);

    // --- the panes ---
    CurvePaneWidget* GetCurvePane() const { return m_curvePane; }
    TablePaneWidget* GetTablePane() const { return m_tablePane; }
    CUpView* GetParamPane() const { return m_upView; }
    QSplitter* OuterSplitter() const { return m_outer; }
    QSplitter* InnerSplitter() const { return m_inner; }
    QToolBar* FileToolBar() const { return m_fileBar; }
    QToolBar* CurveToolBar() const { return m_curveBar; }
    ZoomComboBox* ZoomBox() const { return m_zoom; }
    MainStatusBar* StatusBar() const { return m_status; }
    QtCommandBinder& Binder() const { return *m_binder; }
    CommandRouter& Router() { return m_router; }
    // The pane view that last held the focus (its command target); null for none or a view
    // without commands.
    CmdTarget* ActiveCommandTarget() const { return m_activeTarget; }
    const FramePlacement& Placement() const { return m_placement; }

    // What close writes: the placement and the four pane sizes.
    FrameState CurrentState() const;
    // Lets the focused field finish its edit before a command reads or replaces the test.
    void FinishEditing();
    // Before a report is made from the test: the focused field finishes and the forms write
    // what they hold, so the pages show what the user sees.
    void CommitBeforeReport();
    // The title: the document's name, a dash and the program's title.
    void UpdateFrameTitle();
    // The File menu's recent files as the application's list holds them.
    void RefreshRecentMenu();
    DocCommandTarget& DocTarget() const { return *m_docTarget; }
    // The reading-edit dialogs of the tables, the curves and the frame.
    QtReadingEditDialogs& ReadingDialogs() const { return *m_readingDialogs; }

    // WM_USER+101: 1, 3 and 4 reach the table pane, anything else does nothing. Returns 1.
    int OnTableMessage(int wParam, int lParam);
    // The zoom box's choice: the curve pane's display scale.
    void OnZoomChange(double factor);

    // --- Frame ---
    void ShowTable(int request, int channels) override;
    void EnableMenuItem(int commandId, bool enabled) override;
    void SetStatusText(int pane, std::string_view text) override;
    std::string ProgramFolder() const override { return m_programFolder; }
    void AddToRecentFileList(std::string_view path) override;
    void ShowPaneMenu(int menuId, bool show) override;
    void OpenOptionsDialog(int page) override;
    void SetZoomText(double factor) override;
    void SetActiveCommandTarget(CmdTarget* target) override;

    // --- CmdTarget: the frame's commands (main_frame_commands.cpp) ---
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;
    bool HasCommand(int id) const override;

    // The bars' row has no menu of its own (the bars have no names to list): "工具栏" in
    // "查看" shows and hides them.
    QMenu* createPopupMenu() override { return nullptr; }

    // The table pane's first height in a window of this height.
    static int FittedTableHeight(int tableHeight, int windowHeight);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PreCreateWindow();
    bool OnCreateClient();
    void OnCreate(bool quiet);
    void BuildCommands();
    // The active view, the document, the frame, the application.
    std::vector<CmdTarget*> CommandChain();
    void OnFocusChanged(QWidget* old, QWidget* now);
    // A table's context menu at a screen point; its command goes the normal route.
    void TrackTableMenu(int menuId, Point screen);

    // Commands (main_frame_commands.cpp).
    void OnFitWindow();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnCurveInvert();
    void OnCurveShift();
    void OnSetCoordinates();
    void OnViewToolbar();
    void OnViewStatusBar();
    void OnChangeInterval();
    void OnOnlineSupport();
    // The options dialog: "常规", the page setup group, the print options group.
    void OnOptions();
    void OnPageSetup();
    void OnPrintSetup();
    // A fresh options dialog for one modal run on a start group (OptionStartGroup).
    void RunOptions(int startGroup);
    void OnExportWord();
    void OnExportExcel();

    CTarnApp& m_app;
    CTarnDoc& m_doc;
    ProfileStore& m_profile;
    Prompt& m_prompt;
    FileDialogs& m_fileDialogs;
    CommandRouter m_router;
    CommandMap m_commands;
    std::unique_ptr<QtCommandBinder> m_binder;
    std::unique_ptr<QtReadingEditDialogs> m_readingDialogs;
    std::unique_ptr<QtCurveDialogs> m_curveDialogs;
    std::unique_ptr<PaneReportCurves> m_reportCurves;
    std::unique_ptr<DocCommandTarget> m_docTarget;

    FramePlacement m_placement;
    QSplitter* m_outer = nullptr;
    QSplitter* m_inner = nullptr;
    CurvePaneWidget* m_curvePane = nullptr;
    TablePaneWidget* m_tablePane = nullptr;
    CUpView* m_upView = nullptr;
    QToolBar* m_fileBar = nullptr;
    QToolBar* m_curveBar = nullptr;
    ZoomComboBox* m_zoom = nullptr;
    MainStatusBar* m_status = nullptr;
    CmdTarget* m_activeTarget = nullptr;
    bool m_tableActive = false;
    bool m_defaultPlacement = false; // checked again once the frame's margins are known
    std::string m_programFolder;
};

} // namespace kpx
