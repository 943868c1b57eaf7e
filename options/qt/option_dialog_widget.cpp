// The options dialog's window.
#include "options/qt/option_dialog_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include "options/caption_bar.h"
#include "options/dialog_units.h"
#include "options/qt/option_page_widget.h"
#include "options/qt/root_placeholder.h"
#include "platform/prompt.h"
#include "platform/qt/qt_dc.h"
#include "platform/sys_colors.h"

namespace kpx {

namespace {

// Role holding each tree item's index in kOptionTree; UserRole + 1 keeps it apart from Qt's own
// roles.
constexpr int kItemRole = Qt::UserRole + 1;

// Splits a COLORREF into red, green and blue bytes; QColor keeps the alpha opaque.
QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Uses the template rectangle as pixel geometry and names the widget after its control id.
void PlaceAt(QWidget* widget, const Rect& r, int id) {
    widget->setGeometry(r.left, r.top, r.Width(), r.Height());
    widget->setObjectName(QString::number(id));
}

// Passes the explicit size, so a view without a terminating null converts correctly.
QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

COptionDialogWidget::COptionDialogWidget(OptionDialogServices services, QWidget* parent,
                                         std::array<OptionPageFactory, kOptionPageCount> factories)
    : QDialog(parent), m_dialog(std::move(services)), m_factories(std::move(factories)) {
    // m_dialog reaches this window only through SetWindow, so it is set before any of its handlers
    // can run.
    m_dialog.SetWindow(this);
    setWindowTitle(QStringLiteral("选项"));
    setModal(true);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_BTNFACE)));
    palette.setColor(QPalette::Button, ToQColor(GetSysColor(COLOR_BTNFACE)));
    setPalette(palette);
    // The size comes from the template's dialog units through DluX and DluY, and the dialog cannot
    // be resized.
    setFixedSize(DluX(kOptionDialogWidthDlu), DluY(kOptionDialogHeightDlu));

    m_tree = new QTreeWidget(this);
    PlaceAt(m_tree, kTreeRect, 1069);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setDragEnabled(false);
    m_tree->setIndentation(16);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette treePalette = m_tree->palette();
    // Selection always shown, also while the tree has no focus.
    treePalette.setColor(QPalette::Inactive, QPalette::Highlight,
                         treePalette.color(QPalette::Active, QPalette::Highlight));
    treePalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         treePalette.color(QPalette::Active, QPalette::HighlightedText));
    m_tree->setPalette(treePalette);
    // Every change of current item, whether by the user or by SelectItem, reaches the logic as a
    // selection change.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            &COptionDialogWidget::OnCurrentItemChanged);

    // In the template's order: OK, Preview, Cancel.
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    PlaceAt(m_ok, kOkButtonRect, 1);
    // OK is the default button, so Enter presses it; the other two turn off autoDefault so that
    // focus on them does not take that role.
    m_ok->setDefault(true);
    m_preview = new QPushButton(QStringLiteral("预览"), this);
    PlaceAt(m_preview, kPreviewButtonRect, 1070);
    m_preview->setAutoDefault(false);
    // Stays disabled until the logic calls EnablePreview.
    m_preview->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    PlaceAt(m_cancel, kCancelButtonRect, 2);
    m_cancel->setAutoDefault(false);
    OptionPageWidget::SetSkipsBoxChecks(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, [this] { m_dialog.OnOK(); });
    connect(m_preview, &QPushButton::clicked, this, [this] { m_dialog.OnPreview(); });
    // Cancel goes through reject, which Escape also reaches, and so hands the decision to the
    // logic instead of closing at once.
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

COptionDialogWidget::~COptionDialogWidget() {
    // The pages go before the logic they point into.
    for (OptionPageWidget*& page : m_pages) {
        delete page;
        page = nullptr;
    }
}

void COptionDialogWidget::Initialise() {
    // A second call does nothing, so calling Initialise before RunModal does not run OnInitDialog
    // twice.
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    m_dialog.OnInitDialog();
    m_tree->setFocus(Qt::OtherFocusReason);
}

int COptionDialogWidget::RunModal() {
    Initialise();
    m_result = 0;
    exec();
    // m_result is set only by EndDialog; a run that ends without it leaves 0 and reports IDCANCEL.
    return m_result != 0 ? m_result : IDCANCEL;
}

void COptionDialogWidget::CreatePages() {
    for (int i = 0; i < kOptionPageCount; ++i) {
        const auto id = static_cast<OptionPageId>(i);
        std::unique_ptr<OptionPageWidget> page;
        // The root placeholder is built by the dialog itself, whatever the factories hold.
        if (id == kPageRoot) {
            page = std::make_unique<CRootPage>(m_dialog, this);
        } else {
            // A factory passed to the constructor wins over the registered one; if neither gives a
            // page, a plain OptionPageWidget stands in, so no entry of m_pages stays null.
            OptionPageFactory factory = m_factories[i] ? m_factories[i] : RegisteredOptionPage(id);
            if (factory) {
                page = factory(m_dialog, this);
            }
            if (!page) {
                page = std::make_unique<OptionPageWidget>(m_dialog, this);
            }
        }
        // A factory may not use the parent it was given, so the page is reparented to show inside
        // the dialog.
        if (page->parentWidget() != this) {
            page->setParent(this);
        }
        // Pages start hidden; ShowPage makes one visible and records it as the front page.
        page->hide();
        page->InitPage();
        // Ownership leaves the unique_ptr here, and the destructor deletes the page.
        m_pages[i] = page.release();
    }
}

void COptionDialogWidget::InsertTreeItems() {
    for (int i = 0; i < kOptionItemCount; ++i) {
        // An entry's parent must come earlier in kOptionTree, because its tree item is read from
        // m_items when the entry is reached.
        const OptionTreeItem& entry = kOptionTree[i];
        QTreeWidgetItem* item = entry.parent == kNoItem
                                    ? new QTreeWidgetItem(m_tree)
                                    : new QTreeWidgetItem(m_items[entry.parent]);
        item->setText(0, ToQt(entry.text));
        // Stored so that ItemId can map a tree item back to its OptionItemId.
        item->setData(0, kItemRole, i);
        m_items[i] = item;
    }
}

void COptionDialogWidget::PlacePages() {
    // Needs CreatePages first, since every entry is dereferenced; all pages get the same area and
    // only visibility decides which is seen.
    for (OptionPageWidget* page : m_pages) {
        page->setGeometry(kPageAreaRect.left, kPageAreaRect.top, kPageAreaRect.Width(),
                          kPageAreaRect.Height());
        page->update();
    }
}

void COptionDialogWidget::SelectItem(OptionItemId item, bool expand) {
    QTreeWidgetItem* treeItem = Item(item);
    // Out-of-range ids and items not yet inserted give null and are ignored.
    if (treeItem == nullptr) {
        return;
    }
    if (expand) {
        treeItem->setExpanded(true);
    }
    // When the item differs this raises currentItemChanged, which reaches the logic through
    // OnCurrentItemChanged.
    m_tree->setCurrentItem(treeItem);
}

void COptionDialogWidget::ShowPage(OptionPageId page, bool show) {
    OptionPageWidget* widget = Page(page);
    if (widget == nullptr) {
        return;
    }
    widget->setVisible(show);
    if (show) {
        // kOptionPageCount in m_front means no front page, which Page turns into null.
        m_front = page;
    } else if (m_front == page) {
        m_front = kOptionPageCount;
    }
}

void COptionDialogWidget::EnablePreview(bool enable) {
    m_preview->setEnabled(enable);
}

void COptionDialogWidget::RedrawCaption() {
    const Rect bar = CaptionBarRect(kTreeRect, kPageAreaRect);
    const QRect area(bar.left, bar.top, bar.Width(), bar.Height());
    // Visible: repaint draws the caption bar at once; hidden: update only queues it.
    if (isVisible()) {
        repaint(area);
    } else {
        update(area);
    }
}

bool COptionDialogWidget::CommitFocusedBox() {
    OptionPageWidget* front = FrontPage();
    // With no front page there is nothing to commit and the answer is true; otherwise the front
    // page's own check decides.
    return front == nullptr || front->CommitFocusedBox();
}

void COptionDialogWidget::EndDialog(int result) {
    m_result = result;
    // Only IDOK counts as Accepted; any other result rejects, while m_result keeps the exact value
    // for RunModal.
    QDialog::done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

void COptionDialogWidget::reject() {
    // QDialog::reject is not called, so the dialog closes only if the logic then ends it.
    m_dialog.OnCancel();
}

QTreeWidgetItem* COptionDialogWidget::Item(OptionItemId item) const {
    // Out-of-range ids give null instead of reading past the array.
    return item >= 0 && item < kOptionItemCount ? m_items[item] : nullptr;
}

OptionPageWidget* COptionDialogWidget::Page(OptionPageId page) const {
    return page >= 0 && page < kOptionPageCount ? m_pages[page] : nullptr;
}

OptionPageWidget* COptionDialogWidget::FrontPage() const {
    return Page(m_front);
}

OptionItemId COptionDialogWidget::ItemId(const QTreeWidgetItem* item) const {
    if (item == nullptr) {
        return kNoItem;
    }
    // Reads back the index stored under kItemRole in InsertTreeItems.
    return static_cast<OptionItemId>(item->data(0, kItemRole).toInt());
}

void COptionDialogWidget::OnCurrentItemChanged(QTreeWidgetItem* current,
                                               QTreeWidgetItem* previous) {
    // The old item is reported before the new one; a null previous, as at the first selection,
    // arrives as kNoItem.
    m_dialog.OnSelChanging(ItemId(previous));
    m_dialog.OnSelChanged(ItemId(current));
}

void COptionDialogWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The logic does the painting through a Dc built on this painter and the event's rectangle.
    QtDc dc(painter, event->rect());
    m_dialog.OnPaint(dc);
}

} // namespace kpx
