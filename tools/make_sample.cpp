// make_sample OUT.RWB: writes the instrument test file the program opens on its first run (a
// finished compression test of eight loading and four unloading grades on four gauges).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/replace_file.h"
#include "record/file_writer.h"
#include "record/test_header.h"
#include "tools/tool_args.h"

namespace {

using namespace kpx;

constexpr std::int64_t kStart = 1718240400; // 2024-06-13 09:00 China time
constexpr int kLoadGrades = 8;
constexpr int kGradeStep = 400; // kN
constexpr int kGauges = 4;
constexpr std::uint16_t kLoadIntervals[12] = {0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30};
constexpr std::uint16_t kUnloadIntervals[12] = {0, 15, 15, 30, 30, 30, 30, 30, 30, 30, 30, 30};
constexpr int kUnloadGrades[] = {2400, 1600, 800, 0};

// Settlement after a grade has settled: a hyperbola towards an ultimate load of 5000 kN.
double SettledAt(int load) {
    return 0.0016 * load / (1.0 - load / 5000.0);
}

TEST_HEADER SampleHeader() {
    TEST_HEADER h;
    InitTestHeader(h);
    CopyToField(h.siteName, Utf8ToGbk("滨江路跨河大桥桩基检测工地"));
    CopyToField(h.serialNo, "JZ-2024-0613");
    CopyToField(h.pileNo, "SZ-12");
    CopyToField(h.testStandard, Utf8ToGbk("慢速维持荷载法"));
    CopyToField(h.instrumentNo, "QZ-0712");
    CopyToField(h.jackNo, "QD-320");
    h.testDate = kStart;
    h.pileLength = 28.5f;
    h.pileDiameter = 800;
    h.testType = 0;
    h.testDirection = 1;
    h.jackCount = 1;
    h.cylinderBore = 320;
    h.maxLoad = kLoadGrades * kGradeStep;
    h.loadGradeCount = kLoadGrades;
    h.firstLoadMultiple = 2;
    h.unloadGradeCount = 4;
    h.unloadMinutes = 60;
    h.stabilityChecks = 2;
    h.stabilityInterval = 30;
    h.stabilityCriterion = 0.1f;
    h.limitMaxSettlement = 40.0f;
    h.longitude = 120.15;
    h.latitude = 30.28;
    for (int c = 0; c < kGauges; ++c) {
        h.channelEnabled[c] = 1;
        h.channelUse[c] = 1;
        h.averaged[c] = 1;
        CopyToField(h.gaugeNo[c], "WY-" + std::to_string(101 + c));
    }
    std::memcpy(h.loadIntervals, kLoadIntervals, sizeof kLoadIntervals);
    std::memcpy(h.unloadIntervals, kUnloadIntervals, sizeof kUnloadIntervals);
    return h;
}

struct Builder {
    std::vector<RAW_RECORD> raws;
    std::vector<RECORD_SETTINGS> settings;
    RECORD_SETTINGS snapshot;
    std::int64_t clock = kStart;
    double settlement = 0.0;

    // One grade: readings at its schedule until minutes have passed, the settlement moving
    // from where it stands towards target.
    void Grade(int id, bool loading, int load, double target, int minutes) {
        const std::uint16_t* intervals = loading ? kLoadIntervals : kUnloadIntervals;
        const double from = settlement;
        int elapsed = 0;
        for (int k = 0; elapsed <= minutes; ++k) {
            elapsed += intervals[k < 12 ? k : 11];
            if (elapsed > minutes)
                break;
            settlement = target + (from - target) * std::exp(-elapsed / 25.0);
            RAW_RECORD r;
            r.time = clock + 60 * static_cast<std::int64_t>(elapsed);
            r.loading = loading ? 1 : 0;
            r.gradeId = id;
            r.readingIndex = k;
            r.targetLoad = load;
            // The jack holds the load within a few kN; the two pairs read slightly apart.
            r.load1 = load == 0 ? 0 : load + ((k * 7 + id * 3) % 9) - 4;
            r.load2 = load == 0 ? 0 : load + ((k * 5 + id) % 7) - 3;
            r.pressure1 = load / (3.14159265 * 0.16 * 0.16 * 1000.0);
            r.pressure2 = r.pressure1 + 0.02;
            for (int c = 0; c < kGauges; ++c) {
                // The gauges stand round the pile head: the cap tilts a little.
                const double tilt = 1.0 + 0.03 * std::cos(c * 3.14159265 / 2);
                r.displacement[c] = std::round(settlement * tilt * 100.0) / 100.0;
            }
            raws.push_back(r);
            settings.push_back(snapshot);
        }
        // Two minutes to bring the jack to the next load.
        clock += 60 * static_cast<std::int64_t>(minutes + 2);
    }
};

std::vector<std::uint8_t> SampleFile() {
    const TEST_HEADER header = SampleHeader();
    Builder b;
    b.snapshot.FromTestHeader(header);
    int id = 0;
    b.Grade(id++, true, 0, 0.0, 0);
    for (int g = 1; g <= kLoadGrades; ++g) {
        const int load = g * kGradeStep;
        b.Grade(id++, true, load, SettledAt(load), g == kLoadGrades ? 180 : 120);
    }
    // Unloading gives back the elastic part of the settlement only.
    const double peak = b.settlement;
    const double elastic = 0.45 * peak;
    const int top = kLoadGrades * kGradeStep;
    for (const int load : kUnloadGrades) {
        const double target = peak - elastic * (top - load) / top;
        b.Grade(id++, false, load, target, load == 0 ? 180 : 60);
    }
    return BuildTestFile(header, {b.raws, {}, b.settings});
}

} // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kUsage = "usage: make_sample OUT.RWB";
    if (const std::optional<int> done =
            kpx::tools::CheckToolOptions(argc, argv, "make_sample", kUsage)) {
        return *done;
    }
    if (argc != 2) {
        std::fprintf(stderr, "%s\n", kUsage.data());
        return 2;
    }
    const std::vector<std::uint8_t> bytes = SampleFile();
    int error = 0;
    if (!ReplaceFileContents(argv[1], bytes, {}, &error)) {
        std::fprintf(stderr, "make_sample: %s: %s\n", argv[1], std::strerror(error));
        return 1;
    }
    return 0;
}
