// make_long_test OUT RECORDS: writes an instrument test file of that many raw records (twenty
// grades settling like a pile, four gauges, one record in a hundred modified), for the
// benchmarks' and the real-window stage's long tests.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/tables/record_files.h"

int main(int argc, char** argv) {
    const long records = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (records < 20 || records > 2000000) {
        std::fprintf(stderr, "usage: make_long_test OUT RECORDS (20 to 2000000)\n");
        return 2;
    }
    kpx::test::WriteFileBytes(
        argv[1], kpx::test::RecordTestFile({.loadingGrades = 15,
                                            .unloadingGrades = 4,
                                            .readingsPerGrade = static_cast<int>(records / 20),
                                            .modifiedEvery = 100,
                                            .channels = 4,
                                            .settling = true}));
    return 0;
}
