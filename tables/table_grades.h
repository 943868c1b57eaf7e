// The grade lists of the two detail tables: each document grade is in exactly one of them.
#pragma once

#include <vector>

namespace kpx {

class CTestData;

// Grades whose first reading carries the loading flag, in document order.
std::vector<int> LoadingGrades(const CTestData& data);
// Every other grade (unloading grades, and grades without readings), in document order.
std::vector<int> UnloadingGrades(const CTestData& data);

} // namespace kpx
