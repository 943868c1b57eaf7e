// The whole report of a 10,000-record test (20 grades of 500 readings on 4 channels) printed
// into a PDF through the program's own path (the table pane's PDF command: page count, pages
// through QtDc, the painter's end where Qt writes the file, the ideograph mend, the rename),
// against a bare QPainter that draws the same texts, lines and frames (recorded once from that
// report) into a PDF of the same pages and ends it. `make_long_test OUT 10000` writes the same
// test, for timing `kpx /pt OUT REPORT.pdf`.
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/prompt.h"
#include "platform/qt/app_fonts.h"
#include "platform/recording_dc.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "tables/qt/pane_requests_frame.h"
#include "tables/qt/report_printer.h"
#include "tables/qt/table_pane_widget.h"
#include "tables/report_print.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"
#include "tests/tables/record_files.h"

namespace kpx {
namespace {

constexpr int kDpi = 1200; // QPrinter::HighResolution for PDF

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// The test: a zero-load grade, 15 loading and 4 unloading grades of 500 readings each, one
// record in 100 modified.
std::vector<std::uint8_t> TestFileBytes() {
    return test::RecordTestFile({.loadingGrades = 15,
                                 .unloadingGrades = 4,
                                 .readingsPerGrade = 500,
                                 .modifiedEvery = 100,
                                 .channels = 4,
                                 .settling = true});
}

// The document of the 10k-record test read into a pane, as the program holds it after
// `kpx /pt` opened it (a fresh profile: no extended display).
struct ReportFixture {
    ReportFixture() {
        BenchApp();
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        TableContext context(doc);
        context.prompt = &prompt;
        context.frame = &frame;
        pane = std::make_unique<TablePaneWidget>(context);
        pane->resize(800, 600);
        frame.pane = pane.get();
        doc.ReadFileBytes(TestFileBytes());
        g_bExtendedDisplay = 0;
        CPrintInfo info;
        pane->View().OnPreparePrinting(&info);
        pages = info.GetMaxPage();
    }
    SilentPrompt prompt;
    PaneRequestsFrame frame;
    CTarnDoc doc;
    std::unique_ptr<TablePaneWidget> pane;
    int pages = 0;
};

ReportFixture& Fixture() {
    static ReportFixture* fixture = new ReportFixture;
    return *fixture;
}

void SetUpPdf(QPrinter& printer, const char* path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromUtf8(path));
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    ApplyPageSetup(printer, Fixture().doc.GetPageSetup());
}

// What the report draws, in device pixels of the PDF printer.
struct Op {
    enum Kind { Line, Frame, Text } kind = Line;
    QLine line;
    QRect rect;
    int penWidth = 1;
    QColor color;
    QPoint at; // text baseline
    QString text;
    int font = -1;
};
struct Recorded {
    std::vector<QFont> fonts;
    std::vector<std::vector<Op>> pages;
};

QColor Colour(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A recording context that keeps the primitives with their state instead of a text log.
class OpRecorder : public RecordingDc {
public:
    OpRecorder(const DeviceInfo& device, Recorded& out, std::vector<Op>& page)
        : RecordingDc(device), m_out(out), m_page(page) {}

protected:
    void DoLine(Point from, Point to) override {
        Op op;
        op.kind = Op::Line;
        const Point a = State().ToDevice(from);
        const Point b = State().ToDevice(to);
        op.line = QLine(a.x, a.y, b.x, b.y);
        Pen(op);
        m_page.push_back(op);
    }
    void DoRectangle(const Rect& r) override {
        Op op;
        op.kind = Op::Frame;
        const Rect d = State().ToDevice(r);
        op.rect = QRect(QPoint(d.left, d.top), QPoint(d.right, d.bottom)).normalized();
        Pen(op);
        m_page.push_back(op);
    }
    void DoText(std::span<const DeviceTextRun> runs, const Rect*, const Rect*) override {
        const LogFont& f = State().Attributes().font;
        QFont font;
        font.setFamilies(FamiliesFor(f.faceName, f.charSet, f.pitchAndFamily));
        font.setPixelSize(std::max(1, std::abs(State().DeviceFontHeight(f))));
        font.setWeight(f.weight >= FW_BOLD ? QFont::Bold : QFont::Normal);
        int index = -1;
        for (std::size_t i = 0; i < m_out.fonts.size(); ++i) {
            if (m_out.fonts[i] == font) {
                index = static_cast<int>(i);
            }
        }
        if (index < 0) {
            m_out.fonts.push_back(font);
            index = static_cast<int>(m_out.fonts.size()) - 1;
        }
        for (const DeviceTextRun& run : runs) {
            Op op;
            op.kind = Op::Text;
            op.at = QPoint(run.x, run.top + run.ascent);
            op.text = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
            op.font = index;
            op.color = Colour(State().Attributes().textColor);
            m_page.push_back(op);
        }
    }

private:
    void Pen(Op& op) const {
        const LogPen& pen = State().Attributes().pen;
        op.penWidth = std::max(1, State().ToDeviceWidth(pen.width));
        op.color = Colour(pen.color);
    }
    Recorded& m_out;
    std::vector<Op>& m_page;
};

const Recorded& Recording() {
    static const Recorded recorded = [] {
        Recorded r;
        ReportFixture& f = Fixture();
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdf(printer, TempPath("kpx_report_bench_size.pdf").c_str());
        const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
        DeviceInfo device = RecordingDc::Printer(kDpi, paper.width(), paper.height());
        for (int page = 1; page <= f.pages; ++page) {
            r.pages.emplace_back();
            OpRecorder dc(device, r, r.pages.back());
            CPrintInfo info;
            info.m_nCurPage = page;
            f.pane->View().OnPrint(&dc, &info);
        }
        return r;
    }();
    return recorded;
}

// The program's PDF command, as `kpx /pt FILE OUT.pdf` runs it once the file is open.
void BM_ReportPdf10k(benchmark::State& state) {
    ReportFixture& f = Fixture();
    const std::string path = TempPath("kpx_report_bench_dc.pdf");
    for (auto _ : state) {
        if (!f.pane->PrintReportToPdf(QString::fromStdString(path)) ||
            std::filesystem::file_size(path) == 0) {
            state.SkipWithError("the report was not printed");
            return;
        }
    }
    state.counters["pages"] = f.pages;
}

// The recorded pages through a bare QPainter into a PDF, ended; false when Qt could not
// write it.
bool DrawBare(const Recorded& r, const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, path.c_str());
    QPainter p(&printer);
    for (std::size_t page = 0; page < r.pages.size(); ++page) {
        if (page > 0) {
            printer.newPage();
        }
        int font = -1;
        for (const Op& op : r.pages[page]) {
            switch (op.kind) {
            case Op::Line:
                p.setPen(QPen(op.color, op.penWidth));
                p.drawLine(op.line);
                break;
            case Op::Frame:
                p.setPen(QPen(op.color, op.penWidth));
                p.setBrush(Qt::NoBrush);
                p.drawRect(op.rect);
                break;
            case Op::Text:
                if (op.font != font) {
                    font = op.font;
                    p.setFont(r.fonts[static_cast<std::size_t>(font)]);
                }
                p.setPen(op.color);
                p.drawText(op.at, op.text);
                break;
            }
        }
    }
    // Where Qt writes the file: the pages' streams, fonts and cross references.
    return p.end();
}

void BM_ReportPdf10kBareQPainter(benchmark::State& state) {
    const Recorded& r = Recording();
    const std::string path = TempPath("kpx_report_bench_bare.pdf");
    for (auto _ : state) {
        if (!DrawBare(r, path)) {
            state.SkipWithError("the bare PDF was not written");
            return;
        }
    }
    state.counters["pages"] = static_cast<double>(r.pages.size());
}

// The same with the heap kept as the program's page loop keeps it: what is left once glibc's
// trimming between pages is taken out of both sides.
void BM_ReportPdf10kBareQPainterKeptHeap(benchmark::State& state) {
    const Recorded& r = Recording();
    const std::string path = TempPath("kpx_report_bench_bare.pdf");
    for (auto _ : state) {
        HeapKeptWhilePrinting heap;
        if (!DrawBare(r, path)) {
            state.SkipWithError("the bare PDF was not written");
            return;
        }
    }
    state.counters["pages"] = static_cast<double>(r.pages.size());
}

BENCHMARK(BM_ReportPdf10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdf10kBareQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdf10kBareQPainterKeptHeap)->Unit(benchmark::kMillisecond);

KPX_BENCH_PAIR("report of a 10k-record test into a PDF", "BM_ReportPdf10k",
               "BM_ReportPdf10kBareQPainter");
KPX_BENCH_PAIR("report of a 10k-record test into a PDF, peer with the heap kept too",
               "BM_ReportPdf10k", "BM_ReportPdf10kBareQPainterKeptHeap");

} // namespace
} // namespace kpx
