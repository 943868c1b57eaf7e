// The loading detail table.
#include "tables/load_table.h"

#include "record/tarn_doc.h"
#include "tables/table_grades.h"

namespace kpx {

std::vector<int> CLoadTable::ColumnGrades() const {
    return LoadingGrades(GetDocument()->GetTestData());
}

void CLoadTable::PrintTitle(Dc* dc, CPrintInfo* /*info*/) {
    PrintTableTitle(dc, kLoadTableTitle);
}

} // namespace kpx
