// A test document as the tables show it in use: a zero-load grade, loading grades that settle
// more at every step, unloading grades that rebound, two averaged gauges on the test pile and
// one gauge on an anchor pile with its number. Shared by the widget tests and the benchmark.
#pragma once

#include <memory>
#include <string_view>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "record/tarn_doc.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/mz_table.h"
#include "tables/unload_table.h"

namespace kpx::test {

struct ShowcaseShape {
    int loadingGrades = 10;   // loads 100, 200, ... after the zero-load grade
    int unloadingGrades = 5;  // down to 0
    int readingsPerGrade = 6; // the first repeats the previous grade's last
};

inline constexpr int kShowcaseAnchorChannel = 2;
inline constexpr char kShowcaseAnchorNumber[] = "锚桩1号";
inline constexpr char kShowcaseSite[] = "江边大桥试验工地";

// Channels 0 and 1 straddle the average by 0.06 mm; the anchor lifts a little at every load.
inline void FillShowcaseTest(CTarnDoc& doc, const ShowcaseShape& shape = {}) {
    PROJECT_INFO& p = doc.GetProjectInfo();
    CopyToField(p.siteName, Utf8ToGbk(kShowcaseSite));
    CopyToField(p.pileNo, "S-3");
    p.testDate = FromLocal(2024, 5, 17).value_or(0);
    p.pileLength = 32.5;
    p.pileDiameter = 800;
    for (int c = 0; c < kChannelCount; ++c) {
        p.channelUse[c] = c < 2 ? kChannelTestPile : kChannelUnused;
        p.averaged[c] = c < 2 ? 1 : 0;
    }
    p.channelUse[kShowcaseAnchorChannel] = kChannelAnchorPile;
    CopyToField(p.anchorPileNo[kShowcaseAnchorChannel], Utf8ToGbk(kShowcaseAnchorNumber));

    CTestData& data = doc.GetTestData();
    data.DeleteAllGrades();
    READING_REC last{};
    last.loading = 1;
    auto zero = std::make_unique<COneGradeData>();
    zero->Add(last);
    data.AddTail(std::move(zero));

    const int peak = 100 * shape.loadingGrades;
    double settlement = 0.0;
    double lift = 0.0;
    const int grades = shape.loadingGrades + shape.unloadingGrades;
    for (int g = 1; g <= grades; ++g) {
        const bool loading = g <= shape.loadingGrades;
        const int u = g - shape.loadingGrades;
        auto grade = std::make_unique<COneGradeData>();
        READING_REC r = last;
        r.grade = g;
        r.loading = loading ? 1 : 0;
        r.load = loading ? 100 * g : peak - peak * u / shape.unloadingGrades;
        grade->Add(r);
        for (int k = 1; k < shape.readingsPerGrade; ++k) {
            const double step = loading ? 0.011 * g * g / k : -0.35 / k;
            settlement += step;
            lift += loading ? 0.004 * g / k : -0.002 / k;
            r.displacement[0] = settlement - 0.06;
            r.displacement[1] = settlement + 0.06;
            r.displacement[kShowcaseAnchorChannel] = lift;
            grade->Add(r);
        }
        last = r;
        data.AddTail(std::move(grade));
    }
    doc.RecalcReadingTimes();
    doc.RecalcAverages();
}

enum class ShowcaseTable { Gather, Load, Unload, Anchor };

// The table created as the pane creates it, in a window of the rectangle under the parent.
inline std::unique_ptr<CMyGrid> CreateShowcaseTable(ShowcaseTable kind, const TableContext& context,
                                                    GridParent* parent, const Rect& rect,
                                                    unsigned style = WS_CHILD) {
    std::unique_ptr<CMyGrid> table;
    bool made = false;
    switch (kind) {
    case ShowcaseTable::Gather: {
        auto t = std::make_unique<CGatherTable>(context);
        made = t->CreateTable(rect, kGatherTableTitle, parent, IDC_GATHER_TABLE, style);
        table = std::move(t);
        break;
    }
    case ShowcaseTable::Load: {
        auto t = std::make_unique<CLoadTable>(context);
        made = t->Create(rect, kLoadTableTitle, parent, IDC_LOAD_DETAIL_TABLE, style);
        table = std::move(t);
        break;
    }
    case ShowcaseTable::Unload: {
        auto t = std::make_unique<CUnloadTable>(context);
        made = t->Create(rect, kUnloadTableTitle, parent, IDC_UNLOAD_DETAIL_TABLE, style);
        table = std::move(t);
        break;
    }
    case ShowcaseTable::Anchor: {
        auto t = std::make_unique<CMZTable>(context);
        made = t->Create(rect, kMZTableTitle, parent, IDC_ANCHOR_TABLE, style);
        table = std::move(t);
        break;
    }
    }
    if (!made) {
        table.reset();
    }
    return table;
}

} // namespace kpx::test
