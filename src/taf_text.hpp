// taf_text: a decoded TAF as the labelled text the panel reads, in the
// conventions of the METAR text: the same banner and station lines, the
// same labels and units for the groups the two share (wind_dir_degrees,
// wind_speed, visibility, condition, cloud1t, cloud1h, ...) in both unit
// modes (use_fahrenheit 0: the report's units, knots and metres; 1: the
// panel's, miles per hour, statute miles, feet and degrees Fahrenheit), and
// one heading line ("period  : TEMPO 04, 12:00 - 04, 18:00") before the
// groups of each period.
#pragma once

#include <string>
#include <string_view>

#include "report_time.hpp"
#include "taf.hpp"
#include "taf_at.hpp"

// What to print of a TAF: the whole decoded report, or its forecast for one
// instant ("--at") or for every hour of its validity ("--hourly").
struct TafQuery {
    bool at_given = false;
    std::int64_t at = 0;
    bool hourly = false;
    ReportReference reference;
};

// The reference the TAF's day-of-month times are resolved against: the
// query's, and with "--at" but no "--reference-date" the present moment
// taken as the "--at" instant (an archived TAF asked about at a past
// instant has its days in that instant's month).
ReportReference taf_reference(const TafQuery& query);

// What is wrong with a TAF that standard error should say ("" when
// nothing): no station identifier, or a validity without instants.
std::string taf_problem(std::string_view text, const TafQuery& query);

// The decoded report's lines (from the "DECODED TAF REPORT" heading).
void append_taf(std::string& out, const TafReport& report, std::string_view text);

// The forecast's lines for one instant (from "forecast_at").
void append_taf_hour(std::string& out, const TafReport& report, const TafHour& hour);

// The whole output of one TAF as "--taf" (use_fahrenheit 0) or "--tafwx"
// (use_fahrenheit 1) prints it, appended to out: the input banner (not in
// panel mode), then the decoded report, or with query.at_given or
// query.hourly the forecast of that instant or of every hour.
void taf_text_report(std::string& out, std::string_view text, const TafQuery& query);
