#include "station_name.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "antoi.hpp"
#include "common.hpp"
#include "line_reader.hpp"

// The station directory "stations.txt": fixed columns (counted from 1)
//   1-2 region code, 4-19 name, 21-24 identifier (any letter case),
//   from 40: latitude degrees, minutes+N/S, longitude degrees, minutes+E/W,
//   elevation in metres, separated by spaces or tabs; then, optionally, the
//   station's whole name (the rest of the line, up to its trailing spaces),
//   which the JSON reports give beside the 16-column name.
// Skipped lines: "!" comments, empty lines, lines of 43 characters or fewer
// and the heading line ("CD  STATION..."). A line is everything up to its
// line feed, of which only the first STATION_LINE_COLUMNS characters are read;
// trailing carriage returns are removed, and a NUL ends the text of a line
// as it would for a C string.
//
// Finding. The places of station_directory_places are tried in turn. Only a
// regular file is read: the file is opened without blocking (a FIFO or a
// device would otherwise wait or stream without end) and checked with fstat
// before anything is read. A place that exists but cannot be used writes one
// line to standard error ("stations.txt: not a regular file", or the system
// error) and the search goes on as for a missing file. When no place holds a
// directory and none wrote a line, the system error of the first place is
// written, as perror writes it ("stations.txt: No such file or directory").
// The search is made once per process. Lines about places passed over on
// the way to a directory are written once; when the search found nothing,
// each later lookup writes the same lines again without searching.
//
// Reading. A process usually looks up one station (one "--metar" run): the
// first lookup streams the file and stops at the matching line. The first
// repeated lookup ("--metart", many reports) reads the whole file once and
// keeps its station lines, with a hash index of their identifiers, so each
// later lookup reads one or two slots of the index instead of scanning the
// identifiers in file order, which would be most of a report's time in a
// file of reports (bench_batch). A single lookup streams rather than keeps,
// because keeping the whole file costs a one-report process several times
// the streaming lookup (bench_station: BM_KeepAtFirstLookup; its figures
// are in docs/DEVELOPING.md); repeated lookups keep, because streaming the
// file for each would cost far more (BM_TestTableLookups).
//
// Bounds. A directory of more than MAX_KEPT_BYTES is not kept: one line on
// standard error says so, and every lookup streams the file from its start
// instead, so memory stays one buffer whatever the file holds: a file of two
// reports against a directory of ten million lines stays within a few
// megabytes (bench/station_memory.sh). A file that cannot be read (a read error, EIO)
// is said as a missing one is, "stations.txt: Input/output error", and gives
// no station.

namespace {

constexpr const char* DIRECTORY_FILE = "stations.txt";
constexpr const char* DIRECTORY_VARIABLE = "EPHEMIX_STATIONS";
// The installed directory and the build tree's copy, relative to the
// directory that holds the program.
constexpr const char* INSTALLED_FROM_PROGRAM = "/../share/ephemix/stations.txt";
constexpr const char* BESIDE_PROGRAM = "/stations.txt";

// 0-based offsets of the columns of a station line.
constexpr std::size_t REGION_AT = 0;
constexpr std::size_t REGION_LEN = 2;
constexpr std::size_t NAME_AT = 3;
constexpr std::size_t NAME_LEN = 16;
constexpr std::size_t ID_AT = 20;
constexpr std::size_t ID_LEN = 4;
constexpr std::size_t FIELDS_AT = 39;
// Lines of 43 characters or fewer are not station lines.
constexpr std::size_t MIN_STATION_LINE = 44;
constexpr std::string_view HEADING = "CD  STATION";
// The largest directory kept whole: the shipped one has 1.9 MB (23,900
// stations), a list of every airport of the world with an identifier would
// have about 5 MB.
constexpr std::size_t MAX_KEPT_BYTES = 16 * 1024 * 1024;


StationRecord station_data;

bool is_field_separator(char c) { return c == ' ' || c == '\t'; }

// ASCII letter case folding, as the C locale compares identifiers.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Four identifier characters, case-folded, packed for one comparison.
using Key = std::uint32_t;
Key key_at(const char* four) {
    Key key = 0;
    for (std::size_t i = 0; i < ID_LEN; ++i)
        key = (key << 8) | static_cast<unsigned char>(fold(four[i]));
    return key;
}

// The key of the first four characters of id; nothing when id is shorter
// (no line can match it then: its identifier columns hold no NUL).
std::optional<Key> query_key(const char* id) {
    for (std::size_t i = 0; i < ID_LEN; ++i)
        if (id[i] == '\0') return std::nullopt;
    return key_at(id);
}

bool is_heading(std::string_view text) {
    if (text.size() < HEADING.size()) return false;
    for (std::size_t i = 0; i < HEADING.size(); ++i)
        if (fold(text[i]) != HEADING[i]) return false;
    return true;
}

// The text of a station line (raw: without its line feed); empty when the
// line is skipped.
std::string_view station_text(std::string_view raw) {
    if (raw.empty() || raw[0] == '!') return {};
    const std::size_t nul = raw.find('\0');
    if (nul != std::string_view::npos) raw = raw.substr(0, nul);
    raw = strip_newlines(raw);
    if (raw.size() < MIN_STATION_LINE || is_heading(raw)) return {};
    return raw;
}

// A latitude or longitude: the text from its start up to the start of the
// field after the next two, without the separator just before that field
// and without trailing spaces. Where the line ends after the second field
// with no separator, nothing is cut: its last character is the hemisphere
// letter.
std::string_view position_text(std::string_view from, std::string_view after) {
    std::string_view text = from.substr(0, from.size() - after.size());
    if (!text.empty() && is_field_separator(text.back())) text.remove_suffix(1);
    return strip_trailing_spaces(text);
}

// Stores a position with its first space made ".", as "39 51N" -> "39.51N";
// cut to the capacity of the field.
template <std::size_t N>
void set_position(char (&dst)[N], std::string_view text) {
    set_text(dst, text);
    if (char* space = std::strchr(dst, ' ')) *space = '.';
}

// Fills station_data from a station line (as station_text gives it).
const StationRecord* fill_record(std::string_view line, const char* id) {
    station_data = StationRecord{};
    set_text(station_data.region, line.substr(REGION_AT, REGION_LEN));
    set_text(station_data.name, strip_trailing_spaces(line.substr(NAME_AT, NAME_LEN)));
    set_text(station_data.id, std::string_view(id, ID_LEN));

    const std::string_view latitude = line.substr(FIELDS_AT);
    const std::string_view longitude = next_field(next_field(latitude));
    set_position(station_data.latitude, position_text(latitude, longitude));

    const std::string_view elevation = next_field(next_field(longitude));
    // A decimal whole number as atoi reads it, held within the range of int.
    station_data.elevation = antoi(elevation.data(), static_cast<int>(elevation.size()));
    set_position(station_data.longitude, position_text(longitude, elevation));

    std::string_view full_name = strip_trailing_spaces(next_field(elevation));
    if (full_name.size() >= sizeof station_data.full_name) {
        // Cut before a byte that continues a UTF-8 character.
        std::size_t n = sizeof station_data.full_name - 1;
        while (n > 0 && (static_cast<unsigned char>(full_name[n]) & 0xC0) == 0x80) --n;
        full_name = full_name.substr(0, n);
    }
    set_text(station_data.full_name, full_name);
    return &station_data;
}

// The first lookup (and every lookup in a directory too large to keep):
// reads the file from its position up to the first station line whose
// identifier columns match.  `error` is the system error of a read that
// failed on the way, 0 when none did.
const StationRecord* stream_lookup(int fd, Key key, const char* id, int& error) {
    LineReader reader(fd, STATION_LINE_COLUMNS);
    for (std::string_view raw; reader.next(raw);) {
        if (raw.size() >= ID_AT + ID_LEN && key_at(raw.data() + ID_AT) == key) {
            const std::string_view text = station_text(raw);
            if (!text.empty()) return fill_record(text, id);
        }
    }
    error = reader.error();
    return nullptr;
}

// What the lookups keep of the directory.
struct Directory {
    enum class State {
        Unsearched,  // no lookup yet
        Missing,     // no place held a directory, or it could not be read;
                     // complaint is written again
        Streamed,    // the first lookup read from fd, which stays open
        Kept,        // the station lines are held below
        TooLarge,    // beyond MAX_KEPT_BYTES: every lookup streams fd
    };
    State state = State::Unsearched;
    std::string complaint;  // the standard error lines of a search that found nothing
    std::string place;      // the file found
    int fd = -1;
    std::string text;                   // the kept station lines, one after another
    std::vector<Key> keys;              // their identifier keys, in file order
    std::vector<std::size_t> line_end;  // where each ends in text
    // Open-addressing hash index of the keys: a slot holds 1 + the number of
    // the first line with its key, 0 when empty; the table is at most half
    // full, so a lookup reads one or two slots.
    std::vector<std::uint32_t> slots;
};
Directory directory;
// A directory that was not found is told at the search only, not again at
// each lookup (a file of reports: one line, not one per report).
bool missing_told_once = false;

void close_directory_file() {
    if (directory.fd >= 0) ::close(directory.fd);
    directory.fd = -1;
}

void say(std::string& complaint, const std::string& place, std::string_view what) {
    complaint.append(place).append(": ").append(what).push_back('\n');
}

// Opens place when it is a regular file; otherwise -1, with the line to
// write added to complaint unless the place does not exist.
int open_regular_file(const std::string& place, std::string& complaint) {
    const int fd = ::open(place.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat status {};
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return -1;
        // A socket cannot be opened at all; say what it is rather than ENXIO.
        if (::stat(place.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            say(complaint, place, "not a regular file");
        else
            say(complaint, place, std::strerror(error));
        return -1;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        say(complaint, place, "not a regular file");
        return -1;
    }
    return fd;
}

// The path of the running program; empty when the system does not tell it.
std::string program_path() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
    return std::string(path, static_cast<std::size_t>(n));
}

// Searches the places in turn; directory.fd is the one found, or -1 with
// directory.complaint holding what to write.
void find_directory() {
    const std::vector<std::string> places =
        station_directory_places(std::getenv(DIRECTORY_VARIABLE), program_path());
    std::string complaint;
    for (const std::string& place : places) {
        directory.fd = open_regular_file(place, complaint);
        if (directory.fd >= 0) {
            directory.place = place;
            break;
        }
    }
    if (directory.fd < 0 && complaint.empty()) say(complaint, places.front(), std::strerror(ENOENT));
    // Lines about the places passed over are written once; a search that
    // found nothing is told at every lookup.
    std::fwrite(complaint.data(), 1, complaint.size(), stderr);
    if (directory.fd < 0) directory.complaint = std::move(complaint);
}

// The slot of a key in a table of `size` (a power of two) slots: the key
// times a large odd constant (Knuth's multiplicative hashing), top bits.
std::size_t slot_of(Key key, std::size_t size) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ULL) >> 32) & (size - 1);
}

// The directory file could not be read (a read error): that is said as a
// missing file is, and the lookups find nothing from now on.
void directory_unreadable(int error) {
    Directory& d = directory;
    close_directory_file();
    d.text = std::string();
    d.keys = std::vector<Key>();
    d.line_end = std::vector<std::size_t>();
    d.complaint.clear();
    say(d.complaint, d.place, std::strerror(error));
    std::fwrite(d.complaint.data(), 1, d.complaint.size(), stderr);
    d.state = Directory::State::Missing;
}

// The directory is too large to keep: said once, and every lookup streams
// the file from now on.
void directory_too_large() {
    Directory& d = directory;
    d.text = std::string();
    d.keys = std::vector<Key>();
    d.line_end = std::vector<std::size_t>();
    warn(d.place, "more than " + std::to_string(MAX_KEPT_BYTES) +
                      " bytes, not kept: each station is searched for in the file");
    d.state = Directory::State::TooLarge;
}

// The first repeated lookup: reads the whole file from its start and keeps
// its station lines, with a hash index of their identifiers; a file of more
// than MAX_KEPT_BYTES (by its size, or by what it gave) is not kept.
void keep_directory() {
    Directory& d = directory;
    struct stat status {};
    if (::fstat(d.fd, &status) == 0 && static_cast<std::uint64_t>(status.st_size) > MAX_KEPT_BYTES) {
        directory_too_large();
        return;
    }
    if (::lseek(d.fd, 0, SEEK_SET) == 0) {
        LineReader reader(d.fd, STATION_LINE_COLUMNS);
        for (std::string_view raw; reader.next(raw);) {
            const std::string_view text = station_text(raw);
            if (text.empty()) continue;
            if (d.text.size() + text.size() > MAX_KEPT_BYTES) {
                directory_too_large();
                return;
            }
            d.keys.push_back(key_at(text.data() + ID_AT));
            d.text.append(text);
            d.line_end.push_back(d.text.size());
        }
        if (reader.error() != 0) {
            directory_unreadable(reader.error());
            return;
        }
    }
    close_directory_file();
    std::size_t size = 16;
    while (size < 2 * d.keys.size()) size *= 2;
    d.slots.assign(size, 0);
    for (std::size_t i = 0; i < d.keys.size(); ++i) {
        std::size_t s = slot_of(d.keys[i], size);
        while (d.slots[s] != 0 && d.keys[d.slots[s] - 1] != d.keys[i]) s = (s + 1) & (size - 1);
        if (d.slots[s] == 0) d.slots[s] = static_cast<std::uint32_t>(i + 1);  // the first line wins
    }
    d.state = Directory::State::Kept;
}

// The first kept line with the key, or nothing.
std::optional<std::size_t> kept_line(Key key) {
    const Directory& d = directory;
    const std::size_t size = d.slots.size();
    for (std::size_t s = slot_of(key, size); d.slots[s] != 0; s = (s + 1) & (size - 1)) {
        if (d.keys[d.slots[s] - 1] == key) return d.slots[s] - 1;
    }
    return std::nullopt;
}

// stream_lookup in the directory file, a read error said.
const StationRecord* checked_stream_lookup(Key key, const char* id) {
    int error = 0;
    const StationRecord* found = stream_lookup(directory.fd, key, id, error);
    if (error != 0) directory_unreadable(error);
    return found;
}

const StationRecord* kept_lookup(Key key, const char* id) {
    const std::optional<std::size_t> found = kept_line(key);
    if (!found) return nullptr;
    const std::size_t i = *found;
    const std::size_t begin = i == 0 ? 0 : directory.line_end[i - 1];
    return fill_record(std::string_view(directory.text).substr(begin, directory.line_end[i] - begin), id);
}

}  // namespace

std::vector<std::string> station_directory_places(const char* variable, std::string_view program) {
    if (variable != nullptr && *variable != '\0') return {variable};
    std::vector<std::string> places{DIRECTORY_FILE};
    const std::size_t slash = program.rfind('/');
    if (slash != std::string_view::npos) {
        const std::string dir(program.substr(0, slash));
        places.push_back(dir + INSTALLED_FROM_PROGRAM);
        places.push_back(dir + BESIDE_PROGRAM);
    }
    return places;
}

std::vector<std::string> station_directory_places() {
    return station_directory_places(std::getenv(DIRECTORY_VARIABLE), program_path());
}

const StationRecord* lookup_station_name(const char* id) {
    if (id == nullptr) return nullptr;  // names no station
    const std::optional<Key> key = query_key(id);
    using State = Directory::State;
    switch (directory.state) {
    case State::Unsearched:
        find_directory();
        if (directory.fd < 0) {
            directory.state = State::Missing;
            return nullptr;
        }
        directory.state = State::Streamed;
        return key ? checked_stream_lookup(*key, id) : nullptr;
    case State::Missing:
        if (!missing_told_once) std::fwrite(directory.complaint.data(), 1, directory.complaint.size(), stderr);
        return nullptr;
    case State::Streamed:
        keep_directory();  // Kept, or TooLarge, or Missing after a read error
        break;
    case State::TooLarge:
    case State::Kept:
        break;
    }
    if (!key) return nullptr;
    if (directory.state == State::Kept) return kept_lookup(*key, id);
    if (directory.state != State::TooLarge) return nullptr;
    // Too large to keep: the file is searched from its start.
    if (::lseek(directory.fd, 0, SEEK_SET) != 0) {
        directory_unreadable(errno);
        return nullptr;
    }
    return checked_stream_lookup(*key, id);
}

namespace {
std::uint64_t generation = 0;
}  // namespace

void tell_missing_directory_once() { missing_told_once = true; }

std::uint64_t station_directory_generation() { return generation; }

void forget_station_directory() {
    ++generation;
    close_directory_file();
    directory = Directory{};
}

std::string_view next_field(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && !is_field_separator(text[i])) ++i;
    while (i < text.size() && is_field_separator(text[i])) ++i;
    return text.substr(i);
}

const char* next_field(const char* text) {
    const std::string_view rest = next_field(std::string_view(text));
    return rest.data();
}

std::string_view strip_newlines(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

void strip_newlines(char* text) { text[strip_newlines(std::string_view(text)).size()] = '\0'; }

std::string_view strip_trailing_spaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

void strip_trailing_spaces(char* text) {
    text[strip_trailing_spaces(std::string_view(text)).size()] = '\0';
}
