#include "sky_times.hpp"

#include <cmath>
#include <utility>

#include "ephemix.hpp"

namespace {

// The Modified Julian Date of 1970-01-01 00:00 UTC.
constexpr std::int64_t MJD_OF_UNIX_EPOCH = UNIX_EPOCH_MJD;

// The Sun's altitudes (degrees, of its centre) of the civil twilight and of
// the limits of the golden and blue hours.
constexpr double CIVIL_TWILIGHT_DEG = -6.0;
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

// The next civil twilight begin and end: the morning and evening times of
// the compact solar model for the calendar dates around the search (a
// date's events lie within about 36 hours of its 0h UT).
void next_civil_twilight(const Zone& zone, double latitude, double longitude, std::int64_t now,
                         std::int64_t today, NextEvent& begin, NextEvent& end) {
    const double search_end = static_cast<double>(now + NEXT_EVENT_SEARCH_SECONDS);
    int whole_day_code = SUN_ALWAYS_BELOW;
    bool code_known = false;
    for (std::int64_t date = today - 2; date <= today + 3; ++date) {
        std::int64_t y = 0;
        int m = 0;
        int d = 0;
        civil_from_days(date, y, m, d);
        const Sunriset r = __sunriset__(static_cast<int>(y), m, d, longitude, latitude, CIVIL_TWILIGHT_DEG);
        if (r.code != SUN_CROSSES) {
            if (!code_known && date >= today) {
                whole_day_code = r.code;
                code_known = true;
            }
            continue;
        }
        const double day_start = static_cast<double>(date * SECONDS_PER_DAY_INT);
        for (const auto& [ut_hours, event] : {std::pair{r.morning_ut, &begin}, std::pair{r.evening_ut, &end}}) {
            const double t = day_start + ut_hours * 3600.0;
            if (event->occurs || t <= static_cast<double>(now) || t > search_end) continue;
            const LocalOffset off = offset_at(zone, static_cast<std::int64_t>(std::floor(t)));
            *event = next_at(zone, date, ut_hours + off.hours, off.seconds);
        }
    }
    const NoEvent all_day = side(whole_day_code == SUN_ALWAYS_ABOVE);
    if (!begin.occurs) begin.why = end.occurs ? NoEvent::BelowHorizon : all_day;
    if (!end.occurs) end.why = begin.occurs ? NoEvent::AboveHorizon : all_day;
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
    next_civil_twilight(zone, latitude, longitude, now, today, next.civil_begin, next.civil_end);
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
