// The coordinates dialog without its window: presets, the refusals of its three limits, and
// the write-back of an accepted dialog.
#pragma once

#include <string>
#include <string_view>

namespace kpx {

class CTarnDoc;
class CTestData;

inline constexpr std::string_view kCoordXMaxBelowLoad = "横坐标最大值小于最大荷载值!";
inline constexpr std::string_view kCoordYMaxBelowData = "纵坐标最大值小于最大沉降量!";
inline constexpr std::string_view kCoordYMinAboveData = "纵坐标最小值大于最小沉降量!";
inline constexpr std::string_view kCoordXMaxNotPositive = "横坐标最大值必须大于0!";
inline constexpr std::string_view kCoordYMaxNotAboveMin = "纵坐标最大值必须大于纵坐标最小值!";
inline constexpr std::string_view kCoordCaption = "错误";

enum CoordField : int { kCoordXMax = 0, kCoordYMax = 1, kCoordYMin = 2 };
enum : int { kAxisAuto = 0, kAxisManual = 1 };
enum : int { kYDown = 0, kYUp = 1 };

struct CoordValues {
    int xMax = 0;
    double yMax = 0.0;
    double yMin = 0.0;
    int axisMode = kAxisAuto;
    int yDirection = kYDown;
    std::string unit;
};

// The caller's presets: the view's drawn limits, the project's axis flag and direction
// ("向上" only for an uplift test, direction 2).
CoordValues CoordPresets(const CTarnDoc& doc, int xMax, double yMax, double yMin, bool kPa);

// The test's extremes, for the limit checks.
struct DataExtremes {
    int maxAbsLoad = 0;
    double maxAverage = 0.0;
    double minAverage = 0.0;
    static DataExtremes Of(const CTestData& data);
};

// The refusal of one field leaving its edit, or empty when it is accepted.
std::string_view CheckCoordField(int field, const CoordValues& v, const DataExtremes& e);
// OK in manual mode checks the three fields, then that the limits can scale a curve; the
// first refusal and its field, or empty. Automatic mode checks nothing.
struct CoordRefusal {
    std::string_view message;
    int field = kCoordXMax;
};
CoordRefusal CheckCoordOnOk(const CoordValues& v, const DataExtremes& e);

// Writes an accepted dialog into PROJECT_INFO and the header: the axis flag and the three
// limits, and the direction only when the user changed it from its preset.
void ApplyCoordinates(CTarnDoc& doc, const CoordValues& accepted, const CoordValues& preset);

} // namespace kpx
