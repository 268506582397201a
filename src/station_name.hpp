// station_name: the station directory "stations.txt" and its lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // The station's whole name, from the text after the elevation (UTF-8 in
    // the shipped directory); empty when the line gives none.  Cut to 127
    // bytes, at the start of a character.
    char full_name[128];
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

// Text written once per station from its directory line and then reused, by
// identifier as written, for as long as the directory read stays the same:
// the reports of one process ("--metart", a file of reports) name the same
// stations again and again.  At most MAX_KEPT stations are kept, so memory
// stays bounded whatever the input holds.  For the text report of a file
// this saves the lookup, the reading of the line's fields and five formatted
// lines for every report of a station already seen (bench_batch).  The
// plain build (EPHEMIX_PLAIN_FORMS) keeps none: each text is written afresh.
//
// Each user keeps one for the whole process, made by new and never deleted
// (`static StationTexts& texts = *new StationTexts;`): freeing thousands of
// kept texts when the program ends is work for nothing.
class StationTexts {
public:
    static constexpr std::size_t MAX_KEPT = 8192;

    // The text of station id: the one kept, or what write(text, station)
    // appends to an empty string, station being the directory's record of
    // id or null when there is none (only a found station's text is kept).
    // The view is valid until the next call.
    template <typename Write>
    std::string_view text(const char* id, Write write) {
        if (generation_ != station_directory_generation()) {
            kept_.clear();
            generation_ = station_directory_generation();
        }
        std::uint64_t key = 0;
#if defined(EPHEMIX_PLAIN_FORMS)
        const bool keyed = false;  // the plain build keeps nothing
        static_cast<void>(key);
#else
        const bool keyed = key_of(id, key);
#endif
        if (keyed) {
            if (const auto found = kept_.find(key); found != kept_.end()) return found->second;
        }
        const StationRecord* station = lookup_station_name(id);
        scratch_.clear();
        write(scratch_, station);
        if (!keyed || station == nullptr || kept_.size() >= MAX_KEPT) return scratch_;
        return kept_.emplace(key, scratch_).first->second;
    }

private:
    // The identifier as a number, its bytes from the lowest up: distinct for
    // identifiers of at most seven bytes (a report's has four); a longer one
    // has none and is not kept.
    static bool key_of(const char* id, std::uint64_t& key) {
        key = 0;
        for (int i = 0; i < 8; ++i) {
            const auto c = static_cast<unsigned char>(id[i]);
            if (c == 0) return true;
            if (i == 7) return false;
            key |= std::uint64_t{c} << (8 * i);
        }
        return false;
    }

    std::unordered_map<std::uint64_t, std::string> kept_;
    std::uint64_t generation_ = 0;
    std::string scratch_;
};

// The files tried as the station directory, in order, for the value of
// $EPHEMIX_STATIONS (null when unset) and the path of the running program
// (empty when unknown):
//   - the value of $EPHEMIX_STATIONS when it is set and not empty, alone;
//   - otherwise "stations.txt" in the working directory, then, beside the
//     program, <program dir>/../share/ephemix/stations.txt (an installed or
//     relocated tree) and <program dir>/stations.txt (the build tree).
// The first one that is a readable regular file is the directory.
std::vector<std::string> station_directory_places(const char* variable, std::string_view program);
// The same for this process: $EPHEMIX_STATIONS and the running program.
std::vector<std::string> station_directory_places();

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
