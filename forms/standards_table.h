// The test types with their lists of standards, and the loading scheme of each standard.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kpx {

// A value the row leaves as it was.
inline constexpr int kKeep = -1;

struct StandardScheme {
    std::string_view name;
    int grades;
    int firstMultiple;
    bool judging;
    int checkInterval; // or the time per grade when not judging
    int checkCount;
    float criterion;
    int unloadMinutes;
    int unloadGrades;
    int lastHold;     // or kKeep
    int startJudging; // or kKeep
    int reuseTime;    // or kKeep
    int subKind;      // or kKeep
    int methodFlag;
    std::array<std::uint16_t, 12> loadIntervals;
    std::array<std::uint16_t, 12> unloadIntervals;
};

struct TestTypeList {
    std::span<const std::string_view> entries;
    int selectedAfterChoice; // the entry a click on the type selects
    int direction;           // written by the click; 0 leaves it
    int subKind;             // set before the standard is looked up
};

// 0 vertical compression, 1 vertical uplift, 2 horizontal; nothing for another value.
const TestTypeList* TestTypeOf(int type);
// The scheme of a standard of that type; nothing for a user-defined entry or an unknown text.
const StandardScheme* FindStandard(int type, std::string_view name);

} // namespace kpx
