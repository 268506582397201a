// report_groups_json: the group values of report_groups as members of JSON
// objects, with their units in the key names.  The METAR object (metar_json)
// writes its body's groups and its trend with them.  A TAF's periods hold
// the same values (Conditions), but taf_json writes them in members of its
// own, as the TAF schema gives them.
#pragma once

#include "common.hpp"
#include "json_writer.hpp"
#include "dcdmetar.hpp"
#include "report_groups.hpp"

// The members of a wind, into the object being written:
// "variable_direction", "direction_deg", "speed_kt", "gust_kt" (whole knots,
// rounded to the nearest from the other units), then the range of the
// direction when given ("direction_min_deg", "direction_max_deg"), and the
// members of wind_unit_members.
void wind_members(JsonWriter& w, const Wind& wind, int direction_min_deg = UNSET_INT,
                  int direction_max_deg = UNSET_INT);
// "unit" ("KT", "MPS", "KMH"), the speeds as reported in the other units
// ("speed_mps", "gust_mps", "speed_kmh", "gust_kmh"), and "missing" for a
// group written with slashes or "direction_missing" for a direction so
// written.  Nothing for a wind not reported.
void wind_unit_members(JsonWriter& w, const Wind& wind);

// The members of a visibility: "distance_m", "distance_km" or
// "distance_sm" (exact for the fractions a report writes: 5/8 is 0.625),
// "direction" (when with_direction), "at_least" (9999), "more_than" ("P"),
// "less_than" ("M"), "no_directional_variation" ("NDV"), "missing"
// (slashes).
void visibility_members(JsonWriter& w, const Visibility& visibility, bool with_direction = true);

// One weather group as an object: "code" as written, "intensity" ("light",
// "heavy"), "vicinity", "descriptor", "phenomena" (codes of two letters),
// "missing" ("//").
void weather_object(JsonWriter& w, const WeatherGroup& group);

// One cloud layer as an object: "cover" as written ("FEW", "NSC", "VV",
// "///"...), "height_ft" (absent when "///"), "cloud_type" ("CB", "TCU",
// "///", a genus), "oktas".
void cloud_object(JsonWriter& w, const CloudLayer& layer);

// A list member of weather groups or cloud layers (nothing when empty).
void weather_array(JsonWriter& w, JsonKey key, const WeatherGroup* groups, int count);
void cloud_array(JsonWriter& w, JsonKey key, const CloudLayer* layers, int count);

// The members of a set of conditions: "wind", "visibility", "weather",
// "clouds", "cavok", "nsw".
void conditions_members(JsonWriter& w, const Conditions& conditions);

// The trend member, an array of its periods: "type" ("NOSIG", "BECMG",
// "TEMPO", "INTER", "FM"), "from", "until", "at" ({"hour", "minute"}), the
// period's conditions and its "colour_state".
void trend_member(JsonWriter& w, const Trend& trend);

// One runway visual range as an object: "runway", the range in both units
// ("range_m" and "range_ft", or "min_m", "max_m", "min_ft", "max_ft" for a
// varying one; the unit not reported rounded to the nearest whole), "unit"
// ("m", "ft"), "less_than"/"more_than" (and "max_less_than"/"max_more_than"),
// "tendency" ("up", "down", "no_change"), "missing".
void runway_range_object(JsonWriter& w, const RunwayVisualRange& range);

// One runway state as an object: "runway", "all_runways" (88), "deposit"
// and "deposit_code", "extent_code" and "extent_max_percent", "depth_mm",
// "not_operational" (depth 99), "friction_coefficient" or "braking_action",
// "braking_unreliable" (99), "cleared", "snow_closed".
void runway_state_object(JsonWriter& w, const RunwayState& state);

// A wind shear item as an object; the members of the sea state and of a
// colour state ("code" as written after "BLACK", "black").
void wind_shear_object(JsonWriter& w, const WindShear& shear);
void sea_members(JsonWriter& w, const SeaState& sea);
void colour_members(JsonWriter& w, const ColourState& colour);

// ---- The body of a METAR report ---------------------------------------------------

struct DecodedReport;

// The members the body's "wind" object adds to the fields the text shows:
// those of wind_unit_members for the body's wind value.
void body_wind_members(JsonWriter& w, const DecodedReport& r);
// Whether the body has a wind or visibility value the text leaves out
// (the "wind" or "visibility" object is written for it).
bool body_wind_reported(const DecodedReport& r);
bool body_visibility_reported(const DecodedReport& r);
// The members the body's "visibility" object adds to the fields the text
// shows: "at_least", "more_than", "less_than", "no_directional_variation",
// "missing"; the value of a visibility the text leaves out ("M0400",
// "P6000": "distance_m", with less_than or more_than); and "minimum", the
// directional minimum ({"distance_m", "direction"}).
void body_visibility_members(JsonWriter& w, const DecodedReport& r);

// The members of the body's groups that the text does not show, after the
// body's other members: "runway_visual_ranges", "weather",
// "recent_weather", "clouds", "temperature_group", "second_altimeter_hpa",
// "second_altimeter_inhg", "altimeter_missing", "station_pressure",
// "rainfall", "runway_states", "wind_shear", "sea_state", "colour_states",
// "place_winds", "cloud_locations", "atis_code", "runway_in_use",
// "indicators", "groups_not_reported" and "trend".  (The tokens no
// recogniser took are listed by metar_json from the decoder's trace.)
void body_group_members(JsonWriter& w, const DecodedReport& r);
