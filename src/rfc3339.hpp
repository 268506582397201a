// rfc3339: instants written as RFC 3339 date-times, in UTC
// ("2010-11-06T23:30:00Z") and as local time at an offset
// ("2016-12-18T07:08:00+05:30"), and days as dates ("2016-12-18"): the one
// writer of times of the METAR, TAF and sky JSON and of the TAF text.
//
// Domain: an instant is whole seconds since 1970-01-01 00:00:00 UTC in 64
// bits, on the proleptic Gregorian calendar without leap seconds; every such
// instant is written (an offset added must not overflow the 64 bits).  The
// years 0000 to 9999 have the four digits of RFC 3339.  Later years, which
// RFC 3339 cannot write, take ISO 8601's expanded form, a plus sign and five
// or more digits ("+10000-01-01T18:00:00Z"), and years before 0 a minus sign
// and at least four digits ("-0001-12-31").  The program reads only the years 1 to 9999,
// so the signed forms appear only for results just past those ends (a TAF
// period, a METAR observation or a sky event after 9999-12-31 23:59 UTC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Room for the longest text written: a sign, the twelve digits of the
// furthest year of 64-bit seconds and "-MM-DDTHH:MM:SS+HH:MM".
constexpr std::size_t RFC3339_MAX = 40;

// "YYYY-MM-DD" of a day counted from 1970-01-01; its length.  `out` has
// room for RFC3339_MAX bytes; no NUL is written.
std::size_t write_rfc3339_date(char* out, std::int64_t days);
// "YYYY-MM-DDTHH:MM:SSZ" of an instant; its length (20 for the years 0000 to
// 9999).
std::size_t write_rfc3339_utc(char* out, std::int64_t seconds);
// "YYYY-MM-DDTHH:MM:SS+HH:MM": the local time `offset_seconds` east of UTC
// (west when negative) at an instant, and that offset in hours and minutes
// (seconds of the offset are dropped from the "+HH:MM"; callers give whole
// minutes, which RFC 3339 offsets are); its length.
std::size_t write_rfc3339_local(char* out, std::int64_t seconds, long offset_seconds);

// The same as strings.
std::string rfc3339_date(std::int64_t days);
std::string rfc3339_utc(std::int64_t seconds);
std::string rfc3339_local(std::int64_t seconds, long offset_seconds);
