// Calendar conversions and the lunar phase model.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common.hpp"
#include "main.hpp"
#include "time_zone.hpp"

namespace {

constexpr double EXACT = 1e-9;               // days
constexpr double PHASE_TOLERANCE_DAYS = 1e-4; // the published figures carry four decimals

std::tm broken_down(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST_F(CalendarTest, JulianDateOfCalendarDate) {
    EXPECT_NEAR(get_julian_date(2000, 1, 1, 12.0), 2451545.0, EXACT);
    EXPECT_NEAR(get_julian_date(2016, 12, 18, 0.0), 2457740.5, EXACT);
    EXPECT_NEAR(get_julian_date(2016, 12, 18, 0.0) - JD_MINUS_MJD, 57740.0, EXACT);
    // A day beyond the month's end continues the count.
    EXPECT_EQ(get_julian_date(2016, 12, 32, 0.0), get_julian_date(2017, 1, 1, 0.0));
    EXPECT_NEAR(get_julian_date(2017, 1, 1, 0.0), 2457754.5, EXACT);
    // Before March 1900 the sign term of the formula flips.
    EXPECT_NEAR(get_julian_date(1900, 1, 1, 0.0), 2415020.5, EXACT);
    // Month 13 is January of the next year, day 0 the last of the month before.
    EXPECT_EQ(get_julian_date(2016, 13, 5, 0.0), get_julian_date(2017, 1, 5, 0.0));
    EXPECT_EQ(get_julian_date(2017, 3, 0, 0.0), get_julian_date(2017, 2, 28, 0.0));
}

// The short calendar formula, as published, for the dates where it holds.
double short_formula_julian_date(int y, int m, int d) {
    const int a = (m + 9) / 12;
    const double b = std::trunc(7.0 * (y + a) / 4.0);
    const int q = (275 * m) / 9;
    const double j = (367.0 * y - b) + q + d + 1721013.5;
    const double e = (100.0 * y + m) - 190002.5;
    return j - 0.5 * (e / std::fabs(e)) + 0.5;
}

TEST_F(CalendarTest, JulianDateIsTheShortFormulaWhereThatHoldsAndGregorianEverywhere) {
    // Bit for bit the formula's value on every day from March 1800 to
    // February 2100, so no report of those years changes.
    int checked = 0;
    for (int y = 1800; y <= 2100; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if ((y == 1800 && m < 3) || (y == 2100 && m > 2)) continue;
            for (int d = 1; d <= 31; ++d) {
                ASSERT_EQ(get_julian_date(y, m, d, 0.0), short_formula_julian_date(y, m, d))
                    << y << "-" << m << "-" << d;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100000);
    // Outside it the formula knows no century rule; the Gregorian count does.
    EXPECT_EQ(get_julian_date(2100, 3, 1, 0.0) - get_julian_date(2100, 2, 28, 0.0), 1.0);
    EXPECT_EQ(get_julian_date(1700, 3, 1, 0.0) - get_julian_date(1700, 2, 28, 0.0), 1.0);
    EXPECT_EQ(get_julian_date(2000, 3, 1, 0.0) - get_julian_date(2000, 2, 28, 0.0), 2.0);
    EXPECT_NEAR(get_julian_date(1582, 10, 15, 0.0), 2299160.5, EXACT);  // first Gregorian day
    EXPECT_NEAR(get_julian_date(9999, 12, 31, 0.0), 5373483.5, EXACT);
    EXPECT_NEAR(get_julian_date(1, 1, 1, 0.0), 1721425.5, EXACT);
    // No int overflows on the way, whatever the arguments.
    EXPECT_TRUE(std::isfinite(get_julian_date(2147483647, 2147483647, 2147483647, 0.0)));
    EXPECT_TRUE(std::isfinite(get_julian_date(-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 0.0)));
}

TEST(CivilCalendar, DayCountsAndDatesAreInverse) {
    EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
    EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
    EXPECT_EQ(days_from_civil(1, 1, 1), -719162);
    EXPECT_EQ(days_from_date(2016, 14, 1), days_from_civil(2017, 2, 1));
    EXPECT_EQ(days_from_date(2016, 0, 31), days_from_civil(2015, 12, 31));
    EXPECT_EQ(days_from_date(2016, -11, 1), days_from_civil(2015, 1, 1));
    for (std::int64_t days = -1000000; days <= 3000000; days += 17) {
        std::int64_t y = 0;
        int m = 0;
        int d = 0;
        civil_from_days(days, y, m, d);
        ASSERT_EQ(days_from_civil(y, m, d), days) << days;
        ASSERT_TRUE(m >= 1 && m <= 12 && d >= 1 && d <= 31) << days;
    }
}

TEST_F(CalendarTest, DayNumberAndJulianDateOfBrokenDownTime) {
    EXPECT_EQ(jdate(broken_down(2000, 1, 1, 0, 0, 0)), 2451545);
    EXPECT_EQ(jdate(broken_down(2016, 2, 29, 23, 59, 59)), 2457448);
    EXPECT_NEAR(jtime(broken_down(2000, 1, 1, 0, 0, 0)), 2451544.5, EXACT);
    EXPECT_NEAR(jtime(broken_down(2016, 12, 18, 6, 0, 0)), 2457740.75, EXACT);
}

TEST_F(CalendarTest, CivilDateAndTimeOfJulianDate) {
    struct Case { double jd; double tzd; int y, m, d, hh, mm, ss; };
    const Case cases[] = {
        {2451544.4, 0.0, 1999, 12, 31, 21, 35, 59},   // 21:36 UT less the truncated second
        {2451544.5, 0.0, 2000, 1, 1, 0, 0, 0},
        {2451545.25, 0.0, 2000, 1, 1, 18, 0, 0},
        {2451545.25, 5.5 / 24.0, 2000, 1, 1, 23, 29, 59},  // truncation: one second early
        {2457722.0136, 5.5 / 24.0, 2016, 11, 29, 17, 49, 35},
        {2457754.49, -5.0 / 24.0, 2016, 12, 31, 18, 45, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "jd " << c.jd << " tzd " << c.tzd);
        int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
        jhms(c.jd, c.tzd, y, m, d, hh, mm, ss);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(hh, c.hh);
        EXPECT_EQ(mm, c.mm);
        EXPECT_EQ(ss, c.ss);
        int y2 = 0, m2 = 0, d2 = 0;
        jyear(c.jd, c.tzd, y2, m2, d2);
        EXPECT_EQ(y2, c.y);
        EXPECT_EQ(m2, c.m);
        EXPECT_EQ(d2, c.d);
    }
}

TEST_F(CalendarTest, JdateAndJyearAreInverse) {
    for (double jd = 2415020.5; jd < 2488070.5; jd += 97.0) {
        int y = 0, m = 0, d = 0;
        jyear(jd, 0.0, y, m, d);
        EXPECT_EQ(jdate(broken_down(y, m, d, 0, 0, 0)), static_cast<std::int64_t>(jd + 0.5)) << jd;
    }
}

TEST_F(CalendarTest, MkTmNormalisesAndFillsEveryField) {
    std::tm t{};
    std::tm* r = mk_tm(&t, 2016, 12, 47, 24, 0, 0);  // day 47 of December, hour 24
    EXPECT_EQ(r, &t);
    EXPECT_EQ(t.tm_year, 117);
    EXPECT_EQ(t.tm_mon, 0);
    EXPECT_EQ(t.tm_mday, 17);
    EXPECT_EQ(t.tm_hour, 0);
    EXPECT_EQ(t.tm_wday, 2);   // 17 January 2017 was a Tuesday
    EXPECT_EQ(t.tm_yday, 16);
    EXPECT_EQ(format_time("%a %d %b %Y %H:%M", t), "Tue 17 Jan 2017 00:00");
}

TEST(MkTm, NormalisesWithoutAnyTimeZone) {
    // A clock time in the spring-forward gap of the system's zone stays as it
    // is: the system's zone plays no part.
    setenv("TZ", "America/New_York", 1);
    tzset();
    const struct {
        int y, mo, d, h, mi, s;
        const char* want;  // "%Y-%m-%d %H:%M:%S %a %j"
    } cases[] = {
        {2016, 3, 13, 2, 12, 0, "2016-03-13 02:12:00 Sun 073"},  // in New York's gap
        {2016, 11, 6, 1, 30, 0, "2016-11-06 01:30:00 Sun 311"},  // in its repeated hour
        {2016, 12, 31, 23, 59, 60, "2017-01-01 00:00:00 Sun 001"},
        {2016, 13, 1, 0, 0, 0, "2017-01-01 00:00:00 Sun 001"},
        {2016, 0, 1, 0, 0, 0, "2015-12-01 00:00:00 Tue 335"},
        {2016, 3, 0, 0, 0, 0, "2016-02-29 00:00:00 Mon 060"},
        {2016, 3, 1, -1, 0, 0, "2016-02-29 23:00:00 Mon 060"},
        {1900, 1, 1, 0, 0, 0, "1900-01-01 00:00:00 Mon 001"},
        {2099, 12, 31, 0, 0, 0, "2099-12-31 00:00:00 Thu 365"},
        {1, 1, 1, 0, 0, 0, "1-01-01 00:00:00 Mon 001"},
    };
    for (const auto& c : cases) {
        std::tm t{};
        mk_tm(&t, c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(format_time("%Y-%m-%d %H:%M:%S %a %j", t), c.want);
        EXPECT_EQ(format_time("%Z %z", t), "UTC +0000");
    }
    setenv("TZ", "UTC", 1);
    tzset();
}

// A formatted time is kept whole up to the formatter's bound (64 KiB and 16
// bytes a format byte, reached by doubling from 128 bytes: 131,070 bytes
// here); a longer one is left empty and said once for each format, naming
// the option of the format ("-a", "-b") and showing at most 40 of its bytes.
TEST(FormatTime, TextBeyondTheBoundIsSaidOncePerFormat) {
    std::tm t{};
    mk_tm(&t, 2016, 12, 18, 7, 8, 0);
    EXPECT_EQ(format_time("%131000H", t), std::string(130998, '0') + "07");
    const std::string saved_tformat = tformat;
    const std::string saved_moon_format = moon_format;
    tformat = "%200000H";
    moon_format = "%300000d";
    const std::string long_format = "%200000H" + std::string(50, 'x');
    testing::internal::CaptureStderr();
    EXPECT_EQ(format_time(tformat, t), "");
    EXPECT_EQ(format_time(tformat, t), "");
    EXPECT_EQ(format_time(moon_format, t), "");
    EXPECT_EQ(format_time(long_format, t), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ephemix: -a %200000H: a formatted time longer than 131070 bytes, left empty\n"
              "ephemix: -b %300000d: a formatted time longer than 131070 bytes, left empty\n"
              "ephemix: format %200000Hxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...: a formatted time longer than "
              "131070 bytes, left empty\n");
    tformat = saved_tformat;
    moon_format = saved_moon_format;
}

TEST(MkTm, ZoneFieldsComeFromTheOffset) {
    LocalOffset ist;
    ist.hours = 5.5;
    ist.seconds = 19800;
    set_text(ist.name, "+0530");
    std::tm t{};
    mk_tm(&t, 2016, 12, 18, 7, 8, 0, ist);
    EXPECT_EQ(format_time("%H:%M %Z %z", t), "07:08 +0530 +0530");
}

TEST(Conversions, TrimValRoundsHalvesUp) {
    const struct { double x; double want; } cases[] = {
        {0.0, 0.0}, {0.004999, 0.0}, {0.005, 1.0}, {0.475, 48.0}, {0.995, 100.0}, {1.0, 100.0},
    };
    for (const auto& c : cases) EXPECT_EQ(trim_val(c.x), c.want) << c.x;
}

TEST(Conversions, AgeToDateTruncates) {
    const struct { double age; int d, h, m; } cases[] = {
        {0.0, 0, 0, 0}, {29.5305, 29, 12, 43}, {14.765, 14, 18, 21},
        {19.4, 19, 9, 35},  // 9.6 h is 9 h 35.99999... min: truncated, not rounded
    };
    for (const auto& c : cases) {
        int d = -1, h = -1, m = -1;
        agetodate(c.age, d, h, m);
        EXPECT_EQ(d, c.d) << c.age;
        EXPECT_EQ(h, c.h) << c.age;
        EXPECT_EQ(m, c.m) << c.age;
    }
}

TEST(LunarPhase, KeplerSolvesTheEquation) {
    for (double m = 0.0; m < 360.0; m += 17.5) {
        const double e = kepler(m, 0.016718);
        EXPECT_NEAR(e - 0.016718 * std::sin(e), m * 0.017453292519943295, 1e-9) << m;
    }
}

TEST(LunarPhase, LitFractionAndAge) {
    double lit = 0.0, age = 0.0;
    phase(2457740.75, lit, age);  // 18 December 2016, 06:00 UT
    EXPECT_NEAR(lit, 0.7759, 5e-5);
    EXPECT_NEAR(age, 19.40, 5e-3);
    phase(2457741.75, lit, age);
    EXPECT_NEAR(lit, 0.6820, 5e-5);
    EXPECT_NEAR(age, 20.40, 5e-3);
    phase(2457722.0, lit, age);  // new moon
    EXPECT_LT(lit, 0.00001);
    EXPECT_TRUE(age < 0.02 || age > 29.51) << age;  // just under a month or just over 0
}

TEST(LunarPhase, PhasehuntFindsTheLunationOfTheInstant) {
    MoonPhaseSet set{};
    phasehunt(set, 2457740.75 + 0.5, 5.5 / 24.0);
    const double want[] = {2457722.0136, 2457729.8778, 2457736.5048, 2457743.5811, 2457751.7877};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(set[i], want[i], PHASE_TOLERANCE_DAYS) << i;
    EXPECT_DOUBLE_EQ(set[0], truephase(1446, 0.0));  // lunation 1446

    // An instant exactly at a new moon belongs to the lunation it begins.
    MoonPhaseSet at_new{};
    phasehunt(at_new, set[4] + 0.5, 0.0);
    EXPECT_EQ(at_new[0], set[4]);

    // Entries increase and bracket the instant, whatever the month.
    for (double jd = 2451545.0; jd < 2470000.0; jd += 3.7) {
        MoonPhaseSet s{};
        phasehunt(s, jd + 0.5, 5.5 / 24.0);
        ASSERT_LE(s[0], jd);
        ASSERT_LT(jd, s[4]);
        for (int i = 0; i < 4; ++i) ASSERT_LT(s[i], s[i + 1]);
    }
}

TEST(LunarPhase, SelectorsNearTheFourPhasesAreAccepted) {
    EXPECT_NEAR(truephase(1446, 0.009), truephase(1446, 0.0), 0.5);
    EXPECT_NEAR(truephase(1446, 0.255), truephase(1446, 0.25), 0.5);
    EXPECT_NEAR(truephase(1446, 0.745), truephase(1446, 0.75), 0.5);
}

TEST(LunarPhaseDeathTest, InvalidSelectorAborts) {
    // "fast" forks without re-executing the test program, which also works
    // under the 32-bit build's emulator.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(truephase(1446, 0.3), "TRUEPHASE called with invalid phase selector\\.");
}

}  // namespace
