// Numbers in the Chinese faces line up in columns: every half-width character a reading is
// written with advances by half an em, in Qt's metrics and in the Dc alike.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include "platform/qt/app_fonts.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/qt_font_cache.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

constexpr int kHeights[] = {-12, -14, -16};
// The readings of one column as the tables format them, "%6.2f"; the ones pull a
// proportional face's digits out of line too.
constexpr const char* kColumn[] = {" 10.04", "  9.93", "-12.50", "  0.00", "  1.11"};

class NumberColumns : public ::testing::Test {
protected:
    NumberColumns() { test::EnsurePaintingApp(); }
    void SetUp() override {
        for (const char* f : {"Noto Serif CJK SC", "Noto Sans CJK SC", "Inconsolata"}) {
            if (!QFontDatabase::hasFamily(f)) {
                GTEST_SKIP() << f << " is not installed";
            }
        }
    }
};

TEST_F(NumberColumns, HalfWidthCharactersAreHalfAnEmInTheChineseFaces) {
    for (const char* face : {"宋体", "SimSun", "新宋体", "楷体_GB2312", "仿宋_GB2312", "黑体"}) {
        for (const int height : kHeights) {
            SCOPED_TRACE(testing::Message() << face << " " << height);
            const int half = -height / 2;
            const LogFont lf = MakeFont(height, FW_NORMAL, face, GB2312_CHARSET);
            const QFontMetrics fm(QtFontFor(lf, height, 0, 96)->font);
            auto dc = QtDc::CreateImageDc(10, 10);
            dc->SelectObject(lf);
            for (const char c : kHalfWidthChars) {
                SCOPED_TRACE(testing::Message() << "'" << c << "'");
                EXPECT_EQ(fm.horizontalAdvance(QChar(QLatin1Char(c))), half);
                EXPECT_EQ(dc->GetTextExtent(std::string(1, c)).cx, half);
            }
            EXPECT_EQ(dc->GetTextExtent(kHalfWidthChars).cx,
                      half * static_cast<int>(kHalfWidthChars.size()));
            // The Chinese characters keep a full em.
            EXPECT_EQ(dc->GetTextExtent("静载").cx, 2 * -height);
        }
    }
}

// The left edge of the decimal point's ink: the pixels that change when it is blanked out.
int PointX(QtDc& withPoint, QtDc& blanked) {
    const QImage& a = *withPoint.Image();
    const QImage& b = *blanked.Image();
    int left = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && (left < 0 || x < left)) {
                left = x;
            }
        }
    }
    return left;
}

TEST_F(NumberColumns, DecimalPointsOfAColumnShareTheirX) {
    enum class Align { Left, Right };
    for (const Align align : {Align::Left, Align::Right}) {
        for (const int height : kHeights) {
            SCOPED_TRACE(testing::Message()
                         << (align == Align::Left ? "left " : "right ") << height);
            const int half = -height / 2;
            constexpr int kLeft = 10, kRight = 150;
            std::vector<int> points;
            for (const char* reading : kColumn) {
                std::string blank = reading;
                blank[blank.find('.')] = ' ';
                auto withPoint = QtDc::CreateImageDc(160, 30);
                auto blanked = QtDc::CreateImageDc(160, 30);
                for (auto [dc, text] :
                     {std::pair{withPoint.get(), std::string(reading)}, {blanked.get(), blank}}) {
                    dc->SelectObject(MakeFont(height, FW_NORMAL, "宋体", GB2312_CHARSET));
                    dc->SetBkMode(TRANSPARENT);
                    if (align == Align::Left) {
                        dc->TextOut(kLeft, 5, text);
                    } else {
                        Rect cell{0, 5, kRight, 25};
                        dc->DrawText(text, &cell, DT_RIGHT | DT_SINGLELINE);
                    }
                }
                points.push_back(PointX(*withPoint, *blanked));
            }
            // The point is the fourth of six characters, three from the right.
            const int cellLeft = align == Align::Left ? kLeft + 3 * half : kRight - 3 * half;
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_EQ(points[i], points.front()) << kColumn[i];
                EXPECT_GE(points[i], cellLeft) << kColumn[i];
                EXPECT_LT(points[i], cellLeft + half) << kColumn[i];
            }
        }
    }
}

} // namespace
} // namespace kpx
