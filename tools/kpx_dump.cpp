// kpx_dump FILE [--extended]: opens a test or analysis file as the program does and prints the
// table pane's four fixed tables as text, then the raw-record and modification-record tables
// when the file brings them: each table's tab title on a line, then one line per grid row
// with its cells separated by tabs. --extended sets the extended data display after reading.
#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompt.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "tables/change_table.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/mz_table.h"
#include "tables/source_table.h"
#include "tables/unload_table.h"
#include "tools/headless_window.h"
#include "tools/table_requests.h"
#include "tools/tool_args.h"

namespace {

using namespace kpx;

// Keeps what the document says and answers like a user who goes on: the first button (OK,
// Yes), so an unfinished test is opened as it stands.
class CollectingPrompt : public Prompt {
public:
    int MessageBox(std::string_view text, std::string_view, unsigned flags) override {
        messages.emplace_back(text);
        const unsigned type = flags & MB_TYPEMASK;
        return (type == MB_YESNO || type == MB_YESNOCANCEL) ? IDYES : IDOK;
    }
    void Beep(unsigned) override {}

    std::vector<std::string> messages;
};

// A cell on one line: a line break, a tab and the backslash are written as escapes.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void DumpTable(std::ostream& out, CMyGrid& table) {
    table.FillTable();
    out << table.GetWindowName() << '\n';
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int col = 0; col < table.GetColumnCount(); ++col) {
            if (col > 0) {
                out << '\t';
            }
            out << Escaped(table.GetItemText(row, col));
        }
        out << '\n';
    }
}

void PrintMessages(const std::vector<std::string>& messages) {
    for (const std::string& message : messages) {
        std::cerr << "kpx_dump: " << Escaped(message) << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kUsage = "usage: kpx_dump FILE [--extended]";
    if (const std::optional<int> done =
            tools::CheckToolOptions(argc, argv, "kpx_dump", kUsage, {{"--extended"}})) {
        return *done;
    }
    const bool extended = argc == 3 && std::string_view(argv[2]) == "--extended";
    if (argc != 2 && !extended) {
        std::cerr << kUsage << '\n';
        return 2;
    }
    const std::string path = argv[1];

    CollectingPrompt prompt;
    tools::TableRequests frame;
    CTarnDoc doc;
    doc.SetPrompt(&prompt);
    doc.SetFrame(&frame);
    if (!doc.OnOpenDocument(path)) {
        PrintMessages(prompt.messages);
        std::cerr << "kpx_dump: cannot read " << path << '\n';
        return 1;
    }
    // Warnings of a file that was read, such as one that ends early.
    PrintMessages(prompt.messages);
    if (extended) {
        g_bExtendedDisplay = 1;
    }

    // The parent outlives the tables, whose windows it owns.
    tools::HeadlessGridParent parent;
    TableContext context(doc);
    context.prompt = &prompt;
    context.frame = &frame;
    const Rect area{0, 0, 800, 600};
    CGatherTable gather(context);
    CLoadTable load(context);
    CUnloadTable unload(context);
    CMZTable anchors(context);
    if (!gather.CreateTable(area, kGatherTableTitle, &parent, IDC_GATHER_TABLE) ||
        !load.Create(area, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE) ||
        !unload.Create(area, kUnloadTableTitle, &parent, IDC_UNLOAD_DETAIL_TABLE) ||
        !anchors.Create(area, kMZTableTitle, &parent, IDC_ANCHOR_TABLE)) {
        std::cerr << "kpx_dump: the tables cannot be made\n";
        return 1;
    }
    // The table pane's tab order.
    for (CMyGrid* table : std::initializer_list<CMyGrid*>{&gather, &load, &unload, &anchors}) {
        DumpTable(std::cout, *table);
    }
    // The record tables the file asked for, in their tab order.
    CSourceTable raw(context);
    CChangeTable changes(context);
    if (frame.rawChannels >= 0) {
        if (!raw.CreateReadOnly(area, kSourceTableTitle, &parent, IDC_SOURCE_TABLE)) {
            std::cerr << "kpx_dump: the tables cannot be made\n";
            return 1;
        }
        raw.SetupColumns(frame.rawChannels);
        DumpTable(std::cout, raw);
    }
    if (frame.modificationChannels >= 0) {
        if (!changes.CreateReadOnly(area, kChangeTableTitle, &parent, IDC_CHANGE_TABLE)) {
            std::cerr << "kpx_dump: the tables cannot be made\n";
            return 1;
        }
        changes.SetupColumns(frame.modificationChannels);
        DumpTable(std::cout, changes);
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
