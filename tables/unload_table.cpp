// The unloading detail table.
#include "tables/unload_table.h"

#include "record/tarn_doc.h"
#include "tables/table_grades.h"

namespace kpx {

std::vector<int> CUnloadTable::ColumnGrades() const {
    return UnloadingGrades(GetDocument()->GetTestData());
}

void CUnloadTable::PrintTitle(Dc* dc, CPrintInfo* /*info*/) {
    PrintTableTitle(dc, kUnloadTableTitle);
}

} // namespace kpx
