// The narrow-cell pages printed through QtDc with the real fonts, at a printer's resolution:
// the recording context's metric is not the fonts', so a text it finds fitting may not fit
// on paper, and the other way round. Each drawn line of text, measured by the font it is
// drawn with, stays clear of the frame lines and of the other texts.
#include <QImage>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/print_info.h"
#include "platform/qt/qt_dc.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/tables/narrow_cell_pages.h"

namespace kpx {
namespace {

using test::InkBox;
using test::PrintedPage;
using test::Segment;

constexpr int kDpi = 300;

// A QtDc that also notes, in device pixels, the texts and lines it draws.
class NotingQtDc : public QtDc {
public:
    explicit NotingQtDc(QImage* image) : QtDc(image) {}
    PrintedPage page;

protected:
    void DoLine(Point from, Point to) override {
        const Point a = State().ToDevice(from);
        const Point b = State().ToDevice(to);
        page.lines.push_back({a.x, a.y, b.x, b.y});
        QtDc::DoLine(from, to);
    }
    void DoRectangle(const Rect& rect) override {
        const Rect r = State().ToDevice(rect);
        page.lines.push_back({r.left, r.top, r.right - 1, r.top});
        page.lines.push_back({r.left, r.bottom - 1, r.right - 1, r.bottom - 1});
        page.lines.push_back({r.left, r.top, r.left, r.bottom - 1});
        page.lines.push_back({r.right - 1, r.top, r.right - 1, r.bottom - 1});
        QtDc::DoRectangle(rect);
    }
    void DoText(std::span<const DeviceTextRun> runs, const Rect* clip,
                const Rect* opaque) override {
        for (const DeviceTextRun& run : runs) {
            InkBox box;
            box.text = std::string(run.text);
            box.left = run.x;
            box.top = run.top;
            box.right = run.x + run.width;
            box.bottom = run.top + run.height;
            box.height = run.height;
            if (clip != nullptr) {
                box.clipped = true;
                box.left = std::max(box.left, clip->left);
                box.top = std::max(box.top, clip->top);
                box.right = std::min(box.right, clip->right);
                box.bottom = std::min(box.bottom, clip->bottom);
            }
            page.texts.push_back(box);
        }
        QtDc::DoText(runs, clip, opaque);
    }
};

PrintedPage OnA4AtPrinterResolution(CMyGrid& table) {
    QImage image(2480, 3508, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    NotingQtDc dc(&image);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetBkMode(TRANSPARENT);
    CPrintInfo info;
    info.m_nCurPage = 1;
    table.PrintPage(&dc, &info);
    return dc.page;
}

TEST(PrintedCellsFontTest, WithTheRealFontsNoTextCrossesAFrameLineOrAnotherText) {
    test::EnsurePaintingApp();
    const struct {
        const char* name;
        PrintedPage (*print)(const test::PagePrinter&);
        const std::string whole; // a text that did not fit, drawn whole
    } cases[] = {
        {"detail table, 16 averaged channels", test::DetailTableWithSixteenChannels, "12.34"},
        {"raw table, 16 channels", test::RawTableWithSixteenChannels, "-12.34"},
        {"raw table, 5 channels with remarks", test::RawTableWithTheThreeRemarks, "提前记录"},
        {"raw header block, jack number", test::RawHeaderBlockWithTwoJacks,
         "  千斤顶编号：QF320-0711/0712"},
        {"raw header block, long site", test::RawHeaderBlockWithALongSite,
         "  工程名称：" + test::kLongSite},
        {"detail header block, long site", test::DetailHeaderBlockWithALongSite,
         "工程名称： " + test::kLongSite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintedPage page = c.print(OnA4AtPrinterResolution);
        const std::vector<std::string> spills = test::Spills(page);
        EXPECT_TRUE(spills.empty())
            << spills.size() << " spills, the first " << (spills.empty() ? "" : spills.front());
        const InkBox* whole = page.Find(c.whole);
        if (whole == nullptr) {
            ADD_FAILURE() << "no \"" << c.whole << '"';
            continue;
        }
        EXPECT_FALSE(whole->clipped) << c.whole;
    }
}

} // namespace
} // namespace kpx
