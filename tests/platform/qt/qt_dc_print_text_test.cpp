// Printed text: lines drawn again come from kept glyphs, and the PDF reads and looks the same.
#include <QFontDatabase>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/qt/pdf_unicode_mend.h"
#include "platform/qt/qt_dc.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// Every line is drawn with both faces on every page, and each one must turn up verbatim in page
// 1's extracted text, so the leading space of " 12.50" and the minus sign of "-3.75" are part of
// what is checked.
const char* const kLines[] = {
    "单桩竖向抗压静载试验 Q-s",
    "荷载 Q (kN) 沉降 s (mm)",
    " 12.50",
    "-3.75",
    "2024-05-06 12:30",
    "第 3 级",
    "大 一 入 力 工 页",
};

// The result of one external tool run. Output and stderr are kept even when ran is false, so a
// failed assertion can print what the tool said.
struct ToolRun {
    bool ran = false;
    QByteArray out;
    QString err;
};

ToolRun RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolRun r;
    // ran is true only if the process finished within 30 s, exited normally and returned 0. A
    // timeout or a failed start makes waitForFinished false and short-circuits the rest.
    r.ran = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Three pages with the same lines in the same places, as a report's pages repeat their
// headers: the first draws each line for the first time, the second lays its glyphs out and
// keeps them, the third draws the kept glyphs.
void PrintPages(QPaintDevice* device) {
    // The Dc draws straight onto the printing device, and its destructor ends painting when
    // PrintPages returns.
    QtDc dc(device);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetBkMode(TRANSPARENT);
    for (int page = 0; page < 3; ++page) {
        if (page > 0) {
            // After each page break the map mode and background mode are set again, so every page
            // starts from the same state whatever NewPage keeps.
            ASSERT_TRUE(dc.NewPage());
            dc.SetMapMode(MM_LOMETRIC);
            dc.SetBkMode(TRANSPARENT);
        }
        // MM_LOMETRIC has y growing upwards, so lines go down the page as y falls. The 2 faces × 7
        // lines give 14 rows, from -200 to -200 - 13×70 = -1110, with the last cell's bottom at
        // -1170.
        int y = -200;
        for (const char* face : {"宋体", "Times New Roman"}) {
            // The negative height is an em height, here 4.5 mm in 0.1 mm units.
            dc.SelectObject(MakeFont(-45, FW_NORMAL, face));
            for (const char* line : kLines) {
                dc.TextOut(200, y, line);
                // Top is y and bottom is y - 60, a 6 mm cell below the baseline row in y-up units,
                // placed to the right of the TextOut column.
                Rect cell{1100, y, 1700, y - 60};
                dc.DrawText(line, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                y -= 70;
            }
        }
    }
}

class QtDcPrintedText : public ::testing::Test {
protected:
    // The painting application must exist before any font or painter is touched, including in
    // SetUp.
    QtDcPrintedText() { test::EnsurePaintingApp(); }
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
            GTEST_SKIP() << "poppler-utils is not installed (scripts/setup)";
        }
        if (!QFontDatabase::hasFamily("Noto Serif CJK SC") ||
            !QFontDatabase::hasFamily("Liberation Serif")) {
            GTEST_SKIP() << "fonts-noto-cjk and fonts-liberation2 are not installed";
        }
        // The temporary directory holds the PNG pictures that ReadPages renders.
        ASSERT_TRUE(m_dir.isValid());
    }

    // Each page's text as poppler reads it, and its picture.
    void ReadPages(const QString& path, std::vector<QString>& texts, std::vector<QImage>& images) {
        for (int page = 1; page <= 3; ++page) {
            const QString n = QString::number(page);
            const ToolRun text =
                RunTool("pdftotext", {"-enc", "UTF-8", "-f", n, "-l", n, "-layout", path, "-"});
            ASSERT_TRUE(text.ran) << text.err.toStdString();
            // Any message on stderr, even with a zero exit code, fails the page.
            EXPECT_EQ(text.err, "");
            texts.push_back(QString::fromUtf8(text.out));
            const QString prefix = m_dir.filePath("page" + n);
            // With -singlefile the picture is written as prefix.png, with no page suffix, which is
            // the name loaded next.
            const ToolRun picture = RunTool("pdftoppm", {"-r", "150", "-gray", "-f", n, "-l", n,
                                                         "-singlefile", "-png", path, prefix});
            ASSERT_TRUE(picture.ran) << picture.err.toStdString();
            images.push_back(QImage(prefix + ".png"));
            ASSERT_FALSE(images.back().isNull());
        }
    }

    void Check(const QString& path) {
        QString error;
        // The PDF is passed through FinishPdfFile before poppler reads it, and any error it
        // reports is printed.
        ASSERT_TRUE(FinishPdfFile(path, &error)) << error.toStdString();
        std::vector<QString> texts;
        std::vector<QImage> images;
        ReadPages(path, texts, images);
        ASSERT_EQ(texts.size(), 3u);
        for (const char* line : kLines) {
            EXPECT_TRUE(texts[0].contains(QString::fromUtf8(line))) << line << " not in\n"
                                                                    << texts[0].toStdString();
        }
        for (int page = 1; page < 3; ++page) {
            // The trace shows the 1-based page number.
            SCOPED_TRACE(page + 1);
            EXPECT_EQ(texts[page], texts[0]);
            EXPECT_EQ(images[page], images[0]) << "the page looks different";
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(QtDcPrintedText, KeptGlyphsPrintAsTheFirstDraw) {
    const QString writerPath = m_dir.filePath("writer.pdf");
    {
        // The writer lives only in this block, so it is gone before Check opens the file.
        QPdfWriter writer(writerPath);
        writer.setResolution(600);
        PrintPages(&writer);
    }
    {
        SCOPED_TRACE("QPdfWriter");
        Check(writerPath);
    }
    const QString printerPath = m_dir.filePath("printer.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerPath);
        PrintPages(&printer);
    }
    // With no enclosing block, this trace stays active until the end of the test.
    SCOPED_TRACE("QPrinter");
    Check(printerPath);
}

} // namespace
} // namespace kpx
