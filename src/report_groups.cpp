/*
 * Parses single tokens of a METAR (wind, visibility, present and recent weather, cloud layers,
 * runway visual range, runway state, wind shear, sea and colour states, trends, temperatures,
 * station pressure and rainfall) into fixed-size structures. Each parser takes a NUL-terminated
 * token, or a position in a null-terminated token array together with a count of tokens used. Most
 * parsers fill a fresh local value and assign it only on success, so a failed parse leaves the
 * caller's value as it was. trend_time and conditions_group instead read and update the caller's
 * object in place. conditions_group tries the body parsers in a fixed order, and within_ranges
 * runs the wind, cloud and RVR parsers again to check value ranges.
 */
#include "report_groups.hpp"

#include <array>
#include <cmath>
#include <cstring>

#include "stspack2.hpp"
#include "value_ranges.hpp"

// Compass points in the order of their codes (1 to 8).
const char* const COMPASS_POINTS[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// The code is the point's position plus one, so "SE" gives 4. Anything else, including lower case
// or an empty text, gives 0.
int compass_code(std::string_view text) {
    for (int i = 0; i < 8; ++i) {
        if (text == COMPASS_POINTS[i]) return i + 1;
    }
    return 0;
}

namespace {

bool digit(char c) { return ascii_isdigit(static_cast<unsigned char>(c)); }
bool letter(char c) { return c >= 'A' && c <= 'Z'; }

// The n characters at text are digits (n >= 1).
bool digits(std::string_view text, std::size_t at, std::size_t n) {
    // A range past the end, or an empty one, fails, so number can then read the same characters
    // without bounds checks.
    if (at + n > text.size() || n == 0) return false;
    return all_digits(text.substr(at, n));
}

// The whole number of n digits at text (tested before).
int number(std::string_view text, std::size_t at, std::size_t n) {
    int v = 0;
    // No overflow check: each call in this file reads at most four digits.
    for (std::size_t i = 0; i < n; ++i) v = v * 10 + (text[at + i] - '0');
    return v;
}

// The n characters at text are slashes.
bool slashes(std::string_view text, std::size_t at, std::size_t n) {
    if (at + n > text.size()) return false;
    // Note that n == 0 counts as all slashes.
    return text.substr(at, n).find_first_not_of('/') == std::string_view::npos;
}

// A text of a group copied into a fixed field, cut to its capacity.
template <std::size_t N>
void copy_code(char (&field)[N], std::string_view text) {
    // A text as long as the field fills it with no NUL: "TCU" in a three-byte field leaves no
    // terminator. A shorter text is padded with NULs.
    const std::size_t n = text.size() < N ? text.size() : N;
    std::memcpy(field, text.data(), n);
    if (n < N) std::memset(field + n, 0, N - n);
}

}  // namespace

// ---- Wind ---------------------------------------------------------------------------

std::string_view speed_unit_code(SpeedUnit unit) {
    switch (unit) {
        case SpeedUnit::Knots: return "KT";
        case SpeedUnit::MetresPerSecond: return "MPS";
        case SpeedUnit::KilometresPerHour: return "KMH";
        // None, or any other value, gives an empty code.
        default: return "";
    }
}

// Knots in one metre per second (3600 / 1852, to the digits the report's
// users convert with) and in one kilometre per hour (1000 / 1852).
constexpr double KNOTS_PER_MPS = 1.943844;
// 10 MPS is 19.44 kt; 36 KMH is 19.44 kt as well.
constexpr double KNOTS_PER_KMH = 0.539957;
// Statute miles per hour in one metre per second (3600 / 1609.344) and in
// one kilometre per hour (1000 / 1609.344).
constexpr double MPH_PER_MPS = 2.236936;
constexpr double MPH_PER_KMH = 0.621371;

double speed_knots(int speed, SpeedUnit unit) {
    switch (unit) {
        case SpeedUnit::MetresPerSecond: return speed * KNOTS_PER_MPS;
        case SpeedUnit::KilometresPerHour: return speed * KNOTS_PER_KMH;
        default: return speed;
    }
}

int whole_knots(int speed, SpeedUnit unit) {
    // Knots and None come back unchanged. Other units are rounded to the nearest knot, halves away
    // from zero: 5 MPS is 9.72, which gives 10.
    if (unit == SpeedUnit::Knots || unit == SpeedUnit::None) return speed;
    return static_cast<int>(std::lround(speed_knots(speed, unit)));
}

double speed_mph(int speed, SpeedUnit unit) {
    switch (unit) {
        case SpeedUnit::MetresPerSecond: return speed * MPH_PER_MPS;
        case SpeedUnit::KilometresPerHour: return speed * MPH_PER_KMH;
        // Knots, None and any other value convert through kt2mi.
        default: return static_cast<double>(kt2mi(static_cast<float>(speed)));
    }
}

bool plausible(const Wind& wind) {
    using namespace value_ranges;
    const ValueRange speeds = wind.unit == SpeedUnit::MetresPerSecond     ? WIND_SPEED_MPS
                              : wind.unit == SpeedUnit::KilometresPerHour ? WIND_SPEED_KMH
                                                                          : WIND_SPEED_KT;
    // An unset part always fits; only the parts that were reported are checked against their
    // ranges.
    auto fits = [](std::int16_t value, ValueRange range) { return value == UNSET_SHORT || in_range(value, range); };
    return fits(wind.direction_deg, WIND_DIRECTION_DEG) && fits(wind.speed, speeds) && fits(wind.gust, speeds);
}

bool wind_group(const char* token, Wind& wind) {
    if (token == nullptr) return false;
    std::string_view t(token);
    SpeedUnit unit = SpeedUnit::None;
    // A unit suffix is required and is removed before the rest is read: "22012G25KT" leaves
    // "22012G25".
    if (t.ends_with("KT")) {
        unit = SpeedUnit::Knots;
        t.remove_suffix(2);
    } else if (t.ends_with("MPS")) {
        unit = SpeedUnit::MetresPerSecond;
        t.remove_suffix(3);
    } else if (t.ends_with("KMH")) {
        unit = SpeedUnit::KilometresPerHour;
        t.remove_suffix(3);
    } else {
        return false;
    }
    // At least three direction characters and two of speed must remain.
    if (t.size() < 5) return false;
    const std::string_view direction = t.substr(0, 3);
    const bool variable = direction == "VRB";
    // The direction may be VRB, "///" or three digits. Its value is not range-checked here;
    // plausible does that.
    if (!variable && !slashes(direction, 0, 3) && !digits(direction, 0, 3)) return false;
    const std::string_view rest = t.substr(3);
    const std::size_t g = rest.find('G');
    // The speed runs up to 'G' or the end, and the gust is whatever follows 'G'. A 'G' with no
    // gust digits fails the test below.
    const std::string_view speed = rest.substr(0, g);
    const std::string_view gust = g == std::string_view::npos ? std::string_view() : rest.substr(g + 1);
    const bool speed_slashes = speed == "//";
    if (!speed_slashes && !((speed.size() == 2 || speed.size() == 3) && digits(speed, 0, speed.size()))) return false;
    if (g != std::string_view::npos && !((gust.size() == 2 || gust.size() == 3) && digits(gust, 0, gust.size())))
        return false;
    // A "//" speed is allowed only with a numeric or "///" direction and no gust.
    if (speed_slashes && (variable || !gust.empty())) return false;
    // The variable-direction forms of the knots group: not a two-digit gust
    // after a three-digit speed.
    if (variable && speed.size() == 3 && gust.size() == 2) return false;
    Wind w;
    w.unit = unit;
    w.variable = variable ? 1 : 0;
    // A VRB or "///" direction leaves direction_deg unset.
    if (digits(direction, 0, 3)) w.direction_deg = static_cast<std::int16_t>(number(direction, 0, 3));
    if (!speed_slashes) w.speed = static_cast<std::int16_t>(number(speed, 0, speed.size()));
    if (!gust.empty()) w.gust = static_cast<std::int16_t>(number(gust, 0, gust.size()));
    // "22012G25KT" gives direction 220, speed 12, gust 25, in knots.
    wind = w;
    return true;
}

bool cloud_location(const char* token, CloudLocation& location) {
    if (token == nullptr) return false;
    std::string_view t(token);
    CloudLocation c;
    // Only CB or TCU followed by '/' starts a location; the points follow, separated by slashes.
    if (t.starts_with("CB/")) {
        copy_code(c.cloud_type, "CB");
        t.remove_prefix(3);
    } else if (t.starts_with("TCU/")) {
        copy_code(c.cloud_type, "TCU");
        t.remove_prefix(4);
    } else {
        return false;
    }
    while (!t.empty()) {
        const std::size_t slash = t.find('/');
        const int code = compass_code(t.substr(0, slash));
        if (code == 0) return false;
        // Each point sets bit code - 1: "CB/N/SE" sets bits 0 and 3, which gives 9. A repeated
        // point only sets its bit again.
        c.directions = static_cast<std::uint8_t>(c.directions | (1u << (code - 1)));
        t = slash == std::string_view::npos ? std::string_view() : t.substr(slash + 1);
        // A trailing slash, as in "CB/N/", rejects the token.
        if (slash != std::string_view::npos && t.empty()) return false;
    }
    // "CB/" alone leaves no directions and is rejected.
    if (c.directions == 0) return false;
    location = c;
    return true;
}

bool place_wind(const char* token, PlaceWind& wind) {
    // Nine characters means two for the place and seven for the shortest wind group ("12010KT").
    if (token == nullptr || std::strlen(token) < 9) return false;
    const bool runway = digit(token[0]) && digit(token[1]);
    const bool code = letter(token[0]) && letter(token[1]);
    PlaceWind p;
    // The place is two digits (a runway) or two capital letters. The wind after it must start with
    // a three-digit direction, so VRB and "///" are refused here.
    if ((!runway && !code) || !wind_group(token + 2, p.wind) || !digits(token + 2, 0, 3)) return false;
    // The two place characters are copied as they stand.
    std::memcpy(p.place, token, 2);
    wind = p;
    return true;
}

// ---- Visibility ---------------------------------------------------------------------

bool on_visibility_scale(int v) {
    // 9999 is tested first. 750 is on the international scale (a multiple of 50 up to 800). 7500
    // is only on the older scale (a multiple of 500 from 3000). 1250 is on neither.
    if (v == 9999) return true;
    if (v < 0 || v > 9999) return false;
    // The international scale.
    if ((v <= 800 && v % 50 == 0) || (v >= 800 && v <= 5000 && v % 100 == 0) ||
        (v >= 5000 && v <= 9000 && v % 1000 == 0) || v == 9999)
        return true;
    // The older scale of the body decoder.
    return (v >= 50 && v <= 500 && v % 50 == 0) || (v >= 500 && v <= 3000 && v % 100 == 0) ||
           (v >= 3000 && v <= 9999 && v % 500 == 0);
}

namespace {

// Miles written n, n/d or a mixed value's parts, before "SM": the value,
// exact for the fractions a report writes (halves to sixteenths).
bool statute_miles(std::string_view text, float& miles) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        // Whole miles are one to four digits.
        if (text.empty() || text.size() > 4 || !digits(text, 0, text.size())) return false;
        miles = static_cast<float>(number(text, 0, text.size()));
        return true;
    }
    const std::size_t dn = text.size() - slash - 1;
    // Numerator and denominator each have one or two digits: "1/4" and "15/16" pass, "123/4" does
    // not.
    if (slash == 0 || slash > 2 || dn == 0 || dn > 2) return false;
    if (!digits(text, 0, slash) || !digits(text, slash + 1, dn)) return false;
    const int denominator = number(text, slash + 1, dn);
    if (denominator == 0) return false;
    // "3/4" gives 0.75, computed in double and then narrowed to float.
    miles = static_cast<float>(static_cast<double>(number(text, 0, slash)) / denominator);
    return true;
}

}  // namespace

bool visibility_group(char* const* position, Visibility& visibility, int& used) {
    if (position == nullptr || position[0] == nullptr) return false;
    const std::string_view t(position[0]);
    Visibility v;
    used = 1;
    // Bounded metres are 'P' or 'M' before four digits, as in "P6000" or "M0050".
    const bool bounded = t.size() >= 5 && (t[0] == 'P' || t[0] == 'M') && digits(t, 1, 4);
    if (bounded || (t.size() >= 4 && digits(t, 0, 4))) {
        // Metres, with a compass point or "NDV" after them.
        const std::size_t at = bounded ? 1 : 0;
        const int metres = number(t, at, 4);
        const std::string_view suffix = t.substr(at + 4);
        // The metre value must be on one of the two scales, or the token is not a visibility.
        if (!on_visibility_scale(metres)) return false;
        if (suffix == "NDV") {
            v.ndv = 1;
        } else if (!suffix.empty()) {
            // The suffix may be a compass point: "2000SW" gives direction 6. Any other suffix
            // rejects the token.
            v.direction = static_cast<std::uint8_t>(compass_code(suffix));
            if (v.direction == 0) return false;
        }
        v.unit = DistanceUnit::Metres;
        v.value = static_cast<float>(metres);
        if (bounded) {
            v.bound = t[0] == 'P' ? Bound::MoreThan : Bound::LessThan;
        } else if (metres == 9999) {
            // An unprefixed 9999 is stored with the bound AtLeast.
            v.bound = Bound::AtLeast;
        }
        visibility = v;
        return true;
    }
    // "////" is a visibility not observed: metres, with no value set.
    if (t == "////" || t == "////NDV") {
        v.unit = DistanceUnit::Metres;
        v.ndv = t.size() > 4 ? 1 : 0;
        visibility = v;
        return true;
    }
    if (t.ends_with("KM")) {
        const std::string_view n = t.substr(0, t.size() - 2);
        // Kilometres are one to three digits before "KM", as in "10KM".
        if (n.empty() || n.size() > 3 || !digits(n, 0, n.size())) return false;
        v.unit = DistanceUnit::Kilometres;
        v.value = static_cast<float>(number(n, 0, n.size()));
        visibility = v;
        return true;
    }
    v.unit = DistanceUnit::StatuteMiles;
    if (t.ends_with("SM")) {
        std::string_view n = t.substr(0, t.size() - 2);
        // "////SM" is a miles visibility with no value.
        if (n == "////") {
            visibility = v;
            return true;
        }
        if (!n.empty() && n[0] == 'P') {
            v.bound = Bound::MoreThan;
            n.remove_prefix(1);
        } else if (!n.empty() && (n[0] == 'M' || n[0] == '<')) {
            v.bound = Bound::LessThan;
            n.remove_prefix(1);
        }
        float miles = 0.0f;
        if (!statute_miles(n, miles)) return false;
        v.value = miles;
        visibility = v;
        return true;
    }
    // Whole miles, and the fraction in the next token.
    if (t.size() <= 2 && digits(t, 0, t.size()) && position[1] != nullptr) {
        const std::string_view next(position[1]);
        // When the next token is not a fraction in miles, the whole group fails, even though the
        // digits alone looked valid.
        if (!next.ends_with("SM") || next.find('/') == std::string_view::npos) return false;
        float fraction = 0.0f;
        if (!statute_miles(next.substr(0, next.size() - 2), fraction) || fraction >= 1.0f) return false;
        v.value = static_cast<float>(number(t, 0, t.size())) + fraction;
        visibility = v;
        used = 2;
        return true;
    }
    return false;
}

// ---- Weather ------------------------------------------------------------------------

namespace {

constexpr const char* DESCRIPTORS[] = {"MI", "PR", "BC", "DR", "BL", "SH", "TS", "FZ"};
constexpr const char* PHENOMENA[] = {"DZ", "RA", "SN", "SG", "IC", "PL", "GR", "GS", "UP", "PE", "BR", "FG",
                                     "FU", "VA", "DU", "SA", "HZ", "PY", "PO", "SQ", "FC", "SS", "DS"};

// What a two-letter weather code is, by its letters: one look-up instead of
// a comparison with each of the 31 codes for every weather token.
enum : std::uint8_t { NOT_WEATHER, DESCRIPTOR, PHENOMENON };
constexpr auto WEATHER_CODES = [] {
    std::array<std::uint8_t, 26 * 26> kind{};
    // A code's slot is first letter * 26 + second letter: "SH" is 18 * 26 + 7 = 475.
    for (const char* d : DESCRIPTORS) kind[(d[0] - 'A') * 26 + (d[1] - 'A')] = DESCRIPTOR;
    // No code is in both lists, so phenomena never overwrite descriptors.
    for (const char* p : PHENOMENA) kind[(p[0] - 'A') * 26 + (p[1] - 'A')] = PHENOMENON;
    return kind;
}();

// The kind of the two-letter code at the start of text (of two characters
// at least).
std::uint8_t code_kind(std::string_view two) {
    const unsigned a = static_cast<unsigned char>(two[0]) - 'A';
    const unsigned b = static_cast<unsigned char>(two[1]) - 'A';
    // The subtraction is unsigned, so a character below 'A' wraps to a huge value. One comparison
    // therefore rejects both sides of A to Z, lower case included.
    if (a >= 26 || b >= 26) return NOT_WEATHER;
    return WEATHER_CODES[a * 26 + b];
}

}  // namespace

// out needs room for RE, an intensity, VC, a descriptor, two characters per phenomenon, and the
// NUL.
std::size_t weather_code(const WeatherGroup& g, char* out) {
    std::size_t n = 0;
    if (g.recent) {
        out[n++] = 'R';
        out[n++] = 'E';
    }
    if (g.intensity != '\0') out[n++] = g.intensity;
    if (g.vicinity) {
        out[n++] = 'V';
        out[n++] = 'C';
    }
    if (g.descriptor[0] != '\0') {
        out[n++] = g.descriptor[0];
        out[n++] = g.descriptor[1];
    }
    for (int i = 0; i < g.count; ++i) {
        out[n++] = g.phenomena[i][0];
        out[n++] = g.phenomena[i][1];
    }
    out[n] = '\0';
    return n;
}

bool weather_group(const char* token, WeatherGroup& group, bool recent) {
    if (token == nullptr) return false;
    const char* t = token;
    WeatherGroup g;
    if (recent) {
        // Recent weather must start with "RE", and no intensity may follow it (see the !recent
        // test below).
        if (t[0] != 'R' || t[1] != 'E') return false;
        t += 2;
        g.recent = 1;
    }
    // "//" alone, after "RE" for recent weather, is weather not observed. It is stored as one
    // phenomenon "//".
    if (t[0] == '/' && t[1] == '/' && t[2] == '\0') {
        g.phenomena[0][0] = g.phenomena[0][1] = '/';
        g.count = 1;
        group = g;
        return true;
    }
    if (!recent && (t[0] == '-' || t[0] == '+')) g.intensity = *t++;
    if (t[0] == 'V' && t[1] == 'C') {
        g.vicinity = 1;
        t += 2;
    }
    // A text that ends early differs from every code at its NUL.
    if (t[0] != '\0' && code_kind(std::string_view(t, 2)) == DESCRIPTOR) {
        g.descriptor[0] = t[0];
        g.descriptor[1] = t[1];
        t += 2;
    }
    // "-SHRASN" gives intensity '-', descriptor SH, and phenomena RA and SN, given room for two.
    while (t[0] != '\0' && g.count < WeatherGroup::MAX_PHENOMENA && code_kind(std::string_view(t, 2)) == PHENOMENON) {
        g.phenomena[g.count][0] = t[0];
        g.phenomena[g.count][1] = t[1];
        ++g.count;
        t += 2;
    }
    // Leftover characters, such as an unknown code or more phenomena than fit, reject the token,
    // as does a group that g.reported() does not accept.
    if (t[0] != '\0' || !g.reported()) return false;
    group = g;
    return true;
}

// ---- Clouds -------------------------------------------------------------------------

int layer_height_ft(const CloudLayer& layer) {
    // An unset coded height gives UNSET_INT. Otherwise the code is in hundreds of feet: 035 is
    // 3500 ft.
    if (layer.height_code == UNSET_SHORT) return UNSET_INT;
    // The coded height 999 stands for 30000 feet, as in the body's layers.
    return layer.height_code == 999 ? 30000 : layer.height_code * 100;
}

namespace {

constexpr const char* GENERA[] = {"CU", "SC", "AC", "AS", "NS", "ST", "CI", "CS", "CC", "CB", "TCU"};

// The cover of n oktas.
const char* cover_of_oktas(int n) {
    // One or two oktas is FEW, three or four SCT, five to seven BKN, and eight OVC. The parser
    // only passes 1 to 8.
    if (n <= 2) return "FEW";
    if (n <= 4) return "SCT";
    if (n <= 7) return "BKN";
    return "OVC";
}

}  // namespace

bool cloud_layer(const char* token, CloudLayer& layer) {
    if (token == nullptr) return false;
    const std::string_view t(token);
    CloudLayer c;
    // Covers with no layer keep the code as their cover and no height.
    if (t == "NSC" || t == "NCD" || t == "CLR" || t == "SKC") {
        copy_code(c.cover, t);
        layer = c;
        return true;
    }
    // Vertical visibility: "VV003" gives height code 3 (300 ft); "VV///" gives the cover only.
    if (t.size() == 5 && t.starts_with("VV")) {
        if (digits(t, 2, 3)) {
            c.height_code = static_cast<std::int16_t>(number(t, 2, 3));
        } else if (!slashes(t, 2, 3)) {
            return false;
        }
        copy_code(c.cover, "VV");
        layer = c;
        return true;
    }
    // A leading digit from 1 to 8 commits the token to the oktas form. No genus matching means
    // failure; no other form is tried.
    if (t.size() >= 6 && digit(t[0]) && t[0] != '0' && t[0] != '9') {
        // Oktas of a genus and the height: "5SC021".
        for (const char* genus : GENERA) {
            const std::size_t n = std::strlen(genus);
            // The token must be exactly digit, genus and three digits. Both CC and CB are two
            // letters, and "TCU" is tried last.
            if (t.substr(1, n) != genus || t.size() != 1 + n + 3 || !digits(t, 1 + n, 3)) continue;
            c.oktas = static_cast<std::uint8_t>(t[0] - '0');
            copy_code(c.cover, cover_of_oktas(c.oktas));
            copy_code(c.cloud_type, genus);
            c.height_code = static_cast<std::int16_t>(number(t, 1 + n, 3));
            layer = c;
            return true;
        }
        return false;
    }
    // The only token shorter than five characters accepted here is "///".
    if (t.size() < 5) {
        if (t == "///") {
            copy_code(c.cover, t);
            layer = c;
            return true;
        }
        return false;
    }
    const std::string_view cover = t.substr(0, 3);
    // The cover must be FEW, SCT, BKN, OVC or "///" (cover not observed).
    if (cover != "FEW" && cover != "SCT" && cover != "BKN" && cover != "OVC" && cover != "///") return false;
    copy_code(c.cover, cover);
    std::string_view rest = t.substr(3);
    if (cover == "///" && (rest == "CB" || rest == "TCU")) {
        // A cloud type with neither cover nor height: "///CB".
        copy_code(c.cloud_type, rest);
        layer = c;
        return true;
    }
    // The height is three digits or "///": "BKN035CB" gives height 35 and type "CB".
    if (digits(rest, 0, 3)) {
        c.height_code = static_cast<std::int16_t>(number(rest, 0, 3));
    } else if (!slashes(rest, 0, 3)) {
        return false;
    }
    rest.remove_prefix(3);
    // The cloud type, or what the body's layers keep after the height (at
    // most three characters).
    copy_code(c.cloud_type, rest);
    layer = c;
    return true;
}

// ---- Runway visual range ------------------------------------------------------------

namespace {

// "Rdd" and up to two letters, then "/": the runway into `runway`, and the
// position after the "/".
bool runway_prefix(std::string_view t, char (&runway)[5], std::size_t& after) {
    // 'R' and two digits, then up to two letters ("R27L/"), then '/'.
    if (t.size() < 4 || t[0] != 'R' || !digits(t, 1, 2)) return false;
    std::size_t i = 3;
    while (i < t.size() && i < 5 && letter(t[i])) ++i;
    if (i >= t.size() || t[i] != '/') return false;
    // The runway is stored without its 'R': "27L".
    copy_code(runway, t.substr(1, i - 1));
    after = i + 1;
    return true;
}

// [P|M] and three or four digits at t[at]: the value and its bound.
bool range_value(std::string_view t, std::size_t& at, std::int16_t& value, Bound& bound) {
    bound = Bound::None;
    if (at < t.size() && (t[at] == 'P' || t[at] == 'M')) {
        bound = t[at] == 'P' ? Bound::MoreThan : Bound::LessThan;
        ++at;
    }
    std::size_t n = 0;
    while (at + n < t.size() && n < 5 && digit(t[at + n])) ++n;
    if (n < 3 || n > 4) return false;
    value = static_cast<std::int16_t>(number(t, at, n));
    at += n;
    return true;
}

}  // namespace

bool runway_visual_range(const char* token, RunwayVisualRange& range) {
    if (token == nullptr) return false;
    const std::string_view t(token);
    RunwayVisualRange r;
    std::size_t at = 0;
    if (!runway_prefix(t, r.runway, at)) return false;
    // "R27L/////" is a range not observed: the runway only.
    if (t.substr(at) == "////") {
        range = r;
        return true;
    }
    if (!range_value(t, at, r.value, r.bound)) return false;
    // 'V' introduces a maximum, with its own P/M bound.
    if (at < t.size() && t[at] == 'V') {
        ++at;
        if (!range_value(t, at, r.max_value, r.max_bound)) return false;
    }
    // An "FT" unit may be followed by '/', then one tendency letter. Anything left over rejects
    // the token: "R27L/P1500N" gives runway 27L, more than 1500, no change.
    if (t.substr(at).starts_with("FT")) {
        r.feet = 1;
        at += 2;
        if (at < t.size() && t[at] == '/') ++at;
    }
    if (at < t.size()) {
        switch (t[at]) {
            case 'U': r.tendency = Tendency::Up; break;
            case 'D': r.tendency = Tendency::Down; break;
            case 'N': r.tendency = Tendency::NoChange; break;
            default: return false;
        }
        ++at;
    }
    if (at != t.size()) return false;
    range = r;
    return true;
}

// ---- Runway state -------------------------------------------------------------------

int runway_depth_mm(int code) {
    // Codes 0 to 90 are millimetres. Codes 92 to 98 step by 50, so 95 gives 250 mm. Other codes,
    // 255 included, give -1.
    if (code >= 0 && code <= 90) return code;
    if (code >= 92 && code <= 98) return (code - 90) * 50;
    return -1;
}

namespace {

// A code digit, or 255 for "/".
bool state_digit(char c, std::uint8_t& code) {
    if (c == '/') {
        // 255 marks a digit reported as '/'.
        code = 255;
        return true;
    }
    if (!digit(c)) return false;
    code = static_cast<std::uint8_t>(c - '0');
    return true;
}
// Two code digits, or 255 for "//".
bool state_pair(std::string_view t, std::size_t at, std::uint8_t& code) {
    if (slashes(t, at, 2)) {
        code = 255;
        return true;
    }
    if (!digits(t, at, 2)) return false;
    code = static_cast<std::uint8_t>(number(t, at, 2));
    return true;
}

// DEddBB or "CLRD"BB: the six characters of a state after its runway.
bool state_body(std::string_view t, RunwayState& s) {
    if (t.size() != 6) return false;
    // CLRD sets only the braking code; deposit, extent and depth stay unset.
    if (t.starts_with("CLRD")) {
        s.cleared = 1;
        return state_pair(t, 4, s.braking);
    }
    // "290250" gives deposit 2, extent 9, depth 2 and braking 50.
    return state_digit(t[0], s.deposit) && state_digit(t[1], s.extent) && state_pair(t, 2, s.depth) &&
           state_pair(t, 4, s.braking);
}

}  // namespace

bool runway_state(const char* token, RunwayState& state) {
    if (token == nullptr) return false;
    const std::string_view t(token);
    RunwayState s;
    s.present = 1;
    // SNOCLO means a snow closure, with no runway.
    if (t == "SNOCLO" || t == "R/SNOCLO") {
        s.snow_closed = 1;
        state = s;
        return true;
    }
    // "R/" and a six-character body: a state with no runway designator.
    if (t.starts_with("R/") && state_body(t.substr(2), s)) {
        state = s;
        return true;
    }
    std::size_t at = 0;
    // The "R27L/290250" form, or "R27L/SNOCLO".
    if (runway_prefix(t, s.runway, at)) {
        const std::string_view rest = t.substr(at);
        if (rest == "SNOCLO") {
            s.snow_closed = 1;
        } else if (!state_body(rest, s)) {
            return false;
        }
        state = s;
        return true;
    }
    // The older form: two digits of the runway and the state.
    if (t.size() != 8 || !digits(t, 0, 2) || !state_body(t.substr(2), s)) return false;
    copy_code(s.runway, t.substr(0, 2));
    state = s;
    return true;
}

// ---- Wind shear, sea state, colour state ----------------------------------------------

bool wind_shear(char* const* position, WindShear& shear, int& used) {
    // "WS", then an optional TKOF or LDG token, then the runway. used counts every token taken:
    // "WS LDG RWY27L" uses 3 and gives runway "27L".
    if (position == nullptr || position[0] == nullptr || std::strcmp(position[0], "WS") != 0) return false;
    int k = 1;
    if (position[k] != nullptr && (std::strcmp(position[k], "TKOF") == 0 || std::strcmp(position[k], "LDG") == 0)) ++k;
    if (position[k] == nullptr) return false;
    WindShear w;
    const std::string_view t(position[k]);
    // "WS ALL RWY" covers all runways.
    if (t == "ALL" && position[k + 1] != nullptr && std::strcmp(position[k + 1], "RWY") == 0) {
        w.all = 1;
        used = k + 2;
        shear = w;
        return true;
    }
    // "RWY" is tested before "R"; without either prefix the token fails. Two digits must follow.
    const std::size_t at = t.starts_with("RWY") ? 3 : t.starts_with("R") ? 1 : 0;
    if (at == 0 || !digits(t, at, 2)) return false;
    const std::string_view suffix = t.substr(at + 2);
    if (suffix.size() > 1 || (suffix.size() == 1 && suffix != "L" && suffix != "C" && suffix != "R")) return false;
    // The runway is stored without its prefix, with its optional L, C or R letter.
    copy_code(w.runway, t.substr(at));
    used = k + 1;
    shear = w;
    return true;
}

bool sea_state(const char* token, SeaState& sea) {
    if (token == nullptr) return false;
    const std::string_view t(token);
    // 'W', a temperature of two digits (with an optional 'M') or "//", then '/', then S with one
    // state digit or H with a wave height. "W15/S4" gives 15 °C and state 4.
    if (t.size() < 5 || t[0] != 'W') return false;
    SeaState s;
    std::size_t at = 1;
    if (slashes(t, at, 2)) {
        at += 2;
    } else {
        const bool minus = t[at] == 'M';
        if (minus) ++at;
        if (!digits(t, at, 2)) return false;
        const int c = number(t, at, 2);
        s.temperature_c = static_cast<std::int16_t>(minus ? -c : c);
        at += 2;
    }
    if (at >= t.size() || t[at] != '/') return false;
    ++at;
    if (at >= t.size()) return false;
    const char kind = t[at++];
    const std::string_view value = t.substr(at);
    if (kind == 'S') {
        if (value.size() != 1 || !state_digit(value[0], s.state)) return false;
    } else if (kind == 'H') {
        s.height_given = 1;
        // The height is one to three digits in decimetres ("H75"), or one to three slashes: height
        // given but unknown.
        if (!value.empty() && value.size() <= 3 && digits(value, 0, value.size())) {
            s.wave_height_dm = static_cast<std::int16_t>(number(value, 0, value.size()));
        } else if (value.empty() || value.size() > 3 || !slashes(value, 0, value.size())) {
            return false;
        }
    } else {
        return false;
    }
    s.present = 1;
    sea = s;
    return true;
}

bool colour_state(const char* token, ColourState& colour) {
    if (token == nullptr) return false;
    std::string_view t(token);
    ColourState c;
    // An optional BLACK comes before the colour.
    if (t.starts_with("BLACK")) {
        c.black = 1;
        t.remove_prefix(5);
    }
    // YLO1 and YLO2 come before YLO. Otherwise "YLO1" would match "YLO" with "1" left over and be
    // rejected.
    static constexpr const char* COLOURS[] = {"BLU", "WHT", "GRN", "YLO1", "YLO2", "YLO", "AMB", "RED"};
    for (const char* code : COLOURS) {
        if (!t.starts_with(code)) continue;
        const std::string_view after = t.substr(std::strlen(code));
        if (!after.empty() && after != "+" && after != "/") return false;
        // The colour is kept with its suffix ("+" or "/"), cut to the field's size.
        copy_code(c.code, t);
        colour = c;
        return true;
    }
    return false;
}

// ---- Ranges -----------------------------------------------------------------------

bool within_ranges(const char* token) {
    // Only wind, cloud and RVR tokens are checked. Any other token, or none, passes.
    if (token == nullptr) return true;
    // A token that parses as a wind is judged by the wind alone and is not tried as a cloud or
    // RVR.
    if (Wind w; wind_group(token, w)) return plausible(w);
    if (CloudLayer layer; cloud_layer(token, layer)) {
        // A fourth digit after the cover makes a height beyond the three
        // digits of hundreds of feet ("SCT10000", "FEW0012").
        const std::string_view t(token);
        // "SCT10000" parses as height 100 with type "00", and "FEW0012" as height 1 with type "2".
        // Both fail here because four digits follow the cover.
        return !(t.size() > 6 && digits(t, 3, 4));
    }
    if (RunwayVisualRange r; runway_visual_range(token, r)) {
        const value_ranges::ValueRange values = r.feet ? value_ranges::RVR_FT : value_ranges::RVR_M;
        return (r.value == UNSET_SHORT || value_ranges::in_range(r.value, values)) &&
               (r.max_value == UNSET_SHORT || value_ranges::in_range(r.max_value, values));
    }
    return true;
}

// ---- Conditions ------------------------------------------------------------------

bool conditions_group(char* const* position, Conditions& conditions, int& used) {
    // The order is CAVOK, NSW, wind, visibility, weather, clouds. A "////" token is therefore
    // taken as a visibility before weather or clouds are tried.
    if (position == nullptr || position[0] == nullptr) return false;
    const char* t = position[0];
    used = 1;
    if (std::strcmp(t, "CAVOK") == 0) {
        conditions.cavok = 1;
        return true;
    }
    if (std::strcmp(t, "NSW") == 0) {
        conditions.nsw = 1;
        return true;
    }
    Wind wind;
    if (wind_group(t, wind)) {
        // A second wind, or below a second visibility, makes the group fail, not replace the
        // first.
        if (conditions.wind.reported()) return false;
        conditions.wind = wind;
        return true;
    }
    Visibility visibility;
    int n = 1;
    if (visibility_group(position, visibility, n)) {
        if (conditions.visibility.reported()) return false;
        conditions.visibility = visibility;
        used = n;
        return true;
    }
    WeatherGroup weather;
    // Weather and clouds are added through add_weather and add_cloud, whose result is the group's
    // result.
    if (weather_group(t, weather)) return conditions.add_weather(weather);
    CloudLayer layer;
    if (cloud_layer(t, layer)) return conditions.add_cloud(layer);
    return false;
}

// ---- Trend ----------------------------------------------------------------------------

const char* trend_code(TrendKind kind) {
    switch (kind) {
        case TrendKind::Nosig: return "NOSIG";
        case TrendKind::Becoming: return "BECMG";
        case TrendKind::Temporary: return "TEMPO";
        case TrendKind::Intermittent: return "INTER";
        case TrendKind::From: return "FM";
        default: return "";
    }
}

TrendKind trend_kind(const char* token) {
    // Every indicator has five letters and begins with one of these.
    if (token == nullptr || (token[0] != 'N' && token[0] != 'B' && token[0] != 'T' && token[0] != 'I'))
        return TrendKind::None;
    const std::string_view t(token);
    if (t == "NOSIG") return TrendKind::Nosig;
    if (t == "BECMG") return TrendKind::Becoming;
    if (t == "TEMPO") return TrendKind::Temporary;
    if (t == "INTER") return TrendKind::Intermittent;
    return TrendKind::None;
}

namespace {

// hhmm with hh 00-24 and mm 00-59, as hhmm.
bool clock_time(std::string_view t, std::size_t at, std::int16_t& hhmm) {
    if (!digits(t, at, 4)) return false;
    const int hour = number(t, at, 2);
    const int minute = number(t, at + 2, 2);
    // Hour 24 is accepted for the end of a day. "2400" is stored as 2400.
    if (hour > 24 || minute > 59) return false;
    hhmm = static_cast<std::int16_t>(hour * 100 + minute);
    return true;
}

}  // namespace

bool trend_time(const char* token, TrendPeriod& period) {
    if (token == nullptr) return false;
    const std::string_view t(token);
    if (t.size() == 9 && t[4] == '/') {
        std::int16_t from = 0;
        std::int16_t until = 0;
        // The period is filled in place. A from/until pair fails when either end is already set,
        // so the slots are never overwritten.
        if (period.from != UNSET_SHORT || period.until != UNSET_SHORT || !clock_time(t, 0, from) ||
            !clock_time(t, 5, until))
            return false;
        period.from = from;
        period.until = until;
        return true;
    }
    std::int16_t hhmm = 0;
    if (t.size() != 6 || !clock_time(t, 2, hhmm)) return false;
    // FM, TL or AT chooses the slot, and a slot already set rejects the token, so a second FM
    // fails.
    std::int16_t* time = t.starts_with("FM")   ? &period.from
                         : t.starts_with("TL") ? &period.until
                         : t.starts_with("AT") ? &period.at
                                               : nullptr;
    if (time == nullptr || *time != UNSET_SHORT) return false;
    *time = hhmm;
    return true;
}

// ---- Temperature, pressure and precipitation beside the body's groups ------------------

namespace {

// A temperature part: [M]dd (given), "//", "XX" or "MM" (not observed).
bool temperature_part(std::string_view t, std::int8_t& value, std::uint8_t& given) {
    given = 0;
    // A part not observed leaves value untouched, with given 0.
    if (t == "//" || t == "XX" || t == "MM") return true;
    const bool minus = !t.empty() && t[0] == 'M';
    if (minus) t.remove_prefix(1);
    if (t.size() != 2 || !digits(t, 0, 2)) return false;
    const int v = number(t, 0, 2);
    value = static_cast<std::int8_t>(minus ? -v : v);
    given = 1;
    return true;
}

}  // namespace

bool temperature_pair(const char* token, TemperaturePair& pair) {
    if (token == nullptr) return false;
    const std::string_view t(token);
    // "/////": both parts missing, the "/" between them among the slashes.
    TemperaturePair p;
    p.present = 1;
    if (t == "/////") {
        pair = p;
        return true;
    }
    // The search starts at 2 when the token starts with "//". "///05" then splits into "//" (not
    // observed) and dewpoint 5. "M05/M10" gives -5 and -10.
    const std::size_t slash = t.find('/', t.starts_with("//") ? 2 : 0);
    if (slash == std::string_view::npos) return false;
    if (!temperature_part(t.substr(0, slash), p.temperature_c, p.temperature_given)) return false;
    const std::string_view d = t.substr(slash + 1);
    // An empty dewpoint part, as in "12/", is accepted and left not given.
    if (!d.empty() && !temperature_part(d, p.dewpoint_c, p.dewpoint_given)) return false;
    pair = p;
    return true;
}

bool station_pressure(char* const* position, StationPressure& qfe, int& used) {
    if (position == nullptr || position[0] == nullptr) return false;
    const std::string_view t(position[0]);
    if (!t.starts_with("QFE")) return false;
    StationPressure q;
    std::string_view value = t.substr(3);
    used = 1;
    // A bare "QFE" takes its value from the next token and uses two.
    if (value.empty() && position[1] != nullptr) {
        value = position[1];
        used = 2;
    }
    // ddd/dddd: millimetres of mercury and hectopascals.
    const std::size_t slash = value.find('/');
    // "QFE750/1000" gives 750 mmHg and 10000 tenths of a hectopascal.
    if (slash == 3 && value.size() == 8 && digits(value, 0, 3) && digits(value, 4, 4)) {
        q.mmhg = static_cast<std::int16_t>(number(value, 0, 3));
        q.hpa_tenths = static_cast<std::int16_t>(number(value, 4, 4) * 10);
    } else if ((slash == 3 || value.find('.') == 3) && value.size() == 5 && digits(value, 0, 3) &&
               digits(value, 4, 1)) {
        // ddd/d and ddd.d: hectopascals and tenths.
        q.hpa_tenths = static_cast<std::int16_t>(number(value, 0, 3) * 10 + number(value, 4, 1));
    } else {
        return false;
    }
    qfe = q;
    return true;
}

bool rainfall(const char* token, Rainfall& rain) {
    if (token == nullptr) return false;
    const std::string_view t(token);
    // "RFdd.d/ddd.d": "RF02.5/012.0" gives 25 tenths of a mm in the last 10 minutes and 120 since
    // 0900.
    if (t.size() != 12 || !t.starts_with("RF") || t[4] != '.' || t[6] != '/' || t[10] != '.') return false;
    if (!digits(t, 2, 2) || !digits(t, 5, 1) || !digits(t, 7, 3) || !digits(t, 11, 1)) return false;
    Rainfall r;
    r.last_10_min_tenths_mm = static_cast<std::int16_t>(number(t, 2, 2) * 10 + number(t, 5, 1));
    r.since_0900_tenths_mm = static_cast<std::int16_t>(number(t, 7, 3) * 10 + number(t, 11, 1));
    rain = r;
    return true;
}
