// The report on QPrinter: paper, page loop with progress, print dialog, preview and PDF.
#include "tables/qt/report_printer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/part_file.h"
#include "platform/prompt.h"
#include "platform/qt/pdf_unicode_mend.h"
#include "platform/qt/qt_dc.h"
#include "record/settings_records.h"
#include "record/tarn_doc.h"
#include "tables/left_view.h"
#include "tables/report_print.h"

namespace kpx {

namespace {

// Runs longer than this many pages show their progress.
constexpr int kProgressFromPages = 10;
// The progress is brought up to date at most this often: each update runs the event loop
// and lays out its label, which costs more than a page of a long table.
constexpr qint64 kProgressStepMs = 100;

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::string Named(const char* format, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    char buf[1024];
    std::snprintf(buf, sizeof buf, format, utf8.constData());
    return buf;
}

QString PrinterName(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printer.outputFileName();
    }
    return printer.printerName().isEmpty() ? QStringLiteral("?") : printer.printerName();
}

} // namespace

QPageSize PageSizeOf(const PrinterPaper& paper) {
    switch (paper.code) {
    case 9:
        return QPageSize(QPageSize::A4);
    case 12:
        return QPageSize(QPageSize::B4);
    case 13:
        return QPageSize(QPageSize::JisB5);
    case 28:
        return QPageSize(QPageSize::EnvelopeC5);
    case 34:
        return QPageSize(QPageSize::EnvelopeB5);
    default:
        break;
    }
    // A user size in 0.1 mm; a size of nothing would make no page at all.
    const double width = std::max(1, paper.width) / 10.0;
    const double length = std::max(1, paper.length) / 10.0;
    return QPageSize(QSizeF(width, length), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

void ApplyPageSetup(QPrinter& printer, const PAGE_SETUP& setup) {
    const PrinterPaper paper = PaperForPrinter(setup);
    printer.setPageSize(PageSizeOf(paper));
    printer.setPageOrientation(paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

#if defined(__GLIBC__)
HeapKeptWhilePrinting::HeapKeptWhilePrinting() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

HeapKeptWhilePrinting::~HeapKeptWhilePrinting() {
    // The limits glibc's own rule sets once the engine's first buffer is freed.
    constexpr int kEngineBuffer = 16 * 1024 * 1024 + 4096;
    mallopt(M_MMAP_THRESHOLD, kEngineBuffer);
    mallopt(M_TRIM_THRESHOLD, 2 * kEngineBuffer);
    malloc_trim(0);
}
#else
HeapKeptWhilePrinting::HeapKeptWhilePrinting() = default;
HeapKeptWhilePrinting::~HeapKeptWhilePrinting() = default;
#endif

namespace {

// The pages on an open painter; pdf says whether the painter writes a PDF file.
PrintOutcome DrawReportPages(CLeftView& view, QPrinter& printer, int from, int to,
                             QWidget* progressParent, bool* pdf) {
    WaitCursor wait;
    HeapKeptWhilePrinting heap;
    QtDc dc(&printer);
    if (!dc.Painter().isActive()) {
        return PrintOutcome::Failed;
    }
    const QPaintEngine* engine = dc.Painter().paintEngine();
    *pdf = engine != nullptr && engine->type() == QPaintEngine::Pdf;
    std::unique_ptr<QProgressDialog> progress;
    const int pages = to - from + 1;
    if (progressParent != nullptr && pages > kProgressFromPages) {
        progress = std::make_unique<QProgressDialog>(
            QStringLiteral("正在打印..."), QStringLiteral("取消"), 0, pages, progressParent);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
    }
    CPrintInfo info;
    info.SetMinPage(1);
    info.SetMaxPage(to);
    QElapsedTimer sinceUpdate;
    for (int page = from; page <= to && info.m_bContinuePrinting; ++page) {
        if (progress) {
            if (!sinceUpdate.isValid() || sinceUpdate.elapsed() >= kProgressStepMs) {
                progress->setLabelText(
                    QStringLiteral("正在打印第 %1 页，共 %2 页").arg(page - from + 1).arg(pages));
                progress->setValue(page - from);
                sinceUpdate.start();
            }
            if (progress->wasCanceled()) {
                if (printer.outputFormat() != QPrinter::PdfFormat) {
                    printer.abort();
                }
                return PrintOutcome::Cancelled;
            }
        }
        if (page > from && !dc.NewPage()) {
            return PrintOutcome::Failed;
        }
        info.m_nCurPage = page;
        view.OnPrint(&dc, &info);
    }
    return PrintOutcome::Printed;
}

} // namespace

PrintOutcome PrintReportPages(CLeftView& view, QPrinter& printer, int from, int to,
                              QWidget* progressParent) {
    bool pdf = false;
    const PrintOutcome outcome = DrawReportPages(view, printer, from, to, progressParent, &pdf);
    // The file is whole once the painter has ended; its text then gets its ideographs back.
    if (outcome == PrintOutcome::Printed && pdf && !printer.outputFileName().isEmpty()) {
        FinishPdfFile(printer.outputFileName());
    }
    return outcome;
}

PrintOutcome PrintChosenPages(CLeftView& view, QPrinter& printer, int total,
                              QWidget* progressParent) {
    // The dialog may have chosen another printer or paper; the page setup's paper wins.
    ApplyPageSetup(printer, view.GetDocument().GetPageSetup());
    int from = 1;
    int to = total;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::clamp(printer.fromPage(), 1, total);
        to = std::clamp(printer.toPage() > 0 ? printer.toPage() : total, from, total);
    }
    return PrintReportPages(view, printer, from, to, progressParent);
}

bool RunPrintCommand(CLeftView& view, Prompt& prompt, QWidget* parent) {
    CPrintInfo info;
    if (!view.OnPreparePrinting(&info)) {
        return false;
    }
    const int total = info.GetMaxPage();
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageSetup(printer, view.GetDocument().GetPageSetup());
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, total);
    dialog.setFromTo(1, total);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) {
        return false; // cancelled: nothing to say
    }
    const PrintOutcome outcome = PrintChosenPages(view, printer, total, parent);
    if (outcome == PrintOutcome::Failed) {
        ReportPrintFailed(prompt, printer);
    }
    return outcome == PrintOutcome::Printed;
}

void ReportPrintFailed(Prompt& prompt, const QPrinter& printer) {
    prompt.MessageBox(Named(kMsgCannotPrintFormat, PrinterName(printer)), kCaptionPrintError,
                      MB_OK | MB_ICONSTOP);
}

std::unique_ptr<ReportPreviewDialog> MakeReportPreview(CLeftView& view, QPrinter& printer,
                                                       QWidget* parent) {
    CPrintInfo info;
    if (!view.OnPreparePrinting(&info)) {
        return nullptr;
    }
    ApplyPageSetup(printer, view.GetDocument().GetPageSetup());
    // Nothing is drawn yet: each page is drawn when it comes into view.
    auto preview = std::make_unique<ReportPreviewDialog>(view, printer, info.GetMaxPage(), parent);
    // The preview takes the main window's place, as the framework's does: over the whole of
    // it, so that its tool bar shows whole at any scale.
    if (parent)
        preview->setGeometry(parent->window()->geometry());
    return preview;
}

bool RunPreviewCommand(CLeftView& view, QWidget* parent) {
    {
        QPrinter printer(QPrinter::HighResolution);
        std::unique_ptr<ReportPreviewDialog> preview = MakeReportPreview(view, printer, parent);
        if (!preview) {
            return false;
        }
        preview->exec();
    }
#if defined(__GLIBC__)
    // What the pages held while shown goes back to the system.
    malloc_trim(0);
#endif
    return true;
}

bool WriteReportPdf(CLeftView& view, Prompt& prompt, const QString& path, QWidget* parent) {
    CPrintInfo info;
    if (!view.OnPreparePrinting(&info)) {
        return false;
    }
    const int total = info.GetMaxPage();
    // Written beside the target and put in its place only when whole; what a killed run left
    // beside it goes first, and a signal that ends this one takes its part file with it.
    const QFileInfo target(path);
    const std::string targetPath = QFile::encodeName(target.absoluteFilePath()).toStdString();
    RemoveStalePartFiles(targetPath);
    const std::string partPath = PartFilePath(targetPath, long(QCoreApplication::applicationPid()));
    const QString part = QFile::decodeName(QByteArray::fromStdString(partPath));
    const PartFileOnSignal removedOnSignal(partPath);
    PrintOutcome outcome = PrintOutcome::Failed;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
        printer.setFullPage(true);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer.setDocName(QString::fromStdString(view.GetDocument().GetTitle()));
        printer.setCreator(QStringLiteral("KPX"));
        ApplyPageSetup(printer, view.GetDocument().GetPageSetup());
        outcome = PrintReportPages(view, printer, 1, total, parent);
    }
    bool written = outcome == PrintOutcome::Printed && QFileInfo(part).size() > 0;
    if (written) {
        written = std::rename(QFile::encodeName(part).constData(),
                              QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    }
    if (!written) {
        QFile::remove(part);
        if (outcome != PrintOutcome::Cancelled) {
            prompt.MessageBox(Named(kMsgCannotWriteFormat, path), kCaptionPrintError,
                              MB_OK | MB_ICONSTOP);
        }
    }
    return written;
}

} // namespace kpx
