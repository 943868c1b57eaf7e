// The raw-record table of tests of 1k, 10k and 100k records, read from their files: its
// repaint from the middle of the table and one mouse-wheel step, against a QTableView over a
// model holding the same texts, colours and merged grade cells at the same font, cell sizes
// and window size, both rendered into a QImage. The memory benchmark reports the process's
// peak resident size after the table has been painted from top to bottom.
#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "grid/qt/grid_widget.h"
#include "platform/qt/qt_font_cache.h"
#include "record/tarn_doc.h"
#include "tables/source_table.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"
#include "tests/tables/record_files.h"

namespace kpx {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kChannels = 4;

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Twenty grades of equal length, four gauges, one record in a hundred modified.
std::vector<std::uint8_t> TestFile(int records) {
    return test::RecordTestFile({.loadingGrades = 19,
                                 .unloadingGrades = 0,
                                 .readingsPerGrade = records / 20,
                                 .modifiedEvery = 100,
                                 .channels = kChannels,
                                 .settling = true});
}

struct AppUser {
    AppUser() { BenchApp(); }
};

struct RawSetup : AppUser {
    explicit RawSetup(int records) : table(TableContext(doc)) {
        doc.ReadDataFile(TestFile(records));
        host.resize(kWidth, kHeight);
        QtGridParent parent(&host);
        table.CreateReadOnly(Rect{0, 0, kWidth, kHeight}, kSourceTableTitle, &parent,
                             IDC_SOURCE_TABLE);
        table.SetupColumns(kChannels);
        widget = QtGridParent::WidgetOf(table);
        widget->show();
        host.show();
        QApplication::processEvents();
        table.FillRows(1, 0);
        table.ResetScrollBars();
        // From the middle of the test, where a user reads it.
        table.SetScrollPos32(SB_VERT, table.GetRowHeight(1) * (table.GetRowCount() / 2));
        widget->viewport()->grab();
    }
    CTarnDoc doc;
    QWidget host;
    CSourceTable table;
    GridWidget* widget = nullptr;
};

RawSetup& Raw(int records) {
    // Left to the end of the process: widgets must not outlive the application's teardown.
    static auto* setups = new std::map<int, std::unique_ptr<RawSetup>>;
    std::unique_ptr<RawSetup>& setup = (*setups)[records];
    if (!setup) {
        setup = std::make_unique<RawSetup>(records);
    }
    return *setup;
}

// Every cell's text and colours made once, as a model over stored data holds them.
class RawModel : public QAbstractTableModel {
public:
    explicit RawModel(CSourceTable& t) : m_rows(t.GetRowCount() - 1), m_cols(t.GetColumnCount()) {
        t.FillTable();
        m_texts.reserve(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols));
        for (int c = 0; c < m_cols; ++c) {
            m_headers.push_back(QString::fromStdString(t.GetItemText(0, c)));
        }
        for (int r = 1; r <= m_rows; ++r) {
            const CGridCell* first = t.GetCell(r, 0);
            m_bk.push_back(ToQColor(first->bkColor));
            for (int c = 0; c < m_cols; ++c) {
                const CGridCell* cell = t.GetCell(r, c);
                m_texts.push_back(QString::fromStdString(cell->text));
                m_fg.push_back(ToQColor(cell->fgColor));
            }
        }
        t.FillRows(1, 0);
    }
    int rowCount(const QModelIndex& = {}) const override { return m_rows; }
    int columnCount(const QModelIndex& = {}) const override { return m_cols; }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto at = static_cast<std::size_t>(index.row()) * static_cast<std::size_t>(m_cols) +
                        static_cast<std::size_t>(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return m_texts[at];
        case Qt::ForegroundRole:
            return QBrush(m_fg[at]);
        case Qt::BackgroundRole:
            return QBrush(m_bk[static_cast<std::size_t>(index.row())]);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            return m_headers[static_cast<std::size_t>(section)];
        }
        return {};
    }

private:
    int m_rows;
    int m_cols;
    std::vector<QString> m_headers;
    std::vector<QString> m_texts;
    std::vector<QColor> m_fg;
    std::vector<QColor> m_bk;
};

struct ViewSetup : AppUser {
    explicit ViewSetup(RawSetup& like) : model(like.table) {
        CSourceTable& t = like.table;
        view.resize(kWidth, kHeight);
        view.setModel(&model);
        view.setFont(QtFontFor(t.GetFont(), t.GetFont().height, 0, 96)->font);
        view.verticalHeader()->hide();
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setDefaultSectionSize(t.GetRowHeight(1));
        view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.horizontalHeader()->setMinimumSectionSize(1);
        for (int c = 0; c < t.GetColumnCount(); ++c) {
            view.horizontalHeader()->resizeSection(c, t.GetColumnWidth(c));
        }
        view.horizontalHeader()->setFixedHeight(t.GetRowHeight(0));
        view.setWordWrap(false);
        // The grade's load stands once over its records, as in the table.
        const std::vector<RAW_RECORD>& records = like.doc.GetRawRecords();
        const int count = model.rowCount();
        for (int start = 0; start < count;) {
            int end = start + 1;
            while (end < count && records[static_cast<std::size_t>(end)].gradeId ==
                                      records[static_cast<std::size_t>(start)].gradeId) {
                ++end;
            }
            if (end - start > 1) {
                view.setSpan(start, 0, end - start, 1);
            }
            start = end;
        }
        view.show();
        QApplication::processEvents();
        view.verticalScrollBar()->setValue(count / 2);
        view.viewport()->grab();
    }
    RawModel model;
    QTableView view;
};

ViewSetup& View(int records) {
    static auto* setups = new std::map<int, std::unique_ptr<ViewSetup>>;
    std::unique_ptr<ViewSetup>& setup = (*setups)[records];
    if (!setup) {
        setup = std::make_unique<ViewSetup>(Raw(records));
    }
    return *setup;
}

// One notch of the wheel over the viewport; fifty down, then fifty up, so that the steps
// never stop at an end of the table.
void WheelStep(QWidget* viewport, std::int64_t step) {
    const int delta = (step / 50) % 2 == 0 ? -120 : 120;
    const QPointF at(kWidth / 2.0, kHeight / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

void BM_RawTablePaint_Dc(benchmark::State& state) {
    RawSetup& s = Raw(static_cast<int>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        s.widget->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RawTablePaint_QTableView(benchmark::State& state) {
    ViewSetup& s = View(static_cast<int>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        s.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RawTableWheel_Dc(benchmark::State& state) {
    RawSetup& s = Raw(static_cast<int>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::int64_t step = 0;
    std::int64_t moved = 0;
    for (auto _ : state) {
        const int before = s.table.GetTopleftNonFixedCell().row;
        WheelStep(s.widget->viewport(), step++);
        s.widget->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        moved += std::abs(s.table.GetTopleftNonFixedCell().row - before);
    }
    // Rows a step moved: the same on both sides, or the steps are not the same work.
    state.counters["rows_per_step"] = static_cast<double>(moved) / static_cast<double>(step);
}

void BM_RawTableWheel_QTableView(benchmark::State& state) {
    ViewSetup& s = View(static_cast<int>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::int64_t step = 0;
    std::int64_t moved = 0;
    for (auto _ : state) {
        const int before = s.view.verticalScrollBar()->value();
        WheelStep(s.view.viewport(), step++);
        s.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        moved += std::abs(s.view.verticalScrollBar()->value() - before);
    }
    state.counters["rows_per_step"] = static_cast<double>(moved) / static_cast<double>(step);
}

BENCHMARK(BM_RawTablePaint_Dc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawTablePaint_QTableView)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawTableWheel_Dc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawTableWheel_QTableView)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

KPX_BENCH_PAIR("raw table repaint, 10k records", "BM_RawTablePaint_Dc/10000",
               "BM_RawTablePaint_QTableView/10000");
KPX_BENCH_PAIR("raw table repaint, 100k records", "BM_RawTablePaint_Dc/100000",
               "BM_RawTablePaint_QTableView/100000");
KPX_BENCH_PAIR("raw table wheel step, 10k records", "BM_RawTableWheel_Dc/10000",
               "BM_RawTableWheel_QTableView/10000");
KPX_BENCH_PAIR("raw table wheel step, 100k records", "BM_RawTableWheel_Dc/100000",
               "BM_RawTableWheel_QTableView/100000");

} // namespace
} // namespace kpx
