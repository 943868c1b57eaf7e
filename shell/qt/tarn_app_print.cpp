// The print run of "/p" and "/pt": the report of the named file on a printer, or into a PDF,
// without a window.
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <filesystem>

#include "platform/prompt.h"
#include "record/open_command.h"
#include "record/tarn_doc.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/tarn_app.h"
#include "tables/left_view.h"
#include "tables/qt/report_printer.h"
#include "tables/qt/table_pane_widget.h"
#include "tables/report_print.h"

namespace kpx {

namespace {

// A print run on the default printer where there is none.
constexpr char kMsgNoPrinter[] = "没有安装打印机。";
constexpr char kMsgNoDefaultPrinter[] = "没有设置默认打印机，请指定打印机。";

bool EndsWithPdf(const std::string& name) {
    return QString::fromStdString(name).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

std::string Formatted(const char* format, const std::string& name) {
    const int n = std::snprintf(nullptr, 0, format, name.c_str());
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, name.c_str());
    text.resize(text.size() - 1);
    return text;
}

// Every page on the printer, without a dialog; a printer that cannot be opened is named.
bool PrintToPrinter(CLeftView& view, const std::string& printerName, Prompt& prompt) {
    CPrintInfo info;
    if (!view.OnPreparePrinting(&info)) {
        return false;
    }
    const QString name = printerName.empty() ? QPrinterInfo::defaultPrinterName()
                                             : QString::fromStdString(printerName);
    if (name.isEmpty()) {
        const bool none = QPrinterInfo::availablePrinterNames().isEmpty();
        prompt.MessageBox(none ? kMsgNoPrinter : kMsgNoDefaultPrinter, kCaptionPrintError,
                          MB_OK | MB_ICONSTOP);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    ApplyPageSetup(printer, view.GetDocument().GetPageSetup());
    const bool known = !QPrinterInfo::printerInfo(name).isNull();
    const PrintOutcome outcome =
        known ? PrintReportPages(view, printer, 1, info.GetMaxPage(), nullptr)
              : PrintOutcome::Failed;
    if (outcome == PrintOutcome::Failed) {
        prompt.MessageBox(Formatted(kMsgCannotPrintFormat, name.toStdString()), kCaptionPrintError,
                          MB_OK | MB_ICONSTOP);
    }
    return outcome == PrintOutcome::Printed;
}

} // namespace

bool CTarnApp::RunPrintCommand() {
    if (!CreateDocumentAndFrame(true)) {
        return false;
    }
    // The file is read with the document's own checks and their messages.
    if (OpenDocument(m_command.fileName) != OpenResult::Opened) {
        return false;
    }
    TablePaneWidget* pane = m_frame->GetTablePane();
    const bool toPdf =
        m_command.action == ShellAction::FilePrintTo && EndsWithPdf(m_command.printerName);
    if (toPdf) {
        return pane->PrintReportToPdf(QString::fromStdString(m_command.printerName));
    }
    const std::string printer =
        m_command.action == ShellAction::FilePrintTo ? m_command.printerName : std::string();
    return PrintToPrinter(pane->View(), printer, *m_prompt);
}

} // namespace kpx
