// The built-in table of test reports ("--metart"): its shape (count, repeats,
// longest report, the texts fixed word for word).  What the program prints
// for each report is pinned by the end-to-end case metart_all and the
// pinned outputs of --metart; this keeps the table's own form when those
// change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_cases.hpp"

namespace {

// The number of reports before the null pointer that ends `string`, so the array holds TABLE_SIZE
// + 1 pointers and `string[TABLE_SIZE]` is the end marker.
constexpr int TABLE_SIZE = 129;

// Counts by walking `string` up to its first null pointer, so the count rests on the null end and
// not on the array's declared size. Each test asserts this count first, so its later indexing up
// to TABLE_SIZE - 1 stays inside the table.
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
    // A format with one %s for the weather group: positions 10 to 13 hold this report and differ
    // only in that group.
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
        // Turns the 1-based position into an index, e.g. position 82 reads string[81].
        EXPECT_STREQ(string[c.position - 1], c.text);
    }
    const char* const weather[] = {"-PL SHPL", "-PE SHPE", "-PE TSPL", "-PL TSPE"};
    for (int i = 0; i < 4; ++i) {
        char expected[128];
        // For i = 0 this gives the report with "-PL SHPL" after "3SM", expected at index 9,
        // position 10. The filled text is well under the 128 bytes of the buffer.
        std::snprintf(expected, sizeof expected, kcle, weather[i]);
        EXPECT_STREQ(string[9 + i], expected) << "position " << 10 + i;
    }
}

TEST(TestCaseTable, RepeatsStandAtTheirPositions) {
    ASSERT_EQ(table_size(), TABLE_SIZE);
    std::map<std::string, std::vector<int>> positions;
    // Maps each distinct text to the 1-based positions where it stands, in rising order because i
    // rises.
    for (int i = 0; i < TABLE_SIZE; ++i) positions[string[i]].push_back(i + 1);
    // The eleven repeat groups below cover 27 positions with 11 texts, so 129 - 27 + 11 = 113
    // distinct texts.
    EXPECT_EQ(positions.size(), 113u);
    std::set<std::vector<int>> repeats;
    for (const auto& [text, at] : positions) {
        // Keeps only the position lists, so the comparison does not depend on which text repeats
        // or on the map's key order.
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
        // 639 is the longest length. The check below holds every entry to it, so a longer report
        // added anywhere fails here.
        if (std::strlen(string[i]) == 639) longest.push_back(i + 1);
        EXPECT_LE(std::strlen(string[i]), 639u) << "position " << i + 1;
    }
    EXPECT_EQ(longest, (std::vector<int>{21, 55}));
    // string[20] is position 21. Its 11 compared bytes include the space after the station, so a
    // longer station name starting with KLAX would not match.
    EXPECT_EQ(std::strncmp(string[20], "METAR KLAX ", 11), 0);
}

}  // namespace
