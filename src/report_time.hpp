// report_time: the full UTC time of the times a weather report gives by
// day of the month only (a METAR's observation time "061730Z", a TAF's issue
// time and validity period), resolved against a reference: the present
// moment, or the month the reports belong to ("--reference-date YYYY-MM",
// for archives).
//
// Instants are whole seconds since 1970-01-01 00:00:00 UTC in 64 bits, as in
// time_zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ReportReference {
    std::int64_t now = 0;  // the present moment ("--now", else the clock)
    int year = 0;          // the month of "--reference-date"; year 0: none given
    int month = 0;
    bool month_given() const { return year != 0; }
};

// The instant of day `day` of a month at hour:minute UTC.  With a reference
// month, the day is taken in that month.  Otherwise it is the latest such
// instant not after the present moment plus one day (a report is not from
// the future, but a clock a little behind the report's must not put it a
// month back).  Hour 24 with minute 0 is the end of the day (a TAF's
// validity "0624" ends at 00:00 on the 7th).  Nothing when a field is out
// of range (day 1..31, hour 0..23 or 24:00, minute 0..59) or the reference
// month has no such day.
std::optional<std::int64_t> resolve_day_time(int day, int hour, int minute, const ReportReference& ref);

// "YYYY-MM" of "--reference-date": a year of 1 to 9999 and a month of 1 to
// 12 into ref.  False when the text has another form; `why` then says what
// is wrong.
bool parse_reference_month(std::string_view text, ReportReference& ref, std::string& why);
