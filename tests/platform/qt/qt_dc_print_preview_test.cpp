// Paper and print preview agree: styled one-pixel pens keep their dash length on the page
// whether it is written to a PDF or recorded by the preview and shown there at any zoom,
// texts cut to their rectangles show in the preview as on paper, on every page, and Latin and
// Chinese of one line stand on one baseline in both.
#include <QApplication>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/qt/qt_dc.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// PS_DASH is 18 on, 6 off at 96 dpi: 4.76 mm of ink every 6.35 mm.
constexpr double kDashMm = 18 * 25.4 / 96;
constexpr double kPeriodMm = 24 * 25.4 / 96;

// A dashed line 130 mm long, 50 mm down the page, with a dashed rectangle under it; the pen
// is one device pixel wide, as the curves draw their styled lines.
void DrawDashes(QPrinter& printer) {
    QtDc dc(&printer);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectObject(LogPen{PS_DASH, 0, RGB(0, 0, 0)});
    dc.MoveTo(200, -500);
    dc.LineTo(1500, -500);
    dc.SelectObject(LogBrush{BS_NULL, 0});
    dc.Rectangle(Rect{200, -800, 1500, -1200});
}

// The ink runs of a dashed line along the image row at y (pixels darker than mid-grey),
// between x = from and x = to (excluded).
struct Runs {
    std::vector<int> starts;
    std::vector<int> lengths;
};

Runs InkRunsOnRow(const QImage& image, int y, int from = 0, int to = -1) {
    Runs runs;
    to = to < 0 ? image.width() : std::min(to, image.width());
    int start = -1;
    for (int x = std::max(0, from); x <= to; ++x) {
        const bool ink = x < to && qGray(image.pixel(x, y)) < 128;
        if (ink && start < 0) {
            start = x;
        } else if (!ink && start >= 0) {
            runs.starts.push_back(start);
            runs.lengths.push_back(x - start);
            start = -1;
        }
    }
    return runs;
}

// Where the page's white runs along a row without drawing: its first and last pixel.
std::pair<int, int> WhiteSpan(const QImage& image, int y) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) > 240) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// The first row from y down that a dashed line crosses (15 runs or more); -1 for none.
int DashedRow(const QImage& image, int from = 0) {
    for (int y = std::max(0, from); y < image.height(); ++y) {
        if (InkRunsOnRow(image, y).starts.size() >= 15) {
            return y;
        }
    }
    return -1;
}

struct Pattern {
    double periodMm = 0;
    double dashMm = 0;
    int dashes = 0;
};

// The mean period and dash length in millimetres at pixelsPerMm; the two end dashes, which
// the line may cut, are left out of the dash length.
Pattern Measured(const Runs& runs, double pixelsPerMm) {
    Pattern p;
    p.dashes = static_cast<int>(runs.starts.size());
    if (p.dashes < 3) {
        return p;
    }
    p.periodMm = (runs.starts.back() - runs.starts.front()) / double(p.dashes - 1) / pixelsPerMm;
    double ink = 0;
    for (int i = 1; i + 1 < p.dashes; ++i) {
        ink += runs.lengths[static_cast<std::size_t>(i)];
    }
    p.dashMm = ink / (p.dashes - 2) / pixelsPerMm;
    return p;
}

void ExpectPaperPattern(const Pattern& p, const char* where) {
    SCOPED_TRACE(where);
    // 130 mm of line holds 20 periods of 6.35 mm.
    EXPECT_GE(p.dashes, 19);
    EXPECT_NEAR(p.periodMm, kPeriodMm, kPeriodMm * 0.05);
    EXPECT_NEAR(p.dashMm, kDashMm, kDashMm * 0.12);
}

QPageLayout A4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

TEST(QtDcPrintDashes, ThePdfPageCarriesThePaperPattern) {
    test::EnsurePaintingApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("dashes.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setFullPage(true);
        printer.setPageLayout(A4());
        DrawDashes(printer);
    }
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                  dir.filePath(QStringLiteral("dashes"))});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0);
    const QImage page(dir.filePath(QStringLiteral("dashes.png")));
    ASSERT_FALSE(page.isNull());
    const double pixelsPerMm = 150 / 25.4;
    const int line = DashedRow(page);
    ASSERT_GE(line, 0);
    ExpectPaperPattern(Measured(InkRunsOnRow(page, line), pixelsPerMm), "line");
    const int edge = DashedRow(page, line + static_cast<int>(10 * pixelsPerMm));
    ASSERT_GE(edge, 0);
    ExpectPaperPattern(Measured(InkRunsOnRow(page, edge), pixelsPerMm), "rectangle");
}

TEST(QtDcPrintDashes, ThePreviewShowsThePaperPatternAtEveryZoom) {
    test::EnsurePaintingApp();
    for (const double zoom : {0.375, 1.0, 1.5}) {
        SCOPED_TRACE(zoom);
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageLayout(A4());
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                         [](QPrinter* target) { DrawDashes(*target); });
        preview.resize(1400, 1900);
        preview.setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview.setZoomFactor(zoom);
        preview.show();
        preview.updatePreview();
        QApplication::processEvents();
        const QImage shown = preview.grab().toImage();
        const int line = DashedRow(shown);
        ASSERT_GE(line, 0);
        // The page on the screen, its shadow left out: 210 mm of white across a row without
        // drawing.
        const auto [left, right] = WhiteSpan(shown, line - 3);
        const double pixelsPerMm = (right - left + 1) / 210.0;
        EXPECT_NEAR(pixelsPerMm, zoom * preview.logicalDpiX() / 25.4, pixelsPerMm * 0.1);
        ExpectPaperPattern(Measured(InkRunsOnRow(shown, line, left, right), pixelsPerMm), "line");
        // The rectangle's top edge, 30 mm lower.
        const int edge = DashedRow(shown, line + static_cast<int>(10 * pixelsPerMm));
        ASSERT_GE(edge, 0);
        const Pattern top = Measured(InkRunsOnRow(shown, edge, left, right), pixelsPerMm);
        ExpectPaperPattern(top, "rectangle");
    }
}

// A page of the preview fitted into the widget: its white, shadow left out, is the paper.
struct ShownPage {
    QImage image;
    QRect paper;
};

ShownPage ShowPage(QPrintPreviewWidget& preview, int page) {
    preview.setCurrentPage(page);
    preview.fitInView();
    QApplication::processEvents();
    ShownPage shown{preview.grab().toImage(), {}};
    const int middle = shown.image.height() / 2;
    const auto [left, right] = WhiteSpan(shown.image, middle);
    int top = middle;
    int bottom = middle;
    // Down the paper's right edge, where nothing is drawn.
    const int x = right - 3;
    while (top > 0 && qGray(shown.image.pixel(x, top - 1)) > 240) {
        --top;
    }
    while (bottom + 1 < shown.image.height() && qGray(shown.image.pixel(x, bottom + 1)) > 240) {
        ++bottom;
    }
    shown.paper = QRect(QPoint(left, top), QPoint(right, bottom));
    return shown;
}

// The ink of the paper's band from top to bottom millimetres down the page.
int InkInBand(const ShownPage& shown, double top, double bottom) {
    const double perMm = shown.paper.height() / 297.0;
    int ink = 0;
    for (int y = shown.paper.top() + int(top * perMm); y <= shown.paper.top() + int(bottom * perMm);
         ++y) {
        ink += static_cast<int>(
            InkRunsOnRow(shown.image, y, shown.paper.left() + 2, shown.paper.right() - 2)
                .starts.size());
    }
    return ink;
}

TEST(QtDcPrintPreview, TextsCutToTheirRectanglesShowAndLeaveTheNextPageWhole) {
    test::EnsurePaintingApp();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(A4());
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                     [](QPrinter* target) {
                         QtDc dc(target);
                         dc.SetMapMode(MM_LOMETRIC);
                         dc.SelectObject(LogPen{PS_SOLID, 0, RGB(0, 0, 0)});
                         dc.MoveTo(200, -200);
                         dc.LineTo(1500, -200);
                         LogFont font;
                         font.height = 60;
                         font.faceName = "Times New Roman";
                         dc.SelectObject(font);
                         // Two texts wider than their rectangles, the second the page's last
                         // drawing, with a line and a whole text between them.
                         Rect first{200, -300, 600, -400};
                         dc.DrawText("a text cut at its right edge", &first, DT_SINGLELINE);
                         dc.MoveTo(200, -500);
                         dc.LineTo(1500, -500);
                         Rect whole{200, -700, 1500, -800};
                         dc.DrawText("a text not cut", &whole, DT_SINGLELINE | DT_NOCLIP);
                         Rect last{200, -1000, 600, -1100};
                         dc.DrawText("the last text of the page", &last, DT_SINGLELINE);
                         dc.NewPage();
                         dc.SetMapMode(MM_LOMETRIC);
                         // Where the first page has nothing.
                         dc.MoveTo(200, -1500);
                         dc.LineTo(1500, -1500);
                         Rect next{200, -2000, 1500, -2100};
                         dc.DrawText("the next page", &next, DT_SINGLELINE | DT_NOCLIP);
                     });
    preview.resize(900, 1200);
    preview.setViewMode(QPrintPreviewWidget::SinglePageView);
    preview.show();
    preview.updatePreview();
    ASSERT_EQ(preview.pageCount(), 2);

    const ShownPage one = ShowPage(preview, 1);
    ASSERT_GT(one.paper.width(), 200);
    EXPECT_GT(InkInBand(one, 29, 41), 0);
    EXPECT_GT(InkInBand(one, 99, 111), 0);
    // Cut at 60 mm from the paper's left edge.
    const int cut = one.paper.left() + int(62 * one.paper.width() / 210.0);
    EXPECT_TRUE(InkRunsOnRow(one.image, one.paper.top() + int(105 * one.paper.height() / 297.0),
                             cut, one.paper.right() - 2)
                    .starts.empty());

    EXPECT_EQ(InkInBand(one, 140, 220), 0);
    const ShownPage two = ShowPage(preview, 2);
    EXPECT_GT(InkInBand(two, 149, 151), 0);
    EXPECT_GT(InkInBand(two, 199, 211), 0);
}

// A line of a Latin face with Chinese in it, as "ZH-23号" is printed.
void DrawMixedLine(QPrinter& printer) {
    QtDc dc(&printer);
    dc.SetMapMode(MM_LOMETRIC);
    LogFont font;
    font.height = 80;
    font.faceName = "Times New Roman";
    dc.SelectObject(font);
    Rect line{200, -300, 1800, -500};
    dc.DrawText("ZHZH号号号ZHZH", &line, DT_SINGLELINE | DT_NOCLIP);
}

// How far the Chinese in the middle of the line reaches below its Latin start, in mm: the
// lowest ink of the middle fifth less that of the first sixth, within the band of the line.
double ChineseBelowLatinMm(const QImage& image, const QRect& band, double pixelsPerMm) {
    int first = -1;
    int last = -1;
    for (int x = band.left(); x <= band.right(); ++x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
    }
    const auto lowest = [&](int from, int to) {
        int bottom = -1;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = from; x < to; ++x) {
                bottom = qGray(image.pixel(x, y)) < 128 ? y : bottom;
            }
        }
        return bottom;
    };
    const int width = last - first;
    return (lowest(first + width * 2 / 5, first + width * 3 / 5) -
            lowest(first, first + width / 6)) /
           pixelsPerMm;
}

TEST(QtDcPrintPreview, LatinAndChineseOfOneLineShareTheirBaselineAsOnPaper) {
    test::EnsurePaintingApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("mixed.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setFullPage(true);
        printer.setPageLayout(A4());
        DrawMixedLine(printer);
    }
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                  dir.filePath(QStringLiteral("mixed"))});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0);
    const QImage page(dir.filePath(QStringLiteral("mixed.png")));
    ASSERT_FALSE(page.isNull());
    const double paperPerMm = 300 / 25.4;
    // The line lies between 28 and 52 mm down, 15 to 190 mm across.
    const auto band = [](double perMm, QPoint origin) {
        return QRect(origin + QPoint(int(15 * perMm), int(28 * perMm)),
                     origin + QPoint(int(190 * perMm), int(52 * perMm)));
    };
    const double onPaper = ChineseBelowLatinMm(page, band(paperPerMm, {}), paperPerMm);

    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(A4());
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                     [](QPrinter* target) { DrawMixedLine(*target); });
    preview.resize(1800, 2500);
    preview.setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview.setZoomFactor(1.5);
    preview.show();
    preview.updatePreview();
    QApplication::processEvents();
    const QImage shown = preview.grab().toImage();
    // The paper's top-left corner: where its white starts across a middle row and down.
    const auto [left, right] = WhiteSpan(shown, shown.height() / 2);
    int top = 0;
    while (top < shown.height() && qGray(shown.pixel(left + 5, top)) <= 240) {
        ++top;
    }
    const double shownPerMm = (right - left + 1) / 210.0;
    const double inPreview = ChineseBelowLatinMm(shown, band(shownPerMm, {left, top}), shownPerMm);
    EXPECT_NEAR(inPreview, onPaper, 0.3) << "on paper " << onPaper << " mm";
}

} // namespace
} // namespace kpx
