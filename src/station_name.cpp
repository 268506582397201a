#include "station_name.hpp"

#include "common.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// The station directory "stations.txt": fixed columns (counted from 1)
//   1-2 region code, 4-19 name, 21-24 identifier (any letter case),
//   from 40: latitude degrees, minutes+N/S, longitude degrees, minutes+E/W,
//   elevation in metres, separated by spaces or tabs.
// Skipped lines: "!" comments, empty lines, lines of 43 characters or fewer
// and the heading line ("CD  STATION..."). A line is everything up to its
// line feed, however long; trailing carriage returns are removed, and a NUL
// ends the text of a line as it would for a C string.
//
// Reading. A process usually looks up one station (one "--metar" run): the
// first lookup streams the file through a fixed buffer and stops at the
// matching line. The first repeated lookup reads the whole file once and
// keeps it, with the identifier columns of its station lines in one small
// array, so each later lookup is a scan of that array. Keeping the whole
// file costs more than the scan itself for a single lookup (its pages must
// be faulted in), hence the two steps. A failed open is kept the same way:
// later lookups do not try again, but each still writes the system error
// that the failed open gave, as perror wrote it.

namespace {

constexpr const char* DIRECTORY_FILE = "stations.txt";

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

// Streaming buffer of the first lookup; grows only for a longer line.
constexpr std::size_t STREAM_CHUNK = 64 * 1024;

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

// A decimal whole number as atoi reads it: leading white space, an optional
// sign, digits. Values beyond the range of int are held at its limits.
int parse_elevation(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min<long long>(value, INT_MAX));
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
    station_data.elevation = parse_elevation(elevation);
    set_position(station_data.longitude, position_text(longitude, elevation));
    return &station_data;
}

// The first lookup: reads the file through a fixed buffer up to the first
// line whose identifier columns match.
const StationRecord* stream_lookup(std::FILE* file, Key key, const char* id) {
    std::vector<char> buffer(STREAM_CHUNK);
    std::size_t held = 0;
    for (bool at_end = false; !at_end;) {
        if (held == buffer.size()) buffer.resize(buffer.size() * 2);
        const std::size_t got = std::fread(buffer.data() + held, 1, buffer.size() - held, file);
        at_end = got == 0;
        held += got;
        const char* p = buffer.data();
        const char* const end = p + held;
        while (p < end) {
            const auto* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (newline == nullptr && !at_end) break;  // the rest of this line is still to come
            const char* const line_end = newline != nullptr ? newline : end;
            const std::string_view raw(p, static_cast<std::size_t>(line_end - p));
            if (raw.size() >= ID_AT + ID_LEN && key_at(raw.data() + ID_AT) == key) {
                const std::string_view text = station_text(raw);
                if (!text.empty()) return fill_record(text, id);
            }
            p = newline != nullptr ? newline + 1 : end;
        }
        held = static_cast<std::size_t>(end - p);
        std::memmove(buffer.data(), p, held);
    }
    return nullptr;
}

// What the lookups keep of the directory.
struct Directory {
    bool streamed = false;  // a lookup has read the file through the buffer
    bool kept = false;      // the whole file is held below
    bool open_failed = false;  // the open failed; kept like the contents
    std::string open_error;    // the line perror wrote for it
    std::string text;
    std::vector<Key> keys;                 // identifier keys of the station lines, in file order
    std::vector<std::string_view> lines;   // the station lines (station_text), into text
};
Directory directory;

void keep_directory(std::FILE* file) {
    Directory& d = directory;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0) d.text.reserve(static_cast<std::size_t>(size));
        std::rewind(file);
    }
    for (;;) {
        const std::size_t held = d.text.size();
        d.text.resize(held + STREAM_CHUNK);
        const std::size_t got = std::fread(d.text.data() + held, 1, STREAM_CHUNK, file);
        d.text.resize(held + got);
        if (got == 0) break;
    }
    const std::string_view all(d.text);
    for (std::size_t start = 0; start < all.size();) {
        std::size_t newline = all.find('\n', start);
        if (newline == std::string_view::npos) newline = all.size();
        const std::string_view text = station_text(all.substr(start, newline - start));
        if (!text.empty()) {
            d.keys.push_back(key_at(text.data() + ID_AT));
            d.lines.push_back(text);
        }
        start = newline + 1;
    }
    d.kept = true;
}

const StationRecord* kept_lookup(Key key, const char* id) {
    const auto found = std::find(directory.keys.begin(), directory.keys.end(), key);
    if (found == directory.keys.end()) return nullptr;
    return fill_record(directory.lines[static_cast<std::size_t>(found - directory.keys.begin())], id);
}

}  // namespace

const StationRecord* lookup_station_name(const char* id) {
    if (id == nullptr) return nullptr;  // names no station
    const std::optional<Key> key = query_key(id);
    if (directory.kept) return key ? kept_lookup(*key, id) : nullptr;

    if (directory.open_failed) {
        // The same line that perror wrote at the failed open, in one write.
        std::fwrite(directory.open_error.data(), 1, directory.open_error.size(), stderr);
        return nullptr;
    }
    std::FILE* file = std::fopen(DIRECTORY_FILE, "r");
    if (file == nullptr) {
        const int error = errno;
        std::perror(DIRECTORY_FILE);
        directory.open_failed = true;
        directory.open_error = std::string(DIRECTORY_FILE) + ": " + std::strerror(error) + "\n";
        return nullptr;
    }
    const StationRecord* found = nullptr;
    if (!directory.streamed) {
        directory.streamed = true;
        if (key) found = stream_lookup(file, *key, id);
    } else {
        keep_directory(file);
        if (key) found = kept_lookup(*key, id);
    }
    std::fclose(file);
    return found;
}

void forget_station_directory() { directory = Directory{}; }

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
