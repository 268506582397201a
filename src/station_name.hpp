// station_name: the station directory "stations.txt" and its lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The columns of a directory line that are read. The lookup uses the fields
// from column 40 up to the elevation, which on the lines of the shipped
// directory ends by column 80 at the latest; 512 keeps any such line whole
// with room to spare (the longest lines of the test directories have about
// 310 characters). The rest of a longer line is read past without being
// kept, so the memory a lookup holds while reading is one fixed buffer, and
// once the whole file is kept, at most this much per station line.
constexpr std::size_t STATION_LINE_COLUMNS = 512;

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
// first four characters of id, ignoring case; null when no station directory
// can be read (see station_directory_places; one line per place that could
// not be used, or the system error of the first place, then goes to standard
// error) or when it holds no match.  The record is overwritten by the next
// lookup.  The directory is found and read once per process, so a process
// may look up any number of stations.
const StationRecord* lookup_station_name(const char* id);

// Drops what the lookups keep of the directory, so that the next lookup
// searches and reads it afresh (for callers that change directory or file).
void forget_station_directory();
// From now on a directory that was not found is told once, at the search,
// and not again at every lookup (for a file of many reports).
void tell_missing_directory_once();
// A number that changes whenever forget_station_directory is called: what a
// caller keeps from the lookups is valid while it stays the same.
std::uint64_t station_directory_generation();

// The files tried as the station directory, in order, for the value of
// $EPHEMIX_STATIONS (null when unset) and the path of the running program
// (empty when unknown):
//   - the value of $EPHEMIX_STATIONS when it is set and not empty, alone;
//   - otherwise "stations.txt" in the working directory, then, beside the
//     program, <program dir>/../share/ephemix/stations.txt (an installed or
//     relocated tree) and <program dir>/stations.txt (the build tree).
// The first one that is a readable regular file is the directory.
std::vector<std::string> station_directory_places(const char* variable, std::string_view program);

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
