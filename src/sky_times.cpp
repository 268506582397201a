#include "sky_times.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "ephemix.hpp"

namespace {

// The Modified Julian Date of 1970-01-01 00:00 UTC.
constexpr std::int64_t MJD_OF_UNIX_EPOCH = UNIX_EPOCH_MJD;

// The Sun's altitudes (degrees, of its centre) of the civil twilight and of
// the limits of the golden and blue hours.
constexpr double CIVIL_TWILIGHT_DEG = -6.0;
constexpr double NAUTICAL_TWILIGHT_DEG = -12.0;
constexpr double ASTRONOMICAL_TWILIGHT_DEG = -18.0;
constexpr double BLUE_GOLDEN_DEG = -4.0;
constexpr double GOLDEN_TOP_DEG = 6.0;

NoEvent side(bool above) { return above ? NoEvent::AboveHorizon : NoEvent::BelowHorizon; }

NextEvent next_at(const Zone& zone, std::int64_t date_days, double hours, long offset_seconds) {
    NextEvent e;
    e.occurs = true;
    e.epoch = event_epoch(date_days, hours, offset_seconds);
    e.offset_seconds = offset_at(zone, e.epoch).seconds;
    return e;
}

// The next rise and set of one body: the crossings of the hourly search of
// the days from `today`'s local midnight (at its noon offset), in order.
void next_rise_set(const Zone& zone, int body, double latitude, double longitude, std::int64_t now,
                   std::int64_t today, const LocalOffset& day_offset, NextEvent& rise, NextEvent& set) {
    const double search_end = static_cast<double>(now + NEXT_EVENT_SEARCH_SECONDS);
    // As the report forms the MJD of a date's local midnight.
    const auto midnight = [&](std::int64_t k) {
        return static_cast<double>(today + k + MJD_OF_UNIX_EPOCH) - day_offset.hours / HOURS_PER_DAY;
    };
    // Today's midnight at its noon offset lies after the present moment only
    // on the day the clocks go back, before the change: the day before is
    // searched too.
    const std::int64_t first =
        (midnight(0) - static_cast<double>(MJD_OF_UNIX_EPOCH)) * SECONDS_PER_DAY > static_cast<double>(now) ? -1 : 0;
    bool above_now = false;
    bool beyond = false;
    for (std::int64_t k = first; k < 3 && !beyond && !(rise.occurs && set.occurs); ++k) {
        const double mjd0 = midnight(k);
        const Crossings c = rise_set_crossings(body, mjd0, 0.0 - longitude, latitude);
        if (k == first) above_now = c.above_at_start;
        const double day_start = (mjd0 - static_cast<double>(MJD_OF_UNIX_EPOCH)) * SECONDS_PER_DAY;
        for (int i = 0; i < c.count; ++i) {
            const Crossing& x = c.at[i];
            const double t = day_start + x.hours * 3600.0;
            if (t <= static_cast<double>(now)) {
                above_now = x.rise;
                continue;
            }
            if (t > search_end) {
                beyond = true;
                break;
            }
            NextEvent& e = x.rise ? rise : set;
            if (!e.occurs) e = next_at(zone, today + k, x.hours, day_offset.seconds);
        }
    }
    // None within the search: after the other event the body stays on its
    // side; with neither, where it is now.
    if (!rise.occurs) rise.why = set.occurs ? NoEvent::BelowHorizon : side(above_now);
    if (!set.occurs) set.why = rise.occurs ? NoEvent::AboveHorizon : side(above_now);
}

// The sine of the Sun's geometric altitude (of its centre) at an instant,
// from the routine of the rise and set search: the altitudes compare as
// their sines do.
struct SunSky {
    double lon_west, cos_lat, sin_lat;
    double sin_altitude(std::int64_t epoch) const {
        const double mjd = static_cast<double>(epoch) / SECONDS_PER_DAY + static_cast<double>(MJD_OF_UNIX_EPOCH);
        return sinalt(BODY_SUN, mjd, 0.0, lon_west, cos_lat, sin_lat);
    }
};

// The twilight limits searched by next_twilights, in the order of
// NextEvents::twilight.
constexpr std::array<double, 3> TWILIGHT_LIMITS_DEG = {CIVIL_TWILIGHT_DEG, NAUTICAL_TWILIGHT_DEG,
                                                       ASTRONOMICAL_TWILIGHT_DEG};

// The step of the search, seconds, where the Sun may be near a limit.  Over
// a step the altitude near a turning point departs from its chord by about
// cos(lat) cos(dec) / cos(alt) x (dH)^2 / 8 (radians, dH the hour angle of
// a step): about 0.006 degrees at 64 N for 10 minutes, so only a dip that
// short and shallow can go unseen.
constexpr std::int64_t TWILIGHT_STEP_SECONDS = 600;

// An upper bound of the rate of the Sun's altitude, degrees per second, at a
// latitude: dh/dt = -cos(lat) sin(azimuth) dH/dt plus the change of the
// declination, with dH/dt at most 15.05 degrees an hour (the sidereal rate
// less the Sun's motion in right ascension) and the declination changing by
// under 0.02 degrees an hour; 0.1 degrees an hour of margin is added.
double altitude_rate_bound(double latitude) {
    return (15.05 * std::fabs(cos_deg(latitude)) + 0.1) / 3600.0;
}

// The second at which the Sun's altitude passes `sin_limit` (a sine), given
// on one side at `before` (sine y0) and on the other at `after` (y1): the
// first second on the other side.  The altitude is nearly straight over a
// step, so the second interpolated between the two, then its neighbour on
// the far side, usually close it; bisection takes over after two rounds.
std::int64_t crossing_second(const SunSky& sky, double sin_limit, std::int64_t before, double y0,
                             std::int64_t after, double y1) {
    const bool above = y0 > sin_limit;
    const auto probe = [&](std::int64_t t) {
        const double y = sky.sin_altitude(t);
        if ((y > sin_limit) == above) {
            before = t;
            y0 = y;
        } else {
            after = t;
            y1 = y;
        }
    };
    int round = 0;
    while (after - before > 1) {
        std::int64_t t = before + (after - before) / 2;
        if (round < 2) {
            const double f = (y0 - sin_limit) / (y0 - y1);
            t = before + static_cast<std::int64_t>(std::floor(f * static_cast<double>(after - before)));
            t = std::clamp(t, before + 1, after - 1);
        }
        probe(t);
        if (round < 2 && after - before > 1) probe(t == before ? t + 1 : t - 1);
        ++round;
    }
    return after;
}

// An event at an instant: to the minute of local time at the offset in force
// then, truncated, as the other next events are given.
NextEvent next_at_instant(const Zone& zone, std::int64_t epoch) {
    NextEvent e;
    e.occurs = true;
    e.offset_seconds = offset_at(zone, epoch).seconds;
    const std::int64_t local = epoch + e.offset_seconds;
    e.epoch = floor_div(local, 60) * 60 - e.offset_seconds;
    return e;
}

// The next begin and end of the civil, nautical and astronomical twilights:
// the first rising and setting of the Sun's centre through -6, -12 and -18
// degrees after `now` and within NEXT_EVENT_SEARCH_SECONDS.  The altitude is
// sampled every TWILIGHT_STEP_SECONDS, or further apart where the bound of
// its rate shows that no limit can be reached before the next sample, and
// each change of side is narrowed to the second.  A dusk is thus reported
// only when the Sun really goes below the limit and a dawn whenever it comes
// back above it.
void next_twilights(const Zone& zone, double latitude, double longitude, std::int64_t now,
                    std::array<TwilightNext, 3>& twilight) {
    const std::int64_t search_end = now + NEXT_EVENT_SEARCH_SECONDS;
    const double rate = altitude_rate_bound(latitude);
    const SunSky sky{-longitude, cos_deg(latitude), sin_deg(latitude)};
    std::array<double, 3> sin_limit{};
    for (std::size_t i = 0; i < twilight.size(); ++i) sin_limit[i] = sin_deg(TWILIGHT_LIMITS_DEG[i]);
    std::array<bool, 3> above_now{};
    std::array<bool, 3> above{};
    std::int64_t t = now;
    double y = sky.sin_altitude(t);
    for (std::size_t i = 0; i < twilight.size(); ++i) above_now[i] = above[i] = y > sin_limit[i];
    const auto all_found = [&] {
        for (const TwilightNext& k : twilight)
            if (!k.begin.occurs || !k.end.occurs) return false;
        return true;
    };
    while (t < search_end && !all_found()) {
        const double alt = DEG_PER_RAD * std::asin(std::clamp(y, -1.0, 1.0));
        double nearest = 180.0;
        for (const double limit : TWILIGHT_LIMITS_DEG) nearest = std::fmin(nearest, std::fabs(alt - limit));
        const auto skip = static_cast<std::int64_t>(nearest / rate);
        const std::int64_t next = std::min(search_end, t + std::max(TWILIGHT_STEP_SECONDS, skip));
        const double y_next = sky.sin_altitude(next);
        for (std::size_t i = 0; i < twilight.size(); ++i) {
            const bool side_next = y_next > sin_limit[i];
            if (side_next == above[i]) continue;
            NextEvent& e = side_next ? twilight[i].begin : twilight[i].end;
            if (!e.occurs) e = next_at_instant(zone, crossing_second(sky, sin_limit[i], t, y, next, y_next));
            above[i] = side_next;
        }
        t = next;
        y = y_next;
    }
    // None within the search: after the other event the Sun stays on its
    // side; with neither, where it is now.
    for (std::size_t i = 0; i < twilight.size(); ++i) {
        TwilightNext& k = twilight[i];
        if (!k.begin.occurs) k.begin.why = k.end.occurs ? NoEvent::BelowHorizon : side(above_now[i]);
        if (!k.end.occurs) k.end.why = k.begin.occurs ? NoEvent::AboveHorizon : side(above_now[i]);
    }
}

}  // namespace

long minute_offset(long offset_seconds) { return std::lround(offset_seconds / 60.0) * 60; }

std::int64_t event_epoch(std::int64_t date_days, double hours, long offset_seconds) {
    const ClockTime c = split_hours(hours);
    return date_days * SECONDS_PER_DAY_INT + static_cast<std::int64_t>(c.hours) * 3600 +
           static_cast<std::int64_t>(c.minutes) * 60 - offset_seconds;
}

std::int64_t civil_epoch(const CivilTime& local, long offset_seconds) {
    return days_from_civil(local.year, local.month, local.day) * SECONDS_PER_DAY_INT +
           static_cast<std::int64_t>(local.hour) * 3600 + local.minute * 60 + local.second - offset_seconds;
}

CivilTime local_time(std::int64_t epoch, long offset_seconds) {
    const std::int64_t local = epoch + minute_offset(offset_seconds);
    const std::int64_t days = floor_div(local, SECONDS_PER_DAY_INT);
    const auto of_day = static_cast<int>(local - days * SECONDS_PER_DAY_INT);
    CivilTime c;
    std::int64_t year = 0;
    civil_from_days(days, year, c.month, c.day);
    c.year = static_cast<int>(year);
    c.hour = of_day / 3600;
    c.minute = of_day / 60 % 60;
    c.second = of_day % 60;
    return c;
}

NextEvents next_events(const Zone& zone, double latitude, double longitude, std::int64_t now) {
    const std::int64_t today = floor_div(now + offset_at(zone, now).seconds, SECONDS_PER_DAY_INT);
    std::int64_t y = 0;
    int m = 0;
    int d = 0;
    civil_from_days(today, y, m, d);
    const LocalOffset day_offset = offset_at_local_noon(zone, y, m, d);
    NextEvents next;
    next_rise_set(zone, BODY_SUN, latitude, longitude, now, today, day_offset, next.sun_rise, next.sun_set);
    next_rise_set(zone, BODY_MOON, latitude, longitude, now, today, day_offset, next.moon_rise, next.moon_set);
    next_twilights(zone, latitude, longitude, now, next.twilight);
    return next;
}

GoldenBlueHours golden_blue_hours(int year, int month, int day, double latitude, double longitude,
                                  double tz_hours) {
    // The local clock runs tz_hours - longitude / 15 hours ahead of local
    // mean time; the model's date is shifted by the whole days of that.
    const std::int64_t shift = -std::lround((tz_hours - longitude / DEG_PER_HOUR) / HOURS_PER_DAY);
    std::int64_t y = 0;
    int m = 0;
    int d = 0;
    civil_from_days(days_from_date(year, month, day) + shift, y, m, d);
    const double hours_from_local_midnight = static_cast<double>(shift) * HOURS_PER_DAY + tz_hours;

    struct Limit {
        SkyEvent morning, evening;
    };
    const auto limit = [&](double altitude) {
        const Sunriset r = __sunriset__(static_cast<int>(y), m, d, longitude, latitude, altitude);
        if (r.code != SUN_CROSSES) {
            const SkyEvent none{false, 0.0, side(r.code == SUN_ALWAYS_ABOVE)};
            return Limit{none, none};
        }
        return Limit{SkyEvent{true, r.morning_ut + hours_from_local_midnight, NoEvent::BelowHorizon},
                     SkyEvent{true, r.evening_ut + hours_from_local_midnight, NoEvent::BelowHorizon}};
    };
    const Limit civil = limit(CIVIL_TWILIGHT_DEG);
    const Limit blue_golden = limit(BLUE_GOLDEN_DEG);
    const Limit golden_top = limit(GOLDEN_TOP_DEG);

    GoldenBlueHours h;
    h.blue_morning = SunPeriod{civil.morning, blue_golden.morning};
    h.golden_morning = SunPeriod{blue_golden.morning, golden_top.morning};
    h.golden_evening = SunPeriod{golden_top.evening, blue_golden.evening};
    h.blue_evening = SunPeriod{blue_golden.evening, civil.evening};
    return h;
}
