// Text drawn through QtDc with measured texts remembered: repeat draws and widths stay exact.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/qt/qt_dc.h"
#include "platform/qt/qt_font_cache.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// The table is 40 by 100 cells of 52 by 18 pixels, so DrawTable's image is 2080 by 1800.
constexpr int kColumns = 40;
constexpr int kRows = 100;
constexpr int kCellWidth = 52;
constexpr int kCellHeight = 18;

const char* const kFaces[] = {"宋体", "Times New Roman", "Arial", "Courier New"};
// Both negative and positive heights are drawn; DrawTexts uses 20 for italic, -16 for underline
// and -24 for an opaque background.
const int kHeights[] = {-9, -12, -16, -24, 20};
const char* const kTexts[] = {
    "通道12",
    "单桩竖向抗压静载试验 Q-s",
    " 12.50",
    "Load (kN)",
    "荷载 Q (kN) 沉降 s (mm)",
    "W",
    "iiii",
    "第 3 级",
    "ffi fl AV Ta",
    "a b  c   d",
};

// A table of cells as the grids draw them: centred single lines, headers in Chinese.
QImage DrawTable() {
    // The image is exactly the size of the grid, so every cell lies inside it.
    QImage image(kColumns * kCellWidth, kRows * kCellHeight, QImage::Format_RGB32);
    QtDc dc(&image);
    dc.FillSolidRect(0, 0, image.width(), image.height(), RGB(255, 255, 255));
    // The grid font is SimSun at -12 with the GB2312 charset, as in the grids.
    dc.SelectObject(MakeFont(-12, FW_NORMAL, "宋体", GB2312_CHARSET));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 255));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            char buf[32];
            // Row 0 is the header with channel names; every other row holds a formatted number.
            if (r == 0) {
                std::snprintf(buf, sizeof buf, "通道%d", c + 1);
            } else {
                // The value stays below 50, so "%6.2f" fits the 32-byte buffer; for r = 1, c = 2
                // it is (37 + 22) % 5000 / 100.0 = 0.59, printed as "  0.59".
                std::snprintf(buf, sizeof buf, "%6.2f", (r * 37 + c * 11) % 5000 / 100.0);
            }
            // Each cell is inset 2 pixels on the left, 3 on the right and 1 at the bottom; for c =
            // 0, r = 1 it is {2, 18, 49, 35}.
            Rect cell{c * kCellWidth + 2, r * kCellHeight, (c + 1) * kCellWidth - 3,
                      (r + 1) * kCellHeight - 1};
            dc.DrawText(buf, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    return image;
}

// Every face and size with the alignments and layouts of DrawText and TextOut.
QImage DrawTexts() {
    // The six formats cover the single-line alignments, end ellipsis and word wrapping.
    const unsigned formats[] = {
        DT_LEFT | DT_TOP | DT_SINGLELINE,
        DT_CENTER | DT_VCENTER | DT_SINGLELINE,
        DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
        DT_CENTER | DT_WORDBREAK,
        DT_RIGHT | DT_WORDBREAK | DT_END_ELLIPSIS,
    };
    QImage image(1400, 2600, QImage::Format_RGB32);
    QtDc dc(&image);
    dc.FillSolidRect(0, 0, image.width(), image.height(), RGB(255, 255, 255));
    int y = 0;
    for (const char* face : kFaces) {
        for (int height : kHeights) {
            LogFont font = MakeFont(height, FW_NORMAL, face);
            font.italic = height == 20;
            font.underline = height == -16;
            dc.SelectObject(font);
            // Only the -24 rows are drawn opaque, so the background colour set next is painted
            // only there.
            dc.SetBkMode(height == -24 ? OPAQUE : TRANSPARENT);
            dc.SetBkColor(RGB(255, 255, 200));
            dc.SetTextColor(RGB(0, 0, 0));
            int x = 0;
            for (unsigned format : formats) {
                // Boxes of 110 by 90 pixels are placed 115 apart, so after six formats x is 690
                // and the TextOut column starts at 990.
                Rect box{x, y, x + 110, y + 90};
                dc.DrawText(kTexts[1], &box, format);
                x += 115;
            }
            const unsigned aligns[] = {TA_LEFT | TA_TOP, TA_BASELINE, TA_RIGHT | TA_BASELINE,
                                       TA_CENTER | TA_BOTTOM};
            int line = y + 30;
            for (unsigned align : aligns) {
                dc.SetTextAlign(align);
                // The text index (line / 7) % 10 changes from line to line, so each alignment
                // draws different texts.
                dc.TextOut(x + 300, line, kTexts[(line / 7) % std::size(kTexts)]);
                dc.TextOut(x + 300, line + 12, kTexts[4]);
                line += 14;
            }
            // The alignment is put back, so the next row's draws start from the default.
            dc.SetTextAlign(TA_LEFT | TA_TOP);
            // Each face and height takes a 100-pixel row; drawing stops once another row would
            // pass the bottom of the image.
            y += 100;
            if (y + 100 > image.height()) {
                return image;
            }
        }
    }
    return image;
}

class QtTextCache : public ::testing::Test {
protected:
    // Every test in this fixture runs with the program's font substitutions and Qt's Chinese texts
    // installed.
    QtTextCache() { test::EnsurePaintingApp(); }
};

// The first draw fills the remembered measurements and the next two reuse them; all three must
// match pixel for pixel.
TEST_F(QtTextCache, RepeatedDrawsGiveIdenticalPixels) {
    const QImage table = DrawTable();
    EXPECT_EQ(DrawTable(), table);
    EXPECT_EQ(DrawTable(), table);
    const QImage texts = DrawTexts();
    EXPECT_EQ(DrawTexts(), texts);
    EXPECT_EQ(DrawTexts(), texts);
}

TEST_F(QtTextCache, DrawingFirstOrMeasuringFirstGivesIdenticalPixels) {
    const QImage before = DrawTexts();
    {
        QImage image(10, 10, QImage::Format_RGB32);
        QtDc dc(&image);
        for (const char* face : kFaces) {
            for (int height : kHeights) {
                dc.SelectObject(MakeFont(height, FW_NORMAL, face));
                for (const char* text : kTexts) {
                    // The extents are thrown away; the loop only fills the remembered widths for
                    // every face, height and text before drawing again.
                    dc.GetTextExtent(text);
                }
            }
        }
    }
    EXPECT_EQ(DrawTexts(), before);
}

TEST_F(QtTextCache, CachedWidthsEqualFreshMeasurements) {
    QImage image(10, 10, QImage::Format_RGB32);
    QtDc dc(&image);
    for (const char* face : kFaces) {
        for (int height : kHeights) {
            const LogFont font = MakeFont(height, FW_NORMAL, face);
            dc.SelectObject(font);
            // The reference metrics come from the same font entry at 96 dpi and zero width,
            // measured directly rather than through the DC.
            const QFontMetricsF fresh(QtFontFor(font, height, 0, 96)->font);
            // Three rounds, so the second and third compare remembered widths, not first
            // measurements.
            for (int round = 0; round < 3; ++round) {
                for (const char* text : kTexts) {
                    SCOPED_TRACE(std::string(face) + " " + std::to_string(height) + " " + text);
                    EXPECT_EQ(dc.GetTextExtent(text).cx,
                              qRound(fresh.horizontalAdvance(QString::fromUtf8(text))));
                }
            }
        }
    }
}

TEST_F(QtTextCache, WidthsStayExactPastTheCacheBound) {
    QImage image(10, 10, QImage::Format_RGB32);
    QtDc dc(&image);
    const LogFont font = MakeFont(-12, FW_NORMAL, "宋体");
    dc.SelectObject(font);
    const QFontMetricsF fresh(QtFontFor(font, -12, 0, 96)->font);
    for (int round = 0; round < 2; ++round) {
        // About 1430 distinct texts per round, such as "7通道" for i = 7 and "14 mm" for i = 14,
        // push the number of remembered texts past any small bound; ASSERT stops at the first
        // mismatch.
        for (int i = 0; i < 10000; i += 7) {
            const std::string text = std::to_string(i) + (i % 2 ? "通道" : " mm");
            ASSERT_EQ(dc.GetTextExtent(text).cx,
                      qRound(fresh.horizontalAdvance(QString::fromUtf8(text.c_str()))))
                << text;
        }
    }
}

// Numbers and dates are measured as the sums of their characters: the same widths as shaping
// the whole text gives, in every face and size, stretched too.
TEST_F(QtTextCache, NumberWidthsEqualShapedWidths) {
    const char* const numbers[] = {
        " 12.50", "-3.75",      "100.00",     "1,234.5", "+0.01",   "2024-05-06 12:30:45",
        "1/2",    "(12)",       "99%",        "7",       "  0.00 ", "11111111111111",
        "-0.5e",  "2024/01/05", "3.14159265", "10:30",   "4.44",    "0.0  1.1",
    };
    QImage image(10, 10, QImage::Format_RGB32);
    QtDc dc(&image);
    for (const char* face : kFaces) {
        for (int height : kHeights) {
            // A width of 0 keeps the face's own proportions, while 5 and 13 stretch it.
            for (int width : {0, 5, 13}) {
                LogFont font = MakeFont(height, FW_NORMAL, face);
                font.width = width;
                dc.SelectObject(font);
                const QFontMetricsF fresh(QtFontFor(font, height, width, 96)->font);
                for (const char* text : numbers) {
                    SCOPED_TRACE(std::string(face) + " " + std::to_string(height) + "/" +
                                 std::to_string(width) + " '" + text + "'");
                    const int shaped = qRound(fresh.horizontalAdvance(QString::fromUtf8(text)));
                    EXPECT_EQ(dc.GetTextExtent(text).cx, shaped);
                    // The second call must return the remembered width unchanged.
                    EXPECT_EQ(dc.GetTextExtent(text).cx, shaped) << "again";
                }
            }
        }
    }
}

// A painter without a set direction (no translation named one): left-to-right lines come
// from kept glyphs and right-to-left ones from drawText, each as drawText puts it.
TEST_F(QtTextCache, LinesFollowAnAutomaticDirection) {
    // The last two lines contain Hebrew, which the automatic direction lays out right to left.
    const char* const lines[] = {"通道12", " 12.50", "Load (kN)", "שלום abc", "abc \u05d0\u05d1 7"};
    const LogFont font = MakeFont(-16, FW_NORMAL, "Arial");
    const auto entry = QtFontFor(font, -16, 0, 96);
    QImage expected(400, 30 * static_cast<int>(std::size(lines)), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setLayoutDirection(Qt::LayoutDirectionAuto);
        p.setFont(entry->font);
        p.setPen(QColor(0, 0, 0));
        int y = 2;
        for (const char* line : lines) {
            // The expected text is drawn with its baseline one ascent below y, because TextOut is
            // expected to treat (5, y) as the top of the line.
            p.drawText(QPointF(5, y + entry->tm.ascent), QString::fromUtf8(line));
            y += 30;
        }
    }
    for (int round = 0; round < 3; ++round) {
        QImage actual(expected.size(), QImage::Format_RGB32);
        actual.fill(Qt::white);
        {
            QPainter p(&actual);
            p.setLayoutDirection(Qt::LayoutDirectionAuto);
            // The DC draws through an existing painter, so it inherits the automatic layout
            // direction set above.
            QtDc dc(p);
            dc.SelectObject(font);
            // A transparent background keeps the DC from filling behind the text, which the
            // expected image does not do either.
            dc.SetBkMode(TRANSPARENT);
            int y = 2;
            for (const char* line : lines) {
                dc.TextOut(5, y, line);
                y += 30;
            }
        }
        EXPECT_EQ(actual, expected) << "round " << round;
    }
}

// The remembered glyphs land exactly where QPainter::drawText puts the same line.
TEST_F(QtTextCache, LinesMatchQPainterDrawText) {
    for (const char* face : kFaces) {
        for (int height : kHeights) {
            for (bool italic : {false, true}) {
                // Italic rows are also bold, so the check covers both synthetic styles together.
                LogFont font = MakeFont(height, italic ? FW_BOLD : FW_NORMAL, face);
                font.italic = italic;
                const auto entry = QtFontFor(font, height, 0, 96);
                QImage expected(600, 40 * static_cast<int>(std::size(kTexts)),
                                QImage::Format_RGB32);
                expected.fill(Qt::white);
                {
                    QPainter p(&expected);
                    p.setFont(entry->font);
                    p.setPen(QColor(20, 40, 60));
                    int y = 3;
                    for (const char* text : kTexts) {
                        p.drawText(QPointF(5, y + entry->tm.ascent), QString::fromUtf8(text));
                        y += 40;
                    }
                }
                for (int round = 0; round < 2; ++round) {
                    QImage actual(expected.size(), QImage::Format_RGB32);
                    {
                        QtDc dc(&actual);
                        // The white fill matches the fill of the expected image, so only the
                        // glyphs can differ.
                        dc.FillSolidRect(0, 0, actual.width(), actual.height(), RGB(255, 255, 255));
                        dc.SelectObject(font);
                        dc.SetBkMode(TRANSPARENT);
                        dc.SetTextColor(RGB(20, 40, 60));
                        int y = 3;
                        for (const char* text : kTexts) {
                            dc.TextOut(5, y, text);
                            y += 40;
                        }
                    }
                    EXPECT_EQ(actual, expected) << face << " " << height << " " << italic;
                }
            }
        }
    }
}

} // namespace
} // namespace kpx
