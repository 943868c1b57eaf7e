// The table pane on Qt: the sheet-tab strip with the shared scroll bar at its foot, each
// table's grid window in a host that the strip shows behind its tab, and the report's
// print, preview and PDF commands.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "grid/qt/grid_widget.h"
#include "grid/sheet_window.h"
#include "tables/left_view.h"

namespace kpx {

class SheetStripWidget;

// The strip's sheet for one table: it carries the tab title and passes the strip's scroll-bar
// calls to the table; the grid window fills it.
class TableHostWidget : public QWidget, public SheetPane {
    Q_OBJECT
public:
    TableHostWidget(CGrid& table, QWidget* parent);
    void UpdateScrollBars() override;
    void OnHScroll(int code, int pos, SheetScrollBar* bar) override;
    std::optional<Rect> GetSheetClientRect() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CGrid& m_table;
};

class TablePaneWidget : public QWidget,
                        public LeftViewWindow,
                        private GridParent,
                        private GridListener {
    Q_OBJECT
public:
    // Makes the pane's view on the context's document and creates it with the four fixed
    // tables; IsCreated says whether that worked.
    explicit TablePaneWidget(const TableContext& context, QWidget* parent = nullptr);
    ~TablePaneWidget() override;

    CLeftView& View() { return *m_view; }
    bool IsCreated() const { return m_created; }
    SheetStripWidget* Strip() const { return m_strip; }
    // The host the strip shows for a table; null for a table of no pane.
    TableHostWidget* HostOf(const CGrid& table) const;

    // LeftViewWindow
    Rect GetClientRect() const override;
    CTableSheet* CreateSheet(COLORREF tabColour) override;
    GridParent* TableParent() override { return this; }
    SheetWindow* SheetOf(const CGrid& table) override;

    // Who shows a table's context menu (menu id, screen point); the frame, whose command route
    // the chosen command travels. Without one a table shows no menu.
    using ContextMenuHandler = std::function<void(int menuId, Point screen)>;
    void SetContextMenuHandler(ContextMenuHandler handler) { m_contextMenu = std::move(handler); }

    // The report: the print dialog, then the pages on the chosen printer.
    bool DoFilePrint();
    // The preview window with its pages, zoom and print button.
    bool DoFilePrintPreview();
    // The whole report into a PDF file, without a dialog; a file that cannot be written gets
    // a box naming it and an existing file stays as it was.
    bool PrintReportToPdf(const QString& path);

private:
    GridWindow* CreateGridWindow(CGrid& grid, const Rect& rect, std::string_view name, unsigned id,
                                 unsigned style) override;
    // GridListener
    void OnGridContextMenu(CGrid& grid, int menuId, Point screen) override;

    TableContext m_context;
    ContextMenuHandler m_contextMenu;
    SheetStripWidget* m_strip = nullptr;
    std::unique_ptr<CLeftView> m_view;
    bool m_created = false;
};

} // namespace kpx
