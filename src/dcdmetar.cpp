#include "dcdmetar.hpp"

#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) && !defined(EPHEMIX_PLAIN_FORMS)
#include <emmintrin.h>
#endif

#include "antoi.hpp"
#include "charcmp.hpp"
#include "dcdmtrmk.hpp"
#include "fracpart.hpp"
#include "stspack2.hpp"
#include "value_ranges.hpp"

namespace {

// Whether a member at `next`, aligned to `align`, is the one declared just
// after the member at [offset, offset + size): only padding lies between.
constexpr bool declared_next(std::size_t offset, std::size_t size, std::size_t next, std::size_t align) {
    return next == (offset + size + align - 1) / align * align;
}
#define EPHEMIX_NEXT_MEMBER(a, b)                                                                    \
    declared_next(offsetof(DecodedReport, a), sizeof(DecodedReport::a), offsetof(DecodedReport, b), \
                  alignof(decltype(DecodedReport::b)))

// The rule InitDcdMETAR relies on: from `conditions` on, the record holds
// only `conditions` (emptied by its clear()), the counted lists whose counts
// lie before it (and so are copied), the trend (its count) and the untaken
// tokens (their counts), in this order and nothing after them.  A member
// added there fails here until the reset empties it.
static_assert(EPHEMIX_NEXT_MEMBER(conditions, runway_ranges) && EPHEMIX_NEXT_MEMBER(runway_ranges, recent_weather) &&
              EPHEMIX_NEXT_MEMBER(recent_weather, runway_states) && EPHEMIX_NEXT_MEMBER(runway_states, wind_shear) &&
              EPHEMIX_NEXT_MEMBER(wind_shear, colours) && EPHEMIX_NEXT_MEMBER(colours, place_winds) &&
              EPHEMIX_NEXT_MEMBER(place_winds, cloud_locations) && EPHEMIX_NEXT_MEMBER(cloud_locations, trend) &&
              EPHEMIX_NEXT_MEMBER(trend, unparsed));
static_assert(offsetof(DecodedReport, unparsed) + sizeof(UnparsedTokens) == sizeof(DecodedReport));
static_assert(offsetof(DecodedReport, runway_range_count) < offsetof(DecodedReport, conditions) &&
              offsetof(DecodedReport, recent_weather_count) < offsetof(DecodedReport, conditions) &&
              offsetof(DecodedReport, runway_state_count) < offsetof(DecodedReport, conditions) &&
              offsetof(DecodedReport, wind_shear_count) < offsetof(DecodedReport, conditions) &&
              offsetof(DecodedReport, colour_count) < offsetof(DecodedReport, conditions) &&
              offsetof(DecodedReport, place_wind_count) < offsetof(DecodedReport, conditions) &&
              offsetof(DecodedReport, cloud_location_count) < offsetof(DecodedReport, conditions));
#undef EPHEMIX_NEXT_MEMBER

}  // namespace

void InitDcdMETAR(DecodedReport& record) {
#if defined(EPHEMIX_PLAIN_FORMS)
    InitDcdMETAR_whole(record);  // the plain build resets every byte
#else
    // A copy of one default record up to the lists beside the body's groups;
    // those are emptied by their counts, so that their arrays (nearly half
    // of the record) are not copied (bench/instructions.sh; InitDcdMETAR_whole
    // is the plain form).
    static const DecodedReport defaults{};
    constexpr std::size_t reset = offsetof(DecodedReport, conditions);
    std::memcpy(static_cast<void*>(&record), &defaults, reset);
    record.conditions.clear();
    record.trend.count = 0;
    record.unparsed.count = 0;
    record.unparsed.more = 0;
#endif
}

// The plain form of the reset: every byte of the record copied from a
// default one (InitDcdMETAR gives the same record but for the arrays after
// the counts of their lists).
void InitDcdMETAR_whole(DecodedReport& record) {
    static const DecodedReport defaults{};
    record = defaults;
}

// ---- Tokenizer -----------------------------------------------------------------

namespace {

// The process-wide token list.  `chars` holds a copy of the report's text in
// which the separator after each token (or every separator) is a NUL; `list`
// points at the tokens and ends with a null entry.  Both buffers grow as
// needed and are kept from one report to the next, so a steady run of
// decodes allocates nothing.
struct TokenStore {
    char* chars = nullptr;
    std::size_t chars_cap = 0;
    char** list = nullptr;
    std::size_t list_cap = 0;
};
TokenStore g_tokens;

// Makes room for `n` bytes of token copies and `entries` list entries.
bool reserve_tokens(std::size_t n, std::size_t entries) {
    if (n > g_tokens.chars_cap) {
        void* p = std::realloc(g_tokens.chars, n);
        if (p == nullptr) return false;
        g_tokens.chars = static_cast<char*>(p);
        g_tokens.chars_cap = n;
    }
    if (entries > g_tokens.list_cap) {
        void* p = std::realloc(static_cast<void*>(g_tokens.list), entries * sizeof(char*));
        if (p == nullptr) return false;
        g_tokens.list = static_cast<char**>(p);
        g_tokens.list_cap = entries;
    }
    return true;
}

enum class SplitResult { Tokens, NoToken, NoMemory };

#if defined(__SSE2__) && !defined(EPHEMIX_PLAIN_FORMS)
// Splits the len bytes at text at runs of ASCII white space
// (METAR_SEPARATORS) and NULs, sixteen bytes at a time: the copy is padded
// with NULs to whole blocks, every separator in it becomes a NUL, and a token
// starts at each byte that is not a separator or NUL and follows one (or
// starts the text).  Every report's whole text passes through here, so the
// blocks pay (bench/instructions.sh).  The plain form, split_at_delimiters,
// takes a byte at a time; a test compares the two forms.
SplitResult split_at_white_space(const char* text, std::size_t len) {
    constexpr std::size_t BLOCK = 16;
    if (!reserve_tokens(len + BLOCK, (len + 1) / 2 + 1)) return SplitResult::NoMemory;
    if (len > 0) std::memcpy(g_tokens.chars, text, len);
    std::memset(g_tokens.chars + len, 0, BLOCK);
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');  // tab to carriage return: 0x09 to 0x0D
    const __m128i four = _mm_set1_epi8(4);
    const __m128i zero = _mm_setzero_si128();
    std::size_t count = 0;
    unsigned after_separator = 1;  // the text starts as if after a separator
    for (std::size_t at = 0; at <= len; at += BLOCK) {
        char* const block = g_tokens.chars + at;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        const __m128i from_tab = _mm_sub_epi8(bytes, tab);
        const __m128i separator =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, zero)),
                         _mm_cmpeq_epi8(_mm_min_epu8(from_tab, four), from_tab));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block), _mm_andnot_si128(separator, bytes));
        const auto ends = static_cast<unsigned>(_mm_movemask_epi8(separator));
        unsigned starts = ~ends & ((ends << 1) | after_separator) & 0xFFFFu;
        after_separator = ends >> (BLOCK - 1);
        for (; starts != 0; starts &= starts - 1)
            g_tokens.list[count++] = block + std::countr_zero(starts);
    }
    g_tokens.list[count] = nullptr;
    return count == 0 ? SplitResult::NoToken : SplitResult::Tokens;
}
#endif

// Splits the len bytes at text at runs of the delimiter characters, a byte
// at a time; a NUL within them separates tokens as a delimiter does.
SplitResult split_at_delimiters(const char* text, std::size_t len, const char* delimiters) {
    // A text of len characters holds at most (len + 1) / 2 tokens; its copy
    // takes len + 1 bytes.
    if (!reserve_tokens(len + 1, (len + 1) / 2 + 1)) return SplitResult::NoMemory;
    // What each byte is: a token character or a delimiter (NUL included);
    // one table look-up a character.
    enum : unsigned char { TOKEN_CHAR, DELIMITER };
    unsigned char kind[UCHAR_MAX + 1] = {};
    for (const char* d = delimiters; d != nullptr && *d != '\0'; ++d)
        kind[static_cast<unsigned char>(*d)] = DELIMITER;
    kind[0] = DELIMITER;
    // The text is copied whole, then each token is ended in place by a NUL
    // over the separator that follows it.
    if (len > 0) std::memcpy(g_tokens.chars, text, len);
    g_tokens.chars[len] = '\0';
    std::size_t count = 0;
    auto* c = reinterpret_cast<unsigned char*>(g_tokens.chars);
    const auto* const end = c + len;
    for (;;) {
        while (c != end && kind[*c] == DELIMITER) ++c;
        if (c == end) break;
        g_tokens.list[count++] = reinterpret_cast<char*>(c);
        do {
            ++c;
        } while (c != end && kind[*c] == TOKEN_CHAR);
        if (c == end) break;
        *c++ = '\0';
    }
    g_tokens.list[count] = nullptr;
    return count == 0 ? SplitResult::NoToken : SplitResult::Tokens;
}

SplitResult split_tokens(const char* text, std::size_t len, const char* delimiters) {
#if defined(__SSE2__) && !defined(EPHEMIX_PLAIN_FORMS)
    // The report's own separators: sixteen bytes at a time.
    if (delimiters == METAR_SEPARATORS ||
        (delimiters != nullptr && std::strcmp(delimiters, METAR_SEPARATORS) == 0))
        return split_at_white_space(text, len);
#endif
    return split_at_delimiters(text, len, delimiters);
}

char** token_list(SplitResult result) { return result == SplitResult::Tokens ? g_tokens.list : nullptr; }

}  // namespace

char** SaveTokenString(const char* text, const char* delimiters) {
    if (text == nullptr) return nullptr;
    return token_list(split_tokens(text, std::strlen(text), delimiters));
}

char** split_white_space_blocks(const char* text) {
    if (text == nullptr) return nullptr;
#if defined(__SSE2__) && !defined(EPHEMIX_PLAIN_FORMS)
    return token_list(split_at_white_space(text, std::strlen(text)));
#else
    return token_list(split_at_delimiters(text, std::strlen(text), METAR_SEPARATORS));
#endif
}

char** split_white_space_bytes(const char* text) {
    if (text == nullptr) return nullptr;
    return token_list(split_at_delimiters(text, std::strlen(text), METAR_SEPARATORS));
}

void freeTokens(char** list) {
    if (list != nullptr) list[0] = nullptr;
}

// ---- Small token helpers -----------------------------------------------------------

namespace {

// Index of the first occurrence of needle (non-empty) in token, or -1.
// Tokens and needles are a few characters long: a loop here costs less
// than a call of strstr or strchr.  A comparison that reaches the token's
// NUL fails there, so nothing past the token is read.
int find(const char* token, const char* needle) {
    for (int i = 0; token[i] != '\0'; ++i) {
        int k = 0;
        while (needle[k] != '\0' && token[i + k] == needle[k]) ++k;
        if (needle[k] == '\0') return i;
    }
    return -1;
}
int find(const char* token, char c) {
    for (int i = 0; token[i] != '\0'; ++i) {
        if (token[i] == c) return i;
    }
    return -1;
}

int length(const char* token) { return static_cast<int>(std::strlen(token)); }

}  // namespace

bool single_word(const char* token, const char* word, Flag& flag, int& index) {
    if (!equals(token, word)) return false;
    flag = 1;
    ++index;
    return true;
}

// ---- Report type, station, time and indicators -------------------------------------------

// isCodeName: exactly "METAR" or "SPECI".
bool isCodeName(const char* token, DecodedReport& record, int& index) {
    if (!equals(token, "METAR") && !equals(token, "SPECI")) return false;
    set_text(record.report_code_name, token);
    ++index;
    return true;
}

// isStnId: exactly four characters, a letter and three letters or digits.
bool isStnId(const char* token, DecodedReport& record, int& index) {
    if (token == nullptr || length(token) != 4) return false;
    if (!nisalpha(token, 1) || !nisalnum(token + 1, 3)) return false;
    set_text(record.station_id, token);
    ++index;
    return true;
}

bool isNIL(const char* token, DecodedReport& record, int& index) {
    return single_word(token, "NIL", record.nil_report, index);
}
bool isAUTO(const char* token, DecodedReport& record, int& index) {
    return single_word(token, "AUTO", record.auto_report, index);
}
bool isCOR(const char* token, DecodedReport& record, int& index) {
    return single_word(token, "COR", record.corrected_report, index);
}
bool isCAVOK(const char* token, DecodedReport& record, int& index) {
    return single_word(token, "CAVOK", record.cavok, index);
}

// isTimeUTC: hhmm | hhmmZ | ddhhmm | ddhhmmZ.  No range check.
bool isTimeUTC(const char* token, DecodedReport& record, int& index) {
    if (token == nullptr) return false;
    const int len = length(token);
    const bool zulu = (len == 5 || len == 7);
    const int ndigits = zulu ? len - 1 : len;
    if (ndigits != 4 && ndigits != 6) return false;
    if (!digits_at(token, ndigits)) return false;
    if (zulu && token[len - 1] != 'Z') return false;
    const char* hhmm = token + (ndigits - 4);
    // Every one a digit (tested above).
    auto two_digits = [](const char* at) { return (at[0] - '0') * 10 + (at[1] - '0'); };
    if (ndigits == 6) record.ob_date = two_digits(token);
    record.ob_hour = two_digits(hhmm);
    record.ob_minute = two_digits(hhmm + 2);
    ++index;
    return true;
}

// ---- Wind -----------------------------------------------------------------------

namespace {

// Variable-direction wind shapes, first match wins (0-based positions).
struct VrbWindShape {
    const char* pattern;
    int speed_at, speed_len, gust_at, gust_len;
};
const VrbWindShape VRB_WIND_SHAPES[] = {
    {"'V''R''B'dd'K''T'", 3, 2, 0, 0},
    {"'V''R''B'ddd'K''T'", 3, 3, 0, 0},
    {"'V''R''B'ddd'G'ddd'K''T'", 3, 3, 7, 3},
    {"'V''R''B'dd'G'dd'K''T'", 3, 2, 6, 2},
    {"'V''R''B'dd'G'ddd'K''T'", 3, 2, 6, 3},
};

}  // namespace

// isWindKnots: dddff(f)KT, dddff(f)Gff(f)KT, or VRB with speed and
// gust.  Knots only; no range check.
namespace {

// Whether a knots group's direction (UNSET_INT when variable), speed and
// gust (UNSET_INT when none) lie in their ranges.
bool knots_in_range(int direction, int speed, int gust) {
    using namespace value_ranges;
    return (direction == UNSET_INT || in_range(direction, WIND_DIRECTION_DEG)) && in_range(speed, WIND_SPEED_KT) &&
           (gust == UNSET_INT || in_range(gust, WIND_SPEED_KT));
}

// A knots group into the fields of the knots group and the wind value (its
// numbers have at most three digits: they fit a short).
void set_knots_wind(DecodedReport& r, bool variable, int direction, int speed, int gust) {
    Wind& w = r.conditions.wind;
    w.unit = SpeedUnit::Knots;
    if (variable) {
        r.wind_dir_var = 1;
        w.variable = 1;
    } else {
        r.wind_dir = direction;
        w.direction_deg = static_cast<std::int16_t>(direction);
    }
    r.wind_speed = speed;
    w.speed = static_cast<std::int16_t>(speed);
    if (gust != UNSET_INT) {
        r.wind_gust = gust;
        w.gust = static_cast<std::int16_t>(gust);
    }
}

// The body's wind group in metres per second or kilometres per hour, in
// every shape of the knots group: the wind value keeps it as reported, and
// the fields of the knots group take its direction and its speeds in whole
// knots, rounded to the nearest (the texts show them as they show a knots
// group, the panel's miles per hour converted from the reported unit).
bool wind_not_knots(const char* token, DecodedReport& record, int& index) {
    Wind wind;
    if (!wind_group(token, wind) || !plausible(wind) || wind.unit == SpeedUnit::Knots || wind.speed == UNSET_SHORT ||
        (wind.direction_deg == UNSET_SHORT && wind.variable == 0))
        return false;
    if (wind.variable) {
        record.wind_dir_var = 1;
    } else {
        record.wind_dir = wind.direction_deg;
    }
    record.wind_speed = whole_knots(wind.speed, wind.unit);
    if (wind.gust != UNSET_SHORT) record.wind_gust = whole_knots(wind.gust, wind.unit);
    record.conditions.wind = wind;
    ++index;
    return true;
}

}  // namespace

// isWindData: dddff(f)KT, dddff(f)Gff(f)KT, or VRB with speed and gust, into
// the fields of the knots group and the wind value, its direction and
// speeds within their ranges (value_ranges).  A
// token without "KT" may be the same group in metres per second or
// kilometres per hour.
bool isWindData(const char* token, DecodedReport& record, int& index) {
    if (token == nullptr || length(token) < 7) return false;
    const int kt = find(token, "KT");
    if (kt < 0) return wind_not_knots(token, record, index);
    // Every variable-wind shape begins with "V".
    for (const VrbWindShape& s : VRB_WIND_SHAPES) {
        if (token[0] != 'V' || charcmp(token, s.pattern) == 0) continue;
        const int gust = s.gust_len > 0 ? antoi_short(token + s.gust_at, s.gust_len) : UNSET_INT;
        const int speed = antoi_short(token + s.speed_at, s.speed_len);
        if (!knots_in_range(UNSET_INT, speed, gust)) return false;
        set_knots_wind(record, true, UNSET_INT, speed, gust);
        ++index;
        return true;
    }
    const int g = find(token, 'G');
    if (g >= 0) {
        // Every character before the "G" a digit (5 or 6 of them), 2 or 3
        // digits between the "G" and the "KT".  A "KT" before the "G" fails
        // the first test.
        const int gust_len = kt - g - 1;
        if ((g != 5 && g != 6) || !digits_at(token, g)) return false;
        if ((gust_len != 2 && gust_len != 3) || !digits_at(token + g + 1, gust_len)) return false;
        const int direction = antoi_short(token, 3);
        const int speed = antoi_short(token + 3, g - 3);
        const int gust = antoi_short(token + g + 1, gust_len);
        if (!knots_in_range(direction, speed, gust)) return false;
        set_knots_wind(record, false, direction, speed, gust);
        ++index;
        return true;
    }
    if ((kt != 5 && kt != 6) || !digits_at(token, kt)) return false;
    const int direction = antoi_short(token, 3);
    const int speed = antoi_short(token + 3, kt - 3);
    if (!knots_in_range(direction, speed, UNSET_INT)) return false;
    set_knots_wind(record, false, direction, speed, UNSET_INT);
    ++index;
    return true;
}

// isMinMaxWinDir: dddVddd.  The digit tests stop at the end of the token, so
// an empty part before the "V" (minimum 0) and a shorter part after it pass;
// both directions lie in DIRECTION_DEG ("170V240170" is no group).
bool isMinMaxWinDir(const char* token, DecodedReport& record, int& index) {
    if (token == nullptr) return false;
    const int v = find(token, 'V');
    if (v < 0) return false;
    if (!nisdigit(token, v) || !nisdigit(token + v + 1, 3)) return false;
    // The part before the "V" is read to at most 49 characters.
    const int min_dir = antoi_short(token, v < 49 ? v : 49);
    const int max_dir = antoi(token + v + 1);
    if (!value_ranges::in_range(min_dir, value_ranges::DIRECTION_DEG) ||
        !value_ranges::in_range(max_dir, value_ranges::DIRECTION_DEG))
        return false;
    record.min_wind_dir = min_dir;
    record.max_wind_dir = max_dir;
    ++index;
    return true;
}

// ---- Visibility and runway visual range ------------------------------------------------

float prevailVSBY(const char* text) {
    if (text == nullptr) return 0.0f;
    int unit = find(text, "SM");
    if (unit < 0) unit = find(text, "KM");
    if (unit < 0) return 0.0f;
    const int slash = find(text, '/');
    if (slash < 0) return static_cast<float>(antoi(text, unit));
    // A "/" after the unit mark leaves an empty denominator: no value.
    if (slash > unit) return UNSET_FLOAT;
    // Numerator and denominator are read whole, whatever their length; 1/0
    // and 0/0 have no value.
    return fracPart(std::string_view(text, static_cast<std::size_t>(unit)));
}

namespace {

// "n/dSM" with at least one digit on each side of the "/" and a valid
// (non-zero) denominator; value in miles.
bool statute_fraction(const char* token, float& value) {
    const int slash = find(token, '/');
    const int sm = find(token, "SM");
    if (slash < 0 || sm < 0) return false;
    if (!digits_at(token, slash) || !digits_at(token + slash + 1, sm - slash - 1)) return false;
    value = prevailVSBY(token);
    return value != UNSET_FLOAT;
}


// What may follow the four digits of a visibility in metres: anything but a
// wind's unit ("KT", "MPS", "KMH", after its speed or gust) and a weather
// group ("-RA", "BR", "HZ").
bool visibility_suffix(const char* suffix) {
    const std::string_view t(suffix);
    if (t.ends_with("KT") || t.ends_with("MPS") || t.ends_with("KMH")) return false;
    if (t.starts_with('+') || t.starts_with('-')) return false;
    WeatherGroup weather;
    return t.empty() || !weather_group(suffix, weather);
}

}  // namespace

// isVisibility: "M1/4SM", "nKM", "n/dSM", "nSM", "n" "n/dSM", or four digits
// of metres with an optional compass point (not a wind's unit or weather).
bool isVisibility(char** position, DecodedReport& record, int& index) {
    if (position == nullptr || position[0] == nullptr) return false;
    const char* t = position[0];
    if (equals(t, "M1/4SM") || equals(t, "<1/4SM")) {
        record.prevail_vsby_sm = 0.0f;
        ++index;
        return true;
    }
    if (const int km = find(t, "KM"); km >= 0) {
        if (!digits_at(t, km)) return false;
        const float value = prevailVSBY(t);
        if (value == UNSET_FLOAT) return false;
        record.prevail_vsby_km = value;
        ++index;
        return true;
    }
    const bool has_slash = find(t, '/') >= 0;
    if (const int sm = find(t, "SM"); sm >= 0) {
        float value = 0.0f;
        if (has_slash) {
            if (!statute_fraction(t, value)) return false;
        } else {
            // Whole miles: what prevailVSBY reads from a text without "/".
            if (!digits_at(t, sm)) return false;
            value = static_cast<float>(antoi_short(t, sm));
        }
        record.prevail_vsby_sm = value;
        ++index;
        return true;
    }
    const int len = length(t);
    if (len <= 3 && digits_at(t, len)) {
        // Whole miles, the fraction follows in the next token.
        const char* next = position[1];
        float fraction = 0.0f;
        if (next == nullptr || !statute_fraction(next, fraction)) return false;
        record.prevail_vsby_sm = fraction + static_cast<float>(antoi(t));
        index += 2;
        return true;
    }
    if (len >= 4 && digits_at(t, 4)) {
        // A wind or a weather group after the digits is no suffix of a
        // visibility: "0000KT" is a wind that lost a digit, not 0 m, and
        // "7000-RA" would lose its weather.  Neither group is taken.
        if (!visibility_suffix(t + 4)) return false;
        // The direction is stored before the value is tested.
        if (is_compass_point(t + 4)) set_text(record.vsby_direction, t + 4);
        const int v = antoi(t);
        if (!on_visibility_scale(v)) return false;
        record.prevail_vsby_m = static_cast<float>(v);
        ++index;
        return true;
    }
    return false;
}

// isRVR: Rnn[x]/[M|P]vvvv[V[M|P]vvvv]FT into rvr[entry], each value within
// RVR_FT (value_ranges).  Metres are not decoded.
bool isRVR(const char* token, DecodedReport& record, int& index, int entry) {
    if (token == nullptr || entry < 0 || entry >= 12) return false;
    const int len = length(token);
    const int slash = find(token, '/');
    if (token[0] != 'R' || len < 7 || slash < 0) return false;
    if (!ascii_isdigit(static_cast<unsigned char>(token[1])) ||
        !ascii_isdigit(static_cast<unsigned char>(token[2])))
        return false;
    if (!nisalpha(token + 3, slash - 3)) return false;
    if (std::strcmp(token + len - 2, "FT") != 0) return false;

    RvrGroup rvr;
    const char* value = token + slash + 1;
    const int ft = len - 2;  // index of the final "FT"
    if (std::strchr(value, 'P') != nullptr) rvr.above_max = 1;
    if (std::strchr(value, 'M') != nullptr) rvr.below_min = 1;
    // Designators longer than the field are cut to its capacity.
    set_text(rvr.runway_designator, std::string_view(token + 1, static_cast<std::size_t>(slash - 1)));
    auto skip_mark = [](int at, const char* s) { return (s[at] == 'M' || s[at] == 'P') ? at + 1 : at; };
    if (const char* vp = std::strchr(value, 'V'); vp != nullptr) {
        const int v = static_cast<int>(vp - token);
        rvr.vrbl_vis_range = 1;
        const int lo = skip_mark(slash + 1, token);
        const int hi = skip_mark(v + 1, token);
        rvr.min_vis_range = antoi(token + lo, v - lo);
        rvr.max_vis_range = antoi(token + hi, ft - hi);
    } else {
        const int from = (rvr.below_min || rvr.above_max) ? slash + 2 : slash + 1;
        rvr.vis_range = antoi(token + from, ft - from);
    }
    auto fits = [](int feet) { return feet == UNSET_INT || value_ranges::in_range(feet, value_ranges::RVR_FT); };
    if (!fits(rvr.vis_range) || !fits(rvr.min_vis_range) || !fits(rvr.max_vis_range)) return false;
    record.rvr[entry] = rvr;
    ++index;
    return true;
}

// ---- Present weather and sky condition ------------------------------------------------

namespace {

// Weather symbols; the first one that is a prefix of the text wins, so the
// longer combinations stand before the two-letter symbols they contain.
constexpr const char* WxSymbols[] = {
    "BCFG", "BLDU", "BLSA", "BLPY", "BLSN", "FZBR", "VCBR", "TSGR", "VCTS", "DRDU",
    "DRSA", "DRSN", "FZFG", "FZDZ", "FZRA", "PRFG", "MIFG", "SHRA", "SHSN", "SHPE",
    "SHPL", "SHGS", "SHGR", "VCFG", "VCFC", "VCSS", "VCDS", "TSRA", "TSPE", "TSPL",
    "TSSN", "VCSH", "VCPO", "VCBLDU", "VCBLSA", "VCBLSN", "BR", "DU", "DZ", "DS",
    "FG", "FC", "FU", "GS", "GR", "HZ", "IC", "PE", "PL", "PO",
    "RA", "SN", "SG", "SQ", "SA", "SS", "TS", "VA", "PY", nullptr,
};

// Height in feet that the coded height 999 stands for.
constexpr int maxhgt = 30000;

constexpr int MAX_PRESENT_WX = 10;
constexpr int MAX_CLOUD_LAYERS = 6;
constexpr int MAX_RVR = 12;

// The first symbol of WxSymbols that is a prefix of text, or null.  Every
// symbol has at least two characters, so the first two are compared before
// the rest (a text that ends early differs at its NUL).
const char* wx_symbol_at(const char* text) {
    constexpr std::size_t SYMBOLS = std::size(WxSymbols) - 1;
    static_assert(SYMBOLS <= 64);
    // Bit i of BY_FIRST[c]: symbol i begins with c; the symbols are tried in
    // table order, but only those that begin with the text's first character.
    static constexpr auto BY_FIRST = [] {
        std::array<std::uint64_t, UCHAR_MAX + 1> symbols{};
        for (std::size_t i = 0; i < SYMBOLS; ++i)
            symbols[static_cast<unsigned char>(WxSymbols[i][0])] |= std::uint64_t{1} << i;
        return symbols;
    }();
    if (text[0] == '\0') return nullptr;
    for (std::uint64_t due = BY_FIRST[static_cast<unsigned char>(text[0])]; due != 0; due &= due - 1) {
        const char* sym = WxSymbols[std::countr_zero(due)];
        if (sym[1] != text[1]) continue;
        std::size_t i = 2;
        while (sym[i] != '\0' && sym[i] == text[i]) ++i;
        if (sym[i] == '\0') return sym;
    }
    return nullptr;
}

}  // namespace

// isPresentWX: one entry per weather symbol of the token, each with the "+"
// or "-" that directly precedes it.  Entries stored before a failure stay
// stored and counted; at most 10 are kept.
bool isPresentWX(const char* token, DecodedReport& record, int& index, int& count) {
    if (token == nullptr) return false;
    const char* at = token;
    while (count < MAX_PRESENT_WX) {
        char sign = '\0';
        if (*at == '+' || *at == '-') sign = *at++;
        const char* symbol = wx_symbol_at(at);
        if (symbol == nullptr) return false;
        char entry[8] = {};
        std::size_t n = 0;
        if (sign != '\0') entry[n++] = sign;
        std::memcpy(entry + n, symbol, std::strlen(symbol));
        set_text(record.present_wx[count], entry);
        ++count;
        const std::size_t symbol_len = std::strlen(symbol);
        if (at[symbol_len] == '\0') {
            ++index;
            return true;
        }
        at += symbol_len;
    }
    return false;
}

// isPartObscur (body form): one or two of FEW///, SCT///, BKN///, FEW000,
// SCT000, BKN000.
bool isPartObscur(char** position, DecodedReport& record, int& index) {
    if (position == nullptr || !is_part_obscur_code(position[0])) return false;
    set_text(record.part_obscur_amt[0], position[0]);
    ++index;
    if (is_part_obscur_code(position[1])) {
        set_text(record.part_obscur_amt[1], position[1]);
        ++index;
    }
    return true;
}

bool isCldLayer(const char* text) {
    if (text == nullptr || length(text) < 6) return false;
    auto synoptic = [&] {
        return ascii_isdigit(static_cast<unsigned char>(text[0])) &&
               ((text[1] == 'C' && text[2] == 'U') || (text[1] == 'S' && text[2] == 'C'));
    };
    // Three digits of hundreds of feet: a fourth makes a height beyond
    // CLOUD_HEIGHT_HUNDREDS_FT ("SCT10000", "BKN10024/16"), no layer.
    return (cover_amount(text) != nullptr || synoptic()) && digits_at(text + 3, 3) &&
           !ascii_isdigit(static_cast<unsigned char>(text[6]));
}

// Reads the coded height as atoi does.  A height beyond the int range has no
// value (UNSET_INT) rather than an overflowed one.
int CodedHgt2Meters(const char* text) {
    const int code = antoi(text);
    if (code == 999) return maxhgt;
    const long long feet = static_cast<long long>(code) * 100;
    if (feet >= UNSET_INT || feet < INT_MIN) return UNSET_INT;
    return static_cast<int>(feet);
}

void parseCldData(const char* text, DecodedReport& record, int n) {
    if (text == nullptr || n < 0 || n >= MAX_CLOUD_LAYERS) return;
    CloudGroup& layer = record.cloud[n];
    const std::size_t len = std::strlen(text);
    set_text(layer.cloud_type, std::string_view(text, std::min<std::size_t>(3, len)));
    if (len > 6) set_text(layer.other_cld_phenom, std::string_view(text + 6, len - 6));
    layer.cloud_hgt_ft = len > 3 ? CodedHgt2Meters(text + 3) : UNSET_INT;
}

// isSkyCond: "CLR", "SKC", "VVhhh", or a run of up to six cloud layers.
bool isSkyCond(char** position, DecodedReport& record, int& index) {
    if (position == nullptr || position[0] == nullptr) return false;
    const char* t = position[0];
    if (equals(t, "CLR") || equals(t, "SKC")) {
        set_text(record.cloud[0].cloud_type, t);
        ++index;
        return true;
    }
    if (begins_with(t, "VV") && length(t) == 5 && digits_at(t + 2, 3)) {
        record.vert_vsby = CodedHgt2Meters(t + 2);
        set_text(record.cloud[0].cloud_type, "VV");
        ++index;
        return true;
    }
    if (!isCldLayer(t)) return false;
    parseCldData(t, record, 0);
    int layers = 1;
    while (layers < MAX_CLOUD_LAYERS && isCldLayer(position[layers])) {
        parseCldData(position[layers], record, layers);
        ++layers;
    }
    index += layers;
    return true;
}

// ---- Temperature, dew point and altimeter ---------------------------------------------------

namespace {

// A temperature or dew-point part: an optional "M" (minus) and digits.  A
// part without any digit ("" or "M" alone) gives no value.
int temperature_part(const char* text, int n, bool minus) {
    if (n <= 0) return UNSET_INT;
    const int v = antoi_short(text, n);
    return minus ? -v : v;
}

}  // namespace

// isTempGroup: TT/DD with "M" for minus, either side possibly missing
// ("MM", letters, or nothing).  The first shape that fits decides; a token
// that gives neither a temperature nor a dew point, or one outside
// TEMPERATURE_C (value_ranges), is not a temperature group.
bool isTempGroup(const char* token, DecodedReport& record, int& index) {
    if (token == nullptr) return false;
    const int slash = find(token, '/');
    if (slash < 0) return false;
    const int len = length(token);
    const char* d = token + slash + 1;
    const int dlen = len - slash - 1;

    int temperature = UNSET_INT;
    int dewpoint = UNSET_INT;
    const bool t_digits = nisdigit(token, slash) != 0;
    const bool d_digits = dlen > 0 && nisdigit(d, -1) != 0;
    // The parts with an "M" are looked at only when a shape needs them.
    auto t_minus = [&] { return slash >= 1 && token[0] == 'M' && nisdigit(token + 1, slash - 1) != 0; };
    auto d_minus = [&] { return dlen > 0 && d[0] == 'M' && nisdigit(d + 1, -1) != 0; };

    // The shapes with a missing part are tried only where the position of
    // the "/" and a letter allow them (the same answers, without the pattern
    // matcher for the common "12/07").
    const auto letter = [&](int at) { return ascii_isalpha(static_cast<unsigned char>(token[at])); };
    const bool letters_first = slash == 2 && letter(0);
    if (letters_first && charcmp(token, "aa'/'dd")) {
        dewpoint = antoi(d);
    } else if (letters_first && charcmp(token, "aa'/''M'dd")) {
        dewpoint = -antoi(d + 1);
    } else if (slash == 2 && letter(3) && charcmp(token, "dd'/'aa")) {
        temperature = antoi_short(token, slash);
    } else if (slash == 3 && token[0] == 'M' && letter(4) && charcmp(token, "'M'dd'/'aa")) {
        temperature = -antoi_short(token + 1, slash - 1);
    } else if (t_digits && d_digits) {
        temperature = temperature_part(token, slash, false);
        dewpoint = temperature_part(d, dlen, false);
    } else if (t_minus() && d_minus()) {
        temperature = temperature_part(token + 1, slash - 1, true);
        dewpoint = temperature_part(d + 1, dlen - 1, true);
    } else if (t_minus() && d_digits) {
        temperature = temperature_part(token + 1, slash - 1, true);
        dewpoint = temperature_part(d, dlen, false);
    } else if (t_digits && d_minus()) {
        temperature = temperature_part(token, slash, false);
        dewpoint = temperature_part(d + 1, dlen - 1, true);
    } else if (t_digits && len <= 3) {
        temperature = temperature_part(token, slash, false);
    } else if (t_minus() && len <= 4) {
        temperature = temperature_part(token + 1, slash - 1, true);
    } else {
        return false;
    }
    if (temperature == UNSET_INT && dewpoint == UNSET_INT) return false;
    auto fits = [](int c) { return c == UNSET_INT || value_ranges::in_range(c, value_ranges::TEMPERATURE_C); };
    if (!fits(temperature) || !fits(dewpoint)) return false;
    if (temperature != UNSET_INT) record.temperature = temperature;
    if (dewpoint != UNSET_INT) record.dewpoint = dewpoint;
    ++index;
    return true;
}

namespace {

// The number at text as strtod reads it.  A text of at most 15 digits and
// nothing else is a whole number that a double holds exactly, and is read
// here without strtod (most altimeter settings are four digits).
double altimeter_number(const char* text) {
    constexpr int MAX_EXACT_DIGITS = 15;
    double value = 0.0;
    int n = 0;
    for (; n <= MAX_EXACT_DIGITS && ascii_isdigit(static_cast<unsigned char>(text[n])); ++n)
        value = value * 10.0 + (text[n] - '0');
    if (text[n] == '\0' && n <= MAX_EXACT_DIGITS) return value;
    return std::strtod(text, nullptr);
}

}  // namespace

// isAltimStng: "A" and inches of mercury times 100, or "Q" and hectopascals,
// within ALTIMETER_HUNDREDTHS_INHG or QNH_HPA (value_ranges).
bool isAltimStng(const char* token, DecodedReport& record, int& index) {
    if (token == nullptr) return false;
    const int len = length(token);
    if (len < 5 || (token[0] != 'A' && token[0] != 'Q')) return false;
    if (!nisdigit(token + 1, -1) && !nisdigit(token + 1, len - 3)) return false;
    if (token[0] == 'A') {
        // atof reads from the second character up to what cannot continue a
        // number; a value too large for a double is not an altimeter setting.
        const double hundredths = altimeter_number(token + 1);
        const value_ranges::ValueRange range = value_ranges::ALTIMETER_HUNDREDTHS_INHG;
        if (!(hundredths >= range.low && hundredths <= range.high)) return false;
        record.altimeter_inhg = 0.01 * hundredths;
        record.altimeter_inhg_present = 1;
    } else {
        const int hpa = (std::strchr(token, '.') != nullptr) ? antoi(token + 1, 4) : antoi(token + 1);
        if (!value_ranges::in_range(hpa, value_ranges::QNH_HPA)) return false;
        record.altimeter_hpa = hpa;
        record.altimeter_hpa_present = 1;
        // "Q1016.8": the field keeps the whole hectopascals, the tenths are
        // kept beside it.
        if (len == 7 && token[5] == '.' && ascii_isdigit(static_cast<unsigned char>(token[6])))
            record.altimeter_tenths_hpa = static_cast<std::int16_t>(hpa * 10 + (token[6] - '0'));
    }
    ++index;
    return true;
}

// ---- The decode driver ---------------------------------------------------------------

int ResetMETARGroup(int current_group, int last_group) {
    if (current_group == 99 && last_group == 99) return 99;
    return last_group + 1;
}

namespace {

constexpr int NO_GROUP = 99;
// The states (rows of BODY_STATES) that the driver and after_state treat by
// name.
constexpr int STATION_STATE = 1;
constexpr int RVR_STATE = 12;
constexpr int PRESENT_WX_STATE = 13;
constexpr int PARTIAL_OBSCURATION_STATE = 14;
constexpr int SKY_STATE = 15;

using TokenRecogniser = bool (*)(const char*, DecodedReport&, int&);
using PositionRecogniser = bool (*)(char**, DecodedReport&, int&);

// The body groups that take one call of one recogniser, with the state that
// follows.  States 1 (station, required), 12 (runway visual range, repeated)
// and 13 (present weather, repeated) are handled by the driver itself.
struct BodyState {
    TokenRecogniser on_token;
    PositionRecogniser on_position;
    int next;
};
// States 11 and 15 also give their values beside the fields (below); state
// 14 is taken in North American reports only.
bool part_obscuration_state(char** position, DecodedReport& record, int& index);
bool visibility_state(char** position, DecodedReport& record, int& index);
bool sky_state(char** position, DecodedReport& record, int& index);

const BodyState BODY_STATES[] = {
    /*  0 */ {isCodeName, nullptr, 1},
    /*  1 */ {isStnId, nullptr, 2},
    /*  2 */ {isNIL, nullptr, 3},
    /*  3 */ {isCOR, nullptr, 4},
    /*  4 */ {isTimeUTC, nullptr, 5},
    /*  5 */ {isNIL, nullptr, 6},
    /*  6 */ {isAUTO, nullptr, 7},
    /*  7 */ {isCOR, nullptr, 8},
    /*  8 */ {isWindData, nullptr, 9},
    /*  9 */ {isMinMaxWinDir, nullptr, 10},
    /* 10 */ {isCAVOK, nullptr, 11},
    /* 11 */ {nullptr, visibility_state, 12},
    /* 12 */ {nullptr, nullptr, 13},
    /* 13 */ {nullptr, nullptr, 15},
    /* 14 */ {nullptr, part_obscuration_state, 15},
    /* 15 */ {nullptr, sky_state, 16},
    /* 16 */ {isTempGroup, nullptr, 17},
    /* 17 */ {isAltimStng, nullptr, NO_GROUP},
};
constexpr int LAST_BODY_STATE = 17;

int stored_present_wx(const DecodedReport& record) {
    int n = 0;
    while (n < MAX_PRESENT_WX && record.present_wx[n][0] != '\0') ++n;
    return n;
}

struct BodyScan {
    char** tokens;
    int index = 0;
    int state = 0;
    int last = NO_GROUP;
    int current = NO_GROUP;

    void decoded(int group) { current = last = group; }
};

// State 12: runway visual range groups, repeated until one fails or 12 are
// stored.  A token that fails is not consumed.
void scan_rvr(BodyScan& s, DecodedReport& record) {
    s.state = PRESENT_WX_STATE;
    for (int entry = 0; entry < MAX_RVR; ++entry) {
        if (!isRVR(s.tokens[s.index], record, s.index, entry)) return;
        s.decoded(RVR_STATE);
    }
}

// State 13: present-weather tokens, repeated until one fails or 10 phenomena
// are stored.  The count goes on from the entries already stored, so a
// weather token after a skipped one never overwrites them.  The partial
// obscuration is due only after a weather token was decoded while fewer than
// 10 phenomena are stored.
void scan_present_wx(BodyScan& s, DecodedReport& record) {
    int count = stored_present_wx(record);
    s.state = SKY_STATE;
    while (isPresentWX(s.tokens[s.index], record, s.index, count)) {
        if (count >= MAX_PRESENT_WX) return;
        s.decoded(PRESENT_WX_STATE);
        s.state = PARTIAL_OBSCURATION_STATE;
    }
}

}  // namespace

namespace {

// ---- The body's groups beside those of the states ----------------------------------------
//
// The walk of the states fills the values beside their fields as it goes:
// the tokens a state takes give the wind, visibility, runway visual ranges,
// weather groups and cloud layers again as values (as the text shows them),
// and each token it skips is offered to the recognisers of the groups the
// states do not know.  From the first trend indicator on, every token
// belongs to the trend as well.  A skipped token that none takes is
// recorded as unparsed.  The states' fields are never written here, but
// for a cloud layer after the sky condition (late_layer).

// A whole number of a field of the states in a short value (unset beyond
// the range of one).
std::int16_t shorten(int v) {
    return (v == UNSET_INT || v > 32766 || v < -32767) ? UNSET_SHORT : static_cast<std::int16_t>(v);
}

// The prevailing visibility value of the token the visibility state took,
// from the state's fields and a look at the token: 9999 metres is at least
// so much, "M1/4SM" and "<1/4SM" (held as 0) are less than a quarter of a
// mile, "P6SM" more than six miles, a metric value may end in "NDV" or a
// compass point.  (Reading the token again with visibility_group gives the
// same values, at the cost of a second reading of every visibility token.)
void prevailing_visibility(const char* token, DecodedReport& r) {
    Visibility v;
    if (is_set(r.prevail_vsby_m)) {
        v.unit = DistanceUnit::Metres;
        v.value = r.prevail_vsby_m;
        if (v.value == 9999.0f) v.bound = Bound::AtLeast;
        // Four digits, then the suffix (the state took four digits first).
        const char* suffix = token + 4;
        if (suffix[0] == 'N' && suffix[1] == 'D' && suffix[2] == 'V' && suffix[3] == '\0') {
            v.ndv = 1;
        } else if (suffix[0] != '\0') {
            v.direction = static_cast<std::uint8_t>(compass_code(suffix));
        }
    } else if (is_set(r.prevail_vsby_km)) {
        v.unit = DistanceUnit::Kilometres;
        v.value = r.prevail_vsby_km;
    } else if (is_set(r.prevail_vsby_sm)) {
        v.unit = DistanceUnit::StatuteMiles;
        v.value = r.prevail_vsby_sm;
        if (token[0] == 'M' || token[0] == '<') {
            v.bound = Bound::LessThan;
            v.value = 0.25f;
        } else if (token[0] == 'P') {
            v.bound = Bound::MoreThan;  // "P6SM"
        }
    } else {
        return;
    }
    r.conditions.visibility = v;
}

// The runway visual range of a token the state took into the entry g: as
// runway_visual_range reads it, else as the state's entry holds it.
void state_runway_range(const char* token, const RvrGroup& g, RunwayVisualRange& range) {
    if (runway_visual_range(token, range)) return;
    RunwayVisualRange r;
    set_text(r.runway, g.runway_designator);
    r.feet = 1;
    if (g.vrbl_vis_range) {
        r.value = shorten(g.min_vis_range);
        r.max_value = shorten(g.max_vis_range);
    } else {
        r.value = shorten(g.vis_range);
    }
    if (g.below_min) r.bound = Bound::LessThan;
    if (g.above_max) r.bound = Bound::MoreThan;
    range = r;
}

// Layer n of the sky condition the state took, as a value: "CLR", "SKC",
// the vertical visibility ("VV" and its height), a cover and its height
// with the cloud type, or n oktas of a genus ("5SC").
CloudLayer state_layer(const DecodedReport& r, int n) {
    const CloudGroup& g = r.cloud[n];
    CloudLayer layer;
    auto code = [](int feet) { return feet == UNSET_INT ? UNSET_SHORT : shorten(feet / 100); };
    if (equals(g.cloud_type, "VV")) {
        std::memcpy(layer.cover, "VV", 2);
        layer.height_code = code(r.vert_vsby);
        return layer;
    }
    std::memcpy(layer.cover, g.cloud_type, 3);
    layer.height_code = code(g.cloud_hgt_ft);
    std::memcpy(layer.cloud_type, g.other_cld_phenom, 3);
    if (ascii_isdigit(static_cast<unsigned char>(g.cloud_type[0]))) {
        // n oktas of cumulus or stratocumulus.
        layer.oktas = static_cast<std::uint8_t>(g.cloud_type[0] - '0');
        const int oktas = layer.oktas;
        std::memcpy(layer.cover, oktas <= 2 ? "FEW" : oktas <= 4 ? "SCT" : oktas <= 7 ? "BKN" : "OVC", 3);
        std::memcpy(layer.cloud_type, g.cloud_type + 1, 2);
        layer.cloud_type[2] = '\0';
    }
    return layer;
}

// Appends value to the list of `count` entries, while it has room.
template <typename T, std::size_t N>
bool add_entry(T (&list)[N], std::uint8_t& count, const T& value) {
    if (count >= N) return false;
    list[count++] = value;
    return true;
}

bool add_indicator(DecodedReport& r, std::string_view word) {
    for (auto& m : r.indicators) {
        if (m[0] != '\0') continue;
        std::memcpy(m, word.data(), std::min<std::size_t>(word.size(), sizeof m));
        return true;
    }
    return false;
}

// A word that says something of the report itself: "RTD" (delayed), a
// correction "CCA" to "CCZ", and "NIL", "AUTO", "COR", "METAR", "SPECI" or
// "CAVOK" where their states did not take them.
bool is_indicator(std::string_view w) {
    return w == "RTD" || w == "NIL" || w == "AUTO" || w == "COR" || w == "METAR" || w == "SPECI" || w == "CAVOK" ||
           (w.size() == 3 && w.starts_with("CC") && w[2] >= 'A' && w[2] <= 'Z');
}

// A token that stands for a group not reported: a lone "M" or "/", and
// slashes in the place of a group ("/////", "////" after the visibility,
// "///V///").
bool is_not_reported(std::string_view w) {
    return w == "M" || w == "/" || w == "////" || w == "/////" || w == "///V///";
}

// "Annnn" or "Qnnnn" after an altimeter group of the other kind, and "A////"
// or "Q////" (not observed).
bool other_altimeter(std::string_view w, DecodedReport& r) {
    if (w.size() != 5 || (w[0] != 'A' && w[0] != 'Q')) return false;
    if (w.substr(1) == "////") {
        if (r.altimeter_missing) return false;
        r.altimeter_missing = 1;
        return true;
    }
    if (!all_digits(w.substr(1))) return false;
    const auto value = static_cast<std::int16_t>(antoi_short(w.data() + 1, 4));
    if (!value_ranges::in_range(value, w[0] == 'A' ? value_ranges::ALTIMETER_HUNDREDTHS_INHG : value_ranges::QNH_HPA))
        return false;
    if (w[0] == 'A' && r.altimeter_hpa_present && r.second_altimeter_hundredths_inhg == UNSET_SHORT) {
        r.second_altimeter_hundredths_inhg = value;
        return true;
    }
    if (w[0] == 'Q' && r.altimeter_inhg_present && r.second_altimeter_hpa == UNSET_SHORT) {
        r.second_altimeter_hpa = value;
        return true;
    }
    return false;
}

// What some aerodromes add after the altimeter: the information letter of
// the aerodrome's broadcast ("INFO H", "INFO: H"), the runway in use
// ("RWY04", "RWY 04"), and the pressure at the aerodrome in hectopascals
// without its "QFE" ("798.7").  Two tokens only where `more` allows.
bool information_group(char** at, bool more, DecodedReport& r, int& used) {
    const std::string_view t(at[0]);
    if ((t == "INFO" || t == "INFO:") && more && at[1] != nullptr && at[1][0] != '\0' && at[1][1] == '\0' &&
        ascii_isalpha(static_cast<unsigned char>(at[1][0])) && r.atis_code == '\0') {
        r.atis_code = at[1][0];
        used = 2;
        return true;
    }
    if (t.starts_with("RWY") && r.runway_in_use[0] == '\0') {
        std::string_view runway = t.substr(3);
        int n = 1;
        if (runway.empty() && more && at[1] != nullptr) {
            runway = at[1];
            n = 2;
        }
        const bool suffix_ok =
            runway.size() == 2 || (runway.size() == 3 && (runway[2] == 'L' || runway[2] == 'C' || runway[2] == 'R'));
        if (suffix_ok && digits_at(runway.data(), 2)) {
            std::memcpy(r.runway_in_use, runway.data(), runway.size());
            used = n;
            return true;
        }
        return false;
    }
    if (t.size() == 5 && t[3] == '.' && digits_at(at[0], 3) && digits_at(at[0] + 4, 1) &&
        (r.altimeter_hpa_present || r.altimeter_inhg_present) && !r.station_pressure.reported()) {
        r.station_pressure.hpa_tenths = static_cast<std::int16_t>(antoi_short(at[0], 3) * 10 + (t[4] - '0'));
        return true;
    }
    return false;
}

// The wind and the prevailing visibility of the text are those the states
// took; at a skipped token only those the text cannot show are added: a
// wind without a direction, a visibility with "P" or "M" or written as
// slashes.  A lower metric value after the prevailing one, most often with
// the direction it lies in, is the directional minimum.
bool beside_wind_or_visibility(char** at, bool more, DecodedReport& r, int& used) {
    Conditions& c = r.conditions;
    if (Wind w; wind_group(at[0], w)) {
        if (w.direction_deg != UNSET_SHORT || w.variable || c.wind.reported()) return false;
        c.wind = w;
        return true;
    }
    Visibility v;
    int n = 1;
    if (!visibility_group(at, v, n) || (n > 1 && !more)) return false;
    const Visibility& prevailing = c.visibility;
    if (prevailing.reported() && !r.minimum_visibility.reported() && v.unit == DistanceUnit::Metres &&
        prevailing.unit == DistanceUnit::Metres && v.bound == Bound::None && !v.missing() &&
        (v.direction != 0 || v.value < prevailing.value)) {
        r.minimum_visibility = v;
        used = n;
        return true;
    }
    if (!prevailing.reported() && (v.missing() || v.bound == Bound::MoreThan || v.bound == Bound::LessThan)) {
        c.visibility = v;
        used = n;
        return true;
    }
    return false;
}

// A cloud layer after the groups of the sky condition ("15/13 OVC004"): a
// layer all the same, so it goes into the sky condition's fields after the
// layers there (while they have room), where the text, the ceiling and
// the flight category find it.  Not after a colour state: the groups that
// follow one ("RED 22010KT 1000 DZRA OVC002") are not the observation's.
void late_layer(const char* t, DecodedReport& r) {
    if (!isCldLayer(t) || r.colour_count > 0) return;
    for (int n = 0; n < MAX_CLOUD_LAYERS; ++n) {
        if (is_set(r.cloud[n].cloud_type)) continue;
        parseCldData(t, r, n);
        return;
    }
}

// Runway visual ranges, weather, recent weather, cloud layers, runway
// states, colour states, winds at places, cloud locations and indicators,
// each while its list has room.
bool beside_listed(const char* t, DecodedReport& r) {
    if (RunwayVisualRange range; runway_visual_range(t, range))
        return add_entry(r.runway_ranges, r.runway_range_count, range);
    if (WeatherGroup g; weather_group(t, g)) return r.conditions.add_weather(g);
    if (WeatherGroup g; weather_group(t, g, true)) return add_entry(r.recent_weather, r.recent_weather_count, g);
    if (CloudLayer layer; cloud_layer(t, layer)) {
        if (!r.conditions.add_cloud(layer)) return false;
        late_layer(t, r);
        return true;
    }
    if (RunwayState s; runway_state(t, s)) return add_entry(r.runway_states, r.runway_state_count, s);
    if (ColourState colour; colour_state(t, colour)) return add_entry(r.colours, r.colour_count, colour);
    if (PlaceWind w; place_wind(t, w)) return add_entry(r.place_winds, r.place_wind_count, w);
    if (CloudLocation l; cloud_location(t, l)) return add_entry(r.cloud_locations, r.cloud_location_count, l);
    if (is_indicator(t)) return add_indicator(r, t);
    return false;
}

// Groups a report gives once: wind shear (while there is room), sea state,
// a temperature group the temperature state did not take, the other
// altimeter group, the pressure at the aerodrome, rainfall.
bool beside_single(char** at, bool more, DecodedReport& r, int& used) {
    const char* t = at[0];
    if (WindShear w; more && wind_shear(at, w, used)) {
        if (add_entry(r.wind_shear, r.wind_shear_count, w)) return true;
        used = 1;
    }
    if (SeaState sea; !r.sea.reported() && sea_state(t, sea)) {
        r.sea = sea;
        return true;
    }
    if (TemperaturePair pair; !r.temperature_pair.reported() && !is_set(r.temperature) && !is_set(r.dewpoint) &&
                              temperature_pair(t, pair)) {
        r.temperature_pair = pair;
        return true;
    }
    if (other_altimeter(t, r)) return true;
    // "QFE 872.4" written apart takes its value even where the states may
    // still take a token: the value's shapes (ddd.d, ddd/d, ddd/dddd) are no
    // group of theirs.
    if (StationPressure qfe; !r.station_pressure.reported() && station_pressure(at, qfe, used)) {
        r.station_pressure = qfe;
        return true;
    }
    if (Rainfall rain; !r.rainfall.reported() && rainfall(t, rain)) {
        r.rainfall = rain;
        return true;
    }
    return false;
}

// A group of the body that no state takes, at a skipped token; `used` is
// set to the tokens it takes: one, or more when `more` says that the
// states skip the tokens after it too.
bool beside_group(char** at, bool more, DecodedReport& r, int& used) {
    used = 1;
    if (beside_wind_or_visibility(at, more, r, used)) return true;
    if (beside_listed(at[0], r) || beside_single(at, more, r, used)) return true;
    used = 1;
    if (information_group(at, more, r, used)) return true;
    if (is_not_reported(at[0])) {
        if (r.groups_not_reported < UINT8_MAX) ++r.groups_not_reported;
        return true;
    }
    return false;
}

// "FMhhmm" (hh 00-24, mm 00-59): the time as hhmm.
bool from_hhmm(const char* t, std::int16_t& hhmm) {
    if (t[0] != 'F' || t[1] != 'M' || !digits_at(t + 2, 4) || t[6] != '\0') return false;
    const int hour = (t[2] - '0') * 10 + (t[3] - '0');
    const int minute = (t[4] - '0') * 10 + (t[5] - '0');
    if (hour > 24 || minute > 59) return false;
    hhmm = static_cast<std::int16_t>(hour * 100 + minute);
    return true;
}

// A token of the trend: a new period, a time of the current one, one of its
// conditions, or its colour state.  "FMhhmm" without an indicator before it
// begins a period of its own, unless it is the first time of a period just
// begun.
bool trend_group(char** at, DecodedReport& r, int& used) {
    used = 1;
    Trend& trend = r.trend;
    const TrendKind kind = trend_kind(at[0]);
    std::int16_t from = UNSET_SHORT;
    const bool from_time = kind == TrendKind::None && from_hhmm(at[0], from);
    TrendPeriod* period = trend.count > 0 ? &trend.period[trend.count - 1] : nullptr;
    const bool own_period = from_time && (period == nullptr || period->kind == TrendKind::Nosig ||
                                          period->kind == TrendKind::From || period->from != UNSET_SHORT);
    if (kind != TrendKind::None || own_period) {
        if (trend.count >= Trend::MAX_PERIODS) return false;
        // Its header cleared: the arrays of its conditions are read up to
        // their counts only.
        TrendPeriod& p = trend.period[trend.count++];
        p.kind = own_period ? TrendKind::From : kind;
        p.from = own_period ? from : UNSET_SHORT;
        p.until = p.at = UNSET_SHORT;
        p.colour = ColourState{};
        p.conditions.clear();
        return true;
    }
    if (period == nullptr || period->kind == TrendKind::Nosig) return false;
    if (trend_time(at[0], *period)) return true;
    if (conditions_group(at, period->conditions, used)) return true;
    used = 1;
    if (ColourState colour; !period->colour.reported() && colour_state(at[0], colour)) {
        period->colour = colour;
        return true;
    }
    return false;
}

// A trend begins at a skipped token: an indicator, or "FMhhmm".
bool begins_trend(const char* t) {
    std::int16_t from = 0;
    return trend_kind(t) != TrendKind::None || from_hhmm(t, from);
}

// What the walk keeps of the groups beside the states between tokens.
struct BesideScan {
    bool trend = false;  // from the first trend indicator on
    // The trace's list of tokens not understood, when a trace is kept.
    std::vector<TokenSpan>* unparsed = nullptr;
};

// The tokens [start, end) taken by `state`: their values beside the
// state's fields, and their place in the trend.
void after_state(char** tokens, int start, int end, int state, DecodedReport& r, BesideScan& b) {
    switch (state) {
        case RVR_STATE:
            // One group a token, in the state's entries from 0 on.
            for (int k = start; k < end; ++k) {
                RunwayVisualRange range;
                state_runway_range(tokens[k], r.rvr[k - start], range);
                add_entry(r.runway_ranges, r.runway_range_count, range);
            }
            break;
        case PRESENT_WX_STATE:
            for (int k = start; k < end; ++k) {
                if (WeatherGroup g; weather_group(tokens[k], g)) r.conditions.add_weather(g);
            }
            break;
        default: break;
    }
    if (!b.trend) return;
    for (int k = start; k < end;) {
        int used = 1;
        trend_group(tokens + k, r, used);
        k += used;
    }
}

// Whether an altimeter setting in inches of mercury ("A2995") stands in the
// body after position.
bool inches_ahead(char* const* position) {
    for (char* const* t = position; *t != nullptr && !equals(*t, "RMK"); ++t) {
        if ((*t)[0] == 'A' && length(*t) == 5 && digits_at(*t + 1, 4)) return true;
    }
    return false;
}

// State 14: "FEW000", "SCT000", "BKN000" (or with "///") after a weather
// group are a partial obscuration by that weather in the reports of the
// United States (FMH-1 12.6.9: K, P, and TJ and TI in the Caribbean) and
// Canada (MANOBS: C), and in those that follow their practice, which give
// the altimeter in inches of mercury (the United States' Antarctic
// stations, NZSP, and bases abroad); elsewhere there is no such group, and
// the token is a cloud layer at the surface (or of unknown height), for the
// sky state.
bool part_obscuration_state(char** position, DecodedReport& record, int& index) {
    if (!is_part_obscur_code(position[0])) return false;
    const char* station = record.station_id;
    const bool north_american = station[0] == 'K' || station[0] == 'C' || station[0] == 'P' ||
                                (station[0] == 'T' && (station[1] == 'J' || station[1] == 'I'));
    return (north_american || inches_ahead(position)) && isPartObscur(position, record, index);
}

// States 11 and 15: the states' own recognisers, then the values beside their
// fields.
bool visibility_state(char** position, DecodedReport& record, int& index) {
    if (!isVisibility(position, record, index)) return false;
    if (!record.conditions.visibility.reported()) prevailing_visibility(position[0], record);
    return true;
}
bool sky_state(char** position, DecodedReport& record, int& index) {
    const int start = index;
    if (!isSkyCond(position, record, index)) return false;
    for (int n = 0; n < index - start; ++n) record.conditions.add_cloud(state_layer(record, n));
    return true;
}

// The token at `at`, which the states skip: the trend's, a group beside
// the states', or unparsed.  Returns the tokens taken (all of them skipped
// by the states: more than one only when `more` says so).
int at_skip(char** at, bool more, DecodedReport& r, BesideScan& b) {
    if (!b.trend && begins_trend(at[0])) b.trend = true;
    int used = 1;
    // A group whose values lie outside their ranges is taken by none.
    const bool plausible_token = within_ranges(at[0]);
    if (plausible_token && b.trend && trend_group(at, r, used) && (used == 1 || more)) return used;
    if (plausible_token && beside_group(at, more, r, used)) return used;
    const TokenSpan token{static_cast<std::uint32_t>(at[0] - g_tokens.chars), static_cast<std::uint32_t>(std::strlen(at[0]))};
    r.unparsed.add(token.offset, token.length);
    if (b.unparsed != nullptr) b.unparsed->push_back(token);
    return 1;
}

}  // namespace

int DcdMETAR(const char* text, DecodedReport& record) {
    if (text == nullptr) return 8;
    return DcdMETAR(std::string_view(text), record);
}

namespace {

// The token at position i of the list as a byte range of the text: the
// list's tokens point into the copy of the text that starts at
// g_tokens.chars.
TokenSpan token_span(char** tokens, int i) {
    return {static_cast<std::uint32_t>(tokens[i] - g_tokens.chars), static_cast<std::uint32_t>(std::strlen(tokens[i]))};
}

// A time group as isTimeUTC takes it: hhmm, hhmmZ, ddhhmm or ddhhmmZ.
bool time_shape(const char* t) {
    const int len = length(t);
    const int ndigits = (len == 5 || len == 7) && t[len - 1] == 'Z' ? len - 1 : len;
    return (ndigits == 4 || ndigits == 6) && digits_at(t, ndigits);
}

// A forecast's period of validity: ddhh/ddhh ("1718/1824").
bool validity_shape(const char* t) {
    return length(t) == 9 && digits_at(t, 4) && t[4] == '/' && digits_at(t + 5, 4);
}

// A forecast (TAF) given as a report: it begins with "TAF", or a period of
// validity follows the station (after the issue time, when there is one),
// where a report has its wind.  Read as a report, its validity would give a
// temperature of 1718 degrees and its groups would be lost.
bool is_forecast(char* const* tokens) {
    int i = 0;
    if (equals(tokens[0], "TAF")) return true;
    if (equals(tokens[0], "METAR") || equals(tokens[0], "SPECI")) ++i;
    if (tokens[i] == nullptr || tokens[++i] == nullptr) return false;
    if (time_shape(tokens[i])) ++i;
    return tokens[i] != nullptr && validity_shape(tokens[i]);
}

int decode(std::string_view text, DecodedReport& record, DecodeTrace* trace) {
    InitDcdMETAR(record);
    const SplitResult split = split_tokens(text.data(), text.size(), METAR_SEPARATORS);
    // No storage for the working copy or the token list: the same answer as
    // for a missing text, after the reset.
    if (split == SplitResult::NoMemory) return 8;
    // A text without any token: nothing to decode, the record stays at its
    // defaults.
    if (split == SplitResult::NoToken) return 0;

    if (is_forecast(g_tokens.list)) {
        freeTokens(g_tokens.list);
        return DCDMETAR_FORECAST;
    }
    BodyScan s{g_tokens.list};
    BesideScan beside;
    if (trace != nullptr) beside.unparsed = &trace->unparsed;
    bool in_body = true;
    while (s.tokens[s.index] != nullptr && in_body) {
        const char* token = s.tokens[s.index];
        if (equals(token, "RMK")) {
            in_body = false;
            continue;
        }
        const int start = s.index;
        s.current = NO_GROUP;
        if (s.state > LAST_BODY_STATE) {
            // Fits no group from the due one on: skipped by the states.
            // When they skip every token after it as well, a group beside
            // theirs may take several.
            const int next = ResetMETARGroup(s.current, s.last);
            s.index += at_skip(s.tokens + s.index, next > LAST_BODY_STATE, record, beside);
            s.state = next;
        } else if (s.state == RVR_STATE) {
            scan_rvr(s, record);
            if (s.index > start) after_state(s.tokens, start, s.index, RVR_STATE, record, beside);
        } else if (s.state == PRESENT_WX_STATE) {
            scan_present_wx(s, record);
            if (s.index > start) after_state(s.tokens, start, s.index, PRESENT_WX_STATE, record, beside);
        } else {
            const int state = s.state;
            const BodyState& row = BODY_STATES[state];
            const int at = s.index;
            const bool ok = row.on_token != nullptr ? row.on_token(token, record, s.index)
                                                    : row.on_position(s.tokens + s.index, record, s.index);
            s.state = row.next;
            if (ok) {
                s.decoded(state);
                // In a trend, every token is the trend's too.
                if (beside.trend) after_state(s.tokens, start, s.index, state, record, beside);
                if (trace != nullptr && state == SKY_STATE) {
                    for (int i = at; i < s.index; ++i) {
                        if (isCldLayer(s.tokens[i]) && !cloud_layer_whole(s.tokens[i]))
                            trace->unparsed.push_back(token_span(s.tokens, i));
                    }
                }
            } else if (state == STATION_STATE) {
                freeTokens(s.tokens);
                return 12;
            }
        }
    }
    if (equals(s.tokens[s.index], "RMK")) {
        if (trace == nullptr) {
            DcdMTRmk(s.tokens, record);
        } else {
            const TokenSpan rmk = token_span(s.tokens, s.index);
            trace->remarks_at = rmk.offset + rmk.length;
            static std::vector<int> skipped;
            skipped.clear();
            DcdMTRmk(s.tokens, record, &skipped);
            for (const int i : skipped) trace->unparsed.push_back(token_span(s.tokens, i));
        }
    }
    freeTokens(s.tokens);
    return 0;
}

}  // namespace

int DcdMETAR(std::string_view text, DecodedReport& record) { return decode(text, record, nullptr); }

int DcdMETAR(std::string_view text, DecodedReport& record, DecodeTrace& trace) {
    trace.remarks_at = DecodeTrace::NO_REMARKS;
    trace.unparsed.clear();
    return decode(text, record, &trace);
}

bool cloud_layer_whole(const char* text) {
    static constexpr std::string_view TYPES[] = {"", "///", "CB", "TCU", "CU", "SC", "ST", "NS",
                                                 "AS", "AC", "CS", "CC", "CI"};
    const std::string_view t(text);
    if (t.size() < 6) return false;
    const std::string_view height = t.substr(3, 3);
    if (height != "///" && !digits_at(text + 3, 3)) return false;
    const std::string_view rest = t.substr(6);
    for (const std::string_view type : TYPES) {
        if (rest == type) return true;
    }
    return false;
}
