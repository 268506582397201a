#include "metar_json.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <type_traits>

#include "common.hpp"
#include "json_writer.hpp"
#include "report_groups_json.hpp"
#include "metar_derived.hpp"

namespace {

// ---- One helper per kind of field: written only when the item is reported ----

template <std::size_t N>
[[gnu::always_inline]] inline void text_field(JsonWriter& w, JsonKey name, const char (&text)[N]) {
    if (!is_set(text)) return;
    write_json_string(w, name, std::string_view(text, field_length(text)));
}
[[gnu::always_inline]] inline void int_field(JsonWriter& w, JsonKey name, int value) {
    if (!is_set(value)) return;
    w.MemberInt(name, value);
}
// A real value to the decimals the text report shows it with (the same
// number, without trailing zeros: "10.00" is 10, "28.30" is 28.3).
[[gnu::always_inline]] inline void real_field(JsonWriter& w, JsonKey name, float value, int decimals) {
    if (!is_set(value) || !std::isfinite(value)) return;
    write_json_fixed(w, name, value, decimals);
}
// A flag is always written, true or false, so that it makes a column of
// one type in a table of reports.
[[gnu::always_inline]] inline void flag_field(JsonWriter& w, JsonKey name, Flag flag) {
    w.MemberBool(name, is_set(flag));
}

// Flags written side by side: when none is set (most reports), the whole
// run is written as one text ("k1":false,"k2":false,...), made once; the
// same bytes as a flag_field for each, which is the plain form taken when
// one is set, and always in the plain build (bench/instructions.sh, JSON).
template <std::size_t N>
class FlagRun {
public:
    explicit FlagRun(const JsonKey (&keys)[N]) : keys_(copy(keys, std::make_index_sequence<N>())) {
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0) all_false_ += ',';
            all_false_ += '"';
            all_false_.append(keys[i].data(), keys[i].size());
            all_false_ += "\":false";
        }
    }
    void write(JsonWriter& w, const Flag (&flags)[N]) const {
        Flag any = 0;
        for (const Flag f : flags) any |= f;
        if (any == 0 && !PLAIN_FORMS) {
            w.RawMembers(all_false_, N);
            return;
        }
        for (std::size_t i = 0; i < N; ++i) flag_field(w, keys_[i], flags[i]);
    }
    // The member of flag i alone, for a run written with other members
    // among its flags.
    void write_one(JsonWriter& w, std::size_t i, Flag flag) const { flag_field(w, keys_[i], flag); }

private:
    template <std::size_t... I>
    static std::array<JsonKey, N> copy(const JsonKey (&keys)[N], std::index_sequence<I...>) {
        return {keys[I]...};
    }
    std::array<JsonKey, N> keys_;
    std::string all_false_;
};
void char_field(JsonWriter& w, JsonKey name, char c) {
    if (!is_set(c)) return;
    write_json_string(w, name, std::string_view(&c, 1));
}

// A number given in tenths, as a decimal without a trailing zero ("1013",
// "1013.2", "-0.5"): its text made out of line, the member written inline
// (as write_json_fixed does).
std::string_view tenths_text(char (&text)[32], long long tenths) {
    char* end = text + sizeof text;
    char* p = end;
    const bool negative = tenths < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(tenths) : static_cast<unsigned long long>(tenths);
    if (u % 10 != 0) {
        *--p = static_cast<char>('0' + u % 10);
        *--p = '.';
    }
    u /= 10;
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative) *--p = '-';
    return {p, static_cast<std::size_t>(end - p)};
}
[[gnu::always_inline]] inline void tenths_field(JsonWriter& w, JsonKey name, long long tenths) {
    char text[32];
    w.MemberRaw(name, tenths_text(text, tenths));
}

// An object written only when one of its fields is reported: `fill` writes
// the fields (each only when set); the object's key and braces come first.
template <typename Fill>
void object_field(JsonWriter& w, JsonKey name, bool any_set, Fill fill) {
    if (!any_set) return;
    w.MemberObject(name);
    fill();
    w.EndObject();
}

// ---- The body ----------------------------------------------------------------

// The day's date of resolve_day_time, as "YYYY-MM-DDT", kept for each day of
// the month while the reference stays the same, where all of that day's
// times fall on the same date (its 00:00 and 23:59 resolve 86,340 seconds
// apart) in a four-digit year: a report then costs a copy and four digits,
// not a resolution of its day (bench/instructions.sh, JSON).  Other days
// take the plain form.
struct DayDates {
    ReportReference reference{-1, -1, -1};
    bool known[32] = {};
    bool whole_day[32] = {};
    char date[32][11] = {};
};

std::size_t observed_utc_plain(int day, int hour, int minute, const ReportReference& ref, char* out) {
    const std::optional<std::int64_t> at = resolve_day_time(day, hour, minute, ref);
    if (!at) return 0;
    return write_rfc3339_utc(out, *at);
}

}  // namespace

std::size_t observed_utc_text(int day, int hour, int minute, const ReportReference& ref, char* out) {
#if defined(EPHEMIX_PLAIN_FORMS)
    if (day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59) return 0;
    return observed_utc_plain(day, hour, minute, ref, out);
#else
    static DayDates cache;
    if (day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59) return 0;
    if (cache.reference.now != ref.now || cache.reference.year != ref.year || cache.reference.month != ref.month) {
        cache = DayDates{};
        cache.reference = ref;
    }
    if (!cache.known[day]) {
        cache.known[day] = true;
        const std::optional<std::int64_t> first = resolve_day_time(day, 0, 0, ref);
        const std::optional<std::int64_t> last = resolve_day_time(day, 23, 59, ref);
        cache.whole_day[day] = first && last && *last - *first == 23 * 3600 + 59 * 60;
        if (cache.whole_day[day]) {
            char text[RFC3339_MAX];
            if (write_rfc3339_utc(text, *first) == 20) {
                std::memcpy(cache.date[day], text, 11);
            } else {
                cache.whole_day[day] = false;  // a year written with a sign
            }
        }
    }
    if (!cache.whole_day[day]) return observed_utc_plain(day, hour, minute, ref, out);
    std::memcpy(out, cache.date[day], 11);
    const auto two = [&](std::size_t at, int value) {
        out[at] = static_cast<char>('0' + value / 10);
        out[at + 1] = static_cast<char>('0' + value % 10);
    };
    two(11, hour);
    out[13] = ':';
    two(14, minute);
    std::memcpy(out + 16, ":00Z", 4);
    return 20;
#endif
}

std::size_t observed_utc_text_plain(int day, int hour, int minute, const ReportReference& ref, char* out) {
    return observed_utc_plain(day, hour, minute, ref, out);
}

namespace {

void wind(JsonWriter& w, const DecodedReport& r) {
    const bool any = is_set(r.wind_dir_var) || is_set(r.wind_dir) || is_set(r.wind_speed) ||
                     is_set(r.wind_gust) || is_set(r.min_wind_dir) || is_set(r.max_wind_dir) ||
                     body_wind_reported(r);
    object_field(w, "wind", any, [&] {
        flag_field(w, "variable_direction", r.wind_dir_var);
        int_field(w, "direction_deg", r.wind_dir);
        int_field(w, "speed_kt", r.wind_speed);
        int_field(w, "gust_kt", r.wind_gust);
        int_field(w, "direction_min_deg", r.min_wind_dir);
        int_field(w, "direction_max_deg", r.max_wind_dir);
        body_wind_members(w, r);
    });
}

void visibility(JsonWriter& w, const DecodedReport& r) {
    const bool any = is_set(r.prevail_vsby_sm) || is_set(r.prevail_vsby_m) || is_set(r.prevail_vsby_km) ||
                     is_set(r.vsby_direction) || body_visibility_reported(r);
    object_field(w, "visibility", any, [&] {
        // Sixteenths of a mile exactly (5/8 is 0.625; the text shows 0.62).
        real_field(w, "distance_sm", prevailing_miles(r), 4);
        real_field(w, "distance_m", r.prevail_vsby_m, 2);
        real_field(w, "distance_km", r.prevail_vsby_km, 2);
        text_field(w, "direction", r.vsby_direction);
        body_visibility_members(w, r);
    });
}

// The visual-range fields shared by runway and dispatch visual range (feet).
template <typename Group>
void visual_range_fields(JsonWriter& w, const Group& g) {
    int_field(w, "range_ft", g.vis_range);
    flag_field(w, "variable", g.vrbl_vis_range);
    int_field(w, "min_ft", g.min_vis_range);
    int_field(w, "max_ft", g.max_vis_range);
    flag_field(w, "below_min", g.below_min);
    flag_field(w, "above_max", g.above_max);
}
template <typename Group>
constexpr bool visual_range_set(const Group& g) {
    return is_set(g.vis_range) || is_set(g.vrbl_vis_range) || is_set(g.min_vis_range) ||
           is_set(g.max_vis_range) || is_set(g.below_min) || is_set(g.above_max);
}

// Every one of the 12 entries that holds anything, in entry order.
void runway_visual_range(JsonWriter& w, const DecodedReport& r) {
    // Most reports have none: entries still as made (nothing in them set)
    // are passed over with one comparison of the whole table
    // (bench/instructions.sh, JSON).
    static_assert(!is_set(RvrGroup{}.runway_designator) && !visual_range_set(RvrGroup{}));
    static const RvrGroup UNSET_RVR[std::extent_v<decltype(DecodedReport::rvr)>] = {};
    static_assert(sizeof UNSET_RVR == sizeof r.rvr);
    if (std::memcmp(r.rvr, UNSET_RVR, sizeof UNSET_RVR) == 0) return;
    bool any = false;
    for (const RvrGroup& g : r.rvr) any = any || is_set(g.runway_designator) || visual_range_set(g);
    if (!any) return;
    w.MemberArray("runway_visual_range");
    for (const RvrGroup& g : r.rvr) {
        if (!is_set(g.runway_designator) && !visual_range_set(g)) continue;
        w.StartObject();
        text_field(w, "runway", g.runway_designator);
        visual_range_fields(w, g);
        w.EndObject();
    }
    w.EndArray();
}

// Texts of a list up to its first empty entry, as the text report shows them.
template <std::size_t N, std::size_t M>
void text_list(JsonWriter& w, JsonKey name, const char (&list)[N][M]) {
    if (!is_set(list[0])) return;
    w.MemberArray(name);
    for (const auto& entry : list) {
        if (!is_set(entry)) break;
        write_json_string(w, std::string_view(entry, field_length(entry)));
    }
    w.EndArray();
}

void partial_obscuration(JsonWriter& w, const DecodedReport& r) {
    if (!is_set(r.part_obscur_amt[0]) && !is_set(r.part_obscur_phenom[0]) && !is_set(r.part_obscur_amt[1]) &&
        !is_set(r.part_obscur_phenom[1]))
        return;
    w.MemberArray("partial_obscuration");
    for (int i = 0; i < 2; ++i) {
        if (!is_set(r.part_obscur_amt[i]) && !is_set(r.part_obscur_phenom[i])) continue;
        w.StartObject();
        text_field(w, "amount", r.part_obscur_amt[i]);
        text_field(w, "phenomenon", r.part_obscur_phenom[i]);
        w.EndObject();
    }
    w.EndArray();
}

// A cloud type as a layer token may end with.
bool cloud_layer_whole_suffix(const char* suffix) {
    char token[10] = "FEW000";
    std::memcpy(token + 6, suffix, std::min<std::size_t>(std::strlen(suffix), 3) + 1);
    return cloud_layer_whole(token);
}

// Layers up to the first empty one, heights in feet.
void sky_condition(JsonWriter& w, const DecodedReport& r) {
    if (!is_set(r.cloud[0].cloud_type)) return;
    w.MemberArray("sky");
    for (const CloudGroup& layer : r.cloud) {
        if (!is_set(layer.cloud_type)) break;
        w.StartObject();
        text_field(w, "cover", layer.cloud_type);
        int_field(w, "height_ft", layer.cloud_hgt_ft);
        // Only a cloud type ("CB", "TCU"...): "///" (not observed) and
        // anything else after the height are left out (a layer token with
        // anything else is listed in "unparsed").
        if (is_set(layer.other_cld_phenom) && std::strcmp(layer.other_cld_phenom, "///") != 0 &&
            cloud_layer_whole_suffix(layer.other_cld_phenom)) {
            text_field(w, "cloud_type", layer.other_cld_phenom);
        }
        w.EndObject();
    }
    w.EndArray();
}

void body(JsonWriter& w, const DecodedReport& r, std::string_view station_object, const ReportReference* reference) {
    text_field(w, "report_type", r.report_code_name);
    if (!station_object.empty()) {
        w.MemberRaw("station", station_object);
    }
    // A value out of its range (an hour of 28 from a token taken as the
    // time) is not written.
    const int day = is_set(r.ob_date) && r.ob_date >= 1 && r.ob_date <= 31 ? r.ob_date : UNSET_INT;
    const int hour = is_set(r.ob_hour) && r.ob_hour >= 0 && r.ob_hour <= 23 ? r.ob_hour : UNSET_INT;
    const int minute = is_set(r.ob_minute) && r.ob_minute >= 0 && r.ob_minute <= 59 ? r.ob_minute : UNSET_INT;
    object_field(w, "observed", is_set(day) || is_set(hour) || is_set(minute), [&] {
        int_field(w, "day", day);
        int_field(w, "hour", hour);
        int_field(w, "minute", minute);
    });
    // The full time, when the day, hour and minute are all given.
    if (reference != nullptr && is_set(r.ob_date) && is_set(r.ob_hour) && is_set(r.ob_minute)) {
        char text[OBSERVED_TEXT];
        const std::size_t n = observed_utc_text(r.ob_date, r.ob_hour, r.ob_minute, *reference, text);
        if (n != 0) w.MemberPlainString("observed_utc", std::string_view(text, n));
    }
    static const FlagRun<4> BODY_FLAGS({"nil", "auto", "corrected", "cavok"});
    BODY_FLAGS.write(w, {r.nil_report, r.auto_report, r.corrected_report, r.cavok});
    wind(w, r);
    visibility(w, r);
    runway_visual_range(w, r);
    text_list(w, "present_weather", r.present_wx);
    partial_obscuration(w, r);
    sky_condition(w, r);
    int_field(w, "vertical_visibility_ft", r.vert_vsby);
    int_field(w, "temperature_c", r.temperature);
    int_field(w, "dewpoint_c", r.dewpoint);
    if (const std::optional<Altimeter> a = altimeter_both(r)) {
        if (a->has_inhg) write_json_fixed(w, "altimeter_inhg", a->inhg, 2);
        if (a->has_hpa) tenths_field(w, "altimeter_hpa", a->hpa_tenths);
    }
    body_group_members(w, r);
}

// Values computed from the report (metar_derived).
void derived(JsonWriter& w, const DecodedReport& r) {
    const std::optional<int> feet = ceiling_feet(r);
    const std::optional<int> metres = visibility_metres(r);
    if (feet) w.MemberInt("ceiling_ft", *feet);
    if (ceiling_unknown(r)) w.MemberTrue("ceiling_unknown");
    if (metres) w.MemberInt("visibility_m", *metres);
    if (const std::optional<FlightCategory> c = flight_category(r)) {
        w.MemberPlainString("flight_category", flight_category_name(*c));
    }
    if (const std::optional<int> rh = relative_humidity_tenths(r)) tenths_field(w, "relative_humidity_percent", *rh);
}

// ---- The remarks ---------------------------------------------------------------

// A remark visibility under the key of its unit: statute miles, or metres
// when written as a number of metres (remark_visibility_in_metres).
void remark_visibility(JsonWriter& w, JsonKey miles, JsonKey metres, float value, int decimals) {
    real_field(w, remark_visibility_in_metres(value) ? metres : miles, value, decimals);
}

void wind_and_visibility_remarks(JsonWriter& w, const DecodedReport& r) {
    const bool tornadic = is_set(r.tornadic_type) || is_set(r.tornadic_begin_hour) ||
                          is_set(r.tornadic_begin_minute) || is_set(r.tornadic_end_hour) ||
                          is_set(r.tornadic_end_minute) || is_set(r.tornadic_distance) ||
                          is_set(r.tornadic_loc) || is_set(r.tornadic_dir) || is_set(r.tornadic_movement_dir);
    object_field(w, "tornadic_activity", tornadic, [&] {
        text_field(w, "type", r.tornadic_type);
        int_field(w, "begin_hour", r.tornadic_begin_hour);
        int_field(w, "begin_minute", r.tornadic_begin_minute);
        int_field(w, "end_hour", r.tornadic_end_hour);
        int_field(w, "end_minute", r.tornadic_end_minute);
        int_field(w, "distance_sm", r.tornadic_distance);
        text_field(w, "location", r.tornadic_loc);
        text_field(w, "direction", r.tornadic_dir);
        text_field(w, "movement", r.tornadic_movement_dir);
    });
    text_field(w, "station_type", r.auto_indicator);
    const bool peak = is_set(r.peak_wind_dir) || is_set(r.peak_wind_speed) || is_set(r.peak_wind_hour) ||
                      is_set(r.peak_wind_minute);
    object_field(w, "peak_wind", peak, [&] {
        int_field(w, "direction_deg", r.peak_wind_dir);
        int_field(w, "speed_kt", r.peak_wind_speed);
        int_field(w, "hour", r.peak_wind_hour);
        int_field(w, "minute", r.peak_wind_minute);
    });
    object_field(w, "wind_shift", is_set(r.wind_shift_hour) || is_set(r.wind_shift_minute) || is_set(r.fropa), [&] {
        int_field(w, "hour", r.wind_shift_hour);
        int_field(w, "minute", r.wind_shift_minute);
        flag_field(w, "frontal_passage", r.fropa);
    });
    remark_visibility(w, "tower_visibility_sm", "tower_visibility_m", r.tower_vsby, 2);
    remark_visibility(w, "surface_visibility_sm", "surface_visibility_m", r.surface_vsby, 2);
    object_field(w, "variable_visibility", is_set(r.min_vrbl_vsby) || is_set(r.max_vrbl_vsby), [&] {
        // Both bounds in the unit of the larger ("VIS 0800V8000": metres).
        const bool metres = remark_visibility_in_metres(r.min_vrbl_vsby) ||
                            remark_visibility_in_metres(r.max_vrbl_vsby);
        real_field(w, metres ? JsonKey("min_m") : JsonKey("min_sm"), r.min_vrbl_vsby, 4);
        real_field(w, metres ? JsonKey("max_m") : JsonKey("max_sm"), r.max_vrbl_vsby, 4);
    });
    object_field(w, "second_site_visibility", is_set(r.vsby_2nd_site) || is_set(r.vsby_2nd_site_loc), [&] {
        remark_visibility(w, "distance_sm", "distance_m", r.vsby_2nd_site, 4);
        text_field(w, "location", r.vsby_2nd_site_loc);
    });
    object_field(w, "sector_visibility", is_set(r.sector_vsby) || is_set(r.sector_vsby_dir), [&] {
        remark_visibility(w, "distance_sm", "distance_m", r.sector_vsby, 2);
        text_field(w, "direction", r.sector_vsby_dir);
    });
}

void lightning_and_weather_remarks(JsonWriter& w, const DecodedReport& r) {
    const bool lightning = is_set(r.ltg_ocnl) || is_set(r.ltg_frq) || is_set(r.ltg_cons) || is_set(r.ltg_cg) ||
                           is_set(r.ltg_ic) || is_set(r.ltg_cc) || is_set(r.ltg_ca) || is_set(r.ltg_ap) ||
                           is_set(r.ltg_ovhd) || is_set(r.ltg_dsnt) || is_set(r.ltg_within_5_10) ||
                           is_set(r.ltg_vcy_stn) || is_set(r.ltg_dir);
    object_field(w, "lightning", lightning, [&] {
        flag_field(w, "occasional", r.ltg_ocnl);
        flag_field(w, "frequent", r.ltg_frq);
        flag_field(w, "continuous", r.ltg_cons);
        flag_field(w, "cloud_ground", r.ltg_cg);
        flag_field(w, "in_cloud", r.ltg_ic);
        flag_field(w, "cloud_cloud", r.ltg_cc);
        flag_field(w, "cloud_air", r.ltg_ca);
        flag_field(w, "at_airport", r.ltg_ap);
        flag_field(w, "overhead", r.ltg_ovhd);
        flag_field(w, "distant", r.ltg_dsnt);
        flag_field(w, "within_5_10_nm", r.ltg_within_5_10);
        flag_field(w, "vicinity", r.ltg_vcy_stn);
        text_field(w, "direction", r.ltg_dir);
    });
    object_field(w, "thunderstorm", is_set(r.ts_loc) || is_set(r.ts_movement), [&] {
        text_field(w, "location", r.ts_loc);
        text_field(w, "movement", r.ts_movement);
    });
    if (is_set(r.recent_wx[0].phenomenon)) {
        w.MemberArray("recent_weather");
        for (const RecentWxGroup& wx : r.recent_wx) {
            if (!is_set(wx.phenomenon)) break;
            w.StartObject();
            text_field(w, "phenomenon", wx.phenomenon);
            int_field(w, "begin_hour", wx.begin_hour);
            int_field(w, "begin_minute", wx.begin_minute);
            int_field(w, "end_hour", wx.end_hour);
            int_field(w, "end_minute", wx.end_minute);
            w.EndObject();
        }
        w.EndArray();
    }
}

void sky_remarks(JsonWriter& w, const DecodedReport& r) {
    // The variable ceiling is kept as written, in hundreds of feet.
    object_field(w, "variable_ceiling", is_set(r.min_vrbl_cig) || is_set(r.max_vrbl_cig), [&] {
        int_field(w, "min_hundreds_ft", r.min_vrbl_cig);
        int_field(w, "max_hundreds_ft", r.max_vrbl_cig);
    });
    // The second site's ceiling is held as the coded height times ten.
    object_field(w, "second_site_ceiling", is_set(r.cig_2nd_site) || is_set(r.cig_2nd_site_loc), [&] {
        if (is_set(r.cig_2nd_site)) int_field(w, "height_hundreds_ft", r.cig_2nd_site / 10);
        text_field(w, "location", r.cig_2nd_site_loc);
    });
    flag_field(w, "ceiling_not_available", r.cigno);
    int_field(w, "ceiling_ft", r.ceiling);
    int_field(w, "estimated_ceiling_ft", r.estimated_ceiling);
    object_field(w, "variable_sky", is_set(r.vrb_sky_below) || is_set(r.vrb_sky_above) || is_set(r.vrb_sky_height), [&] {
        text_field(w, "below", r.vrb_sky_below);
        text_field(w, "above", r.vrb_sky_above);
        int_field(w, "height_ft", r.vrb_sky_height);
    });
    object_field(w, "obscuration_aloft",
                 is_set(r.obscur_aloft_height) || is_set(r.obscur_aloft_phenom) || is_set(r.obscur_aloft_sky_cond), [&] {
                     text_field(w, "phenomenon", r.obscur_aloft_phenom);
                     text_field(w, "sky_condition", r.obscur_aloft_sky_cond);
                     int_field(w, "height_ft", r.obscur_aloft_height);
                 });
    // Every entry that is set (the text report shows them all).
    bool surface = false;
    for (const auto& entry : r.sfc_obscuration) surface = surface || is_set(entry);
    if (surface) {
        w.MemberArray("surface_obscuration");
        for (const auto& entry : r.sfc_obscuration) {
            if (is_set(entry)) write_json_string(w, std::string_view(entry, field_length(entry)));
        }
        w.EndArray();
    }
    int_field(w, "sky_obscured_oktas", r.sky_obscured_oktas);
}

void pressure_and_weather_remarks(JsonWriter& w, const DecodedReport& r) {
    static const FlagRun<3> PRESSURE_FLAGS(
        {"pressure_falling_rapidly", "pressure_rising_rapidly", "sea_level_pressure_not_available"});
    PRESSURE_FLAGS.write(w, {r.presfr, r.presrr, r.slpno});
    real_field(w, "sea_level_pressure_hpa", r.slp_hpa, 1);
    const bool tendency = is_set(r.press_tendency_char) || is_set(r.press_tendency_hpa);
    object_field(w, "pressure_tendency", tendency, [&] {
        int_field(w, "character", r.press_tendency_char);
        if (const std::optional<double> change = signed_pressure_tendency(r)) {
            write_json_fixed(w, "change_hpa", *change, 1);
        }
    });
    flag_field(w, "hail", r.hail);
    real_field(w, "hail_size_in", r.hail_size, 3);
    flag_field(w, "virga", r.virga);
    text_field(w, "virga_direction", r.virga_dir);
    const bool dvr = visual_range_set(r.dvr);
    object_field(w, "dispatch_visual_range", dvr, [&] { visual_range_fields(w, r.dvr); });
}

void additive_remarks(JsonWriter& w, const DecodedReport& r) {
    const bool synoptic =
        is_set(r.synoptic_cloud_group) || is_set(r.cloud_low) || is_set(r.cloud_medium) || is_set(r.cloud_high);
    object_field(w, "synoptic_cloud", synoptic, [&] {
        text_field(w, "group", r.synoptic_cloud_group);
        char_field(w, "low", r.cloud_low);
        char_field(w, "medium", r.cloud_medium);
        char_field(w, "high", r.cloud_high);
    });
    int_field(w, "snow_increase_in", r.snow_increase);
    int_field(w, "snow_increase_total_in", r.snow_increase_total);
    object_field(w, "snow_depth", is_set(r.snow_depth_group) || is_set(r.snow_depth), [&] {
        text_field(w, "group", r.snow_depth_group);
        int_field(w, "depth_in", r.snow_depth);
    });
    real_field(w, "water_equivalent_snow_in", r.water_equiv_snow, 2);
    int_field(w, "sunshine_minutes", r.sunshine_minutes);
    flag_field(w, "sun_sensor_out", r.sun_sensor_out);
    real_field(w, "precipitation_1h_in", r.precip_hourly, 2);
    real_field(w, "precipitation_3_6h_in", r.precip_3_6hr, 2);
    flag_field(w, "precipitation_3_6h_indeterminate", r.precip_3_6hr_indeterminate);
    real_field(w, "precipitation_24h_in", r.precip_24hr, 2);
    flag_field(w, "precipitation_24h_indeterminate", r.precip_24hr_indeterminate);
    real_field(w, "temperature_c", r.temp_tenths, 1);
    real_field(w, "dewpoint_c", r.dewpoint_tenths, 1);
    real_field(w, "max_temperature_6h_c", r.max_temp, 1);
    real_field(w, "min_temperature_6h_c", r.min_temp, 1);
    real_field(w, "max_temperature_24h_c", r.max_temp_24hr, 1);
    real_field(w, "min_temperature_24h_c", r.min_temp_24hr, 1);
}

void status_remarks(JsonWriter& w, const DecodedReport& r) {
    // The ten flags, one run; the locations of the second site's sensors,
    // when given, follow their flags (5 and 6).
    static const FlagRun<10> STATUS({"rvr_missing", "present_weather_missing", "precipitation_missing",
                                     "freezing_rain_missing", "thunderstorm_missing", "second_site_ceiling_missing",
                                     "second_site_visibility_missing", "maintenance_needed", "no_speci", "last"});
    const Flag flags[10] = {r.rvrno, r.pwino, r.pno,         r.fzrano,  r.tsno,
                            r.chino, r.visno, r.dollar_sign, r.nospeci, r.last};
    if (!is_set(r.chino_loc) && !is_set(r.visno_loc)) {
        STATUS.write(w, flags);
        return;
    }
    for (std::size_t i = 0; i < 10; ++i) {
        STATUS.write_one(w, i, flags[i]);
        if (i == 5) text_field(w, "second_site_ceiling_missing_location", r.chino_loc);
        if (i == 6) text_field(w, "second_site_visibility_missing_location", r.visno_loc);
    }
}

// The remarks object holds what the groups after "RMK" set, and every flag
// of the remarks (false when not reported).
void remarks(JsonWriter& w, const DecodedReport& r) {
    w.MemberObject("remarks");
    wind_and_visibility_remarks(w, r);
    lightning_and_weather_remarks(w, r);
    sky_remarks(w, r);
    pressure_and_weather_remarks(w, r);
    additive_remarks(w, r);
    status_remarks(w, r);
    w.EndObject();
}

// The text after "RMK" as given (without the separators around it), and
// the tokens that were not understood, in order.
// Where the remarks begin without a "RMK" token: after a token that begins
// with "RMK" glued to its text ("RMK/CB/NE", "RMKS/ CB ASSW", "RMK02 RH30"),
// the "RMK" or "RMKS" and the slashes after it left out; npos when there
// is none.
std::size_t glued_remarks(std::string_view input) {
    for (std::size_t at = input.find("RMK"); at != std::string_view::npos; at = input.find("RMK", at + 1)) {
        if (at != 0 && !is_metar_separator(input[at - 1])) continue;
        std::size_t end = at + 3;
        if (end + 1 < input.size() && input[end] == 'S' && input[end + 1] == '/') ++end;
        while (end < input.size() && input[end] == '/') ++end;
        return end;
    }
    return std::string_view::npos;
}

void trace_fields(JsonWriter& w, std::string_view input, const DecodeTrace& trace) {
    std::size_t remarks_at = trace.remarks_at != DecodeTrace::NO_REMARKS ? trace.remarks_at : glued_remarks(input);
    if (remarks_at <= input.size()) {
        std::string_view rest = input.substr(remarks_at);
        while (!rest.empty() && is_metar_separator(rest.front())) rest.remove_prefix(1);
        while (!rest.empty() && is_metar_separator(rest.back())) rest.remove_suffix(1);
        write_json_string(w, "remarks_text", rest);
    }
    w.MemberArray("unparsed");
    for (const TokenSpan& t : trace.unparsed) {
        if (t.offset <= input.size()) write_json_string(w, input.substr(t.offset, t.length));
    }
    w.EndArray();
}

}  // namespace

void metar_json(JsonBuffer& out, std::string_view input, int error, const DecodedReport& record,
                std::string_view station_object, const DecodeTrace* trace, const ReportReference* reference) {
    static JsonWriter w;  // kept: a writer allocates its stack when made
    w.Reset(out);
    w.StartObject();
    write_json_string(w, "input", input);
    if (error != 0) {
        w.MemberInt("error", error);
    } else {
        body(w, record, station_object, reference);
        derived(w, record);
        remarks(w, record);
        if (trace != nullptr) trace_fields(w, input, *trace);
    }
    w.EndObject();
}
