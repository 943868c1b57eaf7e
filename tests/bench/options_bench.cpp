// Opening the options dialog to its first paint (eleven pages, three font lists filled),
// beside a QDialog with three QFontComboBox over the same families.
#include <benchmark/benchmark.h>

#include <QDialog>
#include <QFontComboBox>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "options/color_chooser.h"
#include "options/qt/font_combo.h"
#include "options/qt/option_dialog_widget.h"
#include "options/qt/option_page_widget.h"
#include "platform/file_dialog.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"

namespace {

// Rendering into an image of the widget's own size forces a full first paint without a screen.
// DoNotOptimize keeps the result from being discarded.
void FirstPaint(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

void BM_OptionDialogFirstPaint(benchmark::State& state) {
    kpx::BenchApp();
    kpx::CTarnDoc doc;
    kpx::NullFrame frame;
    kpx::SilentPrompt prompt;
    kpx::ScriptedFileDialogs files;
    kpx::ScriptedColorChooser colors;
    for (auto _ : state) {
        // The services are rebuilt each iteration. The document, frame, prompt, file dialogs and
        // colour chooser they point to are made once outside the loop.
        kpx::OptionDialogServices services;
        services.document = &doc;
        services.frame = &frame;
        services.prompt = &prompt;
        services.fileDialogs = &files;
        services.colorChooser = &colors;
        kpx::COptionDialogWidget dialog(services);
        // As "选项" opens it: the general page in front.
        dialog.Logic().m_nStartPage = kpx::kStartNone;
        dialog.Initialise();
        FirstPaint(dialog);
    }
}
BENCHMARK(BM_OptionDialogFirstPaint)->Unit(benchmark::kMillisecond);

void BM_QFontComboDialogFirstPaint(benchmark::State& state) {
    kpx::BenchApp();
    for (auto _ : state) {
        QDialog dialog;
        dialog.resize(599, 368);
        auto* layout = new QVBoxLayout(&dialog);
        for (int i = 0; i < 3; ++i) {
            auto* fonts = new QFontComboBox(&dialog);
            // Each box starts on the same family, so all three lists are filled before the paint.
            fonts->setCurrentFont(QFont(QStringLiteral("Times New Roman")));
            layout->addWidget(fonts);
        }
        FirstPaint(dialog);
    }
}
BENCHMARK(BM_QFontComboDialogFirstPaint)->Unit(benchmark::kMillisecond);

// One font list filled on its own, the work the options dialog does three times.
void BM_FontListFill(benchmark::State& state) {
    kpx::BenchApp();
    for (auto _ : state) {
        kpx::CFontCombo combo;
        combo.FillFontList();
        benchmark::DoNotOptimize(combo.count());
    }
}
BENCHMARK(BM_FontListFill)->Unit(benchmark::kMillisecond);

// Prompt, file dialogs and colour chooser are left unset, and nothing is painted. Only
// construction and Initialise with the graph-style start page are timed.
void BM_DialogNoPaint(benchmark::State& state) {
    kpx::BenchApp();
    kpx::CTarnDoc doc;
    kpx::NullFrame frame;
    for (auto _ : state) {
        kpx::OptionDialogServices services;
        services.document = &doc;
        services.frame = &frame;
        kpx::COptionDialogWidget dialog(services);
        dialog.Logic().m_nStartPage = kpx::kStartGraphStyle;
        dialog.Initialise();
    }
}
BENCHMARK(BM_DialogNoPaint)->Unit(benchmark::kMillisecond);

KPX_BENCH_PAIR("options dialog to its first paint", "BM_OptionDialogFirstPaint",
               "BM_QFontComboDialogFirstPaint");

} // namespace
