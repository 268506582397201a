// dcdmetar: the decoded report record, the tokenizer and the body decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common.hpp"
#include "report_groups.hpp"
#include "stspack2.hpp"

// ---- The decoded report record -------------------------------------------------

// One runway visual range group (feet).
struct RvrGroup {
    char runway_designator[6] = {};  // runway number and suffix, e.g. "28L"
    Flag vrbl_vis_range = 0;         // varying between two values
    Flag below_min = 0;              // an "M" stood in the value part
    Flag above_max = 0;              // a "P" stood in the value part
    int vis_range = UNSET_INT;       // single-value form, feet
    int max_vis_range = UNSET_INT;   // upper value of a varying range, feet
    int min_vis_range = UNSET_INT;   // lower value of a varying range, feet
};

// Dispatch visual range (remarks), feet.
struct DvrGroup {
    Flag vrbl_vis_range = 0;
    Flag below_min = 0;
    Flag above_max = 0;
    int vis_range = UNSET_INT;
    int max_vis_range = UNSET_INT;
    int min_vis_range = UNSET_INT;
};

// One interval of recent weather (remarks): the phenomenon and the times it
// began and ended, those written.  A phenomenon written with several begin and
// end times ("RAE23B41E53") takes one entry an interval, in the order written.
struct RecentWxGroup {
    char phenomenon[7] = {};  // up to 6 characters, e.g. "VCBLSN"
    int begin_hour = UNSET_INT;
    int begin_minute = UNSET_INT;
    int end_hour = UNSET_INT;
    int end_minute = UNSET_INT;
};

// Recent-weather intervals the record holds; further ones are read and dropped.
inline constexpr int RECENT_WX_CAPACITY = 8;

// One sky-condition layer.
struct CloudGroup {
    char cloud_type[5] = {};        // "FEW", "SCT", "BKN", "OVC", "CLR", "SKC", "VV", "8CU"...
    char other_cld_phenom[4] = {};  // what follows the height, e.g. "CB", "TCU"
    int cloud_hgt_ft = UNSET_INT;   // feet; height code 999 gives 30000
};

// A METAR/SPECI report decoded: the body groups (before "RMK") and the remark
// groups.  A plain value without pointers; every field starts at its
// "not reported" default.  Units are those of the report unless stated.
struct DecodedReport {
    char synoptic_cloud_group[6] = {};    // "8/" remark group as written
    char snow_depth_group[6] = {};        // "4/" remark group as written
    char report_code_name[6] = {};        // "METAR" or "SPECI"
    char station_id[5] = {};              // four-character identifier
    char vsby_direction[3] = {};          // direction suffix of a metric visibility
    char present_wx[10][8] = {};          // phenomena, optional leading "+"/"-"
    char auto_indicator[5] = {};          // automated-station type remark
    char vsby_2nd_site_loc[10] = {};
    char sector_vsby_dir[3] = {};
    char obscur_aloft_phenom[12] = {};
    char obscur_aloft_sky_cond[12] = {};
    char vrb_sky_below[4] = {};
    char vrb_sky_above[4] = {};
    char ltg_dir[3] = {};
    char cloud_low = '\0';                // synoptic low cloud type code
    char cloud_medium = '\0';
    char cloud_high = '\0';
    char cig_2nd_site_loc[10] = {};
    char virga_dir[3] = {};
    char tornadic_type[15] = {};
    char tornadic_loc[10] = {};
    char tornadic_dir[4] = {};
    char tornadic_movement_dir[3] = {};
    char chino_loc[6] = {};
    char visno_loc[6] = {};
    char part_obscur_amt[2][7] = {};      // e.g. "FEW000", "SCT///"
    char part_obscur_phenom[2][12] = {};
    char sfc_obscuration[6][10] = {};
    char ts_loc[3] = {};
    char ts_movement[3] = {};
    Flag precip_3_6hr_indeterminate = 0;
    Flag precip_24hr_indeterminate = 0;
    Flag cigno = 0;
    Flag slpno = 0;
    Flag nospeci = 0;
    Flag last = 0;
    Flag sun_sensor_out = 0;
    Flag auto_report = 0;                 // "AUTO" in the body
    Flag corrected_report = 0;            // "COR" in the body
    Flag nil_report = 0;                  // "NIL" in the body
    Flag cavok = 0;                       // "CAVOK" in the body
    Flag rvrno = 0;
    Flag altimeter_inhg_present = 0;      // an "A" group filled altimeter_inhg
    Flag altimeter_hpa_present = 0;       // a "Q" group filled altimeter_hpa
    Flag virga = 0;
    Flag hail = 0;
    Flag chino = 0;
    Flag visno = 0;
    Flag pno = 0;
    Flag pwino = 0;
    Flag fzrano = 0;
    Flag tsno = 0;
    Flag dollar_sign = 0;
    Flag presrr = 0;
    Flag presfr = 0;
    Flag fropa = 0;
    Flag ltg_ocnl = 0;
    Flag ltg_frq = 0;
    Flag ltg_cons = 0;
    Flag ltg_cg = 0;
    Flag ltg_ic = 0;
    Flag ltg_cc = 0;
    Flag ltg_ca = 0;
    Flag ltg_dsnt = 0;
    Flag ltg_ap = 0;
    Flag ltg_vcy_stn = 0;
    Flag ltg_ovhd = 0;
    Flag ltg_within_5_10 = 0;             // set by the remark token "VCTS"
    int tornadic_distance = UNSET_INT;
    int ob_hour = UNSET_INT;              // observation time, UTC
    int ob_minute = UNSET_INT;
    int ob_date = UNSET_INT;              // day of the month
    int min_wind_dir = UNSET_INT;         // degrees
    int max_wind_dir = UNSET_INT;         // degrees
    int vert_vsby = UNSET_INT;            // feet
    int temperature = UNSET_INT;          // whole degrees Celsius
    int dewpoint = UNSET_INT;             // whole degrees Celsius
    int altimeter_hpa = UNSET_INT;        // hectopascals
    int press_tendency_char = UNSET_INT;
    int min_vrbl_cig = UNSET_INT;         // feet
    int max_vrbl_cig = UNSET_INT;         // feet
    int wind_shift_hour = UNSET_INT;
    int wind_shift_minute = UNSET_INT;
    int peak_wind_dir = UNSET_INT;        // degrees
    int peak_wind_speed = UNSET_INT;
    int peak_wind_hour = UNSET_INT;
    int peak_wind_minute = UNSET_INT;
    int ceiling = UNSET_INT;              // feet
    int estimated_ceiling = UNSET_INT;    // feet
    int snow_increase = UNSET_INT;        // inches
    int snow_increase_total = UNSET_INT;  // inches
    int sunshine_minutes = UNSET_INT;
    int obscur_aloft_height = UNSET_INT;  // feet
    int vrb_sky_height = UNSET_INT;       // feet
    int sky_obscured_oktas = UNSET_INT;
    int cig_2nd_site = UNSET_INT;         // feet
    int snow_depth = UNSET_INT;           // inches
    int tornadic_begin_hour = UNSET_INT;
    int tornadic_begin_minute = UNSET_INT;
    int tornadic_end_hour = UNSET_INT;
    int tornadic_end_minute = UNSET_INT;
    float sector_vsby = UNSET_FLOAT;      // statute miles
    float water_equiv_snow = UNSET_FLOAT; // inches
    float vsby_2nd_site = UNSET_FLOAT;    // statute miles
    float prevail_vsby_sm = UNSET_FLOAT;  // statute miles
    float prevail_vsby_m = UNSET_FLOAT;   // metres (four-digit group)
    float prevail_vsby_km = UNSET_FLOAT;  // kilometres ("KM" group)
    float press_tendency_hpa = UNSET_FLOAT;
    float precip_3_6hr = UNSET_FLOAT;     // inches
    float precip_24hr = UNSET_FLOAT;      // inches
    float max_temp = UNSET_FLOAT;         // degrees Celsius
    float min_temp = UNSET_FLOAT;
    float max_temp_24hr = UNSET_FLOAT;
    float min_temp_24hr = UNSET_FLOAT;
    float min_vrbl_vsby = UNSET_FLOAT;    // statute miles
    float max_vrbl_vsby = UNSET_FLOAT;
    float precip_hourly = UNSET_FLOAT;    // inches
    float tower_vsby = UNSET_FLOAT;
    float surface_vsby = UNSET_FLOAT;
    float temp_tenths = UNSET_FLOAT;      // degrees Celsius
    float dewpoint_tenths = UNSET_FLOAT;
    float slp_hpa = UNSET_FLOAT;          // sea-level pressure, hectopascals
    float hail_size = UNSET_FLOAT;        // inches
    double altimeter_inhg = UNSET_ALTIMETER_INHG;  // inches of mercury
    RvrGroup rvr[12] = {};
    DvrGroup dvr = {};
    RecentWxGroup recent_wx[RECENT_WX_CAPACITY] = {};
    Flag wind_dir_var = 0;                // direction reported as "VRB"
    int wind_dir = UNSET_INT;             // degrees
    int wind_speed = UNSET_INT;           // knots
    int wind_gust = UNSET_INT;            // knots
    CloudGroup cloud[6] = {};             // lowest first, as reported

    // ---- Beside the groups above: what they do not hold ----------------------
    // The body decoder fills these too; they never change how the fields
    // above are filled.  A list is the first `count` entries of its array:
    // the entries after them hold nothing of the report (the reset leaves
    // them as they are, so that it copies no more than it must).
    static constexpr int MAX_RUNWAY_RANGES = 6;
    static constexpr int MAX_RECENT_WEATHER = 3;
    static constexpr int MAX_RUNWAY_STATES = 4;
    static constexpr int MAX_WIND_SHEAR = 3;
    static constexpr int MAX_COLOURS = 2;
    static constexpr int MAX_PLACE_WINDS = 3;
    static constexpr int MAX_CLOUD_LOCATIONS = 2;
    static constexpr int MAX_INDICATORS = 2;
    Visibility minimum_visibility = {};      // the directional minimum ("4000SE")
    SeaState sea = {};
    TemperaturePair temperature_pair = {};   // a group the temperature group above does not take
    StationPressure station_pressure = {};   // "QFE"
    Rainfall rainfall = {};                  // "RF"
    std::int16_t second_altimeter_hpa = UNSET_SHORT;              // a "Q" group after an "A" group
    std::int16_t second_altimeter_hundredths_inhg = UNSET_SHORT;  // an "A" group after a "Q" group
    std::int16_t altimeter_tenths_hpa = UNSET_SHORT;  // a "Q" group with its tenths ("Q1016.8"), in tenths
    std::uint8_t altimeter_missing = 0;      // "Q////", "A////"
    std::uint8_t groups_not_reported = 0;    // lone "M", "/", "/////", "///V///"...
    char atis_code = '\0';                   // "INFO X": the aerodrome's information letter
    char runway_in_use[4] = {};              // "RWY04", "RWY" "04" (not terminated at 4)
    // Words of the report not in their place, or that no group above
    // holds: "RTD" (delayed), "CCA" to "CCZ" (corrected), "NIL", "AUTO",
    // "COR", "METAR", "SPECI", "CAVOK" (not terminated at 5).
    char indicators[MAX_INDICATORS][5] = {};
    std::uint8_t runway_range_count = 0;
    std::uint8_t recent_weather_count = 0;
    std::uint8_t runway_state_count = 0;
    std::uint8_t wind_shear_count = 0;
    std::uint8_t colour_count = 0;
    std::uint8_t place_wind_count = 0;
    std::uint8_t cloud_location_count = 0;
    // The body's wind in every unit, prevailing visibility with its
    // qualifiers, weather groups and cloud layers (with "NSC", "NCD",
    // "CLR", "SKC" and the vertical visibility "VV" among them), in report
    // order.  The wind and the visibility are those the text shows, or else
    // one the text cannot show: a wind without direction ("///05KT",
    // "/////KT"), a visibility with "P" or "M" ("P6000", "M0400") or written
    // as slashes.
    Conditions conditions = {};
    RunwayVisualRange runway_ranges[MAX_RUNWAY_RANGES] = {};  // metres and feet
    WeatherGroup recent_weather[MAX_RECENT_WEATHER] = {};     // "RE.." groups
    RunwayState runway_states[MAX_RUNWAY_STATES] = {};
    WindShear wind_shear[MAX_WIND_SHEAR] = {};
    ColourState colours[MAX_COLOURS] = {};
    PlaceWind place_winds[MAX_PLACE_WINDS] = {};              // winds at runways ("0501010KT")
    CloudLocation cloud_locations[MAX_CLOUD_LOCATIONS] = {};  // "CB/S"
    Trend trend = {};
    // Body tokens (before "RMK") that no recogniser took, as positions in
    // the decoded text.
    UnparsedTokens unparsed = {};
};

static_assert(std::is_trivially_copyable_v<DecodedReport>);
static_assert(std::is_standard_layout_v<DecodedReport>);

// Resets every field of record to its default; the lists beside the body's
// groups are emptied by their counts.
void InitDcdMETAR(DecodedReport& record);
// Every byte of record as in a default one (the plain form of the reset).
void InitDcdMETAR_whole(DecodedReport& record);

// ---- Tokenizer ---------------------------------------------------------------

// The characters that separate the tokens of a report: every ASCII white-space
// character (space, tab, line feed, carriage return, vertical tab, form
// feed), so that no token, and no line of the decoded report, holds a line
// break.
constexpr const char* METAR_SEPARATORS = " \t\n\r\v\f";
// A byte that separates the tokens of a report: a character of
// METAR_SEPARATORS (the ASCII white-space characters), or a NUL (a line of
// a file can hold one; it also ends a text).
constexpr bool is_metar_separator(char c) { return c == '\0' || ascii_isspace(static_cast<unsigned char>(c)); }

// Splits text at runs of the delimiter characters (leading and trailing
// delimiters give no empty token) and stores a copy of every token in the
// process-wide token list, in order, ended by a null entry.  The list grows
// as needed, so a text of any length is split whole.  text is not changed.
// Returns the list, or null when the text holds no token (or storage for the
// copies cannot be obtained).  The list stays valid until the next call.
char** SaveTokenString(const char* text, const char* delimiters);

// The two forms of SaveTokenString(text, METAR_SEPARATORS), for the tests
// that compare them: sixteen bytes at a time (SSE2), the form it takes on
// every x86 processor (the 32-bit build's included), and a byte at a time,
// the plain form it takes elsewhere and at any other delimiters.  Without
// SSE2, and in the plain build (EPHEMIX_PLAIN_FORMS), both are the plain
// form.
char** split_white_space_blocks(const char* text);
char** split_white_space_bytes(const char* text);

// Releases the token copies of list (the storage is kept for the next
// SaveTokenString); afterwards the list is empty.
void freeTokens(char** list);

// ---- Body decoder ------------------------------------------------------------

// The answer of DcdMETAR for a forecast (TAF) given as a report.
constexpr int DCDMETAR_FORECAST = 13;

// Decodes one METAR/SPECI report, split at METAR_SEPARATORS, into record.
// Returns 0 after a completed decode, 8 when text is null or working storage
// cannot be obtained, 12 when the station identifier is missing,
// DCDMETAR_FORECAST (13) when the text is a forecast (it begins with "TAF",
// or a period of validity, "1718/1824", follows the station and time).  A
// text without any token gives 0 with the record at its defaults.
// Non-reentrant (process-wide token list).
int DcdMETAR(const char* text, DecodedReport& record);
// The same for a text of known length, which may hold NULs (a line read from
// a file): a NUL separates tokens as white space does.
int DcdMETAR(std::string_view text, DecodedReport& record);

// What a decode keeps beside the record, for a reader that wants to know
// what the record does not hold: where the remarks begin, and the tokens
// that were not understood, as byte ranges of the text.
struct DecodeTrace {
    static constexpr std::uint32_t NO_REMARKS = UINT32_MAX;
    // The offset just after the first "RMK" token; NO_REMARKS without one.
    std::uint32_t remarks_at = NO_REMARKS;
    // In text order: the tokens that no recogniser took, and the cloud-layer
    // tokens whose height or cloud type is not one (their cover and height
    // still go into the record).
    std::vector<TokenSpan> unparsed;
};

// DcdMETAR, also filling trace (emptied first).
int DcdMETAR(std::string_view text, DecodedReport& record, DecodeTrace& trace);

// True when a cloud-layer token that isCldLayer takes is one whole: a
// three-digit height or "///", then nothing, "///", or a cloud type (CB,
// TCU, or the other genera CU, SC, ST, NS, AS, AC, CS, CC, CI).
bool cloud_layer_whole(const char* text);

// The group state to resume with after a skipped token: 99 when both groups
// are 99, else the last group plus 1.
int ResetMETARGroup(int current_group, int last_group);

// ---- Body group recognisers ------------------------------------------------------
// Each takes the current token (or, for groups that may span several tokens,
// the position of the current token in the null-terminated token list), the
// record and the token index.  On success it writes its fields, advances the
// index past every token consumed and returns true; otherwise it returns
// false and leaves the index alone.  A null token gives false.

// One-word indicator of the body or the remarks: a token that is exactly
// word sets flag and is consumed.
bool single_word(const char* token, const char* word, Flag& flag, int& index);

bool isCodeName(const char* token, DecodedReport& record, int& index);
bool isStnId(const char* token, DecodedReport& record, int& index);
bool isNIL(const char* token, DecodedReport& record, int& index);
bool isCOR(const char* token, DecodedReport& record, int& index);
bool isAUTO(const char* token, DecodedReport& record, int& index);
bool isTimeUTC(const char* token, DecodedReport& record, int& index);
// The wind group in knots (into wind_dir_var, wind_dir, wind_speed,
// wind_gust and conditions.wind), metres per second or kilometres per hour
// (into conditions.wind only).
bool isWindData(const char* token, DecodedReport& record, int& index);
bool isMinMaxWinDir(const char* token, DecodedReport& record, int& index);
bool isCAVOK(const char* token, DecodedReport& record, int& index);
bool isVisibility(char** position, DecodedReport& record, int& index);
bool isRVR(const char* token, DecodedReport& record, int& index, int entry);
// count: present-weather entries stored so far in this report; raised by one
// for every entry stored (at most 10 in all).
bool isPresentWX(const char* token, DecodedReport& record, int& index, int& count);
// Body form: one or two partial-obscuration amount codes ("FEW///"...).
// The remarks decoder's form of isPartObscur is an overload with another
// parameter list (it also takes the entry to complete).
bool isPartObscur(char** position, DecodedReport& record, int& index);
bool isSkyCond(char** position, DecodedReport& record, int& index);
bool isTempGroup(const char* token, DecodedReport& record, int& index);
bool isAltimStng(const char* token, DecodedReport& record, int& index);

// ---- Value readers of the body groups ---------------------------------------------

// Value of a visibility token in its own unit ("SM" miles, else "KM"): a
// fraction "n/dSM" gives n / d, otherwise the whole number before the unit;
// 0 when the text has neither unit.  A fraction whose denominator is 0 (or
// missing) has no value: UNSET_FLOAT.
float prevailVSBY(const char* text);
// True when text is a cloud layer token: "OVC", "SCT", "FEW", "BKN" or a
// digit and "CU"/"SC", then three digits.
bool isCldLayer(const char* text);
// Fills cloud[n] from a layer token; a null text does nothing.
void parseCldData(const char* text, DecodedReport& record, int n);
// Height in feet of a coded height (hundreds of feet; 999 means 30000).
int CodedHgt2Meters(const char* text);
