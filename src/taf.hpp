// taf: a TAF (terminal aerodrome forecast) decoded into a plain value: the
// header (station, issue time, validity, AMD, COR, NIL, CNL), the base
// forecast and every change group (FM, BECMG, TEMPO, PROB30/PROB40 alone
// or with TEMPO, INTER), each with its period and its conditions, the
// maximum and minimum temperatures, the remark text and the tokens that no
// recogniser took.
//
// The conditions of a period are those of report_groups (the groups a TAF
// shares with a METAR's trend); the groups only a forecast has (wind shear
// WShhh/dddffKT, icing 6IhhhT, turbulence 5BhhhT, QNHnnnnINS) stand beside
// them.  Every size is bounded; the record holds no pointers.
#pragma once

#include <cstdint>
#include <string_view>

#include "report_groups.hpp"
#include "report_time.hpp"

// A time of a forecast as written (day of the month, hour, minute; unset
// fields at UNSET_SHORT's byte value -1) and, once resolved against the issue
// time, its instant (seconds since 1970-01-01 00:00:00 UTC).
struct TafTime {
    std::int8_t day = -1;
    std::int8_t hour = -1;
    std::int8_t minute = -1;
    std::uint8_t resolved = 0;  // `instant` holds the time's instant
    std::int64_t instant = 0;

    constexpr bool given() const { return day >= 0 || hour >= 0; }
};

enum class TafPeriodKind : std::uint8_t {
    Base,          // the forecast after the validity
    From,          // "FMddhhmm": everything changes from then on
    Becoming,      // "BECMG ddhh/ddhh": a change during the period, done by its end
    Temporary,     // "TEMPO ddhh/ddhh"
    Probable,      // "PROB30 ddhh/ddhh" (the probability of the conditions)
    Intermittent,  // "INTER ddhh/ddhh"
    WindFrom,      // "WND dddffKT AFT ddhh" (US military): the wind from then on
};

// "BASE", "FM", "BECMG", "TEMPO", "PROB", "INTER", "WND".
const char* taf_period_code(TafPeriodKind kind);

// Icing ("6IhhhT") or turbulence ("5BhhhT") in a layer: the intensity code,
// the base in hundreds of feet and the thickness in thousands of feet.
struct LayerHazard {
    std::uint8_t turbulence = 0;  // 1: "5BhhhT", 0: "6IhhhT"
    std::uint8_t code = 0;        // 0-9
    std::uint8_t thickness_kft = 0;
    std::uint8_t present = 0;
    std::int16_t base_hft = 0;
    constexpr bool reported() const { return present != 0; }
};

// "WShhh/dddffKT": wind shear at hhh hundreds of feet, with the wind there.
struct ForecastWindShear {
    std::int16_t height_hft = UNSET_SHORT;
    Wind wind;
    constexpr bool reported() const { return height_hft != UNSET_SHORT; }
};

struct TafPeriod {
    static constexpr int MAX_HAZARDS = 8;
    TafPeriodKind kind = TafPeriodKind::Base;
    std::uint8_t probability = 0;  // 30, 40 (0: none)
    std::uint8_t tempo = 0;        // "PROBnn TEMPO"
    std::uint8_t inter = 0;        // "PROBnn INTER"
    std::uint8_t hazard_count = 0;
    TafTime from;                  // start (for FM: its time)
    TafTime to;                    // end as written (FM and the base: none)
    std::int64_t end = 0;          // end instant of an FM or the base: the next FM, else the validity's end
    std::uint8_t end_resolved = 0;
    Conditions conditions;
    ForecastWindShear wind_shear;
    std::int16_t qnh_inhg_hundredths = UNSET_SHORT;  // "QNH2992INS"
    std::int16_t wind_from_deg = UNSET_SHORT;        // "340V040": the wind's direction varies
    std::int16_t wind_to_deg = UNSET_SHORT;
    LayerHazard hazards[MAX_HAZARDS] = {};
};

enum class TafTemperatureKind : std::uint8_t { Maximum, Minimum, Plain };

// "TX24/0418Z", "TNM02/2503Z", "T15/1221Z" (a forecast temperature without
// X or N), "TX32/0619" (the Z left out).
struct TafTemperature {
    TafTemperatureKind kind = TafTemperatureKind::Maximum;
    std::int8_t celsius = 0;
    TafTime at;
};

// Why a written validity has no instants.
enum class TafValidityProblem : std::uint8_t {
    None,
    StartUnknown,      // no date near the issue (or in the reference month) has the start's day ("31" in June)
    EndUnknown,        // no day of the week from the start has the end's day
    EndNotAfterStart,  // "0518/0412", "0412/0412"
};

// What is wrong, in words ("" for None).
const char* taf_validity_problem_text(TafValidityProblem problem);

struct TafReport {
    // Room for twice the change groups of the longest TAFs seen; a TAF with
    // more keeps the first and says so (periods_full).
    static constexpr int MAX_PERIODS = 48;
    static constexpr int MAX_TEMPERATURES = 6;
    char station[5] = {};
    std::uint8_t taf_word = 0;    // began with "TAF"
    std::uint8_t amended = 0;     // "AMD"
    std::uint8_t corrected = 0;   // "COR"
    std::uint8_t nil = 0;         // "NIL": no forecast
    std::uint8_t cancelled = 0;   // "CNL": the forecast is cancelled
    std::uint8_t period_count = 0;
    std::uint8_t temperature_count = 0;
    TafValidityProblem validity_problem = TafValidityProblem::None;
    std::uint8_t periods_full = 0;  // a change group found no room: it and what follows are untaken
    TafTime issued;
    TafTime valid_from;
    TafTime valid_to;
    char serial[8] = {};          // "FN00172", "FS30201": a forecaster's serial (US military)
    TafTemperature temperatures[MAX_TEMPERATURES] = {};
    TafPeriod periods[MAX_PERIODS] = {};
    // The text after "RMK" (or of a closing note such as "AMD NOT SKED",
    // "NXT FCST BY 12Z", kept whole), as a place in the report's text.
    TokenSpan remarks;
    std::uint8_t remarks_given = 0;
    UnparsedTokens unparsed;
};

// Decodes the TAF in text into report.  Times are resolved against ref: the
// issue time as resolve_day_time does, the validity and the change groups
// as the instants nearest after the issue time (the validity's start when
// there is no issue time).  Returns false, with nothing but the unparsed
// tokens set, when the text names no station; every other token that no
// recogniser takes is listed in report.unparsed.
bool decode_taf(std::string_view text, const ReportReference& ref, TafReport& report);

// The name of a visibility's bound: "at_least" (9999), "more_than" (P6SM),
// "less_than" (M1/4SM), "" for none.
const char* bound_name(Bound bound);

// The ceiling of a set of conditions: the lowest broken or overcast layer or
// vertical visibility, in feet; UNSET_INT when there is none.
int ceiling_ft(const Conditions& conditions);

// The flight category of a ceiling and visibility: LIFR (ceiling below 500
// ft or visibility below 1 statute mile), IFR (below 1000 ft or 3 mi), MVFR
// (to 3000 ft or 5 mi), VFR; "" when the conditions give none, or would be
// VFR but give no visibility.  1600, 4800 and 8000 m count as 1, 3 and 5 mi.
const char* flight_category(const Conditions& conditions);
