// sky_data: the quantities of one sky report as values, for the writers
// that do not print the key="value" lines (the JSON report).  The driver's
// compute_sky fills it with the same routines and in the same way as the
// key="value" report, and adds what only the JSON gives (sky_times: the
// next events after the present moment, golden and blue hours).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common.hpp"
#include "ephemix.hpp"

// A local civil date and clock time.
struct CivilTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// An instant after the present moment, found within the search of
// next_events (sky_times): to the minute of local time, truncated; or none,
// with where the body (or the Sun, for a twilight) stays meanwhile.
struct NextEvent {
    bool occurs = false;
    std::int64_t epoch = 0;    // seconds since 1970-01-01 00:00:00 UTC
    long offset_seconds = 0;   // of the local time in force then
    NoEvent why = NoEvent::BelowHorizon;
};
// The Sun's centre rising (begin) and setting (end) through a twilight limit.
struct TwilightNext {
    NextEvent begin, end;
};
struct NextEvents {
    NextEvent sun_rise, sun_set, moon_rise, moon_set;
    // Civil, nautical and astronomical: through -6, -12 and -18 degrees.
    std::array<TwilightNext, 3> twilight;
};

// One period of the Sun between two altitudes, morning or evening: its
// begin and end are events of the requested date (hours from its local
// midnight, at the date's offset; they can lie just outside 0 to 24 hours),
// or do not occur when the Sun stays above or below that limit all day.
struct SunPeriod {
    SkyEvent begin;
    SkyEvent end;
};
// Golden hour: the Sun between -4 and +6 degrees; blue hour: between -6 and
// -4 degrees (geometric altitude of its centre).
struct GoldenBlueHours {
    SunPeriod golden_morning, golden_evening;
    SunPeriod blue_morning, blue_evening;
};

struct SkyData {
    // The request: the date as given (month and day may run past their ends),
    // the place, and the offset of the date's local noon.
    int year = 0;
    int month = 0;
    int day = 0;
    double latitude = 0.0;   // degrees, north positive
    double longitude = 0.0;  // degrees, east positive
    std::string zone_name;   // "--tz", empty with "-t"
    LocalOffset day_offset;
    // The present moment.
    std::int64_t now = 0;  // seconds since 1970-01-01 00:00:00 UTC

    BodyEvents sun;           // the requested date
    BodyEvents sun_next_day;  // the following date (hours from its own midnight)
    BodyEvents moon;
    SunLight light;

    BodyDirection sun_now{};
    BodyDirection moon_now{};

    // The panel's age: the Moon's elongation from the Sun as days of a mean
    // lunation (29.530589 d x elongation / 360 degrees), as moon_age shows it.
    double moon_age_days = 0.0;
    // The time since the last new moon (phase_local[0], to its second), days.
    double days_since_new_moon = 0.0;
    int illuminated_percent = 0;      // at the present moment
    int illuminated_percent_24h = 0;  // 24 hours later
    double illuminated_fraction = 0.0;  // at the present moment, 0 to 1
    bool waxing = false;  // before the full moon of the present lunation
    // Last new moon, then the next first quarter, full moon, last quarter
    // and new moon still to come: Julian Dates (UT), and each as local time
    // (truncated to the second, as the phase-date lines show it) at the
    // offset in force at it.
    std::array<double, 5> phase_jd{};
    std::array<CivilTime, 5> phase_local{};
    std::array<LocalOffset, 5> phase_offset{};
    std::string phase_name;
    std::array<std::string, 3> phase_words;  // moonp1, moonp2, moonp3
    int picture = 0;
    char font_character = '\0';

    NextEvents next;
    GoldenBlueHours golden_blue;
};
