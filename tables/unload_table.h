// CUnloadTable: the unloading detail table "卸载详测表" (every grade that is not a loading
// grade).
#pragma once

#include "tables/test_table.h"

namespace kpx {

inline constexpr std::string_view kUnloadTableTitle = "卸载详测表";

class CUnloadTable : public CTestTable {
public:
    using CTestTable::CTestTable;

    std::string_view GetRuntimeClassName() const override { return "CUnloadTable"; }

    bool HasZeroGradeColumn() const override { return false; }
    std::vector<int> ColumnGrades() const override;
    void PrintTitle(Dc* dc, CPrintInfo* info) override;

protected:
    bool IsLoadingSide() const override { return false; }
    int FirstPrintedColumnGrade() const override { return 0; }
};

} // namespace kpx
