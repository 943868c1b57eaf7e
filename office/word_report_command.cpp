// The report's sections in order, the report file, and the two export commands.
#include "office/word_report_command.h"

#include "curves/image_view.h"
#include "curves/print_placement.h"
#include "office/excel_export.h"
#include "office/word_report_format.h"
#include "office/word_report_temp.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/source_table.h"

namespace kpx {

namespace {

// Ends the busy state however the report ends.
class BusyScope {
public:
    // An empty callback makes this object do nothing, here and in End.
    explicit BusyScope(const std::function<void(bool)>& busy) : m_busy(busy) {
        if (m_busy) {
            m_busy(true);
        }
    }
    ~BusyScope() { End(); }
    // Clearing the callback after the call means a later End, or the destructor, makes no second
    // call. So false is sent at most once, even when a message box has already ended the busy
    // state.
    void End() {
        if (m_busy) {
            m_busy(false);
            m_busy = nullptr;
        }
    }

private:
    std::function<void(bool)> m_busy;
};

// A box is never shown under the wait cursor.
class BusyEndingPrompt : public Prompt {
public:
    BusyEndingPrompt(Prompt& prompt, BusyScope& busy) : m_prompt(prompt), m_busy(busy) {}
    // The busy state ends before the first box and stays off for the rest of the report. Beep
    // passes straight through without ending it.
    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
        m_busy.End();
        return m_prompt.MessageBox(text, caption, flags);
    }
    void Beep(unsigned type) override { m_prompt.Beep(type); }

private:
    Prompt& m_prompt;
    BusyScope& m_busy;
};

} // namespace

// A test with a single record, or none, cannot choose the raw-record section.
bool AllowsRawRecords(const CTarnDoc& doc) {
    return doc.GetInstrumentInfo().rawCount > 1;
}

std::string LeaveOutOversizedTables(const CTarnDoc& doc, const ReportSources& sources,
                                    ReportSections& sections) {
    const std::string title(ReportTitle(doc.GetPrintOptions().titleIndex));
    std::string text;
    // A section that is not chosen, has no source, or fits is left as it is. Otherwise it is
    // turned off and one line per dropped table is added to the message. The raw-record row count
    // is computed only when its table exists, so a missing table is never reported. Summary and
    // curves are never checked.
    auto check = [&](int& chosen, bool present, int rows, const char* suffix) {
        if (chosen == 0 || !present || rows <= word::kMaxTableRows) {
            return;
        }
        chosen = 0;
        if (!text.empty()) {
            text += '\n';
        }
        text += ReportFormat("%s%s有 %d 行，多于 Word 表格最多能容纳的 %d 行，报告中不写入这张表。",
                             title.c_str(), suffix, rows, word::kMaxTableRows);
    };
    check(sections.detail, sources.detail != nullptr, DetailTableRows(doc), "详测表");
    check(sections.rawRecords, sources.rawRecords != nullptr,
          sources.rawRecords != nullptr ? RawRecordTableRows(*sources.rawRecords) : 0,
          "原始记录表");
    return text;
}

bool WriteReportSections(CWordOffice& office, const ReportSections& sections,
                         const ReportSources& sources, const std::string& pictureFolder) {
    CTarnDoc& doc = office.Document();
    const std::string title(ReportTitle(doc.GetPrintOptions().titleIndex));
    word::Selection& selection = office.Application()->Selection();
    // A section is written only when it is chosen and its source exists, and curves need all three
    // views. WriteWordReport repeats these same tests to decide whether anything is left.
    const bool summary = sections.summary != 0 && sources.summary != nullptr;
    const bool detail = sections.detail != 0 && sources.detail != nullptr;
    const bool raw = sections.rawRecords != 0 && sources.rawRecords != nullptr;
    const bool curves = sections.curves != 0 && sources.qs != nullptr && sources.slgt != nullptr &&
                        sources.slgq != nullptr;
    // A table too wide for the page at its smallest text gets landscape pages of its own:
    // section breaks in place of the page breaks where the page turns.
    const bool detailLandscape = detail && office.DetailTableNeedsLandscape(*sources.detail);
    const bool rawLandscape = raw && office.RawRecordTableNeedsLandscape(*sources.rawRecords);
    // The last section is followed by nothing: a break there would end the report on an
    // empty page.
    auto endSection = [&](bool wasLandscape, bool nextLandscape, bool more) {
        if (!more) {
            return;
        }
        if (wasLandscape == nextLandscape) {
            selection.InsertBreak(word::kPageBreak);
            return;
        }
        selection.InsertBreak(word::kSectionBreakNextPage);
        selection.PageSetup().SetOrientation(nextLandscape ? word::kOrientLandscape
                                                           : word::kOrientPortrait);
    };
    // This is the orientation of the first page after the summary: the detail table's if it is
    // written, else the raw-record table's. With no summary, that page is the first one, so its
    // orientation is set before anything is typed.
    const bool afterSummary = detail ? detailLandscape : rawLandscape;
    if (!summary && afterSummary) {
        selection.PageSetup().SetOrientation(word::kOrientLandscape);
    }
    if (summary) {
        office.WriteTitleBlock(title + "汇总表");
        // The texts of now, not of the last time the tab was shown.
        sources.summary->FillTable();
        office.WriteSummaryHeader(sources.summary->GetRowCount() + 2);
        office.WriteSummaryBody(*sources.summary);
        endSection(false, afterSummary, detail || raw || curves);
    }
    if (detail) {
        office.WriteTitleBlock(title + "详测表");
        office.WriteDetailTable(*sources.detail);
        // With no raw section, rawLandscape is false, so the curves page goes back to portrait.
        endSection(detailLandscape, rawLandscape, raw || curves);
    }
    if (raw) {
        office.WriteParameterBlock(title + "原始记录表");
        office.WriteRawRecordTable(*sources.rawRecords);
        endSection(rawLandscape, false, curves);
    }
    if (curves) {
        office.WriteCurveHeader(*sources.qs);
        // The first view that fails to write its metafile stops the report before the pictures, so
        // nothing is saved. WriteCurvePictures deletes the three files after inserting them.
        for (CImage* view : {sources.qs, sources.slgt, sources.slgq}) {
            if (!view->ExportMetafileForWord(pictureFolder)) {
                return false;
            }
        }
        office.WriteCurvePictures(pictureFolder);
    }
    return true;
}

bool WriteWordReport(CTarnDoc& doc, Prompt& prompt, const ReportSections& sections,
                     const ReportSources& sources, const std::string& path,
                     const WordApplicationFactory& factory) {
    const CNumericScope c;
    // The caller's sections stay unchanged, and only this copy loses the oversized tables.
    ReportSections chosen = sections;
    if (const std::string tooLong = LeaveOutOversizedTables(doc, sources, chosen);
        !tooLong.empty()) {
        const bool anyLeft = (chosen.summary != 0 && sources.summary != nullptr) ||
                             (chosen.detail != 0 && sources.detail != nullptr) ||
                             (chosen.rawRecords != 0 && sources.rawRecords != nullptr) ||
                             (chosen.curves != 0 && sources.qs != nullptr &&
                              sources.slgt != nullptr && sources.slgq != nullptr);
        // When nothing is left, the message alone is shown and Word is never started.
        prompt.MessageBox(anyLeft ? tooLong + "\n其余部分照常写入。" : tooLong, "",
                          MB_OK | MB_ICONEXCLAMATION);
        if (!anyLeft) {
            return false;
        }
    }
    // The folder is created whatever is chosen, but its failure stops the report only when curves
    // are chosen. It lives until this function returns, which is past the save.
    const ReportTempFolder pictures;
    if (chosen.curves != 0 && !pictures.IsValid()) {
        prompt.MessageBox(kMsgCreateFileFailed, kCaptionErrorBox, MB_OK | MB_ICONERROR);
        return false;
    }
    CWordOffice office(doc, &prompt, factory);
    if (!office.Start()) {
        return false;
    }
    office.ShowWord();
    // A failed section write returns before SaveAs, so no file is written at path.
    if (!WriteReportSections(office, chosen, sources, pictures.Base())) {
        return false;
    }
    return office.SaveAs(path);
}

void RunWordExport(const WordExportSteps& steps) {
    CTarnDoc& doc = steps.doc;
    ReportSections sections;
    // The raw-record box needs both more than one record and a source table. The section is
    // cleared again after Ask, so a dialog that sets it anyway writes no raw records.
    const bool allowRaw = AllowsRawRecords(doc) && steps.sources.rawRecords != nullptr;
    if (!steps.options.Ask(allowRaw, sections)) {
        return;
    }
    if (!allowRaw) {
        sections.rawRecords = 0;
    }
    FileDialogOptions options;
    options.title = kWordDialogTitle;
    options.filter = kWordFilter;
    const std::string& name = doc.GetPathName();
    // The name comes from the document's path, or from its title when the document has no path
    // yet.
    options.fileName = ExportFileName(name.empty() ? doc.GetTitle() : name, ".docx");
    options.defaultExtension = "docx";
    options.overwritePrompt = true;
    options.pathMustExist = true;
    const std::optional<std::string> path = steps.dialogs.SaveFile(options);
    if (!path) {
        return;
    }
    {
        // The scope's closing brace ends the busy state before the completion message and the
        // opener, including after an early return on failure. BusyEndingPrompt ends it sooner, at
        // the first box shown while writing.
        BusyScope busy(steps.busy);
        BusyEndingPrompt prompt(steps.prompt, busy);
        if (!WriteWordReport(doc, prompt, sections, steps.sources, *path, steps.factory)) {
            return;
        }
    }
    steps.prompt.MessageBox(kMsgReportDone, "", MB_OK);
    // If no application opens the file, the user gets a message naming the path instead.
    if (!steps.opener.Open(*path)) {
        steps.prompt.MessageBox(NoApplicationText(*path), "", MB_OK | MB_ICONINFORMATION);
    }
}

void RunExcelExport(CTarnDoc& doc, Prompt& prompt, FileDialogs& dialogs, DesktopOpener& opener,
                    CSourceTable* rawRecords) {
    // An empty or missing raw-record table stops the command before any office object is made.
    if (rawRecords == nullptr || rawRecords->RecordCount() == 0) {
        prompt.MessageBox(kMsgNoRawRecords, "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CWordOffice office(doc, &prompt);
    office.ExportToExcel(*rawRecords, dialogs, opener);
}

} // namespace kpx
