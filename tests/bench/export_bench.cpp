// The Word report of a 15-grade test written whole (tables, curve metafiles, the docx), beside
// LibreOffice converting that report to PDF.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "exchange/word_report_command.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/source_table.h"
#include "tests/exchange/soffice_convert.h"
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

// A 15-grade test with its tables and curve views, as the export command finds them.
struct ReportRig {
    ReportRig() {
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        test::RecordFileShape shape;
        shape.loadingGrades = 15;
        shape.unloadingGrades = 5;
        shape.readingsPerGrade = 6;
        doc.ReadFileBytes(test::RecordTestFile(shape));
        const Rect area{0, 0, 800, 600};
        summary.CreateTable(area, kGatherTableTitle, &parent, IDC_GATHER_TABLE);
        detail.Create(area, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE);
        raw.CreateReadOnly(area, kSourceTableTitle, &parent, IDC_SOURCE_TABLE);
        raw.SetupColumns(frame.rawChannels);
        curves.prompt = &prompt;
        sources = {&summary, &detail, &raw, &qs, &slgt, &slgq};
    }
    bool Write(const std::string& path) {
        return WriteWordReport(doc, prompt, ReportSections{1, 1, 1, 1}, sources, path);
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

void BM_ReportDocx(benchmark::State& state) {
    ReportRig rig;
    const std::string path = (BenchDir() / "report.docx").string();
    for (auto _ : state) {
        if (!rig.Write(path)) {
            state.SkipWithError("the report was not written");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ReportDocx)->Unit(benchmark::kMillisecond);

void BM_LibreOfficePdf(benchmark::State& state) {
    if (!test::HaveTool("soffice")) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    ReportRig rig;
    const std::filesystem::path dir = BenchDir();
    const std::string docx = (dir / "report.docx").string();
    rig.Write(docx);
    for (auto _ : state) {
        std::string error;
        if (test::SofficeConvert(docx, dir.string(), "pdf", error).empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_LibreOfficePdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace kpx
