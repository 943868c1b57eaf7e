// The table pane widget: the strip, the hosts of the tables' grid windows and the report
// commands.
#include "tables/qt/table_pane_widget.h"

#include <QResizeEvent>

#include "grid/qt/sheet_panes.h"
#include "grid/qt/sheet_strip_widget.h"
#include "grid/table_sheet.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tables/qt/report_printer.h"

namespace kpx {

// --- TableHostWidget ---

TableHostWidget::TableHostWidget(CGrid& table, QWidget* parent) : QWidget(parent), m_table(table) {
    // Shown by the strip when its tab is chosen.
    hide();
}

// The base resize runs first. Then the table's grid widget, if it has one, is stretched over the
// host's whole rect, so the grid always covers the sheet the strip shows.
void TableHostWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (GridWidget* grid = QtGridParent::WidgetOf(m_table)) {
        grid->setGeometry(rect());
    }
}

void TableHostWidget::UpdateScrollBars() {
    m_table.UpdateScrollBars();
}

// The strip's position and bar are ignored; the table scrolls from the code alone.
void TableHostWidget::OnHScroll(int code, int /*pos*/, SheetScrollBar* /*bar*/) {
    m_table.OnHScroll(code);
}

std::optional<Rect> TableHostWidget::GetSheetClientRect() const {
    if (GridWidget* grid = QtGridParent::WidgetOf(m_table)) {
        // The viewport is in the grid widget's coordinates; shifting it by the widget's position
        // gives it in host coordinates. A table with no widget gives none.
        const QRect viewport = grid->viewport()->geometry();
        return SheetRect(viewport.translated(grid->pos()));
    }
    return std::nullopt;
}

// --- TablePaneWidget ---

TablePaneWidget::TablePaneWidget(const TableContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    m_view = std::make_unique<CLeftView>(m_context);
    // OnCreate returns 0 on success. m_created gates all three report commands, so they return
    // false without running after a failed create.
    m_created = m_view->OnCreate(this) == 0;
}

TablePaneWidget::~TablePaneWidget() {
    // The tables go before the strip that holds their sheet.
    m_view.reset();
}

Rect TablePaneWidget::GetClientRect() const {
    return {0, 0, width(), height()};
}

CTableSheet* TablePaneWidget::CreateSheet(COLORREF tabColour) {
    // The strip is a Qt child of this pane and owns the table sheet. StripAs hands that sheet back
    // with its concrete type.
    m_strip = new SheetStripWidget(this, std::make_unique<CTableSheet>(), tabColour);
    return m_strip->StripAs<CTableSheet>();
}

GridWindow* TablePaneWidget::CreateGridWindow(CGrid& grid, const Rect& rect, std::string_view name,
                                              unsigned id, unsigned style) {
    auto* host = new TableHostWidget(grid, this);
    host->setWindowTitle(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // A rect whose right lies left of its left, or bottom above top, gets a zero size rather than
    // a negative one.
    host->setGeometry(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
    // The grid window is made inside the host at the host's origin, so it sits within the host the
    // strip shows and hides.
    QtGridParent inner(host);
    GridWindow* window =
        inner.CreateGridWindow(grid, Rect{0, 0, rect.Width(), rect.Height()}, name, id, style);
    if (window == nullptr) {
        // On failure the host is removed, so no empty host is left behind for the strip.
        delete host;
        return nullptr;
    }
    // The pane is made the grid's owner only once its window exists.
    grid.SetOwner(this);
    // The host is what the strip hides; the grid window inside it stays shown.
    if (GridWidget* widget = dynamic_cast<GridWidget*>(window)) {
        widget->show();
        // The host goes with its grid window.
        connect(widget, &QObject::destroyed, host, &QObject::deleteLater);
    }
    return window;
}

void TablePaneWidget::OnGridContextMenu(CGrid& /*grid*/, int menuId, Point screen) {
    if (m_contextMenu) {
        m_contextMenu(menuId, screen);
    }
}

TableHostWidget* TablePaneWidget::HostOf(const CGrid& table) const {
    GridWidget* widget = QtGridParent::WidgetOf(table);
    // The host is found as the grid widget's Qt parent. qobject_cast gives null when that parent
    // is not a table host.
    return widget != nullptr ? qobject_cast<TableHostWidget*>(widget->parentWidget()) : nullptr;
}

SheetWindow* TablePaneWidget::SheetOf(const CGrid& table) {
    TableHostWidget* host = HostOf(table);
    // This is null when the table has no host, and also before CreateSheet has made the strip.
    return host != nullptr && m_strip != nullptr ? m_strip->SheetOf(host) : nullptr;
}

namespace {

Prompt& PromptOf(const TableContext& context) {
    // A prompt given in the context takes precedence over the document's own.
    return context.prompt != nullptr ? *context.prompt : context.doc.GetPrompt();
}

} // namespace

bool TablePaneWidget::DoFilePrint() {
    return m_created && RunPrintCommand(*m_view, PromptOf(m_context), window());
}

bool TablePaneWidget::DoFilePrintPreview() {
    return m_created && RunPreviewCommand(*m_view, window());
}

bool TablePaneWidget::PrintReportToPdf(const QString& path) {
    return m_created && WriteReportPdf(*m_view, PromptOf(m_context), path, window());
}

} // namespace kpx
