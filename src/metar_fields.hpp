// metar_fields: the lines of the decoded report text, in their order, each
// with the field it shows, how it shows it in each unit mode, and the member
// of the report's JSON object that holds the same value.
//
// The text printer (prtdmetr) is driven by this table: it prints the lines
// in table order, each when its field is reported.  A test walks it over
// the corpus and the built-in reports and rebuilds each report's text from
// its JSON object, so a value that one printer writes and the other does
// not fails there.  A new field is a new line here, and a member of the
// JSON object (metar_json) at the path the line names.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "dcdmetar.hpp"

// ---- What a line shows ------------------------------------------------------------

// The type of a field of DecodedReport.
enum class FieldType : unsigned char { None, Text, Char, Int, Float, Double, OnOff };

template <typename T>
consteval FieldType field_type() {
    if constexpr (std::is_same_v<T, int>) {
        return FieldType::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        return FieldType::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return FieldType::Double;
    } else if constexpr (std::is_same_v<T, Flag>) {
        return FieldType::OnOff;
    } else if constexpr (std::is_same_v<T, char>) {
        return FieldType::Char;
    } else if constexpr (std::is_array_v<T> && std::rank_v<T> == 1 &&
                         std::is_same_v<std::remove_extent_t<T>, char>) {
        return FieldType::Text;
    } else {
        return FieldType::None;
    }
}

// Where a field lies in DecodedReport: its offset and size, and for a field
// of the entries of a group (a runway visual range, a cloud layer) the
// offset of the first entry's, the distance from one entry's to the next
// and the number of entries.
struct Field {
    std::size_t offset = 0;
    std::size_t size = 0;
    std::size_t stride = 0;
    std::size_t count = 1;
    FieldType type = FieldType::None;
};

// A field of the record ("METAR_FIELD(wind_speed)", "METAR_FIELD(dvr.vis_range)").
#define METAR_FIELD(member)                                                             \
    (Field{offsetof(DecodedReport, member), sizeof(DecodedReport::member), 0, 1,        \
           field_type<decltype(DecodedReport::member)>()})
// A member of each entry of an array of groups ("METAR_EACH(rvr, vis_range)").
#define METAR_EACH(array, member)                                                       \
    (Field{offsetof(DecodedReport, array[0].member), sizeof(DecodedReport::array[0].member), \
           sizeof(DecodedReport::array[0]), std::extent_v<decltype(DecodedReport::array)>, \
           field_type<decltype(DecodedReport::array[0].member)>()})
// Each text of an array of texts ("METAR_EACH_TEXT(sfc_obscuration)").
#define METAR_EACH_TEXT(array)                                                          \
    (Field{offsetof(DecodedReport, array[0]), sizeof(DecodedReport::array[0]),          \
           sizeof(DecodedReport::array[0]), std::extent_v<decltype(DecodedReport::array)>, \
           field_type<std::remove_extent_t<decltype(DecodedReport::array)>>()})

// How a line shows its field.  Formats are printf's (the printer's subset):
// the report-units format, and the panel-units one where it differs.
enum class Show : unsigned char {
    Station,       // the station block (the station directory's lines)
    Time,          // day, hour and minute of the observation, when all three are set
    Group,         // the lines up to the next End, for each entry of a group
    End,
    Text,          // "%s"
    Char,          // "%c"
    Whole,         // "%d"
    Real,          // "%.Nf"
    True,          // the line as written ("... : TRUE")
    // The body's wind speed and gust: whole knots; panel: "%.2f" miles per
    // hour from the speed as the report gives it (the wind value's unit):
    // kt2mi of knots, 2.236936 a metre per second, 0.621371 a kilometre per
    // hour (speed_mph).
    WindSpeed,
    WindGust,
    Metres,        // metres; panel: statute miles (m2mi)
    Kilometres,    // kilometres; panel: statute miles (km2mi)
    WholeCelsius,  // whole degrees Celsius; panel: degrees Fahrenheit cut toward zero
    Celsius,       // degrees Celsius; panel: degrees Fahrenheit (c2f), with its own label
    Hectopascals,  // whole hectopascals; panel: "%.2f" inches of mercury (hpa2in)
    Inches,        // inches of mercury (the one double field)
    FeetAsMetres,  // feet; "%.0f" metres (ft2m), panel: "%d" feet
    Joined,        // the texts of the entries up to the first empty one, run together
};

// Which entries of a group are printed.
enum class Entries : unsigned char {
    Each,        // every entry, each of its lines when its field is set
    UntilEmpty,  // the entries before the first whose first field is empty
};

// One line of the decoded report, or the start or end of a group of lines.
struct MetarLine {
    Show show;
    Field field;
    const char* text;    // the line's format in report units
    const char* json;    // the JSON member of the same value: a path of keys
                         // from the object ("wind.speed_kt"); in a group,
                         // from the entry ("" for the entry itself)
    const char* panel;   // the line's format in panel units (null: text)
    Field presence;      // a flag that must be set as well (type None: none)
    int json_divisor;    // the JSON holds the value divided by this
    bool numbered;       // the format takes the entry's number (from 1) first
    // Of a group: which entries, whether an entry's lines are pieces of one
    // line (ended by a line feed), and whether the JSON member is an array
    // of the entries (else one object).
    Entries entries;
    bool one_line;
    bool json_array;
    // Members of the JSON object (paths, separated by spaces) any of which
    // says that the object holds this line's member for a value the text
    // leaves out ("visibility.less_than": "M0400" has its metres in the
    // object, not in the text); null: none.
    const char* json_unless = nullptr;
};

// A line of a field.
constexpr MetarLine line(Show show, Field field, const char* text, const char* json,
                         const char* panel = nullptr) {
    return {show, field, text, json, panel, Field{}, 1, false, Entries::Each, false, false};
}
// A line of a group's field whose format takes the entry's number first.
constexpr MetarLine numbered_line(Show show, Field field, const char* text, const char* json,
                                  const char* panel = nullptr) {
    return {show, field, text, json, panel, Field{}, 1, true, Entries::Each, false, false};
}
// A line printed only when the flag `presence` is set too.
constexpr MetarLine line_with_flag(Show show, Field field, Field presence, const char* text, const char* json,
                                   const char* panel = nullptr) {
    return {show, field, text, json, panel, presence, 1, false, Entries::Each, false, false};
}
// A line not printed for the value of its JSON member where the object
// holds one of the members `unless` as well.
constexpr MetarLine line_unless(Show show, Field field, const char* text, const char* json, const char* unless,
                                const char* panel = nullptr) {
    return {show, field, text, json, panel, Field{}, 1, false, Entries::Each, false, false, unless};
}
// A line whose JSON member holds the value divided by `divisor`.
constexpr MetarLine line_json_divided(Show show, Field field, const char* text, const char* json, int divisor) {
    return {show, field, text, json, nullptr, Field{}, divisor, false, Entries::Each, false, false};
}
// The lines between group and end_group are printed for each entry of the
// group; the JSON member `json` is the array of the entries (json_array) or
// the one entry's object.
constexpr MetarLine group(const char* json, bool json_array, Entries entries, bool one_line = false) {
    return {Show::Group, Field{}, nullptr, json, nullptr, Field{}, 1, false, entries, one_line, json_array};
}
constexpr MetarLine end_group() { return line(Show::End, Field{}, nullptr, nullptr); }

// ---- The table -------------------------------------------------------------------

// Every line of the decoded report after its header, in the order printed.
inline constexpr MetarLine METAR_LINES[] = {
    line(Show::Text, METAR_FIELD(report_code_name), "report_code_name     : %s\n", "report_type"),
    // city, nameid, latitude, longitude, elevation: STATION_LINES below.
    line(Show::Station, Field{}, nullptr, "station"),
    line(Show::Time, Field{}, "updated              : %d, %.2d:%.2d\n", "observed"),
    line(Show::True, METAR_FIELD(nil_report), "NIL REPORT          : TRUE\n", "nil"),
    line(Show::True, METAR_FIELD(auto_report), "AUTO REPORT         : TRUE\n", "auto"),
    line(Show::True, METAR_FIELD(corrected_report), "CORRECTED REPORT    : TRUE\n", "corrected"),
    line(Show::True, METAR_FIELD(wind_dir_var), "wind_dir_var     : TRUE\n", "wind.variable_direction"),
    line(Show::Whole, METAR_FIELD(wind_dir), "wind_dir_degrees     : %d\n", "wind.direction_deg"),
    // A wind without direction ("///05KT") has its speeds in the JSON
    // object only.
    line_unless(Show::WindSpeed, METAR_FIELD(wind_speed), "wind_speed           : %d\n", "wind.speed_kt",
                "wind.direction_missing", "wind_speed           : %.2f\n"),
    line_unless(Show::WindGust, METAR_FIELD(wind_gust), "wind_gust_speed      : %d\n", "wind.gust_kt",
                "wind.direction_missing", "wind_gust_speed      : %.2f\n"),
    line(Show::Whole, METAR_FIELD(min_wind_dir), "min_wind_direction   : %d\n", "wind.direction_min_deg"),
    line(Show::Whole, METAR_FIELD(max_wind_dir), "max_wind_direction   : %d\n", "wind.direction_max_deg"),
    // A metric value with "M" or "P" ("M0400", "P6000") is in the JSON
    // object only.
    line_unless(Show::Metres, METAR_FIELD(prevail_vsby_m), "visibility           : %.2f\n", "visibility.distance_m",
                "visibility.less_than visibility.more_than"),
    line(Show::Kilometres, METAR_FIELD(prevail_vsby_km), "visibility           : %.2f\n", "visibility.distance_km"),
    line(Show::Real, METAR_FIELD(prevail_vsby_sm), "visibility               : %.2f\n", "visibility.distance_sm"),
    line_unless(Show::Text, METAR_FIELD(vsby_direction), "visibility_direction : %s\n", "visibility.direction",
                "visibility.less_than visibility.more_than"),
    line(Show::True, METAR_FIELD(rvrno), "RVRNO               : TRUE\n", "remarks.rvr_missing"),

    // Every one of the 12 entries, whether or not an earlier one is empty.
    group("runway_visual_range", true, Entries::Each),
    line(Show::Text, METAR_EACH(rvr, runway_designator), "RUNWAY DESIGNATOR   : %s\n", "runway"),
    line(Show::Whole, METAR_EACH(rvr, vis_range), "R_WAY VIS RANGE (FT) : %d\n", "range_ft"),
    line(Show::True, METAR_EACH(rvr, vrbl_vis_range), "VRBL VISUAL RANGE   : TRUE\n", "variable"),
    line(Show::True, METAR_EACH(rvr, below_min), "BELOW MIN RVR       : TRUE\n", "below_min"),
    line(Show::True, METAR_EACH(rvr, above_max), "ABOVE MAX RVR       : TRUE\n", "above_max"),
    line(Show::Whole, METAR_EACH(rvr, max_vis_range), "MX R_WAY VISRNG (FT) : %d\n", "max_ft"),
    line(Show::Whole, METAR_EACH(rvr, min_vis_range), "MN R_WAY VISRNG (FT) : %d\n", "min_ft"),
    end_group(),

    group("remarks.dispatch_visual_range", false, Entries::Each),
    line(Show::Whole, METAR_FIELD(dvr.vis_range), "DISPATCH VIS RANGE  : %d\n", "range_ft"),
    line(Show::True, METAR_FIELD(dvr.vrbl_vis_range), "VRBL DISPATCH VISRNG : TRUE\n", "variable"),
    line(Show::True, METAR_FIELD(dvr.below_min), "BELOW MIN DVR       : TRUE\n", "below_min"),
    line(Show::True, METAR_FIELD(dvr.above_max), "ABOVE MAX DVR       : TRUE\n", "above_max"),
    line(Show::Whole, METAR_FIELD(dvr.max_vis_range), "MX DSPAT VISRNG (FT): %d\n", "max_ft"),
    line(Show::Whole, METAR_FIELD(dvr.min_vis_range), "MN DSPAT VISRNG (FT): %d\n", "min_ft"),
    end_group(),

    line(Show::Joined, METAR_EACH_TEXT(present_wx), "condition            : %s\n", "present_weather"),

    group("partial_obscuration", true, Entries::Each),
    line(Show::Text, METAR_EACH_TEXT(part_obscur_amt), "OBSCURATION AMOUNT  : %s\n", "amount"),
    line(Show::Text, METAR_EACH_TEXT(part_obscur_phenom), "OBSCURATION PHENOM  : %s\n", "phenomenon"),
    end_group(),

    // Layers up to the first empty one, numbered from 1: cloud1t to cloud6t
    // (cover) and cloud1h to cloud6h (height).
    group("sky", true, Entries::UntilEmpty),
    numbered_line(Show::Text, METAR_EACH(cloud, cloud_type), "cloud%dt              : %s\n", "cover"),
    numbered_line(Show::FeetAsMetres, METAR_EACH(cloud, cloud_hgt_ft), "cloud%dh              : %.0f\n", "height_ft",
                  "cloud%dh              : %d\n"),
    line(Show::Text, METAR_EACH(cloud, other_cld_phenom), "other_cloud_phenom   : %s\n", "cloud_type"),
    end_group(),

    line(Show::WholeCelsius, METAR_FIELD(temperature), "temperature          : %d\n", "temperature_c"),
    line(Show::WholeCelsius, METAR_FIELD(dewpoint), "dewpoint             : %d\n", "dewpoint_c"),
    line_with_flag(Show::Inches, METAR_FIELD(altimeter_inhg), METAR_FIELD(altimeter_inhg_present),
                   "pressure                  : %.2f\n", "altimeter_inhg"),
    line_with_flag(Show::Hectopascals, METAR_FIELD(altimeter_hpa), METAR_FIELD(altimeter_hpa_present),
                   "pressure             : %d\n", "altimeter_hpa", "pressure             : %.2f\n"),

    // ---- Remarks ----
    line(Show::Text, METAR_FIELD(tornadic_type), "TORNADIC ACTVTY TYPE : %s\n", "remarks.tornadic_activity.type"),
    line(Show::Whole, METAR_FIELD(tornadic_begin_hour), "TORN. ACTVTY BEGHOUR : %d\n",
         "remarks.tornadic_activity.begin_hour"),
    line(Show::Whole, METAR_FIELD(tornadic_begin_minute), "TORN. ACTVTY BEGMIN : %d\n",
         "remarks.tornadic_activity.begin_minute"),
    line(Show::Whole, METAR_FIELD(tornadic_end_hour), "TORN. ACTVTY ENDHOUR : %d\n",
         "remarks.tornadic_activity.end_hour"),
    line(Show::Whole, METAR_FIELD(tornadic_end_minute), "TORN. ACTVTY ENDMIN : %d\n",
         "remarks.tornadic_activity.end_minute"),
    line(Show::Whole, METAR_FIELD(tornadic_distance), "TORN. DIST. FROM STN : %d\n",
         "remarks.tornadic_activity.distance_sm"),
    line(Show::Text, METAR_FIELD(tornadic_loc), "TORNADIC LOCATION   : %s\n", "remarks.tornadic_activity.location"),
    line(Show::Text, METAR_FIELD(tornadic_dir), "TORNAD. DIR FROM STN : %s\n", "remarks.tornadic_activity.direction"),
    line(Show::Text, METAR_FIELD(tornadic_movement_dir), "TORNADO DIR OF MOVM. : %s\n",
         "remarks.tornadic_activity.movement"),
    line(Show::Text, METAR_FIELD(auto_indicator), "AUTO INDICATOR      : %s\n", "remarks.station_type"),
    line(Show::Whole, METAR_FIELD(peak_wind_dir), "PEAK WIND DIRECTION : %d\n", "remarks.peak_wind.direction_deg"),
    // In knots in both modes.
    line(Show::Whole, METAR_FIELD(peak_wind_speed), "PEAK WIND SPEED     : %d\n", "remarks.peak_wind.speed_kt"),
    line(Show::Whole, METAR_FIELD(peak_wind_hour), "PEAK WIND HOUR      : %d\n", "remarks.peak_wind.hour"),
    line(Show::Whole, METAR_FIELD(peak_wind_minute), "PEAK WIND MINUTE    : %d\n", "remarks.peak_wind.minute"),
    line(Show::Whole, METAR_FIELD(wind_shift_hour), "HOUR OF WIND SHIFT  : %d\n", "remarks.wind_shift.hour"),
    line(Show::Whole, METAR_FIELD(wind_shift_minute), "MINUTE OF WIND SHIFT: %d\n", "remarks.wind_shift.minute"),
    line(Show::True, METAR_FIELD(fropa), "FROPA ASSOC. W/WSHFT: TRUE\n", "remarks.wind_shift.frontal_passage"),
    line(Show::Real, METAR_FIELD(tower_vsby), "TOWER VISIBILITY    : %.2f\n", "remarks.tower_visibility_sm"),
    line(Show::Real, METAR_FIELD(surface_vsby), "SURFACE VISIBILITY  : %.2f\n", "remarks.surface_visibility_sm"),
    line(Show::Real, METAR_FIELD(min_vrbl_vsby), "MIN VRBL_VIS (SM)   : %.4f\n", "remarks.variable_visibility.min_sm"),
    line(Show::Real, METAR_FIELD(max_vrbl_vsby), "MAX VRBL_VIS (SM)   : %.4f\n", "remarks.variable_visibility.max_sm"),
    line(Show::Real, METAR_FIELD(vsby_2nd_site), "VSBY_2ndSite (SM)   : %.4f\n",
         "remarks.second_site_visibility.distance_sm"),
    line(Show::Text, METAR_FIELD(vsby_2nd_site_loc), "VSBY_2ndSite LOC.   : %s\n",
         "remarks.second_site_visibility.location"),
    line(Show::True, METAR_FIELD(ltg_ocnl), "OCCASSIONAL LTG     : TRUE\n", "remarks.lightning.occasional"),
    line(Show::True, METAR_FIELD(ltg_frq), "FREQUENT LIGHTNING  : TRUE\n", "remarks.lightning.frequent"),
    line(Show::True, METAR_FIELD(ltg_cons), "CONTINUOUS LTG      : TRUE\n", "remarks.lightning.continuous"),
    line(Show::True, METAR_FIELD(ltg_cg), "CLOUD-GROUND LTG    : TRUE\n", "remarks.lightning.cloud_ground"),
    line(Show::True, METAR_FIELD(ltg_ic), "IN-CLOUD LIGHTNING  : TRUE\n", "remarks.lightning.in_cloud"),
    line(Show::True, METAR_FIELD(ltg_cc), "CLD-CLD LIGHTNING   : TRUE\n", "remarks.lightning.cloud_cloud"),
    line(Show::True, METAR_FIELD(ltg_ca), "CLOUD-AIR LIGHTNING : TRUE\n", "remarks.lightning.cloud_air"),
    line(Show::True, METAR_FIELD(ltg_ap), "LIGHTNING AT AIRPORT : TRUE\n", "remarks.lightning.at_airport"),
    line(Show::True, METAR_FIELD(ltg_ovhd), "LIGHTNING OVERHEAD  : TRUE\n", "remarks.lightning.overhead"),
    line(Show::True, METAR_FIELD(ltg_dsnt), "DISTANT LIGHTNING   : TRUE\n", "remarks.lightning.distant"),
    line(Show::True, METAR_FIELD(ltg_within_5_10), "L'NING W/I 5-10(ALP) : TRUE\n", "remarks.lightning.within_5_10_nm"),
    line(Show::True, METAR_FIELD(ltg_vcy_stn), "VCY STN LIGHTNING   : TRUE\n", "remarks.lightning.vicinity"),
    line(Show::Text, METAR_FIELD(ltg_dir), "DIREC. OF LIGHTNING : %s\n", "remarks.lightning.direction"),

    // One line an entry, up to the first empty one, with the times that are set.
    group("remarks.recent_weather", true, Entries::UntilEmpty, true),
    line(Show::Text, METAR_EACH(recent_wx, phenomenon), "RECENT WEATHER      : %s", "phenomenon"),
    line(Show::Whole, METAR_EACH(recent_wx, begin_hour), " BEG_hh = %d", "begin_hour"),
    line(Show::Whole, METAR_EACH(recent_wx, begin_minute), " BEG_mm = %d", "begin_minute"),
    line(Show::Whole, METAR_EACH(recent_wx, end_hour), " END_hh = %d", "end_hour"),
    line(Show::Whole, METAR_EACH(recent_wx, end_minute), " END_mm = %d", "end_minute"),
    end_group(),

    // The variable ceiling as written, in hundreds of feet.
    line(Show::Whole, METAR_FIELD(min_vrbl_cig), "MIN VRBL_CIG (FT)   : %d\n", "remarks.variable_ceiling.min_hundreds_ft"),
    line(Show::Whole, METAR_FIELD(max_vrbl_cig), "MAX VRBL_CIG (FT))  : %d\n", "remarks.variable_ceiling.max_hundreds_ft"),
    // The coded height times ten; the JSON holds the coded height.
    line_json_divided(Show::Whole, METAR_FIELD(cig_2nd_site), "CIG2ndSite (FT)     : %d\n",
                      "remarks.second_site_ceiling.height_hundreds_ft", 10),
    line(Show::Text, METAR_FIELD(cig_2nd_site_loc), "CIG @ 2nd Site LOC. : %s\n", "remarks.second_site_ceiling.location"),
    line(Show::True, METAR_FIELD(presfr), "PRESFR              : TRUE\n", "remarks.pressure_falling_rapidly"),
    line(Show::True, METAR_FIELD(presrr), "PRESRR              : TRUE\n", "remarks.pressure_rising_rapidly"),
    line(Show::True, METAR_FIELD(slpno), "SLPNO               : TRUE\n", "remarks.sea_level_pressure_not_available"),
    line(Show::Real, METAR_FIELD(slp_hpa), "SLP (hPa)           : %.1f\n", "remarks.sea_level_pressure_hpa"),
    line(Show::Real, METAR_FIELD(sector_vsby), "SECTOR VSBY (MILES) : %.2f\n", "remarks.sector_visibility.distance_sm"),
    line(Show::Text, METAR_FIELD(sector_vsby_dir), "SECTOR VSBY OCTANT  : %s\n", "remarks.sector_visibility.direction"),
    line(Show::Text, METAR_FIELD(ts_loc), "THUNDERSTORM LOCAT. : %s\n", "remarks.thunderstorm.location"),
    line(Show::Text, METAR_FIELD(ts_movement), "THUNDERSTORM MOVMNT.: %s\n", "remarks.thunderstorm.movement"),
    line(Show::True, METAR_FIELD(hail), "GR (HAILSTONES)     : TRUE\n", "remarks.hail"),
    line(Show::Real, METAR_FIELD(hail_size), "HLSTO SIZE (INCHES) : %.3f\n", "remarks.hail_size_in"),
    line(Show::True, METAR_FIELD(virga), "VIRGA               : TRUE\n", "remarks.virga"),
    line(Show::Text, METAR_FIELD(virga_dir), "DIR OF VIRGA FRM STN: %s\n", "remarks.virga_direction"),

    // Every entry that is set.
    group("remarks.surface_obscuration", true, Entries::Each),
    line(Show::Text, METAR_EACH_TEXT(sfc_obscuration), "SfcObscuration      : %s\n", ""),
    end_group(),

    line(Show::Whole, METAR_FIELD(sky_obscured_oktas), "8ths of SkyObscured : %d\n", "remarks.sky_obscured_oktas"),
    line(Show::True, METAR_FIELD(cigno), "CIGNO               : TRUE\n", "remarks.ceiling_not_available"),
    line(Show::Whole, METAR_FIELD(ceiling), "Ceiling (ft)        : %d\n", "remarks.ceiling_ft"),
    line(Show::Whole, METAR_FIELD(estimated_ceiling), "Estimated CIG (ft)  : %d\n", "remarks.estimated_ceiling_ft"),
    line(Show::Text, METAR_FIELD(vrb_sky_below), "VRB SKY COND BELOW  : %s\n", "remarks.variable_sky.below"),
    line(Show::Text, METAR_FIELD(vrb_sky_above), "VRB SKY COND ABOVE  : %s\n", "remarks.variable_sky.above"),
    line(Show::Whole, METAR_FIELD(vrb_sky_height), "VRBSKY COND HGT (FT): %d\n", "remarks.variable_sky.height_ft"),
    line(Show::Whole, METAR_FIELD(obscur_aloft_height), "Hgt Obscur Aloft(ft): %d\n",
         "remarks.obscuration_aloft.height_ft"),
    line(Show::Text, METAR_FIELD(obscur_aloft_phenom), "Obscur Phenom Aloft : %s\n",
         "remarks.obscuration_aloft.phenomenon"),
    line(Show::Text, METAR_FIELD(obscur_aloft_sky_cond), "Obscur ALOFT SKYCOND : %s\n",
         "remarks.obscuration_aloft.sky_condition"),
    line(Show::True, METAR_FIELD(nospeci), "NOSPECI             : TRUE\n", "remarks.no_speci"),
    line(Show::True, METAR_FIELD(last), "LAST                : TRUE\n", "remarks.last"),
    line(Show::Text, METAR_FIELD(synoptic_cloud_group), "SYNOPTIC CLOUD GROUP : %s\n", "remarks.synoptic_cloud.group"),
    line(Show::Char, METAR_FIELD(cloud_low), "LOW CLOUD CODE      : %c\n", "remarks.synoptic_cloud.low"),
    line(Show::Char, METAR_FIELD(cloud_medium), "MEDIUM CLOUD CODE   : %c\n", "remarks.synoptic_cloud.medium"),
    line(Show::Char, METAR_FIELD(cloud_high), "HIGH CLOUD CODE     : %c\n", "remarks.synoptic_cloud.high"),
    line(Show::Whole, METAR_FIELD(snow_increase), "SNINCR (INCHES)     : %d\n", "remarks.snow_increase_in"),
    line(Show::Whole, METAR_FIELD(snow_increase_total), "SNINCR(TOT. INCHES) : %d\n", "remarks.snow_increase_total_in"),
    line(Show::Text, METAR_FIELD(snow_depth_group), "SNOW DEPTH GROUP    : %s\n", "remarks.snow_depth.group"),
    line(Show::Whole, METAR_FIELD(snow_depth), "SNOW DEPTH (INCHES) : %d\n", "remarks.snow_depth.depth_in"),
    line(Show::Real, METAR_FIELD(water_equiv_snow), "H2O EquivSno(inches) : %.2f\n", "remarks.water_equivalent_snow_in"),
    line(Show::Whole, METAR_FIELD(sunshine_minutes), "SUNSHINE (MINUTES)  : %d\n", "remarks.sunshine_minutes"),
    line(Show::True, METAR_FIELD(sun_sensor_out), "SUN SENSOR OUT      : TRUE\n", "remarks.sun_sensor_out"),
    line(Show::Real, METAR_FIELD(precip_hourly), "HRLY PRECIP (INCHES) : %.2f\n", "remarks.precipitation_1h_in"),
    line(Show::Real, METAR_FIELD(precip_3_6hr), "3/6HR PRCIP (INCHES) : %.2f\n", "remarks.precipitation_3_6h_in"),
    line(Show::True, METAR_FIELD(precip_3_6hr_indeterminate), "INDTRMN 3/6HR PRECIP : TRUE\n",
         "remarks.precipitation_3_6h_indeterminate"),
    line(Show::Real, METAR_FIELD(precip_24hr), "24HR PRECIP (INCHES) : %.2f\n", "remarks.precipitation_24h_in"),
    line(Show::True, METAR_FIELD(precip_24hr_indeterminate), "INDTRMN 24 HR PRECIP : TRUE\n",
         "remarks.precipitation_24h_indeterminate"),
    line(Show::Celsius, METAR_FIELD(temp_tenths), "TMP2TENTHS (CELSIUS) : %.1f\n", "remarks.temperature_c",
         "TMP2TENTHS (degsF)  : %.1f\n"),
    line(Show::Celsius, METAR_FIELD(dewpoint_tenths), "DPT2TENTHS (CELSIUS) : %.1f\n", "remarks.dewpoint_c",
         "DPT2TENTHS (degsF)  : %.1f\n"),
    line(Show::Celsius, METAR_FIELD(max_temp), "MAX TEMP (CELSIUS)  : %.1f\n", "remarks.max_temperature_6h_c",
         "MAX TEMP (degsF)    : %.1f\n"),
    line(Show::Celsius, METAR_FIELD(min_temp), "MIN TEMP (CELSIUS)  : %.1f\n", "remarks.min_temperature_6h_c",
         "MIN TEMP (degsF)    : %.1f\n"),
    line(Show::Celsius, METAR_FIELD(max_temp_24hr), "24HrMAXTMP (CELSIUS): %.1f\n", "remarks.max_temperature_24h_c",
         "24HrMAXTMP (degsF)  : %.1f\n"),
    line(Show::Celsius, METAR_FIELD(min_temp_24hr), "24HrMINTMP (CELSIUS) : %.1f\n", "remarks.min_temperature_24h_c",
         "24HrMINTMP (degsF)  : %.1f\n"),
    line(Show::Whole, METAR_FIELD(press_tendency_char), "CHAR PRESS TENDENCY : %d\n", "remarks.pressure_tendency.character"),
    line(Show::Real, METAR_FIELD(press_tendency_hpa), "PRES. TENDENCY (hPa) : %.1f\n",
         "remarks.pressure_tendency.change_hpa"),
    line(Show::True, METAR_FIELD(pwino), "PWINO               : TRUE\n", "remarks.present_weather_missing"),
    line(Show::True, METAR_FIELD(pno), "PNO                 : TRUE\n", "remarks.precipitation_missing"),
    line(Show::True, METAR_FIELD(chino), "CHINO               : TRUE\n", "remarks.second_site_ceiling_missing"),
    line(Show::Text, METAR_FIELD(chino_loc), "CHINO_LOC           : %s\n", "remarks.second_site_ceiling_missing_location"),
    line(Show::True, METAR_FIELD(visno), "VISNO               : TRUE\n", "remarks.second_site_visibility_missing"),
    line(Show::Text, METAR_FIELD(visno_loc), "VISNO_LOC           : %s\n",
         "remarks.second_site_visibility_missing_location"),
    line(Show::True, METAR_FIELD(fzrano), "FZRANO              : TRUE\n", "remarks.freezing_rain_missing"),
    line(Show::True, METAR_FIELD(tsno), "TSNO                : TRUE\n", "remarks.thunderstorm_missing"),
    line(Show::True, METAR_FIELD(dollar_sign), "DOLLAR $IGN INDCATR : TRUE\n", "remarks.maintenance_needed"),
    line(Show::True, METAR_FIELD(cavok), "CAVOK               : TRUE\n", "cavok"),
    // Stored in feet; the label is the report's own and the value is not
    // converted in either mode.
    line(Show::Whole, METAR_FIELD(vert_vsby), "Vert. Vsby (meters) : %d\n", "vertical_visibility_ft"),
};

// The station block (Show::Station), from the station directory: a station
// it holds, and one it does not (or no directory).  `json` and `json_also`
// are the members of the JSON object's "station" that hold the same values.
struct StationLine {
    const char* text;
    const char* json;
    const char* json_also;
};
inline constexpr StationLine STATION_LINES[] = {
    {"city                 : %s, %s\n", "name", "region"},
    {"nameid               : %s\n", "id", nullptr},
    // Degrees and whole minutes as the directory writes them ("37.42N").
    {"latitude             : %s\n", "latitude_deg", nullptr},
    {"longitude            : %s\n", "longitude_deg", nullptr},
    // Feet, from the directory's whole metres.
    {"elevation            : %f\n", "elevation_ft", "elevation_m"},
};
inline constexpr StationLine STATION_NOT_FOUND_LINE = {"nameid               : %s\n", "id", nullptr};

// Members of the JSON object that no line of the text shows: the groups
// the texts leave out (report_groups_json) and the station's whole name
// (the text shows the directory's 16 columns).  A path names the member and
// everything within it.
inline constexpr const char* JSON_ONLY_MEMBERS[] = {
    "wind.unit", "wind.speed_mps", "wind.gust_mps", "wind.speed_kmh", "wind.gust_kmh", "wind.missing",
    "wind.direction_missing", "visibility.at_least", "visibility.more_than", "visibility.less_than",
    "visibility.no_directional_variation", "visibility.missing", "visibility.minimum", "runway_visual_ranges",
    "weather", "recent_weather", "clouds", "temperature_group", "second_altimeter_hpa", "second_altimeter_inhg",
    "altimeter_missing", "station_pressure", "rainfall", "runway_states", "wind_shear", "sea_state",
    "colour_states", "place_winds", "cloud_locations", "atis_code", "runway_in_use", "indicators",
    "groups_not_reported", "trend", "unparsed", "unparsed_more", "station.full_name",
};

// ---- Checks of the table, when the program is compiled ----------------------------------

// The field type that a line's way of showing it needs.
constexpr FieldType field_type_for(Show show) {
    switch (show) {
        case Show::Text:
        case Show::Joined: return FieldType::Text;
        case Show::Char: return FieldType::Char;
        case Show::Whole:
        case Show::WindSpeed:
        case Show::WindGust:
        case Show::WholeCelsius:
        case Show::Hectopascals:
        case Show::FeetAsMetres: return FieldType::Int;
        case Show::Real:
        case Show::Metres:
        case Show::Kilometres:
        case Show::Celsius: return FieldType::Float;
        case Show::Inches: return FieldType::Double;
        case Show::True: return FieldType::OnOff;
        default: return FieldType::None;
    }
}

// The conversions of a printf format, in order ("%d, %.2d:%.2d" gives
// "ddd"; "%%" is none).
struct Conversions {
    char letters[8] = {};
    std::size_t count = 0;
    // The letters are those of want, after a "d" when numbered.
    constexpr bool take(bool numbered, std::string_view want) const {
        std::string_view got(letters, count);
        if (numbered) {
            if (got.empty() || got[0] != 'd') return false;
            got.remove_prefix(1);
        }
        return got == want;
    }
};
constexpr Conversions conversions(const char* format) {
    Conversions c;
    for (std::size_t i = 0; format[i] != '\0'; ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (format[i] == '%') continue;
        while (format[i] == '.' || (format[i] >= '0' && format[i] <= '9')) ++i;
        if (c.count == sizeof c.letters) return Conversions{{'?'}, 1};  // more than any line takes
        c.letters[c.count++] = format[i];
    }
    return c;
}

// The conversions a line's formats take: the report-units one and the
// panel-units one (the same where the line has no panel format).
struct Taken {
    const char* text;
    const char* panel;
};
constexpr Taken conversions_for(Show show) {
    switch (show) {
        case Show::Time: return {"ddd", "ddd"};
        case Show::Text:
        case Show::Joined: return {"s", "s"};
        case Show::Char: return {"c", "c"};
        case Show::Whole:
        case Show::WholeCelsius: return {"d", "d"};
        case Show::Real:
        case Show::Metres:
        case Show::Kilometres:
        case Show::Celsius:
        case Show::Inches: return {"f", "f"};
        case Show::WindSpeed:
        case Show::WindGust:
        case Show::Hectopascals: return {"d", "f"};
        case Show::FeetAsMetres: return {"f", "d"};
        case Show::True: return {"", ""};
        default: return {nullptr, nullptr};
    }
}

// The index of the first line of `lines` that is not valid (lines.size()
// when all are): every line shows a field of the type its way of showing
// needs, with formats whose conversions take what it passes (a numbered
// line, in a group, the number first), and has its panel format where its
// panel units take another; groups close, do not nest, and their lines are
// fields of the same number of entries.
consteval std::size_t first_invalid_line(std::span<const MetarLine> lines) {
    bool in_group = false;
    std::size_t group_start = 0;
    std::size_t entries = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const MetarLine& l = lines[i];
        if (l.show == Show::Group) {
            if (in_group || l.json == nullptr) return i;
            in_group = true;
            group_start = i;
            entries = 0;
            continue;
        }
        if (l.show == Show::End) {
            if (!in_group || entries == 0) return i;
            in_group = false;
            continue;
        }
        if (l.show == Show::Station) {
            if (in_group) return i;
            continue;
        }
        if (l.text == nullptr || l.json == nullptr) return i;
        const Taken taken = conversions_for(l.show);
        if (taken.text == nullptr || (l.numbered && !in_group)) return i;
        if (!conversions(l.text).take(l.numbered, taken.text)) return i;
        if (l.panel != nullptr && !conversions(l.panel).take(l.numbered, taken.panel)) return i;
        if (l.show == Show::Time) {
            if (in_group) return i;
            continue;
        }
        if (l.field.type != field_type_for(l.show)) return i;
        if (in_group) {
            if (entries == 0) entries = l.field.count;
            if (l.field.count != entries) return i;
        } else if (l.field.count != 1 && l.show != Show::Joined) {
            return i;
        }
        // Ways whose panel units take another format than the report's.
        const bool panel_format = l.show == Show::WindSpeed || l.show == Show::WindGust || l.show == Show::Celsius ||
                                  l.show == Show::Hectopascals || l.show == Show::FeetAsMetres;
        if (panel_format != (l.panel != nullptr)) return i;
        if (l.presence.type != FieldType::None && l.presence.type != FieldType::OnOff) return i;
    }
    return in_group ? group_start : lines.size();
}
static_assert(first_invalid_line(METAR_LINES) == std::size(METAR_LINES),
              "METAR_LINES: the line at first_invalid_line(METAR_LINES) is not valid");

// ---- Walking the table ----------------------------------------------------------------

// The index of the End of the group that begins at index `group`.
constexpr std::size_t group_end(std::span<const MetarLine> lines, std::size_t group) {
    std::size_t i = group + 1;
    while (lines[i].show != Show::End) ++i;
    return i;
}

// The label of a line's format: what stands before its colon, without the
// spaces that pad it ("wind_speed", "R_WAY VIS RANGE (FT)", "cloud%dt").
std::string_view metar_label(const char* format);
