/*
 * Writes the decoded groups of a weather report as JSON through a JsonWriter. Functions named
 * *_object open and close their own object, while *_members functions write into an object the
 * caller has already opened and must close. A field holding its unset marker (UNSET_SHORT,
 * UNSET_INT, UNSET_FLOAT, 255 or an empty first character) is left out rather than written as
 * null. body_group_members walks the METAR body and calls the range, weather, cloud, runway state,
 * sea, colour, place-wind and trend writers in a fixed order, which sets the member order of the
 * output. Speeds and ranges are given in the reported unit and also converted to knots, feet or
 * metres.
 */
#include "report_groups_json.hpp"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// A code of the program's own letters (no escaping needed).
template <std::size_t N>
[[gnu::always_inline]] inline void code_member(JsonWriter& w, JsonKey key, const char (&code)[N]) {
    // Written without escaping, so the array may hold only characters JSON allows unescaped inside
    // a string.
    w.MemberPlainString(key, std::string_view(code, field_length(code)));
}

// A text of a group as the report wrote it (any bytes: escaped as needed).
template <std::size_t N>
[[gnu::always_inline]] inline void text_member(JsonWriter& w, JsonKey key, const char (&text)[N]) {
    write_json_string(w, key, std::string_view(text, field_length(text)));
}

// UNSET_SHORT marks an absent value, so the member is dropped instead of writing the marker as a
// number.
[[gnu::always_inline]] inline void short_member(JsonWriter& w, JsonKey key, std::int16_t value) {
    if (value != UNSET_SHORT) w.MemberInt(key, value);
}

// A speed in whole knots, rounded to the nearest from the other units (as
// the text shows it).
[[gnu::always_inline]] inline void knots_member(JsonWriter& w, JsonKey key, std::int16_t value, SpeedUnit unit) {
    // The marker is tested before whole_knots so it is never converted into a false speed.
    if (value != UNSET_SHORT) w.MemberInt(key, whole_knots(value, unit));
}

// Feet of a whole number of metres, and metres of feet, to the nearest.
int metres_to_feet(int metres) { return static_cast<int>(std::lround(metres / METRES_PER_FOOT)); }
int feet_to_metres(int feet) { return static_cast<int>(std::lround(feet * METRES_PER_FOOT)); }

}  // namespace

// The variation extremes use UNSET_INT for not given. conditions_members and the place winds pass
// only the wind, so they get the declaration's defaults.
void wind_members(JsonWriter& w, const Wind& wind, int direction_min_deg, int direction_max_deg) {
    if (wind.variable) w.MemberTrue("variable_direction");
    short_member(w, "direction_deg", wind.direction_deg);
    knots_member(w, "speed_kt", wind.speed, wind.unit);
    knots_member(w, "gust_kt", wind.gust, wind.unit);
    if (direction_min_deg != UNSET_INT) w.MemberInt("direction_min_deg", direction_min_deg);
    if (direction_max_deg != UNSET_INT) w.MemberInt("direction_max_deg", direction_max_deg);
    wind_unit_members(w, wind);
}

void wind_unit_members(JsonWriter& w, const Wind& wind) {
    // An unreported wind gets no unit or missing flags at all.
    if (!wind.reported()) return;
    w.MemberPlainString("unit", speed_unit_code(wind.unit));
    // Knots get nothing more here. Metres per second and km/h keep their reported numbers under
    // unit-specific keys beside any speed_kt.
    if (wind.unit == SpeedUnit::MetresPerSecond) {
        short_member(w, "speed_mps", wind.speed);
        short_member(w, "gust_mps", wind.gust);
    } else if (wind.unit == SpeedUnit::KilometresPerHour) {
        short_member(w, "speed_kmh", wind.speed);
        short_member(w, "gust_kmh", wind.gust);
    }
    // missing wins over direction_missing. A variable wind has no degrees but is not flagged,
    // while "///05KT" (direction unset, not variable) gets direction_missing.
    if (wind.missing()) {
        w.MemberTrue("missing");
    } else if (wind.direction_deg == UNSET_SHORT && !wind.variable) {
        w.MemberTrue("direction_missing");
    }
}

void visibility_members(JsonWriter& w, const Visibility& v, bool with_direction) {
    // The value must be set and finite, since NaN or infinity has no JSON number form.
    if (v.value != UNSET_FLOAT && std::isfinite(v.value)) {
        switch (v.unit) {
            case DistanceUnit::Metres: write_json_fixed(w, "distance_m", v.value, 2); break;
            case DistanceUnit::Kilometres: write_json_fixed(w, "distance_km", v.value, 2); break;
            // Four decimals hold every fraction a report writes (sixteenths)
            // exactly.
            case DistanceUnit::StatuteMiles: write_json_fixed(w, "distance_sm", v.value, 4); break;
            // DistanceUnit::None falls here and writes no distance, but the flags below are still
            // written.
            default: break;
        }
    }
    // direction is one-based with 0 for none, so direction 1 reads COMPASS_POINTS[0].
    if (with_direction && v.direction != 0) w.MemberPlainString("direction", COMPASS_POINTS[v.direction - 1]);
    switch (v.bound) {
        case Bound::AtLeast: w.MemberTrue("at_least"); break;
        case Bound::MoreThan: w.MemberTrue("more_than"); break;
        case Bound::LessThan: w.MemberTrue("less_than"); break;
        default: break;
    }
    if (v.ndv) w.MemberTrue("no_directional_variation");
    if (v.missing()) w.MemberTrue("missing");
}

void weather_object(JsonWriter& w, const WeatherGroup& g) {
    w.StartObject();
    // weather_code fills the 16-byte buffer and returns the length used.
    char code[16];
    const std::size_t n = weather_code(g, code);
    w.MemberPlainString("code", std::string_view(code, n));
    // A lone phenomenon starting with '/' marks a missing group. Only code and missing are then
    // written.
    const bool missing = g.count == 1 && g.phenomena[0][0] == '/';
    if (missing) {
        w.MemberTrue("missing");
    } else {
        // Only '-' and '+' give an intensity, so a moderate group has no intensity member.
        if (g.intensity == '-') w.MemberPlainString("intensity", "light");
        if (g.intensity == '+') w.MemberPlainString("intensity", "heavy");
        if (g.vicinity) w.MemberTrue("vicinity");
        // Descriptor and phenomena are fixed two-byte codes taken by length, not by a terminator.
        if (g.descriptor[0] != '\0') w.MemberPlainString("descriptor", std::string_view(g.descriptor, 2));
        if (g.count > 0) {
            w.MemberArray("phenomena");
            for (int i = 0; i < g.count; ++i) w.PlainString(std::string_view(g.phenomena[i], 2));
            w.EndArray();
        }
    }
    w.EndObject();
}

void cloud_object(JsonWriter& w, const CloudLayer& layer) {
    w.StartObject();
    code_member(w, "cover", layer.cover);
    // layer_height_ft gives UNSET_INT when the layer has no height.
    if (const int feet = layer_height_ft(layer); feet != UNSET_INT) w.MemberInt("height_ft", feet);
    if (layer.cloud_type[0] != '\0') text_member(w, "cloud_type", layer.cloud_type);
    // Zero oktas counts as not given.
    if (layer.oktas != 0) w.MemberInt("oktas", layer.oktas);
    w.EndObject();
}

void weather_array(JsonWriter& w, JsonKey key, const WeatherGroup* groups, int count) {
    // An empty list writes no key rather than an empty array.
    if (count == 0) return;
    w.MemberArray(key);
    for (int i = 0; i < count; ++i) weather_object(w, groups[i]);
    w.EndArray();
}

void cloud_array(JsonWriter& w, JsonKey key, const CloudLayer* layers, int count) {
    if (count == 0) return;
    w.MemberArray(key);
    for (int i = 0; i < count; ++i) cloud_object(w, layers[i]);
    w.EndArray();
}

// trend_member uses this for each trend period. The report body instead uses body_wind_members,
// body_visibility_members and body_group_members.
void conditions_members(JsonWriter& w, const Conditions& c) {
    if (c.wind.reported()) {
        w.MemberObject("wind");
        wind_members(w, c.wind);
        w.EndObject();
    }
    if (c.visibility.reported()) {
        w.MemberObject("visibility");
        visibility_members(w, c.visibility);
        w.EndObject();
    }
    weather_array(w, "weather", c.weather, c.weather_count);
    cloud_array(w, "clouds", c.clouds, c.cloud_count);
    if (c.cavok) w.MemberTrue("cavok");
    if (c.nsw) w.MemberTrue("nsw");
}

namespace {

// hhmm packs hour*100+minute, so 1430 gives hour 14 and minute 30, and 45 gives hour 0 and minute
// 45.
void time_member(JsonWriter& w, JsonKey key, std::int16_t hhmm) {
    if (hhmm == UNSET_SHORT) return;
    w.MemberObject(key);
    w.MemberInt("hour", hhmm / 100);
    w.MemberInt("minute", hhmm % 100);
    w.EndObject();
}

}  // namespace

void trend_member(JsonWriter& w, const Trend& trend) {
    // A report with no trend periods gets no "trend" key.
    if (trend.count == 0) return;
    w.MemberArray("trend");
    for (int k = 0; k < trend.count; ++k) {
        const TrendPeriod& p = trend.period[k];
        w.StartObject();
        // Each period writes only the times it holds, since time_member skips unset ones.
        w.MemberPlainString("type", trend_code(p.kind));
        time_member(w, "from", p.from);
        time_member(w, "until", p.until);
        time_member(w, "at", p.at);
        conditions_members(w, p.conditions);
        if (p.colour.reported()) {
            w.MemberObject("colour_state");
            colour_members(w, p.colour);
            w.EndObject();
        }
        w.EndObject();
    }
    w.EndArray();
}

void runway_range_object(JsonWriter& w, const RunwayVisualRange& r) {
    w.StartObject();
    code_member(w, "runway", r.runway);
    // The range in both units: as reported, and the other to the nearest.
    auto both = [&](JsonKey metres, JsonKey feet, std::int16_t value) {
        if (value == UNSET_SHORT) return;
        w.MemberInt(metres, r.feet ? feet_to_metres(value) : value);
        w.MemberInt(feet, r.feet ? value : metres_to_feet(value));
    };
    // Without max_value the range is one value. Otherwise value and max_value are the ends of a
    // variation, each with its own bound flags.
    if (r.max_value == UNSET_SHORT) {
        both("range_m", "range_ft", r.value);
    } else {
        both("min_m", "min_ft", r.value);
        both("max_m", "max_ft", r.max_value);
    }
    if (r.reported()) w.MemberPlainString("unit", r.feet ? "ft" : "m");
    if (r.bound == Bound::LessThan) w.MemberTrue("less_than");
    if (r.bound == Bound::MoreThan) w.MemberTrue("more_than");
    if (r.max_bound == Bound::LessThan) w.MemberTrue("max_less_than");
    if (r.max_bound == Bound::MoreThan) w.MemberTrue("max_more_than");
    switch (r.tendency) {
        case Tendency::Up: w.MemberPlainString("tendency", "up"); break;
        case Tendency::Down: w.MemberPlainString("tendency", "down"); break;
        case Tendency::NoChange: w.MemberPlainString("tendency", "no_change"); break;
        default: break;
    }
    if (r.missing()) w.MemberTrue("missing");
    w.EndObject();
}

namespace {

// The deposits of a runway state by their codes 0 to 9.
constexpr const char* DEPOSITS[10] = {"clear_dry", "damp", "wet", "frost", "dry_snow",
                                      "wet_snow", "slush", "ice", "compacted_snow", "frozen_ruts"};
// Braking action by the codes 91 to 95.
constexpr const char* BRAKING[5] = {"poor", "medium_poor", "medium", "medium_good", "good"};

}  // namespace

void runway_state_object(JsonWriter& w, const RunwayState& s) {
    // 255 marks each byte-coded field that the report left out.
    constexpr std::uint8_t NOT_REPORTED = 255;
    w.StartObject();
    if (s.runway[0] != '\0') {
        code_member(w, "runway", s.runway);
        // Runway "88" means every runway. The code is still written beside the flag.
        if (std::strcmp(s.runway, "88") == 0) w.MemberTrue("all_runways");
    }
    if (s.deposit != NOT_REPORTED) {
        w.MemberInt("deposit_code", s.deposit);
        // deposit indexes DEPOSITS directly, so any value other than 255 must be 0 to 9.
        w.MemberPlainString("deposit", DEPOSITS[s.deposit]);
    }
    if (s.extent != NOT_REPORTED) {
        w.MemberInt("extent_code", s.extent);
        // Extent codes 1, 2, 5 and 9 map to upper bounds of 10, 25, 50 and 100 percent, so code 5
        // gives 50. Other codes write only extent_code.
        const int max = s.extent == 1 ? 10 : s.extent == 2 ? 25 : s.extent == 5 ? 50 : s.extent == 9 ? 100 : 0;
        if (max != 0) w.MemberInt("extent_max_percent", max);
    }
    if (s.depth != NOT_REPORTED) {
        // A negative result means the code carries no depth. Code 99 also flags the runway as not
        // operational.
        if (const int mm = runway_depth_mm(s.depth); mm >= 0) w.MemberInt("depth_mm", mm);
        if (s.depth == 99) w.MemberTrue("not_operational");
    }
    if (s.braking != NOT_REPORTED) {
        // Values up to 90 are hundredths of a coefficient (35 gives 0.35), and 91 to 95 index
        // BRAKING (93 gives "medium"). 99 is unreliable, and 96 to 98 write nothing.
        if (s.braking <= 90) {
            write_json_fixed(w, "friction_coefficient", s.braking / 100.0, 2);
        } else if (s.braking >= 91 && s.braking <= 95) {
            w.MemberPlainString("braking_action", BRAKING[s.braking - 91]);
        } else if (s.braking == 99) {
            w.MemberTrue("braking_unreliable");
        }
    }
    if (s.cleared) w.MemberTrue("cleared");
    if (s.snow_closed) w.MemberTrue("snow_closed");
    w.EndObject();
}

void wind_shear_object(JsonWriter& w, const WindShear& shear) {
    w.StartObject();
    // The all-runways flag and a runway code are independent, so both may appear.
    if (shear.all) w.MemberTrue("all_runways");
    if (shear.runway[0] != '\0') code_member(w, "runway", shear.runway);
    w.EndObject();
}

void sea_members(JsonWriter& w, const SeaState& sea) {
    constexpr const char* STATES[10] = {"calm_glassy", "calm_rippled", "smooth", "slight", "moderate",
                                        "rough", "very_rough", "high", "very_high", "phenomenal"};
    short_member(w, "temperature_c", sea.temperature_c);
    // A state above 9 means not given. Codes 0 to 9 index STATES.
    if (sea.state <= 9) {
        w.MemberInt("state_code", sea.state);
        w.MemberPlainString("state", STATES[sea.state]);
    }
    // Height is in decimetres, so 25 gives 2.5.
    if (sea.wave_height_dm != UNSET_SHORT) write_json_fixed(w, "wave_height_m", sea.wave_height_dm / 10.0, 1);
    // With neither state nor height present, height_given decides which of the two is flagged
    // missing.
    if (sea.state > 9 && sea.wave_height_dm == UNSET_SHORT) {
        if (sea.height_given) {
            w.MemberTrue("wave_height_missing");
        } else {
            w.MemberTrue("state_missing");
        }
    }
}

void colour_members(JsonWriter& w, const ColourState& colour) {
    code_member(w, "code", colour.code);
    if (colour.black) w.MemberTrue("black");
}

// ---- The body of a METAR report -------------------------------------------------------

bool body_wind_reported(const DecodedReport& r) { return r.conditions.wind.reported(); }

void body_wind_members(JsonWriter& w, const DecodedReport& r) {
    const Wind& wind = r.conditions.wind;
    if (!wind.reported()) return;
    // A wind the text leaves out (no direction: "///05KT"): its speeds too.
    if (!is_set(r.wind_speed)) {
        knots_member(w, "speed_kt", wind.speed, wind.unit);
        knots_member(w, "gust_kt", wind.gust, wind.unit);
    }
    wind_unit_members(w, wind);
}

bool body_visibility_reported(const DecodedReport& r) {
    // A report with only a minimum visibility still needs the visibility object.
    return r.conditions.visibility.reported() || r.minimum_visibility.reported();
}

void body_visibility_members(JsonWriter& w, const DecodedReport& r) {
    const Visibility& v = r.conditions.visibility;
    // When any prevail_vsby_* is set, the copy with DistanceUnit::None and direction 0 makes
    // visibility_members write no distance and no direction, only the bound, ndv and missing
    // flags.
    const bool shown = is_set(r.prevail_vsby_m) || is_set(r.prevail_vsby_km) || is_set(r.prevail_vsby_sm);
    if (v.reported()) visibility_members(w, shown ? Visibility{v.value, DistanceUnit::None, v.bound, v.ndv, 0} : v,
                                         !shown);
    const Visibility& m = r.minimum_visibility;
    if (m.reported()) {
        w.MemberObject("minimum");
        visibility_members(w, m);
        w.EndObject();
    }
}

namespace {

// The loop stops at N even if count is larger, so reads stay inside the array.
template <typename T, std::size_t N, typename Write>
void list_member(JsonWriter& w, JsonKey key, const T (&list)[N], int count, Write write) {
    if (count == 0) return;
    w.MemberArray(key);
    for (int i = 0; i < count && i < static_cast<int>(N); ++i) write(list[i]);
    w.EndArray();
}

}  // namespace

void body_group_members(JsonWriter& w, const DecodedReport& r) {
    const Conditions& c = r.conditions;
    list_member(w, "runway_visual_ranges", r.runway_ranges, r.runway_range_count,
                [&](const RunwayVisualRange& x) { runway_range_object(w, x); });
    weather_array(w, "weather", c.weather, c.weather_count);
    weather_array(w, "recent_weather", r.recent_weather, r.recent_weather_count);
    cloud_array(w, "clouds", c.clouds, c.cloud_count);
    // Temperature and dewpoint are given separately. Each writes its value or its own missing
    // flag.
    if (const TemperaturePair& t = r.temperature_pair; t.reported()) {
        w.MemberObject("temperature_group");
        if (t.temperature_given) w.MemberInt("temperature_c", t.temperature_c);
        else w.MemberTrue("temperature_missing");
        if (t.dewpoint_given) w.MemberInt("dewpoint_c", t.dewpoint_c);
        else w.MemberTrue("dewpoint_missing");
        w.EndObject();
    }
    short_member(w, "second_altimeter_hpa", r.second_altimeter_hpa);
    if (r.second_altimeter_hundredths_inhg != UNSET_SHORT)
        write_json_fixed(w, "second_altimeter_inhg", r.second_altimeter_hundredths_inhg / 100.0, 2);
    if (r.altimeter_missing) w.MemberTrue("altimeter_missing");
    if (const StationPressure& q = r.station_pressure; q.reported()) {
        w.MemberObject("station_pressure");
        // Tenths of hPa: 10132 gives 1013.2.
        if (q.hpa_tenths != UNSET_SHORT) write_json_fixed(w, "pressure_hpa", q.hpa_tenths / 10.0, 1);
        short_member(w, "pressure_mmhg", q.mmhg);
        w.EndObject();
    }
    if (const Rainfall& rain = r.rainfall; rain.reported()) {
        w.MemberObject("rainfall");
        // The ten-minute amount is written whenever rainfall is reported, while the amount since
        // 0900 is optional.
        write_json_fixed(w, "last_10_min_mm", rain.last_10_min_tenths_mm / 10.0, 1);
        if (rain.since_0900_tenths_mm != UNSET_SHORT)
            write_json_fixed(w, "since_0900_mm", rain.since_0900_tenths_mm / 10.0, 1);
        w.EndObject();
    }
    list_member(w, "runway_states", r.runway_states, r.runway_state_count,
                [&](const RunwayState& x) { runway_state_object(w, x); });
    list_member(w, "wind_shear", r.wind_shear, r.wind_shear_count,
                [&](const WindShear& x) { wind_shear_object(w, x); });
    if (r.sea.reported()) {
        w.MemberObject("sea_state");
        sea_members(w, r.sea);
        w.EndObject();
    }
    list_member(w, "colour_states", r.colours, r.colour_count, [&](const ColourState& x) {
        w.StartObject();
        colour_members(w, x);
        w.EndObject();
    });
    // The wind object nests inside the place object, so two EndObject calls close the inner object
    // and then the outer one.
    list_member(w, "place_winds", r.place_winds, r.place_wind_count, [&](const PlaceWind& x) {
        w.StartObject();
        text_member(w, "place", x.place);
        w.MemberObject("wind");
        wind_members(w, x.wind);
        w.EndObject();
        w.EndObject();
    });
    list_member(w, "cloud_locations", r.cloud_locations, r.cloud_location_count, [&](const CloudLocation& x) {
        w.StartObject();
        code_member(w, "cloud_type", x.cloud_type);
        w.MemberArray("directions");
        // directions is a bit mask, and bit k names COMPASS_POINTS[k], so 0b101 gives points 0 and
        // 2. Unlike visibility_members' direction, this index starts at zero.
        for (int k = 0; k < 8; ++k)
            if (x.directions & (1u << k)) w.PlainString(COMPASS_POINTS[k]);
        w.EndArray();
        w.EndObject();
    });
    // A one-character view of the code, escaped as needed.
    if (r.atis_code != '\0') write_json_string(w, "atis_code", std::string_view(&r.atis_code, 1));
    if (r.runway_in_use[0] != '\0') text_member(w, "runway_in_use", r.runway_in_use);
    // Indicators fill fixed slots, and the list ends at the first empty slot.
    if (r.indicators[0][0] != '\0') {
        w.MemberArray("indicators");
        for (const auto& word : r.indicators) {
            if (word[0] == '\0') break;
            write_json_string(w, std::string_view(word, field_length(word)));
        }
        w.EndArray();
    }
    // The count is written only when non-zero.
    if (r.groups_not_reported) w.MemberInt("groups_not_reported", r.groups_not_reported);
    trend_member(w, r.trend);
}
