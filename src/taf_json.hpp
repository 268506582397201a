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
#include "metar_batch.hpp"
#include "taf_text.hpp"

// One TAF's object (or its forecast's with query.at_given/query.hourly)
// and a line end, appended to out.
void taf_json_report(JsonBuffer& out, std::string_view text, const TafQuery& query);
void taf_json_report(std::string& out, std::string_view text, const TafQuery& query);

// What decodes each line of a file of TAFs (decode_report_lines) as
// taf_text_report and taf_json_report do; query must outlive its use.
LineDecoder taf_line_decoder(const TafQuery& query);

// An instant as rfc3339_utc writes it ("2023-06-04T15:00:00Z", 20 bytes,
// years 0 to 9999), written into out without a string or printf: a TAF's
// JSON has a dozen of them, and with rfc3339_utc a JSON line took 55,700
// instructions, with this 22,600 (callgrind, 1,800 corpus TAFs).  Returns
// the length (20).
std::size_t format_rfc3339_utc(char* out, std::int64_t seconds);
