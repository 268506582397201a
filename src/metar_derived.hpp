// metar_derived: values computed from a decoded METAR report that a reader
// of the JSON would otherwise compute again: the ceiling, the flight
// category, the relative humidity, the prevailing visibility in metres, the
// altimeter setting in both units, the pressure tendency's signed change.
// Each answers nothing (std::nullopt) when the report does not give what it
// needs.
#pragma once

#include <optional>
#include <string_view>

#include "dcdmetar.hpp"

// Hectopascals in one inch of mercury (at 0 degrees C and standard gravity).
constexpr double HPA_PER_INHG = 33.8639;
constexpr double METRES_PER_STATUTE_MILE = 1609.344;

// The ceiling, feet: the height of the lowest broken or overcast layer
// (BKN, OVC, or a synoptic-style layer of 5 oktas or more, "6SC020"), or the
// vertical visibility, whichever is lower.
std::optional<int> ceiling_feet(const DecodedReport& r);

// The prevailing visibility in statute miles as reported, with "M1/4SM"
// (held as 0 in prevail_vsby_sm) a quarter of a mile, less than which it
// is; UNSET_FLOAT without a visibility in miles.
float prevailing_miles(const DecodedReport& r);

// The prevailing visibility in whole metres, from the unit it was reported
// in (metres; kilometres; statute miles at 1,609.344 m); with CAVOK and no
// visibility group, 10,000 (10 km or more).
std::optional<int> visibility_metres(const DecodedReport& r);

// Whether a broken or overcast layer or a vertical visibility of unknown
// height was reported ("BKN///", "VV///") below any ceiling of known height
// (the layers stand from the lowest up): the ceiling may be lower than
// ceiling_feet says, or be there where it says none.  unknown_ceiling_floor
// gives then the lowest it can be, in feet: the height of the layer below
// the unknown one ("FEW025 BKN///": 2,500), 0 without one.
bool ceiling_unknown(const DecodedReport& r);
std::optional<int> unknown_ceiling_floor(const DecodedReport& r);

// The flight category by the FAA's thresholds, from the ceiling and the
// prevailing visibility: LIFR below 500 ft or below 1 statute mile; IFR 500
// to below 1,000 ft or 1 to below 3 miles; MVFR 1,000 to 3,000 ft or 3 to 5
// miles; VFR above both.  A sky reported without a ceiling (CLR, SKC, NSC,
// CAVOK, layers below broken) counts as no limit.  Only where the reported
// values decide it: a value not reported, a visibility of "more than"
// ("P4000") or "less than", and a layer of unknown height (ceiling_unknown)
// each allow a span of categories, and without one category common to all
// of them there is none ("BKN003" is LIFR whatever the visibility; "////
// CLR" has none).  enum order: from the least to the most severe.
enum class FlightCategory { VFR, MVFR, IFR, LIFR };
std::optional<FlightCategory> flight_category(const DecodedReport& r);
// The category of the values alone (a value not reported does not
// restrict): visibility_metres, ceiling_feet, and whether a sky condition
// or CAVOK was reported.
std::optional<FlightCategory> flight_category_of(std::optional<int> visibility_m, std::optional<int> ceiling_ft,
                                                 bool sky_reported);
bool sky_reported(const DecodedReport& r);
std::string_view flight_category_name(FlightCategory c);

// The relative humidity over water, percent, from the temperature and the
// dew point (the tenths of the "T" remark group when it is present, else the
// whole degrees of the body) by the Magnus formula with the coefficients of
// Alduchov and Eskridge (1996): e(t) = 6.1094 exp(17.625 t / (243.04 + t))
// hPa, RH = 100 e(Td) / e(T).  Nothing when the dew point is above the
// temperature (a fault of the report).  Given to 0.1 %: in tenths of a
// percent, 0 to 1000.
std::optional<int> relative_humidity_tenths(const DecodedReport& r);

// The altimeter setting in both units: as reported in its own unit (a "Q"
// group with its tenths, "Q1016.8"; a "Q" group after the "A" group,
// "A2957 Q1001"), and else converted at HPA_PER_INHG from the other
// (hectopascals to 0.1, inches of mercury to 0.01).  Nothing without an "A" or "Q" group.  A reported
// value outside 0 to 10,000 of its unit (a fault of the report) is not
// converted.
struct Altimeter {
    bool has_inhg = false;
    double inhg = 0.0;              // as reported, or converted to 0.01
    bool has_hpa = false;
    long long hpa_tenths = 0;       // tenths of a hectopascal
};
std::optional<Altimeter> altimeter_both(const DecodedReport& r);

// The pressure tendency's change of the "5appp" remark group, hPa, signed by
// its tendency code: codes 0 to 3 (higher than three hours ago) positive,
// 4 (the same) as written, 5 to 8 (lower) negative.
std::optional<double> signed_pressure_tendency(const DecodedReport& r);

// A remark visibility written as a number of metres ("VIS 0800V8000"): one
// of 100 or more, which a visibility in statute miles never is.
bool remark_visibility_in_metres(float value);
