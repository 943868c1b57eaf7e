// The narrow-cell pages: tables whose columns are narrower than their texts (sixteen
// channels on A4 portrait, the raw table's remarks, a long jack number, a long site name),
// each printed through a given printer.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "tables/change_table.h"
#include "tests/tables/printed_boxes.h"
#include "tests/tables/record_table_rig.h"

namespace kpx::test {

// 31 Chinese characters: 62 of the site field's 64 bytes.
inline const std::string kLongSite =
    "长江中下游干流河道整治工程第三标段跨江大桥南引桥主墩基础桩基检";

// Prints page 1 of a table and tells what went where.
using PagePrinter = std::function<PrintedPage(CMyGrid&)>;

inline PrintedPage DetailTableWithSixteenChannels(const PagePrinter& print) {
    TableRig<CLoadTable> rig;
    PROJECT_INFO& p = rig.doc.GetProjectInfo();
    for (int c = 0; c < kChannelCount; ++c) {
        p.channelUse[c] = kChannelTestPile;
        p.averaged[c] = 1;
        for (int g = 1; g <= 10; ++g) {
            rig.SetChannel(g, 1, c, g * 1.5 + c * 0.75 - 3.0);
        }
    }
    rig.SetChannel(10, 1, 15, 12.34);
    rig.doc.RecalcReadingTimes();
    EXPECT_GT(rig.table.GetPageCount(), 0);
    return print(rig.table);
}

// Records of grades 1 to 4, four readings each, on the given channels.
template <typename Rig> void FillRecords(Rig& rig, int channels) {
    for (int i = 0; i < 16; ++i) {
        RAW_RECORD& r = rig.AddRecord(1 + i / 4, 5, i % 4, 1, 1000 * (1 + i / 4));
        for (int c = 0; c < channels; ++c) {
            r.displacement[c] = i * 0.5 + c * 0.25 - 1.0;
        }
    }
}

inline PrintedPage RawTableWithSixteenChannels(const PagePrinter& print) {
    RecordTableRig<CSourceTable> rig(kChannelCount);
    std::vector<std::pair<int, int>> uses;
    for (int c = 0; c < kChannelCount; ++c) {
        uses.push_back({c, kChannelTestPile});
    }
    rig.UseChannels(uses);
    FillRecords(rig, kChannelCount);
    rig.doc.GetRawRecords()[3].displacement[15] = -12.34;
    EXPECT_GT(rig.table.GetPageCount(), 0);
    return print(rig.table);
}

// Modification records on 16 test-pile channels, one reading far longer than the rest.
inline PrintedPage ChangeTableWithSixteenChannels(const PagePrinter& print) {
    RecordTableRig<CChangeTable> rig(kChannelCount);
    std::vector<std::pair<int, int>> uses;
    for (int c = 0; c < kChannelCount; ++c) {
        uses.push_back({c, kChannelTestPile});
    }
    rig.UseChannels(uses);
    rig.AddModifications(12);
    rig.doc.GetModificationRecords()[4].displacement[15] = -123456.78;
    EXPECT_GT(rig.table.GetPageCount(), 0);
    return print(rig.table);
}

inline PrintedPage RawTableWithTheThreeRemarks(const PagePrinter& print) {
    const ExtendedDisplay extended(true);
    RecordTableRig<CSourceTable> rig(5);
    rig.UseChannels({{0, kChannelTestPile},
                     {1, kChannelTestPile},
                     {2, kChannelTestPile},
                     {3, kChannelAnchorPile},
                     {4, kChannelAnchorPile}});
    rig.AddRecord(1, 0, 0);
    rig.AddRecord(1, 5, 1);
    rig.AddRecord(1, 3, 2); // 3 minutes where 10 are scheduled: early
    rig.AddRecord(1, 15, 3).kind = kRawResumed;
    rig.AddRecord(2, 15, 0).kind = kRawCommError;
    EXPECT_GT(rig.table.GetPageCount(), 0);
    return print(rig.table);
}

inline PrintedPage RawHeaderBlockWithTwoJacks(const PagePrinter& print) {
    RecordTableRig<CSourceTable> rig;
    INSTRUMENT_INFO& ins = rig.doc.GetInstrumentInfo();
    CopyToField(ins.jackNo, "QF320-0711/0712");
    ins.jackCount = 2;
    rig.doc.m_TestHeader.pressureCalc = 0;
    rig.AddRecord(1, 0, 0);
    EXPECT_GT(rig.table.GetPageCount(), 0);
    return print(rig.table);
}

inline PrintedPage RawHeaderBlockWithALongSite(const PagePrinter& print) {
    RecordTableRig<CSourceTable> rig;
    PROJECT_INFO& p = rig.doc.GetProjectInfo();
    CopyToField(p.siteName, Utf8ToGbk(kLongSite));
    CopyToField(p.pileNo, "P-7");
    p.foundation = 1;
    rig.AddRecord(1, 0, 0);
    EXPECT_GT(rig.table.GetPageCount(), 0);
    return print(rig.table);
}

inline PrintedPage DetailHeaderBlockWithALongSite(const PagePrinter& print) {
    TableRig<CLoadTable> rig;
    PROJECT_INFO& p = rig.doc.GetProjectInfo();
    CopyToField(p.siteName, Utf8ToGbk(kLongSite));
    CopyToField(p.pileNo, "P-7");
    p.foundation = 1;
    EXPECT_GT(rig.table.GetPageCount(), 0);
    return print(rig.table);
}

} // namespace kpx::test
