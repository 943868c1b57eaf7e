// The main window's creation, placement, panes, bars, close and the document's requests.
#include "shell/qt/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <functional>

#include "curves/down_view.h"
#include "curves/qt/curve_pane_widget.h"
#include "curves/qt/qt_curve_dialogs.h"
#include "curves/qt/qt_reading_edit_dialogs.h"
#include "forms/qt/up_view.h"
#include "platform/command_ids.h"
#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/qt/qt_command_binder.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "resources/kpx_menus.h"
#include "resources/kpx_prompts.h"
#include "resources/kpx_toolbars.h"
#include "shell/qt/app_title.h"
#include "shell/qt/doc_command_target.h"
#include "shell/qt/enhance_toolbar.h"
#include "shell/qt/focused_editor.h"
#include "shell/qt/main_frame_status.h"
#include "shell/qt/shell_images.h"
#include "shell/qt/splash_wnd.h"
#include "shell/qt/tarn_app.h"
#include "shell/qt/zoom_combo.h"
#include "tables/pane_report_curves.h"
#include "tables/qt/table_pane_widget.h"

namespace kpx {

namespace {

Rect RectOf(const QRect& r) {
    // Gives exclusive right and bottom edges: a 100-wide QRect at x 0 yields right 100, where
    // QRect::right() would give 99.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Title bar and borders of a usual window manager, until the frame is shown and knows its own.
constexpr FrameMargins kEstimatedFrame{8, 40, 8, 8};

// Calls back once, at the first exposure of a window, when the window manager has framed it.
class FirstExposure : public QObject {
public:
    // Parented to the window, so it is deleted with the window even if no exposure ever comes.
    FirstExposure(QWindow* window, std::function<void()> then)
        : QObject(window), m_then(std::move(then)) {
        window->installEventFilter(this);
    }
    // The callback is moved out and cleared before it runs, so a further Expose event, including
    // one caused by the callback's own move, cannot call it twice. deleteLater waits until the
    // filter has returned. The filter always returns false, so the window still handles every
    // event itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_then && event->type() == QEvent::Expose &&
            static_cast<QWindow*>(watched)->isExposed()) {
            const std::function<void()> then = std::move(m_then);
            m_then = nullptr;
            deleteLater();
            then();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

// With no primary screen, the default-constructed metrics are returned. The screen width and
// height are right()+1 and bottom()+1, the exclusive far edges, which equal the size only for a
// screen at the origin. The icon size falls back to 32 when the style gives none. Every screen's
// rectangle is listed.
ScreenMetrics CurrentScreenMetrics() {
    ScreenMetrics metrics;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return metrics;
    }
    metrics.workArea = RectOf(primary->availableGeometry());
    metrics.screenWidth = primary->geometry().right() + 1;
    metrics.screenHeight = primary->geometry().bottom() + 1;
    const int icon = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    metrics.iconWidth = icon > 0 ? icon : 32;
    metrics.iconHeight = metrics.iconWidth;
    for (QScreen* screen : QGuiApplication::screens()) {
        metrics.screens.push_back(RectOf(screen->geometry()));
    }
    return metrics;
}

// m_router calls CommandChain on each use, so it always sees the current active target. The dialog
// helpers are made before the document target, which receives m_curveDialogs; the panes come
// later, in Create.
CMainFrame::CMainFrame(CTarnApp& app, CTarnDoc& doc, ProfileStore& profile, Prompt& prompt,
                       FileDialogs& fileDialogs)
    : m_app(app), m_doc(doc), m_profile(profile), m_prompt(prompt), m_fileDialogs(fileDialogs),
      m_router([this] { return CommandChain(); }) {
    setObjectName(QStringLiteral("main_frame"));
    m_programFolder = kpx::ProgramFolder();
    m_readingDialogs = std::make_unique<QtReadingEditDialogs>(this, prompt);
    m_curveDialogs = std::make_unique<QtCurveDialogs>(this, prompt);
    m_docTarget = std::make_unique<DocCommandTarget>(*this, doc, profile, prompt, *m_curveDialogs);
    BuildCommands();
}

// The splitter and its panes are deleted in the body, while the dialogs, report curves and
// document target still exist. QObject's deletion of children would otherwise run only after those
// members were gone. Disconnecting focusChanged keeps OnFocusChanged from running during the
// teardown.
CMainFrame::~CMainFrame() {
    // The panes leave the document before it goes; their views unregister themselves.
    m_doc.SetFrame(nullptr);
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    delete m_outer;
    m_outer = nullptr;
}

// The routing order: the active pane view (which may be null), the document's target, the frame,
// then the application.
std::vector<CmdTarget*> CMainFrame::CommandChain() {
    return {m_activeTarget, m_docTarget.get(), this, &m_app};
}

// The panes must be made before OnCreate builds bars and status. If a pane fails, Create stops and
// returns false, and the window stays placed and titled but empty.
bool CMainFrame::Create(bool quiet) {
    PreCreateWindow();
    if (!OnCreateClient()) {
        return false;
    }
    OnCreate(quiet);
    return true;
}

// A stored rectangle is applied as it stands. Otherwise the default is used and m_defaultPlacement
// marks it, so ShowWithPlacement can check it again once the real frame is known.
void CMainFrame::PreCreateWindow() {
    m_placement = ReadFramePlacement(m_profile, CurrentScreenMetrics());
    if (m_placement.hasRect) {
        const Rect& r = m_placement.rect;
        setGeometry(r.left, r.top, r.Width(), r.Height());
    } else {
        m_defaultPlacement = true;
        PlaceByDefault(CurrentScreenMetrics().workArea);
    }
    UpdateFrameTitle();
}

void CMainFrame::PlaceByDefault(const Rect& workArea) {
    // The margins are the difference between the frame and the client geometry. Before the window
    // is shown, or while the two geometries are still equal, the estimate of 8, 40, 8 and 8 is
    // used instead.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    FrameMargins margins{inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    if (!isVisible() || outer == inner) {
        margins = kEstimatedFrame;
    }
    const Rect client = DefaultClientRect(workArea, margins);
    setGeometry(client.left, client.top, client.Width(), client.Height());
}

// Returns false as soon as a pane fails, leaving what was already made as children of the frame,
// without linking the document.
bool CMainFrame::OnCreateClient() {
    m_outer = new QSplitter(Qt::Horizontal, this);
    m_outer->setObjectName(QStringLiteral("splitter_59648"));
    m_outer->setChildrenCollapsible(false);
    const PaneSizes sizes = ReadPaneSizes(m_profile, width());

    // The curve pane; its views join the document first.
    CurveContext curves(m_doc);
    curves.frame = this;
    curves.prompt = &m_prompt;
    curves.dialogs = m_readingDialogs.get();
    curves.curveDialogs = m_curveDialogs.get();
    curves.fileDialogs = &m_fileDialogs;
    m_curvePane = new CurvePaneWidget(curves, m_outer);
    if (!m_curvePane->IsCreated()) {
        return false;
    }
    m_curvePane->SetRouter(&m_router);

    m_inner = new QSplitter(Qt::Vertical, m_outer);
    m_inner->setChildrenCollapsible(false);
    TableContext tables(m_doc);
    tables.frame = this;
    tables.prompt = &m_prompt;
    tables.dialogs = m_readingDialogs.get();
    m_tablePane = new TablePaneWidget(tables, m_inner);
    if (!m_tablePane->IsCreated()) {
        return false;
    }
    // The report curves read the curve pane's view, so they are created only after that pane
    // exists; the frame owns them and the table view borrows them.
    m_reportCurves = std::make_unique<PaneReportCurves>(m_curvePane->View());
    m_tablePane->View().SetReportCurves(m_reportCurves.get());
    m_tablePane->SetContextMenuHandler(
        [this](int menuId, Point screen) { TrackTableMenu(menuId, screen); });
    m_upView = new CUpView(m_doc, m_prompt, m_inner);

    // Static splitters: a resized window changes the right column and the parameter pane.
    m_outer->setStretchFactor(0, 0);
    m_outer->setStretchFactor(1, 1);
    m_inner->setStretchFactor(0, 0);
    m_inner->setStretchFactor(1, 1);
    // The right column gets the rest of the width, never less than 0. For example, width 1000 and
    // curveWidth 400 give {400, 600}.
    m_outer->setSizes({sizes.curveWidth, std::max(0, width() - sizes.curveWidth)});
    const int tableHeight = FittedTableHeight(sizes.tableHeight, height());
    m_inner->setSizes({tableHeight, std::max(0, height() - tableHeight)});
    setCentralWidget(m_outer);

    // The document learns of the frame only once every pane exists. The focus hook then keeps the
    // active pane current.
    m_doc.SetFrame(this);
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
    return true;
}

void CMainFrame::OnCreate(bool quiet) {
    m_binder = std::make_unique<QtCommandBinder>(m_router, this);
    // The status-bar prompt is only the status part of each command's prompt text; tips come from
    // their own table.
    m_binder->SetPrompts(
        [](int id) { return std::string(SplitPrompt(CommandPromptText(id)).status); },
        [](int id) { return CommandTipText(id); });
    m_binder->BuildMenuBar(menuBar(), MainMenu());
    m_binder->InstallAccelerators(MainAccelerators());
    // Runs only once the binder exists, because RefreshRecentMenu sets nothing while m_binder is
    // null.
    RefreshRecentMenu();

    m_fileBar = m_binder->BuildToolBar(FileToolbar(), this, ToolbarIcon);
    m_curveBar = m_binder->BuildToolBar(CurveToolbar(), this, ToolbarIcon);
    for (QToolBar* bar : {m_fileBar, m_curveBar}) {
        // Both bars get the same object name, built from ID_VIEW_TOOLBAR.
        bar->setObjectName(QStringLiteral("toolbar_%1").arg(ID_VIEW_TOOLBAR));
        bar->setIconSize(QSize(21, 20));
        ApplyEnhancedLook(bar);
        // Side by side on the top row.
        addToolBar(Qt::TopToolBarArea, bar);
    }
    // The zoom box can be missing, so every later use checks for null. It starts at the document's
    // display scale and drives the curve pane through OnZoomChange.
    m_zoom = InsertZoomCombo(m_curveBar, m_binder->ToolbarAction(ID_ZOOM_BOX));
    if (m_zoom != nullptr) {
        m_zoom->SetZoom(m_doc.GetGraphSettings().displayScale);
        connect(m_zoom, &ZoomComboBox::zoomChosen, this, &CMainFrame::OnZoomChange);
    }

    m_status = new MainStatusBar(this);
    setStatusBar(m_status);
    setAcceptDrops(true);
    m_binder->StartIdleUpdates();

    // The window first, then the splash above it: the boxes of the first open appear over the
    // window, and the splash is not hidden behind it.
    if (!quiet) {
        // A quiet run never shows the window or the splash, so no placement recheck is set up
        // either.
        ShowWithPlacement();
        CSplashWnd::ShowSplashWindow(this, m_programFolder);
    }
}

void CMainFrame::RefreshRecentMenu() {
    // Rebuilt in full from the application's list each time, one text per path.
    std::vector<std::string> texts;
    const RecentFileList& recent = m_app.RecentFiles();
    for (std::size_t i = 0; i < recent.Paths().size(); ++i) {
        texts.push_back(recent.MenuText(i));
    }
    if (m_binder) {
        m_binder->SetRecentFiles(texts);
    }
}

void CMainFrame::ShowWithPlacement() {
    switch (m_placement.showCommand) {
    case SW_SHOWMAXIMIZED:
        showMaximized();
        break;
    case SW_SHOWMINIMIZED:
        showMinimized();
        break;
    default:
        show();
        break;
    }
    // The estimate of the frame may have been short: once framed, the whole frame must fit.
    if (m_defaultPlacement && windowHandle() != nullptr) {
        m_defaultPlacement = false;
        const QSize placed = size();
        // The watcher belongs to the window handle and deletes itself after its single call.
        new FirstExposure(windowHandle(), [this, placed] {
            // Unless it has been sized or sent to another screen meanwhile.
            if (size() != placed || screen() != QGuiApplication::primaryScreen() ||
                windowState() != Qt::WindowNoState) {
                return;
            }
            const Rect area = CurrentScreenMetrics().workArea;
            const QRect work(area.left, area.top, area.Width(), area.Height());
            // Only a framed window that sticks out of the work area is placed again, now with its
            // real margins.
            if (!work.contains(frameGeometry())) {
                PlaceByDefault(area);
            }
        });
    }
}

FrameState CMainFrame::CurrentState() const {
    // The defaults stand for a normal window; pane sizes keep their defaults when a pane was never
    // made.
    FrameState state;
    if (isMaximized()) {
        state.showCommand = SW_SHOWMAXIMIZED;
    } else if (isMinimized()) {
        state.showCommand = SW_SHOWMINIMIZED;
    }
    // The normal rectangle, also while maximised or minimised; the one setGeometry restores.
    const QRect normal = (isMaximized() || isMinimized()) && normalGeometry().isValid()
                             ? normalGeometry()
                             : geometry();
    state.normalRect = RectOf(normal);
    if (m_curvePane != nullptr) {
        state.curveWidth = m_curvePane->width();
        state.curveHeight = m_curvePane->height();
    }
    if (m_tablePane != nullptr) {
        state.tableWidth = m_tablePane->width();
        state.tableHeight = m_tablePane->height();
    }
    return state;
}

void CMainFrame::FinishEditing() {
    FinishFocusedEditor(this);
}

void CMainFrame::CommitBeforeReport() {
    FinishEditing();
    // Passing no sender sends kHintCommitForms to every view, so the forms write their values into
    // the document.
    m_doc.UpdateAllViews(nullptr, kHintCommitForms, nullptr);
}

void CMainFrame::UpdateFrameTitle() {
    std::string title = m_doc.GetTitle();
    // An unnamed document shows as 无标题, for example "无标题 - " followed by kFrameTitle.
    if (title.empty()) {
        title = "无标题";
    }
    title += " - ";
    title += kFrameTitle;
    setWindowTitle(QString::fromStdString(title));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Written first: the save question may still keep the window open.
    WriteFrameState(m_profile, CurrentState(), CurrentScreenMetrics());
    FinishEditing();
    // When the user cancels the save question, the close is refused; the state written above stays
    // written.
    if (!m_app.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted as soon as one URL is a local file; other URLs are dropped silently in
    // dropEvent.
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            // encodeName turns the path into the local file-name bytes that the document's
            // std::string paths use.
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    event->acceptProposedAction();
    activateWindow();
    // The edit is finished before any open replaces what the fields show.
    FinishEditing();
    // As the framework does: each file through the document, with its header check.
    for (const std::string& path : paths) {
        m_app.OpenDocumentFile(path);
    }
}

// --- the active view ---

void CMainFrame::OnFocusChanged(QWidget* /*old*/, QWidget* now) {
    // Focus changes in other windows, such as dialogs, leave the active target alone.
    if (now == nullptr || (now != this && !isAncestorOf(now))) {
        return;
    }
    const bool inTables = m_tablePane != nullptr && m_tablePane->isAncestorOf(now);
    const bool inParams = m_upView != nullptr && m_upView->isAncestorOf(now);
    const bool inCurves = m_curvePane != nullptr && m_curvePane->isAncestorOf(now);
    if (!inTables && !inParams && !inCurves) {
        return; // a bar or the menu: the last pane stays active
    }
    // The table view hears only about changes in activation, not about every focus move inside it.
    if (inTables != m_tableActive) {
        m_tableActive = inTables;
        m_tablePane->View().OnActivateView(inTables);
    }
    if (inTables) {
        m_activeTarget = &m_tablePane->View();
    } else if (inParams) {
        // The parameter pane has no commands of its own, so focus there removes any active target.
        m_activeTarget = nullptr;
    }
    // In the curve pane the pane names its view (SetActiveCommandTarget).
}

// For example, a table of 400 in a window of 600 leaves room 480. The 80 spare is under 150, so
// the result is min(400, max(100, 240)) = 240. In a window of 900, 380 is spare and 400 stays. In
// a window of 250 the result is 100.
int CMainFrame::FittedTableHeight(int tableHeight, int windowHeight) {
    // A window too short for the table pane's height (a small screen, or a large scale)
    // would leave the parameter forms no room at all: the two share it then.
    constexpr int kBars = 120;      // menu, toolbars and status bar
    constexpr int kFormsRoom = 150; // the forms' strip and a few of their rows
    const int room = windowHeight - kBars;
    if (room - tableHeight >= kFormsRoom) {
        return tableHeight;
    }
    return std::min(tableHeight, std::max(100, room / 2));
}

void CMainFrame::TrackTableMenu(int menuId, Point screen) {
    const MenuData& data = TableContextMenu();
    // Only a menu whose id matches and whose first item is a popup is shown; that popup's items
    // become the menu.
    if (m_binder == nullptr || menuId != data.id || data.items.empty() ||
        data.items[0].kind != MenuItemKind::Popup) {
        return;
    }
    // Owned by the frame, as the menu bar's popups are; its items update before it opens.
    const std::unique_ptr<QMenu> menu(m_binder->BuildMenu(data.items[0].items, this));
    // exec blocks until the menu closes. The unique_ptr then deletes it, so each opening builds a
    // new menu.
    menu->exec(QPoint(screen.x, screen.y));
}

void CMainFrame::SetActiveCommandTarget(CmdTarget* target) {
    // When the curve pane releases its target, the table view keeps its own if it is active, so
    // the table's commands are not lost.
    if (target != nullptr) {
        m_activeTarget = target;
    } else if (m_tablePane == nullptr || m_activeTarget != &m_tablePane->View()) {
        m_activeTarget = nullptr;
    }
}

// --- Frame ---

int CMainFrame::OnTableMessage(int wParam, int lParam) {
    // Requests other than the three table kinds are ignored, and the result is 1 in every case.
    if (m_tablePane != nullptr && (wParam == kShowRawTable || wParam == kShowModificationTable ||
                                   wParam == kShowSummaryTable)) {
        m_tablePane->View().ShowTable(wParam, lParam);
    }
    return 1;
}

void CMainFrame::ShowTable(int request, int channels) {
    OnTableMessage(request, channels);
}

void CMainFrame::EnableMenuItem(int commandId, bool enabled) {
    if (m_binder) {
        // Before OnCreate has made the binder, requests to enable items are dropped.
        m_binder->SetMenuItemEnabled(commandId, enabled);
    }
}

void CMainFrame::SetStatusText(int pane, std::string_view text) {
    if (m_status != nullptr) {
        // Text that arrives before the status bar exists is dropped.
        m_status->SetPaneText(pane, text);
    }
}

void CMainFrame::AddToRecentFileList(std::string_view path) {
    // Stored as an absolute path in the local file-name encoding, so relative paths and absolute
    // paths to the same file fall together.
    const QString full =
        QFileInfo(QFile::decodeName(QByteArray(path.data(), path.size()))).absoluteFilePath();
    m_app.RecentFiles().Add(QFile::encodeName(full).toStdString());
    RefreshRecentMenu();
}

void CMainFrame::ShowPaneMenu(int menuId, bool show) {
    if (!m_binder) {
        return;
    }
    // Hiding needs only the id. Showing needs the popup's data, so an id that PaneMenu does not
    // know is ignored.
    if (!show) {
        m_binder->HidePanePopup(menuId);
    } else if (const MenuData* popup = PaneMenu(menuId)) {
        m_binder->ShowPanePopup(*popup);
    }
}

void CMainFrame::OpenOptionsDialog(int page) {
    // The page number goes straight to RunOptions as its start group.
    RunOptions(page);
}

void CMainFrame::SetZoomText(double factor) {
    // Only the box's text follows the factor; the curve view's scale is set through OnZoomChange.
    if (m_zoom != nullptr) {
        m_zoom->SetZoom(factor);
    }
}

void CMainFrame::OnZoomChange(double factor) {
    if (m_curvePane != nullptr) {
        m_curvePane->View().SetDisplayScale(factor);
    }
}

} // namespace kpx
