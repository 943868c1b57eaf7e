// Tests' short way to a test: one row per grade (loading flag, load, settlement), grade 0
// with one reading and every later grade with two equal ones.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "record/test_data.h"

namespace kpx::test {

struct GradeRow {
    int loading = 1;
    int load = 0;
    double average = 0.0;
};

inline CTestData Grades(const std::vector<GradeRow>& rows) {
    CTestData data;
    for (std::size_t g = 0; g < rows.size(); ++g) {
        auto grade = std::make_unique<COneGradeData>();
        READING_REC r{};
        r.grade = static_cast<int>(g);
        r.loading = rows[g].loading;
        r.load = rows[g].load;
        r.average = rows[g].average;
        grade->Add(r);
        if (g > 0)
            grade->Add(r);
        data.AddTail(std::move(grade));
    }
    return data;
}

} // namespace kpx::test
