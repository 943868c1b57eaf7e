// CLoadTable: the loading detail table "加载详测表" (the loading grades, from the zero-load
// grade on).
#pragma once

#include "tables/test_table.h"

namespace kpx {

inline constexpr std::string_view kLoadTableTitle = "加载详测表";

class CLoadTable : public CTestTable {
public:
    using CTestTable::CTestTable;

    std::string_view GetRuntimeClassName() const override { return "CLoadTable"; }

    bool HasZeroGradeColumn() const override { return true; }
    std::vector<int> ColumnGrades() const override;
    void PrintTitle(Dc* dc, CPrintInfo* info) override;

protected:
    bool IsLoadingSide() const override { return true; }
    int FirstPrintedColumnGrade() const override { return 1; }
};

} // namespace kpx
