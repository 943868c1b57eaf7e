// Tests of the old instrument file's header, records and record times.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "record/hobvex.h"

#include "tests/record/record_bytes.h"

namespace kpx {
namespace {

using namespace testing_bytes;

// The expected times below are for China Standard Time.
class HobvexTimeZone : public ::testing::Test {
protected:
    // POSIX zone text "CST-8" puts local time eight hours ahead of UTC with no daylight saving,
    // and tzset makes the C library pick up the new TZ value before any test converts a date.
    void SetUp() override {
        setenv("TZ", "CST-8", 1);
        tzset();
    }
};

// 1367337600 is 2013-04-30 16:00 UTC, which is midnight in UTC+8. The second constant is 172800
// seconds, or two days, later.
constexpr std::int64_t k20130501 = 1367337600; // 2013-05-01 00:00 local
constexpr std::int64_t k20130503 = 1367510400; // 2013-05-03 00:00 local

class HobvexHeaderTest : public HobvexTimeZone {
protected:
    // Builds a zeroed 1428-byte header with fields at fixed offsets. Both output structs are then
    // filled with 0x55, so any field still holding 0x55 after a read was never written by the
    // reader.
    void SetUp() override {
        HobvexTimeZone::SetUp();
        h.fill(0);
        PutText(h.data(), 46, "20130501");
        // Thirty characters fill the site name completely, so the reader must bound the copy
        // itself and add the terminator.
        PutText(h.data(), 54, std::string(30, 'S'));
        PutText(h.data(), 84, std::string(10, 'X')); // no NUL after the site
        // 65534 does not fit an int16, so the expected testTypeCode of 65534 shows the field is
        // read unsigned.
        Put<std::uint16_t>(h.data(), 94, 65534);
        PutText(h.data(), 96, "P-12");
        Put<float>(h.data(), 100, 1.1f); // its first byte is not 0
        // Channel 1: used test pile with a gauge number filling its 9 characters.
        Put<std::int16_t>(h.data(), 108, 1);
        // Nine letters fill the gauge field with no terminator. The expected gaugeNo[0] of exactly
        // "ABCDEFGHI" shows the copy stops at the field's width.
        PutText(h.data(), 110, "ABCDEFGHI");
        Put<std::int16_t>(h.data(), 119, 1);
        // Channel 2: used, flag 0: anchor pile.
        Put<std::int16_t>(h.data(), 123, 1);
        PutText(h.data(), 125, "G2");
        // Channel 3: unused although flagged as test pile.
        Put<std::int16_t>(h.data(), 138, 0);
        // The use word of channel 3 is 0, so its test-pile flag of 1 at the next word must be
        // ignored. The expected channelUse stays 0.
        Put<std::int16_t>(h.data(), 138 + 11, 1);
        // Channels 4 and 5: whole int16 values whose low byte is 0.
        Put<std::int16_t>(h.data(), 153, -1);
        // Channel 4 has use -1 and flag 0x100. Both are nonzero only as whole int16 values, and
        // together they give channelUse 1, a test pile.
        Put<std::int16_t>(h.data(), 153 + 11, 0x100);
        // Channel 5 has use 0x100 and flag 0, which gives channelUse 2, an anchor pile. A reader
        // that looked only at the low byte would call the channel unused.
        Put<std::int16_t>(h.data(), 168, 0x100);
        // 40000 lies above the int16 maximum, so the expected cylinderBore of 40000 needs an
        // unsigned read.
        Put<std::uint16_t>(h.data(), 292, 40000);
        PutText(h.data(), 294, "JK-00001");
        Put<std::uint16_t>(h.data(), 302, 2);
        Put<std::uint16_t>(h.data(), 304, 10);
        Put<std::uint16_t>(h.data(), 306, 2);
        // The header stores eight load and eight unload intervals. The expected twelve-entry
        // tables repeat the eighth value for positions 8 to 11, giving 60 for loading and 180 for
        // unloading.
        const std::uint16_t load[8] = {0, 5, 10, 15, 15, 15, 30, 60};
        const std::uint16_t unload[8] = {0, 15, 15, 30, 60, 60, 60, 180};
        for (int i = 0; i < 8; ++i) {
            Put<std::uint16_t>(h.data(), 322 + 2 * i, load[i]);
            Put<std::uint16_t>(h.data(), 338 + 2 * i, unload[i]);
        }
        Put<std::int32_t>(h.data(), 354, 12000);
        Put<float>(h.data(), 358, 40.5f);
        Put<float>(h.data(), 362, 10.25f);
        // HobvexRecordCount returns this as 50000, so the count is also read unsigned.
        Put<std::uint16_t>(h.data(), 398, 50000);
        Fill(instrument, 0x55);
        Fill(project, 0x55);
    }
    std::array<std::uint8_t, 1428> h{};
    INSTRUMENT_INFO instrument;
    PROJECT_INFO project;
};

TEST_F(HobvexHeaderTest, FillsBothInfos) {
    ASSERT_TRUE(HobvexHeaderToInfo(h, instrument, project));
    EXPECT_EQ(HobvexRecordCount(h), 50000);

    EXPECT_EQ(project.testDate, k20130501);
    EXPECT_EQ(instrument.testDate, k20130501);
    EXPECT_EQ(std::string(project.siteName), std::string(30, 'S'));
    EXPECT_EQ(instrument.testTypeCode, 65534);
    EXPECT_STREQ(project.pileNo, "P-12");
    EXPECT_EQ(project.plateArea, static_cast<double>(1.1f));

    // Each channel reads as 1 for a test pile, 2 for an anchor pile and 0 when unused. The header
    // sets only the first five channels, so every later channel is 0.
    const std::int32_t use[16] = {1, 2, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(instrument.channelUse[c], use[c]) << "channel " << c;
    EXPECT_STREQ(instrument.gaugeNo[0], "ABCDEFGHI");
    EXPECT_STREQ(instrument.gaugeNo[1], "G2");
    // A gauge field left zero in the header comes out as an empty string.
    EXPECT_STREQ(instrument.gaugeNo[11], "");

    EXPECT_EQ(instrument.cylinderBore, 40000);
    EXPECT_STREQ(instrument.jackNo, "JK-00001");
    EXPECT_EQ(instrument.jackCount, 2);
    EXPECT_EQ(instrument.loadGradeCount, 10);
    EXPECT_EQ(instrument.firstLoadMultiple, 2);
    const std::int32_t load[12] = {0, 5, 10, 15, 15, 15, 30, 60, 60, 60, 60, 60};
    const std::int32_t unload[12] = {0, 15, 15, 30, 60, 60, 60, 180, 180, 180, 180, 180};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(instrument.loadIntervals[i], load[i]) << i;
        EXPECT_EQ(instrument.unloadIntervals[i], unload[i]) << i;
    }
    EXPECT_EQ(instrument.maxLoad, 12000);
    EXPECT_EQ(instrument.limitMaxSettlement, 40.5);
    EXPECT_EQ(instrument.limitMaxUplift, 10.25);
    // The reader's own fields.
    EXPECT_EQ(instrument.rawCount, 0x55555555);
    EXPECT_EQ(static_cast<std::uint8_t>(instrument.signature[0]), 0x55);
    EXPECT_EQ(static_cast<std::uint8_t>(instrument.instrumentNo[0]), 0x55);
}

// A nonzero sensor word at offset 396, whether 1 or 0x100, selects the force sensor. Zero selects
// the pressure pair. Only the chosen sensor's number is written, as "-000", and the other keeps
// its 0x55 fill.
TEST_F(HobvexHeaderTest, LoadSensorChoosesThePair) {
    struct Case {
        std::int16_t sensor;
        std::int32_t pressurePair;
        std::int32_t forceSensor;
    };
    for (const Case k : {Case{1, 0, 1}, Case{0x100, 0, 1}, Case{0, 1, 0}}) {
        Put<std::int16_t>(h.data(), 396, k.sensor);
        // The refill is needed for each case; otherwise a number written in an earlier case would
        // look like a write in this one.
        Fill(instrument, 0x55);
        ASSERT_TRUE(HobvexHeaderToInfo(h, instrument, project));
        EXPECT_EQ(instrument.pressurePair, k.pressurePair) << k.sensor;
        EXPECT_EQ(instrument.forceSensor, k.forceSensor) << k.sensor;
        const char* named = k.forceSensor ? instrument.forceSensorNo : instrument.pressureSensorNo;
        const char* other = k.forceSensor ? instrument.pressureSensorNo : instrument.forceSensorNo;
        EXPECT_STREQ(named, "-000") << k.sensor;
        EXPECT_EQ(static_cast<std::uint8_t>(other[0]), 0x55) << k.sensor;
    }
}

TEST_F(HobvexHeaderTest, RefusesDatesOutOfRangeAndChangesNothing) {
    // These cover a year before 1900, months 13 and 0, days 32 and 0, and text with NULs, spaces,
    // letters or dashes.
    const std::string refused[] = {
        "18991231", "20131301", "20130001", "20130532", "20130500", std::string("2013\0\0\0\0", 8),
        "        ", "ABCDEFGH", "2013-5-1",
    };
    for (const auto& date : refused) {
        PutText(h.data(), 46, date);
        INSTRUMENT_INFO i2;
        PROJECT_INFO p2;
        Fill(i2, 0x55);
        Fill(p2, 0x55);
        EXPECT_FALSE(HobvexHeaderToInfo(h, i2, p2)) << date;
        // The fixture's instrument and project were only filled with 0x55, never read into.
        // Matching them byte for byte proves a refused date writes nothing to either struct.
        EXPECT_EQ(std::memcmp(&i2, &instrument, sizeof i2), 0) << date;
        EXPECT_EQ(std::memcmp(&p2, &project, sizeof p2), 0) << date;
    }
}

TEST_F(HobvexHeaderTest, AcceptsDatesAtTheLimits) {
    struct Case {
        const char* text;
        std::int64_t date;
    };
    // -2209017600 is 1900-01-01 00:00 in UTC+8. 1362240000 is 2013-03-03 00:00: 2013 is not a leap
    // year, so February 31 carries three days into March.
    const Case accepted[] = {
        {"19000101", -2209017600},
        {"20131231", 1388419200},
        {"20130231", 1362240000}, // a day up to 31 is taken and carried into March
    };
    for (const auto& k : accepted) {
        PutText(h.data(), 46, k.text);
        ASSERT_TRUE(HobvexHeaderToInfo(h, instrument, project)) << k.text;
        EXPECT_EQ(instrument.testDate, k.date) << k.text;
        EXPECT_EQ(project.testDate, k.date) << k.text;
    }
}

class HobvexRecordTest : public HobvexTimeZone {
protected:
    // A record is 84 bytes: grade id at 0, loading flag at 2, day number at 4, time text at 12,
    // target load at 24, load at 28, a pressure float at 32, and twelve displacement floats from
    // 36 to 84.
    void SetUp() override {
        HobvexTimeZone::SetUp();
        r.fill(0);
        // 65535 comes back unchanged as gradeId, so the grade id is read unsigned.
        Put<std::uint16_t>(r.data(), 0, 65535);
        Put<std::int16_t>(r.data(), 2, 1);
        Put<double>(r.data(), 4, 41395.0);
        PutText(r.data(), 12, "09:30:15");
        PutText(r.data(), 20, "ZZZZ");
        Put<std::int32_t>(r.data(), 24, 500);
        Put<std::int32_t>(r.data(), 28, 498);
        Put<float>(r.data(), 32, 12.5f);
        // The 0xEE fill shows the conversion writes the fields the record does not carry:
        // pressure1 and channels 12 to 15 all come out 0.
        Fill(out, 0xEE);
    }
    std::array<std::uint8_t, 84> r{};
    RAW_RECORD out;
};

TEST_F(HobvexRecordTest, ConvertsEveryField) {
    // The reading index is not in the record bytes. The caller passes it in, and it appears
    // unchanged as readingIndex.
    HobvexRecordToRaw(r, 7, out);
    // Day 41395 maps to 2013-05-03 local, and 09:30:15 adds 34215 seconds.
    EXPECT_EQ(out.time, k20130503 + 9 * 3600 + 30 * 60 + 15);
    EXPECT_EQ(out.kind, 0);
    EXPECT_EQ(out.loading, 1);
    EXPECT_EQ(out.gradeId, 65535);
    EXPECT_EQ(out.readingIndex, 7);
    EXPECT_EQ(out.targetLoad, 500);
    EXPECT_EQ(out.load1, 498);
    // The single load field at offset 28 feeds both load1 and load2. The pressure float goes to
    // pressure2 only.
    EXPECT_EQ(out.load2, 498);
    EXPECT_EQ(out.pressure1, 0.0);
    EXPECT_EQ(out.pressure2, 12.5);
    for (int c = 12; c < 16; ++c)
        EXPECT_EQ(out.displacement[c], 0.0) << "channel " << c;
}

TEST_F(HobvexRecordTest, LoadingFlagIsTheWholeInt16) {
    struct Case {
        std::int16_t flag;
        std::int32_t loading;
    };
    // -1 and 0x100 both give loading 1, so any nonzero int16 counts as loading.
    for (const Case k : {Case{0, 0}, Case{1, 1}, Case{-1, 1}, Case{0x100, 1}}) {
        Put<std::int16_t>(r.data(), 2, k.flag);
        HobvexRecordToRaw(r, 0, out);
        EXPECT_EQ(out.loading, k.loading) << k.flag;
    }
}

TEST_F(HobvexRecordTest, DisplacementsRoundToHundredthsOfTheStoredFloat) {
    // The float's own value decides: 1.005f and 2.675f lie just below the half, while 1.125f,
    // -0.125f and 2.625f are exact halves and go away from zero like every displacement.
    const std::pair<float, double> cases[12] = {
        {1.005f, 1.00}, {2.675f, 2.67},   {-1.005f, -1.00}, {1.125f, 1.13},
        {0.015f, 0.01}, {-0.125f, -0.13}, {-0.004f, 0.0},   {123.456f, 123.46},
        {7.999f, 8.00}, {2.625f, 2.63},   {0.0f, 0.0},      {-45.678f, -45.68},
    };
    for (int c = 0; c < 12; ++c)
        Put<float>(r.data(), 36 + 4 * c, cases[c].first);
    HobvexRecordToRaw(r, 0, out);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(out.displacement[c], cases[c].second)
            << "channel " << c << ": " << cases[c].first;
        // The sign check catches -0.004f: it must round to +0.0, not -0.0, because the expected
        // value is not negative.
        EXPECT_EQ(std::signbit(out.displacement[c]), cases[c].second < 0) << "channel " << c;
    }
}

// Next returns 0 on the first call and whenever the grade id differs from the previous one, and
// otherwise one more than last time. A grade that returns after another grade starts again at 0,
// as the 1 after the 2s shows.
TEST(HobvexReadingCounterTest, CountsWithinRunsOfEqualGradeIds) {
    struct Case {
        std::vector<int> grades;
        std::vector<int> indexes;
    };
    const Case cases[] = {
        {{1, 1, 1, 2, 2, 1, 3}, {0, 1, 2, 0, 1, 0, 0}},
        {{2, 2, 2}, {0, 1, 2}},
        {{0, 1, 1, 0}, {0, 0, 1, 0}},
        {{5}, {0}},
    };
    for (const auto& k : cases) {
        HobvexReadingCounter counter;
        std::vector<int> got;
        for (int g : k.grades)
            got.push_back(counter.Next(g));
        EXPECT_EQ(got, k.indexes);
    }
}

class HobvexRecordTimeTest : public HobvexTimeZone {};

// Day 0 maps to 1900-01-01 local, as the last test shows, so 41395 lands on 2013-05-03 and
// k20130503 is the expected midnight.
TEST_F(HobvexRecordTimeTest, DayNumberOfMayFirstGivesMayThird) {
    // 41395 days after 1899-12-30 is 2013-05-01.
    EXPECT_EQ(HobvexRecordTime(41395.0, "00:00:00"), k20130503);
    EXPECT_EQ(HobvexRecordTime(41395.0, "23:59:59"), k20130503 + 86399);
}

TEST_F(HobvexRecordTimeTest, UnreadablePartsOfTheTimeCountAsZero) {
    struct Case {
        const char* text;
        std::int64_t seconds;
    };
    // Hours, minutes and seconds are read separately. An unreadable or missing part adds nothing,
    // while the parts that can be read still count.
    const Case cases[] = {
        {"ab:cd:ef", 0},
        {"", 0},
        {"12:xx:00", 12 * 3600},
        {"12:30", 12 * 3600 + 30 * 60},
        {"07:08:0x", 7 * 3600 + 8 * 60},
    };
    for (const auto& k : cases)
        EXPECT_EQ(HobvexRecordTime(41395.0, k.text), k20130503 + k.seconds) << k.text;
}

// NaN and both infinities give the same result as day 0. The huge values are checked only for
// staying defined: 9.3e18 and above exceed the int64 range of about 9.22e18, so a direct
// conversion to an integer would be undefined.
TEST_F(HobvexRecordTimeTest, NonFiniteAndAbsurdDayNumbersAreSafe) {
    const std::int64_t dayZero = HobvexRecordTime(0.0, "12:00:00");
    // -2208974400 is -2209017600, the 1900-01-01 midnight, plus 43200 seconds for the 12:00 time.
    EXPECT_EQ(dayZero, -2208974400); // 1900-01-01 12:00 local
    for (double day : {std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(HobvexRecordTime(day, "12:00:00"), dayZero) << day;
    for (double day : {1e300, -1e300, 9.3e18, -9.3e18, std::numeric_limits<double>::max()})
        (void)HobvexRecordTime(day, "12:00:00"); // must stay defined behaviour
}

} // namespace
} // namespace kpx
