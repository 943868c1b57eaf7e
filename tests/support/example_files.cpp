/*
 * Builds one example header and grade table and saves them as analysis and instrument test files;
 * both file builders start from ExampleHeader, so every file shares site, pile and date.
 */
#include "tests/support/example_files.h"

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "record/file_writer.h"
#include "tests/record/grade_rows.h"

namespace kpx::test {

TEST_HEADER ExampleHeader(int direction) {
    TEST_HEADER h;
    InitTestHeader(h);
    // Converted to GBK before it goes into the fixed field.
    CopyToField(h.siteName, Utf8ToGbk("工地一"));
    CopyToField(h.pileNo, "P-7");
    h.testDate = *FromLocal(2014, 5, 6, 10, 20);
    h.testDirection = direction;
    h.settingsSize = 68;
    // Indexes 0 and 2 are channels 1 and 3.
    h.channelEnabled[0] = h.channelEnabled[2] = 1;
    return h;
}

CTestData ExampleGrades() {
    return Grades(
        {{1, 0, 0.0}, {1, 100, 1.5}, {1, 200, 3.0}, {1, 300, 5.25}, {1, 400, 8.5}, {0, 0, 6.0}});
}

std::vector<std::uint8_t> ExampleAnalysisFile(int kind, int direction) {
    std::vector<RAW_RECORD> raw(2);
    std::vector<RECORD_SETTINGS> settings(2);
    return BuildAnalysisFile(ExampleHeader(direction), ExampleGrades(), kind, {raw, {}, settings});
}

std::vector<std::uint8_t> ExampleTestFile() {
    std::vector<RAW_RECORD> raw(3);
    for (int i = 0; i < 3; ++i) {
        // Hours 15, 16 and 17, with target loads 0, 400 and 800 set below.
        raw[i].time = *FromLocal(2014, 5, 7, 15 + i, 45);
        raw[i].loading = 1;
        raw[i].gradeId = i;
        raw[i].targetLoad = 400 * i;
    }
    std::vector<RECORD_SETTINGS> settings(3);
    // The test file always uses direction 1.
    return BuildTestFile(ExampleHeader(1), {raw, {}, settings});
}

} // namespace kpx::test
