// time_constants: the constants of time the units share, each with its
// unit.  Instants are whole seconds since the Unix epoch, 1970-01-01
// 00:00:00 UTC, in 64 bits; days have 86,400 seconds (UTC without leap
// seconds, as POSIX time counts); Julian and Modified Julian Dates are days.
#pragma once

#include <cstdint>

// Seconds in a day, an hour and a minute, as whole numbers for instants.
constexpr std::int64_t SECONDS_PER_DAY_INT = 86400;
constexpr std::int64_t SECONDS_PER_HOUR_INT = 3600;
constexpr std::int64_t SECONDS_PER_MINUTE_INT = 60;

// The same spans as reals, for Julian Dates and hours of the day.
constexpr double SECONDS_PER_DAY = 86400.0;
constexpr double HOURS_PER_DAY = 24.0;
constexpr double MINUTES_PER_HOUR = 60.0;
constexpr double DAYS_PER_JULIAN_CENTURY = 36525.0;

// Modified Julian Date = Julian Date - JD_MINUS_MJD (days; the MJD day begins
// at midnight UT).
constexpr double JD_MINUS_MJD = 2400000.5;
constexpr double MJD_J2000 = 51544.5;  // 2000 January 1.5, as MJD

// The Unix epoch, 1970-01-01 00:00 UTC: its Julian Date (days), the Julian
// day number of the day it begins (which runs from its noon), and its
// Modified Julian Date (days).
constexpr double UNIX_EPOCH_JD = 2440587.5;
constexpr std::int64_t UNIX_EPOCH_JULIAN_DAY_NUMBER = 2440588;
constexpr std::int64_t UNIX_EPOCH_MJD = 40587;
