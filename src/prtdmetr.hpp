// prtdmetr: the decoded report text.
#pragma once

#include <string>

#include "dcdmetar.hpp"

// Replaces text with the labelled report of record.
void sprint_metar(std::string& text, const DecodedReport& record);
// Appends the labelled report of record to text.
void append_metar(std::string& text, const DecodedReport& record);
// Prints the labelled report of record to standard output with one write.
void prtDMETR(const DecodedReport& record);
// The station lines of a report naming station_id (what the station
// directory says of it, else its "nameid" line), appended to out.
void append_station_block(std::string& out, const char* station_id);
