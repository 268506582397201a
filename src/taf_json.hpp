// taf_json: a decoded TAF as one JSON object (schemas/taf.schema.json), and
// its forecast for one instant or for every hour of its validity.
//
// The groups a TAF shares with a METAR have the METAR object's field names
// (wind direction_deg/speed_kt/gust_kt, visibility distance_m/distance_sm,
// present_weather, sky cover/height_ft/phenomenon, cavok, altimeter_inhg);
// speeds and distances are in the report's units, named in their keys
// (speed_mps, speed_kmh for winds given so).  Times are RFC 3339 in UTC.
#pragma once

#include <string>
#include <string_view>

#include "json_writer.hpp"
#include "report_lines.hpp"
#include "taf_text.hpp"

// One TAF's object (or its forecast's with query.at_given/query.hourly)
// and a line end, appended to out.
void taf_json_report(JsonBuffer& out, std::string_view text, const TafQuery& query);
void taf_json_report(std::string& out, std::string_view text, const TafQuery& query);

// What decodes each line of a file of TAFs (decode_report_lines) as
// taf_text_report and taf_json_report do; query must outlive its use.
LineDecoder taf_line_decoder(const TafQuery& query);
