#include "prtdmetr.hpp"

#include <cstdio>

void sprint_metar(std::string& text, const DecodedReport&) { text.clear(); }

void prtDMETR(const DecodedReport& record) {
    std::string text;
    sprint_metar(text, record);
    std::fputs(text.c_str(), stdout);
}
