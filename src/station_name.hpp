// station_name: the station directory "stations.txt" in the working directory.
#pragma once

#include <string_view>

// One station-directory line, as the printer shows it.
struct StationRecord {
    char region[3];      // columns 1-2
    char name[17];       // columns 4-19, trailing spaces removed
    char id[5];          // the identifier as the caller passed it
    char latitude[10];   // e.g. "39.51N"
    char longitude[13];  // e.g. "104.52W"
    int elevation;       // metres, signed
};

// The record of the first line whose identifier (columns 21-24) matches the
// first four characters of id, ignoring case; null when the file cannot be
// opened (the system error then goes to standard error) or holds no match.
// The record is overwritten by the next lookup.
const StationRecord* lookup_station_name(const char* id);

// Drops what the lookups keep of the directory, so that the next lookup
// reads "stations.txt" afresh (for callers that change directory or file).
void forget_station_directory();

// ---- Line helpers --------------------------------------------------------------

// The start of the next field: past the characters up to the first space,
// tab or end of text, then past any spaces and tabs.
const char* next_field(const char* text);
std::string_view next_field(std::string_view text);
// Removes every line-feed and carriage-return character at the end of text.
void strip_newlines(char* text);
std::string_view strip_newlines(std::string_view text);
// Removes every space at the end of text (tabs stay).
void strip_trailing_spaces(char* text);
std::string_view strip_trailing_spaces(std::string_view text);
