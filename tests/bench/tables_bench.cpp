// The loading table of a 20-grade test refilled from the document and painted by its grid
// window, against a QTableView over a QStandardItemModel holding the same texts and colours
// at the same font and cell sizes, both rendered into a QImage of the same size.
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

#include "grid/qt/grid_widget.h"
#include "platform/qt/qt_font_cache.h"
#include "tables/load_table.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"
#include "tests/tables/qt/table_showcase.h"

namespace kpx {
namespace {

// The size given to both the grid window and the QTableView, and to the QImage each one paints
// into, so the two benchmarks draw the same area.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Only the red, green and blue bytes of the COLORREF are carried over, and QColor(r, g, b) leaves
// alpha opaque.
QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// As a base class, this is constructed before any member of the derived setup, so BenchApp() runs
// before the QWidget, the grid or the QTableView is built.
struct AppUser {
    AppUser() { BenchApp(); }
};

// The zero-load grade and 19 loading grades of ten readings: 20 grade columns, 101 rows.
struct LoadSetup : AppUser {
    // doc is declared before table, so it is built before the TableContext that the table takes
    // from it. The steps are: fill the test, create the grid over the whole host, show both, and
    // process events so the show takes effect. Then the focus is set and the viewport is grabbed
    // once, so a first paint happens before the timed loop.
    LoadSetup() : table(TableContext(doc)) {
        test::FillShowcaseTest(doc,
                               {.loadingGrades = 19, .unloadingGrades = 0, .readingsPerGrade = 10});
        host.resize(kWidth, kHeight);
        QtGridParent parent(&host);
        table.Create(Rect{0, 0, kWidth, kHeight}, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE);
        widget = QtGridParent::WidgetOf(table);
        widget->show();
        host.show();
        QApplication::processEvents();
        // This is the same cell the view selects with model.index(4, 2), because the model drops
        // the grid's header row and column.
        table.SetFocusCell(5, 3);
        widget->viewport()->grab();
    }
    CTarnDoc doc;
    QWidget host;
    CLoadTable table;
    GridWidget* widget = nullptr;
};

// The setup is built on first use and never deleted, so its widgets stay alive across benchmark
// runs and View() shares the same table.
LoadSetup& Load() {
    static LoadSetup* setup = new LoadSetup;
    return *setup;
}

// The same texts and colours as the filled table, the loads and times as the headers.
struct ViewSetup : AppUser {
    // The grid's row 0 becomes the horizontal header labels and its column 0 the vertical header
    // labels. Grid cell (r, c) becomes model item (r - 1, c - 1); for example, 101 grid rows give
    // 100 model rows.
    explicit ViewSetup(LoadSetup& like) {
        CLoadTable& t = like.table;
        // The table is refilled here, so the texts and colours copied below come from a fresh fill
        // from the document.
        t.FillTable();
        const int rows = t.GetRowCount();
        const int cols = t.GetColumnCount();
        model.setRowCount(rows - 1);
        model.setColumnCount(cols - 1);
        for (int c = 1; c < cols; ++c) {
            model.setHorizontalHeaderItem(
                c - 1, new QStandardItem(QString::fromStdString(t.GetItemText(0, c))));
        }
        for (int r = 1; r < rows; ++r) {
            model.setVerticalHeaderItem(
                r - 1, new QStandardItem(QString::fromStdString(t.GetItemText(r, 0))));
            for (int c = 1; c < cols; ++c) {
                auto* item = new QStandardItem(QString::fromStdString(t.GetItemText(r, c)));
                item->setTextAlignment(Qt::AlignCenter);
                // Only the two colours are asked for. If GetItem fails, or a colour is
                // CLR_DEFAULT, the item keeps the view's own palette colour.
                GRID_ITEM cell;
                cell.row = r;
                cell.col = c;
                cell.mask = GIF_FGCLR | GIF_BKCLR;
                if (t.GetItem(&cell)) {
                    if (cell.fgColor != CLR_DEFAULT) {
                        item->setForeground(QBrush(ToQColor(cell.fgColor)));
                    }
                    if (cell.bkColor != CLR_DEFAULT) {
                        item->setBackground(QBrush(ToQColor(cell.bkColor)));
                    }
                }
                model.setItem(r - 1, c - 1, item);
            }
        }
        view.resize(kWidth, kHeight);
        view.setModel(&model);
        // The view takes the font that QtFontFor returns for the grid's own font and height.
        view.setFont(QtFontFor(t.GetFont(), t.GetFont().height, 0, 96)->font);
        // The sections are fixed at the grid's sizes: row height from row 1, column width from
        // column 1, and header sizes from row 0 and column 0. A minimum section size of 1 keeps a
        // small grid size from being raised to the header's default minimum.
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setDefaultSectionSize(t.GetRowHeight(1));
        view.verticalHeader()->setFixedWidth(t.GetColumnWidth(0));
        view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.horizontalHeader()->setMinimumSectionSize(1);
        view.horizontalHeader()->setDefaultSectionSize(t.GetColumnWidth(1));
        view.horizontalHeader()->setFixedHeight(t.GetRowHeight(0));
        view.setWordWrap(false);
        // This is the grid's focus cell (5, 3) shifted by the dropped header row and column.
        view.setCurrentIndex(model.index(4, 2));
        view.show();
        QApplication::processEvents();
    }
    QStandardItemModel model;
    QTableView view;
};

// Calling Load() first means the grid setup exists and has been filled before it is copied into
// the model.
ViewSetup& View() {
    static ViewSetup* setup = new ViewSetup(Load());
    return *setup;
}

// Each paint refills all 101 rows from the document, then draws the visible cells.
void BM_LoadTablePaint_Dc(benchmark::State& state) {
    // The image is made once outside the loop, so only render() is timed. DoNotOptimize on its
    // pixels keeps the render from being discarded.
    LoadSetup& s = Load();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        s.widget->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // The counters report the whole grid, header row and column included.
    state.counters["rows"] = s.table.GetRowCount();
    state.counters["cols"] = s.table.GetColumnCount();
}
BENCHMARK(BM_LoadTablePaint_Dc)->Unit(benchmark::kMicrosecond);

void BM_LoadTablePaint_QTableView(benchmark::State& state) {
    ViewSetup& s = View();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        s.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // The 1 is added back for the header row and column that the model holds as header items, so
    // these counters match the grid's.
    state.counters["rows"] = s.model.rowCount() + 1;
    state.counters["cols"] = s.model.columnCount() + 1;
}
BENCHMARK(BM_LoadTablePaint_QTableView)->Unit(benchmark::kMicrosecond);

// This pairs the two benchmarks by name under one label.
KPX_BENCH_PAIR("loading table paint, 20 grades of 10 readings", "BM_LoadTablePaint_Dc",
               "BM_LoadTablePaint_QTableView");

} // namespace
} // namespace kpx
