// Offsets of fixed and named zones, the zone names taken from the command
// line, and the "--now" forms.

#include <gtest/gtest.h>

#include <string>

#include "time_zone.hpp"

namespace {

TEST(TimeZone, FixedOffsetsAndTheirNames) {
    const struct {
        double hours;
        long seconds;
        const char* name;
    } cases[] = {
        {0.0, 0, "UTC"},       {-0.0, 0, "UTC"},      {5.0, 18000, "+05"},
        {5.5, 19800, "+0530"}, {-9.5, -34200, "-0930"}, {13.75, 49500, "+1345"},
        {-3.5, -12600, "-0330"}, {24.0, 86400, "+24"}, {1.0 / 3600.0, 1, "+000001"},
    };
    for (const auto& c : cases) {
        const LocalOffset o = offset_at(Zone{c.hours, ""}, 1482042600);
        EXPECT_EQ(o.hours, c.hours);
        EXPECT_EQ(o.seconds, c.seconds) << c.hours;
        EXPECT_STREQ(o.name, c.name) << c.hours;
        EXPECT_EQ(o.is_dst, 0);
    }
}

TEST(TimeZone, NamedZoneOffsetAtAnInstant) {
    const Zone berlin{5.5, "Europe/Berlin"};
    const struct {
        std::int64_t at;
        long seconds;
        const char* name;
        int dst;
    } cases[] = {
        {1484481600, 3600, "CET", 0},    // 2017-01-15 12:00 UTC
        {1500120000, 7200, "CEST", 1},   // 2017-07-15 12:00 UTC
        {1490489999, 3600, "CET", 0},    // 2017-03-26 00:59:59 UTC: still CET
        {1490490000, 7200, "CEST", 1},   // 01:00:00 UTC: the change
        {2222121600, 7200, "CEST", 1},   // 2040-06-01, beyond a 32-bit time_t
        {-2524521600, 3208, "LMT", 0},   // 1890-01-01: local mean time, +0:53:28
    };
    for (const auto& c : cases) {
        const LocalOffset o = offset_at(berlin, c.at);
        EXPECT_EQ(o.seconds, c.seconds) << c.at;
        EXPECT_STREQ(o.name, c.name) << c.at;
        EXPECT_EQ(o.is_dst, c.dst) << c.at;
        EXPECT_DOUBLE_EQ(o.hours, c.seconds / 3600.0);
    }
    // Lord Howe Island keeps half an hour of summer time.
    EXPECT_EQ(offset_at(Zone{0.0, "Australia/Lord_Howe"}, 1482042600).seconds, 39600);
    EXPECT_EQ(offset_at(Zone{0.0, "Australia/Lord_Howe"}, 1500120000).seconds, 37800);
}

TEST(TimeZone, OffsetAtLocalNoonOfADate) {
    const Zone berlin{0.0, "Europe/Berlin"};
    EXPECT_EQ(offset_at_local_noon(berlin, 2017, 3, 25).seconds, 3600);
    EXPECT_EQ(offset_at_local_noon(berlin, 2017, 3, 26).seconds, 7200);  // changed at 02:00
    EXPECT_EQ(offset_at_local_noon(berlin, 2017, 10, 29).seconds, 3600);
    EXPECT_EQ(offset_at_local_noon(berlin, 2017, 10, 28).seconds, 7200);
    EXPECT_EQ(offset_at_local_noon(berlin, 2016, 13, 1).seconds, 3600);  // January 2017
    // A fixed zone is its offset on every date.
    EXPECT_EQ(offset_at_local_noon(Zone{-3.5, ""}, 2017, 7, 1).seconds, -12600);
}

TEST(TimeZone, OnlyNamesInsideTheDatabaseAreKnown) {
    const struct {
        const char* name;
        bool known;
    } cases[] = {
        {"Europe/Berlin", true},
        {"UTC", true},
        {"America/Argentina/Buenos_Aires", true},
        {"Etc/GMT+5", true},
        {"Mars/Olympus_Mons", false},
        {"", false},
        {"/usr/share/zoneinfo/Europe/Berlin", false},  // no absolute paths
        {"../zoneinfo/Europe/Berlin", false},          // no ".."
        {"Europe/../Europe/Berlin", false},
        {"Europe//Berlin", false},
        {"Europe/Berlin/", false},
        {"./UTC", false},
        {"Europe", false},                             // a directory
        {"zone.tab", false},                           // not a zone file
        {"Europe/Berlin\n", false},
        {"Europe/Berlin;rm", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_known_zone(c.name), c.known) << c.name;
}

TEST(TimeZone, PresentMomentForms) {
    const struct {
        const char* text;
        bool taken;
        std::int64_t seconds;
    } cases[] = {
        {"@1482042600", true, 1482042600},
        {"@0", true, 0},
        {"@-1", true, -1},
        {"@+5", true, 5},
        {"2016-12-18T06:30Z", true, 1482042600},
        {"2016-12-18T06:30:59Z", true, 1482042659},
        {"2016-02-29T00:00Z", true, 1456704000},
        {"0001-01-01T00:00:00Z", true, -62135596800},
        {"9999-12-31T23:59:59Z", true, 253402300799},
        {"@253402300799", true, 253402300799},
        {"@253402300800", false, 0},             // the year 10000
        {"@-62135596801", false, 0},             // the year 0
        {"@99999999999999999999999999", false, 0},
        {"0000-12-31T23:59Z", false, 0},
        {"2017-02-29T00:00Z", false, 0},         // not a leap year
        {"2016-04-31T00:00Z", false, 0},
        {"2016-13-01T00:00Z", false, 0},
        {"2016-12-18T24:00Z", false, 0},
        {"2016-12-18T06:60Z", false, 0},
        {"2016-12-18T06:30:60Z", false, 0},
        {"2016-12-18T06:30", false, 0},          // no zone letter
        {"2016-12-18T06:30+05:30", false, 0},
        {"2016-12-18 06:30Z", false, 0},
        {"2016-12-18T06:30Zx", false, 0},
        {"16-12-18T06:30Z", false, 0},
        {"@", false, 0},
        {"@12x", false, 0},
        {"", false, 0},
        {"now", false, 0},
    };
    for (const auto& c : cases) {
        std::string why;
        const std::optional<std::int64_t> t = parse_now(c.text, why);
        EXPECT_EQ(t.has_value(), c.taken) << c.text;
        if (t) {
            EXPECT_EQ(*t, c.seconds) << c.text;
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace
