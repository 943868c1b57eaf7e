// A document read from an instrument test (origin 1) with raw records, their snapshots and
// modification records set directly, the two record tables on fake grid windows, and the
// recording page the paper tests print on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/recording_dc.h"
#include "record/globals.h"
#include "tables/change_table.h"
#include "tables/source_table.h"
#include "tests/tables/table_rig.h"

namespace kpx::test {

// 2013-05-01 08:00 in the tests' time zone (CST-8).
inline constexpr std::int64_t kRecordStart = 1367366400;

// Leaves the extended display as it found it.
struct ExtendedDisplay {
    explicit ExtendedDisplay(bool on) : saved(g_bExtendedDisplay) { g_bExtendedDisplay = on; }
    ~ExtendedDisplay() { g_bExtendedDisplay = saved; }
    int saved;
};

struct RecordDocRig : DocRig {
    RecordDocRig() {
        doc.SetOrigin(kOriginTestFile);
        INSTRUMENT_INFO& info = doc.GetInstrumentInfo();
        info.pressurePair = 1;
        const std::int32_t load[12] = {0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30};
        const std::int32_t unload[12] = {0, 15, 15, 30, 30, 30, 30, 30, 30, 30, 30, 30};
        std::copy(std::begin(load), std::end(load), info.loadIntervals);
        std::copy(std::begin(unload), std::end(unload), info.unloadIntervals);
        UseChannels({{0, kChannelTestPile}});
    }

    // The instrument's and the project's channel use.
    void UseChannels(const std::vector<std::pair<int, int>>& uses) {
        INSTRUMENT_INFO& info = doc.GetInstrumentInfo();
        PROJECT_INFO& p = doc.GetProjectInfo();
        std::fill(std::begin(info.channelUse), std::end(info.channelUse), kChannelUnused);
        std::fill(std::begin(p.channelUse), std::end(p.channelUse), kChannelUnused);
        for (const auto& [channel, use] : uses) {
            info.channelUse[channel] = use;
            p.channelUse[channel] = use;
        }
    }

    // Appends a raw record minutes after the previous one (or at the start), with its
    // snapshot, and counts it.
    RAW_RECORD& AddRecord(int gradeId, int minutes, int readingIndex = 0, int loading = 1,
                          int load = 100) {
        std::vector<RAW_RECORD>& raws = doc.GetRawRecords();
        RAW_RECORD r;
        r.time = raws.empty() ? kRecordStart : raws.back().time + 60LL * minutes;
        r.gradeId = gradeId;
        r.readingIndex = readingIndex;
        r.loading = loading;
        r.targetLoad = load;
        r.load1 = load + 1;
        r.load2 = load + 2;
        r.pressure1 = 1.5;
        r.pressure2 = 2.5;
        raws.push_back(r);
        RECORD_SETTINGS s;
        s.stabilityChecks = static_cast<std::uint8_t>(raws.size());
        doc.GetRecordSettings().push_back(s);
        doc.GetInstrumentInfo().rawCount = static_cast<std::int32_t>(raws.size());
        return raws.back();
    }
    // Modification records: before, at, after for each group.
    void AddModifications(int count) {
        std::vector<RAW_RECORD>& mods = doc.GetModificationRecords();
        for (int i = 0; i < count; ++i) {
            RAW_RECORD r;
            r.time = kRecordStart + 600LL * i;
            r.targetLoad = 200 * (i / 3 + 1);
            r.load1 = 10 * i;
            r.load2 = 10 * i + 5;
            r.pressure1 = 0.25 * i;
            r.pressure2 = 0.5 * i;
            for (int c = 0; c < kChannelCount; ++c) {
                r.displacement[c] = i + 0.01 * (c + 1);
            }
            mods.push_back(r);
        }
        doc.GetInstrumentInfo().modCount = static_cast<std::int32_t>(mods.size());
    }
};

// One record table created read-only in a 600 x 400 fake window, as the pane creates it. The
// grid font measures 6 pixels a character and rows are 17 pixels high.
template <typename Table> struct RecordTableRig : RecordDocRig {
    explicit RecordTableRig(int channels = 1) : table(Context()) {
        EXPECT_TRUE(table.CreateReadOnly(Rect{0, 0, 600, 400}, "table", &parent,
                                         std::is_same_v<Table, CSourceTable> ? IDC_SOURCE_TABLE
                                                                             : IDC_CHANGE_TABLE));
        window = parent.windows.back().get();
        table.SetupColumns(channels);
    }
    // The texts of a filled row.
    std::vector<std::string> Row(int row) {
        table.FillTable();
        std::vector<std::string> texts;
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            texts.push_back(table.GetItemText(row, c));
        }
        return texts;
    }
    Point At(int row, int col) {
        Rect r;
        EXPECT_TRUE(table.GetCellRect(row, col, &r));
        return {r.left + 2, r.top + 2};
    }

    FakeGridParent parent;
    Table table;
    FakeGridWindow* window = nullptr;
};

// A text the recording context drew: its device position and text.
using TextRun = RecordingDc::TextRun;

inline int Count(const std::vector<TextRun>& runs, const std::string& text) {
    return static_cast<int>(
        std::count_if(runs.begin(), runs.end(), [&](const TextRun& r) { return r.text == text; }));
}

inline const TextRun* Find(const std::vector<TextRun>& runs, const std::string& text) {
    const auto at =
        std::find_if(runs.begin(), runs.end(), [&](const TextRun& r) { return r.text == text; });
    return at == runs.end() ? nullptr : &*at;
}

// The texts drawn in one band of device y, left to right.
inline std::vector<std::string> TextsIn(const std::vector<TextRun>& runs, int top, int bottom) {
    std::vector<TextRun> in;
    for (const TextRun& r : runs) {
        if (r.y >= top && r.y < bottom) {
            in.push_back(r);
        }
    }
    std::stable_sort(in.begin(), in.end(),
                     [](const TextRun& a, const TextRun& b) { return a.x < b.x; });
    std::vector<std::string> texts;
    for (const TextRun& r : in) {
        texts.push_back(r.text);
    }
    return texts;
}

// A 0.1 mm page of A4 with y upward, one device pixel a logical unit.
struct PaperDc {
    PaperDc() : dc(RecordingDc::Printer(254, 2100, 2970)) { dc.SetMapMode(MM_LOMETRIC); }
    RecordingDc dc;
};

} // namespace kpx::test
