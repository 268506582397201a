// time_parse: the moments typed on the command line ("--now", "--at" and
// the full moment of "--reference-date"), read into whole seconds since
// 1970-01-01 00:00:00 UTC in 64 bits.
//
// Taken forms:
//   @EPOCH_SECONDS                  an optional sign and digits
//   YYYY-MM-DDTHH:MM[:SS[.FRAC]]Z   RFC 3339, and the same with
//     - an offset instead of Z: +05:30, -05:00, +00:00 (as `date -Iseconds`
//       writes it), -00:00;
//     - "t" and "z" in lower case, or a space instead of the T;
//     - a fraction of a second of any length, dropped (the moment is the
//       whole second that holds it);
//     - second 60, a leap second: read as second 59 of the same minute, so
//       that the date written stays the date read; it is taken only where a
//       leap second can fall, at 23:59:60 UTC;
//     - a year of five or more digits after "+", or of four or more after
//       "-" ("+10000-01-01T04:00:00+05:30"), as the program's JSON writes
//       the times just past the year 9999.
// Every moment lies within the years 1 to 9999 (UTC); a local time whose
// year is 0 or 10000 is taken when its instant lies within them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The instant of `text`, or nothing; `why` then says what is wrong, in
// words that follow "OPTION VALUE: " on a diagnostic line.
std::optional<std::int64_t> parse_time(std::string_view text, std::string& why);

// True when `text` is a date and time that lacks only its offset
// ("2026-12-17 22:00", "2026-12-17T22:00:30"): adding "Z" reads it as UTC.
bool lacks_only_offset(std::string_view text);
