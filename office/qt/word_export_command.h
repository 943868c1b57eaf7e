// The main frame's two export commands on Qt: "输出到Word文档(&W)" (ID_EXPORT_WORD) and
// "输出到Excel文档(&E)" (ID_EXPORT_EXCEL), with CToWordOpt, the wait cursor and the desktop's
// default application for the file written.
#pragma once

#include <string>

#include "office/word_office.h"
#include "office/word_report_command.h"
#include "platform/command_ids.h"

class QWidget;

namespace kpx {

class CImage;
class CLeftView;
class CTarnDoc;
class FileDialogs;
class Prompt;

// What the commands work with; the frame fills it in.
struct ExportCommandEnv {
    ExportCommandEnv(CTarnDoc& d, Prompt& p, FileDialogs& f) : doc(d), prompt(p), dialogs(f) {}
    CTarnDoc& doc;
    Prompt& prompt;
    FileDialogs& dialogs;
    QWidget* parent = nullptr;
    // The table pane: summary, loading detail and raw-record tables.
    CLeftView* tables = nullptr;
    // The curve pane's views; the curve section needs all three.
    CImage* qs = nullptr;
    CImage* slgt = nullptr;
    CImage* slgq = nullptr;
    // Null: the desktop's default application, and CToWordOpt.
    DesktopOpener* opener = nullptr;
    ReportOptionsDialog* options = nullptr;
};

void OnExportWord(const ExportCommandEnv& env);
void OnExportExcel(const ExportCommandEnv& env);

// The desktop's default application for the type of the file's name, started on it; false
// when the desktop names none, its entry or program is missing, or the program cannot start.
// Without xdg-mime, the desktop's own opener (QDesktopServices).
class QtDesktopOpener : public DesktopOpener {
public:
    bool Open(const std::string& path) override;
};

} // namespace kpx
