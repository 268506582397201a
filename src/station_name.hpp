// station_name: the station directory "stations.txt" in the working directory.
#pragma once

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
