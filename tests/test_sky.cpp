// Sun and Moon positions, rise/set/transit search, visible light and
// twilight.  Numbers are checked on the pure functions; the text of whole
// blocks by printing into a string with the time format %H:%M in UTC.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <type_traits>

#include "common.hpp"
#include "ephemix.hpp"
#include "main.hpp"

namespace {

// Times formatted at UTC (for %Z and %z).
const LocalOffset UTC_ZONE{};

// Reference case: 18 December 2016 at 28.6 N, 77.2 E, offset 5.5 hours.
constexpr double REF_LAT = 28.6;
constexpr double REF_LON_EAST = 77.2;
constexpr double REF_LON_WEST = -77.2;
constexpr double REF_TZ_HOURS = 5.5;

// Tromso, Norway: polar day, polar night and the days between.
constexpr double TROMSO_LAT = 69.65;
constexpr double TROMSO_LON_WEST = -18.96;
constexpr double TROMSO_TZ_HOURS = 1.0;

constexpr double TOL_HOURS = 1e-9;
constexpr double TOL_DEG_2DP = 0.005;  // figures quoted to two decimals

// MJD (UT) of the local midnight that begins a date at an offset in hours.
double local_midnight_mjd(int year, int month, int day, double tz_hours) {
    return get_julian_date(year, month, day, 0.0) - JD_MINUS_MJD - tz_hours / HOURS_PER_DAY;
}

double centuries(double mjd) { return (mjd - MJD_J2000) / DAYS_PER_JULIAN_CENTURY; }

// The west longitude at which the body's hour angle (as the transit search
// measures it) is ha_deg at hour h after mjd0: lmst = RA + ha / TRANSIT_DEG_PER_HOUR.
double lon_west_for_hour_angle(int body, double mjd0, double h, double ha_deg) {
    const double mjd = mjd0 + h / 24.0;
    const EquatorialPosition pos =
        body != 0 ? get_sun_pos(centuries(mjd)) : get_moon_pos(centuries(mjd));
    double lw = 15.0 * (lmst(mjd, 0.0) - pos.ra_hours - ha_deg / TRANSIT_DEG_PER_HOUR);
    lw = std::fmod(lw, 360.0);
    if (lw > 180.0) lw -= 360.0;
    if (lw <= -180.0) lw += 360.0;
    return lw;
}

std::string hhmm(double hours) {
    const ClockTime c = split_hours(hours);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", c.hours, c.minutes);
    return text;
}

// Text tests: clock times in UTC (mk_tm uses mktime) formatted with %H:%M.
class SkyText : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        tformat = "%H:%M";
    }
    void TearDown() override { tformat.clear(); }
};

}  // namespace

// ---- ipart, fpart --------------------------------------------------------------

TEST(SkyMath, IpartTruncatesTowardZeroInSinglePrecision) {
    static_assert(std::is_same_v<decltype(ipart(0.0)), float>);
    struct Case { double x; float want; };
    const Case cases[] = {
        {-2.5, -2.0F}, {2.5, 2.0F}, {0.0, 0.0F}, {-0.0, 0.0F}, {-0.75, 0.0F},
        {57739.770833, 57739.0F}, {16777215.9, 16777215.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(ipart(c.x), c.want);
    }
}

TEST(SkyMath, FpartIsInUnitInterval) {
    struct Case { double x; double want; };
    const Case cases[] = {
        {-0.25, 0.75}, {3.0, 0.0}, {2.75, 0.75}, {0.0, 0.0}, {-3.0, 0.0}, {-1.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(fpart(c.x), c.want);
    }
}

TEST(SkyMath, RevolutionAndRev180Ranges) {
    struct Case { double x; double rev; double r180; };
    const Case cases[] = {
        {-1.0, 359.0, -1.0}, {720.0, 0.0, 0.0}, {180.0, 180.0, -180.0},
        {-180.0, 180.0, -180.0}, {190.0, 190.0, -170.0}, {359.5, 359.5, -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(revolution(c.x), c.rev, 1e-12);
        EXPECT_NEAR(rev180(c.x), c.r180, 1e-12);
    }
}

// ---- quad ------------------------------------------------------------------------

TEST(SkyMath, QuadRootsInWindow) {
    struct Case {
        const char* what;
        double ym, y0, yp;
        int nz;
        double z1, z2, xe, ye;
    };
    const Case cases[] = {
        {"x^2 - 0.25: two roots", 0.75, -0.25, 0.75, 2, -0.5, 0.5, 0.0, -0.25},
        {"one root, other beyond +1", -1.0, 0.5, 1.0, 1, 1.0 - std::sqrt(2.0), 1.0 + std::sqrt(2.0), 1.0, 1.0},
        {"(x+2)(x-0.5): z1 below -1 takes z2", -1.5, -1.0, 1.5, 1, 0.5, 0.5, -0.75, -1.5625},
        {"(x+1)(x-3): root exactly at -1 counts", 0.0, -3.0, -4.0, 1, -1.0, 3.0, 1.0, -4.0},
        {"x^2 + 1: no real root", 2.0, 1.0, 2.0, 0, 0.0, 0.0, 0.0, 1.0},
        {"x^2: touching root (d = 0) is none", 1.0, 0.0, 1.0, 0, 0.0, 0.0, 0.0, 0.0},
        {"straight line through 0: no root", -1.0, 0.0, 1.0, 0, 0.0, 0.0, 0.0, 0.0},
        {"flat line", 0.3, 0.3, 0.3, 0, 0.0, 0.0, 0.0, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Parabola p = quad(c.ym, c.y0, c.yp);
        EXPECT_EQ(p.nz, c.nz);
        EXPECT_NEAR(p.z1, c.z1, 1e-12);
        EXPECT_NEAR(p.z2, c.z2, 1e-12);
        EXPECT_NEAR(p.xe, c.xe, 1e-12);
        EXPECT_NEAR(p.ye, c.ye, 1e-12);
    }
}

// ---- Positions -----------------------------------------------------------------

TEST(SkyPositions, RightAscensionNeverNegativeAndDeclinationBounded) {
    // One instant every 7.3 hours over two years, both bodies.
    for (int i = 0; i < 2400; ++i) {
        const double t = centuries(57388.0 + i * 7.3 / 24.0);
        const EquatorialPosition sun = get_sun_pos(t);
        const EquatorialPosition moon = get_moon_pos(t);
        ASSERT_GE(sun.ra_hours, 0.0);
        ASSERT_LT(sun.ra_hours, 24.0);
        ASSERT_LE(std::fabs(sun.dec_deg), 23.45);
        ASSERT_GE(moon.ra_hours, 0.0);
        ASSERT_LT(moon.ra_hours, 24.0);
        ASSERT_LE(std::fabs(moon.dec_deg), 29.0);
    }
}

TEST(SkyPositions, SiderealTime) {
    // Greenwich mean sidereal time at 2000 January 1, 12h UT: 18.697374558 h.
    EXPECT_NEAR(lmst(MJD_J2000, 0.0), 18.697374558, 1e-7);
    // One hour of longitude, west positive for lmst, east positive for zalmst.
    const double mjd = 57740.2708333333;
    EXPECT_NEAR(lmst(mjd, 15.0), std::fmod(lmst(mjd, 0.0) - 1.0 + 24.0, 24.0), 1e-9);
    EXPECT_NEAR(zalmst(mjd, 15.0), std::fmod(zalmst(mjd, 0.0) + 1.0, 24.0), 1e-9);
    // Greenwich mean sidereal time 18.697374558 + 24.06570982441908 D hours,
    // D days of UT from 2000 January 1, 12h UT (good to 0.1 s of time this
    // century): 2016-12-18 06:30 UT and 2028-03-26 18:00 UT.  zalmst once
    // took the polynomial's century count at the instant instead of at 0h UT
    // and ran ahead by 3.9 min of time per day of UT elapsed (a minute at
    // 06:30, 0.0177 h).
    struct Case { double mjd, gmst_hours; };
    const Case cases[] = {{57740.0 + 6.5 / 24.0, 12.320388161}, {62221.75, 6.297597337}};
    for (const Case& c : cases) {
        EXPECT_NEAR(lmst(c.mjd, 0.0), c.gmst_hours, 1e-5);
        EXPECT_NEAR(zalmst(c.mjd, 0.0), c.gmst_hours, 1e-5);
    }
    // zalmst is lmst with the longitude's sign turned, at every hour of a day.
    for (int h = 0; h < 24; ++h) {
        for (const double lon_east : {-151.2, 0.0, 77.2, 179.9}) {
            const double at = 57740.0 + h / 24.0 + 0.01;
            EXPECT_DOUBLE_EQ(zalmst(at, lon_east), lmst(at, -lon_east)) << h << " " << lon_east;
        }
    }
}

TEST(SkyPositions, ReferenceAzimuthAndDeclinationAt0630UT) {
    const double mjd = get_julian_date(2016, 12, 18, 6.5) - JD_MINUS_MJD;
    const BodyDirection sun = body_direction(BODY_SUN, mjd, REF_LAT, REF_LON_EAST);
    const BodyDirection moon = body_direction(BODY_MOON, mjd, REF_LAT, REF_LON_EAST);
    // PyEphem (geocentric, apparent, no refraction): Sun 174.80 and -23.40,
    // Moon 294.50 and 12.60.  (Before zalmst took its century count at 0h
    // UT, the azimuths read 175.10 and 294.66.)
    EXPECT_NEAR(sun.azimuth_deg, 174.79, TOL_DEG_2DP);
    EXPECT_NEAR(sun.dec_deg, -23.40, TOL_DEG_2DP);
    EXPECT_NEAR(moon.azimuth_deg, 294.51, TOL_DEG_2DP);
    EXPECT_NEAR(moon.dec_deg, 12.60, TOL_DEG_2DP);
    EXPECT_EQ(moon.moon_dec_state, 1);
    // Equal latitude and declination count as 0; a southern observer too.
    EXPECT_EQ(body_direction(BODY_MOON, mjd, moon.dec_deg, REF_LON_EAST).moon_dec_state, 0);
    EXPECT_EQ(body_direction(BODY_MOON, mjd, -40.0, REF_LON_EAST).moon_dec_state, 0);
}

TEST_F(SkyText, AzaltLinesOfTheReferenceCase) {
    const double mjd = get_julian_date(2016, 12, 18, 6.5) - JD_MINUS_MJD;
    std::string out;
    azalt(out, BODY_SUN, mjd, REF_LAT, REF_LON_EAST);
    azalt(out, BODY_MOON, mjd, REF_LAT, REF_LON_EAST);
    // Keys, order and formats; the values to 1e-6 degrees, since x87
    // arithmetic (32-bit x86 without SSE math) moves the eighth decimal.
    const std::regex lines(
        "\nsun_az=\"(\\d{3}\\.\\d{9})\""
        "\nsun_dec=\"(-\\d{2}\\.\\d{9})\""
        "\nmoon_az=\"(\\d{3}\\.\\d{9})\""
        "\nmoon_dec=\"(\\d{2}\\.\\d{9})\""
        "\nmoon_dec_state=\"1\"");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out, m, lines)) << out;
    EXPECT_NEAR(std::stod(m[1].str()), 174.790053642, 1e-6);
    EXPECT_NEAR(std::stod(m[2].str()), -23.400198372, 1e-6);
    EXPECT_NEAR(std::stod(m[3].str()), 294.505753289, 1e-6);
    EXPECT_NEAR(std::stod(m[4].str()), 12.599361270, 1e-6);
#if !defined(__i386__) || defined(__SSE2_MATH__)
    // With IEEE double arithmetic throughout, the text is exact.
    EXPECT_EQ(out,
              "\nsun_az=\"174.790053642\""
              "\nsun_dec=\"-23.400198372\""
              "\nmoon_az=\"294.505753289\""
              "\nmoon_dec=\"12.599361270\""
              "\nmoon_dec_state=\"1\"");
#endif
}

TEST(SkyPositions, AzimuthOnTheMeridianAtThePolesAndTheZenith) {
    struct Case { const char* what; double h, dec, lat, want; };
    const Case cases[] = {
        {"meridian, south of the zenith", 0.0, 0.0, REF_LAT, 180.0},
        {"meridian, north of the zenith", 0.0, 60.0, REF_LAT, 360.0},
        {"lower meridian, north (sin H is +0)", 180.0, 80.0, 60.0, 360.0},
        {"due west at the equator, declination 0", 90.0, 0.0, 0.0, 270.0},
        {"due east at the equator, declination 0", 270.0, 0.0, 0.0, 90.0},
        {"north pole, H 30", 30.0, 10.0, 90.0, 210.0},
        {"north pole, H 200", 200.0, 10.0, 90.0, 20.0},
        {"north pole, on the meridian", 0.0, 23.4, 90.0, 180.0},
        {"south pole, H 30", 30.0, -10.0, -90.0, 330.0},
        {"south pole, on the meridian", 0.0, -23.4, -90.0, 360.0},
        {"zenith at 28.6 N", 0.0, REF_LAT, REF_LAT, 180.0},
        {"zenith at 33.9 S", 0.0, -33.9, -33.9, 180.0},
        {"zenith at the equator", 0.0, 0.0, 0.0, 180.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double a = azimuth_deg(c.h, c.dec, c.lat);
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_NEAR(a, c.want, 1e-5);  // acos near +-1 keeps about 1e-6 degrees
    }
}

TEST(SkyPositions, BodyAtTheZenithHasAzimuth180AtAnyLatitude) {
    for (double lat = -89.5; lat < 90.0; lat += 0.7) {
        SCOPED_TRACE(lat);
        EXPECT_EQ(azimuth_deg(0.0, lat, lat), 180.0);
    }
}

TEST_F(SkyText, AzaltAtThePolesPrintsNumbers) {
    const double mjd = get_julian_date(2016, 12, 18, 6.5) - JD_MINUS_MJD;
    for (const double lat : {90.0, -90.0}) {
        SCOPED_TRACE(lat);
        std::string out;
        azalt(out, BODY_SUN, mjd, lat, 0.0);
        azalt(out, BODY_MOON, mjd, lat, 0.0);
        EXPECT_EQ(out.find("nan"), std::string::npos) << out;
        const BodyDirection d = body_direction(BODY_MOON, mjd, lat, 0.0);
        EXPECT_GE(d.azimuth_deg, 0.0);
        EXPECT_LE(d.azimuth_deg, 360.0);
    }
}

// ---- Rise, set, transit: reference figures -----------------------------------

TEST(SkyRiseSet, ReferenceFigures) {
    struct Case {
        const char* what;
        int body;
        int day;  // local midnight of 18 or 19 December 2016
        const char* rise;
        const char* set;
        const char* transit;
        bool above_at_start;
    };
    const Case cases[] = {
        {"Sun, 18 December", BODY_SUN, 18, "7.08", "17.27", "12.17", false},
        {"Moon, 18 December", BODY_MOON, 18, "22.11", "10.39", "3.57", true},
        {"Sun, following day", BODY_SUN, 19, "7.08", "17.28", "12.18", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double mjd0 = local_midnight_mjd(2016, 12, c.day, REF_TZ_HOURS);
        const RiseSet rs = find_rise_set(c.body, mjd0, REF_LON_WEST, REF_LAT);
        ASSERT_TRUE(rs.rise_found);
        ASSERT_TRUE(rs.set_found);
        EXPECT_EQ(rs.above_at_start, c.above_at_start);
        EXPECT_EQ(hhmm(rs.rise_hours), c.rise);
        EXPECT_EQ(hhmm(rs.set_hours), c.set);
        const Transit tr = get_transit(c.body, mjd0, REF_LON_WEST);
        ASSERT_TRUE(tr.found);
        EXPECT_EQ(hhmm(tr.hours), c.transit);
    }
    const double mjd_day = local_midnight_mjd(2016, 12, 18, REF_TZ_HOURS);
    EXPECT_NEAR(day_length_hours(find_rise_set(BODY_SUN, mjd_day, REF_LON_WEST, REF_LAT)),
                10.328012, 5e-7);
}

TEST_F(SkyText, ReferenceSunAndMoonBlocks) {
    const double mjd_day = local_midnight_mjd(2016, 12, 18, REF_TZ_HOURS);
    std::string out;
    get_rst(out, BODY_SUN, 2016, 12, 18, mjd_day, REF_LON_WEST, REF_LAT, UTC_ZONE);
    get_rst(out, BODY_MOON, 2016, 12, 18, mjd_day, REF_LON_WEST, REF_LAT, UTC_ZONE);
    EXPECT_EQ(out,
              "\nsun_rise=\"07:08\"\nsun_rise_T=\"7.08\""
              "\nsun_set=\"17:27\"\nsun_set_T=\"17.27\""
              "\nsun_mer_trans=\"12:17\"\nsun_mer_trans_T=\"12.17\""
              "\nlength_day=\"10h 19m\"\nlength_day_T=\"10.19\"\nlength_day_raw=\"10.328012\""
              "\nmoon_rise=\"22:11\"\nmoon_rise_T=\"22.11\""
              "\nmoon_set=\"10:39\"\nmoon_set_T=\"10.39\""
              "\nmoon_mer_trans=\"03:57\"\nmoon_mer_trans_T=\"3.57\"");
}

TEST_F(SkyText, FollowingDayBlockKeepsTheRequestedDate) {
    // The date arguments only feed the format: the times are formatted on the
    // date given (the report gives the following date for its next-day block).
    tformat = "%d %H:%M";
    const double mjd_next = local_midnight_mjd(2016, 12, 19, REF_TZ_HOURS);
    std::string out;
    get_rst(out, BODY_SUN, 2016, 12, 18, mjd_next, REF_LON_WEST, REF_LAT, UTC_ZONE);
    EXPECT_EQ(out,
              "\nsun_rise=\"18 07:08\"\nsun_rise_T=\"7.08\""
              "\nsun_set=\"18 17:28\"\nsun_set_T=\"17.28\""
              "\nsun_mer_trans=\"18 12:18\"\nsun_mer_trans_T=\"12.18\""
              "\nlength_day=\"10h 19m\"\nlength_day_T=\"10.19\"\nlength_day_raw=\"10.326135\"");
}

// ---- Polar day, polar night and one-event days --------------------------------

TEST_F(SkyText, PolarAndOneEventDays) {
    struct Case { const char* what; int body, year, month, day; double lat, lon_west, tz; const char* want; };
    const Case cases[] = {
        {"polar day: 24 hours on all three lines", BODY_SUN, 2016, 6, 21,
         TROMSO_LAT, TROMSO_LON_WEST, TROMSO_TZ_HOURS,
         "\nsun_rise=\"A.A.H.\"\nsun_rise_T=\"NA\"\nsun_set=\"A.A.H.\"\nsun_set_T=\"NA\""
         "\nsun_mer_trans=\"11:46\"\nsun_mer_trans_T=\"11.46\""
         "\nlength_day=\"24h 00m\"\nlength_day_T=\"24.00\"\nlength_day_raw=\"24.000000\""},
        {"polar night: no transit searched", BODY_SUN, 2016, 12, 21,
         TROMSO_LAT, TROMSO_LON_WEST, TROMSO_TZ_HOURS,
         "\nsun_rise=\"A.B.H.\"\nsun_rise_T=\"NA\"\nsun_set=\"A.B.H.\"\nsun_set_T=\"NA\""
         "\nsun_mer_trans=\"N.M.T.\""
         "\nlength_day=\"00h 00m\"\nlength_day_T=\"0.00\"\nlength_day_raw=\"0.000000\""},
        {"below at midnight, rises, no set: 24 - rise", BODY_SUN, 2016, 5, 17,
         TROMSO_LAT, TROMSO_LON_WEST, TROMSO_TZ_HOURS,
         "\nsun_rise=\"00:08\"\nsun_rise_T=\"0.08\"\nsun_set=\"A.A.H.\"\nsun_set_T=\"NA\""
         "\nsun_mer_trans=\"11:40\"\nsun_mer_trans_T=\"11.40\""
         "\nlength_day=\"23h 51m\"\nlength_day_T=\"23.51\"\nlength_day_raw=\"23.856866\""},
        {"above at midnight, sets, no rise", BODY_SUN, 2016, 7, 25,
         TROMSO_LAT, TROMSO_LON_WEST, TROMSO_TZ_HOURS,
         "\nsun_rise=\"A.A.H.\"\nsun_rise_T=\"NA\"\nsun_set=\"23:25\"\nsun_set_T=\"23.25\""
         "\nsun_mer_trans=\"11:50\"\nsun_mer_trans_T=\"11.50\""
         "\nlength_day=\"23h 25m\"\nlength_day_T=\"23.25\"\nlength_day_raw=\"23.420452\""},
        {"Moon rises and does not set", BODY_MOON, 2016, 12, 7, REF_LAT, REF_LON_WEST, REF_TZ_HOURS,
         "\nmoon_rise=\"12:34\"\nmoon_rise_T=\"12.34\"\nmoon_set=\"A.A.H.\"\nmoon_set_T=\"NA\""
         "\nmoon_mer_trans=\"18:31\"\nmoon_mer_trans_T=\"18.31\""},
        {"Moon sets and does not rise", BODY_MOON, 2016, 12, 20, REF_LAT, REF_LON_WEST, REF_TZ_HOURS,
         "\nmoon_rise=\"A.A.H.\"\nmoon_rise_T=\"NA\"\nmoon_set=\"11:58\"\nmoon_set_T=\"11.58\""
         "\nmoon_mer_trans=\"05:35\"\nmoon_mer_trans_T=\"5.35\""},
        {"Moon with no upper transit in the day", BODY_MOON, 2016, 12, 13, REF_LAT, REF_LON_WEST, REF_TZ_HOURS,
         "\nmoon_rise=\"17:06\"\nmoon_rise_T=\"17.06\"\nmoon_set=\"05:55\"\nmoon_set_T=\"5.55\""
         "\nmoon_mer_trans=\"N.M.T.\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        get_rst(out, c.body, c.year, c.month, c.day,
                local_midnight_mjd(c.year, c.month, c.day, c.tz), c.lon_west, c.lat, UTC_ZONE);
        EXPECT_EQ(out, c.want);
    }
}

TEST(SkyRiseSet, DayLengthFromTheSearch) {
    struct Case { const char* what; bool above, rise_found, set_found; double rise, set, want; };
    const Case cases[] = {
        {"ordinary day", false, true, true, 7.1, 17.5, 10.4},
        {"polar day (no events, above)", true, false, false, 0.0, 0.0, 24.0},
        {"polar night (no events, below)", false, false, false, 0.0, 0.0, 0.0},
        {"above, sets 01:00, rises 03:00", true, true, true, 3.0, 1.0, 22.0},
        {"above, sets, no rise", true, false, true, 0.0, 23.42, 23.42},
        {"below, rises, no set: daylight left", false, true, false, 0.1431, 0.0, 23.8569},
        {"below, rise kept later than the set", false, true, true, 5.0, 2.0, 21.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RiseSet rs;
        rs.above_at_start = c.above;
        rs.rise_found = c.rise_found;
        rs.set_found = c.set_found;
        rs.rise_hours = c.rise;
        rs.set_hours = c.set;
        EXPECT_NEAR(day_length_hours(rs), c.want, 1e-12);
    }
}

// ---- Meridian transit ----------------------------------------------------------

TEST(SkyTransit, CrossingsNearTheHourAndTheDayBoundaries) {
    const double mjd0 = local_midnight_mjd(2016, 12, 18, REF_TZ_HOURS);
    struct Case {
        const char* what;
        int body;
        double at_hour, ha_deg;  // hour angle placed at that hour by the longitude
        bool found;
        double hours;            // expected, when found
        double tol;
    };
    const Case cases[] = {
        // Hour angle +0.01 degrees at 13:00: the crossing was about 2 s
        // earlier; hour 12 does not qualify (v = -15), hour 13 does with v = 0
        // and a positive sign, so the preceding hour is scanned: 12 + 60 steps.
        {"crossing seconds before 13:00 (not an hour late)", BODY_SUN, 13.0, 0.01, true,
         12.0 + 60 * 0.016667, TOL_HOURS},
        // The Moon crossed 2 minutes before the local midnight: that transit
        // belongs to the previous day and the next one is after this day.
        {"crossing before midnight is not reported at 01:00", BODY_MOON, 0.0, 0.5, false, 0.0, 0.0},
        // Crossing in the first minute of the day: found, at exactly 0.
        {"first-minute transit", BODY_MOON, 0.0, -0.1, true, 0.0, 0.0},
        // Crossing at 12:34:30: the minute before it, 12 + 34 steps.
        {"minute before the crossing", BODY_SUN, 12.575, 0.0, true, 12.0 + 34 * 0.016667, TOL_HOURS},
        // Crossing 30 s before 24:00: the scan of hour 23 finds no change
        // within its samples and ends at 24.00002.
        {"scan of hour 23 runs past 24", BODY_SUN, 24.0, 0.1253, true, 23.0 + 60 * 0.016667, TOL_HOURS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double lw = lon_west_for_hour_angle(c.body, mjd0, c.at_hour, c.ha_deg);
        const Transit tr = get_transit(c.body, mjd0, lw);
        EXPECT_EQ(tr.found, c.found);
        if (c.found) {
            EXPECT_NEAR(tr.hours, c.hours, c.tol);
        }
    }
}

// The Moon over 126 W, 34 S on 2028-03-26 at an offset of 12.1 hours: its
// right ascension is 23h59m37s (PyEphem) when it crosses the meridian at
// 08:14:23 local time, and the sidereal time passes 0 h in the next minute.
// The minute scan once missed that crossing and gave the end of the scanned
// half hour, 8.30.
TEST(SkyTransit, CrossingJustBeforeTheSiderealTimePassesZero) {
    const double mjd0 = local_midnight_mjd(2028, 3, 26, 12.1);
    const Transit tr = get_transit(BODY_MOON, mjd0, 126.0);
    ASSERT_TRUE(tr.found);
    EXPECT_EQ(hhmm(tr.hours), "8.14");
    const BodyEvents ev = day_events(BODY_MOON, mjd0, 126.0, -34.0);
    ASSERT_TRUE(ev.transit.occurs);
    EXPECT_EQ(hhmm(ev.transit.hours), "8.14");
}

TEST_F(SkyText, TransitLinesAtTheDayBoundaries) {
    const double mjd0 = local_midnight_mjd(2016, 12, 18, REF_TZ_HOURS);
    struct Case { const char* what; int body; double at_hour, ha_deg; const char* want; };
    const Case cases[] = {
        {"first minute: a time, not N.M.T.", BODY_MOON, 0.0, -0.1,
         "\nmoon_mer_trans=\"00:00\"\nmoon_mer_trans_T=\"0.00\""},
        {"crossed before midnight", BODY_MOON, 0.0, 0.5, "\nmoon_mer_trans=\"N.M.T.\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        get_rst(out, c.body, 2016, 12, 18, mjd0,
                lon_west_for_hour_angle(c.body, mjd0, c.at_hour, c.ha_deg), REF_LAT, UTC_ZONE);
        EXPECT_NE(out.find(c.want), std::string::npos) << out;
    }
}

// ---- display_event_time --------------------------------------------------------

TEST_F(SkyText, EventTimeLines) {
    tformat = "%Y-%m-%d %H:%M";
    struct Case { double t; const char* want; };
    const Case cases[] = {
        {24.0, "\nsun_rise=\"2016-12-19 00:00\"\nsun_rise_T=\"24.00\""},  // next date
        {0.0, "\nsun_rise=\"2016-12-18 00:00\"\nsun_rise_T=\"0.00\""},
        {6.9999, "\nsun_rise=\"2016-12-18 06:59\"\nsun_rise_T=\"6.59\""},  // truncated
        {18.77, "\nsun_rise=\"2016-12-18 18:46\"\nsun_rise_T=\"18.46\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        std::string out;
        display_event_time(out, "sun", "rise", 2016, 12, 18, c.t, UTC_ZONE);
        EXPECT_EQ(out, c.want);
    }
}

TEST_F(SkyText, EmptyAndLongTimeFormats) {
    std::string out;
    tformat.clear();
    display_event_time(out, "moon", "set", 2016, 12, 18, 10.65, UTC_ZONE);
    EXPECT_EQ(out, "\nmoon_set=\"\"\nmoon_set_T=\"10.39\"");

    // A format of 150 bytes is formatted whole.
    tformat = std::string(146, 'x') + "%H%M";
    out.clear();
    display_event_time(out, "moon", "set", 2016, 12, 18, 10.65, UTC_ZONE);
    EXPECT_EQ(out, "\nmoon_set=\"" + std::string(146, 'x') + "1039\"\nmoon_set_T=\"10.39\"");
}

// ---- Visible light and twilight ------------------------------------------------

TEST(SkyTwilight, ReferenceSunrisetTimes) {
    // UT times; the report adds the 5.5 hour offset (06:42 local is 01:12 UT).
    struct Case { double altitude; const char* morning; const char* evening; };
    const Case cases[] = {{-6.0, "1.12", "12.23"}, {-12.0, "0.42", "12.52"}, {-18.0, "0.13", "13.21"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        const Sunriset r = __sunriset__(2016, 12, 18, REF_LON_EAST, REF_LAT, c.altitude);
        EXPECT_EQ(r.code, SUN_CROSSES);
        EXPECT_EQ(hhmm(r.morning_ut), c.morning);
        EXPECT_EQ(hhmm(r.evening_ut), c.evening);
    }
    const Sunriset civil = __sunriset__(2016, 12, 18, REF_LON_EAST, REF_LAT, -6.0);
    EXPECT_EQ(hhmm(visible_light_hours(civil)), "11.11");
}

TEST(SkyTwilight, WholeDayVisibleLightIsExact) {
    // tsouth +- 12 for this tsouth differ by 23.999999999999996.
    const double tsouth = 21.525678286554967;
    EXPECT_EQ(visible_light_hours(Sunriset{SUN_ALWAYS_ABOVE, tsouth - 12.0, tsouth + 12.0}), 24.0);
    EXPECT_EQ(visible_light_hours(Sunriset{SUN_ALWAYS_BELOW, tsouth, tsouth}), 0.0);
    EXPECT_EQ(__sunriset__(2016, 6, 21, 18.96, TROMSO_LAT, -6.0).code, SUN_ALWAYS_ABOVE);
    EXPECT_EQ(__sunriset__(2016, 12, 21, 0.0, 85.0, -6.0).code, SUN_ALWAYS_BELOW);
}

TEST(SkyTwilight, WrapIntoTheDay) {
    struct Case { double in, want; };
    const Case cases[] = {{29.0, 5.0}, {-1.5, 22.5}, {0.0, 0.0}, {24.0, 0.0}, {23.99, 23.99}, {-24.0, 0.0}, {53.0, 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(wrap_day_hours(c.in), c.want, 1e-12);
    }
}

TEST_F(SkyText, ReferenceVisibleLightAndTwilight) {
    std::string out;
    print_everything(out, 2016, 12, 18, REF_LAT, REF_LON_WEST, REF_TZ_HOURS, UTC_ZONE);
    EXPECT_EQ(out,
              "\nlength_visible_light=\"11h 11m\"\nlength_visible_light_T=\"11.11\""
              "\nciv_twilt_R=\"06:42\"\nciv_twilt_S=\"17:53\""
              "\nnau_twilt_R=\"06:12\"\nnau_twilt_S=\"18:22\""
              "\nast_twilt_R=\"05:43\"\nast_twilt_S=\"18:51\"");
}

TEST_F(SkyText, TwilightAtHighLatitudes) {
    struct Case { const char* what; int month, day; double lat, lon_west, tz; const char* want; };
    const Case cases[] = {
        {"midnight sun: three No Sun Set lines", 6, 21, TROMSO_LAT, TROMSO_LON_WEST, TROMSO_TZ_HOURS,
         "\nlength_visible_light=\"24h 00m\"\nlength_visible_light_T=\"24.00\""
         "\nciv_twilt_R=\"No Sun Set\"\nnau_twilt_R=\"No Sun Set\"\nast_twilt_R=\"No Sun Set\""},
        {"polar night", 12, 21, 85.0, 0.0, 0.0,
         "\nlength_visible_light=\"00h 00m\"\nlength_visible_light_T=\"0.00\""
         "\nciv_twilt_R=\"No Sun Rise\"\nnau_twilt_R=\"No Sun Rise\"\nast_twilt_R=\"No Sun Rise\""},
        // Civil morning before 0h UT: shifted by a day, on the same date.
        {"white night: civil pair, no nautical set", 6, 21, 60.0, -25.0, 0.0,
         "\nlength_visible_light=\"22h 25m\"\nlength_visible_light_T=\"22.25\""
         "\nciv_twilt_R=\"2016-06-21 23:09\"\nciv_twilt_S=\"2016-06-21 21:34\""
         "\nnau_twilt_R=\"No Sun Set\"\nast_twilt_R=\"No Sun Set\""},
    };
    tformat = "%Y-%m-%d %H:%M";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        print_everything(out, 2016, c.month, c.day, c.lat, c.lon_west, c.tz, UTC_ZONE);
        EXPECT_EQ(out, c.want);
    }
}

TEST_F(SkyText, SituationLines) {
    tformat = "%d %H:%M";
    std::string out;
    print_situation(out, SUN_CROSSES, "civ_twilt_R=", "civ_twilt_S=", "up", "down",
                    23.5 + 5.5, -0.75, 2016, 12, 18, UTC_ZONE);
    EXPECT_EQ(out, "\nciv_twilt_R=\"18 05:00\"\nciv_twilt_S=\"18 23:15\"");
    out.clear();
    print_situation(out, SUN_ALWAYS_ABOVE, "a=", "b=", "a=\"No Sun Set\"", "a=\"No Sun Rise\"",
                    0.0, 0.0, 2016, 12, 18, UTC_ZONE);
    print_situation(out, SUN_ALWAYS_BELOW, "a=", "b=", "a=\"No Sun Set\"", "a=\"No Sun Rise\"",
                    0.0, 0.0, 2016, 12, 18, UTC_ZONE);
    EXPECT_EQ(out, "\na=\"No Sun Set\"\na=\"No Sun Rise\"");
    out.clear();
    tformat.clear();
    print_situation(out, SUN_CROSSES, "x=", "y=", "", "", 6.0, 18.0, 2016, 12, 18, UTC_ZONE);
    EXPECT_EQ(out, "\nx=\"\"\ny=\"\"");
}

// ---- The whole report: zones and the present moment ----------------------------

namespace {

RunOptions report_options(int year, int month, int day, double lat, double lon) {
    RunOptions opt;
    opt.year = year;
    opt.month = month;
    opt.day = day;
    opt.latitude = lat;
    opt.longitude = lon;
    opt.position_flags = 3;
    return opt;
}

// The report up to its "moon_age" line: the header, the event and twilight
// lines of the date, the positions.
std::string date_part(const std::string& report) { return report.substr(0, report.find("\nmoon_age=")); }

std::int64_t value_after(const std::string& report, const std::string& key) {
    const std::size_t at = report.find(key + "=\"");
    EXPECT_NE(at, std::string::npos) << key;
    return std::stoll(report.substr(at + key.size() + 2));
}

}  // namespace

TEST_F(SkyText, NamedZoneUsesTheOffsetOfTheDatesLocalNoon) {
    tformat = "%d %H:%M";
    const struct {
        int month;
        double fixed_hours;  // Berlin's offset then
    } cases[] = {{1, 1.0}, {7, 2.0}, {3, 1.0}, {10, 2.0}};
    for (const auto& c : cases) {
        RunOptions fixed = report_options(2017, c.month, c.month == 3 ? 25 : c.month == 10 ? 28 : 15, 52.5, 13.4);
        fixed.tz_hours = c.fixed_hours;
        RunOptions named = fixed;
        named.zone_name = "Europe/Berlin";
        std::string a;
        std::string b;
        sky_report(a, fixed, 1490011200);
        sky_report(b, named, 1490011200);
        EXPECT_EQ(date_part(a), date_part(b)) << c.month;
    }
}

TEST_F(SkyText, PhaseDatesBelongToThePresentLunationAndTheNext) {
    moon_format = "%s";  // seconds since the epoch
    const struct {
        int year, month, day;
        std::int64_t now;
        double tz_hours;
    } cases[] = {
        {2016, 12, 18, 1798416000, 5.5},   // ten years before the present moment
        {2016, 12, 18, 1482042600, 5.5},   // the same day
        {1990, 6, 1, 2222121600, -3.5},    // fifty years before
        {2060, 1, 1, 1482042600, 13.75},   // forty years after
        {2017, 1, 31, 1485820800, 0.0},
    };
    for (const auto& c : cases) {
        std::string out;
        RunOptions opt = report_options(c.year, c.month, c.day, 28.6, 77.2);
        opt.tz_hours = c.tz_hours;
        sky_report(out, opt, c.now);
        SCOPED_TRACE(c.now);
        const std::int64_t day = 86400;
        const std::int64_t last_new = value_after(out, "Last_New_Moon");
        EXPECT_LE(last_new, c.now);
        EXPECT_GE(last_new, c.now - 31 * day);
        for (const char* key : {"First_Quarter", "Full_Moon", "Last_Quarter", "Next_New_Moon"}) {
            const std::int64_t t = value_after(out, key);
            EXPECT_GE(t, c.now) << key;
            EXPECT_LE(t, c.now + 60 * day) << key;
        }
    }
    moon_format.clear();
}

// Each phase date is the next instant of that phase still to come, in zones
// far east of Greenwich too, where the lunation after the present one was
// once taken a lunation too late in the hours before a new moon.  The
// instants: the model's, within 3 minutes of the almanac's (8 May 2024 03:22,
// 15 May 11:48, 23 May 13:53, 30 May 17:13 UT; 29 January 2025 12:36,
// 5 February 08:02, 12 February 13:53, 20 February 17:32 UT).
TEST_F(SkyText, PhaseDatesAreTheNextStillToCome) {
    moon_format = "%Y-%m-%d %H:%M %Z";
    const struct {
        double lat, lon;
        const char* zone;
        double tz_hours;
        std::int64_t now;
        const char* lines;
    } cases[] = {
        {52.52, 13.40, "Europe/Berlin", 0.0, 1715128200,  // 2024-05-08T00:30Z
         "Last_New_Moon=\"2024-04-08 20:23 CEST\"\n"
         "First_Quarter=\"2024-05-15 13:49 CEST\"\n"
         "Full_Moon=\"2024-05-23 15:55 CEST\"\n"
         "Last_Quarter=\"2024-05-30 19:13 CEST\"\n"
         "Next_New_Moon=\"2024-05-08 05:24 CEST\"\n"},
        {36.85, 174.76, "Pacific/Auckland", 0.0, 1738150200,  // 2025-01-29T11:30Z
         "Last_New_Moon=\"2024-12-31 11:27 NZDT\"\n"
         "First_Quarter=\"2025-02-05 21:03 NZDT\"\n"
         "Full_Moon=\"2025-02-13 02:54 NZDT\"\n"
         "Last_Quarter=\"2025-02-21 06:34 NZDT\"\n"
         "Next_New_Moon=\"2025-01-30 01:37 NZDT\"\n"},
        // The same moment at the offsets of +14 and -12 hours.
        {52.52, 13.40, "", 14.0, 1715128200,
         "Last_New_Moon=\"2024-04-09 08:23 +14\"\n"
         "First_Quarter=\"2024-05-16 01:49 +14\"\n"
         "Full_Moon=\"2024-05-24 03:55 +14\"\n"
         "Last_Quarter=\"2024-05-31 07:13 +14\"\n"
         "Next_New_Moon=\"2024-05-08 17:24 +14\"\n"},
        {52.52, 13.40, "", -12.0, 1715128200,
         "Last_New_Moon=\"2024-04-08 06:23 -12\"\n"
         "First_Quarter=\"2024-05-14 23:49 -12\"\n"
         "Full_Moon=\"2024-05-23 01:55 -12\"\n"
         "Last_Quarter=\"2024-05-30 05:13 -12\"\n"
         "Next_New_Moon=\"2024-05-07 15:24 -12\"\n"},
    };
    for (const auto& c : cases) {
        RunOptions opt = report_options(2024, 5, 8, c.lat, c.lon);
        opt.tz_hours = c.tz_hours;
        opt.zone_name = c.zone;
        std::string out;
        sky_report(out, opt, c.now);
        const std::size_t from = out.find("Last_New_Moon=");
        const std::size_t to = out.find("percentilluminated=\"", from);
        EXPECT_EQ(out.substr(from, to - from), c.lines) << c.zone << " " << c.tz_hours;
    }
    moon_format.clear();
}
