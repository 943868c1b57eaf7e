// A picture of the table pane's strip with Chinese tabs, saved for a look and checked pixel by
// pixel: readable titles, unbroken outlines, the active tab open towards its sheet.
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "grid/qt/sheet_strip_widget.h"
#include "grid/table_sheet.h"
#include "platform/line_raster.h"
#include "platform/sys_colors.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// A white sheet; the first one is wider than its window, so the shared bar shows.
class WhitePane : public QWidget, public SheetPane {
public:
    WhitePane(QWidget* parent, const QString& title, bool wide) : QWidget(parent), m_wide(wide) {
        setWindowTitle(title);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        hide();
    }
    void UpdateScrollBars() override {
        auto* strip = SheetStripWidget::GetSheetsWndOf(parentWidget())->StripAs<CMySheet>();
        strip->GetScrollBar()->SetScrollRange(0, 900);
        ScrollInfo page;
        page.mask = SIF_PAGE;
        page.page = 300;
        strip->GetScrollBar()->SetScrollInfo(page);
        strip->ShowScrollBar(m_wide);
    }

private:
    bool m_wide;
};

QRgb Rgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

bool IsColour(const QImage& image, int x, int y, COLORREF c) {
    return (image.pixel(x, y) & 0xFFFFFF) == (Rgb(c) & 0xFFFFFF);
}

int Ink(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return n;
}

// Every pixel of the one-pixel line from a to b (b excluded) below row 0 is black.
void ExpectBlackLine(const QImage& image, Point a, Point b, const char* what) {
    RasterizeLine(a, b, {}, 0, [&](const PixelRun& run) {
        const Rect r = run.Bounds();
        for (int y = std::max(r.top, 1); y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                EXPECT_TRUE(IsColour(image, x, y, 0)) << what << " gap at " << x << "," << y;
            }
        }
    });
}

TEST(SheetStripPicture, ChineseTabsLookLikeASpreadsheetsSheetTabs) {
    test::EnsurePaintingApp();
    if (!QFontDatabase::hasFamily("Noto Serif CJK SC")) {
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    }
    QWidget parent;
    parent.resize(640, 90);
    auto* strip =
        new SheetStripWidget(&parent, std::make_unique<CTableSheet>(), GetSysColor(COLOR_BTNFACE));
    const QStringList titles = {"汇总表",           "加载明细表", "卸载明细表",
                                "锚桩上拔量汇总表", "原始记录表", "修改记录表"};
    std::vector<QWidget*> panes;
    for (const QString& t : titles) {
        panes.push_back(new WhitePane(&parent, t, t == "加载明细表"));
    }
    strip->ActivateSheet(panes[1]);
    parent.show();
    QCoreApplication::processEvents();

    const QImage whole = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int h = strip->height();
    const QImage image = whole.copy(strip->geometry());
    const QRect band(0, strip->y() - 14, parent.width(), h + 14);
    const QImage picture = whole.copy(band);
    const QString dir = QString::fromUtf8(KPX_TEST_OUTPUT_DIR);
    ASSERT_TRUE(picture.save(dir + "/sheet_strip.png"));
    ASSERT_TRUE(picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(dir + "/sheet_strip_x3.png"));

    CSheetsWnd& logic = strip->Strip();
    const auto tabs = logic.LayoutTabs();
    ASSERT_EQ(tabs.size(), 5u); // the modification records have no tab
    const int left = logic.GetTabsRect().left;
    bool afterActive = false;
    for (const auto& tab : tabs) {
        const bool active = tab.sheet == logic.GetActiveSheet();
        const int x = left + tab.x;
        SCOPED_TRACE(tab.title);
        // Titles are drawn, whole, inside their tab.
        const Rect text = TabTextRect(x, tab.w, h);
        EXPECT_GT(Ink(image, QRect(text.left, 1, text.Width(), h - 2)), 6 * tab.w / 5);
        // Every tab is closed at the bottom by one black line.
        ExpectBlackLine(image, {x - 1, h - 1}, {x + tab.w + 1, h - 1}, "bottom");
        EXPECT_FALSE(IsColour(image, x + tab.w / 2, h - 2, 0));
        if (active) {
            // Open towards the sheet: white up to the top edge, both slants unbroken.
            EXPECT_TRUE(IsColour(image, x + tab.w / 2, 0, GetSysColor(COLOR_WINDOW)));
            EXPECT_TRUE(IsColour(image, x - 5, 1, GetSysColor(COLOR_WINDOW)));
            ExpectBlackLine(image, {x - 10, 0}, {x - 1, h - 1}, "left slant");
            ExpectBlackLine(image, {x + tab.w + 1, h - 1}, {x + tab.w + 10, 0}, "right slant");
        } else {
            EXPECT_TRUE(IsColour(image, x + tab.w / 2, 0, RGB(128, 128, 128)));
            // Beside the title, on the side away from the active tab, which overlaps it.
            const int side = afterActive ? x + tab.w + 4 : x - 4;
            EXPECT_TRUE(IsColour(image, side, 1, GetSysColor(COLOR_BTNFACE)));
        }
        afterActive = active;
    }
    // Past the grip: one grey line on top of plain button face, nothing doubled.
    const Rect grip = logic.GetGripRect();
    const int plain = (grip.right + logic.GetTabsRect().right) / 2;
    ASSERT_LT(grip.right + 4, plain);
    EXPECT_TRUE(IsColour(image, plain, 0, RGB(128, 128, 128)));
    for (int y = 1; y < h; ++y) {
        EXPECT_TRUE(IsColour(image, plain, y, GetSysColor(COLOR_BTNFACE))) << y;
    }
    // The grip is a raised bar: white above, grey below.
    EXPECT_TRUE(IsColour(image, grip.left + 4, 1, RGB(255, 255, 255)));
    EXPECT_TRUE(IsColour(image, grip.left + 4, 3, RGB(128, 128, 128)));
    // The shared bar and its splitter stand right of the tabs.
    ASSERT_NE(strip->ScrollBarWidget(), nullptr);
    EXPECT_TRUE(strip->ScrollBarWidget()->isVisible());
    const Rect splitter = strip->StripAs<CMySheet>()->GetSplitterRect();
    EXPECT_TRUE(IsColour(image, splitter.right - 1, h / 2, 0));
    EXPECT_TRUE(IsColour(image, splitter.left, h / 2, GetSysColor(COLOR_BTNHIGHLIGHT)));
}

} // namespace
} // namespace kpx
