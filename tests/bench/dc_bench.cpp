// A 40 x 100 table (a text in every cell, grid lines) drawn through Dc and through QPainter:
// on an image with the same texts each time (warm caches) and with texts never drawn before
// (a table scrolled or refilled), and into a PDF.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/app_fonts.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/qt_font_cache.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"

namespace kpx {
namespace {

// 40 columns of 52 px and 100 rows of 18 px give 4000 cells on a 2080 x 1800 px table; every draw
// loop below indexes texts as r * kColumns + c within this range.
constexpr int kColumns = 40;
constexpr int kRows = 100;
constexpr int kCells = kColumns * kRows;
constexpr int kCellWidth = 52;
constexpr int kCellHeight = 18;
constexpr int kWidth = kColumns * kCellWidth;
constexpr int kHeight = kRows * kCellHeight;

// Each benchmark calls this before making an image, font or painter, since Qt fonts and painting
// need a QGuiApplication to exist.
QGuiApplication& App() {
    return BenchApp();
}

// Cell texts as the tables hold them: UTF-8, headers in Chinese, readings as numbers. From
// first on, every number is new: a texts set made with another first shares none of them.
void FillTexts(std::vector<std::string>& t, long long first) {
    // Cleared rather than rebuilt, so the same vector is refilled each iteration and only its
    // first fill grows it.
    t.clear();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            char buf[48];
            // n numbers cells row by row from first; with first = 1,000,000 the cell at row 1,
            // column 0 gets n = 1,000,040 and reads "10000.40", while the header's first cell
            // reads "通道1000001".
            const long long n = first + r * kColumns + c;
            if (r == 0) {
                // The two Chinese characters take 6 UTF-8 bytes, and a long long adds at most 20
                // digits, so buf holds any header.
                std::snprintf(buf, sizeof buf, "通道%lld", n + 1);
            } else {
                std::snprintf(buf, sizeof buf, "%6.2f", static_cast<double>(n) / 100.0);
            }
            t.emplace_back(buf);
        }
    }
}

// Built once on first use and then shared by every warm benchmark, so each iteration draws exactly
// the same 4000 strings.
const std::vector<std::string>& WarmTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.reserve(kCells);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                char buf[32];
                if (r == 0) {
                    std::snprintf(buf, sizeof buf, "通道%d", c + 1);
                } else {
                    // Values stay within 0.00 to 49.99 and repeat across cells; row 1, column 0
                    // gives 37 / 100.0, printed padded to six characters as "  0.37".
                    std::snprintf(buf, sizeof buf, "%6.2f", (r * 37 + c * 11) % 5000 / 100.0);
                }
                t.emplace_back(buf);
            }
        }
        return t;
    }();
    return texts;
}

// The next texts set never drawn by either side; made with the timer paused.
void NextNewTexts(benchmark::State& state, std::vector<std::string>& texts) {
    // Shared by all four new-text benchmarks, so a Dc run and a QPainter run never get the same
    // numbers; stepping by kCells makes each set's range disjoint, e.g. 1,000,000 to 1,003,999,
    // then 1,004,000 onward.
    static long long next = 1'000'000;
    state.PauseTiming();
    FillTexts(texts, next);
    next += kCells;
    state.ResumeTiming();
}

// One static font description, so the Dc and the QPainter path start from the same font.
const LogFont& CellFont() {
    static const LogFont font = MakeFont(-12, FW_NORMAL, "宋体", GB2312_CHARSET);
    return font;
}

// Steps run as background, texts, then grid lines, so the lines lie over any text that reaches a
// cell edge.
void DrawThroughDc(Dc& dc, const std::vector<std::string>& texts) {
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    dc.SelectObject(CellFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 255));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // The cell is inset 2 px left, 3 px right and 1 px at the bottom; for column 0, row 0
            // that is x 2 to 49, y 0 to 17, and the grid line sits at x = 51.
            Rect cell{c * kCellWidth + 2, r * kCellHeight, (c + 1) * kCellWidth - 3,
                      (r + 1) * kCellHeight - 1};
            dc.DrawText(texts[static_cast<std::size_t>(r * kColumns + c)], &cell,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    // With GDI's rules a zero-width pen draws one device pixel under any mapping, which is what
    // the cosmetic pen gives the QPainter path.
    dc.SelectObject(LogPen{PS_SOLID, 0, RGB(192, 192, 192)});
    // Line x = c * 52 - 1, so the last line (c = 40) falls on x = 2079, the table's rightmost
    // column.
    for (int c = 1; c <= kColumns; ++c) {
        dc.MoveTo(c * kCellWidth - 1, 0);
        dc.LineTo(c * kCellWidth - 1, kHeight);
    }
    for (int r = 1; r <= kRows; ++r) {
        dc.MoveTo(0, r * kCellHeight - 1);
        dc.LineTo(kWidth, r * kCellHeight - 1);
    }
}

// unit: device pixels per table pixel (1 on the image, the PDF's resolution / 96 on paper).
void DrawThroughQPainter(QPainter& p, const std::vector<std::string>& texts, double unit = 1.0,
                         int dpi = 96) {
    // Scales a table coordinate to device pixels and rounds; at 1200 dpi unit is 12.5, so a 52 px
    // cell width becomes 650.
    auto at = [unit](int v) { return static_cast<int>(std::lround(v * unit)); };
    p.fillRect(0, 0, at(kWidth), at(kHeight), Qt::white);
    // The font height is scaled with the page as well: 12 px on the image, 150 px at 1200 dpi.
    p.setFont(QtFontFor(CellFont(), -at(12), 0, dpi)->font);
    p.setPen(QColor(0, 0, 255));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const std::string& t = texts[static_cast<std::size_t>(r * kColumns + c)];
            const int left = at(c * kCellWidth + 2);
            const int top = at(r * kCellHeight);
            // Width and height are taken from the scaled right and bottom minus the scaled left
            // and top, so the rectangle matches the Dc cell after rounding.
            p.drawText(QRect(left, top, at((c + 1) * kCellWidth - 3) - left,
                             at((r + 1) * kCellHeight - 1) - top),
                       Qt::AlignCenter | Qt::TextSingleLine,
                       QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
        }
    }
    QPen pen(QColor(192, 192, 192), 1);
    // A cosmetic pen stays one device pixel wide under any scale, matching the Dc's zero-width
    // pen.
    pen.setCosmetic(true);
    p.setPen(pen);
    for (int c = 1; c <= kColumns; ++c) {
        // The end is at(kHeight) - 1 so the line's last pixel stays inside the table.
        p.drawLine(at(c * kCellWidth - 1), 0, at(c * kCellWidth - 1), at(kHeight) - 1);
    }
    for (int r = 1; r <= kRows; ++r) {
        p.drawLine(0, at(r * kCellHeight - 1), at(kWidth) - 1, at(r * kCellHeight - 1));
    }
}

void CountCells(benchmark::State& state) {
    // An iteration-invariant rate multiplies 4000 by the iteration count and divides by the time,
    // giving cells per second.
    state.counters["cells/s"] =
        benchmark::Counter(kCells, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TableThroughDc(benchmark::State& state) {
    App();
    // Allocated once outside the loop, so only drawing is timed.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // Made inside the loop, so its setup is timed every iteration, as the QPainter peer's is.
        QtDc dc(&image);
        DrawThroughDc(dc, WarmTexts());
        // Forces the writes into the image to count as observable, so the compiler cannot drop the
        // drawing.
        benchmark::ClobberMemory();
    }
    CountCells(state);
}
BENCHMARK(BM_TableThroughDc)->Unit(benchmark::kMillisecond);

void BM_TableThroughQPainter(benchmark::State& state) {
    App();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        DrawThroughQPainter(p, WarmTexts());
        benchmark::ClobberMemory();
    }
    CountCells(state);
}
BENCHMARK(BM_TableThroughQPainter)->Unit(benchmark::kMillisecond);

// Texts neither side has drawn before, as a scrolled or refilled table shows them.
void BM_NewTextsThroughDc(benchmark::State& state) {
    App();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::vector<std::string> texts;
    for (auto _ : state) {
        // Called before the Dc is made, so making the texts falls inside the paused span.
        NextNewTexts(state, texts);
        QtDc dc(&image);
        DrawThroughDc(dc, texts);
        benchmark::ClobberMemory();
    }
    CountCells(state);
}
BENCHMARK(BM_NewTextsThroughDc)->Unit(benchmark::kMillisecond);

void BM_NewTextsThroughQPainter(benchmark::State& state) {
    App();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::vector<std::string> texts;
    for (auto _ : state) {
        NextNewTexts(state, texts);
        QPainter p(&image);
        DrawThroughQPainter(p, texts);
        benchmark::ClobberMemory();
    }
    CountCells(state);
}
BENCHMARK(BM_NewTextsThroughQPainter)->Unit(benchmark::kMillisecond);

// Printed: one page of a PDF at the report's 1200 dpi, written whole into memory (the file's
// fonts and pages included). The Dc maps the table's 96-dpi pixels onto the page.
constexpr int kPdfDpi = 1200;

std::unique_ptr<QPdfWriter> PdfWriter(QBuffer& buffer) {
    auto writer = std::make_unique<QPdfWriter>(&buffer);
    writer->setResolution(kPdfDpi);
    // The page is the table in inches at 96 px per inch, plus one inch spare: about 22.67 x 19.75
    // in.
    writer->setPageSize(QPageSize(QSizeF(kWidth / 96.0 + 1, kHeight / 96.0 + 1), QPageSize::Inch));
    // Zero margins put the table's origin at the page corner.
    writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    return writer;
}

void DrawPdfThroughDc(const std::vector<std::string>& texts) {
    // Buffer, writer and dc are all local, so a whole PDF is built and thrown away per call;
    // reverse declaration order destroys dc first, then the writer, then the buffer it writes
    // into.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    auto writer = PdfWriter(buffer);
    QtDc dc(writer.get());
    // Window 96 to viewport 1200 maps one table pixel to 12.5 device units, the same scale the
    // QPainter path gets from unit.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(96, 96);
    dc.SetViewportExt(kPdfDpi, kPdfDpi);
    DrawThroughDc(dc, texts);
}

void DrawPdfThroughQPainter(const std::vector<std::string>& texts) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    auto writer = PdfWriter(buffer);
    QPainter p(writer.get());
    // 1200 / 96.0 = 12.5; the dpi is passed too, so the font is sized for the page.
    DrawThroughQPainter(p, texts, kPdfDpi / 96.0, kPdfDpi);
}

void BM_PdfTableThroughDc(benchmark::State& state) {
    App();
    for (auto _ : state) {
        // No image here: each iteration times a complete PDF, fonts and page included.
        DrawPdfThroughDc(WarmTexts());
    }
    CountCells(state);
}
BENCHMARK(BM_PdfTableThroughDc)->Unit(benchmark::kMillisecond);

void BM_PdfTableThroughQPainter(benchmark::State& state) {
    App();
    for (auto _ : state) {
        DrawPdfThroughQPainter(WarmTexts());
    }
    CountCells(state);
}
BENCHMARK(BM_PdfTableThroughQPainter)->Unit(benchmark::kMillisecond);

void BM_PdfNewTextsThroughDc(benchmark::State& state) {
    App();
    std::vector<std::string> texts;
    for (auto _ : state) {
        NextNewTexts(state, texts);
        DrawPdfThroughDc(texts);
    }
    CountCells(state);
}
BENCHMARK(BM_PdfNewTextsThroughDc)->Unit(benchmark::kMillisecond);

void BM_PdfNewTextsThroughQPainter(benchmark::State& state) {
    App();
    std::vector<std::string> texts;
    for (auto _ : state) {
        NextNewTexts(state, texts);
        DrawPdfThroughQPainter(texts);
    }
    CountCells(state);
}
BENCHMARK(BM_PdfNewTextsThroughQPainter)->Unit(benchmark::kMillisecond);

KPX_BENCH_PAIR("table text through Dc, same texts", "BM_TableThroughDc", "BM_TableThroughQPainter");
KPX_BENCH_PAIR("table text through Dc, new texts", "BM_NewTextsThroughDc",
               "BM_NewTextsThroughQPainter");
KPX_BENCH_PAIR("table text into a PDF, same texts", "BM_PdfTableThroughDc",
               "BM_PdfTableThroughQPainter");
KPX_BENCH_PAIR("table text into a PDF, new texts", "BM_PdfNewTextsThroughDc",
               "BM_PdfNewTextsThroughQPainter");

} // namespace
} // namespace kpx
