// The spreadsheet export: the file's text from the raw-record table, and the command's part
// in CWordOffice.
#include "office/excel_export.h"

#include <map>
#include <span>
#include <vector>

#include "office/word_office.h"
#include "office/word_report_format.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "platform/replace_file.h"
#include "record/doc_save.h"
#include "record/tarn_doc.h"
#include "tables/source_table.h"

namespace kpx {

// Appends ".xls" unless the name already ends with it, comparing case-sensitively: "load" becomes
// "load.xls", "load.xls" stays as it is, and "load.XLS" becomes "load.XLS.xls".
std::string ExcelFilePath(std::string_view chosen) {
    std::string path(chosen);
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".xls") != 0) {
        path += ".xls";
    }
    return path;
}

// Builds tab-separated text with one header line, then one line per record, and converts the whole
// text to GBK at the end.
std::string ExcelFileText(CSourceTable& table) {
    const CNumericScope c;
    CTarnDoc& doc = *table.GetDocument();
    const PROJECT_INFO& p = doc.GetProjectInfo();
    const INSTRUMENT_INFO& ins = doc.GetInstrumentInfo();
    table.ArrangeChannelColumns();
    table.FillRows(1, 0); // the counts and headers; each row's texts come from RowTexts
    const int v = table.GetPrintChannelCount();

    // A loadUnit of 1 labels the load columns in kPa; any other value labels them in kN.
    std::string text =
        p.loadUnit == 1 ? "本级荷载(kPa)\t实测荷载(kPa)\t" : "本级荷载(kN)\t实测荷载(kN)\t";
    text += "实测油压(MPa)\t记录时间(时:分)\t实际间隔(min)\t";
    for (int k = 0; k < v; ++k) {
        // Adds one column per printed channel, numbered from 1 and padded to two characters, so
        // channel index 2 gives "表 3".
        text += ReportFormat("表%2d\t", table.GetPrintChannel(k) + 1);
    }
    // A testDirection of 2 labels the last columns as uplift; any other value labels them as
    // settlement.
    text += p.testDirection == 2 ? "本级上拔(mm)\t平均上拔(mm)\t备注\n"
                                 : "本级沉降(mm)\t平均沉降(mm)\t备注\n";

    const int count = table.RecordCount();
    // Assumes the document holds at least RecordCount raw records; the span covers only that many.
    const std::span<const RAW_RECORD> records(doc.GetRawRecords().data(),
                                              static_cast<std::size_t>(count));
    const int average = table.AverageColumn();
    std::map<int, double> baseOf; // by grade id
    for (int i = 0; i < count; ++i) {
        const RAW_RECORD& r = records[static_cast<std::size_t>(i)];
        // Table rows run one ahead of records, so record i reads row i + 1.
        const std::vector<std::string> cells = table.RowTexts(i + 1);
        auto field = [&text](std::string_view value) {
            text += value;
            text += '\t';
        };
        field(ReportFormat("%d", r.targetLoad));
        for (int k = 1; k <= 4; ++k) {
            field(cells[static_cast<std::size_t>(k)]);
        }
        for (int k = 0; k < v; ++k) {
            const int offset = table.GetGridChannelOffset(k);
            const bool inUse = ins.channelUse[table.GetPrintChannel(k)] != kChannelUnused;
            // A channel marked unused, or one without a grid column (negative offset), is written
            // as "--".
            field(inUse && offset >= 0 ? cells[static_cast<std::size_t>(5 + offset)] : "--");
        }
        const std::string& mean = cells[static_cast<std::size_t>(average)];
        auto base = baseOf.find(r.gradeId);
        // Each grade's first value is computed once, at the grade's first record, and reused for
        // that grade's later records.
        if (base == baseOf.end()) {
            base = baseOf.emplace(r.gradeId, table.GetGradeFirstValue(records, i, average)).first;
        }
        // The per-grade change is the mean's leading number minus that first value: a mean of
        // "12.35" with a first value of 10.20 gives "2.15".
        field(ReportFormat("%.2f", LeadingNumber(mean) - base->second));
        field(mean);
        field(cells[static_cast<std::size_t>(table.RemarkColumn())]);
        // Every field, the remark included, is followed by a tab, so data lines end in a tab
        // before the line feed, while the header line does not.
        text += '\n';
    }
    return Utf8ToGbk(text);
}

bool CWordOffice::WriteExcelFile(CSourceTable& table, const std::string& path) {
    const std::string text = ExcelFileText(table);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    std::string keptCopy;
    // On failure, the message box adds the note that KeptCopyNote builds from keptCopy.
    if (ReplaceFileContents(path, bytes, {}, nullptr, &keptCopy)) {
        return true;
    }
    GetPrompt().MessageBox(kMsgCreateFileFailed + KeptCopyNote(keptCopy), kCaptionErrorBox,
                           MB_OK | MB_ICONERROR);
    return false;
}

void CWordOffice::ExportToExcel(CSourceTable& table, FileDialogs& dialogs, DesktopOpener& opener) {
    FileDialogOptions options;
    options.title = kExcelDialogTitle;
    options.filter = kExcelFilter;
    options.overwritePrompt = true;
    options.pathMustExist = true;
    const std::optional<std::string> chosen = dialogs.SaveFile(options);
    // A cancelled dialog ends the export without writing anything.
    if (!chosen) {
        return;
    }
    const std::string path = ExcelFilePath(*chosen);
    // The dialog asked about the name chosen, not about the one with ".xls" appended.
    if (NeedsOverwriteQuestion(*chosen, path)) {
        const PromptBox box = OverwriteQuestion(path);
        if (GetPrompt().MessageBox(box.text, box.caption, box.flags) != IDYES) {
            return;
        }
    }
    // An older file of that name is never opened in place of the export.
    if (!WriteExcelFile(table, path)) {
        return;
    }
    // If no application opens the written file, an information box reports this, and the export
    // still stands.
    if (!opener.Open(path)) {
        GetPrompt().MessageBox(NoApplicationText(path), "", MB_OK | MB_ICONINFORMATION);
    }
}

} // namespace kpx
