// The Chinese file list of the program's file dialogs.
#include "platform/qt/chinese_file_columns.h"

#include "platform/qt/file_kind_icons.h"

#include <algorithm>

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

namespace kpx {

namespace {

// The file system model's columns.
enum Column { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn, kColumns };

// The file system model formats sizes and dates in the machine's locale and names types by
// the system's MIME data, which knows nothing of the program's own files.
class ChineseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == kNameColumn)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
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
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < kColumns)
            return QString::fromUtf8(kTitles[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    static QString TypeName(const QFileInfo& info) { return FileKindIcons().type(info); }
};

QTreeView* DetailView(const QFileDialog& dialog) {
    return dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
}

// Widens the dialog once, when it is first shown, until the list shows every column whole.
class FitOnFirstShow : public QObject {
public:
    explicit FitOnFirstShow(QFileDialog& dialog) : QObject(&dialog), m_dialog(&dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == static_cast<QObject*>(m_dialog)) {
            m_dialog->removeEventFilter(this);
            Fit();
        }
        return false;
    }

private:
    void Fit() {
        QTreeView* view = DetailView(*m_dialog);
        if (!view || !view->isVisible())
            return;
        int needed = 2 * view->frameWidth() +
                     view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        for (int c = 0; c < view->header()->count(); ++c)
            needed += view->header()->isSectionHidden(c) ? 0 : view->header()->sectionSize(c);
        if (const int missing = needed - view->width(); missing > 0)
            m_dialog->resize(m_dialog->width() + missing, m_dialog->height());
    }

    // The filter is the dialog's child, so the dialog outlives it; a guarded pointer would
    // be read as the dialog while the dialog's own destructor runs.
    QFileDialog* m_dialog;
};

} // namespace

void UseChineseFileColumns(QFileDialog& dialog) {
    UseFileKindIcons(dialog);
    auto* files = dialog.findChild<QFileSystemModel*>();
    QTreeView* view = DetailView(dialog);
    if (!files || !view)
        return;
    dialog.setProxyModel(new ChineseFileColumns(&dialog));

    // Wide enough for the usual texts from the start, so that the dialog can open wide enough.
    QHeaderView* header = view->header();
    const QFontMetrics fm(view->font());
    const int margin =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) +
        fm.averageCharWidth();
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
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
        const QAbstractItemView* items = view; // the hint is public here
        for (int c = kSizeColumn; c < kColumns; ++c) {
            if (items->sizeHintForColumn(c) > view->columnWidth(c))
                view->resizeColumnToContents(c);
        }
    });
    dialog.installEventFilter(new FitOnFirstShow(dialog));
}

} // namespace kpx
