// make_stations: writes the station directory "stations.txt" that ephemix
// reads to name the station of a decoded report, from the open airport data
// kept in data/airports/ (see data/airports/SOURCES.md).
//
//   make_stations AIRPORT_DIR OUTPUT_FILE
//
// Inputs, all in AIRPORT_DIR:
//   airportsdata_airports.csv               main list: identifier, name,
//                                           subdivision name, country,
//                                           elevation (feet), position
//   ourairports_medium_large_airports.json  OurAirports medium and large
//                                           airports (matched on gps_code)
//   ourairports_regions.csv                 US state names -> state codes
//   airportsdata_LICENSE.txt, ourairports_LICENSE.txt
//                                           copied into the "!" lines
//
// Output: "!" comment lines (provenance, both licences), a heading line that
// starts "CD  STATION", then one line per station, sorted by identifier:
//
//   columns 1-2    region code
//   column  3      blank
//   columns 4-19   name, cut to 16 columns, padded with blanks
//   column  20     blank
//   columns 21-24  identifier
//   columns 25-39  blank
//   column  40 on  "DD MMH DDD MMH ELEV NAME": latitude degrees, one blank,
//                  whole minutes and N/S; longitude degrees, one blank,
//                  whole minutes and E/W; elevation in whole metres
//                  (signed); fields separated by one blank; then the whole
//                  name, to the end of the line
//
// Choices:
//   - Stations: every identifier that can be a METAR station identifier (an
//     upper-case letter, then three upper-case letters or digits). The rows
//     of airportsdata come first; OurAirports airports whose gps_code has
//     that shape and that airportsdata lacks are added (airportsdata misses
//     some large airports, e.g. KPBI).
//   - Position and elevation: where OurAirports holds the airport (its
//     gps_code equals the identifier), its position is used (some
//     airportsdata positions are wrong: the Belgian airports carry
//     degrees-minutes-seconds written as decimal degrees), and so is its
//     elevation when it gives one. This also replaces the elevations that
//     airportsdata writes as 0 for "unknown" (ZPBS: 0 there, 5453 ft in
//     OurAirports). Otherwise the airportsdata values are used; an elevation
//     that neither source knows is written as 0.
//   - Region code: for US stations the two-letter state code, found by the
//     state name in ourairports_regions.csv (the US territories that
//     airportsdata files under the US, Puerto Rico and the Virgin Islands,
//     get their postal codes PR and VI); otherwise the country code. An
//     OurAirports-only US airport takes the state code of its iso_region.
//   - Name: the airportsdata name (OurAirports name for the added airports),
//     non-ASCII letters transliterated to ASCII (accents dropped, ligatures
//     spelled out, typographic dashes and quotes made plain), runs of white
//     space made one blank, then cut to 16 columns.  The whole name after
//     the elevation is the same name in its own UTF-8 spelling, with control
//     characters and runs of white space made one blank and any byte that is
//     not UTF-8 dropped: ephemix's JSON reports give it beside the
//     16-column name.
//   - Numbers are read as exact decimals and rounded with integer arithmetic
//     (minutes and metres to the nearest, halves away from zero), so the file
//     is the same on every machine and word size. Digits past the twelfth
//     decimal are ignored.
//   - Rows whose identifier does not have the METAR shape are left out; rows
//     whose position cannot be read are left out with a note on standard
//     error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// ---- Files -------------------------------------------------------------------

bool read_file(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    out.clear();
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok) std::fprintf(stderr, "%s: read error\n", path.c_str());
    return ok;
}

// ---- CSV (RFC 4180: quoted fields, doubled quotes, CRLF or LF) ----------------

using CsvRow = std::vector<std::string>;

std::vector<CsvRow> parse_csv(std::string_view text) {
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool quoted = false;
    bool row_has_data = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            row_has_data = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            row_has_data = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (row_has_data || !field.empty()) {
                row.push_back(std::move(field));
                rows.push_back(std::move(row));
            }
            field.clear();
            row.clear();
            row_has_data = false;
        } else {
            field += c;
            row_has_data = true;
        }
    }
    if (row_has_data || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Column positions of a CSV table by header name.
struct CsvTable {
    std::vector<CsvRow> rows;  // without the header row
    std::map<std::string, std::size_t> column;

    bool load(const std::string& path, const std::vector<std::string>& needed) {
        std::string text;
        if (!read_file(path, text)) return false;
        rows = parse_csv(text);
        if (rows.empty()) {
            std::fprintf(stderr, "%s: no header row\n", path.c_str());
            return false;
        }
        for (std::size_t i = 0; i < rows[0].size(); ++i) column[rows[0][i]] = i;
        rows.erase(rows.begin());
        for (const auto& name : needed) {
            if (column.count(name) == 0) {
                std::fprintf(stderr, "%s: no column \"%s\"\n", path.c_str(), name.c_str());
                return false;
            }
        }
        return true;
    }
    const std::string& get(const CsvRow& row, const char* name) const {
        static const std::string empty;
        const std::size_t i = column.at(name);
        return i < row.size() ? row[i] : empty;
    }
};

// ---- JSON: an array of flat objects; scalar members kept as text --------------

using JsonObject = std::unordered_map<std::string, std::string>;

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : s_(text) {}

    // Reads the whole text as an array of objects; false on a syntax error.
    bool read_array_of_objects(std::vector<JsonObject>& out) {
        skip_space();
        if (!take('[')) return fail("'[' expected");
        skip_space();
        if (take(']')) return true;
        for (;;) {
            JsonObject object;
            if (!read_object(object)) return false;
            out.push_back(std::move(object));
            skip_space();
            if (take(']')) break;
            if (!take(',')) return fail("',' or ']' expected");
        }
        skip_space();
        return pos_ == s_.size() || fail("text after the array");
    }
    std::size_t position() const { return pos_; }
    const char* error() const { return error_; }

private:
    bool read_object(JsonObject& object) {
        skip_space();
        if (!take('{')) return fail("'{' expected");
        skip_space();
        if (take('}')) return true;
        for (;;) {
            std::string key;
            std::string value;
            skip_space();
            if (!read_string(key)) return false;
            skip_space();
            if (!take(':')) return fail("':' expected");
            skip_space();
            if (!read_scalar(value)) return false;
            object[std::move(key)] = std::move(value);
            skip_space();
            if (take('}')) return true;
            if (!take(',')) return fail("',' or '}' expected");
        }
    }
    // A string, or a number, true, false or null kept as its text ("" for null).
    bool read_scalar(std::string& value) {
        if (pos_ < s_.size() && s_[pos_] == '"') return read_string(value);
        const std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != '}' && s_[pos_] != ']' &&
               !is_space(s_[pos_]))
            ++pos_;
        if (pos_ == start) return fail("value expected");
        value.assign(s_.substr(start, pos_ - start));
        if (value == "null") value.clear();
        return value.empty() || value == "true" || value == "false" ||
               value.find_first_not_of("+-.0123456789eE") == std::string::npos ||
               fail("value expected");
    }
    bool read_string(std::string& out) {
        if (!take('"')) return fail("'\"' expected");
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) break;
            const char e = s_[pos_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!read_hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00) {  // high surrogate: a low one follows
                        std::uint32_t low = 0;
                        if (!take('\\') || !take('u') || !read_hex4(low) || low < 0xDC00 ||
                            low >= 0xE000)
                            return fail("bad surrogate pair");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    append_utf8(out, cp);
                    break;
                }
                default: return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }
    bool read_hex4(std::uint32_t& cp) {
        if (s_.size() - pos_ < 4) return fail("short \\u escape");
        for (int i = 0; i < 4; ++i) {
            const char h = s_[pos_++];
            cp <<= 4;
            if (h >= '0' && h <= '9') cp |= static_cast<std::uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') cp |= static_cast<std::uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') cp |= static_cast<std::uint32_t>(h - 'A' + 10);
            else return fail("bad \\u escape");
        }
        return true;
    }
    static void append_utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void skip_space() {
        while (pos_ < s_.size() && is_space(s_[pos_])) ++pos_;
    }
    bool take(char c) {
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool fail(const char* what) {
        if (error_ == nullptr) error_ = what;
        return false;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    const char* error_ = nullptr;
};

// ---- Exact decimals --------------------------------------------------------------

constexpr int FRACTION_DIGITS = 12;
constexpr std::int64_t FRACTION_SCALE = 1000000000000;  // 10^FRACTION_DIGITS

// A decimal text ("-101.473911", "2883.6", "12") as an integer count of
// 10^-12 units; digits past the twelfth decimal are ignored. Nothing for an
// empty or malformed text or more than six whole digits.
std::optional<std::int64_t> parse_decimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t whole = 0;
    int whole_digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (++whole_digits > 6) return std::nullopt;
        whole = whole * 10 + (text[i++] - '0');
    }
    std::int64_t fraction = 0;
    int fraction_digits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (fraction_digits < FRACTION_DIGITS) {
                fraction = fraction * 10 + (text[i] - '0');
                ++fraction_digits;
            }
            ++i;
        }
    }
    if (i != text.size() || whole_digits + fraction_digits == 0) return std::nullopt;
    for (int d = fraction_digits; d < FRACTION_DIGITS; ++d) fraction *= 10;
    const std::int64_t value = whole * FRACTION_SCALE + fraction;
    return negative ? -value : value;
}

// value / divisor rounded to the nearest whole number, halves away from zero.
std::int64_t divide_rounded(std::int64_t value, std::int64_t divisor) {
    const std::int64_t magnitude = (value < 0 ? -value : value) + divisor / 2;
    return value < 0 ? -(magnitude / divisor) : magnitude / divisor;
}

// Degrees and whole minutes with the hemisphere letter, e.g. "40 29N".
std::string degrees_minutes(std::int64_t degrees_scaled, char positive, char negative) {
    const std::int64_t minutes = divide_rounded(degrees_scaled * 60, FRACTION_SCALE);
    const std::int64_t whole_minutes = minutes < 0 ? -minutes : minutes;
    char text[32];
    std::snprintf(text, sizeof text, "%d %02d%c", static_cast<int>(whole_minutes / 60),
                  static_cast<int>(whole_minutes % 60), minutes < 0 ? negative : positive);
    return text;
}

constexpr std::int64_t METRES_PER_FOOT_TIMES_10000 = 3048;  // 1 ft = 0.3048 m exactly

// Whole metres of an elevation in feet (scaled by 10^12).
int metres_of_feet(std::int64_t feet_scaled) {
    // Keep six decimals of a foot so that the product stays in 64 bits.
    const std::int64_t micro_feet = feet_scaled / 1000000;
    return static_cast<int>(
        divide_rounded(micro_feet * METRES_PER_FOOT_TIMES_10000, std::int64_t{10000000000}));
}

// ---- Names -------------------------------------------------------------------------

// ASCII spellings of U+00C0 to U+017F (Latin-1 letters and Latin Extended-A).
const char* const LATIN_LETTERS[] = {
    // U+00C0
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "Th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "th", "y",
    // U+0100
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",
};
static_assert(sizeof LATIN_LETTERS / sizeof LATIN_LETTERS[0] == 0x180 - 0xC0);

struct Spelling {
    std::uint32_t code_point;
    const char* ascii;
};
// Other characters met in airport names.
const Spelling OTHER_SPELLINGS[] = {
    {0x00A0, " "},  {0x00AD, ""},    {0x00B0, "o"},  {0x00B4, "'"},  {0x00BA, "o"},
    {0x0218, "S"},  {0x0219, "s"},   {0x021A, "T"},  {0x021B, "t"},  {0x1ECC, "O"},
    {0x1ECD, "o"},  {0x2010, "-"},   {0x2011, "-"},  {0x2012, "-"},  {0x2013, "-"},
    {0x2014, "-"},  {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},  {0x201C, "\""},
    {0x201D, "\""}, {0x201E, "\""},
};

// The ASCII spelling of a code point; "?" when there is none.
const char* ascii_spelling(std::uint32_t cp) {
    if (cp >= 0xC0 && cp < 0x180) return LATIN_LETTERS[cp - 0xC0];
    for (const auto& s : OTHER_SPELLINGS)
        if (s.code_point == cp) return s.ascii;
    return "?";
}

// The text with each run of blanks made one blank and no blank at either
// end.
std::string single_blanks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// UTF-8 text spelled in printable ASCII; control characters and white space
// become blanks, runs of blanks one blank, no blank at either end.
std::string ascii_name(std::string_view utf8) {
    std::string spelled;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            spelled += (lead < 0x20 || lead == 0x7F) ? ' ' : static_cast<char>(lead);
            ++i;
            continue;
        }
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        std::uint32_t cp = lead & (0x3F >> extra);
        std::size_t j = i + 1;
        for (; extra > 0 && j < utf8.size(); --extra, ++j) {
            const auto next = static_cast<unsigned char>(utf8[j]);
            if ((next & 0xC0) != 0x80) break;
            cp = (cp << 6) | (next & 0x3F);
        }
        spelled += (extra == 0 && j > i + 1) ? ascii_spelling(cp) : "?";
        i = j;
    }
    return single_blanks(spelled);
}

// UTF-8 text with control characters and white space made blanks, runs of
// blanks one blank and no blank at either end; a byte that does not belong
// to a well-formed UTF-8 character is dropped.
std::string utf8_name(std::string_view utf8) {
    std::string kept;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            kept += (lead < 0x20 || lead == 0x7F) ? ' ' : static_cast<char>(lead);
            ++i;
            continue;
        }
        const int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
        std::size_t j = i + 1;
        bool whole = extra > 0;
        for (int k = 0; whole && k < extra; ++k, ++j)
            whole = j < utf8.size() && (static_cast<unsigned char>(utf8[j]) & 0xC0) == 0x80;
        if (!whole) {
            ++i;
            continue;
        }
        const std::string_view character = utf8.substr(i, j - i);
        // U+00A0 (no-break space) is a blank as well.
        kept += character == "\xC2\xA0" ? std::string_view(" ") : character;
        i = j;
    }
    return single_blanks(kept);
}

// ---- Stations ------------------------------------------------------------------------

constexpr std::size_t NAME_COLUMNS = 16;

struct Station {
    std::string id;
    std::string region;
    std::string name;
    std::string full_name;
    std::int64_t latitude;   // degrees, north positive, scaled by 10^12
    std::int64_t longitude;  // degrees, east positive, scaled by 10^12
    int elevation_m;
};

// An identifier that a METAR report can carry: a letter, then three letters
// or digits (upper case).
bool is_metar_identifier(std::string_view id) {
    if (id.size() != 4 || id[0] < 'A' || id[0] > 'Z') return false;
    return std::all_of(id.begin() + 1, id.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// The US territories that airportsdata files as subdivisions of the US, with
// their postal codes.
const std::pair<const char*, const char*> US_TERRITORIES[] = {
    {"Puerto Rico", "PR"},
    {"Virgin Islands", "VI"},
    {"Guam", "GU"},
    {"American Samoa", "AS"},
    {"Northern Mariana Islands", "MP"},
};

struct Regions {
    std::unordered_map<std::string, std::string> us_state_by_name;  // "Pennsylvania" -> "PA"
    std::unordered_map<std::string, std::string> us_state_by_code;  // "US-PA" -> "PA"

    bool load(const std::string& path) {
        CsvTable table;
        if (!table.load(path, {"code", "local_code", "name", "iso_country"})) return false;
        for (const auto& row : table.rows) {
            const std::string& local = table.get(row, "local_code");
            if (table.get(row, "iso_country") != "US" || local.size() != 2) continue;
            us_state_by_name.emplace(table.get(row, "name"), local);
            us_state_by_code.emplace(table.get(row, "code"), local);
        }
        for (const auto& [name, code] : US_TERRITORIES) us_state_by_name.emplace(name, code);
        return true;
    }
};

std::string region_code(const std::string& country, const std::string& us_state) {
    if (country == "US" && !us_state.empty()) return us_state;
    if (country == "US") return "US";
    return country;
}

std::string field(const JsonObject& row, const char* name) {
    const auto it = row.find(name);
    return it == row.end() ? std::string() : it->second;
}

// A position in range: |latitude| <= 90, |longitude| <= 180 degrees.
bool is_position(const std::optional<std::int64_t>& lat, const std::optional<std::int64_t>& lon) {
    return lat && lon && *lat >= -90 * FRACTION_SCALE && *lat <= 90 * FRACTION_SCALE &&
           *lon >= -180 * FRACTION_SCALE && *lon <= 180 * FRACTION_SCALE;
}

// OurAirports airports by gps_code, with their parsed positions.
struct OurAirport {
    const JsonObject* row;
    std::int64_t latitude;
    std::int64_t longitude;
    std::optional<std::int64_t> elevation_ft;
};

bool load_ourairports(const std::string& path, std::vector<JsonObject>& rows,
                      std::map<std::string, OurAirport>& by_code) {
    std::string text;
    if (!read_file(path, text)) return false;
    JsonReader reader(text);
    if (!reader.read_array_of_objects(rows)) {
        std::fprintf(stderr, "%s: %s at byte %zu\n", path.c_str(), reader.error(),
                     reader.position());
        return false;
    }
    for (const auto& row : rows) {
        const auto code = row.find("gps_code");
        if (code == row.end() || !is_metar_identifier(code->second)) continue;
        const auto lat = parse_decimal(field(row, "latitude_deg"));
        const auto lon = parse_decimal(field(row, "longitude_deg"));
        if (!is_position(lat, lon)) {
            std::fprintf(stderr, "%s: %s: no position, left out\n", path.c_str(),
                         code->second.c_str());
            continue;
        }
        const auto elev = parse_decimal(field(row, "elevation_ft"));
        by_code.emplace(code->second, OurAirport{&row, *lat, *lon, elev});
    }
    return true;
}

bool collect_stations(const std::string& dir, std::vector<Station>& stations) {
    Regions regions;
    if (!regions.load(dir + "/ourairports_regions.csv")) return false;

    std::vector<JsonObject> our_rows;
    std::map<std::string, OurAirport> ours;
    if (!load_ourairports(dir + "/ourairports_medium_large_airports.json", our_rows, ours))
        return false;

    CsvTable main_list;
    const std::string main_path = dir + "/airportsdata_airports.csv";
    if (!main_list.load(main_path, {"icao", "name", "subd", "country", "elevation", "lat", "lon"}))
        return false;

    std::unordered_set<std::string> seen;
    for (const auto& row : main_list.rows) {
        const std::string& id = main_list.get(row, "icao");
        if (!is_metar_identifier(id) || seen.count(id) != 0) continue;
        Station s;
        s.id = id;
        const std::string& country = main_list.get(row, "country");
        std::string state;
        if (country == "US") {
            const auto it = regions.us_state_by_name.find(main_list.get(row, "subd"));
            if (it != regions.us_state_by_name.end()) state = it->second;
            else std::fprintf(stderr, "%s: %s: no state code for \"%s\"\n", main_path.c_str(),
                              id.c_str(), main_list.get(row, "subd").c_str());
        }
        s.region = region_code(country, state);
        s.name = ascii_name(main_list.get(row, "name"));
        s.full_name = utf8_name(main_list.get(row, "name"));
        const auto lat = parse_decimal(main_list.get(row, "lat"));
        const auto lon = parse_decimal(main_list.get(row, "lon"));
        const auto elev = parse_decimal(main_list.get(row, "elevation"));
        const auto our = ours.find(id);
        if (our != ours.end()) {
            s.latitude = our->second.latitude;
            s.longitude = our->second.longitude;
        } else if (is_position(lat, lon)) {
            s.latitude = *lat;
            s.longitude = *lon;
        } else {
            std::fprintf(stderr, "%s: %s: no position, left out\n", main_path.c_str(), id.c_str());
            continue;
        }
        if (our != ours.end() && our->second.elevation_ft) {
            s.elevation_m = metres_of_feet(*our->second.elevation_ft);
        } else {
            s.elevation_m = elev ? metres_of_feet(*elev) : 0;
        }
        seen.insert(id);
        stations.push_back(std::move(s));
    }

    // OurAirports airports that airportsdata lacks.
    for (const auto& [id, our] : ours) {
        if (seen.count(id) != 0) continue;
        Station s;
        s.id = id;
        const std::string country = field(*our.row, "iso_country");
        std::string state;
        if (country == "US") {
            const auto it = regions.us_state_by_code.find(field(*our.row, "iso_region"));
            if (it != regions.us_state_by_code.end()) state = it->second;
        }
        s.region = region_code(country, state);
        s.name = ascii_name(field(*our.row, "name"));
        s.full_name = utf8_name(field(*our.row, "name"));
        s.latitude = our.latitude;
        s.longitude = our.longitude;
        s.elevation_m = our.elevation_ft ? metres_of_feet(*our.elevation_ft) : 0;
        stations.push_back(std::move(s));
    }

    std::sort(stations.begin(), stations.end(),
              [](const Station& a, const Station& b) { return a.id < b.id; });
    return true;
}

// ---- Output --------------------------------------------------------------------------

void append_comment_block(std::string& out, std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        out += line.empty() ? "!" : "! ";
        out += line;
        out += '\n';
        start = end + 1;
    }
}

std::string station_line(const Station& s) {
    std::string name = s.name.substr(0, NAME_COLUMNS);
    char line[160];
    std::snprintf(line, sizeof line, "%-2.2s %-16s %-4s%15s%s %s %d", s.region.c_str(),
                  name.c_str(), s.id.c_str(), "",
                  degrees_minutes(s.latitude, 'N', 'S').c_str(),
                  degrees_minutes(s.longitude, 'E', 'W').c_str(), s.elevation_m);
    std::string text = line;
    if (!s.full_name.empty()) {
        text += ' ';
        text += s.full_name;
    }
    text += '\n';
    return text;
}

bool write_directory(const std::string& dir, const std::vector<Station>& stations,
                     const std::string& path) {
    std::string airportsdata_licence;
    std::string ourairports_licence;
    if (!read_file(dir + "/airportsdata_LICENSE.txt", airportsdata_licence) ||
        !read_file(dir + "/ourairports_LICENSE.txt", ourairports_licence))
        return false;

    std::string out;
    append_comment_block(out,
        "Station directory of ephemix: region, name, identifier, position and\n"
        "elevation of the stations that METAR reports name.\n"
        "Generated by tools/make_stations from the files in data/airports/ (see\n"
        "data/airports/SOURCES.md); do not edit by hand.\n"
        "\n"
        "Columns: 1-2 region code (US state, else country code), 4-19 name,\n"
        "21-24 identifier, from 40: latitude degrees and minutes N/S, longitude\n"
        "degrees and minutes E/W, elevation in metres, then the whole name\n"
        "(UTF-8) to the end of the line.\n"
        "\n"
        "Sources:\n"
        "- airportsdata (github.com/mborsetti/airportsdata, airports.csv):\n"
        "  identifiers, names, subdivisions, countries, elevations, positions.\n"
        "- OurAirports (ourairports.com; medium and large airports, regions.csv):\n"
        "  positions and elevations where it holds the airport, US state codes.\n"
        "\n"
        "airportsdata licence:\n");
    append_comment_block(out, airportsdata_licence);
    append_comment_block(out, "\nOurAirports data licence:\n");
    append_comment_block(out, ourairports_licence);
    char count[64];
    std::snprintf(count, sizeof count, "\n%zu stations.\n", stations.size());
    append_comment_block(out, count);

    char heading[128];
    std::snprintf(heading, sizeof heading, "%-20s%-19s%s\n", "CD  STATION", "ICAO",
                  "LAT    LON     ELEV(M) NAME");
    out += heading;
    for (const auto& s : stations) out += station_line(s);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "%s: write error\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_stations AIRPORT_DIR OUTPUT_FILE\n");
        return 2;
    }
    std::vector<Station> stations;
    if (!collect_stations(argv[1], stations)) return 1;
    if (!write_directory(argv[1], stations, argv[2])) return 1;
    return 0;
}
