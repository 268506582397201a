// The range of each quantity, at and just beyond its ends (and off its
// steps where it has them).
#include <gtest/gtest.h>

#include "value_ranges.hpp"

namespace {

using namespace value_ranges;

// One probe of a range: the quantity names the case in a failure, and want says whether in_range
// must take the value.
struct RangeCase {
    const char* quantity;
    ValueRange range;
    int value;
    bool want;
};

// Each range is probed at its ends and just past them. A trailing comment names the report group
// that would yield the refused value, e.g. 36100KT reads as direction 361 and A30332 as altimeter
// 30332. The case of 315 shows that in_range checks the range's step of ten as well as its ends,
// so 360 is taken but 361 and 370 are not.
const RangeCase RANGE_CASES[] = {
    {"wind direction", WIND_DIRECTION_DEG, 0, true},
    {"wind direction", WIND_DIRECTION_DEG, 360, true},
    {"wind direction", WIND_DIRECTION_DEG, 270, true},
    {"wind direction", WIND_DIRECTION_DEG, 361, false},   // 36100KT
    {"wind direction", WIND_DIRECTION_DEG, 370, false},
    {"wind direction", WIND_DIRECTION_DEG, 410, false},   // 41085KT
    {"wind direction", WIND_DIRECTION_DEG, 315, false},   // not in tens
    {"wind direction", WIND_DIRECTION_DEG, -10, false},
    {"speed (kt)", WIND_SPEED_KT, 0, true},
    {"speed (kt)", WIND_SPEED_KT, 250, true},
    {"speed (kt)", WIND_SPEED_KT, 251, false},
    {"speed (kt)", WIND_SPEED_KT, 930, false},            // 230930KT
    {"speed (m/s)", WIND_SPEED_MPS, 128, true},
    {"speed (m/s)", WIND_SPEED_MPS, 129, false},
    {"speed (km/h)", WIND_SPEED_KMH, 463, true},
    {"speed (km/h)", WIND_SPEED_KMH, 464, false},
    {"cloud height", CLOUD_HEIGHT_HUNDREDS_FT, 0, true},
    {"cloud height", CLOUD_HEIGHT_HUNDREDS_FT, 999, true},
    {"cloud height", CLOUD_HEIGHT_HUNDREDS_FT, 1000, false},   // SCT1000x
    {"cloud height", CLOUD_HEIGHT_HUNDREDS_FT, 10024, false},  // BKN10024/16
    {"temperature", TEMPERATURE_C, -90, true},
    {"temperature", TEMPERATURE_C, 60, true},
    {"temperature", TEMPERATURE_C, -91, false},
    {"temperature", TEMPERATURE_C, 61, false},
    {"temperature", TEMPERATURE_C, 222, false},           // 28/222
    {"QNH", QNH_HPA, 850, true},
    {"QNH", QNH_HPA, 1100, true},
    {"QNH", QNH_HPA, 849, false},
    {"QNH", QNH_HPA, 1101, false},
    {"altimeter (inHg)", ALTIMETER_HUNDREDTHS_INHG, 2510, true},
    {"altimeter (inHg)", ALTIMETER_HUNDREDTHS_INHG, 3248, true},
    {"altimeter (inHg)", ALTIMETER_HUNDREDTHS_INHG, 2497, false},
    {"altimeter (inHg)", ALTIMETER_HUNDREDTHS_INHG, 30332, false},  // A30332
    {"RVR (m)", RVR_M, 0, true},
    {"RVR (m)", RVR_M, 2000, true},
    {"RVR (m)", RVR_M, 2001, false},
    {"RVR (ft)", RVR_FT, 6000, true},
    {"RVR (ft)", RVR_FT, 6001, false},
    {"hour", HOUR, 0, true},
    {"hour", HOUR, 23, true},
    {"hour", HOUR, 24, false},
    {"hour", HOUR, 99, false},                            // WSHFT 9999
    {"minute", MINUTE, 59, true},
    {"minute", MINUTE, 60, false},
};

// Runs every probe without stopping at the first failure. Each message names the quantity and
// value, so several broken ranges show up in one run.
TEST(ValueRanges, EachRangeAtAndBeyondItsEnds) {
    for (const RangeCase& c : RANGE_CASES)
        EXPECT_EQ(in_range(c.value, c.range), c.want) << c.quantity << " " << c.value;
}

// wind_speed_in_range picks the range from the unit text of the group. The ends taken here (250
// KT, 128 MPS, 463 KMH) match WIND_SPEED_KT, WIND_SPEED_MPS and WIND_SPEED_KMH above.
TEST(ValueRanges, WindSpeedInTheUnitOfItsGroup) {
    EXPECT_TRUE(wind_speed_in_range(250, "KT"));
    EXPECT_FALSE(wind_speed_in_range(251, "KT"));
    EXPECT_TRUE(wind_speed_in_range(128, "MPS"));
    EXPECT_FALSE(wind_speed_in_range(129, "MPS"));
    EXPECT_TRUE(wind_speed_in_range(463, "KMH"));
    EXPECT_FALSE(wind_speed_in_range(464, "KMH"));
    // A unit other than those three refuses even a small speed of 10.
    EXPECT_FALSE(wind_speed_in_range(10, "MPH"));
}

}  // namespace
