// main: command-line driver, sky report sequence, moon-phase ending, METAR
// run mode, calendar conversions and the lunar phase model.

#include "main.hpp"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <algorithm>

#include "common.hpp"
#include "dcdmetar.hpp"
#include "ephemix.hpp"
#include "prtdmetr.hpp"
#include "test_cases.hpp"

// ============================================================================
// Calendar conversions
// ============================================================================

double get_julian_date(int year, int month, int day, double hours) {
    const int a = (month + 9) / 12;
    const double b = std::trunc(7.0 * (year + a) / 4.0);
    const int q = (275 * month) / 9;
    const double j = (367.0 * year - b) + q + day + 1721013.5 + hours / 24.0;
    const double e = (100.0 * year + month) - 190002.5;
    const double sign = e / std::fabs(e);
    return j - 0.5 * sign + 0.5;
}

// Communications of the ACM, Algorithm 199 (calendar date to day number).
std::int64_t jdate(const std::tm& t) {
    std::int64_t y = t.tm_year + 1900;
    std::int64_t m = t.tm_mon + 1;
    if (m > 2) {
        m -= 3;
    } else {
        m += 9;
        y -= 1;
    }
    const std::int64_t c = y / 100;
    const std::int64_t ya = y - 100 * c;
    return (c * 146097) / 4 + t.tm_mday + (ya * 1461) / 4 + (153 * m + 2) / 5 + 1721119;
}

double jtime(const std::tm& t) {
    const std::int64_t seconds = (static_cast<std::int64_t>(t.tm_hour) * 60 + t.tm_min) * 60 + t.tm_sec;
    return static_cast<double>(jdate(t)) - 0.5 + static_cast<double>(seconds) / 86400.0;
}

// Communications of the ACM, Algorithm 199 (day number to calendar date); the
// 0.5 makes the civil day run from midnight to midnight.
void jyear(double td, double tzd, int& year, int& month, int& day) {
    double j = std::floor((0.5 + tzd) + td) - 1721119.0;
    double y = std::floor((4.0 * j - 1.0) / 146097.0);
    j = 4.0 * j - (146097.0 * y + 1.0);
    double d = std::floor(j / 4.0);
    j = std::floor((4.0 * d + 3.0) / 1461.0);
    d = 4.0 * d + 3.0 - 1461.0 * j;
    d = std::floor((d + 4.0) / 4.0);
    double m = std::floor((5.0 * d - 3.0) / 153.0);
    d = 5.0 * d - 3.0 - 153.0 * m;
    d = std::floor((d + 5.0) / 5.0);
    y = 100.0 * y + j;
    if (m < 10.0) {
        m += 3.0;
    } else {
        m -= 9.0;
        y += 1.0;
    }
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

void jhms(double td, double tzd, int& year, int& month, int& day,
          int& hour, int& minute, int& second) {
    const double t = (0.5 + tzd) + td;
    // Truncated, not rounded: a whole minute can come out one second early.
    const auto s = static_cast<std::int64_t>((t - std::floor(t)) * 86400.0);
    hour = static_cast<int>(s / 3600);
    minute = static_cast<int>((s / 60) % 60);
    second = static_cast<int>(s % 60);
    jyear(td, tzd, year, month, day);
}

void agetodate(double age, int& days, int& hours, int& minutes) {
    days = static_cast<int>(age);
    const double h = 24.0 * (age - days);
    hours = static_cast<int>(h);
    minutes = static_cast<int>((h - hours) * 60.0);
}

double trim_val(double fraction) { return static_cast<int>(100.0 * fraction + 0.5); }

// ============================================================================
// Lunar phase model
//
// The Sun by one Kepler equation, the Moon by its mean motion and five
// periodic terms, counted from the epoch 1980 January 0.0; the phase instants
// by the mean lunation plus periodic corrections, lunations counted from the
// new moon of January 1900 (Meeus, "Astronomical Formulae for Calculators",
// chapter 32; Duffett-Smith, "Practical Astronomy with your Calculator").
// ============================================================================

namespace {

constexpr double EPOCH_1980_JD = 2444238.5;                         // 1980 January 0.0
constexpr double SUN_MEAN_MOTION_DEG_PER_DAY = 0.9856473320990837;  // 360 / 365.2422
constexpr double SUN_ELONG_EPOCH_DEG = 278.83354;                   // ecliptic longitude at the epoch
constexpr double SUN_ELONG_PERIGEE_DEG = 282.596403;                // ecliptic longitude of perigee
constexpr double EARTH_ECCENTRICITY = 0.016718;
constexpr double KEPLER_RATIO = 1.0168601118216303;                 // sqrt((1 + e) / (1 - e))
constexpr double MOON_MEAN_LONG_EPOCH_DEG = 64.975464;
constexpr double MOON_MEAN_LONG_DEG_PER_DAY = 13.1763966;
constexpr double MOON_PERIGEE_EPOCH_DEG = 349.383063;
constexpr double MOON_ANOMALY_DRIFT_DEG_PER_DAY = 0.1114041;
constexpr double SYNODIC_MONTH_DAYS = 29.53058868;

constexpr double LUNATION_0_JD = 2415020.75933;  // mean new moon of January 1900

}  // namespace

double kepler(double m, double ecc) {
    m *= RAD_PER_DEG;
    double e = m;
    double delta = 0.0;
    do {
        delta = e - ecc * std::sin(e) - m;
        e -= delta / (1.0 - ecc * std::cos(e));
    } while (std::fabs(delta) > 0.000001);
    return e;
}

void phase(double jd, double& lit_fraction, double& age) {
    const double d = jd - EPOCH_1980_JD;
    const double n = reduce360(SUN_MEAN_MOTION_DEG_PER_DAY * d);
    const double m = reduce360(n + SUN_ELONG_EPOCH_DEG - SUN_ELONG_PERIGEE_DEG);  // Sun's mean anomaly
    const double ec = kepler(m, EARTH_ECCENTRICITY);
    const double v = 2.0 * (DEG_PER_RAD * std::atan(KEPLER_RATIO * std::tan(ec / 2.0)));  // true anomaly
    const double ls = reduce360(v + SUN_ELONG_PERIGEE_DEG);  // Sun's ecliptic longitude

    const double lm = reduce360(MOON_MEAN_LONG_DEG_PER_DAY * d + MOON_MEAN_LONG_EPOCH_DEG);
    const double am = reduce360(lm - MOON_ANOMALY_DRIFT_DEG_PER_DAY * d - MOON_PERIGEE_EPOCH_DEG);
    const double evection = 1.2739 * sin_deg(2.0 * (lm - ls) - am);
    const double annual = 0.1858 * sin_deg(m);
    const double third = 0.37 * sin_deg(m);
    const double ac = am + evection - annual - third;  // corrected anomaly
    const double centre = 6.2886 * sin_deg(ac);           // equation of the centre
    const double fourth = 0.214 * sin_deg(2.0 * ac);
    const double lc = lm + evection + centre - annual + fourth;  // corrected longitude
    const double lt = lc + 0.6583 * sin_deg(2.0 * (lc - ls));      // true longitude (variation)
    const double g = lt - ls;                                    // age as an angle, not reduced

    lit_fraction = (1.0 - cos_deg(g)) / 2.0;
    age = SYNODIC_MONTH_DAYS * reduce360(g) / 360.0;
}

double truephase(double k, double p) {
    k += p;
    const double t = k / 1236.85;  // Julian centuries since 1900 January 0.5
    const double t2 = t * t;
    const double t3 = t2 * t;
    double j = LUNATION_0_JD + SYNODIC_MONTH_DAYS * k + 0.0001178 * t2 - 0.000000155 * t3 +
               0.00033 * sin_deg(166.56 + 132.87 * t - 0.009173 * t2);  // mean phase
    const double m = 359.2242 + 29.10535608 * k - 0.0000333 * t2 - 0.00000347 * t3;    // Sun's anomaly
    const double mp = 306.0253 + 385.81691806 * k + 0.0107306 * t2 + 0.00001236 * t3;  // Moon's anomaly
    const double f = 21.2964 + 390.67050646 * k - 0.0016528 * t2 - 0.00000239 * t3;    // arg. of latitude

    if (p < 0.01 || std::fabs(p - 0.5) < 0.01) {  // new and full moon
        j += (0.1734 - 0.000393 * t) * sin_deg(m)
           + 0.0021 * sin_deg(2.0 * m)
           - 0.4068 * sin_deg(mp)
           + 0.0161 * sin_deg(2.0 * mp)
           - 0.0004 * sin_deg(3.0 * mp)
           + 0.0104 * sin_deg(2.0 * f)
           - 0.0051 * sin_deg(m + mp)
           - 0.0074 * sin_deg(m - mp)
           + 0.0004 * sin_deg(2.0 * f + m)
           - 0.0004 * sin_deg(2.0 * f - m)
           - 0.0006 * sin_deg(2.0 * f + mp)
           + 0.0010 * sin_deg(2.0 * f - mp)
           + 0.0005 * sin_deg(m + 2.0 * mp);
    } else if (std::fabs(p - 0.25) < 0.01 || std::fabs(p - 0.75) < 0.01) {  // quarters
        j += (0.1721 - 0.0004 * t) * sin_deg(m)
           + 0.0021 * sin_deg(2.0 * m)
           - 0.6280 * sin_deg(mp)
           + 0.0089 * sin_deg(2.0 * mp)
           - 0.0004 * sin_deg(3.0 * mp)
           + 0.0079 * sin_deg(2.0 * f)
           - 0.0119 * sin_deg(m + mp)
           - 0.0047 * sin_deg(m - mp)
           + 0.0003 * sin_deg(2.0 * f + m)
           - 0.0004 * sin_deg(2.0 * f - m)
           - 0.0006 * sin_deg(2.0 * f + mp)
           + 0.0021 * sin_deg(2.0 * f - mp)
           + 0.0003 * sin_deg(m + 2.0 * mp)
           + 0.0004 * sin_deg(m - 2.0 * mp)
           - 0.0003 * sin_deg(2.0 * m + mp);
        if (p < 0.5) {
            j += 0.0028 - 0.0004 * cos_deg(m) + 0.0003 * cos_deg(mp);
        } else {
            j += -0.0028 + 0.0004 * cos_deg(m) - 0.0003 * cos_deg(mp);
        }
    } else {
        std::fputs("TRUEPHASE called with invalid phase selector.\n", stderr);
        std::abort();
    }
    return j;
}

void phasehunt(MoonPhaseSet& set, double s, double tzd) {
    int y = 0;
    int mo = 0;
    int d = 0;
    jyear(s - 45.0, tzd, y, mo, d);
    // The lunation near the start of a month at least 45 days before s, so
    // at or before the one sought.
    double k = std::floor(((mo - 1) * 0.08333333333333333 + y - 1900) * 12.3685);
    s -= 0.5;
    for (;;) {
        set[0] = truephase(k, 0.0);
        set[4] = truephase(k + 1.0, 0.0);
        if (set[0] <= s && s < set[4]) break;
        k += 1.0;
    }
    set[0] = truephase(k, 0.0);
    set[1] = truephase(k, 0.25);
    set[2] = truephase(k, 0.5);
    set[3] = truephase(k, 0.75);
    set[4] = truephase(k + 1.0, 0.0);
}

// ============================================================================
// Moon phase name, picture and font character
// ============================================================================

namespace {

// One character per font index 0..30 of the two moon fonts.
constexpr char moon_font1[] = "abccdefghijklmnopqrstuvwxxyz01-";
constexpr char moon_font2[] = "NOPPQRSTUVWXYZABCDEFGHIJKKLM01-";
static_assert(sizeof moon_font1 == 32 && sizeof moon_font2 == 32);

bool is_waxing(std::string_view name) {
    return name == "Waxing Crescent" || name == "Waxing Gibbous" || name == "First Quarter";
}
bool is_waning(std::string_view name) {
    return name == "Waning Crescent" || name == "Waning Gibbous" || name == "Last Quarter";
}

}  // namespace

const char* moon_phase_name(double t, const MoonPhaseSet& ph, int p) {
    // Intervals in order; an instant on a boundary belongs to the earlier one.
    // At t == P0 with p >= 2 the first interval names nothing; the second,
    // which holds there too, then decides (as just after the new moon).
    if (ph[0] >= t && p <= 1) return "New Moon";
    if (ph[0] <= t && t <= ph[1]) {
        if (p <= 1) return "New Moon";
        return p <= 47 ? "Waxing Crescent" : "First Quarter";
    }
    if (ph[1] <= t && t <= ph[2]) {
        if (p <= 52) return "First Quarter";
        return p <= 97 ? "Waxing Gibbous" : "Full Moon";
    }
    if (ph[2] <= t && t <= ph[3]) {
        if (p <= 52) return "Last Quarter";
        return p <= 97 ? "Waning Gibbous" : "Full Moon";
    }
    if (ph[3] <= t && t <= ph[4]) {
        if (p <= 1) return "New Moon";
        return p <= 47 ? "Waning Crescent" : "Last Quarter";
    }
    return "";  // t outside the lunation: no name (picture 99)
}

MoonPicture moon_picture(std::string_view name, int p) {
    if (p == 0) return {30, 29};
    if (p == 100) return {15, 28};
    if (name == "New Moon") return {30, 29};
    if (name == "Full Moon") return {15, 28};
    const bool waning = is_waning(name);
    if ((waning || is_waxing(name)) && p >= 1 && p <= 99) {
        const int band = std::min((p - 1) / 7, 13);  // seven wide, the last one eight
        return waning ? MoonPicture{band + 1, band} : MoonPicture{29 - band, 27 - band};
    }
    return {99, 30};
}

char moon_font_char(int outline, int font_index) {
    return outline == 0 ? moon_font1[font_index] : moon_font2[font_index];
}

void moonWords(std::string& out, std::string_view name) {
    const std::size_t blank = name.find(' ');
    const std::string first(name.substr(0, blank));
    const std::string second(blank == std::string_view::npos ? std::string_view() : name.substr(blank + 1));
    appendf(out, "moonp1=\"%s\"\n", first.c_str());
    appendf(out, "moonp2=\"%s\"\n", second.c_str());
    if (first == "New") {
        appendf(out, "moonp3=\"%s\"\n", "New Moon");
    } else if (first == "Full") {
        appendf(out, "moonp3=\"%s\"\n", "Full Moon");
    } else if (second == "Quarter") {
        appendf(out, "moonp3=\"%s %s\"\n", first.c_str(), "Qtr");
    } else {
        appendf(out, "moonp3=\"%s\"\n", first.c_str());
    }
}

void moon_phase_ending(std::string& out, double jd_now, const MoonPhaseSet& phases, int pct_lit, int outline) {
    const char* name = moon_phase_name(jd_now, phases, pct_lit);
    appendf(out, "moonphase=\"%s\"\n", name);
    moonWords(out, name);
    const MoonPicture pic = moon_picture(name, pct_lit);
    appendf(out, "moonImage=\"%2.2d\"\n", pic.picture);
    appendf(out, "moonfontchar=\"%c\"\n", moon_font_char(outline, pic.font_index));
}

// ============================================================================
// Sky report
// ============================================================================

namespace {

// One phase-date line: the instant as local civil time (tz_days east of UT),
// formatted with moon_format.
void phase_date_line(std::string& out, const char* key, double jd, double tz_days) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    jhms(jd, tz_days, y, mo, d, h, mi, s);
    std::tm t{};
    mk_tm(&t, y, mo, d, h, mi, s);
    appendf(out, "%s=\"%s\"\n", key, format_time(moon_format, t).c_str());
}

}  // namespace

void sky_report(std::string& out, const RunOptions& opt, std::time_t now) {
    appendf(out, "\n# tellurix ephemix data for %2.2d/%2.2d/%4d %3.6f %3.6f %2.1f\n",
            opt.day, opt.month, opt.year, opt.latitude, opt.longitude, opt.tz_hours);

    const double tz_days = opt.tz_hours / 24.0;
    const double lon_west = 0.0 - opt.longitude;
    const double mjd_next = get_julian_date(opt.year, opt.month, opt.day + 1, 0.0) - JD_MINUS_MJD - tz_days;

    appendf(out, "\n[next_day_start]");
    get_rst(out, BODY_SUN, opt.year, opt.month, opt.day, mjd_next, lon_west, opt.latitude);

    // The clock is read once (by the caller): the illumination, the positions
    // and the moon block all refer to the same instant.
    std::tm ut{};
    gmtime_r(&now, &ut);
    const double jd_now = jtime(ut);
    double lit_fraction = 0.0;
    double moon_age = 0.0;
    phase(jd_now + 1.0, lit_fraction, moon_age);
    appendf(out, "\npercentilluminated=\"%1.0f\"", trim_val(lit_fraction));
    appendf(out, "\n[next_day_end]");

    const double mjd_day = get_julian_date(opt.year, opt.month, opt.day, 0.0) - JD_MINUS_MJD - tz_days;
    get_rst(out, BODY_SUN, opt.year, opt.month, opt.day, mjd_day, lon_west, opt.latitude);
    get_rst(out, BODY_MOON, opt.year, opt.month, opt.day, mjd_day, lon_west, opt.latitude);

    appendf(out, "\nobs_lat=\"%3.9f\"", opt.latitude);
    appendf(out, "\nobs_lon=\"%3.9f\"", 0.0 - lon_west);

    const double mjd_now = jd_now - JD_MINUS_MJD;
    azalt(out, BODY_SUN, mjd_now, opt.latitude, opt.longitude);
    azalt(out, BODY_MOON, mjd_now, opt.latitude, opt.longitude);

    print_everything(out, opt.year, opt.month, opt.day, opt.latitude, lon_west, opt.tz_hours);

    phase(jd_now, lit_fraction, moon_age);
    int age_d = 0, age_h = 0, age_m = 0;
    agetodate(moon_age, age_d, age_h, age_m);
    appendf(out, "\nmoon_age=\"%2.2dd %2.2dh %2.2dm\"\n", age_d, age_h, age_m);

    MoonPhaseSet phases{};
    phasehunt(phases, jd_now + 0.5, tz_days);
    // One mean synodic month (29 d 12 h 44 min 3 s) after the midnight that
    // begins the requested day, its fields read as UT.
    std::tm next_month{};
    mk_tm(&next_month, opt.year, opt.month, opt.day + 29, 12, 44, 3);
    MoonPhaseSet nm_phases{};
    phasehunt(nm_phases, jtime(next_month) + 0.5, tz_days);

    // Each later phase is the next one still to come.
    const auto upcoming = [&](int i) { return phases[i] >= jd_now ? phases[i] : nm_phases[i]; };
    phase_date_line(out, "Last_New_Moon", phases[0], tz_days);
    phase_date_line(out, "First_Quarter", upcoming(1), tz_days);
    phase_date_line(out, "Full_Moon", upcoming(2), tz_days);
    phase_date_line(out, "Last_Quarter", upcoming(3), tz_days);
    phase_date_line(out, "Next_New_Moon", upcoming(4), tz_days);

    const int pct_lit = static_cast<int>(trim_val(lit_fraction));
    appendf(out, "percentilluminated=\"%1d\"\n", pct_lit);
    moon_phase_ending(out, jd_now, phases, pct_lit, opt.outline);
}

// ============================================================================
// Command line
// ============================================================================

namespace {

const char USAGE_TEXT[] =
    "ephemix calculates Sun / Moon data and METAR translation.\n"
    "\n"
    "Usage:: ephemix -y [year] -m [month] -d [day] [latitude]NS [longitude]EW -t [time zone] "
    "-o [moon-outline] -a time_format -b moon_time_format\n"
    "\n"
    "The latitude/longitude are expressed in floating-point degrees, NS/EW \n"
    "example: ephemix -y 2016 -m 12 -d 18 28.6N 77.2E -t 5.5\n"
    "-t set to 0 - will give UTC values.\n"
    "-a set time format for all except moon phases.\n"
    "-b set time format for moon phases.\n"
    "\n"
    "Usage for METAR:: ephemix [--metar][--metarwx] \"metar text\" \n"
    "For test cases :: ephemix --metart \n"
    "\n"
    "[--metar]   = as designed by various authors\n"
    "[--metarwx] = units customized for tellurix :-))\n"
    "[--metart]  = test cases output\n"
    "\n"
    "Version 1.5.0 \n";

}  // namespace

void usage() {
    std::fputs(USAGE_TEXT, stdout);
    std::putchar('\n');
}

void remove_chars(char* text, int c) {
    char* to = text;
    for (const char* from = text; *from != '\0'; ++from) {
        if (*from != c) *to++ = *from;
    }
    *to = '\0';
}

void process_metar_string(const char* text) {
    if (use_fahrenheit == 0) {
        std::printf("\n#*****************************************************\n");
        std::printf("#  INPUT METAR REPORT:\n");
        // Every token separator shows as a space: a line break in the text
        // cannot start a line of its own in the report.
        std::string shown(text);
        for (char& c : shown)
            if (std::strchr(METAR_SEPARATORS, c) != nullptr) c = ' ';
        std::printf("#  %s", shown.c_str());
    }
    DecodedReport record;
    const int rc = DcdMETAR(text, record);
    if (rc != 0) {
        std::printf("DcdMETAR:  Error Return Number: %d\n", rc);
        return;
    }
    std::putchar('\n');
    prtDMETR(record);
}

namespace {

// A coordinate or offset is taken only when it is a finite number.
bool finite_value(double v) { return std::isfinite(v); }

// A latitude is taken only inside -90..90 degrees.
void take_latitude(RunOptions& opt, double v) {
    if (!finite_value(v) || v < -90.0 || v > 90.0) return;
    opt.latitude = v;
    opt.position_flags |= 1;
}

void take_longitude(RunOptions& opt, double v) {
    if (!finite_value(v)) return;
    opt.longitude = v;
    opt.position_flags |= 2;
}

// The four coordinate tests, made on every argument of every pass.
void scan_coordinates(RunOptions& opt, const char* arg) {
    double v = 0.0;
    char letter[2];
    if (std::sscanf(arg, "%lf%1[Nn]", &v, letter) == 2) take_latitude(opt, v);
    if (std::sscanf(arg, "%lf%1[Ss]", &v, letter) == 2) take_latitude(opt, -v);
    if (std::sscanf(arg, "%lf%1[Ww]", &v, letter) == 2) take_longitude(opt, -v);
    if (std::sscanf(arg, "%lf", &v) == 1) {
        const std::size_t n = std::strlen(arg);
        if (n > 0 && (arg[n - 1] == 'E' || arg[n - 1] == 'e')) take_longitude(opt, v);
    }
}

enum class PassEnd { Continue, Stop, Help };

// One pass over the argument at p (Part of the argument walk): the tests in
// their fixed order, each looking at the argument at the current position, so
// that a value taken by one option is seen by the later tests of the pass.
// An option that needs a value and stands last ends the passes; nothing past
// the argument list is ever read.
PassEnd argument_pass(RunOptions& opt, int argc, char** argv, int& p) {
    auto is = [&](const char* name) { return std::strcmp(argv[p], name) == 0; };
    auto take_value = [&]() { return ++p < argc; };

    if (is("-h")) return PassEnd::Help;
    if (is("-y")) {
        if (!take_value()) return PassEnd::Stop;
        opt.year = std::atoi(argv[p]);
        opt.year_given = true;
    }
    if (is("-m")) {
        if (!take_value()) return PassEnd::Stop;
        opt.month = std::atoi(argv[p]);
        opt.month_given = true;
    }
    if (is("-d")) {
        if (!take_value()) return PassEnd::Stop;
        opt.day = std::atoi(argv[p]);
        opt.day_given = true;
    }
    if (is("--metar")) {
        if (!take_value()) return PassEnd::Stop;
        opt.metar_text = argv[p];
    }
    if (is("--metarwx")) {
        if (!take_value()) return PassEnd::Stop;
        opt.metar_text = argv[p];
        use_fahrenheit = 1;
    }
    if (is("--metart")) {
        opt.metar_test = true;
        use_fahrenheit = 1;
        return PassEnd::Stop;
    }
    if (is("-t")) {
        if (!take_value()) return PassEnd::Stop;
        const double tz = std::atof(argv[p]);
        if (finite_value(tz)) opt.tz_hours = tz;
    }
    if (is("-o")) {
        if (!take_value()) return PassEnd::Stop;
        opt.outline = std::atoi(argv[p]);
    }
    if (is("-n")) {
        if (!take_value()) return PassEnd::Stop;
        (void)std::atoi(argv[p]);  // read, and without effect
    }
    if (is("-a")) {
        if (!take_value()) return PassEnd::Stop;
        remove_chars(argv[p], '+');
        tformat = argv[p];
    }
    if (is("-b")) {
        if (!take_value()) return PassEnd::Stop;
        remove_chars(argv[p], '+');
        moon_format = argv[p];
    }
    scan_coordinates(opt, argv[p]);
    ++p;
    return PassEnd::Continue;
}

// A date option that was not given takes today's civil date at the
// observer's offset (the clock's UT plus tz_hours).
void fill_missing_date(RunOptions& opt, std::time_t now) {
    if (opt.year_given && opt.month_given && opt.day_given) return;
    std::tm ut{};
    gmtime_r(&now, &ut);
    int y = 0;
    int m = 0;
    int d = 0;
    jyear(jtime(ut), opt.tz_hours / 24.0, y, m, d);
    if (!opt.year_given) opt.year = y;
    if (!opt.month_given) opt.month = m;
    if (!opt.day_given) opt.day = d;
}

}  // namespace

ArgumentsEnd parse_arguments(RunOptions& opt, int argc, char** argv) {
    int p = 1;
    while (p < argc) {
        const PassEnd end = argument_pass(opt, argc, argv, p);
        if (end == PassEnd::Help) return ArgumentsEnd::Help;
        if (end == PassEnd::Stop) break;
    }
    return ArgumentsEnd::Done;
}

int ephemix_main(int argc, char** argv) {
    RunOptions opt;
    if (parse_arguments(opt, argc, argv) == ArgumentsEnd::Help) {
        usage();  // and nothing more: no closing newline
        std::fflush(stdout);
        return 0;
    }

    if (opt.metar_test) {
        for (const char* const* text = string; *text != nullptr; ++text) process_metar_string(*text);
    } else if (!opt.metar_text.empty()) {
        process_metar_string(opt.metar_text.c_str());
    } else if (opt.position_flags == 3) {
        const std::time_t now = std::time(nullptr);
        fill_missing_date(opt, now);
        std::string out;
        sky_report(out, opt, now);
        std::fwrite(out.data(), 1, out.size(), stdout);
    } else {
        usage();
    }
    std::putchar('\n');
    std::fflush(stdout);
    return 0;
}

#ifdef EPHEMIX_PROGRAM
int main(int argc, char** argv) { return ephemix_main(argc, argv); }
#endif
