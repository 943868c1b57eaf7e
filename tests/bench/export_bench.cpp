// The Word report of a 10,000-record test written whole (tables, curve metafiles, the docx),
// with the memory it takes at its peak, beside the same document's package built the former
// way: every part a whole string in memory before it is zipped.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "curves/export_dialog_values.h"
#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "office/docx/docx_word_application.h"
#include "office/docx/docx_writer.h"
#include "office/docx/zip_package.h"
#include "office/word_report_command.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "platform/replace_file.h"
#include "record/tarn_doc.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/source_table.h"
#include "tests/bench/bench_pairs.h"
#include "tests/tables/record_files.h"
#include "tools/headless_window.h"

namespace kpx {
namespace {

class RawRequest : public NullFrame {
public:
    void ShowTable(int request, int channels) override {
        if (request == kShowRawTable) {
            rawChannels = channels;
        }
    }
    int rawChannels = 0;
};

// 26 grades of 385 readings (10,010 raw records) on 6 channels, with its tables and curve
// views, as the export command finds them.
struct ReportRig {
    ReportRig() {
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        test::RecordFileShape shape;
        shape.loadingGrades = 20;
        shape.unloadingGrades = 5;
        shape.readingsPerGrade = 385;
        shape.channels = 6;
        doc.ReadFileBytes(test::RecordTestFile(shape));
        const Rect area{0, 0, 800, 600};
        summary.CreateTable(area, kGatherTableTitle, &parent, IDC_GATHER_TABLE);
        detail.Create(area, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE);
        raw.CreateReadOnly(area, kSourceTableTitle, &parent, IDC_SOURCE_TABLE);
        raw.SetupColumns(frame.rawChannels);
        curves.prompt = &prompt;
        sources = {&summary, &detail, &raw, &qs, &slgt, &slgq};
    }
    bool Write(const std::string& path, const WordApplicationFactory& factory = {}) {
        return WriteWordReport(doc, prompt, ReportSections{1, 1, 1, 1}, sources, path, factory);
    }

    SilentPrompt prompt;
    RawRequest frame;
    CTarnDoc doc;
    tools::HeadlessGridParent parent;
    TableContext context{doc};
    CGatherTable summary{context};
    CLoadTable detail{context};
    CSourceTable raw{context};
    CurveContext curves{doc};
    CQ_s qs{curves};
    Cs_lgt slgt{curves};
    Cs_lgQ slgq{curves};
    ReportSources sources;
};

std::filesystem::path BenchDir() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kpx_export_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The process's resident set and its peak since the last reset, in MB (Linux).
double StatusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stod(line.substr(prefix.size())) / 1024.0;
        }
    }
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Peak resident memory over one call: the whole process, and what the call added.
struct PeakMeter {
    // Memory freed earlier goes back to the system first, so it is not counted as in use.
    PeakMeter() : before((malloc_trim(0), StatusMegabytes("VmRSS"))) { ResetPeak(); }
    void Record(benchmark::State& state) const {
        const double peak = StatusMegabytes("VmHWM");
        state.counters["peak_MB"] = peak;
        state.counters["added_MB"] = peak - before;
    }
    double before;
};

void BM_ReportDocx10k(benchmark::State& state) {
    ReportRig rig;
    const std::string path = (BenchDir() / "report.docx").string();
    rig.Write(path); // warm: the tables filled once, as on screen
    for (auto _ : state) {
        state.PauseTiming();
        const PeakMeter meter;
        state.ResumeTiming();
        if (!rig.Write(path)) {
            state.SkipWithError("the report was not written");
            break;
        }
        state.PauseTiming();
        meter.Record(state);
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(rig.doc.GetRawRecords().size());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(BenchDir());
}
BENCHMARK(BM_ReportDocx10k)->Unit(benchmark::kMillisecond);

// The peer: the same report, its package built the former way, every part (the body too) a
// whole string before it is zipped.
class WholePartsApplication : public word::Application {
public:
    word::Documents& Documents() override { return m_inner.Documents(); }
    word::Document& ActiveDocument() override { return m_inner.ActiveDocument(); }
    word::Selection& Selection() override { return m_inner.Selection(); }
    void SetVisible(bool visible) override { m_inner.SetVisible(visible); }
    const std::string& Error() const override { return m_inner.Error(); }
    bool SaveAs(const std::string& path, std::string& error) override {
        if (!m_inner.Error().empty() || m_inner.Model() == nullptr) {
            return false;
        }
        ZipPackage zip;
        for (DocxPart& part : DocxParts(*m_inner.Model())) {
            zip.Add(std::move(part.name), std::move(part.bytes));
        }
        std::vector<std::uint8_t> package;
        return zip.Build(package, error) && ReplaceFileContents(path, package);
    }

private:
    DocxWordApplication m_inner;
};

void BM_ReportDocx10kWholeParts(benchmark::State& state) {
    ReportRig rig;
    const std::string path = (BenchDir() / "whole.docx").string();
    const WordApplicationFactory factory = [] { return std::make_unique<WholePartsApplication>(); };
    rig.Write(path, factory);
    for (auto _ : state) {
        state.PauseTiming();
        const PeakMeter meter;
        state.ResumeTiming();
        if (!rig.Write(path, factory)) {
            state.SkipWithError("the report was not written");
            break;
        }
        state.PauseTiming();
        meter.Record(state);
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(BenchDir());
}
BENCHMARK(BM_ReportDocx10kWholeParts)->Unit(benchmark::kMillisecond);

// One reading driven far off the scale: the last of the last loading grade and the first
// unloading grade's, joined by the unloading's dotted line, on every test-pile channel and in
// the average. Arg 0: a damaged value that is still finite (1e300 mm); arg 1: one the
// reading-edit dialogs take (1,000,000 mm) on manual axes of 1 mm, which puts it a million
// axis lengths away. Every output then costs what the clean test's does: the metafiles cut
// their lines as screen and paper do.
double FarValue(const benchmark::State& state) {
    return state.range(0) == 0 ? 1e300 : 1e6;
}

void DriveFar(CTarnDoc& doc, double value) {
    if (value < 1e10) {
        PROJECT_INFO& axes = doc.GetProjectInfo();
        axes.manualAxes = 1;
        axes.loadAxisMax = 5000;
        axes.settleAxisMin = 0.0;
        axes.settleAxisMax = 1.0;
    }
    CTestData& data = doc.GetTestData();
    const int last = data.GetLoadGradeCount() - 1;
    for (const int g : {last, last + 1}) {
        READING_REC r;
        const int n = data.GetReadingCount(g);
        if (n == 0 || !data.GetReading(r, g, n - 1)) {
            continue;
        }
        for (int c = 0; c < kChannelCount; ++c) {
            if (doc.GetProjectInfo().channelUse[c] == kChannelTestPile) {
                r.displacement[c] = value;
            }
        }
        r.average = value;
        data.SetReading(r, g, n - 1);
    }
}

void BM_ReportDocxFarReading(benchmark::State& state) {
    ReportRig rig;
    DriveFar(rig.doc, FarValue(state));
    const std::string path = (BenchDir() / "far.docx").string();
    rig.Write(path);
    for (auto _ : state) {
        state.PauseTiming();
        const PeakMeter meter;
        state.ResumeTiming();
        if (!rig.Write(path)) {
            state.SkipWithError("the report was not written");
            break;
        }
        state.PauseTiming();
        meter.Record(state);
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(BenchDir());
}
BENCHMARK(BM_ReportDocxFarReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The image export of the three curve views at the largest ratio the export dialog takes, of
// the clean test (arg 2) and of the far readings (args 0 and 1).
void BM_CurvePictures(benchmark::State& state) {
    ReportRig rig;
    if (state.range(0) != 2) {
        DriveFar(rig.doc, FarValue(state));
    }
    CImage* const views[] = {&rig.qs, &rig.slgt, &rig.slgq};
    const double factor = ExportFactor(kExportRatioMax);
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const PeakMeter meter;
        state.ResumeTiming();
        bytes = 0;
        for (CImage* view : views) {
            bytes += view->RenderMetafile(kExportBlackWhite, factor).size();
        }
        state.PauseTiming();
        meter.Record(state);
        state.ResumeTiming();
    }
    state.counters["KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_CurvePictures)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

KPX_BENCH_BUDGET("Word report of 10k records, time", "BM_ReportDocx10k", 1000);
KPX_BENCH_MEMORY_BUDGET("Word report of 10k records, memory it adds", "BM_ReportDocx10k",
                        "added_MB", 60);
KPX_BENCH_PAIR("Word report of 10k records streamed against whole parts", "BM_ReportDocx10k",
               "BM_ReportDocx10kWholeParts");
KPX_BENCH_BUDGET("Word report, a reading at 1e300 mm, time", "BM_ReportDocxFarReading/0", 2000);
KPX_BENCH_MEMORY_BUDGET("Word report, a reading at 1e300 mm, peak memory",
                        "BM_ReportDocxFarReading/0", "peak_MB", 100);
KPX_BENCH_BUDGET("Word report, a reading at 1e6 mm, time", "BM_ReportDocxFarReading/1", 2000);
KPX_BENCH_MEMORY_BUDGET("Word report, a reading at 1e6 mm, peak memory",
                        "BM_ReportDocxFarReading/1", "peak_MB", 100);
KPX_BENCH_BUDGET("curve pictures at 1000 %, a reading at 1e300 mm, time", "BM_CurvePictures/0",
                 2000);
KPX_BENCH_MEMORY_BUDGET("curve pictures at 1000 %, a reading at 1e300 mm, peak memory",
                        "BM_CurvePictures/0", "peak_MB", 100);
KPX_BENCH_COUNTER_BUDGET("curve pictures at 1000 %, a reading at 1e300 mm, size",
                         "BM_CurvePictures/0", "KB", 1024, "KB");
KPX_BENCH_COUNTER_BUDGET("curve pictures at 1000 %, a reading at 1e6 mm, size",
                         "BM_CurvePictures/1", "KB", 1024, "KB");
KPX_BENCH_PAIR("curve pictures at 1000 %, a reading at 1e300 mm against the clean test",
               "BM_CurvePictures/0", "BM_CurvePictures/2");

} // namespace
} // namespace kpx
