// sky_data: the quantities of one sky report as values, for the writers
// that do not print the key="value" lines (the JSON report).  The driver's
// compute_sky fills it with the same routines and in the same way as the
// key="value" report.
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

    double moon_age_days = 0.0;
    int illuminated_percent = 0;      // at the present moment
    int illuminated_percent_24h = 0;  // 24 hours later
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
};
