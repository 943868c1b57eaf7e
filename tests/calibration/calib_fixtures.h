// A calibration folder of its own per test, the checked-in reference tables and byte helpers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "calibration/calib_table.h"

namespace kpx::test {

using CalibBytes = std::vector<std::uint8_t>;

// This is two folders up from this header's __FILE__ path, then data/calib, so it depends on that
// path still existing when the tests run.
inline const std::filesystem::path kCalibReferenceDir =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "calib";

// A file that cannot be opened gives an empty vector, which the tests check for before comparing.
inline CalibBytes LoadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return CalibBytes(std::istreambuf_iterator<char>(in), {});
}

// Any existing file is overwritten, and write errors are not reported.
inline void StoreBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline CalibBytes AsBytes(std::string_view text) {
    return CalibBytes(text.begin(), text.end());
}

// The tables the references hold.
inline CalibTable DisplacementReference() {
    // The last row has an empty column 2. The rows run from 0 to 10 in steps of the 2.5 interval.
    CalibTable t;
    t.kind = kCalibDisplacement;
    t.number = "W-07";
    t.date = "2024年5月18日";
    t.maxRange = "10";
    t.interval = "2.5";
    t.rows = {{"0.00", "1523.4"},
              {"2.50", "1611.0"},
              {"5.00", "1702.7"},
              {"7.50", "1798.1"},
              {"10.00", ""}};
    return t;
}

inline CalibTable JackReference() {
    CalibTable t;
    t.kind = kCalibJack;
    t.number = "J01";
    t.date = "2023.11.02";
    t.maxRange = "3000";
    t.interval = "1000";
    t.rows = {{"0.00", "0"}, {"1000.00", "8.6"}, {"2000.00", "17.3"}, {"3000.00", "25.9"}};
    return t;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class CalibFolderTest : public ::testing::Test {
protected:
    // The process id, suite name and test name make the folder unique per test and per run. Any
    // leftover folder of that name is removed first, and the permissions are set explicitly.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("kpx_calib_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
               info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::permissions(dir, std::filesystem::perms(0755));
    }
    // The error_code form keeps a failed removal from throwing during TearDown.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        // directory_iterator gives no fixed order, so the names are sorted to make comparisons
        // stable.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir;
};

} // namespace kpx::test
