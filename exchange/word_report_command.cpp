// The report's sections in order, the report file, and the two export commands.
#include "exchange/word_report_command.h"

#include "curves/image_view.h"
#include "curves/print_placement.h"
#include "exchange/excel_export.h"
#include "exchange/word_report_format.h"
#include "exchange/word_report_temp.h"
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
    // Raises the busy state at once, and only when a callback was given.
    explicit BusyScope(const std::function<void(bool)>& busy) : m_busy(busy) {
        if (m_busy) {
            m_busy(true);
        }
    }
    ~BusyScope() { End(); }
    // Clears the callback after reporting false once, so a later End or the destructor does not
    // report it again.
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
    // Busy is ended before the box is shown and is not raised again, so the rest of the report
    // runs without it.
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

// A document with a raw count of 0 or 1 offers no raw-record section.
bool AllowsRawRecords(const CTarnDoc& doc) {
    return doc.GetInstrumentInfo().rawCount > 1;
}

// Each section is written only when it was chosen (nonzero) and its source is present. The order
// is summary, detail, raw records, curves, with a page break after each of the first three. A
// failed picture export returns false, with the earlier sections already in the document.
bool WriteReportSections(CWordOffice& office, const ReportSections& sections,
                         const ReportSources& sources, const std::string& pictureFolder) {
    CTarnDoc& doc = office.Document();
    const std::string title(ReportTitle(doc.GetPrintOptions().titleIndex));
    word::Selection& selection = office.Application()->Selection();
    if (sections.summary != 0 && sources.summary != nullptr) {
        office.WriteTitleBlock(title + "汇总表");
        // The texts of now, not of the last time the tab was shown.
        sources.summary->FillTable();
        // Two header rows, the summary's rows after its first, and one closing row. A summary of 5
        // rows gives 7 table rows: header 1-2, data 3-6, closing 7.
        office.WriteSummaryHeader(sources.summary->GetRowCount() + 2);
        office.WriteSummaryBody(*sources.summary);
        selection.InsertBreak(word::kPageBreak);
    }
    if (sections.detail != 0 && sources.detail != nullptr) {
        office.WriteTitleBlock(title + "详测表");
        office.WriteDetailTable(*sources.detail);
        selection.InsertBreak(word::kPageBreak);
    }
    if (sections.rawRecords != 0 && sources.rawRecords != nullptr) {
        office.WriteParameterBlock(title + "原始记录表");
        office.WriteRawRecordTable(*sources.rawRecords);
        selection.InsertBreak(word::kPageBreak);
    }
    if (sections.curves != 0 && sources.qs != nullptr && sources.slgt != nullptr &&
        sources.slgq != nullptr) {
        office.WriteCurveHeader(*sources.qs);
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
    const ReportTempFolder pictures;
    // The picture folder is only needed when curves are chosen, so a failed folder stops the
    // report only in that case.
    if (sections.curves != 0 && !pictures.IsValid()) {
        prompt.MessageBox(kMsgCreateFileFailed, kCaptionErrorBox, MB_OK | MB_ICONERROR);
        return false;
    }
    CWordOffice office(doc, &prompt, factory);
    if (!office.Start()) {
        return false;
    }
    office.ShowWord();
    // On failure the document is not saved and false is returned.
    if (!WriteReportSections(office, sections, sources, pictures.Base())) {
        return false;
    }
    return office.SaveAs(path);
}

void RunWordExport(const WordExportSteps& steps) {
    CTarnDoc& doc = steps.doc;
    ReportSections sections;
    // Raw records are offered only when the document holds more than one and a raw-record source
    // was given.
    const bool allowRaw = AllowsRawRecords(doc) && steps.sources.rawRecords != nullptr;
    if (!steps.options.Ask(allowRaw, sections)) {
        return;
    }
    if (!allowRaw) {
        // Clears the section even if the options step set it, so the report never writes raw
        // records that were not offered.
        sections.rawRecords = 0;
    }
    FileDialogOptions options;
    options.title = kWordDialogTitle;
    options.filter = kWordFilter;
    const std::string& name = doc.GetPathName();
    // An unsaved document has an empty path name, so the file name comes from its title instead.
    options.fileName = ExportFileName(name.empty() ? doc.GetTitle() : name, ".docx");
    options.defaultExtension = "docx";
    options.overwritePrompt = true;
    options.pathMustExist = true;
    const std::optional<std::string> path = steps.dialogs.SaveFile(options);
    if (!path) {
        return;
    }
    {
        BusyScope busy(steps.busy);
        BusyEndingPrompt prompt(steps.prompt, busy);
        if (!WriteWordReport(doc, prompt, sections, steps.sources, *path, steps.factory)) {
            return;
        }
    }
    steps.prompt.MessageBox(kMsgReportDone, "", MB_OK);
    // The report is already saved here; failing to open it only brings up an information box.
    if (!steps.opener.Open(*path)) {
        steps.prompt.MessageBox(NoApplicationText(*path), "", MB_OK | MB_ICONINFORMATION);
    }
}

void RunExcelExport(CTarnDoc& doc, Prompt& prompt, FileDialogs& dialogs, DesktopOpener& opener,
                    CSourceTable* rawRecords) {
    // With no source table or no records there is nothing to export, so only an information box is
    // shown.
    if (rawRecords == nullptr || rawRecords->RecordCount() == 0) {
        prompt.MessageBox(kMsgNoRawRecords, "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CWordOffice office(doc, &prompt);
    office.ExportToExcel(*rawRecords, dialogs, opener);
}

} // namespace kpx
