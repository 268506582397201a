// The built-in table of test reports ("--metart").
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_cases.hpp"

namespace {

constexpr int TABLE_SIZE = 129;

int table_size() {
    int n = 0;
    while (string[n] != nullptr) ++n;
    return n;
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

TEST(TestCaseTable, KindsOfReportsAtTheirPositions) {
    ASSERT_EQ(table_size(), TABLE_SIZE);
    auto holds = [](int position, const char* part) {
        return std::strstr(string[position - 1], part) != nullptr;
    };
    // KMLB lightning remarks, with and without a final "=".
    const char* const lightning[] = {"RMK FQT LTGIG W-N", "RMK FQT LTGIG W-N", "RMK FRQ LTGIC NW", "RMK FRQ LTGCC NW"};
    for (int p = 14; p <= 17; ++p) EXPECT_TRUE(holds(p, lightning[p - 14])) << p;
    EXPECT_TRUE(holds(56, "KP88 1919Z 09001KT 14/03 RMK AO / PKWND 002/RNO 158 Z T01440034"));
    EXPECT_TRUE(holds(61, " RMRK ") && holds(64, " REMARK ") && holds(69, " REMARKS "));
    EXPECT_TRUE(holds(79, "185150/1345") && holds(79, "M26/"));
    // One long report under the identifiers APIT to GPIT, each ending in its
    // variable visibility.
    const char* const endings[] = {" VIS 1 1/2V2",     " VIS 1V2",      " VIS 1V2 1/2", " VIS 1 1/2V2 1/2",
                                   " VIS 1/2V3/4",     " VIS 3/4V2 1/2", " VIS 3/4V3"};
    for (int i = 0; i < 7; ++i) {
        const std::string text = string[116 + i];
        SCOPED_TRACE(text);
        EXPECT_EQ(text[0], "ABCDEFG"[i]);
        EXPECT_EQ(text.substr(1, 3), "PIT");
        const std::string ending = endings[i];
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
        EXPECT_EQ(text.substr(4, 120), std::string(string[116]).substr(4, 120));
    }
    // The KPIT 1935Z report with six temperature pairs.
    const char* const pairs[] = {" M18/M16 ", " M18/16 ", " 18/M16 ", " MM/M16 ", " MM/16 ", " M18/MM "};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(holds(124 + i, "KPIT 1935Z 22015G25KT 1 3/4SM R22L/2700FT TSRA -DZ FG +SNPE")) << 124 + i;
        EXPECT_TRUE(holds(124 + i, pairs[i])) << 124 + i;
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

TEST(TestCaseTable, LongestReportIsTheKlaxReport) {
    ASSERT_EQ(table_size(), TABLE_SIZE);
    std::size_t longest = 0;
    for (int i = 0; i < TABLE_SIZE; ++i) longest = std::max(longest, std::strlen(string[i]));
    EXPECT_EQ(longest, 639u);
    EXPECT_EQ(std::strlen(string[20]), 639u);
    EXPECT_EQ(std::strncmp(string[20], "METAR KLAX ", 11), 0);
}

}  // namespace
