// common: text output helper shared by the report printers, and the unit
// conversions of the decoded report text.
#pragma once

#include <string>

// Appends printf-formatted text to out; the text is kept whole however long.
void appendf(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
