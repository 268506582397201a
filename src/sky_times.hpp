// sky_times: what the JSON sky report gives beyond the key="value" lines:
// instants as seconds since 1970-01-01 00:00:00 UTC, the next rise, set and
// civil, nautical and astronomical twilights after the present moment, and
// the golden and blue hours of the requested date.  They use the report's
// own models: the hourly rise/set search for the Sun and the Moon, a search
// of the Sun's position for the next twilights, the compact solar model of
// the twilights for the Sun's altitudes of -6, -4 and +6 degrees of the
// golden and blue hours.
#pragma once

#include <cstdint>

#include "sky_data.hpp"
#include "time_zone.hpp"

// How far ahead next_events searches: 48 hours.
constexpr std::int64_t NEXT_EVENT_SEARCH_SECONDS = 48 * 3600;

// An offset rounded to the whole minute, halves away from zero
// (+00:53:28 gives +00:53, -00:17:30 gives -00:18): the offsets of RFC 3339
// times have hours and minutes only.
long minute_offset(long offset_seconds);

// The instant of an event `hours` after the midnight that begins the local
// date `date_days` (days from 1970-01-01) at an offset, to the minute of that
// local time, truncated, as the key="value" lines show it.
std::int64_t event_epoch(std::int64_t date_days, double hours, long offset_seconds);
// The instant of a local civil time at an offset.
std::int64_t civil_epoch(const CivilTime& local, long offset_seconds);
// The local civil time of an instant at the offset rounded to the minute:
// what the JSON's "local" times show (the same instant as "utc" and
// "epoch").
CivilTime local_time(std::int64_t epoch, long offset_seconds);

// The first Sun rise and set, Moon rise and set, and civil, nautical and
// astronomical twilight begin and end (the Sun's centre rising and setting
// through -6, -12 and -18 degrees) after
// `now` and within NEXT_EVENT_SEARCH_SECONDS, for a place (degrees, north
// and east positive) and a zone.  Rises and sets come from the hourly search
// of the local date of `now` and the two after it (and the day before, on
// the day the clocks go back), run as consecutive days from that date's
// local midnight, so that an event of today has the time of the date's own
// search; twilights from the Sun's altitude sampled over the search and
// narrowed to the second.  Each is
// given to the minute of local time at the date's offset, truncated, and
// shown at the offset in force at the instant.  None found: where the body
// (or the Sun, for the twilight) stays at the end of the search.
NextEvents next_events(const Zone& zone, double latitude, double longitude, std::int64_t now);

// The golden and blue hours of a local date at an offset (hours east of
// UTC), morning and evening, from the compact solar model of the twilights.
// The model's calendar date is the requested one, or the one next to it
// where the offset is half a day or more away from local mean time (13.75 h
// at 155 W), so that the events fall on the requested local date.
GoldenBlueHours golden_blue_hours(int year, int month, int day, double latitude, double longitude,
                                  double tz_hours);
