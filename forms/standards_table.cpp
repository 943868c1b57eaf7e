// The standards and their loading schemes.
#include "forms/standards_table.h"

namespace kpx {

namespace {

using Iv = std::array<std::uint16_t, 12>;

// The vertical compression standards, in list order. Each scheme row below names its standard
// through one of these entries, so editing a name here also changes the key that FindStandard
// matches. The 20th and last entry has no scheme row, so FindStandard returns nothing for it.
constexpr std::string_view kCompression[] = {
    "GB50007-2011 单桩竖向静载荷试验",
    "JGJ106-2014 单桩竖向抗压静载试验",
    "JGJ340-2015 土地基载荷试验",
    "JGJ340-2015 岩地基载荷试验",
    "JGJ340-2015 竖向增强体载荷试验",
    "JGJ340-2015 复合地基载荷试验",
    "DB42/269-2003 单桩竖向抗压(湖北省) - 试桩",
    "DB42/269-2003 单桩竖向抗压(湖北省) - 工程桩",
    "DBJ15-60-2008 单桩竖向抗压(广东省) - 快速法",
    "DGJ32/TJ142-2012 单桩竖向抗压(江苏省) - 收敛法",
    "快速维持荷载法——1小时",
    "快速维持荷载法——2小时",
    "GB50007-2011 浅层平板载荷试验",
    "GB50007-2011 深层平板载荷试验",
    "GB50007-2011 岩石地基载荷试验",
    "TB10018-2003 平板载荷试验",
    "DBJ15-60-2008 平板载荷试验(广东省)",
    "JGJ79-2012 处理后地基静载荷试验",
    "JGJ79-2012 复合地基静载荷试验",
    "竖向静载荷用户自定义试验",
};

// Only the first two entries have scheme rows in kUpliftSchemes; the third gives nothing from
// FindStandard.
constexpr std::string_view kUplift[] = {
    "JGJ106-2014 单桩竖向抗拔静载试验",
    "DB42/269-2003 单桩竖向抗拔静载试验(湖北省)",
    "竖向抗拔用户自定义试验",
};

// Only the first entry has a scheme row in kHorizontalSchemes; the second gives nothing from
// FindStandard.
constexpr std::string_view kHorizontal[] = {
    "JGJ94-94 单桩水平静载试验",
    "水平静载用户自定义试验",
};

// One row per test type, indexed by the number TestTypeOf takes, and in the same order as
// kSchemes. Compression selects entry 1 after a click and writes direction 1. Horizontal writes
// direction 0, which leaves the direction as it was.
constexpr TestTypeList kTypes[] = {
    {kCompression, 1, 1, 0},
    {kUplift, 0, 2, 1},
    {kHorizontal, 0, 0, 10},
};

// Each reading-interval table has 12 entries and starts with 0. Tables are shared by several
// scheme rows, so a change here reaches every standard that uses that table.
constexpr Iv kLoadA = {0, 5, 5, 5, 15, 15, 15, 30, 30, 30, 30, 30};   // 0,5,5,5,15,15,15,30×5
constexpr Iv kLoadB = {0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30}; // 0,5,10,15,15,15,30×6
constexpr Iv kLoadC = {0, 10, 10, 10, 15, 15, 30, 30, 30, 30, 30, 30};
constexpr Iv kUnloadA = {0, 15, 15, 30, 120, 120, 120, 120, 120, 120, 120, 120};
constexpr Iv kUnloadB = {0, 15, 15, 30, 30, 30, 30, 30, 30, 30, 30, 30};
constexpr Iv kTens = {0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
constexpr Iv kRockUnload = {0, 10, 10, 10, 30, 30, 30, 30, 30, 30, 30, 30};
constexpr Iv kThirties = {0, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
constexpr Iv kZeros = {};
constexpr Iv kUnloadSoil = {0, 10, 20, 30, 60, 60, 60, 60, 60, 60, 60, 60};
constexpr Iv kUnloadPost = {0, 15, 15, 30, 60, 60, 60, 60, 60, 60, 60, 60};
constexpr Iv kUnloadComposite = {0, 30, 30, 120, 120, 120, 120, 120, 120, 120, 120, 120};
constexpr Iv kLoadQuick = {0, 5, 10, 15, 15, 15, 15, 15, 15, 15, 15, 15};
constexpr Iv kUnloadQuick = {0, 5, 10, 15, 30, 30, 30, 30, 30, 30, 30, 30};
constexpr Iv kFives = {0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
constexpr Iv kTwenties = {0, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
constexpr Iv kLoadPlate = {0, 1, 2, 2, 5, 5, 15, 15, 15, 30, 30, 30};
constexpr Iv kFifteens = {0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
constexpr Iv kUnloadGuangdong = {0, 5, 10, 15, 120, 120, 120, 120, 120, 120, 120, 120};
constexpr Iv kUnloadTreated = {0, 30, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150};
// This table equals kUnloadB except at index 4, which is 120 instead of 30.
constexpr Iv kUnloadUplift = {0, 15, 15, 30, 120, 30, 30, 30, 30, 30, 30, 30};
// After the leading 0, the entries alternate between 4 and 2.
constexpr Iv kHorizontalCycle = {0, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4};

// Fields follow StandardScheme order. Row 1, for example, gives 10 grades and first multiple 2,
// with judging on. It checks every 60 with a count of 2 and criterion 0.1. It unloads over 60 in 5
// grades, holds the last grade for 180, and sets start-judging and reuse both to 30. The sub-kind
// is kept, the method flag is 0, and the intervals are kLoadB and kUnloadB. Rows with 0 unload
// minutes and grades use kZeros for unloading.
constexpr StandardScheme kCompressionSchemes[] = {
    {kCompression[0], 8, 1, true, 60, 2, 0.1f, 60, 4, 180, kKeep, kKeep, kKeep, 0, kLoadA,
     kUnloadA},
    {kCompression[1], 10, 2, true, 60, 2, 0.1f, 60, 5, 180, 30, 30, kKeep, 0, kLoadB, kUnloadB},
    {kCompression[2], 8, 2, true, 60, 2, 0.1f, 60, 4, 180, kKeep, kKeep, 5, 0, kLoadC, kUnloadSoil},
    {kCompression[3], 15, 2, true, 30, 2, 0.03f, 30, 7, 150, kKeep, 20, 9, 0, kTens, kRockUnload},
    {kCompression[4], 10, 2, true, 60, 2, 0.1f, 60, 5, 180, 30, 30, kKeep, 0, kLoadB, kUnloadPost},
    {kCompression[5], 8, 2, true, 60, 1, 0.1f, 60, 4, 180, kKeep, kKeep, 4, 0, kThirties,
     kUnloadComposite},
    {kCompression[6], 8, 1, true, 60, 2, 0.1f, 60, 4, 180, kKeep, 30, kKeep, 0, kLoadA, kUnloadA},
    {kCompression[7], 8, 1, true, 60, 2, 0.1f, 60, 4, 180, kKeep, 30, kKeep, 1, kLoadA, kUnloadA},
    {kCompression[8], 10, 2, true, 15, 1, 0.0f, 15, 5, 120, 45, kKeep, kKeep, 1, kLoadQuick,
     kUnloadQuick},
    {kCompression[9], 6, 1, true, 10, 2, 0.0f, 20, 3, 40, 40, kKeep, kKeep, 1, kFives, kTwenties},
    {kCompression[10], 10, 2, false, 60, 2, 0.1f, 60, 5, 60, kKeep, kKeep, kKeep, 1, kLoadB,
     kUnloadB},
    {kCompression[11], 10, 2, false, 120, 2, 0.1f, 60, 5, 120, kKeep, kKeep, kKeep, 1, kLoadB,
     kUnloadB},
    {kCompression[12], 8, 1, true, 60, 2, 0.1f, 0, 0, kKeep, kKeep, kKeep, 5, 0, kLoadC, kZeros},
    {kCompression[13], 10, 1, true, 60, 2, 0.1f, 0, 0, kKeep, kKeep, kKeep, 6, 0, kLoadC, kZeros},
    {kCompression[14], 10, 2, true, 10, 3, 0.01f, 30, 5, 120, kKeep, kKeep, 9, 0, kTens,
     kRockUnload},
    {kCompression[15], 7, 1, true, 60, 2, 0.1f, 60, 4, 120, kKeep, kKeep, 5, 0, kLoadPlate,
     kFifteens},
    {kCompression[16], 10, 2, true, 60, 1, 0.1f, 30, 5, 120, kKeep, kKeep, 5, 0, kLoadB,
     kUnloadGuangdong},
    {kCompression[17], 8, 1, true, 60, 2, 0.1f, 0, 0, kKeep, kKeep, kKeep, 4, 0, kLoadC, kZeros},
    {kCompression[18], 8, 1, true, 60, 1, 0.1f, 30, 4, 180, kKeep, kKeep, 4, 0, kThirties,
     kUnloadTreated},
};

// In both rows, start-judging, reuse time and sub-kind are kept or set exactly as in the
// compression rows they resemble.
constexpr StandardScheme kUpliftSchemes[] = {
    {kUplift[0], 10, 2, true, 60, 2, 0.1f, 60, 5, 180, 30, 30, kKeep, 0, kLoadB, kUnloadB},
    {kUplift[1], 10, 1, true, 60, 1, 0.1f, 60, 5, 180, kKeep, kKeep, kKeep, 0, kLoadA,
     kUnloadUplift},
};

// Judging is off here, so the 4 in the checkInterval field is the time per grade.
constexpr StandardScheme kHorizontalSchemes[] = {
    {kHorizontal[0], 10, 1, false, 4, 0, 0.0f, 2, 0, 2, 0, kKeep, kKeep, 0, kHorizontalCycle,
     kZeros},
};

// Indexed by test type, so the order must match kTypes: 0 compression, 1 uplift, 2 horizontal.
constexpr std::span<const StandardScheme> kSchemes[] = {
    kCompressionSchemes,
    kUpliftSchemes,
    kHorizontalSchemes,
};

} // namespace

const TestTypeList* TestTypeOf(int type) {
    // Negative types, and any type of 3 or more, return nothing.
    if (type < 0 || type >= static_cast<int>(std::size(kTypes)))
        return nullptr;
    return &kTypes[type];
}

// The pointer returned addresses a static row, so it stays valid for the life of the program.
const StandardScheme* FindStandard(int type, std::string_view name) {
    if (type < 0 || type >= static_cast<int>(std::size(kSchemes)))
        return nullptr;
    // A linear scan that compares text contents, not addresses, and returns the first matching
    // row.
    for (const StandardScheme& s : kSchemes[type])
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace kpx
