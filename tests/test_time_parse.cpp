// The moments typed on the command line: every form taken, to the second,
// and the forms refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "rfc3339.hpp"
#include "time_parse.hpp"
#include "time_zone.hpp"

namespace {

constexpr std::int64_t REFUSED = INT64_MIN;

TEST(TimeParse, Forms) {
    const struct {
        const char* text;
        std::int64_t seconds;  // REFUSED: not taken
    } cases[] = {
        {"@1482042600", 1482042600},
        {"@0", 0},
        {"@-1", -1},
        {"@+5", 5},
        {"@253402300799", 253402300799},
        {"2016-12-18T06:30Z", 1482042600},
        {"2016-12-18T06:30:59Z", 1482042659},
        {"2016-02-29T00:00Z", 1456704000},
        {"0001-01-01T00:00:00Z", FIRST_SUPPORTED_SECOND},
        {"9999-12-31T23:59:59Z", LAST_SUPPORTED_SECOND},
        // Offsets, as RFC 3339 and `date -Iseconds` write them.
        {"2026-12-17T22:00:00-05:00", 1797562800},
        {"2026-12-17T22:00:00+00:00", 1797544800},
        {"2026-12-17T22:00:00-00:00", 1797544800},
        {"2016-12-18T12:00+05:30", 1482042600},
        {"2016-12-18T06:30:00+00:00", 1482042600},
        // Fractions are dropped, to the second that holds the instant.
        {"2026-12-17T22:00:00.000Z", 1797544800},
        {"2026-12-17T22:00:00.999999999Z", 1797544800},
        {"2026-12-17T21:59:59.5-00:00", 1797544799},
        // Lower-case letters, a space for the T.
        {"2026-12-17t22:00:00z", 1797544800},
        {"2026-12-17 22:00Z", 1797544800},
        {"2026-12-17 17:00-05:00", 1797544800},
        // A leap second: second 59 of the same minute, at 23:59:60 UTC only.
        {"2016-12-31T23:59:60Z", 1483228799},
        {"2017-01-01T05:29:60+05:30", 1483228799},
        {"2016-12-31T18:59:60.5-05:00", 1483228799},
        {"2016-12-18T06:30:60Z", REFUSED},
        {"2016-12-31T23:59:60+01:00", REFUSED},  // 22:59:60 UTC
        // The years the JSON writes past 9999 and before 1, taken when the
        // instant lies within the years 1 to 9999.
        {"+10000-01-01T04:00:00+05:30", 253402295400},
        {"+10000-01-01T00:00:00Z", REFUSED},
        {"0000-12-31T23:00:00-05:00", -62135582400},
        {"-0001-12-31T23:00:00Z", REFUSED},
        {"10000-01-01T00:00:00Z", REFUSED},     // five digits without the sign
        {"+9999-12-31T00:00:00Z", REFUSED},     // "+" with four digits
        {"+9999999999-01-01T00:00Z", REFUSED},  // no overflow
        // Outside the years 1 to 9999.
        {"@253402300800", REFUSED},
        {"@-62135596801", REFUSED},
        {"@99999999999999999999999999", REFUSED},
        {"0000-12-31T23:59Z", REFUSED},
        // No such date or time.
        {"2017-02-29T00:00Z", REFUSED},
        {"2016-04-31T00:00Z", REFUSED},
        {"2016-13-01T00:00Z", REFUSED},
        {"2016-12-18T24:00Z", REFUSED},
        {"2016-12-18T06:60Z", REFUSED},
        {"2016-12-18T06:30+24:00", REFUSED},
        {"2016-12-18T06:30+05:60", REFUSED},
        // Other forms.
        {"2016-12-18T06:30", REFUSED},  // no offset
        {"2016-12-18 06:30", REFUSED},
        {"2016-12-18", REFUSED},
        {"2016-12-18T06:30+0530", REFUSED},
        {"2016-12-18T06:30+5:30", REFUSED},
        {"2016-12-18T06:30Zx", REFUSED},
        {"2016-12-18T06:30Z ", REFUSED},
        {"2016-12-18T06:30:00.Z", REFUSED},
        {"2016-12-18T06:30.5Z", REFUSED},  // a fraction needs the seconds
        {"2016-12-18  06:30Z", REFUSED},
        {"2016-12-18x06:30Z", REFUSED},
        {"16-12-18T06:30Z", REFUSED},
        {"@", REFUSED},
        {"@-", REFUSED},
        {"@12x", REFUSED},
        {"", REFUSED},
        {"now", REFUSED},
    };
    for (const auto& c : cases) {
        std::string why;
        const std::optional<std::int64_t> t = parse_time(c.text, why);
        if (c.seconds == REFUSED) {
            EXPECT_FALSE(t.has_value()) << c.text << " read as " << *t;
            EXPECT_FALSE(why.empty()) << c.text;
        } else {
            ASSERT_TRUE(t.has_value()) << c.text << ": " << why;
            EXPECT_EQ(*t, c.seconds) << c.text;
        }
    }
}

// What is said of a refused form names what to change.
TEST(TimeParse, Reasons) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"2016-12-18 06:30", "no offset after the time: add Z for UTC, or the offset (+05:30)"},
        {"2016-12-18T06:30:60Z", "a leap second falls only at 23:59:60 UTC"},
        {"2017-02-29T00:00Z", "no such date or time"},
        {"@253402300800", "outside the years 1 to 9999"},
        {"2016-12-18", "not a time: write YYYY-MM-DDTHH:MM[:SS]Z, an offset instead of Z (+05:30), or @EPOCH_SECONDS"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(parse_time(c.text, why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
    EXPECT_TRUE(lacks_only_offset("2016-12-18 06:30"));
    EXPECT_TRUE(lacks_only_offset("2016-12-18T06:30:00.5"));
    EXPECT_FALSE(lacks_only_offset("2016-12-18 06:30Z"));
    EXPECT_FALSE(lacks_only_offset("2016-12-18"));
}

// Every time the program's JSON writes reads back as its instant: UTC and
// local times, at offsets east and west, up to the ends of the range.
TEST(TimeParse, ReadsTheProgramsOwnTimes) {
    const std::int64_t instants[] = {FIRST_SUPPORTED_SECOND, FIRST_SUPPORTED_SECOND + 86399, -1, 0, 951782400,
                                     1482042600, 4102444800, LAST_SUPPORTED_SECOND - 86400, LAST_SUPPORTED_SECOND};
    const long offsets[] = {0, 19800, -18000, 50400, -43200, 20700};
    for (const std::int64_t t : instants) {
        std::string why;
        EXPECT_EQ(parse_time(rfc3339_utc(t), why).value_or(REFUSED), t) << rfc3339_utc(t);
        for (const long offset : offsets) {
            const std::string local = rfc3339_local(t, offset);
            EXPECT_EQ(parse_time(local, why).value_or(REFUSED), t) << local << ": " << why;
        }
    }
}

}  // namespace
