// The logarithmic load and time axes.
#include "curves/log_axes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves/curve_scale.h"
#include "curves/curve_texts.h"
#include "curves/label_row.h"

namespace kpx {

namespace {

// As the linear mapping: points stay far inside what a device transformation can hold.
constexpr double kCoordLimit = static_cast<double>(1 << 26);

int OffsetX(double offset, int originX) {
    // The offset is truncated toward zero and clamped both before and after the origin is added,
    // so neither a huge offset nor a large origin can pass the limit.
    const double x = std::clamp(std::trunc(offset), -kCoordLimit, kCoordLimit) + originX;
    return static_cast<int>(std::clamp(x, -kCoordLimit, kCoordLimit));
}

} // namespace

int LogLoadToX(int load, int axisLenX, int maxLoad, int originX) {
    if (load <= 0 || maxLoad <= 1)
        return originX;
    // Load 100 with a full scale of 1000 on a 600-unit axis lies two thirds along, at originX +
    // 400. Load 1 has lg 0 and lies at the origin.
    return OffsetX(std::log10(load) * axisLenX / std::log10(maxLoad), originX);
}

int LogTimeToX(int minutes, int axisLenX, int minTime, int maxTime, int originX) {
    if (minutes <= 0 || minTime <= 0 || maxTime <= minTime)
        return originX;
    const double low = std::log10(minTime);
    // 10 minutes between 1 and 100 on a 600-unit axis lies halfway, at originX + 300. Positive
    // times below minTime give negative offsets and lie left of the origin.
    return OffsetX((std::log10(minutes) - low) * axisLenX / (std::log10(maxTime) - low), originX);
}

int LogLoadAtFraction(double p, int maxLoad) {
    if (maxLoad <= 0 || !std::isfinite(p))
        return 0;
    const float lg = std::log10(static_cast<float>(maxLoad));
    // This inverts LogLoadToX: p 0.5 with a full scale of 10000 gives 10 to the power 2, about
    // 100.
    return TruncToInt(std::pow(10.0f, static_cast<float>(p) * lg));
}

int LogTimeAtFraction(double p, int minTime, int maxTime) {
    if (minTime <= 0 || maxTime <= 0 || !std::isfinite(p))
        return 0;
    const float low = std::log10(static_cast<float>(minTime));
    const float high = std::log10(static_cast<float>(maxTime));
    // p 0 gives about minTime and p 1 about maxTime, within single-precision error.
    return TruncToInt(std::pow(10.0f, low + static_cast<float>(p) * (high - low)));
}

std::string_view SlgqCurveName(bool uplift, bool kPa) {
    if (uplift)
        return "δ-lgU";
    return kPa ? "s-lgp" : "s-lgQ";
}

std::string_view SlgtCurveName(bool uplift) {
    return uplift ? "δ-lgt" : "s-lgt";
}

std::string TimeReadout(int minutes, double settlement) {
    return FormatText("%d分钟  %6.2fmm", minutes, settlement);
}

std::string GradeLoadLabel(int load, bool kPa) {
    return FormatText("%d %s", load, std::string(LoadUnit(kPa)).c_str());
}

AxisMarks ChooseLogLoadAxisMarks(std::span<const GradePoint> grades, int dataEndX, int maxLoad,
                                 const LabelBand& band, const TextWidth& width) {
    AxisMarks marks;
    LabelRow row(band, width, LabelRow::Overlap::EveryLabel);
    // This is the index of the final grade. It is 0 when there are no grades, and then the loop
    // does not run.
    const std::size_t last = grades.empty() ? 0 : grades.size() - 1;
    for (std::size_t k = 0; k < grades.size(); ++k) {
        const GradePoint& g = grades[k];
        if (g.load > 0)
            marks.ticks.push_back(g.x);
        AxisLabel label = row.Centred(g.x, FormatText("%d", g.load));
        // Grades at or past the data end, and the final grade, must show. Other grades are
        // labelled only among the first five (k 0 to 4), only with a positive load and only when
        // clear; otherwise they are dropped.
        const bool always = g.x >= dataEndX || k == last;
        if (row.Clear(label) && ((k < 5 && g.load > 0) || always))
            row.Add(std::move(label));
        else if (always)
            row.AddAlways(std::move(label));
    }
    AddFullScaleMark(marks, row, grades, dataEndX, maxLoad);
    marks.labels = row.Take();
    return marks;
}

AxisMarks ChooseTimeAxisMarks(std::span<const GradePoint> times, int minTime, int dataEndX,
                              int maxTime, const LabelBand& band, const TextWidth& width) {
    AxisMarks marks;
    LabelRow row(band, width, LabelRow::Overlap::EveryLabel);
    int longest = 0;
    for (const GradePoint& t : times) {
        // longest starts at 0, so times of 0 or less, repeated times and times that drop back get
        // no tick and no label.
        if (t.load <= longest)
            continue;
        longest = t.load;
        if (t.load != minTime)
            marks.ticks.push_back(t.x);
        AxisLabel label = row.Centred(t.x, FormatText("%d", t.load));
        if (row.Clear(label))
            row.Add(std::move(label));
    }
    marks.ticks.push_back(dataEndX);
    // The data end gets its tick and label even when a reading already sits at that x. EveryLabel
    // then removes that reading's label and any others it overlaps.
    row.AddAlways(row.Centred(dataEndX, FormatText("%d", maxTime)));
    marks.labels = row.Take();
    return marks;
}

} // namespace kpx
