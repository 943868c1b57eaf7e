// kpx_export report|xls FILE OUT: opens a test or analysis file as the program does and writes
// its Word report (every section; the raw-record one when the test has more than one raw
// record) or its spreadsheet file, through the export commands' own code, without dialogs.
// The spreadsheet's name follows the command's ".xls" rule; the path written goes to stdout.
// Messages go to stderr; exit 1 when the file cannot be read or nothing was written, 2 on a
// wrong command line.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "office/excel_export.h"
#include "office/word_office.h"
#include "office/word_report_command.h"
#include "record/tarn_doc.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/source_table.h"
#include "tools/headless_window.h"
#include "tools/stderr_prompt.h"
#include "tools/table_requests.h"
#include "tools/tool_args.h"

namespace {

using namespace kpx;

constexpr std::string_view kUsage = "usage: kpx_export report|xls FILE OUT";

int Usage() {
    std::cerr << kUsage << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> done = tools::CheckToolOptions(argc, argv, "kpx_export", kUsage)) {
        return *done;
    }
    if (argc != 4) {
        return Usage();
    }
    const std::string_view what = argv[1];
    if (what != "report" && what != "xls") {
        return Usage();
    }
    const std::string file = argv[2];
    const std::string out = argv[3];

    tools::StderrPrompt prompt("kpx_export");
    tools::TableRequests frame;
    CTarnDoc doc;
    doc.SetPrompt(&prompt);
    doc.SetFrame(&frame);
    if (!doc.OnOpenDocument(file)) {
        std::cerr << "kpx_export: cannot read " << file << '\n';
        return 1;
    }

    // The parent outlives the tables, whose windows it owns.
    tools::HeadlessGridParent parent;
    TableContext context(doc);
    context.prompt = &prompt;
    context.frame = &frame;
    const Rect area{0, 0, 800, 600};
    CGatherTable summary(context);
    CLoadTable detail(context);
    CSourceTable raw(context);
    if (!summary.CreateTable(area, kGatherTableTitle, &parent, IDC_GATHER_TABLE) ||
        !detail.Create(area, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE)) {
        std::cerr << "kpx_export: the tables cannot be made\n";
        return 1;
    }
    CSourceTable* rawTable = nullptr;
    if (frame.rawChannels >= 0) {
        if (!raw.CreateReadOnly(area, kSourceTableTitle, &parent, IDC_SOURCE_TABLE)) {
            std::cerr << "kpx_export: the tables cannot be made\n";
            return 1;
        }
        raw.SetupColumns(frame.rawChannels);
        rawTable = &raw;
    }

    if (what == "xls") {
        if (rawTable == nullptr || rawTable->RecordCount() == 0) {
            prompt.MessageBox(kMsgNoRawRecords, "", MB_OK);
            return 1;
        }
        CWordOffice office(doc, &prompt);
        const std::string path = ExcelFilePath(out);
        if (!office.WriteExcelFile(*rawTable, path)) {
            return 1;
        }
        std::cout << path << '\n';
        return 0;
    }

    CurveContext curves(doc);
    curves.prompt = &prompt;
    curves.frame = &frame;
    CQ_s qs(curves);
    Cs_lgt slgt(curves);
    Cs_lgQ slgq(curves);
    ReportSources sources;
    sources.summary = &summary;
    sources.detail = &detail;
    sources.rawRecords = rawTable;
    sources.qs = &qs;
    sources.slgt = &slgt;
    sources.slgq = &slgq;
    ReportSections sections;
    sections.summary = 1;
    sections.detail = 1;
    sections.rawRecords = AllowsRawRecords(doc) && rawTable != nullptr ? 1 : 0;
    sections.curves = 1;
    if (!WriteWordReport(doc, prompt, sections, sources, out)) {
        return 1;
    }
    std::cout << out << '\n';
    return 0;
}
