// The built-in table of test reports ("--metart"): its shape (count, repeats,
// longest report, the texts fixed word for word), and what the decoder makes
// of the kinds of reports it holds at their positions.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dcdmetar.hpp"
#include "test_cases.hpp"

namespace {

constexpr int TABLE_SIZE = 129;

int table_size() {
    int n = 0;
    while (string[n] != nullptr) ++n;
    return n;
}

// The report at a 1-based position, decoded.
DecodedReport decoded(int position) {
    DecodedReport record;
    EXPECT_EQ(DcdMETAR(string[position - 1], record), 0) << "position " << position;
    return record;
}

TEST(TestCaseTable, HasItsSizeAndNullEnd) {
    ASSERT_EQ(table_size(), TABLE_SIZE);
    EXPECT_EQ(string[TABLE_SIZE], nullptr);
}

TEST(TestCaseTable, QuotedReportsStandAtTheirPositions) {
    ASSERT_EQ(table_size(), TABLE_SIZE);
    struct Case {
        int position;  // 1-based
        const char* text;
    };
    const char* const kcle = "METAR KCLE 091657Z COR 35021KT 3SM %s VV004 M03/M04 A2964 RMK VIS S M1/4=";
    const Case cases[] = {
        {1, "METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094"},
        {2, "KMKG 18022G29KT 3SM BR BKN018 BR 24/22 A2995 RMK A02 VIS 2"},
        {82, "KABE 281900Z NIL"},
        {83, "METAR KPIT NIL"},
        {100, "DAAT 1830Z 30010KT CAVOK 29/06 Q1019"},
        {114, "GFLL 1900Z NIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position));
        EXPECT_STREQ(string[c.position - 1], c.text);
    }
    const char* const weather[] = {"-PL SHPL", "-PE SHPE", "-PE TSPL", "-PL TSPE"};
    for (int i = 0; i < 4; ++i) {
        char expected[128];
        std::snprintf(expected, sizeof expected, kcle, weather[i]);
        EXPECT_STREQ(string[9 + i], expected) << "position " << 10 + i;
    }
}

TEST(TestCaseTable, RepeatsStandAtTheirPositions) {
    ASSERT_EQ(table_size(), TABLE_SIZE);
    std::map<std::string, std::vector<int>> positions;
    for (int i = 0; i < TABLE_SIZE; ++i) positions[string[i]].push_back(i + 1);
    EXPECT_EQ(positions.size(), 113u);
    std::set<std::vector<int>> repeats;
    for (const auto& [text, at] : positions) {
        if (at.size() > 1) repeats.insert(at);
    }
    const std::set<std::vector<int>> expected = {
        {19, 30, 49}, {21, 55},  {22, 35, 124}, {24, 125}, {26, 39, 51}, {28, 43, 129},
        {32, 126},    {37, 127}, {46, 128},     {60, 66, 72}, {80, 90},
    };
    EXPECT_EQ(repeats, expected);
}

TEST(TestCaseTable, LongestReportIsTheKlaxReportAt21And55) {
    ASSERT_EQ(table_size(), TABLE_SIZE);
    std::vector<int> longest;
    for (int i = 0; i < TABLE_SIZE; ++i) {
        if (std::strlen(string[i]) == 639) longest.push_back(i + 1);
        EXPECT_LE(std::strlen(string[i]), 639u) << "position " << i + 1;
    }
    EXPECT_EQ(longest, (std::vector<int>{21, 55}));
    EXPECT_EQ(std::strncmp(string[20], "METAR KLAX ", 11), 0);
}

// ---- The kinds of reports, as the decoder reads them --------------------------------

// Position 21 carries nearly every body and remark group.
TEST(TestCaseKinds, KlaxReportCarriesTheBodyAndRemarkGroups) {
    const DecodedReport r = decoded(21);
    // Body.
    EXPECT_TRUE(is_set(r.corrected_report));
    EXPECT_EQ(r.wind_gust, 22);
    EXPECT_EQ(r.min_wind_dir, 220);
    EXPECT_FLOAT_EQ(r.prevail_vsby_sm, 1.5f);
    EXPECT_STREQ(r.rvr[3].runway_designator, "07");
    EXPECT_STREQ(r.present_wx[3], "BR");
    EXPECT_STREQ(r.part_obscur_amt[0], "FEW000");
    EXPECT_STREQ(r.cloud[2].cloud_type, "OVC");
    EXPECT_EQ(r.dewpoint, 13);
    // Remarks.
    EXPECT_STREQ(r.auto_indicator, "AO2");
    EXPECT_STREQ(r.tornadic_type, "TORNADO");
    EXPECT_EQ(r.peak_wind_speed, 35);
    EXPECT_TRUE(is_set(r.fropa));
    EXPECT_FLOAT_EQ(r.tower_vsby, 1.5f);
    EXPECT_FLOAT_EQ(r.max_vrbl_vsby, 2.0f);
    EXPECT_STREQ(r.vsby_2nd_site_loc, "RMY24");
    EXPECT_TRUE(is_set(r.ltg_ocnl) && is_set(r.ltg_ca) && is_set(r.ltg_dsnt));
    EXPECT_STREQ(r.ts_movement, "E");
    EXPECT_STREQ(r.recent_wx[1].phenomenon, "SN");
    EXPECT_STREQ(r.part_obscur_phenom[0], "BR");
    EXPECT_FLOAT_EQ(r.slp_hpa, 1013.2f);
    EXPECT_FLOAT_EQ(r.hail_size, 1.75f);
    EXPECT_STREQ(r.virga_dir, "SW");
    EXPECT_EQ(r.snow_depth, 21);
    EXPECT_FLOAT_EQ(r.min_temp_24hr, 12.2f);
    EXPECT_TRUE(is_set(r.chino) && is_set(r.visno) && is_set(r.dollar_sign));
    EXPECT_EQ(r.dvr.max_vis_range, 1600);
}

TEST(TestCaseKinds, PresentWeatherPairsOfTheKcleReports) {
    const char* const pairs[][2] = {{"-PL", "SHPL"}, {"-PE", "SHPE"}, {"-PE", "TSPL"}, {"-PL", "TSPE"}};
    for (int i = 0; i < 4; ++i) {
        const DecodedReport r = decoded(10 + i);
        EXPECT_STREQ(r.present_wx[0], pairs[i][0]) << "position " << 10 + i;
        EXPECT_STREQ(r.present_wx[1], pairs[i][1]) << "position " << 10 + i;
        EXPECT_FALSE(is_set(r.present_wx[2])) << "position " << 10 + i;
    }
}

TEST(TestCaseKinds, KmlbLightningRemarks) {
    // "FQT LTGIG W-N" (14, 15) is no lightning group the decoder knows.
    for (const int p : {14, 15}) {
        const DecodedReport r = decoded(p);
        EXPECT_FALSE(is_set(r.ltg_frq) || is_set(r.ltg_ic) || is_set(r.ltg_dir)) << "position " << p;
    }
    // "FRQ LTGIC NW" and "FRQ LTGCC NW=": the final "=" spoils the direction.
    const DecodedReport in_cloud = decoded(16);
    EXPECT_TRUE(is_set(in_cloud.ltg_frq) && is_set(in_cloud.ltg_ic));
    EXPECT_STREQ(in_cloud.ltg_dir, "NW");
    const DecodedReport cloud_cloud = decoded(17);
    EXPECT_TRUE(is_set(cloud_cloud.ltg_frq) && is_set(cloud_cloud.ltg_cc));
    EXPECT_FALSE(is_set(cloud_cloud.ltg_dir));
}

TEST(TestCaseKinds, DamagedAndMisspeltRemarks) {
    // "AO / PKWND 002/RNO": neither a station type nor a peak wind.
    const DecodedReport kp88 = decoded(56);
    EXPECT_FALSE(is_set(kp88.auto_indicator));
    EXPECT_FALSE(is_set(kp88.peak_wind_dir));
    EXPECT_FLOAT_EQ(kp88.temp_tenths, 14.4f);
    // "RMRK", "REMARK" and "REMARKS" do not open the remarks.
    for (const int p : {61, 64, 69}) {
        const DecodedReport r = decoded(p);
        EXPECT_FALSE(is_set(r.auto_indicator) || is_set(r.slp_hpa) || is_set(r.temp_tenths)) << "position " << p;
        EXPECT_TRUE(is_set(r.temperature)) << "position " << p;
    }
    // "M26/" (missing dew point) and the peak wind "185150/1345".
    const DecodedReport kgfi = decoded(79);
    EXPECT_EQ(kgfi.temperature, -26);
    EXPECT_FALSE(is_set(kgfi.dewpoint));
    EXPECT_EQ(kgfi.peak_wind_dir, 185);
    EXPECT_EQ(kgfi.peak_wind_speed, 150);
    EXPECT_EQ(kgfi.peak_wind_hour, 13);
    EXPECT_EQ(kgfi.peak_wind_minute, 45);
}

TEST(TestCaseKinds, NilAndInternationalReports) {
    for (const int p : {82, 83, 114}) {
        const DecodedReport r = decoded(p);
        EXPECT_TRUE(is_set(r.nil_report)) << "position " << p;
        EXPECT_FALSE(is_set(r.temperature)) << "position " << p;
    }
    const DecodedReport daat = decoded(100);
    EXPECT_TRUE(is_set(daat.cavok));
    EXPECT_TRUE(is_set(daat.altimeter_hpa_present));
    EXPECT_EQ(daat.altimeter_hpa, 1019);
}

// Positions 117-123: the same long report under APIT to GPIT, each ending in
// its variable visibility.  A bound whose optional fraction token could
// follow is left unset at the very end of the report.
TEST(TestCaseKinds, VariableVisibilityEndings) {
    struct Case {
        const char* ending;
        float min, max;
    };
    const Case cases[] = {
        {"VIS 1 1/2V2", 1.5f, UNSET_FLOAT},   {"VIS 1V2", 1.0f, UNSET_FLOAT},
        {"VIS 1V2 1/2", 1.0f, 2.5f},          {"VIS 1 1/2V2 1/2", 1.5f, 2.5f},
        {"VIS 1/2V3/4", 0.5f, 0.75f},         {"VIS 3/4V2 1/2", 0.75f, 2.5f},
        {"VIS 3/4V3", UNSET_FLOAT, UNSET_FLOAT},
    };
    for (int i = 0; i < 7; ++i) {
        const int p = 117 + i;
        SCOPED_TRACE("position " + std::to_string(p) + ": " + cases[i].ending);
        const std::string text = string[p - 1];
        EXPECT_EQ(text.substr(text.size() - std::strlen(cases[i].ending)), cases[i].ending);
        const DecodedReport r = decoded(p);
        EXPECT_EQ(std::string(r.station_id), std::string(1, "ABCDEFG"[i]) + "PIT");
        EXPECT_EQ(r.min_vrbl_vsby, cases[i].min);
        EXPECT_EQ(r.max_vrbl_vsby, cases[i].max);
    }
}

// Positions 124-129: the KPIT 1935Z report with six temperature pairs.
TEST(TestCaseKinds, TemperaturePairs) {
    const int pairs[][2] = {{-18, -16}, {-18, 16}, {18, -16}, {UNSET_INT, -16}, {UNSET_INT, 16}, {-18, UNSET_INT}};
    for (int i = 0; i < 6; ++i) {
        const DecodedReport r = decoded(124 + i);
        EXPECT_STREQ(r.station_id, "KPIT") << "position " << 124 + i;
        EXPECT_EQ(r.temperature, pairs[i][0]) << "position " << 124 + i;
        EXPECT_EQ(r.dewpoint, pairs[i][1]) << "position " << 124 + i;
    }
}

}  // namespace
