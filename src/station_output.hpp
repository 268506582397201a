// station_output: what the reports show of their station, by its
// identifier: the text block of the station lines and the JSON station
// object, each made once per station and kept (StationTexts), for the METAR
// and TAF outputs alike.
#pragma once

#include <string>
#include <string_view>

#include "station_name.hpp"

// The station lines of a report naming station_id (what the station
// directory says of it, else its "nameid" line), appended to out.
void append_station_block(std::string& out, const char* station_id);

// The station object {"id": ...} with what the directory says of the
// station (only the identifier when station is null), appended to out;
// nothing when station_id is empty.
void station_json(std::string& out, const char* station_id, const StationRecord* station);

// The station object of station_id as station_json writes it for the
// directory's record, kept for the next report of the station; empty when
// station_id is.  The view is valid until the next call.
std::string_view station_json_object(const char* station_id);

// Degrees of a directory position "DD.MMH" (degrees, minutes, hemisphere
// letter N, S, E or W; "37.42N" is 37 degrees 42 minutes north), south and
// west negative.  False when the text has another form.
bool position_degrees(std::string_view text, double& degrees);
