// The open dialog's preview: the added controls, the selection and OK wired to PreviewState.
#include "record/ui/preview_file_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeView>

#include "platform/qt/qt_file_dialogs.h"
#include "record/ui/file_info_wnd.h"
#include "record/ui/file_preview_wnd.h"

namespace kpx {

namespace {

// The placeholders of the added area, in its own coordinates.
constexpr int kCheckHeight = 22;
// The panels start 26 px down. The added area is 26 + 150 = 176 px high and at least 270 + 8 + 200
// = 478 px wide.
constexpr int kPanelTop = kCheckHeight + 4;
constexpr int kPanelHeight = 150;
constexpr int kInfoWidth = 270;
constexpr int kPanelGap = 8;
constexpr int kPictureWidth = 200;

// The file system model's columns.
enum Column { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn, kColumns };

// The list's columns as a Chinese system shows them: sizes and dates in the program's locale
// (the file system model formats them in the machine's), and types named after the extension,
// as the system knows no type for the program's own files.
class ChineseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only the display text of the non-name columns is replaced. If the source is not a file
        // system model, everything passes through.
        if (role != Qt::DisplayRole || !files || index.column() == kNameColumn)
            return QIdentityProxyModel::data(index, role);
        // The file system model's methods take source indexes, so the proxy index is mapped first.
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            // Folders show an empty size.
            return files->isDir(source) ? QString()
                                        : QLocale().formattedDataSize(files->size(source));
        case kTypeColumn:
            return TypeName(files->fileInfo(source));
        case kDateColumn:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const kTitles[kColumns] = {"名称", "大小", "类型", "修改日期"};
        // Only the horizontal display titles of the four known columns are replaced.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < kColumns)
            return QString::fromUtf8(kTitles[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    static QString TypeName(const QFileInfo& info) {
        if (info.isDir())
            return QStringLiteral("文件夹");
        const QString suffix = info.suffix();
        // For example, a file ending in ".kpx2" shows "KPX2 文件", and a file with no suffix shows
        // "文件".
        return suffix.isEmpty() ? QStringLiteral("文件")
                                : suffix.toUpper() + QStringLiteral(" 文件");
    }
};

QTreeView* DetailView(const QFileDialog& dialog) {
    // Null when the dialog has no child of this name.
    return dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
}

} // namespace

CPreviewFileDlg::CPreviewFileDlg(const FileDialogOptions& options, QWidget* parent)
    : QFileDialog(parent) {
    // Configure runs first. OnInitDialog then adds its area to whatever layout and views the
    // dialog has, testing each for null.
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
    // The area's own resizes realign the picture panel through eventFilter.
    m_extension->installEventFilter(this);

    m_previewCheck = new QCheckBox(QStringLiteral(" 预览"), m_extension);
    m_previewCheck->setGeometry(0, 0, m_previewCheck->sizeHint().width(), kCheckHeight);
    {
        // While the guard lives, m_exchange reports that an exchange is in progress, and
        // OnPreviewCheck returns early.
        const ExchangeGuard guard(m_exchange);
        m_previewCheck->setChecked(m_state.IsPreviewOn());
    }

    // Each panel is built without a parent; Create then places it inside the added area.
    m_infoWnd = new CFileInfoWnd(m_state);
    m_infoWnd->Create(m_extension, QRect(0, kPanelTop, kInfoWidth, kPanelHeight), kInfoPanelId);
    m_pictureWnd = new CFilePreviewWnd(m_state);
    m_pictureWnd->Create(m_extension,
                         QRect(kInfoWidth + kPanelGap, kPanelTop, kPictureWidth, kPanelHeight),
                         kPicturePanelId);

    // In a grid, the area takes a new bottom row spanning every column.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_extension, grid->rowCount(), 0, 1, grid->columnCount());
    else if (layout())
        layout()->addWidget(m_extension);
    // The dialog grows by the added area, so the list keeps its height.
    const int spacing = layout() ? std::max(layout()->spacing(), 0) : 0;
    resize(width(), height() + m_extension->height() + spacing);

    connect(this, &QFileDialog::currentChanged, this, &CPreviewFileDlg::OnFileNameChange);
    connect(m_previewCheck, &QCheckBox::clicked, this, &CPreviewFileDlg::OnPreviewCheck);
    InitFileColumns();
}

void CPreviewFileDlg::InitFileColumns() {
    // Without the model or the detail view, the columns are left as they are.
    auto* files = findChild<QFileSystemModel*>();
    QTreeView* view = DetailView(*this);
    if (!files || !view)
        return;
    setProxyModel(new ChineseFileColumns(this));

    // Wide enough for the usual texts from the start, so that the dialog can open wide enough.
    QHeaderView* header = view->header();
    const QFontMetrics fm(view->font());
    // The margin is twice the focus-frame margin plus one, plus one average character.
    const int margin =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) +
        fm.averageCharWidth();
    // The name column has no samples, and the loop below starts past it.
    const QStringList samples[kColumns] = {
        {},
        {QStringLiteral("500 字节"), QStringLiteral("1023.99 KiB")},
        {QStringLiteral("KPX2 文件"), QStringLiteral("文件夹")},
        {QStringLiteral("2026/12/28 20:08")},
    };
    for (int c = kSizeColumn; c < kColumns; ++c) {
        int width = header->sectionSizeHint(c);
        for (const QString& s : samples[c])
            width = std::max(width, fm.horizontalAdvance(s) + margin);
        header->resizeSection(c, width);
    }
    // Whatever a folder holds beyond them widens its column.
    connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
        const QAbstractItemView* items = view; // the hint is public here
        for (int c = kSizeColumn; c < kColumns; ++c) {
            if (items->sizeHintForColumn(c) > view->columnWidth(c))
                view->resizeColumnToContents(c);
        }
    });
}

void CPreviewFileDlg::FitFileColumns() {
    QTreeView* view = DetailView(*this);
    if (!view || !view->isVisible())
        return;
    // The width needed is both frames, a scroll bar and every visible section. For example,
    // sections of 600 px, a frame of 1 and a 16 px scroll bar need 618; a view 560 wide makes the
    // dialog 58 px wider.
    int needed = 2 * view->frameWidth() +
                 view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    for (int c = 0; c < view->header()->count(); ++c)
        needed += view->header()->isSectionHidden(c) ? 0 : view->header()->sectionSize(c);
    if (const int missing = needed - view->width(); missing > 0)
        resize(width() + missing, height());
}

QWidget* CPreviewFileDlg::FileList() const {
    // The stacked widget holding both views is preferred, then the list view; null when neither
    // exists.
    if (auto* views = findChild<QStackedWidget*>(QStringLiteral("stackedWidget")))
        return views;
    return findChild<QListView*>(QStringLiteral("listView"));
}

std::string CPreviewFileDlg::CurrentSelection() const {
    const QStringList files = selectedFiles();
    // With nothing selected, the last current path stands in.
    return files.isEmpty() ? m_lastCurrent : files.front().toStdString();
}

void CPreviewFileDlg::RedrawPanels() {
    m_infoWnd->update();
    m_pictureWnd->update();
}

void CPreviewFileDlg::OnFileNameChange(const QString& path) {
    // The path is kept before the state sees it, so CurrentSelection can fall back on it.
    m_lastCurrent = path.toStdString();
    if (m_state.OnFileNameChange(m_lastCurrent))
        RedrawPanels();
}

void CPreviewFileDlg::OnPreviewCheck() {
    if (m_exchange.IsExchanging())
        return;
    // The state decides. The box is then set back to the state's answer, so a toggle the state
    // refuses snaps back.
    m_state.OnPreviewCheck(CurrentSelection());
    {
        const ExchangeGuard guard(m_exchange);
        m_previewCheck->setChecked(m_state.IsPreviewOn());
    }
    RedrawPanels();
}

void CPreviewFileDlg::done(int result) {
    if (result == QDialog::Accepted) {
        const QStringList files = selectedFiles();
        // An acceptance with no selected file stores an empty path. A rejection leaves m_pathName
        // as it was.
        m_pathName = files.isEmpty() ? std::string() : files.front().toStdString();
        m_state.OnOk(m_pathName);
    }
    QFileDialog::done(result);
}

void CPreviewFileDlg::AlignPicturePanel() {
    const QWidget* list = FileList();
    if (!list || !m_pictureWnd)
        return;
    // The list's right edge is taken into the added area's coordinates. The panel's width then
    // runs to that edge, clamped at 0, while its left, top and height stay. For example, a right
    // edge at 700, an area at 10 and a panel left of 278 give a width of 412.
    const int listRight = list->mapTo(this, QPoint(list->width(), 0)).x();
    const int right = listRight - m_extension->mapTo(this, QPoint(0, 0)).x();
    QRect r = m_pictureWnd->geometry();
    r.setWidth(std::max(0, right - r.left()));
    m_pictureWnd->setGeometry(r);
}

void CPreviewFileDlg::resizeEvent(QResizeEvent* event) {
    QFileDialog::resizeEvent(event);
    AlignPicturePanel();
}

void CPreviewFileDlg::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    // The flag is set before fitting, so the columns are fitted only on the first show, when the
    // view is visible.
    if (!m_columnsFitted) {
        m_columnsFitted = true;
        FitFileColumns();
    }
    AlignPicturePanel();
}

bool CPreviewFileDlg::eventFilter(QObject* watched, QEvent* event) {
    // The added area is placed by the dialog's layout after the list.
    if (watched == m_extension && event->type() == QEvent::Resize)
        AlignPicturePanel();
    return QFileDialog::eventFilter(watched, event);
}

} // namespace kpx
