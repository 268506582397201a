// Reports whose groups are malformed into absurd values (a 930-knot wind,
// a dew point of 222 degrees, a layer at a million feet), forecasts given
// as reports, and groups glued together: the decoder takes no such token
// (it is listed among the unparsed ones) and leaves the value unset, so that
// nothing derived from it (ceiling, flight category) sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dcdmetar.hpp"
#include "metar_derived.hpp"

namespace {

struct Decoded {
    int rc = 0;
    DecodedReport record;
    std::vector<std::string> unparsed;
};

Decoded decode(std::string_view text) {
    static DecodeTrace trace;
    Decoded d;
    d.rc = DcdMETAR(text, d.record, trace);
    for (const TokenSpan& t : trace.unparsed) d.unparsed.emplace_back(text.substr(t.offset, t.length));
    return d;
}

// A report, the token that must stay unparsed, and whether the record
// leaves the value that token would have given unset.
struct RefusedCase {
    const char* report;
    const char* token;
    bool (*unset)(const DecodedReport&);
};

const RefusedCase REFUSED_CASES[] = {
    {"KXYZ 171700Z 24012KT 9999 BKN10024/16 Q1011", "BKN10024/16",
     [](const DecodedReport& r) { return !is_set(r.cloud[0].cloud_type) && !ceiling_feet(r); }},
    {"KXYZ 171700Z 24012KT 9999 SCT10000 15/13 Q1011", "SCT10000",
     [](const DecodedReport& r) { return !is_set(r.cloud[0].cloud_type) && r.conditions.cloud_count == 0; }},
    {"KXYZ 171700Z 24012KT 9999 FEW020 28/222 Q1011", "28/222",
     [](const DecodedReport& r) { return !is_set(r.temperature) && !is_set(r.dewpoint); }},
    {"KXYZ 171700Z 24012KT 10SM FEW020 28/22 A30332", "A30332",
     [](const DecodedReport& r) { return !is_set(r.altimeter_inhg_present); }},
    {"KXYZ 171700Z 24012KT 9999 FEW020 28/22 Q0300", "Q0300",
     [](const DecodedReport& r) { return !is_set(r.altimeter_hpa_present) && !is_set(r.altimeter_hpa); }},
    {"KXYZ 171700Z 230930KT 10SM FEW020 28/22 A3001", "230930KT",
     [](const DecodedReport& r) { return !is_set(r.wind_speed) && !r.conditions.wind.reported(); }},
    {"KXYZ 171700Z 36100KT 10SM FEW020 28/22 A3001", "36100KT",
     [](const DecodedReport& r) { return !is_set(r.wind_dir) && !r.conditions.wind.reported(); }},
    {"KXYZ 171700Z 41085KT 10SM FEW020 28/22 A3001", "41085KT",
     [](const DecodedReport& r) { return !is_set(r.wind_dir) && !is_set(r.wind_speed); }},
    {"UUEE 171700Z 41085MPS 9999 FEW020 28/22 Q1001", "41085MPS",
     [](const DecodedReport& r) { return !is_set(r.wind_dir) && !r.conditions.wind.reported(); }},
    {"KXYZ 171700Z 20012KT 170V240170 10SM FEW020 28/22 A3001", "170V240170",
     [](const DecodedReport& r) { return !is_set(r.min_wind_dir) && !is_set(r.max_wind_dir); }},
    {"KXYZ 171700Z 20012KT 10SM R28L/9000FT FEW020 28/22 A3001", "R28L/9000FT",
     [](const DecodedReport& r) { return !is_set(r.rvr[0].runway_designator) && r.runway_range_count == 0; }},
    {"KXYZ 171700Z 20012KT 10SM FEW020 28/22 A3001 RMK PK WND 99999/9999", "99999/9999",
     [](const DecodedReport& r) { return !is_set(r.peak_wind_speed) && !is_set(r.peak_wind_hour); }},
    {"KXYZ 171700Z 20012KT 10SM FEW020 28/22 A3001 RMK WSHFT 9999", "9999",
     [](const DecodedReport& r) { return !is_set(r.wind_shift_hour) && !is_set(r.wind_shift_minute); }},
    // A wind that lost a digit is no visibility of 0 m; the visibility after
    // it is read.
    {"MGMM 221210Z 0000KT 9000 SCT020 28/22 Q1011", "0000KT",
     [](const DecodedReport& r) { return r.prevail_vsby_m == 9000.0f && !r.conditions.wind.reported(); }},
    // A visibility glued to weather: neither is taken.
    {"EDDF 221210Z 20005KT 7000-RA SCT020 18/12 Q1011", "7000-RA",
     [](const DecodedReport& r) { return !is_set(r.prevail_vsby_m) && !is_set(r.present_wx[0]); }},
    {"EDDF 221210Z 20005KT 1000BR SCT020 18/12 Q1011", "1000BR",
     [](const DecodedReport& r) { return !is_set(r.prevail_vsby_m) && r.conditions.weather_count == 0; }},
};

TEST(PlausibleValues, OutOfRangeTokensAreUnparsedAndLeaveTheirValuesUnset) {
    for (const RefusedCase& c : REFUSED_CASES) {
        SCOPED_TRACE(c.report);
        const Decoded d = decode(c.report);
        ASSERT_EQ(d.rc, 0);
        EXPECT_NE(std::find(d.unparsed.begin(), d.unparsed.end(), c.token), d.unparsed.end());
        EXPECT_TRUE(c.unset(d.record));
    }
}

// The ends of each range are taken.
TEST(PlausibleValues, ValuesAtTheEndsOfTheirRangesAreTaken) {
    const Decoded d = decode("KXYZ 171700Z 360250G250KT 000V360 10SM R28L/6000FT SCT999 60/M90 A3248 "
                             "RMK PK WND 360250/2359 WSHFT 2359 FROPA");
    EXPECT_TRUE(d.unparsed.empty());
    EXPECT_EQ(d.record.wind_dir, 360);
    EXPECT_EQ(d.record.wind_gust, 250);
    EXPECT_EQ(d.record.max_wind_dir, 360);
    EXPECT_EQ(d.record.rvr[0].vis_range, 6000);
    EXPECT_EQ(d.record.cloud[0].cloud_hgt_ft, 30000);  // height code 999
    EXPECT_EQ(d.record.temperature, 60);
    EXPECT_EQ(d.record.dewpoint, -90);
    EXPECT_DOUBLE_EQ(d.record.altimeter_inhg, 32.48);
    EXPECT_EQ(d.record.peak_wind_speed, 250);
    EXPECT_EQ(d.record.wind_shift_hour, 23);
}

// "M1/4SM" is less than a quarter of a mile: 402 m, not 0.
TEST(PlausibleValues, LessThanAQuarterMileIsAQuarterMile) {
    const Decoded d = decode("K6L4 171656Z AUTO 00000KT M1/4SM FG VV000 14/14 A3002");
    EXPECT_FLOAT_EQ(prevailing_miles(d.record), 0.25f);
    EXPECT_EQ(visibility_metres(d.record), 402);
    EXPECT_EQ(d.record.conditions.visibility.bound, Bound::LessThan);
}

// A forecast given as a report: refused whole, whatever follows.
TEST(PlausibleValues, AForecastIsNoReport) {
    for (const char* text : {"EGLL 171700Z 1718/1824 24012KT 9999 BKN035 TEMPO 1718/1722 SHRA",
                             "EGLL 1718/1824 24012KT 9999 BKN035", "METAR EGLL 171700Z 1718/1824 24012KT",
                             "TAF EGLL 171700Z 1718/1824 24012KT 9999 BKN035", "TAF AMD EGLL 171720Z 1718/1824",
                             "TAF"}) {
        EXPECT_EQ(decode(text).rc, DCDMETAR_FORECAST) << text;
    }
    // A report with a trend period is a report.
    EXPECT_EQ(decode("EGLL 171650Z 24012KT 9999 BKN035 15/13 Q1011 TEMPO 1718/1722 SHRA").rc, 0);
    EXPECT_EQ(decode("EGLL 1718/1824").rc, DCDMETAR_FORECAST);
    EXPECT_EQ(decode("1718/1824 EGLL").rc, 12);
}

}  // namespace
