// The report on Qt's print devices: the page setup's paper put on a QPrinter, the pages drawn
// through QtDc with a new page between them, the preview window, and a PDF file.
#pragma once

#include <QPageSize>
#include <QString>
#include <memory>

#include "tables/qt/report_preview_dialog.h"

class QPrinter;
class QWidget;

namespace kpx {

class CLeftView;
class Prompt;
struct PAGE_SETUP;
struct PrinterPaper;

// The page size of what the printer is given: the known papers by their code, a user size
// as it stands.
QPageSize PageSizeOf(const PrinterPaper& paper);
// Puts the page setup's paper and orientation on the printer.
void ApplyPageSetup(QPrinter& printer, const PAGE_SETUP& setup);

// Qt's PDF engine compresses every page through two fresh 16 MB buffers. Once the first is
// freed glibc serves them from the heap, but gives them back to the system after each page
// and faults them in again for the next, a fifth of a long run. While this lives freed memory
// stays in the heap; afterwards the limits are those glibc's own rule reaches after that first
// buffer (a mapping threshold of its size, trimming beyond twice that) and what is free is
// given back. The page loop holds one.
class HeapKeptWhilePrinting {
public:
    HeapKeptWhilePrinting();
    ~HeapKeptWhilePrinting();
    HeapKeptWhilePrinting(const HeapKeptWhilePrinting&) = delete;
    HeapKeptWhilePrinting& operator=(const HeapKeptWhilePrinting&) = delete;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// Pages from..to (counted over the whole report, after OnPreparePrinting) on the printer.
// Failed when the device cannot be opened (nothing said: the caller names the device);
// Cancelled when the user stops the progress. progressParent: where the progress of a long
// run shows; none shows none. A PDF file written whole is finished (FinishPdfFile).
PrintOutcome PrintReportPages(CLeftView& view, QPrinter& printer, int from, int to,
                              QWidget* progressParent);
// What the print dialog chose on its printer (a file when it prints to one): the page setup's
// paper again, and the chosen range of the report's total pages, else all of them.
PrintOutcome PrintChosenPages(CLeftView& view, QPrinter& printer, int total,
                              QWidget* progressParent);

// The print dialog, the paper, the pages; false when nothing was printed.
bool RunPrintCommand(CLeftView& view, Prompt& prompt, QWidget* parent);
// The box of a printer that could not be opened.
void ReportPrintFailed(Prompt& prompt, const QPrinter& printer);
// A preview window over the report's pages on a printer that carries the page setup (the
// one its print button prints on); null when there is nothing to print (the view has said
// so). It draws a page only when it is shown and keeps a few.
std::unique_ptr<ReportPreviewDialog> MakeReportPreview(CLeftView& view, QPrinter& printer,
                                                       QWidget* parent);
bool RunPreviewCommand(CLeftView& view, QWidget* parent);
// The report into a PDF file; false when there is nothing to print, the file cannot be
// written (a box names it) or the run was cancelled.
bool WriteReportPdf(CLeftView& view, Prompt& prompt, const QString& path, QWidget* parent);

} // namespace kpx
