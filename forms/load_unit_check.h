// Whether a switch of the load unit by the plate area keeps the test's loads.
#pragma once

namespace kpx {

class CTestData;

// The loads of every reading and the load axis maximum, converted as the document converts
// them (to kPa: divided by the area; to kN: multiplied), each to its nearest integer: true
// when none that is not 0 becomes 0 and none leaves what a load holds.
bool UnitSwitchKeepsLoads(const CTestData& data, int loadAxisMax, bool toKpa, double area);

} // namespace kpx
