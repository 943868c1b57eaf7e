// The preview window's tool bar and its actions; the texts are Qt's own preview's.
#include "tables/qt/report_preview_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "platform/prompt.h"
#include "record/settings_records.h"
#include "record/tarn_doc.h"
#include "tables/left_view.h"
#include "tables/qt/report_page_cache.h"
#include "tables/qt/report_page_view.h"
#include "tables/qt/report_printer.h"
#include "tables/report_print.h"

namespace kpx {

namespace {

QString Qt(const char* text) {
    return QCoreApplication::translate("QPrintPreviewDialog", text);
}

QIcon PreviewIcon(const char* name) {
    // The pictures Qt's own preview shows, where the library carries them.
    const QString base =
        QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-%2.png");
    QIcon icon;
    for (const char* size : {"24", "32"}) {
        const QString path = base.arg(QLatin1String(name), QLatin1String(size));
        if (QFile::exists(path)) {
            icon.addFile(path);
        }
    }
    return icon;
}

QAction* AddAction(QToolBar* bar, const char* icon, const char* text) {
    QAction* action = bar->addAction(PreviewIcon(icon), Qt(text));
    action->setToolTip(action->text());
    return action;
}

constexpr double kZooms[] = {0.125, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0, 8.0};

QString PercentText(double zoom) {
    const double percent = zoom * 100.0;
    return std::abs(percent - std::round(percent)) < 0.05
               ? QStringLiteral("%1%").arg(std::lround(percent))
               : QStringLiteral("%1%").arg(percent, 0, 'f', 1);
}

QSize PaperPixels(QPrinter& printer) {
    return printer.paperRect(QPrinter::DevicePixel).toRect().size();
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(CLeftView& view, QPrinter& printer, int pages,
                                         QWidget* parent)
    : QDialog(parent), m_leftView(view), m_printer(printer), m_total(pages),
      m_cache(std::make_unique<ReportPageCache>(view, pages, PaperPixels(printer),
                                                printer.resolution())) {
    // The title is fixed text, unlike the tool bar's, which comes from Qt's own translations.
    setWindowTitle(QStringLiteral("打印预览"));
    // The view draws its pages from m_cache, which the member initialiser has already built from
    // the printer's paper in device pixels and its resolution.
    m_view = new ReportPageView(*m_cache, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // BuildToolBar adds the bar through this->layout(), so the layout must exist first, and the
    // bar must be added before the view for it to sit on top.
    BuildToolBar();
    layout->addWidget(m_view, 1);
    // These two connections keep the page box and the zoom box in step with the view, whether it
    // was scrolled, keyed or zoomed.
    connect(m_view, &ReportPageView::CurrentPageChanged, this, &ReportPreviewDialog::ShowPage);
    connect(m_view, &ReportPageView::ZoomChanged, this, &ReportPreviewDialog::ShowZoom);
    resize(900, 700);
    // Fills the page box before the view has sent any signal.
    ShowPage(1);
    // With focus, the view gets the keys and the wheel from the start.
    m_view->setFocus();
}

ReportPreviewDialog::~ReportPreviewDialog() {
    // The boxes finish their edit as they go, after this part of the window is gone.
    disconnect(m_zoomBox->lineEdit(), nullptr, this, nullptr);
    disconnect(m_pageEdit, nullptr, this, nullptr);
}

void ReportPreviewDialog::BuildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    static_cast<QVBoxLayout*>(this->layout())->addWidget(bar);

    // With icons only on the bar, these actions are told apart by icon and tooltip.
    QAction* fitWidth = AddAction(bar, "zoom-fit-width", "Fit width");
    QAction* fitPage = AddAction(bar, "zoom-fit-page", "Fit page");
    for (QAction* fit : {fitWidth, fitPage}) {
        fit->setCheckable(true);
    }
    auto* fits = new QActionGroup(this);
    fits->addAction(fitWidth);
    fits->addAction(fitPage);
    // ExclusiveOptional keeps at most one fit checked and lets a click uncheck it, so triggered
    // with isChecked false selects Fit::None.
    fits->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    fitWidth->setChecked(true);
    connect(fitWidth, &QAction::triggered, this, [this, fitWidth] {
        m_view->SetFit(fitWidth->isChecked() ? ReportPageView::Fit::Width
                                             : ReportPageView::Fit::None);
    });
    connect(fitPage, &QAction::triggered, this, [this, fitPage] {
        m_view->SetFit(fitPage->isChecked() ? ReportPageView::Fit::Page
                                            : ReportPageView::Fit::None);
    });

    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->setMinimumContentsLength(7);
    // Each item carries its zoom as data beside its percent text, for example 0.5 shown as "50%".
    for (double zoom : kZooms) {
        m_zoomBox->addItem(PercentText(zoom), zoom);
    }
    bar->addWidget(m_zoomBox);
    // Choosing an item fires activated, and currentText is then that item's text, so ZoomTyped
    // reads it like a typed value.
    connect(m_zoomBox, &QComboBox::activated, this, [this] { ZoomTyped(); });
    // Typed text is applied when editing finishes, on Return or when focus leaves.
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { ZoomTyped(); });
    QAction* zoomIn = AddAction(bar, "zoom-in", "Zoom in");
    QAction* zoomOut = AddAction(bar, "zoom-out", "Zoom out");
    // A zoom set by hand no longer fits anything, so the checked fit button is cleared.
    auto unfit = [fits] {
        if (QAction* checked = fits->checkedAction()) {
            checked->setChecked(false);
        }
    };
    connect(zoomIn, &QAction::triggered, this, [this, unfit] {
        unfit();
        m_view->ZoomIn();
    });
    connect(zoomOut, &QAction::triggered, this, [this, unfit] {
        unfit();
        m_view->ZoomOut();
    });
    // Connected after ZoomTyped, so the chosen zoom is applied first and the fit is cleared
    // second.
    connect(m_zoomBox, &QComboBox::activated, this, unfit);

    bar->addSeparator();
    // The report is laid out on the page setup's paper: the orientation is its, shown and
    // not changed here.
    m_portrait = AddAction(bar, "layout-portrait", "Portrait");
    m_landscape = AddAction(bar, "layout-landscape", "Landscape");
    // Any orientation other than 0 counts as landscape.
    const bool landscape = m_leftView.GetDocument().GetPageSetup().orientation != 0;
    for (QAction* orientation : {m_portrait, m_landscape}) {
        orientation->setCheckable(true);
        // Disabled, so these buttons only show the page setup's orientation.
        orientation->setEnabled(false);
    }
    m_portrait->setChecked(!landscape);
    m_landscape->setChecked(landscape);

    bar->addSeparator();
    QAction* first = AddAction(bar, "go-first", "First page");
    QAction* previous = AddAction(bar, "go-previous", "Previous page");
    m_pageEdit = new QLineEdit(bar);
    m_pageEdit->setAlignment(Qt::AlignRight);
    // std::max keeps the range at least 1..1 when the report has no pages.
    m_pageEdit->setValidator(new QIntValidator(1, std::max(1, m_total), m_pageEdit));
    // The box is as wide as the total's digits plus three more characters.
    m_pageEdit->setMaximumWidth(m_pageEdit->fontMetrics().horizontalAdvance(
        QString::number(std::max(1, m_total)) + QStringLiteral("000")));
    bar->addWidget(m_pageEdit);
    m_pageTotal = new QLabel(QStringLiteral(" / %1 ").arg(m_total), bar);
    bar->addWidget(m_pageTotal);
    QAction* next = AddAction(bar, "go-next", "Next page");
    QAction* last = AddAction(bar, "go-last", "Last page");
    connect(first, &QAction::triggered, this, [this] { m_view->SetCurrentPage(1); });
    connect(previous, &QAction::triggered, this,
            [this] { m_view->SetCurrentPage(m_view->CurrentPage() - 1); });
    connect(next, &QAction::triggered, this,
            [this] { m_view->SetCurrentPage(m_view->CurrentPage() + 1); });
    connect(last, &QAction::triggered, this, [this] { m_view->SetCurrentPage(m_total); });
    connect(m_pageEdit, &QLineEdit::editingFinished, this, [this] { PageTyped(); });

    bar->addSeparator();
    m_print = AddAction(bar, "printer", "Print");
    connect(m_print, &QAction::triggered, this, [this] { Print(); });
    QAction* close = bar->addAction(QStringLiteral("关闭"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
}

void ReportPreviewDialog::ShowPage(int page) {
    // Only the text changes; the view is not moved by this.
    m_pageEdit->setText(QString::number(page));
}

void ReportPreviewDialog::ShowZoom(double zoom) {
    // setEditText changes only the shown text, not the chosen item, so the boxes do not feed back
    // into the view.
    m_zoomBox->setEditText(PercentText(zoom));
}

void ReportPreviewDialog::ZoomTyped() {
    // A trailing % is allowed: "150%" becomes 150, which sets a zoom of 1.5.
    QString text = m_zoomBox->currentText().trimmed();
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const double percent = text.toDouble(&ok);
    // Zero, negative or unreadable text leaves the zoom as it was.
    if (ok && percent > 0) {
        m_view->SetZoom(percent / 100.0);
    } else {
        ShowZoom(m_view->Zoom()); // not a number: the zoom shown again
    }
}

void ReportPreviewDialog::PageTyped() {
    bool ok = false;
    // toInt fails on empty or non-numeric text.
    const int page = m_pageEdit->text().toInt(&ok);
    if (ok) {
        m_view->SetCurrentPage(page);
    }
    // The box always ends up showing the page the view reports as current, whatever was typed.
    ShowPage(m_view->CurrentPage());
}

PrintOutcome ReportPreviewDialog::PrintOn(QPrinter& printer) {
    // Delegates to PrintChosenPages over the report's m_total pages, with this dialog as the
    // parent of the progress window.
    return PrintChosenPages(m_leftView, printer, m_total, this);
}

// Prints on the same printer the preview was sized from.
void ReportPreviewDialog::Print() {
    // The page setup is put back on the printer first, so the print dialog opens on the report's
    // paper and orientation.
    ApplyPageSetup(m_printer, m_leftView.GetDocument().GetPageSetup());
    QPrintDialog dialog(&m_printer, this);
    // Only all pages or a range within 1..m_total can be chosen; selection and current-page
    // printing are turned off.
    dialog.setMinMax(1, m_total);
    dialog.setFromTo(1, m_total);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // PrintChosenPages applies the page setup again after the dialog; a cancelled run says
    // nothing, and only a failed one shows the box naming the printer.
    if (PrintOn(m_printer) == PrintOutcome::Failed) {
        ReportPrintFailed(m_leftView.GetDocument().GetPrompt(), m_printer);
    }
}

} // namespace kpx
