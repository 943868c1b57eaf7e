// examples/sample.RWB is what tools/make_sample writes, and it reads as the test it should be.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "record/loaded_test.h"
#include "tests/shell/temp_folder.h"

// The process environment, which posix_spawn passes on to the child.
extern char** environ;

namespace kpx {
namespace {

const std::string kSample = std::string(KPX_SOURCE_DIR) + "/examples/sample.RWB";

// The whole file as bytes, read through test::ReadText.
std::vector<std::uint8_t> Bytes(const std::string& path) {
    const std::string text = test::ReadText(path);
    return {text.begin(), text.end()};
}

#ifdef KPX_MAKE_SAMPLE_PATH
// Built only when the make_sample tool's path is defined. The tool runs with an output path, and
// its file must match the checked-in sample byte for byte.
TEST(SampleFile, RegeneratesByteForByte) {
    test::TempFolder folder;
    const std::string out = folder.Path() + "sample.RWB";
    char* argv[] = {const_cast<char*>(KPX_MAKE_SAMPLE_PATH), const_cast<char*>(out.c_str()),
                    nullptr};
    pid_t pid = 0;
    // argv[0] must be a full path, since posix_spawn does not search PATH.
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    // The tool must exit normally with 0 before its output is compared.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto made = Bytes(out);
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(made == Bytes(kSample))
        << "examples/sample.RWB differs from what make_sample writes now; regenerate it";
}
#endif

// The sample must parse as kind 1, with one settings entry per raw record, some records that are
// not loading, and a last record at target load 0 that is not loading.
TEST(SampleFile, IsAFinishedTestWithUnloading) {
    const auto bytes = Bytes(kSample);
    ASSERT_FALSE(bytes.empty()) << kSample;
    LoadedTest test;
    const ReadOutcome outcome = ParseMrovaFile(bytes, test);
    ASSERT_EQ(outcome.status, ReadOutcome::kOk) << outcome.message;
    EXPECT_EQ(test.kind, 1);
    // The site name is stored as GBK in a fixed field and compared after conversion to UTF-8.
    EXPECT_EQ(GbkToUtf8(FieldText(test.header.siteName)), "滨江路跨河大桥桩基检测工地");
    ASSERT_FALSE(test.raw.empty());
    EXPECT_EQ(test.raw.size(), test.settings.size());
    int unloading = 0;
    for (const RAW_RECORD& r : test.raw)
        unloading += r.loading == 0 ? 1 : 0;
    EXPECT_GT(unloading, 0);
    EXPECT_EQ(test.raw.back().targetLoad, 0);
    EXPECT_EQ(test.raw.back().loading, 0);
}

} // namespace
} // namespace kpx
