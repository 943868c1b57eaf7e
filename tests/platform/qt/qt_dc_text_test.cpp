// QtDc text: Chinese glyphs from a Chinese font, LOGFONT heights, upright y-up pages, PDF.
#include <QFontDatabase>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "platform/qt/qt_dc.h"
#include "platform/qt/qt_font_cache.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// The Chinese part before the space is measured on its own in the first test, to split the drawn
// title into its CJK and Latin parts.
constexpr char kTitle[] = "单桩竖向抗压静载试验 Q-s";

// Pixels darker than mid-grey inside a rectangle of the image.
int Ink(const QImage& image, const QRect& area) {
    // Counts pixels darker than grey 128. The area is first cut to the image, and both edges are
    // inclusive because QRect's right() and bottom() are the last pixel inside.
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return n;
}

QRect InkBounds(const QImage& image) {
    // Grows a union of 1×1 rectangles around dark pixels. It stays a null QRect when the image has
    // no ink.
    QRect b;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                b |= QRect(x, y, 1, 1);
            }
        }
    }
    return b;
}

class QtDcText : public ::testing::Test {
protected:
    QtDcText() { test::EnsurePaintingApp(); }
    void SetUp() override {
        if (!QFontDatabase::hasFamily("Noto Serif CJK SC") ||
            !QFontDatabase::hasFamily("Liberation Serif")) {
            GTEST_SKIP() << "fonts-noto-cjk and fonts-liberation2 are not installed";
        }
    }
};

TEST_F(QtDcText, ChineseTextGetsChineseGlyphsInChineseAndLatinFaces) {
    // One face name is Chinese and one is Latin. The Chinese characters must come from Noto Serif
    // CJK SC in both cases.
    for (const char* face : {"宋体", "Times New Roman"}) {
        SCOPED_TRACE(face);
        const LogFont lf = MakeFont(-32, FW_NORMAL, face);
        QTextLayout layout(QString::fromUtf8(kTitle), QtFontFor(lf, -32, 0, 96)->font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList cjkFamilies;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QString family = run.rawFont().familyName();
            if (family.contains("CJK")) {
                cjkFamilies << family;
            }
            // Glyph index 0 is a font's missing-glyph entry, so finding it means some character
            // was not covered.
            EXPECT_FALSE(run.glyphIndexes().contains(0))
                << "missing glyph in " << family.toStdString();
        }
        EXPECT_TRUE(cjkFamilies.contains("Noto Serif CJK SC"))
            << cjkFamilies.join(",").toStdString();

        // Drawn: the Chinese part carries ink, and two different characters do not look
        // alike (a missing-glyph box would).
        auto dc = QtDc::CreateImageDc(600, 60);
        dc->SelectObject(lf);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(10, 10, kTitle);
        const int cjkWidth = dc->GetTextExtent("单桩竖向抗压静载试验").cx;
        // The CJK band from x = 10, 40 pixels high, must hold over 500 dark pixels for its ten
        // characters, and the Latin tail after it over 50.
        EXPECT_GT(Ink(*dc->Image(), QRect(10, 10, cjkWidth, 40)), 500);
        EXPECT_GT(Ink(*dc->Image(), QRect(10 + cjkWidth, 10, 100, 40)), 50);

        auto one = QtDc::CreateImageDc(40, 40);
        auto other = QtDc::CreateImageDc(40, 40);
        for (auto* d : {one.get(), other.get()}) {
            d->SelectObject(lf);
        }
        one->TextOut(2, 2, "单");
        other->TextOut(2, 2, "桩");
        // Two different characters must give different images. Identical placeholder boxes would
        // make them equal.
        EXPECT_NE(*one->Image(), *other->Image());
    }
}

TEST_F(QtDcText, HeightSignsFollowTheLogFontRules) {
    const auto em = QtFontFor(MakeFont(-20, FW_BOLD, "Times New Roman"), -20, 0, 96);
    // A negative height is the em: -20 becomes pixelSize 20. Times has internal leading, so ascent
    // + descent exceed the em.
    EXPECT_EQ(em->font.pixelSize(), 20);
    EXPECT_EQ(em->font.weight(), QFont::Bold);
    EXPECT_GT(em->tm.internalLeading, 0);
    EXPECT_EQ(em->tm.height, em->tm.ascent + em->tm.descent);

    // A positive height is the cell: the em is smaller by the internal leading.
    const auto cell = QtFontFor(MakeFont(22, FW_NORMAL, "Times New Roman"), 22, 0, 96);
    // A positive height is the cell, so 22 must come back as tm.height within one pixel, with a
    // smaller em.
    EXPECT_NEAR(cell->tm.height, 22, 1);
    EXPECT_LT(cell->font.pixelSize(), 22);

    // The Chinese faces keep their Windows originals' em box: cell = em, half-em average.
    const auto song = QtFontFor(MakeFont(12, FW_NORMAL, "宋体", GB2312_CHARSET), 12, 0, 96);
    // For this face, a height of 12 gives em = cell = 12 with no internal leading and an average
    // width of 6.
    EXPECT_EQ(song->font.pixelSize(), 12);
    EXPECT_EQ(song->tm.height, 12);
    EXPECT_EQ(song->tm.aveCharWidth, 6);
    EXPECT_EQ(song->tm.internalLeading, 0);

    LogFont styled = MakeFont(-16, FW_NORMAL, "Arial");
    styled.italic = true;
    styled.underline = true;
    const auto s = QtFontFor(styled, -16, 0, 96);
    EXPECT_TRUE(s->font.italic());
    EXPECT_TRUE(s->font.underline());
    // The same description gives the same cached entry.
    EXPECT_EQ(QtFontFor(styled, -16, 0, 96).get(), s.get());
}

TEST_F(QtDcText, MetricsAndExtentsComeInLogicalUnits) {
    // At 254 dpi one pixel is 0.1 mm, the MM_LOMETRIC unit, so metrics in logical units equal
    // pixels.
    auto dc = QtDc::CreateImageDc(100, 100, 254); // one logical unit per pixel
    dc->SetMapMode(MM_LOMETRIC);
    dc->SelectObject(MakeFont(-42, FW_NORMAL, "Times New Roman"));
    TextMetric tm;
    dc->GetTextMetrics(&tm);
    // Times New Roman's proportions: cell 1.107 em, average width 0.401 em.
    EXPECT_NEAR(tm.height, 46, 1);
    // 42 × 1.107 ≈ 46.5 gives the cell of 46 within one, and 42 × 0.401 ≈ 16.8 gives the average
    // width of 17.
    EXPECT_NEAR(tm.aveCharWidth, 17, 1);
    const Size one = dc->GetTextExtent("s");
    const Size three = dc->GetTextExtent("sss");
    // Three equal letters measure exactly three times one letter, and the extent's height is the
    // full cell.
    EXPECT_EQ(three.cx, 3 * one.cx);
    EXPECT_EQ(three.cy, tm.height);
}

// The same text drawn on a y-up metric page and on a pixel page lands on the same pixels:
// points are mapped, glyphs are never mirrored.
TEST_F(QtDcText, YUpPagesKeepTextUpright) {
    // The window origin (-20, 30) with one unit per pixel and y up maps logical (80, -70) to
    // device x = 80 + 20 = 100 and y = -(-70 - 30) = 100. This is where the pixel page draws.
    auto metric = QtDc::CreateImageDc(400, 200, 254);
    metric->SetMapMode(MM_LOMETRIC);
    metric->SetWindowOrg(-20, 30);
    auto pixels = QtDc::CreateImageDc(400, 200, 254);
    for (QtDc* dc : {metric.get(), pixels.get()}) {
        dc->SelectObject(MakeFont(-40, FW_NORMAL, "Times New Roman"));
        dc->SetBkMode(TRANSPARENT);
    }
    metric->TextOut(80, -70, "Q-s 曲线");
    pixels->TextOut(100, 100, "Q-s 曲线");
    // By the same mapping this rectangle becomes device (100, 160)-(400, 220), the same as the
    // pixel page's rectangle.
    Rect yUp{80, -130, 380, -190};
    metric->DrawText("s (mm)", &yUp, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    Rect down{100, 160, 400, 220};
    pixels->DrawText("s (mm)", &down, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);

    EXPECT_GT(Ink(*metric->Image(), metric->Image()->rect()), 300);
    EXPECT_EQ(*metric->Image(), *pixels->Image());
    // A flipped copy must differ, so equality above cannot come from a symmetric or mirrored
    // picture.
    EXPECT_NE(metric->Image()->mirrored(false, true), *pixels->Image());
}

TEST_F(QtDcText, DrawTextCentresAndClips) {
    auto dc = QtDc::CreateImageDc(200, 60);
    dc->SelectObject(MakeFont(-30, FW_NORMAL, "Times New Roman"));
    Rect r{0, 0, 200, 60};
    dc->DrawText("HHH", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const QRect ink = InkBounds(*dc->Image());
    // The text is centred in the 200×60 rectangle within 3 pixels across and 4 down.
    EXPECT_NEAR(ink.center().x(), 100, 3);
    EXPECT_NEAR(ink.center().y(), 30, 4);

    auto clipped = QtDc::CreateImageDc(200, 60);
    auto spilling = QtDc::CreateImageDc(200, 60);
    for (QtDc* d : {clipped.get(), spilling.get()}) {
        d->SelectObject(MakeFont(-20, FW_NORMAL, "宋体"));
    }
    // The cell is 50×30 pixels, much narrower than the ten characters at 20 pixels each.
    Rect cell{10, 10, 60, 40};
    clipped->DrawText("单桩竖向抗压静载试验", &cell, DT_LEFT | DT_SINGLELINE);
    spilling->DrawText("单桩竖向抗压静载试验", &cell, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    const QRect inside(10, 10, 50, 30);
    EXPECT_TRUE(inside.contains(InkBounds(*clipped->Image())));
    // Without clipping, ink must reach past the cell's right edge at x = 60.
    EXPECT_GT(Ink(*spilling->Image(), QRect(60, 0, 140, 60)), 100);
    // Whatever was clipped, the Dc's own clip state is back: later drawing is not clipped.
    clipped->FillSolidRect(150, 45, 10, 10, RGB(0, 0, 0));
    EXPECT_EQ(qGray(clipped->Image()->pixel(155, 50)), 0);
}

// Escapement turns the text counter-clockwise about its reference point: at 90 degrees it
// runs upwards from there.
TEST_F(QtDcText, EscapementTurnsTextCounterClockwise) {
    auto dc = QtDc::CreateImageDc(100, 200);
    LogFont lf = MakeFont(-24, FW_NORMAL, "Times New Roman");
    // Escapement is in tenths of a degree, so 900 is 90 degrees.
    lf.escapement = 900;
    dc->SelectObject(lf);
    dc->SetTextAlign(TA_LEFT | TA_BASELINE);
    dc->TextOut(50, 180, "Q-s Q-s");
    const QRect ink = InkBounds(*dc->Image());
    // The text now runs upwards from the baseline point (50, 180): it ends at the origin and
    // climbs more than 60 pixels.
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_LE(ink.bottom(), 181);
    EXPECT_LT(ink.top(), 120);
    // The glyphs stand left of the baseline; only descenders reach past it.
    EXPECT_LT(ink.left(), 40);
    // The glyphs are drawn to the left of x = 50, and only descenders may cross a few pixels to
    // the right.
    EXPECT_LE(ink.right(), 56);
}

TEST_F(QtDcText, PdfPagesArePrintingDevicesWithTheirMargins) {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 15, 10, 15), QPageLayout::Millimeter);
        const QRect paper = writer.pageLayout().fullRectPixels(600);
        const QRect printable = writer.pageLayout().paintRectPixels(600);
        QtDc dc(&writer);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
        // At 600 dpi, 10 mm is 10 / 25.4 × 600 ≈ 236 pixels, and 15 mm is about 354.
        EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALOFFSETX), 236, 4); // 10 mm
        EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALOFFSETY), 354, 4); // 15 mm
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), printable.left() - paper.left());
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), paper.width());
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), printable.width());

        dc.SetMapMode(MM_LOMETRIC);
        // The offsets are turned into 0.1 mm units: 236 × 254 / 600 = 99.9 rounds to 100, and 354
        // gives 150.
        const int ox = MulDiv(dc.GetDeviceCaps(PHYSICALOFFSETX), 254, 600);
        const int oy = MulDiv(dc.GetDeviceCaps(PHYSICALOFFSETY), 254, 600);
        dc.SetWindowOrg(ox, -oy); // logical (0, 0) at the paper's corner
        dc.SelectObject(LogPen{PS_SOLID, 3, RGB(0, 0, 0)});
        dc.SelectStockObject(NULL_BRUSH);
        // An A4 page is 2100 × 2970 units, and this frame sits 25 mm from the top left and 15 mm
        // from the right and bottom edges.
        dc.Rectangle(250, -250, 2100 - 150, -(2970 - 150));
        dc.SelectObject(MakeFont(-36, FW_NORMAL, "Times New Roman"));
        dc.TextOut(300, -300, "第 1 页");
        dc.SelectObject(LogPen{PS_DASH, 0, RGB(0, 0, 0)});
        dc.MoveTo(300, -400);
        dc.LineTo(1800, -400);
        EXPECT_TRUE(dc.NewPage());
        dc.TextOut(300, -300, "第 2 页");
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printer.pdf"));
    {
        QtDc dc(&printer);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), printer.resolution());
        // For QPrinter, the offset is the rounded distance from the paper's top to the printable
        // area's top.
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY),
                  qRound(printer.pageRect(QPrinter::DevicePixel).top() -
                         printer.paperRect(QPrinter::DevicePixel).top()));
    }

    // The writer's block has closed, so the file is complete before it is read.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Every "/Type /Pages" also contains "/Type /Page", so the difference counts only page
    // objects, and it must be two.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 2);
}

} // namespace
} // namespace kpx
