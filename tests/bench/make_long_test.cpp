// make_long_test OUT RECORDS [CHANNELS]: writes an instrument test file of that many raw
// records (twenty grades settling like a pile, four gauges unless CHANNELS says otherwise, the
// last on an anchor pile, one record in a hundred modified), for the benchmarks' and the
// real-window stage's long tests.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/tables/record_files.h"

int main(int argc, char** argv) {
    const long records = argc >= 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    const long channels = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 4;
    if (argc > 4 || records < 20 || records > 2000000 || channels < 2 || channels > 16) {
        std::fprintf(stderr,
                     "usage: make_long_test OUT RECORDS (20 to 2000000) [CHANNELS (2 to 16)]\n");
        return 2;
    }
    kpx::test::WriteFileBytes(
        argv[1], kpx::test::RecordTestFile({.loadingGrades = 15,
                                            .unloadingGrades = 4,
                                            .readingsPerGrade = static_cast<int>(records / 20),
                                            .modifiedEvery = 100,
                                            .channels = static_cast<int>(channels),
                                            .settling = true}));
    return 0;
}
