#include "prtdmetr.hpp"

#include <cstdio>
#include <string>

#include "common.hpp"
#include "station_name.hpp"

namespace {

// ---- One helper per kind of line: printed only when the item is reported ----

template <std::size_t N>
void text_line(std::string& out, const char* format, const char (&text)[N]) {
    if (is_set(text)) append_format(out, format, text);
}
void int_line(std::string& out, const char* format, int value) {
    if (is_set(value)) append_format(out, format, value);
}
void real_line(std::string& out, const char* format, float value) {
    if (is_set(value)) append_format(out, format, static_cast<double>(value));
}
void flag_line(std::string& out, const char* text, Flag flag) {
    if (is_set(flag)) out.append(text);
}
void char_line(std::string& out, const char* format, char c) {
    if (is_set(c)) append_format(out, format, c);
}
// A Celsius value: as it is, or in degrees Fahrenheit in panel mode.
void celsius_line(std::string& out, const char* celsius_format, const char* fahrenheit_format,
                  float value) {
    if (!is_set(value)) return;
    if (use_fahrenheit == 1) {
        append_format(out, fahrenheit_format, static_cast<double>(c2f(value)));
    } else {
        append_format(out, celsius_format, static_cast<double>(value));
    }
}

bool panel_mode() { return use_fahrenheit == 1; }

// ---- The steps of the report, in output order ----------------------------------------

void header(std::string& out) {
    out.append("#******************************************#\n"
               "#    DECODED METAR REPORT                  #\n"
               "#******************************************#\n");
}

void station_lines(std::string& out, const StationRecord& station) {
    append_format(out, "city                 : %s, %s\n", station.name, station.region);
    append_format(out, "nameid               : %s\n", station.id);
    append_format(out, "latitude             : %s\n", station.latitude);
    append_format(out, "longitude            : %s\n", station.longitude);
    append_format(out, "elevation            : %f\n", station.elevation / METRES_PER_FOOT);
}

void station_block(std::string& out, const DecodedReport& r) {
    if (!is_set(r.station_id)) return;
    append_station_block(out, r.station_id);
}

void body_items(std::string& out, const DecodedReport& r) {
    if (is_set(r.ob_date) && is_set(r.ob_hour) && is_set(r.ob_minute)) {
        append_format(out, "updated              : %d, %.2d:%.2d\n", r.ob_date, r.ob_hour, r.ob_minute);
    }
    flag_line(out, "NIL REPORT          : TRUE\n", r.nil_report);
    flag_line(out, "AUTO REPORT         : TRUE\n", r.auto_report);
    flag_line(out, "CORRECTED REPORT    : TRUE\n", r.corrected_report);
    flag_line(out, "wind_dir_var     : TRUE\n", r.wind_dir_var);
    int_line(out, "wind_dir_degrees     : %d\n", r.wind_dir);
    if (panel_mode()) {
        if (is_set(r.wind_speed)) {
            append_format(out, "wind_speed           : %.2f\n", static_cast<double>(kt2mi(static_cast<float>(r.wind_speed))));
        }
        if (is_set(r.wind_gust)) {
            append_format(out, "wind_gust_speed      : %.2f\n", static_cast<double>(kt2mi(static_cast<float>(r.wind_gust))));
        }
    } else {
        int_line(out, "wind_speed           : %d\n", r.wind_speed);
        int_line(out, "wind_gust_speed      : %d\n", r.wind_gust);
    }
    int_line(out, "min_wind_direction   : %d\n", r.min_wind_dir);
    int_line(out, "max_wind_direction   : %d\n", r.max_wind_dir);
    real_line(out, "visibility           : %.2f\n", panel_mode() && is_set(r.prevail_vsby_m) ? m2mi(r.prevail_vsby_m) : r.prevail_vsby_m);
    real_line(out, "visibility           : %.2f\n", panel_mode() && is_set(r.prevail_vsby_km) ? km2mi(r.prevail_vsby_km) : r.prevail_vsby_km);
    real_line(out, "visibility               : %.2f\n", r.prevail_vsby_sm);
    text_line(out, "visibility_direction : %s\n", r.vsby_direction);
    flag_line(out, "RVRNO               : TRUE\n", r.rvrno);
}

// Every one of the 12 entries, whether or not an earlier one is empty.
void runway_visual_range(std::string& out, const DecodedReport& r) {
    for (const RvrGroup& g : r.rvr) {
        text_line(out, "RUNWAY DESIGNATOR   : %s\n", g.runway_designator);
        int_line(out, "R_WAY VIS RANGE (FT) : %d\n", g.vis_range);
        flag_line(out, "VRBL VISUAL RANGE   : TRUE\n", g.vrbl_vis_range);
        flag_line(out, "BELOW MIN RVR       : TRUE\n", g.below_min);
        flag_line(out, "ABOVE MAX RVR       : TRUE\n", g.above_max);
        int_line(out, "MX R_WAY VISRNG (FT) : %d\n", g.max_vis_range);
        int_line(out, "MN R_WAY VISRNG (FT) : %d\n", g.min_vis_range);
    }
}

void dispatch_visual_range(std::string& out, const DvrGroup& d) {
    int_line(out, "DISPATCH VIS RANGE  : %d\n", d.vis_range);
    flag_line(out, "VRBL DISPATCH VISRNG : TRUE\n", d.vrbl_vis_range);
    flag_line(out, "BELOW MIN DVR       : TRUE\n", d.below_min);
    flag_line(out, "ABOVE MAX DVR       : TRUE\n", d.above_max);
    int_line(out, "MX DSPAT VISRNG (FT): %d\n", d.max_vis_range);
    int_line(out, "MN DSPAT VISRNG (FT): %d\n", d.min_vis_range);
}

// The phenomena up to the first empty entry, run together.
void present_weather(std::string& out, const DecodedReport& r) {
    if (!is_set(r.present_wx[0])) return;
    out.append("condition            : ");
    for (const auto& wx : r.present_wx) {
        if (!is_set(wx)) break;
        out.append(wx);
    }
    out.push_back('\n');
}

void partial_obscuration(std::string& out, const DecodedReport& r) {
    for (int i = 0; i < 2; ++i) {
        text_line(out, "OBSCURATION AMOUNT  : %s\n", r.part_obscur_amt[i]);
        text_line(out, "OBSCURATION PHENOM  : %s\n", r.part_obscur_phenom[i]);
    }
}

// Layers up to the first empty one; heights in metres (feet in panel mode).
// The labels are numbered from the layer: cloud1t cloud2t cloud3t cloud4t
// cloud5t cloud6t (cover) and cloud1h cloud2h cloud3h cloud4h cloud5h cloud6h
// (height).
void sky_condition(std::string& out, const DecodedReport& r) {
    int n = 1;
    for (const CloudGroup& layer : r.cloud) {
        if (!is_set(layer.cloud_type)) break;
        append_format(out, "cloud%dt              : %s\n", n, layer.cloud_type);
        if (is_set(layer.cloud_hgt_ft)) {
            if (panel_mode()) {
                append_format(out, "cloud%dh              : %d\n", n, layer.cloud_hgt_ft);
            } else {
                append_format(out, "cloud%dh              : %.0f\n", n,
                              static_cast<double>(ft2m(static_cast<float>(layer.cloud_hgt_ft))));
            }
        }
        text_line(out, "other_cloud_phenom   : %s\n", layer.other_cld_phenom);
        ++n;
    }
}

// Degrees Fahrenheit cut toward zero.  Absurd temperatures (beyond the int
// range once converted) saturate instead of overflowing the conversion.
int whole_fahrenheit(int celsius) {
    const double f = c2f(static_cast<float>(celsius));
    if (f >= 2147483647.0) return 2147483647;
    if (f <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(f);
}

// Whole degrees Celsius; in panel mode Fahrenheit cut toward zero.
void whole_degrees_line(std::string& out, const char* format, int celsius) {
    if (!is_set(celsius)) return;
    append_format(out, format, panel_mode() ? whole_fahrenheit(celsius) : celsius);
}

void temperature_and_pressure(std::string& out, const DecodedReport& r) {
    whole_degrees_line(out, "temperature          : %d\n", r.temperature);
    whole_degrees_line(out, "dewpoint             : %d\n", r.dewpoint);
    if (is_set(r.altimeter_inhg_present)) {
        append_format(out, "pressure                  : %.2f\n", r.altimeter_inhg);
    }
    if (is_set(r.altimeter_hpa_present)) {
        if (panel_mode()) {
            append_format(out, "pressure             : %.2f\n",
                          static_cast<double>(hpa2in(static_cast<float>(r.altimeter_hpa))));
        } else {
            append_format(out, "pressure             : %d\n", r.altimeter_hpa);
        }
    }
}

// One line per entry up to the first empty one; the times that are set.
void recent_weather(std::string& out, const DecodedReport& r) {
    for (const RecentWxGroup& wx : r.recent_wx) {
        if (!is_set(wx.phenomenon)) break;
        append_format(out, "RECENT WEATHER      : %s", wx.phenomenon);
        int_line(out, " BEG_hh = %d", wx.begin_hour);
        int_line(out, " BEG_mm = %d", wx.begin_minute);
        int_line(out, " END_hh = %d", wx.end_hour);
        int_line(out, " END_mm = %d", wx.end_minute);
        out.push_back('\n');
    }
}

void tornado_wind_and_visibility_remarks(std::string& out, const DecodedReport& r) {
    text_line(out, "TORNADIC ACTVTY TYPE : %s\n", r.tornadic_type);
    int_line(out, "TORN. ACTVTY BEGHOUR : %d\n", r.tornadic_begin_hour);
    int_line(out, "TORN. ACTVTY BEGMIN : %d\n", r.tornadic_begin_minute);
    int_line(out, "TORN. ACTVTY ENDHOUR : %d\n", r.tornadic_end_hour);
    int_line(out, "TORN. ACTVTY ENDMIN : %d\n", r.tornadic_end_minute);
    int_line(out, "TORN. DIST. FROM STN : %d\n", r.tornadic_distance);
    text_line(out, "TORNADIC LOCATION   : %s\n", r.tornadic_loc);
    text_line(out, "TORNAD. DIR FROM STN : %s\n", r.tornadic_dir);
    text_line(out, "TORNADO DIR OF MOVM. : %s\n", r.tornadic_movement_dir);
    text_line(out, "AUTO INDICATOR      : %s\n", r.auto_indicator);
    int_line(out, "PEAK WIND DIRECTION : %d\n", r.peak_wind_dir);
    int_line(out, "PEAK WIND SPEED     : %d\n", r.peak_wind_speed);
    int_line(out, "PEAK WIND HOUR      : %d\n", r.peak_wind_hour);
    int_line(out, "PEAK WIND MINUTE    : %d\n", r.peak_wind_minute);
    int_line(out, "HOUR OF WIND SHIFT  : %d\n", r.wind_shift_hour);
    int_line(out, "MINUTE OF WIND SHIFT: %d\n", r.wind_shift_minute);
    flag_line(out, "FROPA ASSOC. W/WSHFT: TRUE\n", r.fropa);
    real_line(out, "TOWER VISIBILITY    : %.2f\n", r.tower_vsby);
    real_line(out, "SURFACE VISIBILITY  : %.2f\n", r.surface_vsby);
    real_line(out, "MIN VRBL_VIS (SM)   : %.4f\n", r.min_vrbl_vsby);
    real_line(out, "MAX VRBL_VIS (SM)   : %.4f\n", r.max_vrbl_vsby);
    real_line(out, "VSBY_2ndSite (SM)   : %.4f\n", r.vsby_2nd_site);
    text_line(out, "VSBY_2ndSite LOC.   : %s\n", r.vsby_2nd_site_loc);
}

void lightning_remarks(std::string& out, const DecodedReport& r) {
    flag_line(out, "OCCASSIONAL LTG     : TRUE\n", r.ltg_ocnl);
    flag_line(out, "FREQUENT LIGHTNING  : TRUE\n", r.ltg_frq);
    flag_line(out, "CONTINUOUS LTG      : TRUE\n", r.ltg_cons);
    flag_line(out, "CLOUD-GROUND LTG    : TRUE\n", r.ltg_cg);
    flag_line(out, "IN-CLOUD LIGHTNING  : TRUE\n", r.ltg_ic);
    flag_line(out, "CLD-CLD LIGHTNING   : TRUE\n", r.ltg_cc);
    flag_line(out, "CLOUD-AIR LIGHTNING : TRUE\n", r.ltg_ca);
    flag_line(out, "LIGHTNING AT AIRPORT : TRUE\n", r.ltg_ap);
    flag_line(out, "LIGHTNING OVERHEAD  : TRUE\n", r.ltg_ovhd);
    flag_line(out, "DISTANT LIGHTNING   : TRUE\n", r.ltg_dsnt);
    flag_line(out, "L'NING W/I 5-10(ALP) : TRUE\n", r.ltg_within_5_10);
    flag_line(out, "VCY STN LIGHTNING   : TRUE\n", r.ltg_vcy_stn);
    text_line(out, "DIREC. OF LIGHTNING : %s\n", r.ltg_dir);
}

void sky_and_pressure_remarks(std::string& out, const DecodedReport& r) {
    int_line(out, "MIN VRBL_CIG (FT)   : %d\n", r.min_vrbl_cig);
    int_line(out, "MAX VRBL_CIG (FT))  : %d\n", r.max_vrbl_cig);
    int_line(out, "CIG2ndSite (FT)     : %d\n", r.cig_2nd_site);
    text_line(out, "CIG @ 2nd Site LOC. : %s\n", r.cig_2nd_site_loc);
    flag_line(out, "PRESFR              : TRUE\n", r.presfr);
    flag_line(out, "PRESRR              : TRUE\n", r.presrr);
    flag_line(out, "SLPNO               : TRUE\n", r.slpno);
    real_line(out, "SLP (hPa)           : %.1f\n", r.slp_hpa);
    real_line(out, "SECTOR VSBY (MILES) : %.2f\n", r.sector_vsby);
    text_line(out, "SECTOR VSBY OCTANT  : %s\n", r.sector_vsby_dir);
    text_line(out, "THUNDERSTORM LOCAT. : %s\n", r.ts_loc);
    text_line(out, "THUNDERSTORM MOVMNT.: %s\n", r.ts_movement);
    flag_line(out, "GR (HAILSTONES)     : TRUE\n", r.hail);
    real_line(out, "HLSTO SIZE (INCHES) : %.3f\n", r.hail_size);
    flag_line(out, "VIRGA               : TRUE\n", r.virga);
    text_line(out, "DIR OF VIRGA FRM STN: %s\n", r.virga_dir);
    for (const auto& obscuration : r.sfc_obscuration) {
        text_line(out, "SfcObscuration      : %s\n", obscuration);
    }
    int_line(out, "8ths of SkyObscured : %d\n", r.sky_obscured_oktas);
    flag_line(out, "CIGNO               : TRUE\n", r.cigno);
    int_line(out, "Ceiling (ft)        : %d\n", r.ceiling);
    int_line(out, "Estimated CIG (ft)  : %d\n", r.estimated_ceiling);
    text_line(out, "VRB SKY COND BELOW  : %s\n", r.vrb_sky_below);
    text_line(out, "VRB SKY COND ABOVE  : %s\n", r.vrb_sky_above);
    int_line(out, "VRBSKY COND HGT (FT): %d\n", r.vrb_sky_height);
    int_line(out, "Hgt Obscur Aloft(ft): %d\n", r.obscur_aloft_height);
    text_line(out, "Obscur Phenom Aloft : %s\n", r.obscur_aloft_phenom);
    text_line(out, "Obscur ALOFT SKYCOND : %s\n", r.obscur_aloft_sky_cond);
    flag_line(out, "NOSPECI             : TRUE\n", r.nospeci);
    flag_line(out, "LAST                : TRUE\n", r.last);
}

void synoptic_remarks(std::string& out, const DecodedReport& r) {
    text_line(out, "SYNOPTIC CLOUD GROUP : %s\n", r.synoptic_cloud_group);
    char_line(out, "LOW CLOUD CODE      : %c\n", r.cloud_low);
    char_line(out, "MEDIUM CLOUD CODE   : %c\n", r.cloud_medium);
    char_line(out, "HIGH CLOUD CODE     : %c\n", r.cloud_high);
    int_line(out, "SNINCR (INCHES)     : %d\n", r.snow_increase);
    int_line(out, "SNINCR(TOT. INCHES) : %d\n", r.snow_increase_total);
    text_line(out, "SNOW DEPTH GROUP    : %s\n", r.snow_depth_group);
    int_line(out, "SNOW DEPTH (INCHES) : %d\n", r.snow_depth);
    real_line(out, "H2O EquivSno(inches) : %.2f\n", r.water_equiv_snow);
    int_line(out, "SUNSHINE (MINUTES)  : %d\n", r.sunshine_minutes);
    flag_line(out, "SUN SENSOR OUT      : TRUE\n", r.sun_sensor_out);
    real_line(out, "HRLY PRECIP (INCHES) : %.2f\n", r.precip_hourly);
    real_line(out, "3/6HR PRCIP (INCHES) : %.2f\n", r.precip_3_6hr);
    flag_line(out, "INDTRMN 3/6HR PRECIP : TRUE\n", r.precip_3_6hr_indeterminate);
    real_line(out, "24HR PRECIP (INCHES) : %.2f\n", r.precip_24hr);
    flag_line(out, "INDTRMN 24 HR PRECIP : TRUE\n", r.precip_24hr_indeterminate);
    celsius_line(out, "TMP2TENTHS (CELSIUS) : %.1f\n", "TMP2TENTHS (degsF)  : %.1f\n", r.temp_tenths);
    celsius_line(out, "DPT2TENTHS (CELSIUS) : %.1f\n", "DPT2TENTHS (degsF)  : %.1f\n", r.dewpoint_tenths);
    celsius_line(out, "MAX TEMP (CELSIUS)  : %.1f\n", "MAX TEMP (degsF)    : %.1f\n", r.max_temp);
    celsius_line(out, "MIN TEMP (CELSIUS)  : %.1f\n", "MIN TEMP (degsF)    : %.1f\n", r.min_temp);
    celsius_line(out, "24HrMAXTMP (CELSIUS): %.1f\n", "24HrMAXTMP (degsF)  : %.1f\n", r.max_temp_24hr);
    celsius_line(out, "24HrMINTMP (CELSIUS) : %.1f\n", "24HrMINTMP (degsF)  : %.1f\n", r.min_temp_24hr);
    int_line(out, "CHAR PRESS TENDENCY : %d\n", r.press_tendency_char);
    real_line(out, "PRES. TENDENCY (hPa) : %.1f\n", r.press_tendency_hpa);
}

void status_remarks(std::string& out, const DecodedReport& r) {
    flag_line(out, "PWINO               : TRUE\n", r.pwino);
    flag_line(out, "PNO                 : TRUE\n", r.pno);
    flag_line(out, "CHINO               : TRUE\n", r.chino);
    text_line(out, "CHINO_LOC           : %s\n", r.chino_loc);
    flag_line(out, "VISNO               : TRUE\n", r.visno);
    text_line(out, "VISNO_LOC           : %s\n", r.visno_loc);
    flag_line(out, "FZRANO              : TRUE\n", r.fzrano);
    flag_line(out, "TSNO                : TRUE\n", r.tsno);
    flag_line(out, "DOLLAR $IGN INDCATR : TRUE\n", r.dollar_sign);
    flag_line(out, "CAVOK               : TRUE\n", r.cavok);
    // Stored in feet; the label is the report's own and the value is not
    // converted in either mode.
    int_line(out, "Vert. Vsby (meters) : %d\n", r.vert_vsby);
}

void remark_items(std::string& out, const DecodedReport& r) {
    tornado_wind_and_visibility_remarks(out, r);
    lightning_remarks(out, r);
    recent_weather(out, r);
    sky_and_pressure_remarks(out, r);
    synoptic_remarks(out, r);
    status_remarks(out, r);
}

}  // namespace

void append_station_block(std::string& out, const char* station_id) {
    static StationTexts texts;
    out.append(texts.text(station_id, [&](std::string& text, const StationRecord* station) {
        if (station != nullptr) {
            station_lines(text, *station);
        } else {
            append_format(text, "nameid               : %s\n", station_id);
        }
    }));
}

void sprint_metar(std::string& text, const DecodedReport& record) {
    text.clear();
    append_metar(text, record);
}

void append_metar(std::string& text, const DecodedReport& record) {
    header(text);
    text_line(text, "report_code_name     : %s\n", record.report_code_name);
    station_block(text, record);
    body_items(text, record);
    runway_visual_range(text, record);
    dispatch_visual_range(text, record.dvr);
    present_weather(text, record);
    partial_obscuration(text, record);
    sky_condition(text, record);
    temperature_and_pressure(text, record);
    remark_items(text, record);
}

void prtDMETR(const DecodedReport& record) {
    // Reused from one report to the next; the printer is not reentrant.
    static std::string text;
    sprint_metar(text, record);
    std::fwrite(text.data(), 1, text.size(), stdout);
}
