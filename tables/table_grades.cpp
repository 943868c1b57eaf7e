// The grade lists of the two detail tables.
#include "tables/table_grades.h"

#include "record/test_data.h"

namespace kpx {

namespace {

// A grade counts as loading only when it exists, has at least one reading, and that first
// reading's loading field is exactly 1. A grade with no readings therefore falls to the unloading
// list.
bool IsLoadingGrade(const CTestData& data, int g) {
    const COneGradeData* grade = data.GetGrade(g);
    return grade != nullptr && grade->GetSize() > 0 && (*grade)[0].loading == 1;
}

// Grade indices run from 0 upward, so the two lists split every index between them and each keeps
// document order.
std::vector<int> Grades(const CTestData& data, bool loading) {
    std::vector<int> grades;
    for (int g = 0; g < data.GetGradeCount(); ++g) {
        if (IsLoadingGrade(data, g) == loading) {
            grades.push_back(g);
        }
    }
    return grades;
}

} // namespace

std::vector<int> LoadingGrades(const CTestData& data) {
    return Grades(data, true);
}

std::vector<int> UnloadingGrades(const CTestData& data) {
    return Grades(data, false);
}

} // namespace kpx
