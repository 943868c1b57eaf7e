// The print preview of a long report: pages drawn only as they are shown and only a few kept,
// every page there at once with nothing to cancel, the orientation the page setup's, and
// paging and zoom over the whole report.
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qt/paper_picture.h"
#include "tables/qt/report_page_cache.h"
#include "tables/qt/report_page_view.h"
#include "tables/qt/report_printer.h"
#include "tests/tables/qt/report_pdf_rig.h"

namespace kpx {
namespace {

using test::ReportPdfRig;

// A report of some forty pages, most of them raw records.
test::RecordFileShape LongTest() {
    test::RecordFileShape shape;
    shape.loadingGrades = 10;
    shape.unloadingGrades = 5;
    shape.readingsPerGrade = 60;
    return shape;
}

// Cancels any progress box that shows while it lives, and says whether one did.
class ProgressWatch {
public:
    ProgressWatch() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* progress = qobject_cast<QProgressDialog*>(w);
                    progress != nullptr && progress->isVisible()) {
                    m_seen = true;
                    progress->cancel();
                }
            }
        });
        m_timer.start();
    }
    bool Seen() const { return m_seen; }

private:
    QTimer m_timer;
    bool m_seen = false;
};

// The preview as a user first sees it: at its size, shown and painted once.
std::unique_ptr<ReportPreviewDialog> ShownPreview(ReportPdfRig& rig, QPrinter& printer,
                                                  QSize size) {
    std::unique_ptr<ReportPreviewDialog> preview = MakeReportPreview(rig.View(), printer, nullptr);
    if (preview != nullptr) {
        preview->resize(size);
        preview->show();
        QApplication::processEvents();
    }
    return preview;
}

TEST(ReportPreviewTest, PagesAreDrawnAsTheyAreShownAndOnlyAFewAreKept) {
    ReportPdfRig rig(LongTest());
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<ReportPreviewDialog> preview =
        MakeReportPreview(rig.View(), printer, nullptr);
    ASSERT_NE(preview, nullptr);
    ReportPageCache& cache = preview->Cache();
    const int total = preview->Pages().PageCount();
    ASSERT_GT(total, 30);
    // Opening draws nothing; the first paint only what it shows.
    EXPECT_EQ(cache.Drawn(), 0);
    preview->resize(900, 700);
    preview->show();
    QApplication::processEvents();
    preview->Pages().viewport()->repaint();
    EXPECT_GE(cache.Drawn(), 1);
    EXPECT_LE(cache.Drawn(), 3);
    std::size_t most = 0;
    for (int page = 1; page <= total; ++page) {
        preview->Pages().SetCurrentPage(page);
        preview->Pages().viewport()->repaint();
        EXPECT_EQ(preview->Pages().CurrentPage(), page);
        most = std::max(most, cache.HeldBytes());
        EXPECT_LE(cache.Held(), 24) << page;
    }
    EXPECT_GE(cache.Drawn(), total);
    EXPECT_LE(most, std::size_t(48) << 20);
    // A page asked for again while kept is not drawn again.
    const int drawn = cache.Drawn();
    preview->Pages().SetCurrentPage(total - 1);
    preview->Pages().viewport()->repaint();
    EXPECT_EQ(cache.Drawn(), drawn);
}

TEST(ReportPreviewTest, TheCacheGivesBackTheLeastRecentlyUsedPage) {
    ReportPdfRig rig(LongTest());
    CPrintInfo info;
    ASSERT_TRUE(rig.View().OnPreparePrinting(&info));
    ReportPageCache cache(rig.View(), info.GetMaxPage(), QSize(2480, 3508), 300, 3);
    struct Step {
        int page;
        int drawnAfter;
    } const steps[] = {{1, 1}, {2, 2}, {3, 3}, {1, 3}, {4, 4}, {2, 5}, {1, 5}, {3, 6}};
    for (const Step& step : steps) {
        const auto picture = cache.Page(step.page);
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->size(), 0u) << step.page;
        EXPECT_EQ(cache.Drawn(), step.drawnAfter) << step.page;
        EXPECT_LE(cache.Held(), 3);
    }
    EXPECT_EQ(cache.Page(0), nullptr);
    EXPECT_EQ(cache.Page(info.GetMaxPage() + 1), nullptr);
    // A budget of bytes below one page keeps just the newest.
    ReportPageCache tight(rig.View(), info.GetMaxPage(), QSize(2480, 3508), 300, 24, 1);
    tight.Page(1);
    tight.Page(2);
    EXPECT_EQ(tight.Held(), 1);
}

// A preview cancelled while its pages were prepared used to open on the pages made so far,
// looking whole: now nothing is prepared, so there is nothing to cancel and every page is
// there, the last one drawn whole.
TEST(ReportPreviewTest, ThePreviewOpensOnEveryPageWithoutAProgressToCancel) {
    ReportPdfRig rig(LongTest());
    CPrintInfo info;
    ASSERT_TRUE(rig.View().OnPreparePrinting(&info));
    const int total = info.GetMaxPage();
    ProgressWatch watch;
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<ReportPreviewDialog> preview =
        MakeReportPreview(rig.View(), printer, nullptr);
    ASSERT_NE(preview, nullptr);
    preview->show();
    QTest::qWait(100);
    EXPECT_FALSE(watch.Seen());
    EXPECT_EQ(preview->Pages().PageCount(), total);
    preview->Pages().SetCurrentPage(total);
    QTest::qWait(50);
    EXPECT_EQ(preview->Pages().CurrentPage(), total);
    EXPECT_EQ(preview->PageBox()->text(), QString::number(total));
    const auto last = preview->Cache().Page(total);
    ASSERT_NE(last, nullptr);
    EXPECT_GT(last->size(), 0u);
}

// The orientation buttons show the page setup's and are greyed: the report is laid out on
// its paper, which the page setup alone turns.
TEST(ReportPreviewTest, TheOrientationIsThePageSetups) {
    struct Case {
        int width, height, orientation;
        bool wide; // the page shown wider than high
    } const cases[] = {
        {2100, 2970, 0, false},
        {2970, 2100, 1, true},
        {2600, 1840, 1, true}, // a user size, sent upright as it stands
    };
    for (const Case& c : cases) {
        ReportPdfRig rig;
        rig.doc.GetPageSetup().paperWidth = c.width;
        rig.doc.GetPageSetup().paperHeight = c.height;
        rig.doc.GetPageSetup().orientation = c.orientation;
        QPrinter printer(QPrinter::HighResolution);
        const std::unique_ptr<ReportPreviewDialog> preview =
            MakeReportPreview(rig.View(), printer, nullptr);
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(preview->Portrait()->isEnabled()) << c.width;
        EXPECT_FALSE(preview->Landscape()->isEnabled()) << c.width;
        EXPECT_EQ(preview->Portrait()->isChecked(), c.orientation == 0) << c.width;
        EXPECT_EQ(preview->Landscape()->isChecked(), c.orientation != 0) << c.width;
        const QSize paper = preview->Cache().Paper();
        EXPECT_EQ(paper.width() > paper.height(), c.wide) << c.width;
    }
}

// Renderers differ in how dark a hairline or a glyph's edge comes out; anything not near
// white is ink here.
bool Ink(QRgb pixel) {
    return qGray(pixel) < 230;
}

QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Ink(image.pixel(x, y))) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The rows inked over most of the width: the long horizontal lines of the page.
std::vector<int> LongLines(const QImage& image, const QRect& bounds) {
    std::vector<int> rows;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        int inked = 0;
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            inked += Ink(image.pixel(x, y)) ? 1 : 0;
        }
        if (inked * 10 > bounds.width() * 6 && (rows.empty() || rows.back() < y - 1)) {
            rows.push_back(y);
        }
    }
    return rows;
}

// A page seen in the preview is the page printed: the same place on the paper and the same
// long lines, for a table page, a raw-record page and the curve page.
TEST(ReportPreviewTest, APreviewedPageIsThePrintedPage) {
    ReportPdfRig rig(LongTest());
    const QString pdf = test::OutputPath(QStringLiteral("report_preview_pages.pdf"));
    ASSERT_TRUE(rig.pane->PrintReportToPdf(pdf));
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<ReportPreviewDialog> preview =
        MakeReportPreview(rig.View(), printer, nullptr);
    ASSERT_NE(preview, nullptr);
    ReportPageCache& cache = preview->Cache();
    constexpr int kDpi = 100;
    const int total = cache.PageCount();
    for (const int page : {1, total / 2, total}) {
        const QImage printed = test::PdfPageImage(
            pdf, page, kDpi,
            test::OutputPath(QStringLiteral("report_preview_printed_%1").arg(page)));
        ASSERT_FALSE(printed.isNull()) << page;
        QImage shown(printed.size(), QImage::Format_RGB32);
        shown.fill(Qt::white);
        {
            QPainter painter(&shown);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(shown.width() / double(cache.Paper().width()),
                          shown.height() / double(cache.Paper().height()));
            painter.drawPicture(0, 0, *cache.Page(page));
        }
        shown.save(test::OutputPath(QStringLiteral("report_preview_shown_%1.png").arg(page)));
        const QRect a = InkBounds(printed);
        const QRect b = InkBounds(shown);
        ASSERT_FALSE(a.isEmpty()) << page;
        EXPECT_NEAR(a.left(), b.left(), 3) << page;
        EXPECT_NEAR(a.top(), b.top(), 3) << page;
        EXPECT_NEAR(a.right(), b.right(), 3) << page;
        EXPECT_NEAR(a.bottom(), b.bottom(), 3) << page;
        const std::vector<int> printedLines = LongLines(printed, a);
        const std::vector<int> shownLines = LongLines(shown, a);
        // Table pages have their frames; the rig's curve page, without a curve pane, only its
        // number.
        if (page < total) {
            EXPECT_GE(printedLines.size(), 2u) << page;
        }
        ASSERT_EQ(printedLines.size(), shownLines.size()) << page;
        for (std::size_t i = 0; i < printedLines.size(); ++i) {
            EXPECT_NEAR(printedLines[i], shownLines[i], 2) << page << " line " << i;
        }
    }
}

// What the window shows of a page is that page whole: its title and header lines too, which
// played straight onto the widget did not show.
TEST(ReportPreviewTest, TheWindowShowsThePageWhole) {
    ReportPdfRig rig;
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<ReportPreviewDialog> preview =
        ShownPreview(rig, printer, QSize(1100, 900));
    ASSERT_NE(preview, nullptr);
    ReportPageView& pages = preview->Pages();
    ASSERT_EQ(pages.FitMode(), ReportPageView::Fit::Width);
    ASSERT_EQ(pages.verticalScrollBar()->value(), 0);
    const QImage seen = pages.viewport()->grab().toImage();
    // The page fills the width but for the gaps; its top is one gap down.
    constexpr int kGap = 10;
    const int width = pages.viewport()->width() - 2 * kGap;
    const QSize paper = preview->Cache().Paper();
    const int height = int(std::lround(width * double(paper.height()) / paper.width()));
    QImage played(width, height, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter painter(&played);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(width / double(paper.width()), height / double(paper.height()));
        painter.drawPicture(0, 0, *preview->Cache().Page(1));
    }
    // Inside the sheet's border, as far down as the window shows.
    const QRect inside(4, 4, width - 8, std::min(height, seen.height() - kGap) - 8);
    const QImage shown = seen.copy(inside.translated(kGap, kGap));
    const QImage expected = played.copy(inside);
    const QRect a = InkBounds(expected);
    const QRect b = InkBounds(shown);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NEAR(a.top(), b.top(), 2);
    EXPECT_NEAR(a.left(), b.left(), 2);
    const double inkExpected = test::InkPixels(expected, expected.rect());
    const double inkShown = test::InkPixels(shown, shown.rect());
    EXPECT_NEAR(inkShown / inkExpected, 1.0, 0.1);
}

TEST(ReportPreviewTest, ZoomKeepsThePageAndStaysInItsRange) {
    ReportPdfRig rig(LongTest());
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<ReportPreviewDialog> preview =
        ShownPreview(rig, printer, QSize(900, 700));
    ASSERT_NE(preview, nullptr);
    ReportPageView& pages = preview->Pages();
    pages.SetCurrentPage(12);
    const double fitted = pages.Zoom();
    pages.ZoomIn();
    EXPECT_GT(pages.Zoom(), fitted);
    EXPECT_EQ(pages.CurrentPage(), 12);
    pages.SetFit(ReportPageView::Fit::Page);
    EXPECT_EQ(pages.CurrentPage(), 12);
    for (int i = 0; i < 40; ++i) {
        pages.ZoomIn();
    }
    EXPECT_LE(pages.Zoom(), ReportPageView::kMaxZoom);
    EXPECT_EQ(pages.CurrentPage(), 12);
    for (int i = 0; i < 80; ++i) {
        pages.ZoomOut();
    }
    EXPECT_GE(pages.Zoom(), ReportPageView::kMinZoom);
    pages.viewport()->repaint();
    EXPECT_LE(preview->Cache().Held(), 24);
}

// However the window is sized as it opens, it shows the top of the first page.
TEST(ReportPreviewTest, ItOpensAtTheTopOfTheFirstPage) {
    ReportPdfRig rig(LongTest());
    for (const QSize size : {QSize(900, 700), QSize(1100, 900), QSize(1600, 1000)}) {
        QPrinter printer(QPrinter::HighResolution);
        const std::unique_ptr<ReportPreviewDialog> preview = ShownPreview(rig, printer, size);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Pages().verticalScrollBar()->value(), 0) << size.width();
        EXPECT_EQ(preview->Pages().CurrentPage(), 1) << size.width();
        EXPECT_EQ(preview->PageBox()->text(), QStringLiteral("1")) << size.width();
    }
}

// The page buttons reach both ends and step from there at any zoom, also where the view
// shows many pages at once and the last cannot come to its middle.
TEST(ReportPreviewTest, PagingReachesBothEndsAtAnyZoom) {
    ReportPdfRig rig(LongTest());
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<ReportPreviewDialog> preview =
        ShownPreview(rig, printer, QSize(900, 700));
    ASSERT_NE(preview, nullptr);
    ReportPageView& pages = preview->Pages();
    const int total = pages.PageCount();
    struct Step {
        Qt::Key key;
        int page;
    } const steps[] = {{Qt::Key_End, total},  {Qt::Key_PageUp, total - 1}, {Qt::Key_Home, 1},
                       {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1},         {Qt::Key_End, total}};
    for (const double zoom : {ReportPageView::kMinZoom, 0.3, 1.0}) {
        pages.SetZoom(zoom);
        for (const Step& step : steps) {
            QTest::keyClick(&pages, step.key);
            EXPECT_EQ(pages.CurrentPage(), step.page) << zoom << " key " << step.key;
            EXPECT_EQ(preview->PageBox()->text(), QString::number(step.page)) << zoom;
        }
        // Zooming keeps the page gone to.
        pages.ZoomIn();
        EXPECT_EQ(pages.CurrentPage(), total) << zoom;
        // Scrolled by hand, the page is the one in the middle again.
        pages.verticalScrollBar()->setValue(0);
        EXPECT_LT(pages.CurrentPage(), total) << zoom;
    }
}

} // namespace
} // namespace kpx
