// What the JSON sky report gives beyond the key="value" lines, as numbers:
// instants in seconds, the next events after the present moment, golden and
// blue hours, altitudes, and the full list of rises and sets of the search.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "common.hpp"
#include "ephemix.hpp"
#include "main.hpp"
#include "sky_times.hpp"

namespace {

constexpr double REF_LAT = 28.6;
constexpr double REF_LON = 77.2;  // east
const Zone REF_ZONE{5.5, ""};
constexpr std::int64_t REF_NOW = 1482042600;  // 2016-12-18 06:30 UTC, 12:00 local
constexpr long REF_OFFSET = 19800;

constexpr double TROMSO_LAT = 69.65;
constexpr double TROMSO_LON = 18.96;

std::int64_t utc(int y, int mo, int d, int h, int mi) {
    return days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60;
}

double local_midnight_mjd(int year, int month, int day, double tz_hours) {
    return get_julian_date(year, month, day, 0.0) - JD_MINUS_MJD - tz_hours / HOURS_PER_DAY;
}

}  // namespace

// ---- Instants ------------------------------------------------------------------------

TEST(SkyTimes, MinuteOffsets) {
    const struct {
        long seconds, want;
    } cases[] = {
        {0, 0},        {19800, 19800},  {-34200, -34200}, {3208, 3180},  // Berlin's LMT +0:53:28
        {3209, 3180},  {3210, 3240},    {-1050, -1080},   {-1049, -1020}, {29, 0}, {-29, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(minute_offset(c.seconds), c.want) << c.seconds;
}

TEST(SkyTimes, EventAndCivilEpochs) {
    const std::int64_t date = days_from_civil(2016, 12, 18);
    // 7.1375 hours after local midnight at +5:30 is 07:08:15 local, 01:38 UTC
    // to the minute (truncated, as the text shows it).
    EXPECT_EQ(event_epoch(date, 7.1375, REF_OFFSET), utc(2016, 12, 18, 1, 38));
    EXPECT_EQ(event_epoch(date, 6.9999, REF_OFFSET), utc(2016, 12, 18, 1, 29));  // 06:59, never 07:00
    // Outside the day: before its midnight and past its end.
    EXPECT_EQ(event_epoch(date, -0.25, 0), utc(2016, 12, 17, 23, 45));
    EXPECT_EQ(event_epoch(date, 24.5, 0), utc(2016, 12, 19, 0, 30));
    // An offset with seconds: the instant is exact.
    EXPECT_EQ(event_epoch(date, 7.0, 3208), utc(2016, 12, 18, 7, 0) - 3208);

    const CivilTime c{2016, 11, 29, 17, 49, 35};
    EXPECT_EQ(civil_epoch(c, REF_OFFSET), utc(2016, 11, 29, 12, 19) + 35);
    const CivilTime year_1{1, 1, 1, 0, 0, 0};
    EXPECT_EQ(civil_epoch(year_1, 0), -62135596800);
}

TEST(SkyTimes, LocalTimeAtTheMinuteRoundedOffset) {
    const auto same = [](const CivilTime& a, const CivilTime& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
               a.minute == b.minute && a.second == b.second;
    };
    EXPECT_TRUE(same(local_time(utc(2016, 12, 18, 1, 38), REF_OFFSET), CivilTime{2016, 12, 18, 7, 8, 0}));
    // 07:36 at +0:53:28 is 06:42:32 UTC, shown at +0:53 as 07:35:32.
    EXPECT_TRUE(same(local_time(utc(1880, 6, 21, 7, 36) - 3208, 3208), CivilTime{1880, 6, 21, 7, 35, 32}));
    // Across midnight and before 1970.
    EXPECT_TRUE(same(local_time(utc(1969, 12, 31, 23, 0), 3600), CivilTime{1970, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(same(local_time(-62135596800, -3600), CivilTime{0, 12, 31, 23, 0, 0}));
}

// ---- The search's rises and sets --------------------------------------------------------

// Every rise and set that find_rise_set keeps is among the crossings, with
// the same time; the crossings are in order and lie in the day.
TEST(SkyTimes, CrossingsHoldTheSearchsEvents) {
    int checked = 0;
    for (int body : {BODY_SUN, BODY_MOON}) {
        for (double lat : {-66.0, -33.9, 0.0, 28.6, 52.5, 69.65, 78.2}) {
            for (int day = 1; day <= 360; day += 7) {
                const double mjd0 = local_midnight_mjd(2016, 1, day, 1.0) + lat / 1000.0;
                const RiseSet rs = find_rise_set(body, mjd0, -15.0, lat);
                const Crossings c = rise_set_crossings(body, mjd0, -15.0, lat);
                EXPECT_EQ(c.above_at_start, rs.above_at_start);
                bool rise = false;
                bool set = false;
                for (int i = 0; i < c.count; ++i) {
                    EXPECT_GE(c.at[i].hours, 0.0);
                    EXPECT_LE(c.at[i].hours, 24.0);
                    if (i > 0) {
                        EXPECT_LE(c.at[i - 1].hours, c.at[i].hours);
                    }
                    rise = rise || (c.at[i].rise && c.at[i].hours == rs.rise_hours);
                    set = set || (!c.at[i].rise && c.at[i].hours == rs.set_hours);
                }
                EXPECT_EQ(rise, rs.rise_found) << body << " " << lat << " " << day;
                EXPECT_EQ(set, rs.set_found) << body << " " << lat << " " << day;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 2 * 7 * 52);
}

// ---- Altitude ------------------------------------------------------------------------

TEST(SkyTimes, Altitudes) {
    // On the meridian: 90 - |latitude - declination|; at the lower transit,
    // |latitude + declination| - 90.
    EXPECT_NEAR(altitude_deg(0.0, -23.4, 28.6), 38.0, 1e-9);
    EXPECT_NEAR(altitude_deg(180.0, 20.0, 60.0), -10.0, 1e-9);
    EXPECT_NEAR(altitude_deg(0.0, 28.6, 28.6), 90.0, 1e-6);
    EXPECT_NEAR(altitude_deg(123.0, 90.0, 40.0), 40.0, 1e-9);  // a body at the pole
    // The reference case at 2016-12-18 06:30 UT; PyEphem (geocentric,
    // apparent, no refraction) gives 37.8267 and -15.9984.
    const double mjd = get_julian_date(2016, 12, 18, 6.5) - JD_MINUS_MJD;
    EXPECT_NEAR(body_direction(BODY_SUN, mjd, REF_LAT, REF_LON).altitude_deg, 37.8267, 0.01);
    EXPECT_NEAR(body_direction(BODY_MOON, mjd, REF_LAT, REF_LON).altitude_deg, -15.9984, 0.01);
}

// ---- Next events -----------------------------------------------------------------------

// At noon of the reference day: today's set and moonrise still to come are
// the next ones, with the times of the date's own search; the next sunrise
// and moonset are those of the following date.
TEST(SkyTimes, NextEventsOfTheReferenceDay) {
    const NextEvents n = next_events(REF_ZONE, REF_LAT, REF_LON, REF_NOW);
    const double today = local_midnight_mjd(2016, 12, 18, 5.5);
    const std::int64_t date = days_from_civil(2016, 12, 18);
    const BodyEvents sun = day_events(BODY_SUN, today, -REF_LON, REF_LAT);
    const BodyEvents sun_next = day_events(BODY_SUN, today + 1.0, -REF_LON, REF_LAT);
    const BodyEvents moon = day_events(BODY_MOON, today, -REF_LON, REF_LAT);
    const BodyEvents moon_next = day_events(BODY_MOON, today + 1.0, -REF_LON, REF_LAT);
    const struct {
        const char* what;
        const NextEvent& next;
        std::int64_t want;
    } cases[] = {
        {"sun set today", n.sun_set, event_epoch(date, sun.set.hours, REF_OFFSET)},
        {"sun rise tomorrow", n.sun_rise, event_epoch(date + 1, sun_next.rise.hours, REF_OFFSET)},
        {"moon rise tonight", n.moon_rise, event_epoch(date, moon.rise.hours, REF_OFFSET)},
        {"moon set tomorrow", n.moon_set, event_epoch(date + 1, moon_next.set.hours, REF_OFFSET)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.next.occurs);
        EXPECT_EQ(c.next.epoch, c.want);
        EXPECT_EQ(c.next.offset_seconds, REF_OFFSET);
        EXPECT_GT(c.next.epoch, REF_NOW - 60);
    }
    // The twilights come from a search of the Sun's position, not from the
    // compact model of the text's civ_twilt_S and R (17:53 tonight, 06:42
    // tomorrow): the two models place the Sun a few hundredths of a degree
    // apart, under a minute of time at this latitude, and each time is
    // truncated to its minute, so they agree within a minute.
    const struct {
        const char* what;
        const NextEvent& next;
        std::int64_t text;
    } twilights[] = {
        {"civil twilight end", n.twilight[0].end, utc(2016, 12, 18, 17, 53) - REF_OFFSET},
        {"civil twilight begin", n.twilight[0].begin, utc(2016, 12, 19, 6, 42) - REF_OFFSET},
    };
    for (const auto& c : twilights) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.next.occurs);
        EXPECT_LE(std::llabs(c.next.epoch - c.text), 60);
        EXPECT_EQ(c.next.offset_seconds, REF_OFFSET);
    }
    EXPECT_EQ(sun.set.hours > 12.0, true);  // the set is after the present moment
}

TEST(SkyTimes, NextEventsBeyondTheSearchAndInPolarDayAndNight) {
    const Zone cet{1.0, ""};
    const Zone cest{2.0, ""};
    {   // Tromso, 26 November 2016, 11:30 local: the last sunset of the year
        // at 11:57, then polar night: no sunrise within 48 hours.
        const NextEvents n = next_events(cet, TROMSO_LAT, TROMSO_LON, utc(2016, 11, 26, 10, 30));
        ASSERT_TRUE(n.sun_set.occurs);
        EXPECT_EQ(n.sun_set.epoch, utc(2016, 11, 26, 10, 57));
        EXPECT_FALSE(n.sun_rise.occurs);
        EXPECT_EQ(n.sun_rise.why, NoEvent::BelowHorizon);
    }
    {   // 14 January 2017, 09:00: the first sunrise, 11:26 on the 15th, is
        // within the search; from 13 January it is 50 hours away.
        const NextEvents n = next_events(cet, TROMSO_LAT, TROMSO_LON, utc(2017, 1, 14, 8, 0));
        ASSERT_TRUE(n.sun_rise.occurs);
        EXPECT_EQ(n.sun_rise.epoch, utc(2017, 1, 15, 10, 26));
        const NextEvents before = next_events(cet, TROMSO_LAT, TROMSO_LON, utc(2017, 1, 13, 8, 0));
        EXPECT_FALSE(before.sun_rise.occurs);
        EXPECT_EQ(before.sun_rise.why, NoEvent::BelowHorizon);
        EXPECT_FALSE(before.sun_set.occurs);
        EXPECT_EQ(before.sun_set.why, NoEvent::BelowHorizon);
    }
    {   // Polar night and midnight sun at 78.2 N: no rise, set or civil
        // twilight, the Sun below or above.
        const NextEvents night = next_events(cet, 78.2, 15.6, utc(2016, 12, 18, 20, 0));
        const NextEvents day = next_events(cest, 78.2, 15.6, utc(2017, 6, 21, 12, 0));
        for (const NextEvent* e : {&night.sun_rise, &night.sun_set, &night.twilight[0].begin, &night.twilight[0].end}) {
            EXPECT_FALSE(e->occurs);
            EXPECT_EQ(e->why, NoEvent::BelowHorizon);
        }
        for (const NextEvent* e : {&day.sun_rise, &day.sun_set, &day.twilight[0].begin, &day.twilight[0].end}) {
            EXPECT_FALSE(e->occurs);
            EXPECT_EQ(e->why, NoEvent::AboveHorizon);
        }
        EXPECT_TRUE(night.moon_rise.occurs && night.moon_set.occurs);
    }
}

// A named zone: an event after the change to summer time is shown at the
// new offset, and is the date's own event to the minute.
TEST(SkyTimes, NextEventsAcrossAChangeOfOffset) {
    const Zone berlin{0.0, "Europe/Berlin"};
    select_zone(berlin);
    const NextEvents n = next_events(berlin, 52.5, 13.4, utc(2017, 3, 25, 20, 0));  // 21:00 CET
    ASSERT_TRUE(n.sun_rise.occurs);
    EXPECT_EQ(n.sun_rise.offset_seconds, 7200);
    const BodyEvents own = day_events(BODY_SUN, local_midnight_mjd(2017, 3, 26, 2.0), -13.4, 52.5);
    const std::int64_t own_epoch = event_epoch(days_from_civil(2017, 3, 26), own.rise.hours, 7200);
    EXPECT_LE(std::llabs(n.sun_rise.epoch - own_epoch), 60);
    EXPECT_EQ(n.sun_set.offset_seconds, 7200);
    EXPECT_GT(n.sun_set.epoch, n.sun_rise.epoch);
}

// The night the clocks go back (Berlin, 31 October 2021, 03:00 CEST): at
// 00:30 CEST the date's midnight at its noon offset (00:00 CET, 01:00 CEST)
// is still to come, and the Moon rises before it, at 00:48 CEST over 24 E;
// the day before is searched too, so that rise is not passed over for the
// one of 1 November.
TEST(SkyTimes, NextEventsBeforeTheDatesMidnightOnTheDayTheClocksGoBack) {
    const Zone berlin{0.0, "Europe/Berlin"};
    select_zone(berlin);
    const NextEvents n = next_events(berlin, 52.5, 24.0, utc(2021, 10, 30, 22, 30));
    ASSERT_TRUE(n.moon_rise.occurs);
    EXPECT_EQ(n.moon_rise.epoch, utc(2021, 10, 30, 22, 48));
    EXPECT_EQ(n.moon_rise.offset_seconds, 7200);
}

// ---- Golden and blue hours --------------------------------------------------------------

TEST(SkyTimes, GoldenAndBlueHoursOfTheReferenceDay) {
    const GoldenBlueHours h = golden_blue_hours(2016, 12, 18, REF_LAT, REF_LON, 5.5);
    const Sunriset civil = __sunriset__(2016, 12, 18, REF_LON, REF_LAT, -6.0);
    const Sunriset low = __sunriset__(2016, 12, 18, REF_LON, REF_LAT, -4.0);
    const Sunriset high = __sunriset__(2016, 12, 18, REF_LON, REF_LAT, 6.0);
    const struct {
        const char* what;
        const SkyEvent& event;
        double want;
    } cases[] = {
        {"blue morning begin", h.blue_morning.begin, civil.morning_ut + 5.5},
        {"blue morning end", h.blue_morning.end, low.morning_ut + 5.5},
        {"golden morning begin", h.golden_morning.begin, low.morning_ut + 5.5},
        {"golden morning end", h.golden_morning.end, high.morning_ut + 5.5},
        {"golden evening begin", h.golden_evening.begin, high.evening_ut + 5.5},
        {"golden evening end", h.golden_evening.end, low.evening_ut + 5.5},
        {"blue evening begin", h.blue_evening.begin, low.evening_ut + 5.5},
        {"blue evening end", h.blue_evening.end, civil.evening_ut + 5.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.event.occurs);
        EXPECT_DOUBLE_EQ(c.event.hours, c.want);
    }
    // 06:42 to 06:52 blue, to 07:43 golden; 16:52 golden, 17:43 to 17:53 blue.
    EXPECT_EQ(split_hours(h.blue_morning.begin.hours).minutes, 42);
    EXPECT_NEAR(h.golden_morning.end.hours, 7.73, 0.01);
    EXPECT_NEAR(h.golden_evening.begin.hours, 16.87, 0.01);
}

TEST(SkyTimes, GoldenAndBlueHoursAtHighLatitudesAndFarFromLocalMeanTime) {
    {   // 71.6 N in December: the Sun reaches -5 degrees at noon, above -6
        // but not -4: a blue hour from the morning's begin to the evening's
        // end, no golden hour.
        const GoldenBlueHours h = golden_blue_hours(2016, 12, 18, 71.6, 25.0, 1.0);
        EXPECT_FALSE(h.golden_morning.begin.occurs);
        EXPECT_EQ(h.golden_morning.end.why, NoEvent::BelowHorizon);
        EXPECT_TRUE(h.blue_morning.begin.occurs);
        EXPECT_FALSE(h.blue_morning.end.occurs);
        EXPECT_EQ(h.blue_morning.end.why, NoEvent::BelowHorizon);
        EXPECT_TRUE(h.blue_evening.end.occurs);
        EXPECT_EQ(h.golden_evening.begin.why, NoEvent::BelowHorizon);
    }
    {   // Tromso in late November: the Sun passes -4 but not +6 degrees; the
        // golden hour lasts from the morning's begin to the evening's end.
        const GoldenBlueHours h = golden_blue_hours(2016, 11, 20, TROMSO_LAT, TROMSO_LON, 1.0);
        ASSERT_TRUE(h.golden_morning.begin.occurs && h.golden_evening.end.occurs);
        EXPECT_FALSE(h.golden_morning.end.occurs);
        EXPECT_EQ(h.golden_morning.end.why, NoEvent::BelowHorizon);
        EXPECT_LT(h.golden_morning.begin.hours, h.golden_evening.end.hours);
    }
    {   // Midnight sun at 78.2 N: above every limit.
        const GoldenBlueHours h = golden_blue_hours(2017, 6, 21, 78.2, 15.6, 2.0);
        EXPECT_EQ(h.golden_morning.end.why, NoEvent::AboveHorizon);
        EXPECT_EQ(h.blue_evening.end.why, NoEvent::AboveHorizon);
    }
    {   // 13.75 hours east of UTC at 155 W: the local clock runs a day ahead
        // of local mean time.  The model's date is the day before, so the
        // hours fall on the requested local date.
        const GoldenBlueHours h = golden_blue_hours(2057, 2, 12, -65.68, -155.05, 13.75);
        for (const SkyEvent* e : {&h.blue_morning.begin, &h.golden_morning.end, &h.golden_evening.begin,
                                  &h.blue_evening.end}) {
            ASSERT_TRUE(e->occurs);
            EXPECT_GE(e->hours, 0.0);
            EXPECT_LT(e->hours, 24.0);
        }
        EXPECT_LT(h.blue_morning.begin.hours, 12.0);
        EXPECT_GT(h.blue_evening.end.hours, 12.0);
    }
}

// ---- Next twilights at white-night latitudes -------------------------------------------

namespace {

double sun_altitude_at(double lat, double lon, std::int64_t epoch) {
    const double mjd = static_cast<double>(epoch) / 86400.0 + 40587.0;
    return body_direction(BODY_SUN, mjd, lat, lon).altitude_deg;
}

}  // namespace

// Weeks in which the Sun's lowest altitude passes through a twilight limit,
// where a compact daily model near the limit reports dusks that do not
// happen and misses dawns.  For every moment sampled: each reported crossing
// has the Sun at the limit (it is given to its minute, truncated, so the
// Sun is on the side it leaves at that minute and on the other a minute
// later), and until the first one the Sun stays on the side it is on now,
// sampled every 5 minutes; with none, it stays there for 48 hours.
TEST(SkyTimes, NextTwilightsAtWhiteNightLatitudes) {
    const struct {
        const char* place;
        double lat, lon;
        int year, month, first_day, last_day;
    } places[] = {
        {"Reykjavik", 64.15, -21.94, 2026, 5, 10, 26},
        {"Tromso", 69.65, 18.96, 2026, 4, 12, 28},
        {"Fairbanks", 64.84, -147.72, 2026, 5, 10, 26},
        {"Longyearbyen", 78.22, 15.65, 2026, 4, 2, 18},
        {"McMurdo", -77.85, 166.67, 2026, 10, 8, 24},
    };
    const double limits[3] = {-6.0, -12.0, -18.0};
    const Zone utc_zone{0.0, ""};
    for (const auto& p : places) {
        for (int day = p.first_day; day <= p.last_day; day += 4) {
            for (int hour = 0; hour < 24; hour += 6) {
                const std::int64_t now = utc(p.year, p.month, day, hour, 0);
                SCOPED_TRACE(std::string(p.place) + " day " + std::to_string(day) + " hour " + std::to_string(hour));
                const NextEvents n = next_events(utc_zone, p.lat, p.lon, now);
                for (int i = 0; i < 3; ++i) {
                    SCOPED_TRACE(limits[i]);
                    const TwilightNext& k = n.twilight[i];
                    const bool above_now = sun_altitude_at(p.lat, p.lon, now) > limits[i];
                    std::int64_t first = now + NEXT_EVENT_SEARCH_SECONDS;
                    for (const auto& [e, rising] : {std::pair{&k.begin, true}, std::pair{&k.end, false}}) {
                        if (!e->occurs) continue;
                        first = std::min(first, e->epoch);
                        EXPECT_GT(e->epoch, now - 60);
                        EXPECT_LE(e->epoch, now + NEXT_EVENT_SEARCH_SECONDS);
                        const double before = sun_altitude_at(p.lat, p.lon, e->epoch - 1);
                        const double after = sun_altitude_at(p.lat, p.lon, e->epoch + 60);
                        EXPECT_NEAR(before, limits[i], 0.3);
                        EXPECT_EQ(before > limits[i], !rising);
                        EXPECT_EQ(after > limits[i], rising);
                    }
                    if (!k.begin.occurs && !k.end.occurs) {
                        const NoEvent want = above_now ? NoEvent::AboveHorizon : NoEvent::BelowHorizon;
                        EXPECT_EQ(k.begin.why, want);
                        EXPECT_EQ(k.end.why, want);
                    }
                    for (std::int64_t t = now; t < first - 60; t += 300) {
                        ASSERT_EQ(sun_altitude_at(p.lat, p.lon, t) > limits[i], above_now) << t;
                    }
                }
            }
        }
    }
    // Reykjavik, 19 May 2026 at noon: the Sun's lowest in 48 hours is about
    // -5.9 degrees, so no civil dusk and no dawn.
    const NextEvents r = next_events(utc_zone, 64.15, -21.94, utc(2026, 5, 19, 12, 0));
    EXPECT_FALSE(r.twilight[0].end.occurs);
    EXPECT_FALSE(r.twilight[0].begin.occurs);
    EXPECT_EQ(r.twilight[0].end.why, NoEvent::AboveHorizon);
}
