// Instants as RFC 3339 text: the digits against snprintf over the years 1
// to 9999, the expanded years past 9999 and before 0, offsets and dates.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common.hpp"
#include "rfc3339.hpp"

namespace {

// The same text through the civil calendar and snprintf, for four-digit years.
std::string printf_utc(std::int64_t seconds) {
    const std::int64_t days = floor_div(seconds, SECONDS_PER_DAY_INT);
    const std::int64_t of_day = seconds - days * SECONDS_PER_DAY_INT;
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    civil_from_days(days, year, month, day);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(year), month, day,
                  static_cast<int>(of_day / 3600), static_cast<int>(of_day / 60 % 60),
                  static_cast<int>(of_day % 60));
    return text;
}

// 0001-01-01T00:00:00Z and 10000-01-01T00:00:00Z.
constexpr std::int64_t YEAR_1 = -62135596800;
constexpr std::int64_t YEAR_10000 = 253402300800;

TEST(Rfc3339, UtcAgreesWithPrintfOverFourDigitYears) {
    for (std::int64_t t = YEAR_1; t < YEAR_10000; t += SECONDS_PER_DAY_INT * 97 + 3671) {
        ASSERT_EQ(rfc3339_utc(t), printf_utc(t)) << t;
    }
}

TEST(Rfc3339, Forms) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {rfc3339_utc(0), "1970-01-01T00:00:00Z"},
        {rfc3339_utc(-1), "1969-12-31T23:59:59Z"},
        {rfc3339_utc(YEAR_10000 - 1), "9999-12-31T23:59:59Z"},
        // Past 9999: ISO 8601's expanded year, as the sky JSON has always written it.
        {rfc3339_utc(YEAR_10000 + 18 * 3600), "+10000-01-01T18:00:00Z"},
        {rfc3339_utc(YEAR_1 - 1), "0000-12-31T23:59:59Z"},
        {rfc3339_utc(YEAR_1 - 367 * SECONDS_PER_DAY_INT), "-0001-12-31T00:00:00Z"},
        {rfc3339_local(1482025080, 19800), "2016-12-18T07:08:00+05:30"},
        {rfc3339_local(1482025080, -34200), "2016-12-17T16:08:00-09:30"},
        {rfc3339_local(1482025080, 0), "2016-12-18T01:38:00+00:00"},
        {rfc3339_local(YEAR_10000 - 3600, 5400), "+10000-01-01T00:30:00+01:30"},
        {rfc3339_date(0), "1970-01-01"},
        {rfc3339_date(YEAR_10000 / SECONDS_PER_DAY_INT), "+10000-01-01"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// The furthest instants of 64 bits fit the room the writers are given.
TEST(Rfc3339, WholeDomainFits) {
    char text[RFC3339_MAX];
    for (const std::int64_t t : {INT64_MAX - 86400 * 2, INT64_MIN + 86400 * 2}) {
        const std::size_t n = write_rfc3339_local(text, t, -86400);
        EXPECT_LE(n, RFC3339_MAX);
        EXPECT_TRUE(text[0] == '+' || text[0] == '-') << std::string(text, n);
    }
}

}  // namespace
