// The files the open dialog's tests list: a test of one site and pile saved as an analysis
// file of any kind and direction, and as an instrument test file.
#pragma once

#include <cstdint>
#include <vector>

#include "record/test_data.h"
#include "record/test_header.h"

namespace kpx::test {

// Site 工地一, pile P-7, tested 2014-05-06 10:20, channels 1 and 3 enabled.
TEST_HEADER ExampleHeader(int direction);

// Loads 0 to 400 with settlements rising to 8.5, then one unloading grade.
CTestData ExampleGrades();

// The example grades with two raw records.
std::vector<std::uint8_t> ExampleAnalysisFile(int kind, int direction);

// Three raw records from 2014-05-07 15:45, an hour apart, at 0, 400 and 800 kN.
std::vector<std::uint8_t> ExampleTestFile();

} // namespace kpx::test
