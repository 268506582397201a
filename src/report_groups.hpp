// report_groups: the groups of a weather report as small values, each with
// the recogniser that decodes one token (or the tokens from a position) into
// it: winds in every unit, visibilities with their qualifiers, weather
// groups, cloud layers, runway visual ranges in metres and feet, runway
// states, wind shear, sea state, colour states, and the set of conditions
// that a trend period of a report (and a forecast period) gives.
//
// The values are plain: fixed sizes, no pointers, trivially copyable, each
// "not reported" at its default.  Numbers are kept in the unit of the report;
// the conversions below give them in others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common.hpp"

// A whole number of a group that was not reported (or was written as
// slashes).
constexpr std::int16_t UNSET_SHORT = 32767;

// The eight compass points a direction suffix may name, in the order of
// their codes 1 to 8 (0: none).
extern const char* const COMPASS_POINTS[8];
// The code of a compass point compared whole (1 to 8), 0 for any other text.
int compass_code(std::string_view text);

// ---- Wind ---------------------------------------------------------------------------

enum class SpeedUnit : std::uint8_t { None, Knots, MetresPerSecond, KilometresPerHour };

// The unit's code as a report writes it ("KT", "MPS", "KMH"), "" for None.
std::string_view speed_unit_code(SpeedUnit unit);

// A surface wind: direction, mean speed and gust in the unit reported.
struct Wind {
    std::int16_t direction_deg = UNSET_SHORT;  // unset when variable or "///"
    std::int16_t speed = UNSET_SHORT;          // in unit; unset when "//"
    std::int16_t gust = UNSET_SHORT;           // in unit
    SpeedUnit unit = SpeedUnit::None;          // None: no wind group
    std::uint8_t variable = 0;                 // direction "VRB"

    constexpr bool reported() const { return unit != SpeedUnit::None; }
    // A group written with slashes only ("/////KT").
    constexpr bool missing() const {
        return reported() && direction_deg == UNSET_SHORT && speed == UNSET_SHORT && variable == 0;
    }
};

// A speed of the given unit in knots (1 m/s = 1.943844 kt, 1 km/h =
// 0.539957 kt), in whole knots rounded to the nearest, and in statute miles
// per hour from the unit itself (1 kt = 1.1507794 mph as kt2mi computes it,
// 1 m/s = 2.236936 mph, 1 km/h = 0.621371 mph; double precision).
double speed_knots(int speed, SpeedUnit unit);
int whole_knots(int speed, SpeedUnit unit);
double speed_mph(int speed, SpeedUnit unit);

// dddff(f)[Gff(f)]UNIT with UNIT "KT", "MPS" or "KMH": ddd three digits,
// "VRB" or "///"; a speed of two or three digits or "//"; a gust of two or
// three digits.  The variable-direction forms are those of VRBff, VRBfff,
// VRBfffGfff, VRBffGff and VRBffGfff.  The whole token must fit.  (Its
// values are not checked against their ranges: see plausible and
// within_ranges.)
bool wind_group(const char* token, Wind& wind);
// Whether the wind's direction, speed and gust (those reported) lie in
// their ranges (value_ranges): a wind group outside them is not taken.
bool plausible(const Wind& wind);

// Where cumulonimbus or towering cumulus stand, as some reports write it
// after the altimeter: "CB/S", "CB/NE/E/SE", "TCU/N/W".
struct CloudLocation {
    char cloud_type[3] = {};       // "CB" or "TCU"
    std::uint8_t directions = 0;   // bit (code - 1) of each compass point named
    constexpr bool reported() const { return cloud_type[0] != '\0'; }
};
bool cloud_location(const char* token, CloudLocation& location);

// A wind measured at a place of the aerodrome: two characters naming it (a
// runway's number, or a letter code) and a wind group ("0501010KT": runway
// 05, 010 degrees, 10 knots; "RS01011KT").
struct PlaceWind {
    char place[2] = {};
    Wind wind;
    constexpr bool reported() const { return place[0] != '\0'; }
};
bool place_wind(const char* token, PlaceWind& wind);

// ---- Visibility ---------------------------------------------------------------------

enum class DistanceUnit : std::uint8_t { None, Metres, Kilometres, StatuteMiles };
// What a value says beside its number: "9999" says at least so much (10 km
// or more), a "P" before it ("P6SM", "P2000") more than it, an "M" (or "<")
// less than it ("M1/4SM", "M0050").
enum class Bound : std::uint8_t { None, AtLeast, MoreThan, LessThan };

// A visibility in its unit, with its qualifiers.
struct Visibility {
    float value = UNSET_FLOAT;  // in unit; unset when written as slashes
    DistanceUnit unit = DistanceUnit::None;
    Bound bound = Bound::None;
    std::uint8_t ndv = 0;        // "NDV": no directional variation
    std::uint8_t direction = 0;  // compass code of a direction suffix, 0 none

    constexpr bool reported() const { return unit != DistanceUnit::None; }
    constexpr bool missing() const { return reported() && value == UNSET_FLOAT; }
};

// A whole number of metres on the international reporting scale: 0 to 800
// in steps of 50, 800 to 5000 in steps of 100, 5000 to 9000 in steps of
// 1000, and 9999; with the values the older scale takes (50 to 500 by 50,
// 500 to 3000 by 100, 3000 to 9999 by 500).
bool on_visibility_scale(int metres);

// The visibility at position[0] (and position[1] for whole miles and a
// fraction): [P|M]dddd with an optional compass point or "NDV" (metres),
// "////" (metres, not observed), nKM, nSM, n/dSM, "n" "n/dSM", PnSM, Mn/dSM,
// <n/dSM, "////SM".  `used` is set to the number of tokens it takes.
bool visibility_group(char* const* position, Visibility& visibility, int& used);

// ---- Weather ------------------------------------------------------------------------

// One weather group: intensity, "VC", descriptor and up to four phenomena
// of two letters ("-SHRASN" is light, SH, RA and SN), or "//" (not
// observed).  A recent-weather group ("RERA") is the same with recent set.
struct WeatherGroup {
    static constexpr int MAX_PHENOMENA = 4;
    char intensity = '\0';                   // '-' or '+', '\0' moderate or none
    std::uint8_t vicinity = 0;               // "VC"
    std::uint8_t recent = 0;                 // "RE"
    std::uint8_t count = 0;                  // phenomena in use
    char descriptor[2] = {};                 // "MI", "PR", "BC", "DR", "BL", "SH", "TS", "FZ"
    char phenomena[MAX_PHENOMENA][2] = {};   // "RA", "SN", ..., "UP", or "//"

    constexpr bool reported() const { return count > 0 || descriptor[0] != '\0'; }
};

// The group's code as written ("-SHRASN", "VCTS", "RERA", "//"); out must
// hold 16 bytes.  Returns the length.
std::size_t weather_code(const WeatherGroup& group, char* out);

// [+|-][VC][descriptor][phenomena], at least a descriptor or a phenomenon;
// or "//".  With recent, the token begins "RE" and has no intensity ("RERA",
// "RESHRA", "RE//").
bool weather_group(const char* token, WeatherGroup& group, bool recent = false);

// ---- Clouds -------------------------------------------------------------------------

// One cloud layer, or a sky condition without layers ("NSC", "NCD", "CLR",
// "SKC"), or a vertical visibility (cover "VV", its height the height).
struct CloudLayer {
    char cover[3] = {};                // "FEW", "SCT", "BKN", "OVC", "///", "VV", "NSC"...
    char cloud_type[3] = {};           // "CB", "TCU", "///", a genus ("AC"), or none
    std::uint8_t oktas = 0;            // eighths of a layer written "5SC021" (0: none)
    std::uint8_t reserved = 0;
    std::int16_t height_code = UNSET_SHORT;  // hundreds of feet; unset when "///"

    constexpr bool reported() const { return cover[0] != '\0'; }
};

// Feet of a coded height (hundreds of feet; 999 means 30000, as in the body's
// layers), UNSET_INT when unset.
int layer_height_ft(const CloudLayer& layer);

// "NSC", "NCD", "CLR", "SKC"; VVhhh or "VV///"; a cover ("FEW", "SCT", "BKN",
// "OVC" or "///") with hhh or "///" and an optional cloud type ("CB", "TCU",
// "///", or up to three more characters, as the body's layers keep them);
// "///CB" and "///TCU"; n oktas of a genus and its height ("5SC021",
// "1AC090").
bool cloud_layer(const char* token, CloudLayer& layer);

// Whether a token that wind_group, cloud_layer or runway_visual_range takes
// holds values within their ranges (value_ranges): a wind's direction and
// speeds (plausible), a layer's three digits of height, a runway visual
// range's values in its unit.  Any other token passes.  A report's decoder
// takes no group that fails it.
bool within_ranges(const char* token);

// ---- Runway visual range ------------------------------------------------------------

enum class Tendency : std::uint8_t { None, Up, Down, NoChange };

// One runway visual range group, in metres or feet as reported.
struct RunwayVisualRange {
    char runway[5] = {};                   // "24", "24L", "04RR"
    std::int16_t value = UNSET_SHORT;      // the range, or the lower end of a varying one
    std::int16_t max_value = UNSET_SHORT;  // the upper end of a varying range
    std::uint8_t feet = 0;                 // feet ("FT"), else metres
    Bound bound = Bound::None;             // "P" or "M" before the value
    Bound max_bound = Bound::None;         // "P" or "M" before the upper value
    Tendency tendency = Tendency::None;

    constexpr bool reported() const { return runway[0] != '\0'; }
    constexpr bool missing() const { return reported() && value == UNSET_SHORT; }
};

// Rdd[L|C|R]/[P|M]vvvv[V[P|M]vvvv][FT][/][U|D|N], or Rdd[L|C|R]/////
// (not reported).
bool runway_visual_range(const char* token, RunwayVisualRange& range);

// ---- Runway state -------------------------------------------------------------------

// The state of a runway's surface: deposit, extent, depth and braking, each
// a code of the report (255: "/", not reported).
struct RunwayState {
    char runway[5] = {};             // "24", "24L", "88" (all runways), "99" (repeated)
    std::uint8_t deposit = 255;      // 0 clear and dry ... 9 frozen ruts
    std::uint8_t extent = 255;       // 1 (10 % or less), 2 (11-25 %), 5 (26-50 %), 9 (51-100 %)
    std::uint8_t depth = 255;        // 00-90 mm, 92-98 (10-40 cm), 99 not operational
    std::uint8_t braking = 255;      // 00-90 friction coefficient in hundredths, 91-95 braking action, 99 unreliable
    std::uint8_t cleared = 0;        // "CLRD": contamination cleared
    std::uint8_t snow_closed = 0;    // "SNOCLO": closed by snow
    std::uint8_t present = 0;

    constexpr bool reported() const { return present != 0; }
};

// Depth in millimetres of a depth code (00-90 mm, 92-98 tens of centimetres
// from 10 to 40), -1 for 91, 99 and a code not reported.
int runway_depth_mm(int code);

// Rdd[L|C|R]/DEddBB, Rdd[L|C|R]/CLRDBB, ddDEddBB and ddCLRDBB (the older
// form without the "R", where 50 is added to a right runway's number),
// "R/SNOCLO", "Rdd/SNOCLO" and "SNOCLO"; "R/DEddBB" names no runway.
bool runway_state(const char* token, RunwayState& state);

// ---- Wind shear, sea state, colour state ----------------------------------------------

struct WindShear {
    char runway[5] = {};       // "24", "24L"
    std::uint8_t all = 0;      // "ALL RWY"
    constexpr bool reported() const { return runway[0] != '\0' || all != 0; }
};

// "WS" and then Rdd[L|C|R], RWYdd[L|C|R], "ALL" "RWY", optionally after
// "TKOF" or "LDG".  `used` is set to the number of tokens taken.
bool wind_shear(char* const* position, WindShear& shear, int& used);

struct SeaState {
    std::int16_t temperature_c = UNSET_SHORT;  // sea-surface temperature
    std::int16_t wave_height_dm = UNSET_SHORT; // significant wave height, decimetres ("H")
    std::uint8_t state = 255;                  // state of the sea, code 0-9 ("S")
    std::uint8_t present = 0;
    std::uint8_t height_given = 0;             // an "H" group (else "S")
    constexpr bool reported() const { return present != 0; }
};

// W[M]tt/Sn, W[M]tt/Hhhh, with "//" for a temperature and "/" or "///" for
// a state or height not reported ("W///S3", "W09/S/").
bool sea_state(const char* token, SeaState& sea);

// A colour state of military aerodromes: "BLU", "WHT", "GRN", "YLO", "YLO1",
// "YLO2", "AMB", "RED" (with "+" or "/" after it as written), after "BLACK"
// when the aerodrome is not usable for another reason.
struct ColourState {
    char code[5] = {};          // as written after "BLACK": "BLU", "BLU+", "YLO1"
    std::uint8_t black = 0;     // "BLACK" before it
    constexpr bool reported() const { return code[0] != '\0'; }
};
bool colour_state(const char* token, ColourState& colour);

// ---- The set of conditions of a period ----------------------------------------------

// What a trend period of a report (and a forecast period) says of the
// weather: wind, visibility, weather groups, cloud layers, "CAVOK" and "NSW".
// The weather groups and layers are the first weather_count and
// cloud_count entries of their arrays; the entries after them hold nothing
// of the period (clear() leaves them as they are).
struct Conditions {
    static constexpr int MAX_WEATHER = 4;
    static constexpr int MAX_CLOUDS = 6;
    Wind wind;
    Visibility visibility;
    std::uint8_t weather_count = 0;
    std::uint8_t cloud_count = 0;
    std::uint8_t cavok = 0;     // "CAVOK"
    std::uint8_t nsw = 0;       // "NSW": no significant weather
    WeatherGroup weather[MAX_WEATHER] = {};
    CloudLayer clouds[MAX_CLOUDS] = {};

    // Nothing reported, without writing the arrays.
    void clear() {
        wind = Wind{};
        visibility = Visibility{};
        weather_count = cloud_count = cavok = nsw = 0;
    }

    bool add_weather(const WeatherGroup& group) {
        if (weather_count >= MAX_WEATHER) return false;
        weather[weather_count++] = group;
        return true;
    }
    bool add_cloud(const CloudLayer& layer) {
        if (cloud_count >= MAX_CLOUDS) return false;
        clouds[cloud_count++] = layer;
        return true;
    }
};

// One group of a set of conditions at position[0] (the visibility may take
// two tokens): "CAVOK", "NSW", a wind, a visibility, a weather group or a
// cloud layer, stored into conditions (the first wind and visibility; weather
// groups and layers while there is room).  `used` is set to the tokens taken.
// False, with nothing stored, for any other token and for a group that finds
// no room.
bool conditions_group(char* const* position, Conditions& conditions, int& used);

// ---- Trend ----------------------------------------------------------------------------

// "FM" is a period that begins with its "FMhhmm" time and no indicator
// before it.
enum class TrendKind : std::uint8_t { None, Nosig, Becoming, Temporary, Intermittent, From };

// The code of a trend kind as written ("NOSIG", "BECMG", "TEMPO", "INTER",
// "FM").
const char* trend_code(TrendKind kind);
// The kind of a trend indicator compared whole, None for any other token
// (and for "FMhhmm", which is also a time).
TrendKind trend_kind(const char* token);

// One trend period: its kind, the times that bound it (hhmm UTC) and what
// it changes.
struct TrendPeriod {
    TrendKind kind = TrendKind::None;
    std::uint8_t reserved = 0;
    std::int16_t from = UNSET_SHORT;   // "FMhhmm"
    std::int16_t until = UNSET_SHORT;  // "TLhhmm"
    std::int16_t at = UNSET_SHORT;     // "AThhmm"
    ColourState colour;                // a colour state of the period
    Conditions conditions;
};

// A trend time "FMhhmm", "TLhhmm" or "AThhmm" (hh 00-24, mm 00-59), or the
// range "hhmm/hhmm" (from and until), into period; false for any other
// token or a time the period already has.
bool trend_time(const char* token, TrendPeriod& period);

// The trend of a report: "NOSIG" (one period of that kind), or up to
// MAX_PERIODS periods, the first `count` entries of `period`.
struct Trend {
    static constexpr int MAX_PERIODS = 3;
    std::uint8_t count = 0;
    TrendPeriod period[MAX_PERIODS] = {};
};

// ---- Temperature, pressure and precipitation beside the body's groups ------------------

// A temperature group of whole degrees Celsius with a part written as
// slashes, "XX" or "MM" (not observed): "27///", "XX/XX", "MM/MM", "/////".
struct TemperaturePair {
    std::int8_t temperature_c = 0;
    std::int8_t dewpoint_c = 0;
    std::uint8_t temperature_given = 0;
    std::uint8_t dewpoint_given = 0;
    std::uint8_t present = 0;
    constexpr bool reported() const { return present != 0; }
};
// [M]tt or a missing part, "/", and [M]dd or a missing part (or nothing).
bool temperature_pair(const char* token, TemperaturePair& pair);

// A pressure at the aerodrome's level: "QFEddd/dddd" (millimetres of mercury
// and hectopascals), "QFEddd/d" and "QFE" "ddd.d" (hectopascals and
// tenths).
struct StationPressure {
    std::int16_t hpa_tenths = UNSET_SHORT;
    std::int16_t mmhg = UNSET_SHORT;
    constexpr bool reported() const { return hpa_tenths != UNSET_SHORT || mmhg != UNSET_SHORT; }
};
bool station_pressure(char* const* position, StationPressure& qfe, int& used);

// Rainfall "RFdd.d/ddd.d": millimetres in the last ten minutes and since
// 09 local time, in tenths.
struct Rainfall {
    std::int16_t last_10_min_tenths_mm = UNSET_SHORT;
    std::int16_t since_0900_tenths_mm = UNSET_SHORT;
    constexpr bool reported() const { return last_10_min_tenths_mm != UNSET_SHORT; }
};
bool rainfall(const char* token, Rainfall& rain);

// ---- Tokens no recogniser took -----------------------------------------------------

// Where a token stands in the report's text: its first byte and its length,
// in bytes.
struct TokenSpan {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// The tokens of a report that no recogniser took, in report order: the
// first CAPACITY of them, and the count of the rest.
struct UnparsedTokens {
    static constexpr int CAPACITY = 16;
    std::uint16_t count = 0;  // entries of token[] in use
    std::uint32_t more = 0;   // untaken tokens beyond the capacity
    TokenSpan token[CAPACITY] = {};

    void add(std::uint32_t offset, std::uint32_t length) {
        if (count < CAPACITY) {
            token[count++] = TokenSpan{offset, length};
        } else {
            ++more;
        }
    }
};
