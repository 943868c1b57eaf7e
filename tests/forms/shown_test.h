// A test as the program shows it: the five forms, the summary and loading tables on windows
// without a display, and what those show of its averages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tests/forms/form_rig.h"
#include "tests/shell/temp_folder.h"
#include "tools/headless_window.h"

namespace kpx::test {

inline const std::string kSample = std::string(KPX_SOURCE_DIR) + "/examples/sample.RWB";

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}

struct ShownTest : FormRig {
    ShownTest() : context(doc), gather(context), load(context) {
        const Rect area{0, 0, 800, 600};
        EXPECT_TRUE(gather.CreateTable(area, "汇总表", &parent, 1));
        EXPECT_TRUE(load.Create(area, "加载详测表", &parent, 2));
    }

    void Open(const std::string& path) {
        ASSERT_TRUE(doc.OnOpenDocument(path));
        Shown(); // the pane paints the test as soon as it is read
    }

    // Every cell of both tables after a fill, then each reading's average as the printed
    // pages take it.
    std::vector<std::string> Shown() {
        std::vector<std::string> cells;
        for (CMyGrid* table : {static_cast<CMyGrid*>(&gather), static_cast<CMyGrid*>(&load)}) {
            table->FillTable();
            for (int row = 0; row < table->GetRowCount(); ++row)
                for (int col = 0; col < table->GetColumnCount(); ++col)
                    cells.push_back(table->GetItemText(row, col));
        }
        const CTestData& data = doc.GetTestData();
        for (int g = 0; g < data.GetGradeCount(); ++g)
            for (int r = 0; r < data.GetReadingCount(g); ++r)
                cells.push_back(std::to_string(load.CalcReadingAverage(g, r)));
        return cells;
    }

    tools::HeadlessGridParent parent; // outlives the tables' windows
    TableContext context;
    CGatherTable gather;
    CLoadTable load;
};

} // namespace kpx::test
