// Memory a test holds in the window: its file read into the document and the table pane of an
// 800 x 600 window, every table tab shown and painted (the raw-record table at its top, middle
// and foot), against the same window before the test. Reported per raw record (the resident
// size the test added, divided by its records) and as the process's peak resident size.
#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include "grid/table_sheet.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tables/change_table.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/mz_table.h"
#include "tables/qt/pane_requests_frame.h"
#include "tables/qt/table_pane_widget.h"
#include "tables/source_table.h"
#include "tables/unload_table.h"
#include "tests/bench/bench_memory.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"
#include "tests/tables/record_files.h"

namespace kpx {
namespace {

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Twenty grades of equal length on four gauges, one record in a hundred modified.
std::vector<std::uint8_t> TestFile(int records) {
    return test::RecordTestFile({.loadingGrades = 15,
                                 .unloadingGrades = 4,
                                 .readingsPerGrade = records / 20,
                                 .modifiedEvery = 100,
                                 .channels = 4,
                                 .settling = true});
}

struct Window {
    Window() {
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        TableContext context(doc);
        context.prompt = &prompt;
        context.frame = &frame;
        pane = std::make_unique<TablePaneWidget>(context);
        pane->resize(800, 600);
        frame.pane = pane.get();
        pane->show();
        QApplication::processEvents();
    }
    // Every tab in turn, as a user looks through the test.
    void ShowEveryTable() {
        CLeftView& view = pane->View();
        CTableSheet* sheet = view.GetSheet();
        for (CMyGrid* table : std::initializer_list<CMyGrid*>{
                 view.GetGatherTable(), view.GetLoadTable(), view.GetUnloadTable(),
                 view.GetMZTable(), view.GetSourceTable(), view.GetChangeTable()}) {
            if (table == nullptr || sheet == nullptr) {
                continue;
            }
            if (SheetWindow* window = pane->SheetOf(*table)) {
                sheet->ActivateSheet(window);
            }
            if (table == view.GetSourceTable()) {
                const int rowHeight = std::max(1, table->GetRowHeight(1));
                for (const int at : {0, table->GetRowCount() / 2, table->GetRowCount()}) {
                    table->SetScrollPos32(SB_VERT, at * rowHeight);
                    pane->grab();
                }
            } else {
                pane->grab();
            }
        }
    }
    SilentPrompt prompt;
    PaneRequestsFrame frame;
    CTarnDoc doc;
    std::unique_ptr<TablePaneWidget> pane;
};

void BM_WindowMemory(benchmark::State& state) {
    BenchApp();
    const int records = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> bytes = TestFile(records);
    {
        // The window's own memory (fonts, caches, the pane) before any large test.
        Window warm;
        warm.doc.ReadFileBytes(TestFile(200));
        warm.ShowEveryTable();
    }
    double perRecord = 0;
    for (auto _ : state) {
        Window window;
        window.doc.ReadFileBytes(TestFile(200));
        window.ShowEveryTable();
        // What earlier repetitions freed goes back first, or the test would fit in it.
        GiveBack();
        const double before = ResidentMb();
        window.doc.ReadFileBytes(bytes);
        window.ShowEveryTable();
        const double added = ResidentMb() - before;
        perRecord = added * 1048576.0 / 1024.0 / records;
    }
    state.counters["KB_per_record"] = perRecord;
    state.counters["peak_rss_MB"] = PeakMb();
}
BENCHMARK(BM_WindowMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

KPX_BENCH_COUNTER_BUDGET("window memory per raw record, 10k records",
                         "BM_WindowMemory/10000/iterations:1", "KB_per_record", 1.0, "KB");
KPX_BENCH_COUNTER_BUDGET("window memory per raw record, 100k records",
                         "BM_WindowMemory/100000/iterations:1", "KB_per_record", 1.0, "KB");

} // namespace
} // namespace kpx
