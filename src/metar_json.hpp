// metar_json: a decoded METAR/SPECI report as one JSON object.
//
// Every field that the report set is written, with its unit in its key
// (speed_kt, visibility distance_sm / distance_m / distance_km,
// temperature_c, altimeter_inhg, sea_level_pressure_hpa, height_ft); every
// flag is written, true or false; other fields that were not reported are
// left out.  Values computed from the report (metar_derived) follow the
// body.  The units are those of the report in both unit modes.  The object's shape is described by
// schemas/metar.schema.json.
#pragma once

#include <string>
#include <string_view>

#include "dcdmetar.hpp"
#include "json_writer.hpp"
#include "report_time.hpp"
#include "rfc3339.hpp"
#include "station_output.hpp"

// Appends the object (without a line end) to out, where the output is
// gathered (the object is written where it goes, not copied there).
// `input` is the report's text; `error` is what DcdMETAR answered: when it
// is not 0 the object holds only the input and the error number.
// `station_object` is the station's object as station_json wrote it (empty:
// none), which a run reuses for every report of a station.  With `trace`
// (what DcdMETAR kept beside the record) the object also holds
// "remarks_text" and "unparsed"; with `reference`, "observed_utc" (the
// observation's day resolved by resolve_day_time).
void metar_json(JsonBuffer& out, std::string_view input, int error, const DecodedReport& record,
                std::string_view station_object, const DecodeTrace* trace = nullptr,
                const ReportReference* reference = nullptr);

// The observation time of day `day` at hour:minute resolved against ref
// (resolve_day_time) as RFC 3339 (write_rfc3339_utc), written to out (room
// for OBSERVED_TEXT bytes, no NUL); its length, 0 when there is none.  Days
// whose times all fall on one date are kept, with that date's text, while
// ref stays the same; observed_utc_text_plain resolves and formats every
// time, the plain form that a test compares it with.
constexpr std::size_t OBSERVED_TEXT = RFC3339_MAX;
std::size_t observed_utc_text(int day, int hour, int minute, const ReportReference& ref, char* out);
std::size_t observed_utc_text_plain(int day, int hour, int minute, const ReportReference& ref, char* out);
