// The decoded report text in both unit modes, its conversions, and the fast
// line formatter against the C library's printf.
//
// Runs in a directory without "stations.txt": the station block is the
// not-found form.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common.hpp"
#include "dcdmetar.hpp"
#include "main.hpp"
#include "prtdmetr.hpp"

namespace {

// The three lines every printed report begins with, in both unit modes; a record with nothing to
// show prints these alone.
const char* const HEADER =
    "#******************************************#\n"
    "#    DECODED METAR REPORT                  #\n"
    "#******************************************#\n";

// Fixture for the report printer: use_fahrenheit is a global that picks report units (0) or panel
// units (1), so each print sets it and every test ends with it back at 0.
class Printer : public ::testing::Test {
protected:
    // Resets the global mode so that a test failing mid-way cannot leave panel units on for the
    // tests that follow.
    void TearDown() override { use_fahrenheit = 0; }
    // The string starts with unrelated text, and every expectation begins with HEADER, so each
    // check also requires sprint_metar to replace what the string held rather than append to it.
    std::string print(const DecodedReport& r, int mode) {
        use_fahrenheit = mode;
        std::string text = "earlier content";
        sprint_metar(text, r);
        return text;
    }
};

// A value-initialised record gives no line to print, so the output is exactly the header whatever
// the mode.
TEST_F(Printer, DefaultRecordPrintsTheHeaderOnly) {
    const DecodedReport r{};
    EXPECT_EQ(print(r, 0), HEADER);
    EXPECT_EQ(print(r, 1), HEADER);
}

// Only the station id is set; with no station file to look it up in, the station block shrinks to
// the nameid line.
TEST_F(Printer, StationNotFound) {
    DecodedReport r{};
    set_text(r.station_id, "ZZZZ");
    EXPECT_EQ(print(r, 0), std::string(HEADER) + "nameid               : ZZZZ\n");
}

// A record with every line of the report set: each field once, the runway
// visual ranges in entries 0, 2 and 11 (those after an empty entry are
// printed all the same), and entries after the first empty present weather
// and cloud layer, which are not.
DecodedReport every_line_record() {
    // Starts from a value-initialised record, so any field not set below stays as it is and prints
    // no line.
    DecodedReport r{};
    set_text(r.report_code_name, "SPECI");
    set_text(r.station_id, "KPIT");
    // Day 9 at 19:05 prints as "9, 19:05": the hour and minute are padded to two digits, the day
    // is not.
    r.ob_date = 9;
    r.ob_hour = 19;
    r.ob_minute = 5;
    r.nil_report = r.auto_report = r.corrected_report = 1;
    r.wind_dir_var = 1;
    r.wind_dir = 220;
    r.wind_speed = 10;
    r.wind_gust = 25;
    r.min_wind_dir = 180;
    r.max_wind_dir = 250;
    // The same prevailing visibility in metres, kilometres and statute miles; each has its own
    // line, and the two metric lines show 6.21 miles in panel units (9999 m / 1609.344 = 6.213).
    r.prevail_vsby_m = 9999.0f;
    r.prevail_vsby_km = 10.0f;
    r.prevail_vsby_sm = 1.75f;
    set_text(r.vsby_direction, "NE");
    r.rvrno = 1;
    // Entry 1 is left empty, yet entry 2 still prints, so the runway loop does not stop at the
    // first empty designator.
    set_text(r.rvr[0].runway_designator, "22L");
    r.rvr[0].vis_range = 2700;
    set_text(r.rvr[2].runway_designator, "04");
    r.rvr[2].vrbl_vis_range = 1;
    r.rvr[2].below_min = 1;
    // Minimum and maximum print maximum first, as an MX line and then an MN line, for the dispatch
    // range too.
    r.rvr[2].min_vis_range = 600;
    r.rvr[2].max_vis_range = 1000;
    // Entry 11 has no designator, only the above-max flag, and that flag prints on its own line.
    r.rvr[11].above_max = 1;
    r.dvr.vis_range = 1200;
    r.dvr.vrbl_vis_range = r.dvr.below_min = r.dvr.above_max = 1;
    r.dvr.max_vis_range = 1400;
    r.dvr.min_vis_range = 1000;
    // Entry 2 is empty, so "FG" in entry 3 is never printed: the weather codes run together as
    // "-RABR" and stop at the first gap.
    set_text(r.present_wx[0], "-RA");
    set_text(r.present_wx[1], "BR");
    set_text(r.present_wx[3], "FG");
    set_text(r.part_obscur_amt[0], "FEW///");
    set_text(r.part_obscur_phenom[0], "FG");
    set_text(r.part_obscur_amt[1], "SCT000");
    set_text(r.cloud[0].cloud_type, "SCT");
    r.cloud[0].cloud_hgt_ft = 500;
    set_text(r.cloud[1].cloud_type, "BKN");
    r.cloud[1].cloud_hgt_ft = 25000;
    set_text(r.cloud[1].other_cld_phenom, "CB");
    set_text(r.cloud[2].cloud_type, "VV");
    // Entry 3 is empty, so this layer never prints; the listing ends at cloud3t, and VV, with no
    // height set, has no height line.
    set_text(r.cloud[4].cloud_type, "OVC");
    // Panel units show Fahrenheit as a whole number: -18 C gives -0.4 and prints 0, and 21 C gives
    // 69.8 and prints 69.
    r.temperature = -18;
    r.dewpoint = 21;
    r.altimeter_inhg_present = 1;
    // The inch reading prints the same in both modes; the hPa reading 1013 becomes 29.91 inches in
    // panel units.
    r.altimeter_inhg = 29.92;
    r.altimeter_hpa_present = 1;
    r.altimeter_hpa = 1013;
    set_text(r.tornadic_type, "TORNADO");
    r.tornadic_begin_hour = 13;
    r.tornadic_begin_minute = 15;
    r.tornadic_end_hour = 14;
    r.tornadic_end_minute = 20;
    r.tornadic_distance = 5;
    set_text(r.tornadic_loc, "DSNT");
    set_text(r.tornadic_dir, "NE");
    set_text(r.tornadic_movement_dir, "E");
    set_text(r.auto_indicator, "AO2");
    r.peak_wind_dir = 280;
    r.peak_wind_speed = 45;
    r.peak_wind_hour = 18;
    r.peak_wind_minute = 56;
    r.wind_shift_hour = 19;
    r.wind_shift_minute = 12;
    r.fropa = 1;
    r.tower_vsby = 1.5f;
    r.surface_vsby = 0.25f;
    r.min_vrbl_vsby = 0.5f;
    r.max_vrbl_vsby = 2.0f;
    r.vsby_2nd_site = 0.75f;
    set_text(r.vsby_2nd_site_loc, "RWY11");
    r.ltg_ocnl = r.ltg_frq = r.ltg_cons = r.ltg_cg = r.ltg_ic = r.ltg_cc = r.ltg_ca = 1;
    r.ltg_ap = r.ltg_ovhd = r.ltg_dsnt = r.ltg_within_5_10 = r.ltg_vcy_stn = 1;
    set_text(r.ltg_dir, "SW");
    // Recent weather prints only the times that are set: entry 0 its beginning hour and minute,
    // entry 1 its end minute alone.
    set_text(r.recent_wx[0].phenomenon, "RA");
    r.recent_wx[0].begin_hour = 12;
    r.recent_wx[0].begin_minute = 5;
    set_text(r.recent_wx[1].phenomenon, "SN");
    r.recent_wx[1].end_minute = 30;
    r.recent_wx[2].end_hour = 7;  // no phenomenon: the entry is not printed
    r.min_vrbl_cig = 500;
    r.max_vrbl_cig = 1000;
    r.cig_2nd_site = 300;
    set_text(r.cig_2nd_site_loc, "RWY11");
    r.presfr = r.presrr = r.slpno = 1;
    r.slp_hpa = 1013.2f;
    r.sector_vsby = 0.25f;
    set_text(r.sector_vsby_dir, "NE");
    set_text(r.ts_loc, "SE");
    set_text(r.ts_movement, "NE");
    r.hail = 1;
    r.hail_size = 1.25f;
    r.virga = 1;
    set_text(r.virga_dir, "SW");
    set_text(r.sfc_obscuration[0], "FG");
    set_text(r.sfc_obscuration[2], "BR");  // empty entries are passed over
    r.sky_obscured_oktas = 3;
    r.cigno = 1;
    r.ceiling = 1500;
    r.estimated_ceiling = 2000;
    set_text(r.vrb_sky_below, "BKN");
    set_text(r.vrb_sky_above, "OVC");
    r.vrb_sky_height = 1200;
    r.obscur_aloft_height = 3000;
    set_text(r.obscur_aloft_phenom, "FU");
    set_text(r.obscur_aloft_sky_cond, "BKN");
    r.nospeci = r.last = 1;
    set_text(r.synoptic_cloud_group, "8/578");
    // The synoptic cloud codes are single characters and print as they are.
    r.cloud_low = '5';
    r.cloud_medium = '7';
    r.cloud_high = '8';
    r.snow_increase = 2;
    r.snow_increase_total = 10;
    set_text(r.snow_depth_group, "4/021");
    r.snow_depth = 21;
    r.water_equiv_snow = 1.5f;
    r.sunshine_minutes = 96;
    r.sun_sensor_out = 1;
    r.precip_hourly = 0.01f;
    r.precip_3_6hr = 0.25f;
    r.precip_3_6hr_indeterminate = 1;
    r.precip_24hr = 1.25f;
    r.precip_24hr_indeterminate = 1;
    // Tenths temperatures change their label as well as their value in panel units: 28.3 C gives
    // 82.94 F, printed 82.9; -12.2 C gives 10.04, printed 10.0.
    r.temp_tenths = 28.3f;
    r.dewpoint_tenths = 9.4f;
    r.max_temp = 30.0f;
    r.min_temp = -5.0f;
    r.max_temp_24hr = 31.1f;
    r.min_temp_24hr = -12.2f;
    r.press_tendency_char = 2;
    r.press_tendency_hpa = 1.5f;
    r.pwino = r.pno = r.chino = 1;
    set_text(r.chino_loc, "RWY11");
    r.visno = 1;
    set_text(r.visno_loc, "RWY22");
    r.fzrano = r.tsno = r.dollar_sign = r.cavok = 1;
    r.vert_vsby = 400;
    return r;
}

// A line of the report: its label (with the padding and colon printed) and
// value in report units, and where they differ in panel units.
struct Line {
    // Expected label text, including the padding and the colon.
    const char* label;
    const char* value;
    // Null means the value reads the same in panel units.
    const char* panel_value = nullptr;
    // Null means the label is unchanged in panel units; only the six temperature lines with tenths
    // set it.
    const char* panel_label = nullptr;
};

// The lines of every_line_record(), in order.
const Line EVERY_LINE[] = {
    {"report_code_name     : ", "SPECI"},
    {"nameid               : ", "KPIT"},
    {"updated              : ", "9, 19:05"},
    {"NIL REPORT          : ", "TRUE"},
    {"AUTO REPORT         : ", "TRUE"},
    {"CORRECTED REPORT    : ", "TRUE"},
    {"wind_dir_var     : ", "TRUE"},
    {"wind_dir_degrees     : ", "220"},
    {"wind_speed           : ", "10", "11.51"},
    {"wind_gust_speed      : ", "25", "28.77"},
    {"min_wind_direction   : ", "180"},
    {"max_wind_direction   : ", "250"},
    {"visibility           : ", "9999.00", "6.21"},
    {"visibility           : ", "10.00", "6.21"},
    {"visibility               : ", "1.75"},
    {"visibility_direction : ", "NE"},
    {"RVRNO               : ", "TRUE"},
    {"RUNWAY DESIGNATOR   : ", "22L"},
    {"R_WAY VIS RANGE (FT) : ", "2700"},
    {"RUNWAY DESIGNATOR   : ", "04"},
    {"VRBL VISUAL RANGE   : ", "TRUE"},
    {"BELOW MIN RVR       : ", "TRUE"},
    {"MX R_WAY VISRNG (FT) : ", "1000"},
    {"MN R_WAY VISRNG (FT) : ", "600"},
    {"ABOVE MAX RVR       : ", "TRUE"},
    {"DISPATCH VIS RANGE  : ", "1200"},
    {"VRBL DISPATCH VISRNG : ", "TRUE"},
    {"BELOW MIN DVR       : ", "TRUE"},
    {"ABOVE MAX DVR       : ", "TRUE"},
    {"MX DSPAT VISRNG (FT): ", "1400"},
    {"MN DSPAT VISRNG (FT): ", "1000"},
    {"condition            : ", "-RABR"},
    {"OBSCURATION AMOUNT  : ", "FEW///"},
    {"OBSCURATION PHENOM  : ", "FG"},
    {"OBSCURATION AMOUNT  : ", "SCT000"},
    {"cloud1t              : ", "SCT"},
    {"cloud1h              : ", "152", "500"},
    {"cloud2t              : ", "BKN"},
    {"cloud2h              : ", "7620", "25000"},
    {"other_cloud_phenom   : ", "CB"},
    {"cloud3t              : ", "VV"},
    {"temperature          : ", "-18", "0"},
    {"dewpoint             : ", "21", "69"},
    {"pressure                  : ", "29.92"},
    {"pressure             : ", "1013", "29.91"},
    {"TORNADIC ACTVTY TYPE : ", "TORNADO"},
    {"TORN. ACTVTY BEGHOUR : ", "13"},
    {"TORN. ACTVTY BEGMIN : ", "15"},
    {"TORN. ACTVTY ENDHOUR : ", "14"},
    {"TORN. ACTVTY ENDMIN : ", "20"},
    {"TORN. DIST. FROM STN : ", "5"},
    {"TORNADIC LOCATION   : ", "DSNT"},
    {"TORNAD. DIR FROM STN : ", "NE"},
    {"TORNADO DIR OF MOVM. : ", "E"},
    {"AUTO INDICATOR      : ", "AO2"},
    {"PEAK WIND DIRECTION : ", "280"},
    {"PEAK WIND SPEED     : ", "45"},
    {"PEAK WIND HOUR      : ", "18"},
    {"PEAK WIND MINUTE    : ", "56"},
    {"HOUR OF WIND SHIFT  : ", "19"},
    {"MINUTE OF WIND SHIFT: ", "12"},
    {"FROPA ASSOC. W/WSHFT: ", "TRUE"},
    {"TOWER VISIBILITY    : ", "1.50"},
    {"SURFACE VISIBILITY  : ", "0.25"},
    {"MIN VRBL_VIS (SM)   : ", "0.5000"},
    {"MAX VRBL_VIS (SM)   : ", "2.0000"},
    {"VSBY_2ndSite (SM)   : ", "0.7500"},
    {"VSBY_2ndSite LOC.   : ", "RWY11"},
    {"OCCASSIONAL LTG     : ", "TRUE"},
    {"FREQUENT LIGHTNING  : ", "TRUE"},
    {"CONTINUOUS LTG      : ", "TRUE"},
    {"CLOUD-GROUND LTG    : ", "TRUE"},
    {"IN-CLOUD LIGHTNING  : ", "TRUE"},
    {"CLD-CLD LIGHTNING   : ", "TRUE"},
    {"CLOUD-AIR LIGHTNING : ", "TRUE"},
    {"LIGHTNING AT AIRPORT : ", "TRUE"},
    {"LIGHTNING OVERHEAD  : ", "TRUE"},
    {"DISTANT LIGHTNING   : ", "TRUE"},
    {"L'NING W/I 5-10(ALP) : ", "TRUE"},
    {"VCY STN LIGHTNING   : ", "TRUE"},
    {"DIREC. OF LIGHTNING : ", "SW"},
    {"RECENT WEATHER      : ", "RA BEG_hh = 12 BEG_mm = 5"},
    {"RECENT WEATHER      : ", "SN END_mm = 30"},
    {"MIN VRBL_CIG (FT)   : ", "500"},
    {"MAX VRBL_CIG (FT))  : ", "1000"},
    {"CIG2ndSite (FT)     : ", "300"},
    {"CIG @ 2nd Site LOC. : ", "RWY11"},
    {"PRESFR              : ", "TRUE"},
    {"PRESRR              : ", "TRUE"},
    {"SLPNO               : ", "TRUE"},
    {"SLP (hPa)           : ", "1013.2"},
    {"SECTOR VSBY (MILES) : ", "0.25"},
    {"SECTOR VSBY OCTANT  : ", "NE"},
    {"THUNDERSTORM LOCAT. : ", "SE"},
    {"THUNDERSTORM MOVMNT.: ", "NE"},
    {"GR (HAILSTONES)     : ", "TRUE"},
    {"HLSTO SIZE (INCHES) : ", "1.250"},
    {"VIRGA               : ", "TRUE"},
    {"DIR OF VIRGA FRM STN: ", "SW"},
    {"SfcObscuration      : ", "FG"},
    {"SfcObscuration      : ", "BR"},
    {"8ths of SkyObscured : ", "3"},
    {"CIGNO               : ", "TRUE"},
    {"Ceiling (ft)        : ", "1500"},
    {"Estimated CIG (ft)  : ", "2000"},
    {"VRB SKY COND BELOW  : ", "BKN"},
    {"VRB SKY COND ABOVE  : ", "OVC"},
    {"VRBSKY COND HGT (FT): ", "1200"},
    {"Hgt Obscur Aloft(ft): ", "3000"},
    {"Obscur Phenom Aloft : ", "FU"},
    {"Obscur ALOFT SKYCOND : ", "BKN"},
    {"NOSPECI             : ", "TRUE"},
    {"LAST                : ", "TRUE"},
    {"SYNOPTIC CLOUD GROUP : ", "8/578"},
    {"LOW CLOUD CODE      : ", "5"},
    {"MEDIUM CLOUD CODE   : ", "7"},
    {"HIGH CLOUD CODE     : ", "8"},
    {"SNINCR (INCHES)     : ", "2"},
    {"SNINCR(TOT. INCHES) : ", "10"},
    {"SNOW DEPTH GROUP    : ", "4/021"},
    {"SNOW DEPTH (INCHES) : ", "21"},
    {"H2O EquivSno(inches) : ", "1.50"},
    {"SUNSHINE (MINUTES)  : ", "96"},
    {"SUN SENSOR OUT      : ", "TRUE"},
    {"HRLY PRECIP (INCHES) : ", "0.01"},
    {"3/6HR PRCIP (INCHES) : ", "0.25"},
    {"INDTRMN 3/6HR PRECIP : ", "TRUE"},
    {"24HR PRECIP (INCHES) : ", "1.25"},
    {"INDTRMN 24 HR PRECIP : ", "TRUE"},
    {"TMP2TENTHS (CELSIUS) : ", "28.3", "82.9", "TMP2TENTHS (degsF)  : "},
    {"DPT2TENTHS (CELSIUS) : ", "9.4", "48.9", "DPT2TENTHS (degsF)  : "},
    {"MAX TEMP (CELSIUS)  : ", "30.0", "86.0", "MAX TEMP (degsF)    : "},
    {"MIN TEMP (CELSIUS)  : ", "-5.0", "23.0", "MIN TEMP (degsF)    : "},
    {"24HrMAXTMP (CELSIUS): ", "31.1", "88.0", "24HrMAXTMP (degsF)  : "},
    {"24HrMINTMP (CELSIUS) : ", "-12.2", "10.0", "24HrMINTMP (degsF)  : "},
    {"CHAR PRESS TENDENCY : ", "2"},
    {"PRES. TENDENCY (hPa) : ", "1.5"},
    {"PWINO               : ", "TRUE"},
    {"PNO                 : ", "TRUE"},
    {"CHINO               : ", "TRUE"},
    {"CHINO_LOC           : ", "RWY11"},
    {"VISNO               : ", "TRUE"},
    {"VISNO_LOC           : ", "RWY22"},
    {"FZRANO              : ", "TRUE"},
    {"TSNO                : ", "TRUE"},
    {"DOLLAR $IGN INDCATR : ", "TRUE"},
    {"CAVOK               : ", "TRUE"},
    {"Vert. Vsby (meters) : ", "400"},
};

// Every line of the report, each label and value, in report and in panel
// units.
TEST_F(Printer, EveryLineInBothModes) {
    // Builds the expected text from EVERY_LINE for each mode and compares the whole report at
    // once, so a line printed out of order, twice or not at all also fails.
    const DecodedReport r = every_line_record();
    for (const int mode : {0, 1}) {
        std::string want = HEADER;
        for (const Line& line : EVERY_LINE) {
            const bool panel = mode == 1;
            // In panel mode a line falls back to its report label or value where no panel form is
            // given.
            want += panel && line.panel_label != nullptr ? line.panel_label : line.label;
            want += panel && line.panel_value != nullptr ? line.panel_value : line.value;
            want += '\n';
        }
        EXPECT_EQ(print(r, mode), want) << "unit mode " << mode;
    }
}

// One field or pair of fields set on an empty record, with the full text expected after the header
// in each mode; an empty string means nothing prints.
struct LineCase {
    const char* what;
    void (*fill)(DecodedReport&);
    const char* report_units;
    const char* panel_units;
};

// Cloud heights print in metres in report units and in feet in panel units: 500 ft is 152.4 m,
// printed 152, and 30000 ft is exactly 9144 m. -40 is the same on both scales. The huge
// temperature's Fahrenheit value lies far below INT_MIN, and its panel line expects INT_MIN
// itself. An hour and minute without a day print no updated line, and 3 kt of variable wind gives
// 3.45 mph.
const LineCase LINE_CASES[] = {
    {"SCT005", [](DecodedReport& r) { set_text(r.cloud[0].cloud_type, "SCT"); r.cloud[0].cloud_hgt_ft = 500; },
     "cloud1t              : SCT\ncloud1h              : 152\n",
     "cloud1t              : SCT\ncloud1h              : 500\n"},
    {"OVC999", [](DecodedReport& r) { set_text(r.cloud[0].cloud_type, "OVC"); r.cloud[0].cloud_hgt_ft = 30000; },
     "cloud1t              : OVC\ncloud1h              : 9144\n",
     "cloud1t              : OVC\ncloud1h              : 30000\n"},
    {"temperature 21", [](DecodedReport& r) { r.temperature = 21; },
     "temperature          : 21\n", "temperature          : 69\n"},
    {"temperature -40", [](DecodedReport& r) { r.temperature = -40; },
     "temperature          : -40\n", "temperature          : -40\n"},
    {"huge temperature", [](DecodedReport& r) { r.temperature = -2147483647; },
     "temperature          : -2147483647\n", "temperature          : -2147483648\n"},
    {"10SM", [](DecodedReport& r) { r.prevail_vsby_sm = 10.0f; },
     "visibility               : 10.00\n", "visibility               : 10.00\n"},
    {"time without day", [](DecodedReport& r) { r.ob_hour = 19; r.ob_minute = 35; }, "", ""},
    {"VRB wind", [](DecodedReport& r) { r.wind_dir_var = 1; r.wind_speed = 3; },
     "wind_dir_var     : TRUE\nwind_speed           : 3\n",
     "wind_dir_var     : TRUE\nwind_speed           : 3.45\n"},
};

// Each case starts from a fresh record, and SCOPED_TRACE names the case in any failure.
TEST_F(Printer, SingleItemsInBothModes) {
    for (const auto& c : LINE_CASES) {
        SCOPED_TRACE(c.what);
        DecodedReport r{};
        c.fill(r);
        EXPECT_EQ(print(r, 0), std::string(HEADER) + c.report_units);
        EXPECT_EQ(print(r, 1), std::string(HEADER) + c.panel_units);
    }
}

// Winds in metres per second and kilometres per hour (real reports of
// data/metar/, but for the kilometres, which no report there has): whole
// knots rounded to the nearest, and miles per hour from the reported unit.
TEST_F(Printer, WindsInOtherUnitsInBothModes) {
    struct Case {
        const char* report;
        const char* report_units;
        const char* panel_units;
    };
    // The gusts show that miles per hour come from the reported unit and not from the rounded
    // knots: 120 km/h gives 74.56 mph, where 65 kt would give 74.80.
    const Case cases[] = {
        // 5 m/s = 9.72 kt, 8 m/s = 15.55 kt; 11.18 and 17.90 mph.
        {"UMII 180730Z 21005G08MPS 4900 BR BKN008 OVC013 00/M00 Q1006",
         "wind_dir_degrees     : 210\nwind_speed           : 10\nwind_gust_speed      : 16\n",
         "wind_dir_degrees     : 210\nwind_speed           : 11.18\nwind_gust_speed      : 17.90\n"},
        {"ZUGY 231100Z VRB01MPS CAVOK 21/10 Q1022 NOSIG",
         "wind_dir_var     : TRUE\nwind_speed           : 2\n",
         "wind_dir_var     : TRUE\nwind_speed           : 2.24\n"},
        {"ZYTL 231130Z 00000MPS CAVOK 11/M01 Q1024 NOSIG",
         "wind_dir_degrees     : 0\nwind_speed           : 0\n",
         "wind_dir_degrees     : 0\nwind_speed           : 0.00\n"},
        // 100 km/h = 53.9957 kt = 62.1371 mph; 3 km/h = 1.62 kt.
        {"XXXX 231130Z 270100G120KMH 9999 11/M01 Q1024",
         "wind_dir_degrees     : 270\nwind_speed           : 54\nwind_gust_speed      : 65\n",
         "wind_dir_degrees     : 270\nwind_speed           : 62.14\nwind_gust_speed      : 74.56\n"},
        {"XXXX 231130Z VRB03KMH 9999 11/M01 Q1024",
         "wind_dir_var     : TRUE\nwind_speed           : 2\n",
         "wind_dir_var     : TRUE\nwind_speed           : 1.86\n"},
    };
    // Each report goes through the decoder, so the wind figures are the ones it stores from real
    // text rather than from a hand-set record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        DecodedReport r;
        // A failed decode would make the slice below meaningless, so it ends the case.
        ASSERT_EQ(DcdMETAR(c.report, r), 0);
        for (int mode : {0, 1}) {
            const std::string text = print(r, mode);
            // The wind lines sit between the first "wind_" label and the visibility line; where no
            // visibility line prints, the slice ends at the temperature line instead.
            const std::size_t from = text.find("wind_");
            const std::size_t to = text.find("visibility");
            const std::size_t end = to != std::string::npos ? to : text.find("temperature");
            // Guards the substr below against a missing label, which would turn the length into a
            // huge value.
            ASSERT_NE(from, std::string::npos);
            EXPECT_EQ(text.substr(from, end - from), mode == 0 ? c.report_units : c.panel_units);
        }
    }
}

// Each conversion is checked at one known point; single precision keeps these within 1e-4.
TEST(Conversions, Factors) {
    // Tolerance of the single-precision results.
    constexpr float TOLERANCE = 1e-4f;
    EXPECT_NEAR(c2f(-18.0f), -0.4f, TOLERANCE);
    EXPECT_NEAR(c2f(100.0f), 212.0f, TOLERANCE);
    // 1609.344 m is exactly one statute mile; 10 km is 6.2137 miles, and 10 kt is 11.5078 mph.
    EXPECT_NEAR(m2mi(1609.344f), 1.0f, TOLERANCE);
    EXPECT_NEAR(ft2m(500.0f), 152.4f, TOLERANCE);
    EXPECT_NEAR(km2mi(10.0f), 6.2137119f, TOLERANCE);
    EXPECT_NEAR(kt2mi(10.0f), 11.507794f, TOLERANCE);
    // 1013 hPa divided by 33.8639 hPa per inch is 29.9139.
    EXPECT_NEAR(hpa2in(1013.0f), 29.91389f, TOLERANCE);
}

// nearest_whole rounds as std::llround, its plain form: halves away from
// zero, the doubles next to them, both signs, and the bound of 2^52 where
// it hands over to llround.
TEST(Conversions, NearestWholeAsLlround) {
    // Besides the plain halves, 0.49999999999999994 is the largest double below 0.5, which adding
    // 0.5 and then flooring would push to 1. From 2^52 up every double is whole, and 2^52 - 0.5 is
    // the last half below that bound.
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                                  -0.49999999999999994, 1013.25, 29.925 * 33.8639 * 10.0, 0x1p52, -0x1p52,
                                  0x1p52 - 0.5, 0x1p53 + 2.0, 1e300};
    // For each half, the doubles just toward and just away from zero: nextafter(0.5, 0) must give
    // 0 and nextafter(0.5, 1) must give 1.
    for (const double half : {0.5, 1.5, 9999.5, 123456.5}) {
        for (const double v : {half, -half}) {
            values.push_back(std::nextafter(v, 0.0));
            values.push_back(std::nextafter(v, 2 * v));
        }
    }
    // A fixed seed makes any failing value repeat from run to run.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    // Even steps draw any real value; odd steps round to a multiple of 0.5, so about half of those
    // are exact ties, and below 1e7 every half is exact in a double.
    for (int i = 0; i < 100000; ++i) values.push_back(i % 2 == 0 ? any(random) : std::round(any(random) * 2.0) / 2.0);
    // ASSERT stops at the first mismatch and prints the value that caused it.
    for (const double v : values) ASSERT_EQ(nearest_whole(v), std::llround(v)) << v;
}

// field_length is strnlen over a field: the NUL at every place, or none.
TEST(Conversions, FieldLengthAsStrnlen) {
    // Two sizes, so the bound is checked on both a short and a long field.
    char small[5];
    char large[24];
    // at runs one past the end of large: at 24 neither array has a NUL, and from 5 on small has
    // none.
    for (std::size_t at = 0; at <= sizeof large; ++at) {
        std::memset(small, 'x', sizeof small);
        std::memset(large, 'x', sizeof large);
        if (at < sizeof small) small[at] = '\0';
        if (at < sizeof large) large[at] = '\0';
        // With no NUL the result must be the array size, 5 or 24, so field_length takes its bound
        // from the array itself.
        EXPECT_EQ(field_length(small), strnlen(small, sizeof small)) << at;
        EXPECT_EQ(field_length(large), strnlen(large, sizeof large)) << at;
    }
}

// ---- append_format must give exactly what printf gives ----------------------------------

std::string c_format(const char* format, double v) {
    // 512 bytes hold the longest text made here, %f of 1e300: 301 integer digits, a point and six
    // decimals.
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

TEST(AppendFormat, RealsLikePrintf) {
    // Precisions 0 to 4, the default of six, and literal text on both sides of a conversion.
    const char* const FORMATS[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%f", "x%.2fy"};
    // 0.125 and 0.375 are exact binary ties at two decimals. 0.005, 1.005 and 29.925 are not
    // exact, so their rounding depends on the stored value. -0.04 at one decimal and -0.0 keep
    // their minus sign. 2147483648, 1e20 and FLT_MAX exceed the integer ranges, and DBL_MIN prints
    // as zeros.
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, 0.125, 0.375, 0.005, 1.005, 152.4,
                                  9144.0, 29.925, -0.04, 2147483648.0, 1e20, 3.4028234663852886e38,
                                  1e300, DBL_MIN, -12.2, 82.94};
    std::mt19937 rng(12345);
    // Single-precision values widened to double.
    std::uniform_real_distribution<float> small(-200.0f, 200.0f);
    std::uniform_real_distribution<double> big(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(static_cast<double>(small(rng)));
        values.push_back(big(rng));
        // Whole thousandths: at %.2f many sit on or near half of the last printed digit.
        values.push_back(std::round(big(rng)) / 1000.0);  // many near-ties
    }
    for (const char* f : FORMATS) {
        for (double v : values) {
            std::string got;
            append_format(got, f, v);
            ASSERT_EQ(got, c_format(f, v)) << f << " of " << v;
        }
    }
}

TEST(AppendFormat, WholeNumbersTextsAndCharacters) {
    // Both int extremes; INT_MIN has no positive counterpart in int.
    const int INTS[] = {0, 1, -1, 9, 10, -10, 99, 100, 12345, INT_MAX, INT_MIN};
    // By the C rules, %.0d of 0 prints nothing at all, and %.5d of -1 gives "-00001".
    const char* const FORMATS[] = {"%d", "%.2d", "%.0d", "%.5d", "a%db"};
    for (const char* f : FORMATS) {
        for (int v : INTS) {
            std::string got;
            append_format(got, f, v);
            char want[64];
            std::snprintf(want, sizeof want, f, v);
            EXPECT_EQ(got, want) << f << " of " << v;
        }
    }
    std::string s;
    // Several conversions in one call: %.2s keeps "ab" of "abc", %% writes one percent sign, and
    // the tail is the format of the updated line.
    append_format(s, "%s|%.2s|%c|%%|%d, %.2d:%.2d\n", "text", "abc", 'Z', 9, 19, 5);
    EXPECT_EQ(s, "text|ab|Z|%|9, 19:05\n");
    std::string fallback;
    // Width, left-justify and plus flags fall outside the fast subset yet must still match printf;
    // 1.25 is exact, and "+1.2" shows that tie going to the even digit.
    append_format(fallback, "[%5d][%-3s][%+.1f]", 42, "a", 1.25);  // outside the fast subset
    EXPECT_EQ(fallback, "[   42][a  ][+1.2]");
    std::string long_text;
    // A 5000-character argument must come out whole, with no cut at any internal size.
    append_format(long_text, "%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(long_text.size(), 5000u);
}

}  // namespace
