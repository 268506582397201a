// What is said about arguments not understood as they were meant: the
// numbers that the advice computes (the degrees of a coordinate however it
// is marked, the hours of an offset in hours and minutes, the number meant
// by a whole number with something after it) and the option names found
// close to a mistyped one.  The command lines themselves, with what the
// program prints, are the table "word" of tests/e2e/cases.cmake.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "argument_advice.hpp"

namespace {

TEST(ArgumentAdvice, PlainNumber) {
    EXPECT_EQ(plain_number(28.6), "28.6");
    EXPECT_EQ(plain_number(28.0 + 36.0 / 60.0 + 30.0 / 3600.0), "28.608333");
    EXPECT_EQ(plain_number(-3.0), "-3");
    EXPECT_EQ(plain_number(-0.0000001), "0");
    EXPECT_EQ(plain_number(1000.0), "1000");
}

TEST(ArgumentAdvice, CoordinatesAsMeant) {
    const struct {
        const char* arg;
        double degrees;
        const char* written;
        bool plain_but_comma;
    } cases[] = {
        {"28.6°N", 28.6, "28.6N", false},
        {"28.6\xB0N", 28.6, "28.6N", false},  // the Latin-1 degree sign
        {"28.6ºN", 28.6, "28.6N", false},      // the masculine ordinal for it
        {"28,6N", 28.6, "28.6N", true},
        {"28,6°n", 28.6, "28.6n", false},
        {"28.6 N", 28.6, "28.6N", false},
        {"N28.6", 28.6, "28.6N", false},
        {"E 77.2", 77.2, "77.2E", false},
        {"28°36'N", 28.6, "28.6N", false},
        {"28°36′30″N", 28.0 + 36.0 / 60.0 + 30.0 / 3600.0, "28.608333N", false},
        {"28:36N", 28.6, "28.6N", false},
        {"28 36.5 N", 28.0 + 36.5 / 60.0, "28.608333N", false},
        {"-33°54'S", -33.9, "-33.9S", false},
        {"151.2W", 151.2, "151.2W", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        const std::optional<CoordinateText> t = read_coordinate_text(c.arg);
        ASSERT_TRUE(t.has_value());
        EXPECT_DOUBLE_EQ(t->degrees, c.degrees);
        EXPECT_EQ(written_form(*t), c.written);
        EXPECT_EQ(t->plain_but_comma, c.plain_but_comma);
    }
    // Not coordinates: no letter, no number, a letter on both sides, a
    // fraction before minutes, 60 minutes, three marks' worth of parts and
    // more, other characters.
    for (const char* arg : {"28.6", "N", "NE", "S33.9S", "28.5°30'N", "28°60'N", "1°2'3\"4N", "28.6xN",
                            "Delhi", "12.5.3N", "1e3N", ""}) {
        EXPECT_FALSE(read_coordinate_text(arg).has_value()) << arg;
    }
}

TEST(ArgumentAdvice, CoordinateAdvice) {
    EXPECT_EQ(untaken_coordinate_advice("28.6°N"), "write 28.6N");
    EXPECT_EQ(untaken_coordinate_advice("28,6N"), "use a full stop");
    EXPECT_EQ(untaken_coordinate_advice("W151,2"), "write 151.2W");
    EXPECT_EQ(untaken_coordinate_advice("Delhi"), std::nullopt);
    // The east rule reads the number the argument begins with.
    EXPECT_EQ(east_reading_advice("77,2E", 77.0), "read as 77E; write 77.2E");
    EXPECT_EQ(east_reading_advice("77°12'e", 77.0), "read as 77e; write 77.2e");
    EXPECT_EQ(east_reading_advice("77.2°E", 77.2), std::nullopt);
    EXPECT_EQ(east_reading_advice("77.2 e", 77.2), std::nullopt);
    EXPECT_EQ(east_reading_advice("77.2E", 77.2), std::nullopt);
    EXPECT_EQ(east_reading_advice("0x1p2E", 4.0), std::nullopt);  // no coordinate as a reader writes one
}

TEST(ArgumentAdvice, BareNumbers) {
    for (const char* arg : {"28.6", "-33.9", "+5", "28,6", ".5", " 7 "}) EXPECT_TRUE(is_bare_number(arg)) << arg;
    for (const char* arg : {"28.6N", "1e3", "-", "", "5:30", "2016-12-18"}) EXPECT_FALSE(is_bare_number(arg)) << arg;
}

TEST(ArgumentAdvice, Offsets) {
    const struct {
        const char* value;
        double read;  // as atof reads it
        std::optional<std::string> advice;
    } cases[] = {
        {"5.5", 5.5, std::nullopt},
        {"-3.5", -3.5, std::nullopt},
        {"5.5E", 5.5, std::nullopt},  // also a longitude: the passes do that on purpose
        {"5:00", 5.0, std::nullopt},  // read as meant
        {"UTC", 0.0, std::nullopt},
        {"gmt", 0.0, std::nullopt},
        {"Z", 0.0, std::nullopt},
        {"5:30", 5.0, "read as 5 hours; write 5.5"},
        {"+05:30", 5.0, "read as 5 hours; write 5.5"},
        {"-3:30", -3.0, "read as -3 hours; write -3.5"},
        {"1:30", 1.0, "read as 1 hour; write 1.5"},
        {"5:45:36", 5.0, "read as 5 hours; write 5.76"},
        {"5h30", 5.0, "read as 5 hours; write 5.5"},
        {"5,5", 5.0, "read as 5 hours; write 5.5"},
        {"-9,75", -9.0, "read as -9 hours; write -9.75"},
        {"UTC+5:30", 0.0, "read as 0 hours; write 5.5"},
        {"GMT-3", 0.0, "read as 0 hours; write -3"},
        {"CET", 0.0, "-t takes hours east of UTC; for a named zone use --tz"},
        {"Europe/Berlin", 0.0, "-t takes hours east of UTC; for a named zone use --tz"},
        {"", 0.0, "-t takes hours east of UTC; for a named zone use --tz"},
        {"5:3", 5.0, std::nullopt},   // no minutes as a clock writes them
        {"5:75", 5.0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(offset_advice(c.value, c.read), c.advice) << c.value;
}

TEST(ArgumentAdvice, WholeNumbers) {
    const struct {
        const char* value;
        long long read;  // as atoi reads it
        bool month;
        std::optional<std::string> advice;
    } cases[] = {
        {"2016", 2016, false, std::nullopt},
        {" -7 ", -7, false, std::nullopt},
        {"+12", 12, true, std::nullopt},
        {"99999999999999999999", 2147483647, false, std::nullopt},  // held at the limit, said later if at all
        {"2016.0", 2016, false, std::nullopt},
        {"20 16", 20, false, "read as 20; write 2016"},
        {"2,016", 2, false, "read as 2; write 2016"},
        {"1'000", 1, false, "read as 1; write 1000"},
        {"1e3", 1, false, "read as 1; write 1000"},
        {"0x10", 0, false, "read as 0; write 16"},
        {"1.5", 1, false, "read as 1; write a whole number"},
        {"1e10", 1, false, "read as 1; write 10000000000"},
        {"1e300", 1, false, "read as 1; write digits only"},
        {"1O", 1, false, "read as 1; write digits only"},
        {"12th", 12, false, "read as 12; write digits only"},
        {"abc", 0, false, "not a whole number, read as 0"},
        {"", 0, false, "not a whole number, read as 0"},
        {"Dec", 0, true, "read as 0; write 12"},
        {"sept.", 0, true, "read as 0; write 9"},
        {"MAY", 0, true, "read as 0; write 5"},
        {"Ma", 0, true, "not a whole number, read as 0"},
        {"Dec", 0, false, "not a whole number, read as 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(whole_number_advice(c.value, c.read, c.month), c.advice) << c.value;
}

TEST(ArgumentAdvice, ClosestOptions) {
    const std::vector<OptionName> options = {
        {"-y", true},       {"-m", true},         {"-t", true},     {"--metar", true},
        {"--metarwx", true}, {"--metart", false}, {"--tz", true},   {"--now", true},
        {"--json", false},  {"--metar-file", true}, {"-h", false}, {"--help", false},
    };
    const auto closest = [&](const char* typed) {
        const std::vector<std::string_view> names = closest_options(typed, options);
        return std::vector<std::string>(names.begin(), names.end());
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(closest("--metarx"), Names{"--metar"});  // the name it begins with
    EXPECT_EQ(closest("--jsno"), Names{"--json"});     // two letters swapped
    EXPECT_EQ(closest("-JSON"), Names{"--json"});
    EXPECT_EQ(closest("--Y"), Names{"-y"});
    EXPECT_EQ(closest("--metar_file"), Names{"--metar-file"});
    EXPECT_EQ(closest("--hlep"), Names{"--help"});
    EXPECT_EQ(closest("--metrt"), Names{"--metart"});
    EXPECT_EQ(closest("--metarw"), (Names{"--metar", "--metarwx"}));  // not --metart, also 1 away
    EXPECT_EQ(closest("-x"), Names{});     // one letter from every short option: none
    EXPECT_EQ(closest("--zone"), Names{});
    EXPECT_EQ(closest("--"), Names{});
    EXPECT_EQ(closest(std::string(200, 'j').c_str()), Names{});

    EXPECT_EQ(unknown_option_advice("--metarx", options).what, "unknown option (did you mean --metar?)");
    EXPECT_TRUE(unknown_option_advice("--metarx", options).value_follows);
    EXPECT_FALSE(unknown_option_advice("--jsno", options).value_follows);
    EXPECT_EQ(unknown_option_advice("\xE2\x80\x94json", options).what, "unknown option (did you mean --json?)");
    EXPECT_EQ(unknown_option_advice("\xE2\x88\x92t", options).what, "unknown option (did you mean -t?)");
    EXPECT_EQ(unknown_option_advice("--now=@0", options).what, "unknown option (did you mean --now @0?)");
    EXPECT_FALSE(unknown_option_advice("--now=@0", options).value_follows);
    EXPECT_EQ(unknown_option_advice("--json=1", options).what, "unknown option (did you mean --json?)");
    EXPECT_EQ(unknown_option_advice("-t5.5", options).what, "unknown option (did you mean -t 5.5?)");
    EXPECT_EQ(unknown_option_advice("-tz", options).what, "unknown option (did you mean --tz?)");
    EXPECT_EQ(unknown_option_advice("-x", options).what, "unknown option (--help lists the options)");
}

TEST(ArgumentAdvice, OptionLikeArguments) {
    for (const char* arg : {"-x", "--metarx", "--", "-?", "\xE2\x80\x94json", "\xE2\x80\x93tz", "-Y"}) {
        EXPECT_TRUE(looks_like_option(arg)) << arg;
    }
    for (const char* arg : {"-", "-3.5", "-10S", "-.5", "", "28.6N", "%H", "-%H"}) {
        EXPECT_FALSE(looks_like_option(arg)) << arg;
    }
}

// A zone's name that is an offset: the -t that means it, and the Etc zone
// of the opposite sign where the database has one.
TEST(ArgumentAdvice, OffsetsWrittenAsZones) {
    const struct {
        const char* name;
        const char* advice;  // null: none
    } cases[] = {
        {"GMT+1", "unknown time zone: for 1 hour east of UTC write -t 1 or --tz Etc/GMT-1 (POSIX zones count "
                  "hours west of UTC, with the sign inverted: Etc/GMT+1 is 1 hour west)"},
        {"utc-5", "unknown time zone: for 5 hours west of UTC write -t -5 or --tz Etc/GMT+5 (POSIX zones count "
                  "hours west of UTC, with the sign inverted: Etc/GMT-5 is 5 hours east)"},
        {"UTC+14", "unknown time zone: for 14 hours east of UTC write -t 14 or --tz Etc/GMT-14 (POSIX zones "
                   "count hours west of UTC, with the sign inverted: Etc/GMT+14 is 14 hours west)"},
        {"UT-13", "unknown time zone: for 13 hours west of UTC write -t -13"},  // no Etc/GMT+13
        {"UTC+5:30", "unknown time zone: for 5.5 hours east of UTC write -t 5.5"},
        {"GMT+0545", "unknown time zone: for 5.75 hours east of UTC write -t 5.75"},
        {"GMT+15", nullptr},
        {"GMT+1x", nullptr},
        {"GMT", nullptr},
        {"Europe/Berlin", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> advice = utc_offset_zone_advice(c.name);
        EXPECT_EQ(advice.value_or("(none)"), c.advice ? c.advice : "(none)") << c.name;
    }
}

TEST(ArgumentAdvice, ZoneAbbreviations) {
    EXPECT_EQ(abbreviation_zones("PST"), (std::vector<std::string>{"America/Los_Angeles", "America/Vancouver"}));
    EXPECT_EQ(abbreviation_zones("bst"), (std::vector<std::string>{"Europe/London"}));
    EXPECT_EQ(abbreviation_zones("CEST").front(), "Europe/Paris");
    EXPECT_TRUE(abbreviation_zones("Berlin").empty());
    EXPECT_TRUE(abbreviation_zones("").empty());
}

}  // namespace
