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
