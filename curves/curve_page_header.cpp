// The curve page header.
#include "curves/curve_page_header.h"

#include <algorithm>

#include "curves/curve_texts.h"
#include "platform/dc.h"
#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "platform/print_cell_text.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

std::string FieldUtf8(const char* field, std::size_t width) {
    // The field is read within its fixed width, then converted from GBK for display.
    return GbkToUtf8(FieldText(field, width));
}

std::string DateText(std::int64_t seconds) {
    const std::optional<LocalDateTime> t = ToLocal(seconds);
    // A time that cannot be converted gives an empty date, so the row shows its label alone.
    if (!t)
        return {};
    return FormatText("%04d-%02d-%02d", t->year, t->month, t->day);
}

} // namespace

PageHeaderTexts CurvePageHeaderTexts(const CTarnDoc& doc) {
    const PROJECT_INFO& p = doc.GetProjectInfo();
    PageHeaderTexts t;
    // The foundation flag picks the point label over the pile label, and plate area and
    // replacement ratio over pile length and diameter.
    const bool foundation = p.foundation != 0;
    t.row1.push_back("  工程名称： " + FieldUtf8(p.siteName, sizeof p.siteName));
    t.row1.push_back((foundation ? "  试验点号： " : "  试验桩号： ") +
                     FieldUtf8(p.pileNo, sizeof p.pileNo));
    t.row2.push_back("  测试日期： " + DateText(p.testDate));
    if (foundation) {
        // A value at or below 0.01 prints the label with no number, the same for the other
        // measured fields below.
        t.row2.push_back(p.plateArea > 0.01 ? FormatText("  压板面积： %4.2f ㎡", p.plateArea)
                                            : std::string("  压板面积："));
        t.row2.push_back(p.replacementRatio > 0.01
                             ? FormatText("  置换率： %5.3f", p.replacementRatio)
                             : std::string("  置换率："));
    } else {
        t.row2.push_back(p.pileLength > 0.01 ? FormatText("  桩长： %5.1f m", p.pileLength)
                                             : std::string("  桩长："));
        const int d = p.pileDiameter;
        // A diameter below 1 prints the label only; pile shape 1 prints a square section d×d, and
        // any other shape a round Φd.
        if (d < 1)
            t.row2.push_back("  桩径：");
        else if (doc.GetPileShape() == 1)
            t.row2.push_back(FormatText("  桩径： %d×%d mm", d, d));
        else
            t.row2.push_back(FormatText("  桩径： Φ%d mm", d));
    }
    return t;
}

void DrawCurvePageHeader(Dc& dc, const CTarnDoc& doc) {
    const PAGE_SETUP& page = doc.GetPageSetup();
    const PRINT_OPTIONS& options = doc.GetPrintOptions();
    const int s = page.rowHeight;
    // RestoreDC at the end undoes the pen and font selected here; the text colour is put back
    // explicitly just before it.
    const int saved = dc.SaveDC();
    dc.SelectObject(LogPen{PS_SOLID, 3, RGB(0, 0, 0)});
    // The font is seven tenths of a row: a rowHeight of 100 gives a height of 70.
    dc.SelectObject(MakeFont(s * 7 / 10, FW_NORMAL, "Times New Roman"));
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));

    const int left = page.marginLeft;
    const int right = page.paperWidth - page.marginRight;
    // With y up, the top margin line sits at -marginTop and the bottom frame edge at -(paperHeight
    // - marginBottom).
    const int top = -page.marginTop;
    dc.Rectangle(left, top, right, -(page.paperHeight - page.marginBottom));
    // Two lines close the project rows; with the summary table two more close its load and
    // displacement rows.
    const int rows = options.simpleSummary != 0 ? 4 : 2;
    for (int k = 1; k <= rows; ++k) {
        dc.MoveTo(left, top - k * s);
        dc.LineTo(right, top - k * s);
    }

    const PageHeaderTexts texts = CurvePageHeaderTexts(doc);
    const int width = right - left;
    // Every text is fitted to its cell as the printed tables fit theirs: many grades leave
    // the table's columns narrower than their numbers.
    const unsigned cellFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    // Cells end where the next begins; the last ends at the frame.
    auto row = [&](int index, const std::vector<std::string>& cells, std::vector<int> starts) {
        const int rowTop = top - index * s;
        // starts is taken by value, so appending the right edge never changes the caller's list;
        // the loop stops at whichever runs out first, cells or intervals.
        starts.push_back(right);
        for (std::size_t c = 0; c < cells.size() && c + 1 < starts.size(); ++c) {
            // The first cell needs no divider because its left edge is the frame.
            if (c > 0) {
                dc.MoveTo(starts[c], rowTop);
                dc.LineTo(starts[c], rowTop - s);
            }
            Rect r{starts[c], rowTop, starts[c + 1], rowTop - s};
            PrintCellText(&dc, cells[c], r, cellFormat);
        }
    };
    // Row 1 is split at two thirds of the width, row 2 into three equal thirds.
    row(0, texts.row1, {left, left + 2 * width / 3});
    row(1, texts.row2, {left, left + width / 3, left + 2 * width / 3});

    if (options.simpleSummary != 0) {
        const CTestData& data = doc.GetTestData();
        const bool kPa = doc.GetProjectInfo().loadUnit != 0;
        // The heading column is sized from the kPa heading with its spaces plus 8 units, whichever
        // unit is printed.
        const int headWidth = dc.GetTextExtent(" 荷载(kPa) ").cx + 8;
        const int x1 = left + headWidth;
        const int loadTop = top - 2 * s;
        const int settleTop = top - 3 * s;
        const unsigned centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        PrintCellText(&dc, kPa ? "荷载(kPa)" : "荷载(kN)", Rect{left, loadTop, x1, loadTop - s},
                      centred);
        PrintCellText(&dc, doc.GetProjectInfo().testDirection == 2 ? "上拔(mm)" : "沉降(mm)",
                      Rect{left, settleTop, x1, settleTop - s}, centred);
        // With n zero the loop never runs, so the division by n below is never reached.
        const int n = std::min(data.GetLoadGradeCount(), data.GetGradeCount());
        // The grades' columns are equally wide: their numbers share one size, so a longer
        // settlement does not leave its neighbours larger.
        std::vector<PrintedCellText> numbers;
        for (int i = 0; i < n; ++i) {
            // The product is taken in long long so it cannot overflow; the integer split makes
            // adjacent columns differ by at most one unit and the last end exactly at right: a
            // width of 1000 over 3 grades gives edges 333, 666 and 1000.
            const int cx0 = x1 + static_cast<int>(static_cast<long long>(i) * (right - x1) / n);
            const int cx1 = x1 + static_cast<int>(static_cast<long long>(i + 1) * (right - x1) / n);
            dc.MoveTo(cx0, loadTop);
            // Each divider spans both the load and the displacement row.
            dc.LineTo(cx0, loadTop - 2 * s);
            numbers.push_back(
                {0, FormatText("%d", data.GetGradeLoad(i)), Rect{cx0, loadTop, cx1, loadTop - s}});
            numbers.push_back({0, FormatText("%6.2f", data.GetGradeSettlement(i)),
                               Rect{cx0, settleTop, cx1, settleTop - s}});
        }
        PrintCellTexts(&dc, numbers, centred);
    }
    dc.SetTextColor(oldText);
    dc.RestoreDC(saved);
}

} // namespace kpx
