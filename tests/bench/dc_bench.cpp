// A 40 x 100 table (a text in every cell, grid lines) drawn through Dc and through QPainter.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/app_fonts.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/qt_font_cache.h"
#include "tests/bench/bench_qt_app.h"

namespace kpx {
namespace {

constexpr int kColumns = 40;
constexpr int kRows = 100;
constexpr int kCellWidth = 52;
constexpr int kCellHeight = 18;
constexpr int kWidth = kColumns * kCellWidth;
constexpr int kHeight = kRows * kCellHeight;

QGuiApplication& App() {
    return BenchApp();
}

// Cell texts as the tables hold them: UTF-8, headers in Chinese, readings as numbers.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                char buf[32];
                if (r == 0) {
                    std::snprintf(buf, sizeof buf, "通道%d", c + 1);
                } else {
                    std::snprintf(buf, sizeof buf, "%6.2f", (r * 37 + c * 11) % 5000 / 100.0);
                }
                t.emplace_back(buf);
            }
        }
        return t;
    }();
    return texts;
}

const LogFont& CellFont() {
    static const LogFont font = MakeFont(-12, FW_NORMAL, "宋体", GB2312_CHARSET);
    return font;
}

void DrawThroughDc(QImage& image) {
    QtDc dc(&image);
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    dc.SelectObject(CellFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 255));
    const std::vector<std::string>& texts = Texts();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Rect cell{c * kCellWidth + 2, r * kCellHeight, (c + 1) * kCellWidth - 3,
                      (r + 1) * kCellHeight - 1};
            dc.DrawText(texts[static_cast<std::size_t>(r * kColumns + c)], &cell,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc.SelectObject(LogPen{PS_SOLID, 0, RGB(192, 192, 192)});
    for (int c = 1; c <= kColumns; ++c) {
        dc.MoveTo(c * kCellWidth - 1, 0);
        dc.LineTo(c * kCellWidth - 1, kHeight);
    }
    for (int r = 1; r <= kRows; ++r) {
        dc.MoveTo(0, r * kCellHeight - 1);
        dc.LineTo(kWidth, r * kCellHeight - 1);
    }
}

void DrawThroughQPainter(QImage& image) {
    QPainter p(&image);
    p.fillRect(0, 0, kWidth, kHeight, Qt::white);
    p.setFont(QtFontFor(CellFont(), -12, 0, 96)->font);
    p.setPen(QColor(0, 0, 255));
    const std::vector<std::string>& texts = Texts();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const std::string& t = texts[static_cast<std::size_t>(r * kColumns + c)];
            p.drawText(QRect(c * kCellWidth + 2, r * kCellHeight, kCellWidth - 5, kCellHeight - 1),
                       Qt::AlignCenter | Qt::TextSingleLine,
                       QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
        }
    }
    QPen pen(QColor(192, 192, 192), 1);
    pen.setCosmetic(true);
    p.setPen(pen);
    for (int c = 1; c <= kColumns; ++c) {
        p.drawLine(c * kCellWidth - 1, 0, c * kCellWidth - 1, kHeight - 1);
    }
    for (int r = 1; r <= kRows; ++r) {
        p.drawLine(0, r * kCellHeight - 1, kWidth - 1, r * kCellHeight - 1);
    }
}

void BM_TableThroughDc(benchmark::State& state) {
    App();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        DrawThroughDc(image);
        benchmark::ClobberMemory();
    }
    state.counters["cells/s"] =
        benchmark::Counter(kRows * kColumns, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TableThroughDc)->Unit(benchmark::kMillisecond);

void BM_TableThroughQPainter(benchmark::State& state) {
    App();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        DrawThroughQPainter(image);
        benchmark::ClobberMemory();
    }
    state.counters["cells/s"] =
        benchmark::Counter(kRows * kColumns, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TableThroughQPainter)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kpx
