// The loads' check before a switch of the load unit.
#include "forms/load_unit_check.h"

#include <cmath>
#include <limits>

#include "record/rounding.h"
#include "record/test_data.h"

namespace kpx {

namespace {

bool Kept(int load, bool toKpa, double area) {
    const double v = toKpa ? load / area : load * area;
    // The document's conversion saturates what an integer cannot hold.
    constexpr double kMost = std::numeric_limits<int>::max();
    if (!std::isfinite(v) || v + 0.5 >= kMost || v + 0.5 <= -kMost)
        return false;
    return load == 0 || TruncateLoad(v) != 0;
}

} // namespace

bool UnitSwitchKeepsLoads(const CTestData& data, int loadAxisMax, bool toKpa, double area) {
    if (!Kept(loadAxisMax, toKpa, area))
        return false;
    for (int g = 0; g < data.GetGradeCount(); ++g) {
        const COneGradeData* grade = data.GetGrade(g);
        if (!grade)
            continue;
        for (int r = 0; r < grade->GetSize(); ++r)
            if (!Kept((*grade)[r].load, toKpa, area))
                return false;
    }
    return true;
}

} // namespace kpx
