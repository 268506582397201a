// time_zone: the offset of the observer's local time from UTC, either fixed
// ("-t HOURS") or taken from a named zone of the system's time-zone database
// ("--tz AREA/LOCATION").  The moments typed on the command line are read
// by time_parse.
//
// Instants are whole seconds since 1970-01-01 00:00:00 UTC in 64 bits, so
// every date of the years 1 to 9999 is one, whatever the width of time_t.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common.hpp"

// Seconds since 1970-01-01 00:00:00 UTC of the first and the last second of
// the years 1 to 9999 (proleptic Gregorian calendar).
constexpr std::int64_t FIRST_SUPPORTED_SECOND = -62135596800;
constexpr std::int64_t LAST_SUPPORTED_SECOND = 253402300799;

// The zone of the sky report: a fixed offset, or a named zone when name is
// not empty.
struct Zone {
    double fixed_hours = 5.5;  // east of UTC; used when name is empty
    std::string name;          // e.g. "Europe/Berlin"
    bool named() const { return !name.empty(); }
};

// Makes the zone the C library's local time (TZ) for the rest of the run.
// The program's own times never depend on TZ (mk_tm and the day counts do
// not read it): it matters for the named zone's offsets and for strftime's
// "%s", which reads the broken-down time as local time.
void select_zone(const Zone& zone);

// The offset in force at `utc_seconds`.
LocalOffset offset_at(const Zone& zone, std::int64_t utc_seconds);
// The offset in force at 12:00 local time of a civil date (month and day may
// run past their ends and are carried as the calendar does).
LocalOffset offset_at_local_noon(const Zone& zone, std::int64_t year, std::int64_t month,
                                 std::int64_t day);

// True when name is a zone of the database: a relative name of letters,
// digits and "._+-" in components separated by "/" (no "." or ".."
// components, no leading "/"), naming a regular time-zone file inside the
// database directory ($TZDIR, else /usr/share/zoneinfo) that
// valid_zone_data accepts.  A damaged file, or one whose offsets pass 24
// hours, names no zone.
bool is_known_zone(std::string_view name);

// True when data is a whole, well-formed time-zone file (TZif, RFC 8536) of
// at most 256 KiB: its header counts agree with its size, the data block
// the C library reads is consistent (transitions ascending and naming
// existing types, designations within their bytes), every offset lies
// within -24..24 hours, and a version 2 or later file ends with its footer,
// a POSIX TZ string (offsets within -24..24 hours) between two line feeds.
bool valid_zone_data(std::string_view data);
