#include "dcdmtrmk.hpp"

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "antoi.hpp"
#include "charcmp.hpp"
#include "fracpart.hpp"
#include "stspack2.hpp"
#include "value_ranges.hpp"

// ---- Code tables ---------------------------------------------------------------------

constexpr const char* OBSCURING_WX_CODES[47] = {
    "BCFG", "BLDU", "BLSA", "BLPY", "DRDU", "DRSA", "DRSN", "DZ",   "DS",     "FZFG",
    "FZDZ", "FZRA", "FG",   "FC",   "FU",   "GS",   "GR",   "HZ",   "IC",     "MIFG",
    "PE",   "PO",   "RA",   "SHRA", "SHSN", "SHPE", "SHGS", "SHGR", "SN",     "SG",
    "SQ",   "SA",   "SS",   "TSRA", "TSSN", "TSPE", "TSGS", "TSGR", "TS",     "VCSH",
    "VCPO", "VCBLDU", "VCBLSA", "VCBLSN", "VCFG", "VCFC", "VA",
};

constexpr const char* PART_OBSCUR_PHENOMENA[98] = {
    "-DZ",   "DZ",    "+DZ",    "FZDZ",   "-RA",    "RA",    "+RA",   "SHRA",  "TSRA",  "FZRA",
    "-SN",   "SN",    "+SN",    "DRSN",   "SHSN",   "TSSN",  "-SG",   "SG",    "+SG",   "IC",
    "-PE",   "PE",    "+PE",    "SHPE",   "TSPE",   "GR",    "SHGR",  "TSGR",  "GS",    "SHGS",
    "TSGS",  "-GS",   "+GS",    "TS",     "VCTS",   "-TSRA", "TSRA",  "+TSRA", "-TSSN", "TSSN",
    "+TSSN", "-TSPE", "TSPE",   "+TSPE",  "-TSGS",  "TSGS",  "+TSGS", "VCSH",  "-SHRA", "+SHRA",
    "-SHSN", "+SHSN", "-SHPE",  "+SHPE",  "-SHGS",  "+SHGS", "-FZDZ", "+FZDZ", "-FZRA", "+FZRA",
    "FZFG",  "+FZFG", "BR",     "FG",     "VCFG",   "MIFG",  "PRFG",  "BCFG",  "FU",    "VA",
    "DU",    "DRDU",  "BLDU",   "SA",     "DRSA",   "BLSA",  "HZ",    "BLPY",  "BLSN",  "+BLSN",
    "VCBLSN", "BLSA", "+BLSA",  "VCBLSA", "+BLDU",  "VCBLDU", "PO",   "VCPO",  "SQ",    "FC",
    "+FC",   "VCFC",  "SS",     "+SS",    "VCSS",   "DS",    "+DS",   "VCDS",
};

namespace {

constexpr bool same_text(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr std::size_t text_length(const char* s) {
    std::size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

// One entry of the recent-weather table: a weather code and "B" or "E".
struct RecentWxEntry {
    char text[8];       // at most a 6-character code and the letter
    std::uint8_t size;  // characters in text
};

struct RecentWxTable {
    std::array<RecentWxEntry, RECENT_WX_ENTRIES> entry{};
    // Entry numbers grouped by first character, each group in table order:
    // the entries beginning with byte c are by_first[first[c]..first[c+1]).
    std::array<std::uint8_t, RECENT_WX_ENTRIES> by_first{};
    std::array<std::uint8_t, 257> first{};
    // Bit b of second[c] (a set of 256 bits): an entry begins with the bytes
    // c and b.  Every entry has at least two characters.
    std::array<std::array<std::uint64_t, 4>, 256> second{};

    constexpr bool has_start(unsigned char c, unsigned char b) const {
        return ((second[c][b / 64] >> (b % 64)) & 1) != 0;
    }
};

// The recent-weather table: its 100 codes are "FC", then the partial-
// obscuration phenomena in their order with "BLSN" inserted after "DRSN";
// every code with "B" appended, then every code with "E" appended.
constexpr RecentWxTable build_recent_wx_table() {
    std::array<const char*, RECENT_WX_ENTRIES / 2> codes{};
    std::size_t n = 0;
    codes[n++] = "FC";
    for (const char* phenomenon : PART_OBSCUR_PHENOMENA) {
        codes[n++] = phenomenon;
        if (same_text(phenomenon, "DRSN")) codes[n++] = "BLSN";
    }
    RecentWxTable table;
    const char kinds[2] = {'B', 'E'};
    std::size_t e = 0;
    for (const char kind : kinds) {
        for (const char* code : codes) {
            RecentWxEntry& entry = table.entry[e++];
            const std::size_t len = text_length(code);
            for (std::size_t i = 0; i < len; ++i) entry.text[i] = code[i];
            entry.text[len] = kind;
            entry.size = static_cast<std::uint8_t>(len + 1);
        }
    }
    for (const RecentWxEntry& entry : table.entry) {
        const auto c = static_cast<unsigned char>(entry.text[0]);
        const auto b = static_cast<unsigned char>(entry.text[1]);
        table.second[c][b / 64] |= std::uint64_t{1} << (b % 64);
    }
    // Counting sort of the entry numbers by first byte (stable: table order
    // is kept within a group).
    std::array<std::size_t, 257> count{};
    for (const RecentWxEntry& entry : table.entry) ++count[static_cast<unsigned char>(entry.text[0]) + 1];
    for (std::size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
    for (std::size_t c = 0; c < count.size(); ++c) table.first[c] = static_cast<std::uint8_t>(count[c]);
    std::array<std::size_t, 256> next{};
    for (std::size_t c = 0; c < next.size(); ++c) next[c] = count[c];
    for (std::size_t i = 0; i < table.entry.size(); ++i) {
        const auto c = static_cast<unsigned char>(table.entry[i].text[0]);
        table.by_first[next[c]++] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr RecentWxTable RECENT_WX = build_recent_wx_table();
static_assert(RECENT_WX.entry[0].text[0] == 'F' && RECENT_WX.entry[0].text[2] == 'B');
static_assert(RECENT_WX.entry[199].text[0] == 'V' && RECENT_WX.entry[199].size == 5);  // "VCDSE"

// The first entry of the recent-weather table, in table order, that is a
// prefix of text; null when none is.  Only the entries that begin with the
// text's first character are compared (the index above).  Every remark token
// that no earlier recogniser takes is offered here, so a scan of all 200
// entries would be the costliest step of a report's decode (bench_remarks,
// bench/instructions.sh).
const RecentWxEntry* find_recent_wx(const char* text) {
    const auto c = static_cast<unsigned char>(text[0]);
    // Most remark tokens ("SLP...", "T0...") share a first character with
    // some entries but a second with none.
    if (!RECENT_WX.has_start(c, static_cast<unsigned char>(text[1]))) return nullptr;
    for (std::size_t k = RECENT_WX.first[c]; k < RECENT_WX.first[c + 1u]; ++k) {
        const RecentWxEntry& entry = RECENT_WX.entry[RECENT_WX.by_first[k]];
        std::size_t n = 1;  // the first character matched by the grouping
        while (n < entry.size && text[n] == entry.text[n]) ++n;
        if (n == entry.size) return &entry;
    }
    return nullptr;
}

// ---- Shapes shared by several recognisers -------------------------------------------

bool is_digit(char c) { return ascii_isdigit(static_cast<unsigned char>(c)); }

// The token exists and begins with c: the cheap first test of the one-token
// groups, before any length is taken.
bool leads_with(const char* token, char c) { return token != nullptr && token[0] == c; }

// A whole token: all digits.
bool is_whole_token(const char* token) { return token != nullptr && all_digits(token); }

float whole_value(const char* token) { return static_cast<float>(antoi(token)); }

// The leading word of a multi-token group with a token after it ("VIS 2",
// "CIG 005V010").
bool word_then_token(char** at, const char* word) { return equals(at[0], word) && at[1] != nullptr; }

// "n<separator>m": digits, the separator, digits (either run may be empty
// and then reads 0), split at the first separator.  Gives the two values;
// on false nothing is written.
bool digit_pair(std::string_view text, char separator, int& first, int& second) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return false;
    const std::string_view before = text.substr(0, at);
    const std::string_view after = text.substr(at + 1);
    if (!all_digits(before) || !all_digits(after)) return false;
    first = antoi(before);
    second = antoi(after);
    return true;
}

// A whole number of miles or inches and, when the next token is a fraction
// ("1/2"), that fraction added: the upper bound of a variable visibility
// ("VIS 1V2 1/2"), the tower and surface visibilities ("TWR VIS 2 1/2"), the
// second-site visibility ("VIS 2 1/2 RMY11") and the hail size ("GR 1 3/4").
// Returns the tokens the fraction took: 1, or 0 when next is no fraction
// (or null) and value is the whole number alone.
int plus_fraction_token(float whole, const char* next, float& value) {
    if (next != nullptr && is_fraction_text(next)) {
        value = whole_plus_fraction(whole, fracPart(next));
        return 1;
    }
    value = whole;
    return 0;
}

// Which field a time value of 99 or less fills.
enum class ShortTime { Hour, Minute };

// Hour-minute split: v > 99 gives hour v / 100 and minute v % 100; a smaller
// value fills only the field named by `short_time`.
void split_hour_minute(int v, int& hour, int& minute, ShortTime short_time) {
    if (v > 99) {
        hour = v / 100;
        minute = v % 100;
    } else if (short_time == ShortTime::Hour) {
        hour = v;
    } else {
        minute = v;
    }
}

// The length of the first obscuring-weather code, in table order, that is a
// prefix of text, or 0 when none is.  Only the codes that begin with text's
// first character are tried (every remark token is offered here).
std::size_t obscuring_code_at(std::string_view text) {
    static_assert(std::size(OBSCURING_WX_CODES) <= 64);
    static constexpr auto LENGTHS = [] {
        std::array<std::size_t, std::size(OBSCURING_WX_CODES)> lengths{};
        for (std::size_t i = 0; i < lengths.size(); ++i) lengths[i] = text_length(OBSCURING_WX_CODES[i]);
        return lengths;
    }();
    // Bit i of BY_FIRST[c]: code i begins with c.
    static constexpr auto BY_FIRST = [] {
        std::array<std::uint64_t, UCHAR_MAX + 1> codes{};
        for (std::size_t i = 0; i < std::size(OBSCURING_WX_CODES); ++i)
            codes[static_cast<unsigned char>(OBSCURING_WX_CODES[i][0])] |= std::uint64_t{1} << i;
        return codes;
    }();
    if (text.empty()) return 0;
    for (std::uint64_t codes = BY_FIRST[static_cast<unsigned char>(text[0])]; codes != 0; codes &= codes - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(codes));
        // The first characters are equal; the rest (at most five) are
        // compared here, where a call of memcmp cost more.
        const std::size_t n = LENGTHS[i];
        if (n > text.size()) continue;
        std::size_t k = 1;
        while (k < n && text[k] == OBSCURING_WX_CODES[i][k]) ++k;
        if (k == n) return n;
    }
    return 0;
}

}  // namespace

const char* recent_wx_entry(std::size_t i) {
    return i < RECENT_WX_ENTRIES ? RECENT_WX.entry[i].text : nullptr;
}

bool isRADAT(char** at, int& pos) {
    if (!equals(at[0], "RADAT")) return false;
    pos += (at[1] != nullptr) ? 2 : 1;
    return true;
}

// ---- Tornadic activity, station type, peak wind, wind shift ------------------------

namespace {

// B/E time token of the tornadic group: "B13", "E1545", "B1520E1545",
// "E1545B1520".  Values of 99 or less are hours.  A malformed token stores
// nothing.
void tornadic_times(std::string_view token, DecodedReport& r) {
    const char lead = token[0];
    const char other = (lead == 'B') ? 'E' : 'B';
    const std::string_view rest = token.substr(1);
    if (rest.find(other) == std::string_view::npos) {
        if (!all_digits(rest) || rest.size() > 4) return;
        if (lead == 'B') {
            split_hour_minute(antoi(rest), r.tornadic_begin_hour, r.tornadic_begin_minute, ShortTime::Hour);
        } else {
            split_hour_minute(antoi(rest), r.tornadic_end_hour, r.tornadic_end_minute, ShortTime::Hour);
        }
        return;
    }
    // The text after a letter, up to the other letter or the end.
    auto text_after = [token](char letter, char stop) {
        const std::string_view after = token.substr(token.find(letter) + 1);
        return after.substr(0, after.find(stop));
    };
    const std::string_view begin = text_after('B', 'E');
    const std::string_view end = text_after('E', 'B');
    if (!all_digits(begin)) return;
    split_hour_minute(antoi(begin), r.tornadic_begin_hour, r.tornadic_begin_minute, ShortTime::Hour);
    split_hour_minute(antoi(end), r.tornadic_end_hour, r.tornadic_end_minute, ShortTime::Hour);
}

}  // namespace

// TORNADO|TORNADOS|TORNADOES|WATERSPOUT|WATERSPOUTS|FUNNEL CLOUD[S], then any
// of: B/E times, a distance before a compass point, DSNT, VC [STN], a compass
// point, MOV and a compass point.
bool isTornadicActiv(char** at, DecodedReport& r, int& pos) {
    static constexpr const char* TYPES[] = {"TORNADO",    "TORNADOS",    "TORNADOES",
                                            "WATERSPOUT", "WATERSPOUTS", "FUNNEL"};
    const char* type = at[0];
    bool is_type = false;
    for (const char* t : TYPES) is_type = is_type || equals(type, t);
    if (!is_type) return false;

    int i = 1;  // tokens consumed
    if (equals(type, "FUNNEL")) {
        if (at[1] == nullptr) return false;
        if (!equals(at[1], "CLOUD") && !equals(at[1], "CLOUDS")) {
            pos += 1;
            return false;
        }
        set_text(r.tornadic_type, "FUNNEL CLOUD");
        i = 2;
    } else {
        set_text(r.tornadic_type, type);
    }
    if (at[i] == nullptr) {
        pos += i;
        return false;
    }

    for (const char* t = at[i]; t != nullptr; t = at[i]) {
        if ((t[0] == 'B' || t[0] == 'E') && !equals(t, "E")) {
            tornadic_times(t, r);
            ++i;
        } else if (is_whole_token(t)) {
            if (at[i + 1] == nullptr) {
                pos += i;
                return false;
            }
            if (!is_compass_point(at[i + 1])) break;
            r.tornadic_distance = antoi(t);
            ++i;
        } else if (equals(t, "DSNT")) {
            set_text(r.tornadic_loc, "DSNT");
            ++i;
        } else if (equals(t, "VC") || equals(t, "VCY")) {
            if (at[i + 1] == nullptr) {
                pos += i;
                return false;
            }
            if (equals(at[i + 1], "STN")) {
                set_text(r.tornadic_loc, "VC STN");
                i += 2;
            } else {
                set_text(r.tornadic_loc, "VC");
                ++i;
            }
        } else if (is_compass_point(t)) {
            set_text(r.tornadic_dir, t);
            ++i;
        } else if (equals(t, "MOV")) {
            ++i;
            if (at[i] == nullptr) {
                pos += i;
                return false;
            }
            if (is_compass_point(at[i])) {
                set_text(r.tornadic_movement_dir, at[i]);
                ++i;
            }
        } else {
            break;
        }
    }
    pos += i;
    return true;
}

// A01 A01A A02 A02A AOA A0A AO1 AO1A AO2 AO2A (digit zero in the first four
// and in A0A, letter O in the rest).
bool isA0indicator(char** at, DecodedReport& r, int& pos) {
    static constexpr std::string_view TYPES[] = {"A01", "A01A", "A02", "A02A", "AOA",
                                                 "A0A", "AO1",  "AO1A", "AO2", "AO2A"};
    if (at[0] == nullptr) return false;
    // Every type has three or four characters: the token is compared as one
    // number of its bytes and its length.
    const std::string_view token(at[0], strnlen(at[0], 5));
    if (token.size() != 3 && token.size() != 4) return false;
    constexpr auto packed = [](std::string_view text) {
        std::uint64_t v = text.size();
        for (const char c : text) v = (v << 8) | static_cast<unsigned char>(c);
        return v;
    };
    static constexpr auto PACKED = [&] {
        std::array<std::uint64_t, std::size(TYPES)> p{};
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = packed(TYPES[i]);
        return p;
    }();
    const std::uint64_t key = packed(token);
    for (std::size_t i = 0; i < PACKED.size(); ++i) {
        if (key == PACKED[i]) {
            const std::string_view type = TYPES[i];
            set_text(r.auto_indicator, type);
            ++pos;
            return true;
        }
    }
    return false;
}

// PK WND dddff(f)/(hh)mm or PKWND dddff(f)/(hh)mm.
bool isPeakWind(char** at, DecodedReport& r, int& pos) {
    if (!equals(at[0], "PK") && !equals(at[0], "PKWND")) return false;
    if (at[1] == nullptr) return false;
    const int lead = equals(at[1], "WND") ? 2 : 1;  // tokens before the value
    const char* value = at[lead];
    if (value == nullptr) return false;
    const std::string_view v(value);
    const std::size_t slash = v.find('/');
    if (slash == std::string_view::npos) {
        pos += lead;
        return false;
    }
    // The direction takes three characters before the "/": a shorter part
    // (e.g. "18/12345") has no direction and speed, so the token is not a
    // peak wind and nothing is consumed.
    const std::string_view dir_speed = v.substr(0, slash);
    const std::string_view time = v.substr(slash + 1);
    if (v.size() < 8 || v.size() > 11 || !all_digits(time) || !all_digits(dir_speed) ||
        dir_speed.size() > 6 || dir_speed.size() < 3) {
        return false;
    }
    // A direction, speed or time outside its range ("99999/9999") makes no
    // peak wind either.
    const int direction = antoi(dir_speed.substr(0, 3));
    const int speed = antoi(dir_speed.substr(3));
    int hour = r.peak_wind_hour;
    int minute = UNSET_INT;
    split_hour_minute(antoi(time), hour, minute, ShortTime::Minute);
    using namespace value_ranges;
    if (!in_range(direction, DIRECTION_DEG) || !in_range(speed, WIND_SPEED_KT) ||
        (hour != UNSET_INT && !in_range(hour, HOUR)) || !in_range(minute, MINUTE))
        return false;
    r.peak_wind_dir = direction;
    r.peak_wind_speed = speed;
    r.peak_wind_hour = hour;
    r.peak_wind_minute = minute;
    pos += lead + 1;
    return true;
}

// WSHFT (hh)mm [FROPA].
bool isWindShift(char** at, DecodedReport& r, int& pos) {
    if (!word_then_token(at, "WSHFT")) return false;
    if (!is_whole_token(at[1]) || std::strlen(at[1]) > 4) {
        pos += 1;
        return false;
    }
    // A time outside the day ("WSHFT 9999") is taken as a time that is not
    // there.
    int hour = r.wind_shift_hour;
    int minute = UNSET_INT;
    split_hour_minute(antoi(at[1]), hour, minute, ShortTime::Minute);
    if ((hour != UNSET_INT && !value_ranges::in_range(hour, value_ranges::HOUR)) ||
        !value_ranges::in_range(minute, value_ranges::MINUTE)) {
        pos += 1;
        return false;
    }
    r.wind_shift_hour = hour;
    r.wind_shift_minute = minute;
    if (at[2] == nullptr) return false;
    if (equals(at[2], "FROPA")) {
        r.fropa = 1;
        pos += 3;
    } else {
        pos += 2;
    }
    return true;
}

// ---- Remark visibilities --------------------------------------------------------------

namespace {

// TWR VIS or SFC VIS, then a whole number with an optional fraction token, or
// a fraction.
bool two_word_visibility(char** at, const char* word, float& visibility, int& pos) {
    if (!word_then_token(at, word)) return false;
    if (!equals(at[1], "VIS")) {
        pos += 1;
        return false;
    }
    const char* value = at[2];
    if (value == nullptr) return false;
    if (is_whole_token(value)) {
        pos += 3 + plus_fraction_token(whole_value(value), at[3], visibility);
        return true;
    }
    if (is_fraction_text(value)) {
        visibility = fracPart(value);
        pos += 3;
        return true;
    }
    pos += 2;
    return false;
}

// A runway-location token of a second-site visibility: "RMY" and letters or
// digits only.
bool is_runway_location(const char* token) {
    return begins_with(token, "RMY") && nisalnum(token, -1);
}

}  // namespace

bool isTowerVsby(char** at, DecodedReport& r, int& pos) {
    return two_word_visibility(at, "TWR", r.tower_vsby, pos);
}

bool isSurfaceVsby(char** at, DecodedReport& r, int& pos) {
    return two_word_visibility(at, "SFC", r.surface_vsby, pos);
}

namespace {

// "n/dV...": a fraction of at most four characters, then "V".  Gives the
// fraction and the text after the "V".
bool fraction_then_v(std::string_view text, std::string_view& fraction, std::string_view& rest) {
    const std::size_t v = text.find('V');
    if (v == std::string_view::npos || v > 4 || !is_fraction_text(text.substr(0, v))) return false;
    fraction = text.substr(0, v);
    rest = text.substr(v + 1);
    return true;
}

}  // namespace

// VIS 1 1/2V2 [1/2] | VIS 1V2 [1/2] | VIS 1/2V2 [1/2] | VIS 1/2V3/4
bool isVariableVsby(char** at, DecodedReport& r, int& pos) {
    if (!word_then_token(at, "VIS")) return false;
    const std::string_view t1(at[1]);
    std::string_view lower;
    std::string_view upper;
    if (all_digits(t1)) {
        // Whole lower part, then "n/dVu".
        if (at[2] == nullptr) return false;
        if (!fraction_then_v(at[2], lower, upper) || !all_digits(upper)) return false;
        r.min_vrbl_vsby = whole_plus_fraction(whole_value(at[1]), fracPart(lower));
        if (at[3] == nullptr) return false;
        pos += 3 + plus_fraction_token(static_cast<float>(antoi(upper)), at[3], r.max_vrbl_vsby);
        return true;
    }
    if (int below = 0, above = 0; digit_pair(t1, 'V', below, above)) {
        // Whole bounds in one token: "1V3".
        r.min_vrbl_vsby = static_cast<float>(below);
        if (at[2] == nullptr) return false;
        pos += 2 + plus_fraction_token(static_cast<float>(above), at[2], r.max_vrbl_vsby);
        return true;
    }
    // Fractional lower bound: "n/dV...".
    if (!fraction_then_v(t1, lower, upper)) return false;
    if (all_digits(upper)) {
        if (at[2] == nullptr) return false;
        r.min_vrbl_vsby = fracPart(lower);
        pos += 2 + plus_fraction_token(static_cast<float>(antoi(upper)), at[2], r.max_vrbl_vsby);
        return true;
    }
    if (!is_fraction_text(upper)) return false;
    r.min_vrbl_vsby = fracPart(lower);
    r.max_vrbl_vsby = fracPart(upper);
    pos += 2;
    return true;
}

// VIS 2 RMY11 | VIS 2 1/2 RMY11 | VIS 1/2 RMY11
bool isVsby2ndSite(char** at, DecodedReport& r, int& pos) {
    if (!word_then_token(at, "VIS")) return false;
    const char* t1 = at[1];
    const char* t2 = at[2];
    if (is_whole_token(t1)) {
        if (t2 == nullptr) return false;
        float value = 0.0f;
        const int fraction = plus_fraction_token(whole_value(t1), t2, value);
        // Without a fraction, a "/" in the token after the whole number is
        // no location.
        if (fraction == 0 && std::strchr(t2, '/') != nullptr) return false;
        const char* location = at[2 + fraction];
        if (!is_runway_location(location)) return false;
        // A location longer than the field is cut to its capacity.
        set_text(r.vsby_2nd_site_loc, location);
        r.vsby_2nd_site = value;
        pos += 3 + fraction;
        return true;
    }
    if (is_fraction_text(t1)) {
        if (!is_runway_location(t2)) return false;
        r.vsby_2nd_site = fracPart(t1);
        set_text(r.vsby_2nd_site_loc, t2);
        pos += 3;
        return true;
    }
    return false;
}

// VIS <compass point> followed by a value: "VIS NE 2 1/2", "VIS N M1/4",
// "VIS SW 7/8".
bool isSectorVsby(char** at, DecodedReport& r, int& pos) {
    // Fractions above seven eighths are not part of a sector visibility.
    constexpr float MAX_SECTOR_FRACTION = 0.875f;
    if (!word_then_token(at, "VIS")) return false;
    const std::string_view t1(at[1]);
    std::string_view direction;
    for (const std::string_view octant : {"NE", "SE", "NW", "SW", "N", "E", "S", "W"}) {
        if (t1.starts_with(octant)) {
            direction = octant;
            break;
        }
    }
    if (direction.empty() || at[2] == nullptr) return false;

    const std::string_view t2(at[2]);
    const std::string_view run = t2.substr(0, t2.find_first_not_of("0123456789/M"));
    if (run.empty()) return false;
    float value = 0.0f;
    if (all_digits(run)) {
        value = static_cast<float>(antoi(run));
    } else {
        if (run.size() >= 19) return false;
        if (run == "M1/4") {
            r.sector_vsby = 0.0f;
            set_text(r.sector_vsby_dir, direction);
            pos += 3;
            return true;
        }
        if (run.find('M') != std::string_view::npos || run.find('/') == std::string_view::npos) return false;
        if (is_fraction_text(run)) {
            const float fraction = fracPart(run);
            if (fraction > MAX_SECTOR_FRACTION) return false;
            r.sector_vsby = fraction;
            set_text(r.sector_vsby_dir, direction);
            pos += 3;
            return true;
        }
        value = 0.0f;  // a "/" that makes no fraction
    }

    // Whole value, with an optional fraction in the next token.
    const char* t3 = at[3];
    const bool fraction_follows = t3 != nullptr && std::strspn(t3, "0123456789/") > 0 &&
                                  std::strchr(t3, '/') != nullptr && fracPart(t3) <= MAX_SECTOR_FRACTION;
    if (fraction_follows) {
        r.sector_vsby = value + fracPart(t3);
        pos += 4;
    } else {
        r.sector_vsby = value;
        pos += 3;
    }
    set_text(r.sector_vsby_dir, direction);
    return true;
}

// ---- Lightning, thunderstorm location, recent weather ----------------------------------

namespace {

// Location word after a lightning token: sets its flag.  "OHD" counts only
// after the bare "LTG".
bool lightning_location(const char* token, DecodedReport& r, bool ohd_counts) {
    if (equals(token, "DSNT")) {
        r.ltg_dsnt = 1;
    } else if (equals(token, "AP")) {
        r.ltg_ap = 1;
    } else if (equals(token, "VCY") || equals(token, "VC")) {
        r.ltg_vcy_stn = 1;
    } else if (equals(token, "OVHD") || (ohd_counts && equals(token, "OHD"))) {
        r.ltg_ovhd = 1;
    } else {
        return false;
    }
    return true;
}

// Type codes read in pairs after "LTG" ("LTGICCG"); stops at the first pair
// that is none of them.  Returns true when at least one was read.
bool lightning_types(const char* token, DecodedReport& r) {
    struct TypeCode {
        const char* code;
        Flag DecodedReport::*flag;
    };
    static constexpr TypeCode TYPES[] = {
        {"CG", &DecodedReport::ltg_cg},
        {"IC", &DecodedReport::ltg_ic},
        {"CC", &DecodedReport::ltg_cc},
        {"CA", &DecodedReport::ltg_ca},
    };
    bool any = false;
    for (const char* p = token + 3; p[0] != '\0' && p[1] != '\0'; p += 2) {
        const TypeCode* found = nullptr;
        for (const TypeCode& type : TYPES) {
            if (p[0] == type.code[0] && p[1] == type.code[1]) found = &type;
        }
        if (found == nullptr) break;
        r.*(found->flag) = 1;
        any = true;
    }
    return any;
}

}  // namespace

// [OCNL|FRQ|CONS] LTG[types] [location] [compass point], or VCTS.
bool isLTGfreq(char** at, DecodedReport& r, int& pos) {
    const char* token = at[0];
    if (token == nullptr) return false;
    if (equals(token, "VCTS")) {
        r.ltg_within_5_10 = 1;
        ++pos;
        return true;
    }
    if (!begins_with(token, "LTG")) return false;

    // The frequency word was passed over in an earlier step of the driver.
    const char* before = at[-1];
    if (equals(before, "OCNL")) r.ltg_ocnl = 1;
    if (equals(before, "FRQ")) r.ltg_frq = 1;
    if (equals(before, "CONS")) r.ltg_cons = 1;

    if (equals(token, "LTG")) {
        if (at[1] == nullptr) return false;
        int i = 1;
        if (lightning_location(at[1], r, true)) ++i;
        if (at[i] != nullptr && is_compass_point(at[i])) {
            set_text(r.ltg_dir, at[i]);
            ++i;
        }
        pos += i;
        return true;
    }

    const bool typed = lightning_types(token, r);
    if (at[1] == nullptr) {
        ++pos;
        return true;
    }
    const bool located = lightning_location(at[1], r, false);
    const char* direction = at[located ? 2 : 1];
    const bool directed = direction != nullptr && is_compass_point(direction);
    if (directed) set_text(r.ltg_dir, direction);
    const int consumed = int{typed} + int{located} + int{directed};
    pos += (consumed > 0) ? consumed : 1;
    return true;
}

// TS <compass point> [MOV <compass point>]
bool isTS_LOC(char** at, DecodedReport& r, int& pos) {
    if (!equals(at[0], "TS") || !is_compass_point(at[1])) return false;
    set_text(r.ts_loc, at[1]);
    pos += 2;
    if (!equals(at[2], "MOV")) return true;
    if (at[3] == nullptr) {
        pos += 1;
        return true;
    }
    if (!is_compass_point(at[3])) return false;
    set_text(r.ts_movement, at[3]);
    pos += 2;
    return true;
}

namespace {

// Reads "hhmm" or "mm" at text into hour and minute (hour unset for "mm").
// Returns the characters read, 0 when neither form stands there.
int read_recent_wx_time(const char* text, int& hour, int& minute) {
    if (digits_at(text, 4)) {
        hour = antoi(text, 2);
        minute = antoi(text + 2, 2);
        return 4;
    }
    if (digits_at(text, 2)) {
        hour = UNSET_INT;
        minute = antoi(text, 2);
        return 2;
    }
    return 0;
}

// The intervals of one phenomenon as its times are read: a begin time opens
// a new interval unless the open one has no time yet; an end time closes the
// open interval, or stands alone when the open one already ended
// ("RAE23B41E53": ended at 23, then began at 41 and ended at 53; FMH-1
// 12.7.1.f).  Each interval is stored in turn while the record has room.
class RecentWxIntervals {
public:
    RecentWxIntervals(DecodedReport& r, int& count, std::string_view phenomenon)
        : r_(r), count_(count), phenomenon_(phenomenon) {}

    void add(char letter, int hour, int minute) {
        const bool begun = open_.begin_minute != UNSET_INT;
        const bool ended = open_.end_minute != UNSET_INT;
        if (letter == 'B') {
            if (begun || ended) store();
            open_.begin_hour = hour;
            open_.begin_minute = minute;
        } else {
            if (ended) store();
            open_.end_hour = hour;
            open_.end_minute = minute;
        }
    }

    // Stores the open interval, if it has a time.
    void store() {
        if (open_.begin_minute == UNSET_INT && open_.end_minute == UNSET_INT) return;
        // From the entry past the record's capacity on, intervals are read
        // but not stored.
        if (count_ >= 0 && count_ < RECENT_WX_CAPACITY) {
            // Member by member: a copy of the whole struct may carry the
            // local's indeterminate padding into the record.
            RecentWxGroup& g = r_.recent_wx[count_];
            g.begin_hour = open_.begin_hour;
            g.begin_minute = open_.begin_minute;
            g.end_hour = open_.end_hour;
            g.end_minute = open_.end_minute;
            set_text(g.phenomenon, phenomenon_);
            ++count_;
        }
        open_ = RecentWxGroup{};
    }

private:
    DecodedReport& r_;
    int& count_;
    std::string_view phenomenon_;
    RecentWxGroup open_{};
};

}  // namespace

// One or more items "<code><B|E><time>[<B|E><time>]...", each time "hhmm" or
// "mm" (FMH-1 12.7.1.f): "RAB15E25", "SHRAB05E30SHSNB20E55",
// "TSE05B08E09B11E33RAB0358E31".  Every interval is kept, in order.
bool isRecentWX(char** at, DecodedReport& r, int& count) {
    const char* cursor = at[0];
    if (cursor == nullptr) return false;
    while (*cursor != '\0') {
        const RecentWxEntry* entry = find_recent_wx(cursor);
        if (entry == nullptr) return false;
        const char* after = cursor + entry->size;
        if (*after == '\0') return false;
        int hour = UNSET_INT;
        int minute = UNSET_INT;
        const int read = read_recent_wx_time(after, hour, minute);
        if (read == 0) return count == 1 || count == 2;
        RecentWxIntervals intervals(r, count, std::string_view(entry->text, entry->size - 1u));
        intervals.add(entry->text[entry->size - 1], hour, minute);
        cursor = after + read;
        // Further times of the same phenomenon: a letter and a time.  A letter
        // not followed by a time starts the next item ("RAB15BRB20").
        while (*cursor == 'B' || *cursor == 'E') {
            const int more = read_recent_wx_time(cursor + 1, hour, minute);
            if (more == 0) break;
            intervals.add(*cursor, hour, minute);
            cursor += 1 + more;
        }
        intervals.store();
    }
    return true;
}

// ---- Ceiling, sky and obscuration ---------------------------------------------------

// CIG nnnVnnn (values as written).
bool isVariableCIG(char** at, DecodedReport& r, int& pos) {
    if (!word_then_token(at, "CIG")) return false;
    if (!digit_pair(at[1], 'V', r.min_vrbl_cig, r.max_vrbl_cig)) return false;
    pos += 2;
    return true;
}

// CIG nnn RYxx: height code times 10.
bool isCIG2ndSite(char** at, DecodedReport& r, int& pos) {
    if (!word_then_token(at, "CIG")) return false;
    if (std::strlen(at[1]) != 3 || !all_digits(at[1])) return false;
    if (!begins_with(at[2], "RY")) return false;
    r.cig_2nd_site = antoi(at[1]) * 10;
    // A location longer than the field is cut to its capacity.
    set_text(r.cig_2nd_site_loc, at[2]);
    pos += 3;
    return true;
}

bool isPartObscur(char** at, DecodedReport& r, int& pos, int entry) {
    const char* amount = at[0];
    if (!is_part_obscur_code(amount)) return false;
    ++pos;  // the amount token is consumed from here on
    if (entry < 0 || entry >= 2 || std::strcmp(r.part_obscur_amt[entry], amount) != 0) return false;
    const char* phenomenon = at[-1];
    for (const char* p : PART_OBSCUR_PHENOMENA) {
        if (equals(phenomenon, p)) {
            set_text(r.part_obscur_phenom[entry], phenomenon);
            return true;
        }
    }
    return false;
}

// -X<codes><oktas>, e.g. -XRAFG3.
bool isSfcObscuration(char** at, DecodedReport& r, int& pos) {
    constexpr std::size_t MAX_CODES = std::extent_v<decltype(DecodedReport::sfc_obscuration)>;
    const char* token = at[0];
    if (!leads_with(token, '-')) return false;
    const std::string_view t(token);
    if (t.size() <= 3 || !t.starts_with("-X") || !is_digit(t.back())) return false;
    std::string_view codes = t.substr(2, t.size() - 3);
    for (std::size_t i = 0; i < MAX_CODES && !codes.empty(); ++i) {
        const std::size_t n = obscuring_code_at(codes);
        if (n == 0) {
            ++pos;
            return false;
        }
        set_text(r.sfc_obscuration[i], codes.substr(0, n));
        codes.remove_prefix(n);
    }
    r.sky_obscured_oktas = t.back() - '0';
    ++pos;
    return true;
}

// CIGNO | CIGnnn | CIGEnnn (hundreds of feet).
bool isCeiling(char** at, DecodedReport& r, int& pos) {
    constexpr int FEET_PER_CODE = 100;
    const char* token = at[0];
    if (!begins_with(token, "CIG") || std::strlen(token) <= 4) return false;
    const std::string_view rest(token + 3);
    if (rest == "NO") {
        r.cigno = 1;
    } else if (rest.size() == 3 && all_digits(rest)) {
        r.ceiling = antoi(rest) * FEET_PER_CODE;
    } else if (rest.size() == 4 && rest[0] == 'E' && all_digits(rest.substr(1))) {
        r.estimated_ceiling = antoi(rest.substr(1)) * FEET_PER_CODE;
    } else {
        return false;
    }
    ++pos;
    return true;
}

// BKN014 V OVC: the cover varies between two amounts.
bool isVrbSky(char** at, DecodedReport& r, int& pos) {
    const char* below = cover_amount(at[0]);
    if (below == nullptr) return false;
    if (!equals(at[1], "V") || at[2] == nullptr) return false;
    const char* above = cover_amount(at[2]);
    if (above == nullptr) {
        pos += 2;
        return false;
    }
    const std::string_view t1(at[0]);
    if (t1.size() != 6) {
        set_text(r.vrb_sky_below, below);
        set_text(r.vrb_sky_above, above);
    } else if (all_digits(t1.substr(3))) {
        set_text(r.vrb_sky_below, below);
        set_text(r.vrb_sky_above, above);
        r.vrb_sky_height = antoi(t1.substr(3)) * 100;
    }
    pos += 3;
    return true;
}

// FU BKN020: obscuring weather forming a layer aloft.
bool isObscurAloft(char** at, DecodedReport& r, int& pos) {
    const char* t1 = at[0];
    if (t1 == nullptr) return false;
    for (std::string_view rest(t1); !rest.empty();) {
        const std::size_t n = obscuring_code_at(rest);
        if (n == 0) return false;
        rest.remove_prefix(n);
    }
    if (at[1] == nullptr || std::strlen(at[1]) != 6) return false;
    const std::string_view t2(at[1]);
    const std::string_view height = t2.substr(3);
    if (cover_amount(at[1]) != nullptr && all_digits(height) && height != "000") {
        // A phenomenon longer than the field is cut to its capacity.
        set_text(r.obscur_aloft_phenom, t1);
        set_text(r.obscur_aloft_sky_cond, t2.substr(0, 3));
        r.obscur_aloft_height = antoi(height) * 100;
        pos += 2;
    } else {
        pos += 1;
    }
    return true;
}

// ---- Pressure ---------------------------------------------------------------------------

bool isPRESFR(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "PRESFR", r.presfr, pos); }
bool isPRESRR(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "PRESRR", r.presrr, pos); }

// SLPNO | SLPppp | SLP ppp (tenths of hPa without the leading 9 or 10).
bool isSLP(char** at, DecodedReport& r, int& pos) {
    if (equals(at[0], "SLPNO")) {
        r.slpno = 1;
        ++pos;
        return true;
    }
    if (!begins_with(at[0], "SLP")) return false;
    const char* value = at[0] + 3;
    int consumed = 1;
    if (*value == '\0') {
        value = at[1];
        consumed = 2;
        if (value == nullptr) return false;
    }
    if (!nisdigit(value, 3)) return false;
    // The first value of the 900 hPa range is 550, not 500.
    const int v = antoi(value);
    const double hpa = v / 10.0 + ((v <= 549) ? 1000.0 : 900.0);
    r.slp_hpa = static_cast<float>(hpa);
    pos += consumed;
    return true;
}

namespace {

// Three characters that are digits or "///".
bool digits_or_missing(std::string_view three) { return all_digits(three) || three == "///"; }

}  // namespace

// 5appp: tendency character 0-8, amount in tenths of hPa or "///".
bool isPtendency(char** at, DecodedReport& r, int& pos) {
    const char* token = at[0];
    if (!leads_with(token, '5')) return false;
    const std::string_view t(token);
    if (t.size() != 5 || t[0] != '5' || t[1] < '0' || t[1] > '8' || !digits_or_missing(t.substr(2))) {
        return false;
    }
    r.press_tendency_char = t[1] - '0';
    if (all_digits(t.substr(2))) r.press_tendency_hpa = static_cast<float>(antoi(t.substr(2)) * 0.1);
    ++pos;
    return true;
}

// ---- Additive and synoptic groups -------------------------------------------------------

// 8/CLCMCH: low, medium and high cloud type codes (digits or "/").
bool isSynopClouds(char** at, DecodedReport& r, int& pos) {
    const char* token = at[0];
    if (!leads_with(token, '8') || token[1] != '/' || std::strlen(token) != 5) return false;
    for (int i = 2; i < 5; ++i) {
        if (!is_digit(token[i]) && token[i] != '/') return false;
    }
    set_text(r.synoptic_cloud_group, token);
    r.cloud_low = token[2];
    r.cloud_medium = token[3];
    r.cloud_high = token[4];
    ++pos;
    return true;
}

// SNINCR n/nn: snow increase in the last hour / total depth, inches.
bool isSNINCR(char** at, DecodedReport& r, int& pos) {
    if (!word_then_token(at, "SNINCR")) return false;
    if (!digit_pair(at[1], '/', r.snow_increase, r.snow_increase_total)) {
        pos += 1;
        return false;
    }
    pos += 2;
    return true;
}

// 4/sss: snow depth, inches.
bool isSnowDepth(char** at, DecodedReport& r, int& pos) {
    const char* token = at[0];
    if (!leads_with(token, '4') || token[1] != '/' || std::strlen(token) != 5 || !digits_at(token + 2, 3)) {
        return false;
    }
    set_text(r.snow_depth_group, token);
    r.snow_depth = antoi(token + 2);
    ++pos;
    return true;
}

// 933rrr: water equivalent of snow, tenths of inches.
bool isWaterEquivSnow(char** at, DecodedReport& r, int& pos) {
    const char* token = at[0];
    if (!begins_with(token, "933") || std::strlen(token) != 6 || !all_digits(token)) return false;
    r.water_equiv_snow = static_cast<float>(antoi(token + 3)) / 10.0f;
    ++pos;
    return true;
}

// 98mmm: sunshine minutes, or "///" when the sensor is out.
bool isSunshineDur(char** at, DecodedReport& r, int& pos) {
    const char* token = at[0];
    if (!begins_with(token, "98") || std::strlen(token) != 5) return false;
    const std::string_view minutes(token + 2);
    if (all_digits(minutes)) {
        r.sunshine_minutes = antoi(minutes);
    } else if (minutes == "///") {
        r.sun_sensor_out = 1;
    } else {
        return false;
    }
    ++pos;
    return true;
}

// Prrrr or P rrrr: hourly precipitation, hundredths of inches.
bool isHourlyPrecip(char** at, DecodedReport& r, int& pos) {
    constexpr double INCHES_PER_UNIT = 0.01;
    const char* token = at[0];
    if (!leads_with(token, 'P')) return false;
    const bool bare = equals(token, "P");
    if (!bare && !charcmp(token, "'P'dddd") && !charcmp(token, "'P'ddd")) return false;
    const char* value = token + 1;
    int consumed = 1;
    if (bare) {
        value = at[1];
        if (value == nullptr) return false;
        consumed = 2;
    }
    if (!all_digits(value)) {
        pos += 1;
        return false;
    }
    r.precip_hourly = static_cast<float>(antoi(value) * INCHES_PER_UNIT);
    pos += consumed;
    return true;
}

namespace {

// <lead>RRRR or <lead>////: precipitation in hundredths of inches, or
// indeterminate.
bool precipitation_group(char** at, char lead, const char* digits_pattern, const char* missing_pattern,
                         float& amount, Flag& indeterminate, int& pos) {
    const char* token = at[0];
    if (!leads_with(token, lead) || std::strlen(token) != 5) return false;
    if (!charcmp(token, digits_pattern) && !charcmp(token, missing_pattern)) return false;
    if (std::strcmp(token + 1, "////") == 0) {
        amount = UNSET_FLOAT;
        indeterminate = 1;
    } else {
        amount = static_cast<float>(antoi(token + 1)) / 100.0f;
    }
    ++pos;
    return true;
}

// Sign character "0" (positive) or "1" (negative) and three digits of
// tenths of degrees Celsius.
float tenths_celsius(char sign, std::string_view digits) {
    const float value = static_cast<float>(antoi(digits)) / 10.0f;
    return (sign == '1') ? -value : value;
}

bool is_sign(char c) { return c == '0' || c == '1'; }

// 1sTTT / 2sTTT: 6-hour extreme; "///" has no value.
bool six_hour_temperature(char** at, char lead, float& temperature, int& pos) {
    const char* token = at[0];
    if (!leads_with(token, lead)) return false;
    const std::string_view t(token);
    if (t.size() != 5 || t[0] != lead || !(is_sign(t[1]) || t[1] == '/') || !digits_or_missing(t.substr(2))) {
        return false;
    }
    temperature = all_digits(t.substr(2)) ? tenths_celsius(t[1], t.substr(2)) : UNSET_FLOAT;
    ++pos;
    return true;
}

}  // namespace

bool isP6Precip(char** at, DecodedReport& r, int& pos) {
    return precipitation_group(at, '6', "'6'dddd", "'6''/''/''/''/'", r.precip_3_6hr, r.precip_3_6hr_indeterminate,
                               pos);
}

bool isP24Precip(char** at, DecodedReport& r, int& pos) {
    return precipitation_group(at, '7', "'7'dddd", "'7''/''/''/''/'", r.precip_24hr, r.precip_24hr_indeterminate, pos);
}

// TsTTT[sTTT]: temperature and dew point in tenths of degrees Celsius.
bool isTTdTenths(char** at, DecodedReport& r, int& pos) {
    const char* token = at[0];
    if (!leads_with(token, 'T')) return false;
    const std::string_view t(token);
    if ((t.size() != 5 && t.size() != 9) || t[0] != 'T' || !is_sign(t[1]) || !all_digits(t.substr(2, 3))) {
        return false;
    }
    auto tenths = [](char sign, std::string_view digits) {
        const float factor = (sign == '1') ? -0.1f : 0.1f;
        return static_cast<float>(antoi(digits)) * factor;
    };
    r.temp_tenths = tenths(t[1], t.substr(2, 3));
    if (t.size() == 9 && is_sign(t[5]) && all_digits(t.substr(6, 3))) {
        r.dewpoint_tenths = tenths(t[5], t.substr(6, 3));
    }
    ++pos;
    return true;
}

bool isMaxTemp(char** at, DecodedReport& r, int& pos) { return six_hour_temperature(at, '1', r.max_temp, pos); }
bool isMinTemp(char** at, DecodedReport& r, int& pos) { return six_hour_temperature(at, '2', r.min_temp, pos); }

// 4sTTTsTTT: 24-hour maximum and minimum; "///" has no value.
bool isT24MaxMinTemp(char** at, DecodedReport& r, int& pos) {
    const char* token = at[0];
    if (!leads_with(token, '4')) return false;
    const std::string_view t(token);
    auto sign_ok = [](char c) { return is_sign(c) || c == '/'; };
    if (t.size() != 9 || t[0] != '4' || !sign_ok(t[1]) || !sign_ok(t[5]) || !digits_or_missing(t.substr(2, 3)) ||
        !digits_or_missing(t.substr(6, 3))) {
        return false;
    }
    auto extreme = [](char sign, std::string_view digits) {
        return (is_sign(sign) && all_digits(digits)) ? tenths_celsius(sign, digits) : UNSET_FLOAT;
    };
    r.max_temp_24hr = extreme(t[1], t.substr(2, 3));
    r.min_temp_24hr = extreme(t[5], t.substr(6, 3));
    ++pos;
    return true;
}

// ---- Status indicators, dispatch visual range, hail, virga ------------------------------

bool isNOSPECI(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "NOSPECI", r.nospeci, pos); }
bool isLAST(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "LAST", r.last, pos); }
bool isPWINO(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "PWINO", r.pwino, pos); }
bool isFZRANO(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "FZRANO", r.fzrano, pos); }
bool isTSNO(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "TSNO", r.tsno, pos); }
bool isDollarSign(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "$", r.dollar_sign, pos); }
bool isRVRNO(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "RVRNO", r.rvrno, pos); }
bool isPNO(char** at, DecodedReport& r, int& pos) { return single_word(at[0], "PNO", r.pno, pos); }

namespace {

// VISNO RYnn / CHINO RYnn: the indicator with its runway.  Without a runway
// of that form the indicator alone is consumed and the flag stays clear.
template <std::size_t N>
bool indicator_with_runway(char** at, const char* word, Flag& flag, char (&location)[N], int& pos) {
    if (!word_then_token(at, word)) return false;
    const char* runway = at[1];
    if (std::strlen(runway) <= 2 || !begins_with(runway, "RY") || !all_digits(runway + 2)) {
        pos += 1;
        return false;
    }
    flag = 1;
    // A runway longer than the field is cut to its capacity.
    set_text(location, runway);
    pos += 2;
    return true;
}

// A dispatch visual range value: digits, or "M"/"P" and digits (atoi).
int dvr_value(const char* text) {
    if (*text == 'M' || *text == 'P') ++text;
    return antoi(text);
}

}  // namespace

bool isVISNO(char** at, DecodedReport& r, int& pos) {
    return indicator_with_runway(at, "VISNO", r.visno, r.visno_loc, pos);
}

bool isCHINO(char** at, DecodedReport& r, int& pos) {
    return indicator_with_runway(at, "CHINO", r.chino, r.chino_loc, pos);
}

// QFEddd/dddd, QFEddd (Russia and the CIS): the pressure at the
// aerodrome's level in whole millimetres of mercury and, after the "/",
// whole hectopascals ("QFE744/0992"); the forms of the body's QFE group
// (station_pressure) besides.  The first one given is kept.
bool isQFE(char** at, DecodedReport& r, int& pos) {
    if (at[0] == nullptr || !begins_with(at[0], "QFE")) return false;
    StationPressure q;
    int used = 1;
    const std::string_view value(at[0] + 3);
    if (value.size() == 3 && all_digits(value)) {
        q.mmhg = static_cast<std::int16_t>(antoi(value));
    } else if (!station_pressure(at, q, used)) {
        return false;
    }
    if (!r.station_pressure.reported()) r.station_pressure = q;
    pos += used;
    return true;
}

// DVR/[M|P]nnnnFT | DVR/nnnnV[P]nnnnFT (feet).
bool isDVR(char** at, DecodedReport& r, int& pos) {
    const char* token = at[0];
    if (!begins_with(token, "DVR") || std::strlen(token) <= 3) return false;
    if (token[3] != '/') {
        ++pos;
        return false;
    }
    const std::string_view t(token);
    if (!t.ends_with("FT")) return false;
    const char* value = token + 4;
    const char* above = std::strchr(value, 'P');
    const char* below = std::strchr(value, 'M');
    if (above != nullptr) r.dvr.above_max = 1;
    if (below != nullptr) r.dvr.below_min = 1;
    if (const char* v = std::strchr(token + 3, 'V'); v != nullptr) {
        r.dvr.vrbl_vis_range = 1;
        r.dvr.min_vis_range = dvr_value(value);
        r.dvr.max_vis_range = dvr_value(v + 1);
    } else if (above != nullptr) {
        r.dvr.vis_range = antoi(above + 1);
    } else if (below != nullptr) {
        r.dvr.vis_range = antoi(below + 1);
    } else {
        r.dvr.vis_range = antoi(value);
    }
    ++pos;
    return true;
}

// GS | GR [M1/4 | n/d | n [n/d] | other]: hail and its size, inches.
bool isGR(char** at, DecodedReport& r, int& pos) {
    if (equals(at[0], "GS")) {
        r.hail = 1;
        ++pos;
        return true;
    }
    if (!word_then_token(at, "GR")) return false;
    const char* size = at[1];
    if (std::strchr(size, '/') != nullptr) {
        r.hail = 1;
        if (equals(size, "M1/4") || is_fraction_text(size)) {
            r.hail_size = equals(size, "M1/4") ? 0.125f : fracPart(size);
            pos += 2;
        } else {
            pos += 1;
        }
        return true;
    }
    if (is_whole_token(size)) {
        r.hail_size = whole_value(size);
        r.hail = 1;
        if (at[2] == nullptr) return false;
        pos += 2 + plus_fraction_token(r.hail_size, at[2], r.hail_size);
        return true;
    }
    r.hail = 1;
    pos += 1;
    return true;
}

// VIRGA [compass point]
bool isVIRGA(char** at, DecodedReport& r, int& pos) {
    if (!equals(at[0], "VIRGA")) return false;
    r.virga = 1;
    ++pos;
    if (at[1] == nullptr) return false;
    if (is_compass_point(at[1])) {
        set_text(r.virga_dir, at[1]);
        ++pos;
    }
    return true;
}

// ---- The remarks driver ------------------------------------------------------------------

namespace {

// Driver state of one DcdMTRmk call.
struct RemarkScan {
    int pos = 0;                // position in the token list
    int recent_wx_count = 0;    // recent_wx entries stored
    int part_obscur_count = 0;  // partial-obscuration phenomena attached
};

// One step of the chain: offers the current position to one recogniser.
using ChainStep = bool (*)(char** at, DecodedReport& r, RemarkScan& scan);

template <RemarkRecogniser Recognise>
bool offer(char** at, DecodedReport& r, RemarkScan& scan) {
    return Recognise(at, r, scan.pos);
}

// Recent weather keeps the entry count instead of an occurrence count; its
// token is stepped over here once recognised.
bool offer_recent_wx(char** at, DecodedReport& r, RemarkScan& scan) {
    if (!isRecentWX(at, r, scan.recent_wx_count)) return false;
    ++scan.pos;
    return true;
}

// The partial-obscuration count names the body amount entry to complete.
bool offer_part_obscur(char** at, DecodedReport& r, RemarkScan& scan) {
    if (!isPartObscur(at, r, scan.pos, scan.part_obscur_count)) return false;
    ++scan.part_obscur_count;
    return true;
}

// ---- What a repeated group resets -----------------------------------------------------
// A group decoded a second time in one report first has the fields below set
// back to "not reported"; the fields named in a comment keep their values.

template <Flag DecodedReport::*Field>
void reset_flag(DecodedReport& r) {
    r.*Field = 0;
}
template <float DecodedReport::*Field>
void reset_real(DecodedReport& r) {
    r.*Field = UNSET_FLOAT;
}

// tornadic_distance and tornadic_movement_dir keep their values.
void reset_tornadic(DecodedReport& r) {
    clear_text(r.tornadic_type);
    clear_text(r.tornadic_loc);
    clear_text(r.tornadic_dir);
    r.tornadic_begin_hour = r.tornadic_begin_minute = UNSET_INT;
    r.tornadic_end_hour = r.tornadic_end_minute = UNSET_INT;
}
void reset_auto_indicator(DecodedReport& r) { clear_text(r.auto_indicator); }
void reset_peak_wind(DecodedReport& r) {
    r.peak_wind_dir = r.peak_wind_speed = r.peak_wind_hour = r.peak_wind_minute = UNSET_INT;
}
void reset_wind_shift(DecodedReport& r) { r.wind_shift_hour = r.wind_shift_minute = UNSET_INT; }
void reset_variable_vsby(DecodedReport& r) { r.min_vrbl_vsby = r.max_vrbl_vsby = UNSET_FLOAT; }
void reset_vsby_2nd_site(DecodedReport& r) {
    r.vsby_2nd_site = UNSET_FLOAT;
    clear_text(r.vsby_2nd_site_loc);
}
// ltg_ap keeps its value.
void reset_lightning(DecodedReport& r) {
    r.ltg_ocnl = r.ltg_frq = r.ltg_cons = 0;
    r.ltg_cg = r.ltg_ic = r.ltg_cc = r.ltg_ca = 0;
    r.ltg_dsnt = r.ltg_vcy_stn = r.ltg_ovhd = r.ltg_within_5_10 = 0;
    clear_text(r.ltg_dir);
}
void reset_ts_location(DecodedReport& r) {
    clear_text(r.ts_loc);
    clear_text(r.ts_movement);
}
void reset_variable_cig(DecodedReport& r) { r.min_vrbl_cig = r.max_vrbl_cig = UNSET_INT; }
void reset_cig_2nd_site(DecodedReport& r) {
    r.cig_2nd_site = UNSET_INT;
    clear_text(r.cig_2nd_site_loc);
}
void reset_sector_vsby(DecodedReport& r) {
    r.sector_vsby = UNSET_FLOAT;
    clear_text(r.sector_vsby_dir);
}
void reset_hail(DecodedReport& r) {
    r.hail_size = UNSET_FLOAT;
    r.hail = 0;
}
void reset_virga(DecodedReport& r) {
    r.virga = 0;
    clear_text(r.virga_dir);
}
void reset_sfc_obscuration(DecodedReport& r) {
    for (auto& entry : r.sfc_obscuration) clear_text(entry);
    r.sky_obscured_oktas = UNSET_INT;
}
void reset_ceiling(DecodedReport& r) {
    r.cigno = 0;
    r.ceiling = r.estimated_ceiling = UNSET_INT;
}
void reset_vrb_sky(DecodedReport& r) {
    clear_text(r.vrb_sky_below);
    clear_text(r.vrb_sky_above);
    r.vrb_sky_height = UNSET_INT;
}
void reset_obscur_aloft(DecodedReport& r) {
    r.obscur_aloft_height = UNSET_INT;
    clear_text(r.obscur_aloft_phenom);
    clear_text(r.obscur_aloft_sky_cond);
}
void reset_synoptic_clouds(DecodedReport& r) {
    clear_text(r.synoptic_cloud_group);
    r.cloud_low = r.cloud_medium = r.cloud_high = '\0';
}
void reset_snow_increase(DecodedReport& r) { r.snow_increase = r.snow_increase_total = UNSET_INT; }
void reset_snow_depth(DecodedReport& r) {
    clear_text(r.snow_depth_group);
    r.snow_depth = UNSET_INT;
}
void reset_sunshine(DecodedReport& r) {
    r.sunshine_minutes = UNSET_INT;
    r.sun_sensor_out = 0;
}
void reset_tenths(DecodedReport& r) { r.temp_tenths = r.dewpoint_tenths = UNSET_FLOAT; }
void reset_24hr_extremes(DecodedReport& r) { r.max_temp_24hr = r.min_temp_24hr = UNSET_FLOAT; }
void reset_pressure_tendency(DecodedReport& r) {
    r.press_tendency_char = UNSET_INT;
    r.press_tendency_hpa = UNSET_FLOAT;
}
void reset_visno(DecodedReport& r) {
    r.visno = 0;
    clear_text(r.visno_loc);
}
void reset_chino(DecodedReport& r) {
    r.chino = 0;
    clear_text(r.chino_loc);
}
void reset_dvr(DecodedReport& r) {
    r.dvr.vrbl_vis_range = r.dvr.below_min = r.dvr.above_max = 0;
    r.dvr.vis_range = r.dvr.max_vis_range = r.dvr.min_vis_range = UNSET_INT;
}

// ---- The chain ---------------------------------------------------------------------------

// The characters that a token must begin with for a row to take it: the
// first test of each recogniser, which has no effect when it fails.
using FirstChars = std::array<bool, UCHAR_MAX + 1>;

consteval FirstChars chars(std::string_view list) {
    FirstChars first{};
    for (const char c : list) first[static_cast<unsigned char>(c)] = true;
    return first;
}
// Recent weather: the first characters of the table's entries.
constexpr FirstChars RECENT_WX_FIRST = [] {
    FirstChars first{};
    for (const RecentWxEntry& entry : RECENT_WX.entry) first[static_cast<unsigned char>(entry.text[0])] = true;
    return first;
}();
// Obscuration aloft: the first characters of the obscuring codes.
constexpr FirstChars OBSCURING_FIRST = [] {
    FirstChars first{};
    for (const char* code : OBSCURING_WX_CODES) first[static_cast<unsigned char>(code[0])] = true;
    return first;
}();

// A chain row: the recogniser, the characters its token begins with, and
// what its second and later occurrence in a report resets.  Rows without a
// reset keep no occurrence count.
struct RemarkRow {
    ChainStep offer;
    FirstChars first;
    void (*reset_on_repeat)(DecodedReport&);
};

// The chain, in the order in which a position is offered.
constexpr RemarkRow REMARK_CHAIN[] = {
    {offer<isTornadicActiv>, chars("TWF"), reset_tornadic},
    {offer<isA0indicator>, chars("A"), reset_auto_indicator},
    {offer<isPeakWind>, chars("P"), reset_peak_wind},
    {offer<isWindShift>, chars("W"), reset_wind_shift},
    {offer<isTowerVsby>, chars("T"), reset_real<&DecodedReport::tower_vsby>},
    {offer<isSurfaceVsby>, chars("S"), reset_real<&DecodedReport::surface_vsby>},
    {offer<isVariableVsby>, chars("V"), reset_variable_vsby},
    {offer<isVsby2ndSite>, chars("V"), reset_vsby_2nd_site},
    {offer<isLTGfreq>, chars("LV"), reset_lightning},
    {offer<isTS_LOC>, chars("T"), reset_ts_location},
    {offer_recent_wx, RECENT_WX_FIRST, nullptr},
    {offer<isVariableCIG>, chars("C"), reset_variable_cig},
    {offer<isCIG2ndSite>, chars("C"), reset_cig_2nd_site},
    {offer<isPRESFR>, chars("P"), reset_flag<&DecodedReport::presfr>},
    {offer<isPRESRR>, chars("P"), reset_flag<&DecodedReport::presrr>},
    {offer<isSLP>, chars("S"), reset_real<&DecodedReport::slp_hpa>},  // slpno keeps its value
    {offer_part_obscur, chars("BFS"), nullptr},
    {offer<isSectorVsby>, chars("V"), reset_sector_vsby},
    {offer<isGR>, chars("G"), reset_hail},
    {offer<isVIRGA>, chars("V"), reset_virga},
    {offer<isSfcObscuration>, chars("-"), reset_sfc_obscuration},
    {offer<isCeiling>, chars("C"), reset_ceiling},
    {offer<isVrbSky>, chars("BFOS"), reset_vrb_sky},
    {offer<isObscurAloft>, OBSCURING_FIRST, reset_obscur_aloft},
    {offer<isNOSPECI>, chars("N"), reset_flag<&DecodedReport::nospeci>},
    {offer<isLAST>, chars("L"), reset_flag<&DecodedReport::last>},
    {offer<isSynopClouds>, chars("8"), reset_synoptic_clouds},
    {offer<isSNINCR>, chars("S"), reset_snow_increase},
    {offer<isSnowDepth>, chars("4"), reset_snow_depth},
    {offer<isWaterEquivSnow>, chars("9"), reset_real<&DecodedReport::water_equiv_snow>},
    {offer<isSunshineDur>, chars("9"), reset_sunshine},
    {offer<isHourlyPrecip>, chars("P"), reset_real<&DecodedReport::precip_hourly>},
    {offer<isP6Precip>, chars("6"), reset_real<&DecodedReport::precip_3_6hr>},  // the indeterminate flag keeps its value
    {offer<isP24Precip>, chars("7"), reset_real<&DecodedReport::precip_24hr>},  // likewise
    {offer<isTTdTenths>, chars("T"), reset_tenths},
    {offer<isMaxTemp>, chars("1"), reset_real<&DecodedReport::max_temp>},
    {offer<isMinTemp>, chars("2"), reset_real<&DecodedReport::min_temp>},
    {offer<isT24MaxMinTemp>, chars("4"), reset_24hr_extremes},
    {offer<isPtendency>, chars("5"), reset_pressure_tendency},
    {offer<isPWINO>, chars("P"), reset_flag<&DecodedReport::pwino>},
    {offer<isFZRANO>, chars("F"), reset_flag<&DecodedReport::fzrano>},
    {offer<isTSNO>, chars("T"), reset_flag<&DecodedReport::tsno>},
    {offer<isDollarSign>, chars("$"), reset_flag<&DecodedReport::dollar_sign>},
    {offer<isRVRNO>, chars("R"), reset_flag<&DecodedReport::rvrno>},
    {offer<isPNO>, chars("P"), reset_flag<&DecodedReport::pno>},
    {offer<isVISNO>, chars("V"), reset_visno},
    {offer<isCHINO>, chars("C"), reset_chino},
    {offer<isDVR>, chars("D"), reset_dvr},
    {offer<isQFE>, chars("Q"), nullptr},
};
static_assert(std::size(REMARK_CHAIN) == 49);

// Bit k of ROWS_BY_FIRST[c]: row k can take a token that begins with c.  A
// remark token is offered only to those rows (in chain order) instead of to
// all of its rows, most of which would turn it down by its first character
// (bench_remarks).
constexpr std::uint64_t EVERY_ROW = (std::uint64_t{1} << std::size(REMARK_CHAIN)) - 1;
constexpr auto ROWS_BY_FIRST = [] {
    std::array<std::uint64_t, UCHAR_MAX + 1> rows{};
    for (std::size_t k = 0; k < std::size(REMARK_CHAIN); ++k) {
        for (std::size_t c = 0; c < rows.size(); ++c) {
            if (REMARK_CHAIN[k].first[c]) rows[c] |= std::uint64_t{1} << k;
        }
    }
    return rows;
}();

// The rows that can take the token at the position; every row for the end of
// the list or an empty token, which no first character rules out.
std::uint64_t rows_for(const char* token, bool every_row) {
    if (every_row || token == nullptr || token[0] == '\0') return EVERY_ROW;
    return ROWS_BY_FIRST[static_cast<unsigned char>(token[0])];
}

// Whether the recogniser of a row, having taken its token, also took the
// one before it, which the driver had passed over: the frequency word of
// lightning ("OCNL LTGIC"), the phenomenon of a partial obscuration
// ("FG FEW000").
bool reads_token_before(ChainStep offer, const char* before) {
    if (offer == offer_part_obscur) return true;
    if (offer == &::offer<isLTGfreq>) return equals(before, "OCNL") || equals(before, "FRQ") || equals(before, "CONS");
    return false;
}

void decode_remarks(char** tokens, DecodedReport& record, bool every_row, std::vector<int>* skipped) {
    if (tokens == nullptr) return;
    int rmk = 0;
    while (tokens[rmk] != nullptr && !equals(tokens[rmk], "RMK")) ++rmk;
    if (tokens[rmk] == nullptr) return;

    RemarkScan scan;
    scan.pos = rmk + 1;
    int occurrences[std::size(REMARK_CHAIN)] = {};
    while (tokens[scan.pos] != nullptr) {
        isRADAT(tokens + scan.pos, scan.pos);
        bool recognised = false;
        for (std::size_t row = 0; !recognised; ++row) {
            // Each step reads the position as the earlier steps left it, so
            // the rows due are those for the token there now, from `row` on.
            const std::uint64_t due = rows_for(tokens[scan.pos], every_row) & (EVERY_ROW << row);
            if (due == 0) break;
            row = static_cast<std::size_t>(std::countr_zero(due));
            const int at = scan.pos;
            recognised = REMARK_CHAIN[row].offer(tokens + scan.pos, record, scan);
            if (recognised && skipped != nullptr && !skipped->empty() && skipped->back() == at - 1 &&
                reads_token_before(REMARK_CHAIN[row].offer, tokens[at - 1])) {
                skipped->pop_back();
            }
            if (recognised && REMARK_CHAIN[row].reset_on_repeat != nullptr && ++occurrences[row] >= 2) {
                REMARK_CHAIN[row].reset_on_repeat(record);
            }
        }
        if (!recognised && tokens[scan.pos] != nullptr) {
            if (skipped != nullptr) skipped->push_back(scan.pos);
            ++scan.pos;
        }
    }
}

}  // namespace

void DcdMTRmk(char** tokens, DecodedReport& record, std::vector<int>* skipped) {
    decode_remarks(tokens, record, false, skipped);
}

void DcdMTRmkEveryRow(char** tokens, DecodedReport& record, std::vector<int>* skipped) {
    decode_remarks(tokens, record, true, skipped);
}

bool remark_shortcut_agrees(char** tokens) {
    static const DecodedReport start = [] {
        DecodedReport r;
        // Padding included: the records are compared whole.
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        InitDcdMETAR(r);
        set_text(r.part_obscur_amt[0], "FEW///");
        set_text(r.part_obscur_amt[1], "SCT000");
        return r;
    }();
    DecodedReport shortcut;
    DecodedReport every;
    std::memcpy(&shortcut, &start, sizeof start);
    std::memcpy(&every, &start, sizeof start);
    std::vector<int> shortcut_skipped;
    std::vector<int> every_skipped;
    DcdMTRmk(tokens, shortcut, &shortcut_skipped);
    DcdMTRmkEveryRow(tokens, every, &every_skipped);
    return std::memcmp(&shortcut, &every, sizeof shortcut) == 0 && shortcut_skipped == every_skipped;
}
