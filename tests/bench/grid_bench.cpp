// Painting the visible part of a 2,000 x 24 grid scrolled to its middle, against a QTableView
// showing the same texts at the same sizes, both rendered into a QImage of the same size.
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "grid/grid.h"
#include "grid/qt/grid_widget.h"
#include "platform/qt/app_fonts.h"
#include "platform/qt/qt_font_cache.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"

namespace kpx {
namespace {

// One size is shared by the grid, the table view and the target images, so both widgets paint the
// same area.
constexpr int kRows = 2000;
constexpr int kCols = 24;
constexpr int kWidth = 1200;
constexpr int kHeight = 700;

QApplication& App() {
    return BenchApp();
}

// The texts of a detail table: a header row of loads, a column of times, readings.
const std::vector<std::string>& Texts() {
    // Built once on first use, in row-major order. Row 0 holds header loads: c × 120, so column 3
    // reads "360". Column 0 holds times r × 5, so row 2 reads "10". Every other cell is (r·37 +
    // c·11) mod 5000 / 100 printed "%6.2f": row 1, column 1 gives 48, printed "  0.48".
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        // 2,000 × 24 = 48,000 strings, reserved so the vector does not reallocate while filling.
        t.reserve(static_cast<std::size_t>(kRows) * kCols);
        char buf[32];
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (r == 0) {
                    // For column 0 the literal itself is the format, with no conversion, so the
                    // extra argument is unused.
                    std::snprintf(buf, sizeof buf, c == 0 ? "时间" : "%d", c * 120);
                } else if (c == 0) {
                    std::snprintf(buf, sizeof buf, "%d", r * 5);
                } else {
                    std::snprintf(buf, sizeof buf, "%6.2f", (r * 37 + c * 11) % 5000 / 100.0);
                }
                t.emplace_back(buf);
            }
        }
        return t;
    }();
    return texts;
}

const std::string& TextAt(int row, int col) {
    // Row-major lookup: for example, (2, 3) is element 2·24 + 3 = 51.
    return Texts()[static_cast<std::size_t>(row) * kCols + static_cast<std::size_t>(col)];
}

// Centred, single-line, ellipsised cells. The table view is set to match with AlignCenter and
// setWordWrap(false).
constexpr unsigned kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// First base of the set-ups, so that the application exists before their widgets.
struct AppUser {
    AppUser() { App(); }
};

struct GridSetup : AppUser {
    GridSetup() {
        host.resize(kWidth, kHeight);
        QtGridParent parent(&host);
        grid.Create(Rect{0, 0, kWidth, kHeight}, "bench", &parent, 1);
        widget = QtGridParent::WidgetOf(grid);
        grid.SetRowCount(kRows);
        grid.SetColumnCount(kCols);
        // The fixed row and column hold the header texts. The table view shows them in its headers
        // instead.
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                GRID_ITEM item;
                item.row = r;
                item.col = c;
                item.mask = GIF_TEXT | GIF_FORMAT;
                item.text = TextAt(r, c);
                item.format = kFormat;
                grid.SetItem(&item);
            }
        }
        host.show();
        grid.ResetScrollBars();
        // Grid cell (1005, 3) is the cell the table view makes current at model index (1004, 2),
        // because the model is offset by one row and column.
        grid.SetFocusCell(kRows / 2 + 5, 3);
        // To the middle, as a drag of the thumb does.
        grid.ScrollBar(SB_VERT).SetTrackPos(grid.ScrollBar(SB_VERT).GetScrollLimit() / 2);
        grid.OnVScroll(SB_THUMBTRACK);
        // Pending events are handled here so that layout and scrolling work is not counted in the
        // timed loop.
        QApplication::processEvents();
    }
    QWidget host;
    CGrid grid;
    GridWidget* widget = nullptr;
};

// The view's best case: the texts held as QStrings, nothing computed per call.
class TableModel : public QAbstractTableModel {
public:
    // Every text is converted to QString once, so data() does no conversion while painting.
    TableModel() {
        m_texts.reserve(static_cast<qsizetype>(Texts().size()));
        for (const std::string& t : Texts()) {
            m_texts.push_back(QString::fromStdString(t));
        }
    }
    int rowCount(const QModelIndex& parent) const override {
        // Row 0 is shown as the horizontal header, so the model has 1,999 rows. Column 0 is the
        // vertical header, leaving 23 columns.
        return parent.isValid() ? 0 : kRows - 1;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kCols - 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) {
            // Model (0, 0) reads text (1, 1): the offset skips the header row and column.
            return Text(index.row() + 1, index.column() + 1);
        }
        if (role == Qt::TextAlignmentRole) {
            return int(Qt::AlignCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        // Horizontal section s reads Text(0, s+1) and vertical section s reads Text(s+1, 0), so
        // the corner text Text(0, 0) is never shown.
        return o == Qt::Horizontal ? Text(0, section + 1) : Text(section + 1, 0);
    }

private:
    const QString& Text(int row, int col) const {
        return m_texts[static_cast<qsizetype>(row) * kCols + col];
    }
    QList<QString> m_texts;
};

struct TableSetup : AppUser {
    // Row height, column width and header sizes all come from the grid built first, so both paint
    // cells of the same size.
    explicit TableSetup(const GridSetup& like) {
        view.resize(kWidth, kHeight);
        view.setModel(&model);
        view.setFont(QtFontFor(like.grid.GetFont(), like.grid.GetFont().height, 0, 96)->font);
        const int rowHeight = like.grid.GetRowHeight(1);
        const int colWidth = like.grid.GetColumnWidth(1);
        // Fixed resize mode keeps the headers from sizing sections to their contents. The minimum
        // of 1 keeps a small grid row height from being raised to the header's default minimum.
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(rowHeight);
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setFixedWidth(like.grid.GetColumnWidth(0));
        view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.horizontalHeader()->setDefaultSectionSize(colWidth);
        view.horizontalHeader()->setFixedHeight(like.grid.GetRowHeight(0));
        view.setWordWrap(false);
        view.setCurrentIndex(model.index(kRows / 2 + 4, 2));
        view.show();
        // The first round of events lays the view out, so the scroll bar's maximum() is known
        // before scrolling to its half.
        QApplication::processEvents();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
    }
    TableModel model;
    QTableView view;
};

GridSetup& Grid() {
    // Allocated and never freed, so these widgets are not destroyed during static destruction.
    static GridSetup* setup = new GridSetup;
    return *setup;
}

TableSetup& Table() {
    // Built from Grid(), so running only the table benchmark still builds the grid to take its
    // sizes.
    static TableSetup* setup = new TableSetup(Grid());
    return *setup;
}

void BM_GridPaintMiddle(benchmark::State& state) {
    GridSetup& s = Grid();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // The same image is rendered into each iteration, so allocation of the target is not
        // timed.
        s.widget->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // For example, visible rows 990 to 1020 over columns 1 to 10 would report 31 × 10 = 310 cells.
    const CCellRange shown = s.grid.GetVisibleNonFixedCellRange();
    state.counters["cells"] =
        static_cast<double>((shown.maxRow - shown.minRow + 1) * (shown.maxCol - shown.minCol + 1));
}
BENCHMARK(BM_GridPaintMiddle)->Unit(benchmark::kMicrosecond);

void BM_TableViewPaintMiddle(benchmark::State& state) {
    TableSetup& s = Table();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        s.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // indexAt works in viewport coordinates, so (0, 0) is the top data row. The +1 restores the
    // grid's row numbering, which counts the header row.
    const QModelIndex top = s.view.indexAt(QPoint(0, 0));
    state.counters["first_row"] = top.row() + 1;
}
BENCHMARK(BM_TableViewPaintMiddle)->Unit(benchmark::kMicrosecond);

KPX_BENCH_PAIR("grid paint, 2,000 x 24 scrolled to the middle", "BM_GridPaintMiddle",
               "BM_TableViewPaintMiddle");

} // namespace
} // namespace kpx
