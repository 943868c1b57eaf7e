// The report's end-to-end set-up: a document with an instrument test read through the real
// pane widget, its tables and QtDc, and the poppler tools run as processes on the PDF.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/prompt.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "tables/qt/table_pane_widget.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/tables/record_files.h"
#include "tests/tables/table_rig.h"

namespace kpx::test {

struct ToolRun {
    bool ran = false;
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolRun RunTool(const QString& program, const QStringList& arguments,
                       int timeoutMs = 60000) {
    QProcess p;
    p.start(program, arguments);
    ToolRun r;
    r.ran = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline QString OutputPath(const QString& name) {
    return QStringLiteral(KPX_TEST_OUTPUT_DIR "/") + name;
}

// "Pages:" and "Page size:" of pdfinfo.
struct PdfInfo {
    int pages = -1;
    QString pageSize;
};

inline PdfInfo ReadPdfInfo(const QString& pdf) {
    PdfInfo info;
    const ToolRun run = RunTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : QString::fromUtf8(run.out).split('\n')) {
        if (line.startsWith(QStringLiteral("Pages:"))) {
            info.pages = line.mid(6).trimmed().toInt();
        } else if (line.startsWith(QStringLiteral("Page size:"))) {
            info.pageSize = line.mid(10).trimmed();
        }
    }
    return info;
}

// The text of pages first..last (all for 0).
inline QString PdfText(const QString& pdf, int first = 0, int last = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (first > 0) {
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
             << QString::number(last > 0 ? last : first);
    }
    args << pdf << QStringLiteral("-");
    return QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), args).out);
}

// A word of pdftotext -bbox, in points from the page's top-left corner.
struct PdfWord {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

inline std::vector<PdfWord> PdfWords(const QString& pdf, int page) {
    const ToolRun run =
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    std::vector<PdfWord> words;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    auto it = word.globalMatch(QString::fromUtf8(run.out));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    return words;
}

// A page rendered by pdftoppm at dpi into prefix.png; a null image when that fails.
inline QImage PdfPageImage(const QString& pdf, int page, int dpi, const QString& prefix) {
    const ToolRun run =
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                 QString::number(page), QStringLiteral("-r"), QString::number(dpi),
                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return run.ran && run.status == 0 ? QImage(prefix + QStringLiteral(".png")) : QImage();
}

// The pixels darker than mid-grey within the area of the image.
inline int InkPixels(const QImage& image, const QRect& area) {
    int ink = 0;
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return ink;
}

// Points from 0.1 mm.
inline double Pt(double tenths) {
    return tenths / 254.0 * 72.0;
}

// Hands the document's table requests to the pane widget's view.
class PaneWidgetFrame : public RecordingFrame {
public:
    void ShowTable(int request, int channels) override {
        if (pane != nullptr) {
            pane->View().ShowTable(request, channels);
        }
    }
    TablePaneWidget* pane = nullptr;
};

// The pane widget on a document that has read the record fixture; the extended display on,
// so the modification records print too.
struct ReportPdfRig {
    explicit ReportPdfRig(const RecordFileShape& shape = {}) {
        EnsurePaintingApp();
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        doc.OnNewDocument();
        TableContext context(doc);
        context.prompt = &prompt;
        context.frame = &frame;
        pane = std::make_unique<TablePaneWidget>(context);
        pane->resize(700, 500);
        frame.pane = pane.get();
        EXPECT_TRUE(pane->IsCreated());
        EXPECT_TRUE(doc.ReadFileBytes(RecordTestFile(shape)));
        g_bExtendedDisplay = 1;
    }
    ~ReportPdfRig() {
        g_bExtendedDisplay = 0;
        frame.pane = nullptr;
        pane.reset();
        for (const ScriptedPrompt::Shown& box : prompt.Unexpected()) {
            ADD_FAILURE() << "unexpected box: " << box.text;
        }
    }
    CLeftView& View() { return pane->View(); }

    ScriptedPrompt prompt;
    PaneWidgetFrame frame;
    CTarnDoc doc;
    std::unique_ptr<TablePaneWidget> pane;
};

} // namespace kpx::test
