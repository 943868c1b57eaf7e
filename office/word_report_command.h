// The Word report and spreadsheet commands without their windows: the sections chosen, the
// save dialog, the report written whole or not at all, the message and the desktop's
// application on the file. The Qt side (exchange/qt/word_export_command.h) gives the dialogs.
#pragma once

#include <functional>
#include <string>

#include "office/word_office.h"

namespace kpx {

class CGatherTable;
class CImage;
class CLoadTable;
class CSourceTable;
class CTarnDoc;
class FileDialogs;
class Prompt;

inline constexpr char kWordDialogTitle[] = "输出到Word文档";
inline constexpr char kWordFilter[] = "Word 文档 (*.docx)|*.docx";
inline constexpr char kMsgReportDone[] = "转换完成";

// The dialog's four check boxes.
struct ReportSections {
    int summary = 1;
    int detail = 0;
    int rawRecords = 0;
    int curves = 1;
};

// Where the sections come from; a missing table or view leaves its section out.
struct ReportSources {
    CGatherTable* summary = nullptr;
    CLoadTable* detail = nullptr;
    CSourceTable* rawRecords = nullptr;
    CImage* qs = nullptr;
    CImage* slgt = nullptr;
    CImage* slgq = nullptr;
};

// The options dialog: false on Cancel. allowRawRecords enables the raw-record box.
class ReportOptionsDialog {
public:
    virtual ~ReportOptionsDialog() = default;
    virtual bool Ask(bool allowRawRecords, ReportSections& sections) = 0;
};

// Whether the raw-record section may be chosen: more than one record.
bool AllowsRawRecords(const CTarnDoc& doc);

// The chosen table sections with more rows than a Word table holds are left out of sections;
// the message that says so, or empty when every chosen section fits.
std::string LeaveOutOversizedTables(const CTarnDoc& doc, const ReportSources& sources,
                                    ReportSections& sections);

// The sections into a started session; picture files go into pictureFolder (ending in '/').
// False when a curve view could not write its metafile (it has said why).
bool WriteReportSections(CWordOffice& office, const ReportSections& sections,
                         const ReportSources& sources, const std::string& pictureFolder);

// The whole report into path, whole or not at all; false after its message. A table too long
// for Word is left out, after a message saying so, and the rest is written.
bool WriteWordReport(CTarnDoc& doc, Prompt& prompt, const ReportSections& sections,
                     const ReportSources& sources, const std::string& path,
                     const WordApplicationFactory& factory = {});

struct WordExportSteps {
    WordExportSteps(CTarnDoc& d, Prompt& p, FileDialogs& f, DesktopOpener& o,
                    ReportOptionsDialog& r)
        : doc(d), prompt(p), dialogs(f), opener(o), options(r) {}
    CTarnDoc& doc;
    Prompt& prompt;
    FileDialogs& dialogs;
    DesktopOpener& opener;
    ReportOptionsDialog& options;
    ReportSources sources;
    // Called with true before the report is written and with false after.
    std::function<void(bool)> busy;
    WordApplicationFactory factory;
};

// Command ID_EXPORT_WORD.
void RunWordExport(const WordExportSteps& steps);
// Command ID_EXPORT_EXCEL: a test without raw records gets a short message and no file.
void RunExcelExport(CTarnDoc& doc, Prompt& prompt, FileDialogs& dialogs, DesktopOpener& opener,
                    CSourceTable* rawRecords);

} // namespace kpx
