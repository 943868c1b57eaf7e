// Instrument test files written by the record writers for the pane and report tests: raw
// records in grades, some of them modified with their three modification records.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "record/file_writer.h"
#include "record/test_header.h"

namespace kpx::test {

struct RecordFileShape {
    int loadingGrades = 3;   // grades 1.. at 200 kN steps, after the zero-load grade
    int unloadingGrades = 2; // down to 0
    int readingsPerGrade = 3;
    int modifiedEvery = 4; // every n-th record is modified (0: none)
    int channels = 3;      // channels 1..n enabled; the last on an anchor pile when n > 1
    // Readings as a pile gives them: each grade settles towards its own step, the gauges
    // differ a little and the loads wander round the target (large tests; otherwise a steady
    // climb).
    bool settling = false;
    // The header's load sensor: 0 force (the measured loads of pair 2), 1 oil pressure (pair
    // 1), which the load-control form writes at every commit.
    int loadSensorType = 0;
};

// The file's bytes; channels 1 and 2 on the test pile for the default shape.
inline std::vector<std::uint8_t> RecordTestFile(const RecordFileShape& shape = {}) {
    TEST_HEADER header;
    InitTestHeader(header);
    CopyToField(header.siteName, Utf8ToGbk("江边大桥试验工地"));
    CopyToField(header.pileNo, "S-3");
    CopyToField(header.testStandard, Utf8ToGbk("慢速维持荷载法"));
    CopyToField(header.uploadNo, "U-42");
    header.testDate = 1367366400;
    header.testDirection = 1;
    header.loadSensorType = static_cast<std::uint8_t>(shape.loadSensorType);
    header.longitude = 113.5;
    header.latitude = 22.25;
    for (int c = 0; c < shape.channels; ++c) {
        header.channelEnabled[c] = 1;
        const bool anchor = shape.channels > 1 && c == shape.channels - 1;
        header.channelUse[c] = anchor ? 0 : 1;
        header.averaged[c] = anchor ? 0 : 1;
        CopyToField(header.gaugeNo[c], "G-10" + std::to_string(c));
    }
    const std::uint16_t load[12] = {0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30};
    const std::uint16_t unload[12] = {0, 15, 15, 30, 30, 30, 30, 30, 30, 30, 30, 30};
    for (int i = 0; i < 12; ++i) {
        header.loadIntervals[i] = load[i];
        header.unloadIntervals[i] = unload[i];
    }

    std::vector<RAW_RECORD> raws;
    std::vector<RAW_RECORD> mods;
    std::vector<RECORD_SETTINGS> settings;
    const int grades = 1 + shape.loadingGrades + shape.unloadingGrades;
    double settlement = 0.0;
    for (int g = 0; g < grades; ++g) {
        const bool loading = g <= shape.loadingGrades;
        const int target = loading ? 200 * g : 200 * (grades - 1 - g);
        for (int k = 0; k < shape.readingsPerGrade; ++k) {
            RAW_RECORD r;
            r.time = 1367366400 + 300 * static_cast<std::int64_t>(raws.size());
            r.loading = loading ? 1 : 0;
            r.gradeId = g;
            r.readingIndex = k;
            r.targetLoad = target;
            r.load1 = target + 3;
            r.pressure1 = target / 100.0;
            r.load2 = target + 5;
            r.pressure2 = target / 100.0 + 0.05;
            if (shape.settling) {
                // A loading grade adds about 0.4 mm per grade, an unloading one gives back
                // about 1 mm, each mostly in its first readings.
                const double step = loading ? 0.4 * g : -1.0;
                const double tau = 0.2 * shape.readingsPerGrade + 1.0;
                settlement += step * (std::exp(-k / tau) - std::exp(-(k + 1) / tau));
                const int wander = static_cast<int>(raws.size() * 7919 % 9) - 4;
                r.load1 = target + (target > 0 ? wander : 0);
                r.load2 = target + (target > 0 ? wander + 2 : 0);
                r.pressure1 = r.load1 / 97.3;
                r.pressure2 = r.load2 / 97.3;
                r.time = 1367366400 + 60 * static_cast<std::int64_t>(raws.size());
            } else {
                settlement += loading ? 0.13 * g : -0.07;
            }
            for (int c = 0; c < shape.channels; ++c) {
                r.displacement[c] = shape.settling ? settlement * (1.0 + 0.03 * (c - 1)) + 0.002 * c
                                                   : settlement + 0.01 * c;
            }
            const bool modified = shape.modifiedEvery > 0 && !raws.empty() &&
                                  raws.size() % static_cast<std::size_t>(shape.modifiedEvery) == 0;
            if (modified) {
                r.kind = kRawModified;
                for (int m = 0; m < 3; ++m) {
                    RAW_RECORD mod = r;
                    mod.time += 20 * m;
                    for (int c = 0; c < shape.channels; ++c) {
                        mod.displacement[c] += 0.5 * (m - 1);
                    }
                    mods.push_back(mod);
                }
            }
            raws.push_back(r);
            RECORD_SETTINGS s;
            s.stabilityChecks = static_cast<std::uint8_t>(raws.size());
            settings.push_back(s);
        }
    }
    return BuildTestFile(header, {raws, mods, settings});
}

inline void WriteFileBytes(const std::filesystem::path& path,
                           const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace kpx::test
