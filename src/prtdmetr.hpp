// prtdmetr: the decoded report text.
#pragma once

#include <string>

#include "dcdmetar.hpp"

// Appends the labelled report of record to out, the output of the report
// that the program writes whole (metar_text_report).
void prtDMETR(std::string& out, const DecodedReport& record);
// Replaces text with the labelled report of record.
void sprint_metar(std::string& text, const DecodedReport& record);
