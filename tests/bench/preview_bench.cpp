// The report's print preview of a 10k- and a 100k-record test: the time from the command to
// its first page painted, and the memory it holds while paged through (two hundred pages
// spread over the report, the last among them), against Qt's QPrintPreviewWidget, which
// records every page before it shows the first (10k only: at 100k it takes most of a minute
// and over half a gigabyte).
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "tables/qt/pane_requests_frame.h"
#include "tables/qt/report_page_cache.h"
#include "tables/qt/report_page_view.h"
#include "tables/qt/report_printer.h"
#include "tables/qt/table_pane_widget.h"
#include "tests/bench/bench_memory.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"
#include "tests/tables/record_files.h"

namespace kpx {
namespace {

// At most this many pages are visited in the memory benchmarks, capped at the report's page count.
constexpr int kPagedTo = 200;

// The test read into a pane, as `kpx FILE` holds it (a fresh profile: no extended display).
struct Opened {
    explicit Opened(int records) {
        BenchApp();
        // The prompt and frame are attached before the file is read, so reading has them to call
        // on.
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        TableContext context(doc);
        context.prompt = &prompt;
        context.frame = &frame;
        pane = std::make_unique<TablePaneWidget>(context);
        pane->resize(800, 600);
        frame.pane = pane.get();
        // A global flag, cleared before reading. It stays cleared for every benchmark in the
        // process.
        g_bExtendedDisplay = 0;
        doc.ReadFileBytes(test::RecordTestFile({.loadingGrades = 15,
                                                .unloadingGrades = 4,
                                                .readingsPerGrade = records / 20,
                                                .modifiedEvery = 100,
                                                .channels = 4,
                                                .settling = true}));
        // The page count comes from OnPreparePrinting's maximum page and is reported as the pages
        // counter.
        CPrintInfo info;
        pane->View().OnPreparePrinting(&info);
        pages = info.GetMaxPage();
    }
    SilentPrompt prompt;
    PaneRequestsFrame frame;
    CTarnDoc doc;
    std::unique_ptr<TablePaneWidget> pane;
    int pages = 0;
};

Opened& Test(int records) {
    // Held by raw pointer and never deleted, so the lambdas below may capture a test by reference
    // for the whole run.
    static std::map<int, Opened*> opened;
    Opened*& test = opened[records];
    if (test == nullptr) {
        test = new Opened(records);
    }
    return *test;
}

// Pages 1, the last, and evenly between.
std::vector<int> PagesVisited(int total) {
    std::vector<int> visited;
    const int count = std::min(kPagedTo, total);
    for (int i = 0; i < count; ++i) {
        visited.push_back(
            1 + static_cast<int>(static_cast<long long>(total - 1) * i / std::max(1, count - 1)));
    }
    return visited;
}

void BM_PreviewFirstPage(benchmark::State& state) {
    Opened& test = Test(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        std::unique_ptr<ReportPreviewDialog> preview =
            MakeReportPreview(test.pane->View(), printer, nullptr);
        // A null preview ends the benchmark at once rather than timing nothing.
        if (!preview) {
            state.SkipWithError("nothing to preview");
            return;
        }
        preview->resize(1000, 800);
        preview->show();
        QApplication::processEvents();
        // repaint() paints the viewport synchronously, so Drawn() shows whether the first page was
        // drawn in this iteration.
        preview->Pages().viewport()->repaint();
        if (preview->Cache().Drawn() == 0) {
            state.SkipWithError("the first page was not drawn");
            return;
        }
        // Destroying the preview and GiveBack() run untimed, so each timed iteration ends at the
        // first drawn page.
        state.PauseTiming();
        preview.reset();
        GiveBack();
        state.ResumeTiming();
    }
    state.counters["pages"] = test.pages;
}

void BM_PreviewFirstPageQtWidget(benchmark::State& state) {
    Opened& test = Test(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        CPrintInfo info;
        test.pane->View().OnPreparePrinting(&info);
        // The document's page setup is applied before the widget is made, so it lays out the same
        // pages as the report preview.
        ApplyPageSetup(printer, test.doc.GetPageSetup());
        auto preview = std::make_unique<QPrintPreviewWidget>(&printer);
        const int total = info.GetMaxPage();
        // Pages 1 to total are printed into the widget's printer each time it asks. The lambda
        // keeps the total from OnPreparePrinting.
        QObject::connect(preview.get(), &QPrintPreviewWidget::paintRequested, preview.get(),
                         [&test, total](QPrinter* target) {
                             PrintReportPages(test.pane->View(), *target, 1, total, nullptr);
                         });
        preview->resize(1000, 800);
        preview->show();
        QApplication::processEvents();
        preview->repaint();
        state.PauseTiming();
        preview.reset();
        GiveBack();
        state.ResumeTiming();
    }
}

void BM_PreviewPagedMemory(benchmark::State& state) {
    Opened& test = Test(static_cast<int>(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        // GiveBack() before the baseline, so memory left by an earlier benchmark is not counted as
        // held.
        GiveBack();
        const double before = ResidentMb();
        QPrinter printer(QPrinter::HighResolution);
        std::unique_ptr<ReportPreviewDialog> preview =
            MakeReportPreview(test.pane->View(), printer, nullptr);
        if (!preview) {
            state.SkipWithError("nothing to preview");
            return;
        }
        preview->resize(1000, 800);
        preview->show();
        QApplication::processEvents();
        // The peak starts at the reading after show and takes the highest reading after each
        // visited page.
        double most = ResidentMb();
        for (int page : PagesVisited(test.pages)) {
            preview->Pages().SetCurrentPage(page);
            preview->Pages().viewport()->repaint();
            most = std::max(most, ResidentMb());
        }
        // Fewer drawn pages than were visited, min(200, pages), counts as a failure.
        if (preview->Cache().Drawn() < std::min(kPagedTo, test.pages)) {
            state.SkipWithError("pages paged to were not drawn");
            return;
        }
        // Only the last iteration's peak minus baseline is reported. With Iterations(1) that is
        // the single run.
        held = most - before;
        preview.reset();
    }
    state.counters["held_MB"] = held;
}

void BM_PreviewPagedMemoryQtWidget(benchmark::State& state) {
    Opened& test = Test(static_cast<int>(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        GiveBack();
        const double before = ResidentMb();
        double most = before;
        {
            QPrinter printer(QPrinter::HighResolution);
            CPrintInfo info;
            test.pane->View().OnPreparePrinting(&info);
            ApplyPageSetup(printer, test.doc.GetPageSetup());
            QPrintPreviewWidget preview(&printer);
            const int total = info.GetMaxPage();
            QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                             [&test, total](QPrinter* target) {
                                 PrintReportPages(test.pane->View(), *target, 1, total, nullptr);
                             });
            preview.resize(1000, 800);
            preview.show();
            QApplication::processEvents();
            for (int page : PagesVisited(total)) {
                preview.setCurrentPage(page);
                preview.repaint();
                most = std::max(most, ResidentMb());
            }
        }
        held = most - before;
        GiveBack();
    }
    state.counters["held_MB"] = held;
}

BENCHMARK(BM_PreviewFirstPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// One iteration and only 10k records for Qt's widget.
BENCHMARK(BM_PreviewFirstPageQtWidget)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPagedMemory)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPagedMemoryQtWidget)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The fixed-iteration benchmarks are named with the "/iterations:1" suffix, which these names must
// match.
KPX_BENCH_PAIR("preview to its first page, 10k records", "BM_PreviewFirstPage/10000",
               "BM_PreviewFirstPageQtWidget/10000/iterations:1");
KPX_BENCH_BUDGET("preview to its first page, 10k records", "BM_PreviewFirstPage/10000", 1000);
KPX_BENCH_BUDGET("preview to its first page, 100k records", "BM_PreviewFirstPage/100000", 1000);
// The held_MB counter of each paged-memory run is given a figure of 100.
KPX_BENCH_MEMORY_BUDGET("preview memory while paged, 10k records",
                        "BM_PreviewPagedMemory/10000/iterations:1", "held_MB", 100);
KPX_BENCH_MEMORY_BUDGET("preview memory while paged, 100k records",
                        "BM_PreviewPagedMemory/100000/iterations:1", "held_MB", 100);

} // namespace
} // namespace kpx
