// The open dialog's preview: the added controls, the selection and OK wired to PreviewState.
#include "record/qt/preview_file_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QListView>
#include <QLocale>
#include <QStackedWidget>
#include <QStyle>

#include "platform/qt/chinese_file_columns.h"
#include "platform/qt/qt_file_dialogs.h"
#include "record/qt/file_info_wnd.h"
#include "record/qt/file_preview_wnd.h"

namespace kpx {

namespace {

// The placeholders of the added area, in its own coordinates.
constexpr int kCheckHeight = 22;
// The panel row starts 4 pixels below the check box; the picture panel starts after the info panel
// and the gap, and AlignPicturePanel later changes its width. The area is thus 176 high and at
// least 478 wide.
constexpr int kPanelTop = kCheckHeight + 4;
constexpr int kPanelHeight = 150;
constexpr int kInfoWidth = 270;
constexpr int kPanelGap = 8;
constexpr int kPictureWidth = 200;

} // namespace

CPreviewFileDlg::CPreviewFileDlg(const FileDialogOptions& options, QWidget* parent)
    : QFileDialog(parent) {
    // OnInitDialog runs after Configure because it appends the preview area to whatever layout the
    // dialog has at that point.
    QtFileDialogs::Configure(*this, options, false);
    OnInitDialog();
}

CPreviewFileDlg::~CPreviewFileDlg() {
    // The panels read m_state, which is gone by the time QObject deletes the children.
    delete m_infoWnd;
    delete m_pictureWnd;
}

void CPreviewFileDlg::OnInitDialog() {
    m_extension = new QWidget(this);
    m_extension->setObjectName(QStringLiteral("previewArea"));
    m_extension->setFixedHeight(kPanelTop + kPanelHeight);
    m_extension->setMinimumWidth(kInfoWidth + kPanelGap + kPictureWidth);
    // The filter lets eventFilter realign the picture panel whenever the layout resizes the area.
    m_extension->installEventFilter(this);

    m_previewCheck = new QCheckBox(QStringLiteral(" 预览"), m_extension);
    m_previewCheck->setGeometry(0, 0, m_previewCheck->sizeHint().width(), kCheckHeight);
    {
        // The check is set under the guard, which OnPreviewCheck tests, so a programmatic change
        // is not taken as a click.
        const ExchangeGuard guard(m_exchange);
        m_previewCheck->setChecked(m_state.IsPreviewOn());
    }

    // Each panel is created without a parent and then placed into the area by Create.
    m_infoWnd = new CFileInfoWnd(m_state);
    m_infoWnd->Create(m_extension, QRect(0, kPanelTop, kInfoWidth, kPanelHeight), kInfoPanelId);
    m_pictureWnd = new CFilePreviewWnd(m_state);
    m_pictureWnd->Create(m_extension,
                         QRect(kInfoWidth + kPanelGap, kPanelTop, kPictureWidth, kPanelHeight),
                         kPicturePanelId);

    // In a grid layout the area gets a new bottom row spanning every column; any other layout
    // simply appends it.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_extension, grid->rowCount(), 0, 1, grid->columnCount());
    else if (layout())
        layout()->addWidget(m_extension);
    // The dialog grows by the added area, so the list keeps its height.
    const int spacing = layout() ? std::max(layout()->spacing(), 0) : 0;
    // A negative spacing is counted as 0; for example, a height of 400 with a 176-high area and
    // spacing 6 grows to 582.
    resize(width(), height() + m_extension->height() + spacing);

    connect(this, &QFileDialog::currentChanged, this, &CPreviewFileDlg::OnFileNameChange);
    connect(m_previewCheck, &QCheckBox::clicked, this, &CPreviewFileDlg::OnPreviewCheck);
    InitFileColumns();
}

void CPreviewFileDlg::InitFileColumns() {
    UseChineseFileColumns(*this);
}

QWidget* CPreviewFileDlg::FileList() const {
    // Looks up children by object name: the stacked widget holding the file views when present,
    // otherwise the list view alone; null when neither exists, which AlignPicturePanel handles.
    if (auto* views = findChild<QStackedWidget*>(QStringLiteral("stackedWidget")))
        return views;
    return findChild<QListView*>(QStringLiteral("listView"));
}

std::string CPreviewFileDlg::CurrentSelection() const {
    const QStringList files = selectedFiles();
    // When selectedFiles is empty, the path from the last currentChanged is used instead.
    return files.isEmpty() ? m_lastCurrent : files.front().toStdString();
}

void CPreviewFileDlg::RedrawPanels() {
    m_infoWnd->update();
    m_pictureWnd->update();
}

void CPreviewFileDlg::OnFileNameChange(const QString& path) {
    m_lastCurrent = path.toStdString();
    // The state reports whether the new file changes what the panels show, and they are repainted
    // only then.
    if (m_state.OnFileNameChange(m_lastCurrent))
        RedrawPanels();
}

void CPreviewFileDlg::OnPreviewCheck() {
    // Clicks during a guarded write are ignored.
    if (m_exchange.IsExchanging())
        return;
    m_state.OnPreviewCheck(CurrentSelection());
    {
        const ExchangeGuard guard(m_exchange);
        // The box is set back from the state, which may not have taken the requested setting.
        m_previewCheck->setChecked(m_state.IsPreviewOn());
    }
    RedrawPanels();
}

void CPreviewFileDlg::done(int result) {
    if (result == QDialog::Accepted) {
        const QStringList files = selectedFiles();
        // With no file selected the path is empty, and OnOk still receives it.
        m_pathName = files.isEmpty() ? std::string() : files.front().toStdString();
        m_state.OnOk(m_pathName);
    }
    // The base done runs last, so the status already describes the chosen file when the dialog
    // returns.
    QFileDialog::done(result);
}

void CPreviewFileDlg::AlignPicturePanel() {
    const QWidget* list = FileList();
    if (!list || !m_pictureWnd)
        return;
    // The list's right edge is mapped into dialog coordinates and then into the area's; for
    // example, 600 with the area at 10 gives 590, so a panel at left 278 becomes 312 wide, never
    // less than 0.
    const int listRight = list->mapTo(this, QPoint(list->width(), 0)).x();
    const int right = listRight - m_extension->mapTo(this, QPoint(0, 0)).x();
    QRect r = m_pictureWnd->geometry();
    r.setWidth(std::max(0, right - r.left()));
    m_pictureWnd->setGeometry(r);
}

void CPreviewFileDlg::resizeEvent(QResizeEvent* event) {
    QFileDialog::resizeEvent(event);
    // Each resize and the first showing move the list, so the panel is realigned after the base
    // class has handled the event.
    AlignPicturePanel();
}

void CPreviewFileDlg::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    AlignPicturePanel();
}

bool CPreviewFileDlg::eventFilter(QObject* watched, QEvent* event) {
    // The added area is placed by the dialog's layout after the list.
    if (watched == m_extension && event->type() == QEvent::Resize)
        AlignPicturePanel();
    return QFileDialog::eventFilter(watched, event);
}

} // namespace kpx
