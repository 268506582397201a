// main: command-line driver, sky report sequence, moon-phase ending, METAR
// run mode, calendar conversions and the lunar phase model.

#include "main.hpp"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <algorithm>
#include <vector>

#include "antoi.hpp"
#include "argument_advice.hpp"
#include "argument_forms.hpp"
#include "common.hpp"
#include "dcdmetar.hpp"
#include "ephemix.hpp"
#include "live_reports.hpp"
#include "metar_batch.hpp"
#include "prtdmetr.hpp"
#include "sky_json.hpp"
#include "taf_json.hpp"
#include "taf_text.hpp"
#include "sky_times.hpp"
#include "standard_output.hpp"
#include "test_cases.hpp"
#include "time_parse.hpp"
#include "time_zone.hpp"
#include "zone_names.hpp"

// ============================================================================
// Calendar conversions
// ============================================================================

// The Julian Date of a date of the Gregorian calendar (proleptic before
// 1582), the months and days beyond their ends carried as the calendar does
// (day 32 of December is 1 January, month 13 is January of the next year).
// The sum is formed in the order of the short calendar formula
//   JD = 367 Y - [7 (Y + [(M + 9) / 12]) / 4] + [275 M / 9] + D + 1721013.5
//        + H / 24 - 0.5 S + 0.5,   S the sign of 100 Y + M - 190002.5
// (U.S. Naval Observatory), so that results are bit for bit those of that
// formula where it holds.  Its whole-day part is right only from March 1800
// to February 2100 (it knows no century rule) and for months 1 to 13; here
// that part is the Gregorian day count, right for every date.
double get_julian_date(std::int64_t year, std::int64_t month, std::int64_t day, double hours) {
    // Days from 1970-01-01, plus 719574: the whole days of the formula.
    const std::int64_t whole = days_from_date(year, month, day) + 719574;
    const double j = static_cast<double>(whole) + 1721013.5 + hours / 24.0;
    return j - 0.5 + 0.5;
}

// Communications of the ACM, Algorithm 199 (calendar date to day number).
std::int64_t jdate(const std::tm& t) {
    std::int64_t y = static_cast<std::int64_t>(t.tm_year) + 1900;
    std::int64_t m = static_cast<std::int64_t>(t.tm_mon) + 1;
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
    return static_cast<double>(jdate(t)) - 0.5 + static_cast<double>(seconds) / SECONDS_PER_DAY;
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
    const auto s = static_cast<std::int64_t>((t - std::floor(t)) * SECONDS_PER_DAY);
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
    // Within the years 1 to 9999 the estimate is never late and two or three
    // steps up settle it.  Far outside them the mean motion of the estimate
    // runs ahead of the lunations; stepping down then (and the bound on the
    // steps) keeps the search finite for any instant.
    for (int step = 0; step < 4096; ++step) {
        set[0] = truephase(k, 0.0);
        set[4] = truephase(k + 1.0, 0.0);
        if (set[0] <= s && s < set[4]) break;
        k += s < set[0] ? -1.0 : 1.0;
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

namespace {

// The phase name by the interval of the lunation that holds the instant and
// the lit percentage p: the low name up to low_max, the middle one up to
// mid_max, the high one above.  Near the quarters the thresholds differ by
// side: before the first quarter 48 percent already counts as "First
// Quarter", after it up to 52 percent still does (the same for the last).
struct PhaseInterval {
    int from, to;  // the interval [P_from, P_to] of the lunation
    int low_max;
    const char* low;
    int mid_max;
    const char* mid;
    const char* high;
};
constexpr PhaseInterval PHASE_INTERVALS[] = {
    {0, 1,  1, "New Moon",      47, "Waxing Crescent", "First Quarter"},
    {1, 2, 52, "First Quarter", 97, "Waxing Gibbous",  "Full Moon"},
    {2, 3, 52, "Last Quarter",  97, "Waning Gibbous",  "Full Moon"},
    {3, 4,  1, "New Moon",      47, "Waning Crescent", "Last Quarter"},
};

// Picture number and font index of a waning or waxing phase by lit
// percentage, in bands seven percent wide (the last eight): waning pictures
// run 1 (almost dark) to 14 (almost full), waxing ones 29 (almost dark) down
// to 16 (almost full); 15 is the full Moon and 30 the new Moon.
struct PictureBand {
    int first_pct;
    MoonPicture waning;
    MoonPicture waxing;
};
constexpr PictureBand PICTURE_BANDS[] = {
    { 1, { 1,  0}, {29, 27}}, { 8, { 2,  1}, {28, 26}}, {15, { 3,  2}, {27, 25}},
    {22, { 4,  3}, {26, 24}}, {29, { 5,  4}, {25, 23}}, {36, { 6,  5}, {24, 22}},
    {43, { 7,  6}, {23, 21}}, {50, { 8,  7}, {22, 20}}, {57, { 9,  8}, {21, 19}},
    {64, {10,  9}, {20, 18}}, {71, {11, 10}, {19, 17}}, {78, {12, 11}, {18, 16}},
    {85, {13, 12}, {17, 15}}, {92, {14, 13}, {16, 14}},
};

}  // namespace

const char* moon_phase_name(double t, const MoonPhaseSet& ph, int p) {
    // An instant exactly at the new moon that begins the lunation names the
    // New Moon when almost nothing is lit; otherwise the intervals decide
    // (with p >= 2 there, as just after the new moon).
    if (ph[0] >= t && p <= 1) return "New Moon";
    for (const PhaseInterval& in : PHASE_INTERVALS) {
        if (!(ph[in.from] <= t && t <= ph[in.to])) continue;
        if (p <= in.low_max) return in.low;
        return p <= in.mid_max ? in.mid : in.high;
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
        const PictureBand* band = PICTURE_BANDS;
        for (const PictureBand& b : PICTURE_BANDS) {
            if (b.first_pct <= p) band = &b;
        }
        return waning ? band->waning : band->waxing;
    }
    return {99, 30};
}

char moon_font_char(int outline, int font_index) {
    return outline == 0 ? moon_font1[font_index] : moon_font2[font_index];
}

std::array<std::string, 3> moon_words(std::string_view name) {
    const std::size_t blank = name.find(' ');
    std::string first(name.substr(0, blank));
    std::string second(blank == std::string_view::npos ? std::string_view() : name.substr(blank + 1));
    std::string third;
    if (first == "New") {
        third = "New Moon";
    } else if (first == "Full") {
        third = "Full Moon";
    } else if (second == "Quarter") {
        third = first + " Qtr";
    } else {
        third = first;
    }
    return {std::move(first), std::move(second), std::move(third)};
}

void moonWords(std::string& out, std::string_view name) {
    const std::array<std::string, 3> words = moon_words(name);
    appendf(out, "moonp1=\"%s\"\n", words[0].c_str());
    appendf(out, "moonp2=\"%s\"\n", words[1].c_str());
    appendf(out, "moonp3=\"%s\"\n", words[2].c_str());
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

// Julian Date (UT) of an instant given in seconds since 1970-01-01 00:00:00
// UTC, formed as jtime forms it from the broken-down UT time (1970-01-01 is
// Julian day number 2440588).
double julian_date_of(std::int64_t seconds) {
    const std::int64_t days = floor_div(seconds, SECONDS_PER_DAY_INT);
    const std::int64_t of_day = seconds - days * SECONDS_PER_DAY_INT;
    return static_cast<double>(days + UNIX_EPOCH_JULIAN_DAY_NUMBER) - 0.5 +
           static_cast<double>(of_day) / SECONDS_PER_DAY;
}

// The instant of a Julian Date, to the nearest second.
std::int64_t seconds_of(double jd) {
    return std::llround((jd - UNIX_EPOCH_JD) * SECONDS_PER_DAY);
}

// One phase-date line: the instant as local civil time at the offset in
// force then, formatted with moon_format.
void phase_date_line(std::string& out, const char* key, double jd, const Zone& zone) {
    const LocalOffset offset = offset_at(zone, seconds_of(jd));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    jhms(jd, offset.hours / HOURS_PER_DAY, y, mo, d, h, mi, s);
    std::tm t{};
    mk_tm(&t, y, mo, d, h, mi, s, offset);
    appendf(out, "%s=\"%s\"\n", key, format_time(moon_format, t).c_str());
}

}  // namespace

Zone report_zone(const RunOptions& opt) { return Zone{opt.tz_hours, opt.zone_name}; }

namespace {

// What both the key="value" report and compute_sky take from the request
// and the present moment.
struct ReportTimes {
    Zone zone;
    LocalOffset day_offset;  // in force at the requested date's local noon
    double tz_days;          // the same, in days
    double lon_west;         // degrees, west positive
    double mjd_day;          // UT of the local midnight that begins the date, as MJD
    double mjd_next;         // the same for the following date
    double jd_now;           // the present moment (UT)
    double now_tz_days;      // the offset in force at the present moment, days
};

ReportTimes report_times(const RunOptions& opt, std::int64_t now) {
    ReportTimes t;
    t.zone = report_zone(opt);
    select_zone(t.zone);
    t.day_offset = offset_at_local_noon(t.zone, opt.year, opt.month, opt.day);
    t.tz_days = t.day_offset.hours / HOURS_PER_DAY;
    t.lon_west = 0.0 - opt.longitude;
    t.mjd_day = get_julian_date(opt.year, opt.month, opt.day, 0.0) - JD_MINUS_MJD - t.tz_days;
    t.mjd_next =
        get_julian_date(opt.year, opt.month, static_cast<std::int64_t>(opt.day) + 1, 0.0) - JD_MINUS_MJD - t.tz_days;
    t.jd_now = julian_date_of(now);
    t.now_tz_days = offset_at(t.zone, now).hours / HOURS_PER_DAY;
    return t;
}

// The five phase instants of the report: the last new moon, then the next
// first quarter, full moon, last quarter and new moon still to come.  Each
// of the last four is the phase of the present lunation when it is still to
// come, else that of the lunation after it (the one that begins with the
// present lunation's next new moon), so that none lies in the past and none
// a lunation too far, whatever the zone.  `phases` is the present lunation.
std::array<double, 5> phase_instants(const ReportTimes& t, MoonPhaseSet& phases) {
    phasehunt(phases, t.jd_now + 0.5, t.now_tz_days);
    // A day into the next lunation (29.5 days long): phasehunt takes the
    // lunation that holds its instant less half a day.
    MoonPhaseSet following{};
    phasehunt(following, phases[4] + 1.5, t.now_tz_days);
    std::array<double, 5> instants{phases[0]};
    for (int i = 1; i < 5; ++i) instants[i] = phases[i] >= t.jd_now ? phases[i] : following[i];
    return instants;
}

}  // namespace

void sky_report(std::string& out, const RunOptions& opt, std::int64_t now) {
    const ReportTimes t = report_times(opt, now);
    const double tz_hours = t.day_offset.hours;
    appendf(out, "\n# tellurix ephemix data for %2.2d/%2.2d/%4d %3.6f %3.6f %2.1f\n",
            opt.day, opt.month, opt.year, opt.latitude, opt.longitude, tz_hours);

    appendf(out, "\n[next_day_start]");
    // The following date's times carry its own date (mk_tm carries day 32
    // into the next month).
    get_rst(out, BODY_SUN, opt.year, opt.month, opt.day + 1, t.mjd_next, t.lon_west, opt.latitude, t.day_offset);

    // The present moment is taken once (by the caller): the illumination,
    // the positions and the moon block all refer to the same instant.
    double lit_fraction = 0.0;
    double moon_age = 0.0;
    phase(t.jd_now + 1.0, lit_fraction, moon_age);
    appendf(out, "\npercentilluminated=\"%1.0f\"", trim_val(lit_fraction));
    appendf(out, "\n[next_day_end]");

    get_rst(out, BODY_SUN, opt.year, opt.month, opt.day, t.mjd_day, t.lon_west, opt.latitude, t.day_offset);
    get_rst(out, BODY_MOON, opt.year, opt.month, opt.day, t.mjd_day, t.lon_west, opt.latitude, t.day_offset);

    appendf(out, "\nobs_lat=\"%3.9f\"", opt.latitude);
    appendf(out, "\nobs_lon=\"%3.9f\"", 0.0 - t.lon_west);

    const double mjd_now = t.jd_now - JD_MINUS_MJD;
    azalt(out, BODY_SUN, mjd_now, opt.latitude, opt.longitude);
    azalt(out, BODY_MOON, mjd_now, opt.latitude, opt.longitude);

    print_everything(out, opt.year, opt.month, opt.day, opt.latitude, t.lon_west, tz_hours, t.day_offset);

    phase(t.jd_now, lit_fraction, moon_age);
    int age_d = 0, age_h = 0, age_m = 0;
    agetodate(moon_age, age_d, age_h, age_m);
    appendf(out, "\nmoon_age=\"%2.2dd %2.2dh %2.2dm\"\n", age_d, age_h, age_m);

    MoonPhaseSet phases{};
    const std::array<double, 5> instants = phase_instants(t, phases);
    const char* const keys[5] = {"Last_New_Moon", "First_Quarter", "Full_Moon", "Last_Quarter", "Next_New_Moon"};
    for (int i = 0; i < 5; ++i) phase_date_line(out, keys[i], instants[i], t.zone);

    const int pct_lit = static_cast<int>(trim_val(lit_fraction));
    appendf(out, "percentilluminated=\"%1d\"\n", pct_lit);
    moon_phase_ending(out, t.jd_now, phases, pct_lit, opt.outline);
}

SkyData compute_sky(const RunOptions& opt, std::int64_t now) {
    const ReportTimes t = report_times(opt, now);
    SkyData d;
    d.year = opt.year;
    d.month = opt.month;
    d.day = opt.day;
    d.latitude = opt.latitude;
    d.longitude = opt.longitude;
    d.zone_name = opt.zone_name;
    d.day_offset = t.day_offset;
    d.now = now;

    d.sun_next_day = day_events(BODY_SUN, t.mjd_next, t.lon_west, opt.latitude);
    d.sun = day_events(BODY_SUN, t.mjd_day, t.lon_west, opt.latitude);
    d.moon = day_events(BODY_MOON, t.mjd_day, t.lon_west, opt.latitude);
    d.light = sun_light(opt.year, opt.month, opt.day, opt.latitude, t.lon_west, t.day_offset.hours);
    // The text wraps each twilight time into the date; the JSON's end is the
    // dusk that ends the twilight begun at its dawn, after midnight (more
    // than 24 hours) where it falls after it.
    for (TwilightEvents& tw : d.light.twilight) {
        if (tw.begin.occurs && tw.end.occurs && tw.end.hours < tw.begin.hours) tw.end.hours += HOURS_PER_DAY;
    }

    const double mjd_now = t.jd_now - JD_MINUS_MJD;
    d.sun_now = body_direction(BODY_SUN, mjd_now, opt.latitude, opt.longitude);
    d.moon_now = body_direction(BODY_MOON, mjd_now, opt.latitude, opt.longitude);

    double lit_fraction = 0.0;
    double moon_age = 0.0;
    phase(t.jd_now + 1.0, lit_fraction, moon_age);
    d.illuminated_percent_24h = static_cast<int>(trim_val(lit_fraction));
    phase(t.jd_now, lit_fraction, moon_age);
    d.moon_age_days = moon_age;
    d.illuminated_percent = static_cast<int>(trim_val(lit_fraction));
    d.illuminated_fraction = lit_fraction;

    MoonPhaseSet phases{};
    d.phase_jd = phase_instants(t, phases);
    // As the phase name counts it: up to the full moon of the lunation.
    d.waxing = t.jd_now <= phases[2];
    for (int i = 0; i < 5; ++i) {
        d.phase_offset[i] = offset_at(t.zone, seconds_of(d.phase_jd[i]));
        CivilTime& c = d.phase_local[i];
        jhms(d.phase_jd[i], d.phase_offset[i].hours / HOURS_PER_DAY, c.year, c.month, c.day, c.hour, c.minute,
             c.second);
    }
    d.days_since_new_moon =
        static_cast<double>(now - civil_epoch(d.phase_local[0], d.phase_offset[0].seconds)) / SECONDS_PER_DAY;

    d.phase_name = moon_phase_name(t.jd_now, phases, d.illuminated_percent);
    d.phase_words = moon_words(d.phase_name);
    const MoonPicture pic = moon_picture(d.phase_name, d.illuminated_percent);
    d.picture = pic.picture;
    d.font_character = moon_font_char(opt.outline, pic.font_index);

    d.next = next_events(t.zone, opt.latitude, opt.longitude, now);
    d.golden_blue = golden_blue_hours(opt.year, opt.month, opt.day, opt.latitude, opt.longitude, t.day_offset.hours);
    return d;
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

// What "--help" adds after the usage text: the options and the environment
// that the usage text does not name.
const char MORE_HELP_TEXT[] =
    "More options:\n"
    "  --help              this text\n"
    "  --version           the program's name and version\n"
    "  --tz AREA/LOCATION  a zone of the system's time-zone database instead of -t;\n"
    "                      the date's times use the offset of its local noon, the\n"
    "                      moon-phase dates the offset in force at each of them;\n"
    "                      a zone it does not have is an error (exit status 2);\n"
    "                      --tz localtime: the system's own zone, as linked there\n"
    "  --now TIME          the present moment instead of the system clock:\n"
    "                      YYYY-MM-DDTHH:MM[:SS[.FFF]]Z (UTC), an offset instead\n"
    "                      of Z (+05:30, -05:00), a space instead of the T, or\n"
    "                      @EPOCH_SECONDS; a second 60 (23:59:60 UTC) is read as\n"
    "                      59; a time it cannot read is an error (exit status 2)\n"
    "  -n N                read and ignored\n"
    "  --json              the sky report or the decoded METAR report as one JSON\n"
    "                      object (one per line with --metar-file and --metart)\n"
    "  --metar-file FILE   decode every line of FILE (\"-\": standard input) as\n"
    "                      --metar does, or as JSON Lines with --json\n"
    "  --metarwx-file FILE the same in the units of --metarwx\n"
    "  --taf TAF           decode one TAF forecast (units of the report)\n"
    "  --tafwx TAF         the same in the panel's units (as --metarwx)\n"
    "  --taf-file FILE     decode every line of FILE (\"-\": standard input) as\n"
    "                      --taf does, or as JSON Lines with --json\n"
    "  --tafwx-file FILE   the same in the units of --tafwx\n"
    "  --at TIME           with a TAF: the forecast for that instant (TIME as\n"
    "                      for --now)\n"
    "  --hourly            with a TAF: the forecast for every hour of its validity\n"
    "  --reference-date YYYY-MM  the month that the reports' day-of-month times\n"
    "                      belong to (a METAR's observed_utc in --json, a TAF's\n"
    "                      times), for archives; without it a day is the latest\n"
    "                      not after --now (or the clock) + 1 day; a full moment\n"
    "                      (as for --now) instead of YYYY-MM: the latest not after\n"
    "                      it + 1 day\n"
    "  --fetch-metar IDS   fetch the latest METAR of each station of IDS (comma-\n"
    "                      separated, e.g. EGLL,LFPG: one request) and decode it as\n"
    "                      --metar does, or as JSON with --json\n"
    "  --fetch-metarwx IDS the same in the units of --metarwx\n"
    "  --fetch-taf IDS     the same for the latest TAFs, as --taf (with --at, --hourly)\n"
    "  --fetch-tafwx IDS   the same in the units of --tafwx\n"
    "  --fetch-url URL     the service's base address (default\n"
    "                      https://aviationweather.gov/api/data: public data of the\n"
    "                      Aviation Weather Center; keep requests few)\n"
    "  --max-age AGE       use a cached report up to AGE seconds old (\"10m\": minutes)\n"
    "                      without a request; default 300 (METAR), 1800 (TAF).\n"
    "                      Reports are cached in $XDG_CACHE_HOME/ephemix; a station\n"
    "                      is asked at most once a minute; fetching needs libcurl4\n"
    "  --near KIND         with a position (51.47N 0.45W): the report of the nearest\n"
    "                      station of the directory that has one (KIND: metar,\n"
    "                      metarwx, taf or tafwx, fetched as by --fetch-metar and\n"
    "                      its twins; the 5 nearest asked in one request), after\n"
    "                      the line \"Nearest report: ID, KM km COMPASS\" or with\n"
    "                      \"near\" in the JSON; with -t or --tz the sky report of\n"
    "                      the position comes first\n"
    "\n"
    "A long option takes its value after \"=\" too (--tz=Europe/London).  A\n"
    "coordinate has no sign before its letter: 74.0W, not -74.0W.\n"
    "\n"
    "The sky report takes the years 1 to 9999, offsets of -24 to 24 hours,\n"
    "latitudes of -90 to 90 and longitudes of -180 to 180 degrees.\n"
    "\n"
    "Environment:\n"
    "  LC_TIME, LC_ALL, LANG  language of month and weekday names and AM/PM\n"
    "  EPHEMIX_STATIONS       the station directory to read instead of stations.txt\n"
    "  TZDIR                  the time-zone database (default /usr/share/zoneinfo)\n"
    "  TZ                     plays no part: times follow -t or --tz\n"
    "  EPHEMIX_FETCH_URL      the base address of --fetch-url when not given\n"
    "  EPHEMIX_FETCH_CA       a PEM file of the CAs that verify the service's\n"
    "                         certificate (for testing mirrors), not the system's\n"
    "  XDG_CACHE_HOME, HOME   where the fetched reports are cached\n"
    "\n"
    "Examples:\n"
    "  ephemix -y 2016 -m 12 -d 18 52.5N 13.4E --tz Europe/Berlin -a %H:%M -b '%d %b %H:%M %Z'\n"
    "  ephemix 28.6N 77.2E -t 5.5 --now 2016-12-18T06:30Z -a %H:%M\n"
    "  ephemix 28.6N 77.2E -t 5.5 --json | jq -r .moon_phase.name\n"
    "  tail -f feed.txt | ephemix --metar-file - --json\n"
    "  ephemix --taf \"TAF EGLL 041100Z 0412/0518 24010KT 9999 SCT030\" --reference-date 2023-06 \\\n"
    "          --at 2023-06-04T15:00Z\n"
    "  ephemix --metar-file archive-2010-11.txt --json --reference-date 2010-11\n"
    "  ephemix --fetch-metarwx EGLL,LFPG\n"
    "  ephemix --near metarwx 51.47N 0.45W -t 0\n";

}  // namespace

void usage() {
    write_standard_output(USAGE_TEXT);
    write_standard_output("\n");
}

void remove_chars(char* text, int c) {
    char* to = text;
    for (const char* from = text; *from != '\0'; ++from) {
        if (*from != c) *to++ = *from;
    }
    *to = '\0';
}

void process_metar_string(const char* text) {
    std::string out;
    metar_text_report(out, text);
    write_standard_output(out);
}

namespace {

// One report of "--metar", "--metarwx" or "--metart", as its text or, with
// json, as one JSON line; the decoder's answer (0, or its error number).
int print_metar_report(const char* text, bool json, const ReportReference& reference) {
    if (json) return print_metar_json(text, &reference);
    std::string out;
    const int rc = metar_text_report(out, text);
    write_standard_output(out);
    return rc;
}

}  // namespace

namespace {

// A whole number as atoi reads it (leading blanks, a sign, digits; 0 when
// there is none), held within the range of int instead of overflowing.
int whole_number(const char* text) { return antoi(text); }

constexpr double MAX_OFFSET_HOURS = 24.0;
constexpr double MAX_LATITUDE_DEG = 90.0;
constexpr double MAX_LONGITUDE_DEG = 180.0;

// An argument as a diagnostic shows it: an empty one as "".
std::string shown(const char* arg) { return *arg == '\0' ? "\"\"" : arg; }

// "-t 5.5", "--now \"\"".
std::string option_and_value(const char* option, const char* value) {
    return std::string(option) + " " + shown(value);
}

bool is_option_name(const char* arg);  // with the option table, below

// Says `advice` about the value of an option, unless there is none or the
// value is an option's name itself (the pass has said then that a value is
// missing).  True when a line was written.
bool say_value(RunOptions& opt, const char* option, const char* value, const std::optional<std::string>& advice) {
    if (!advice || is_option_name(value)) return false;
    warn(option_and_value(option, value), *advice);
    opt.notes.argument = true;
    return true;
}

// ---- What each option does with its value -------------------------------------

// The value of a date option, kept as typed for the line that a date
// outside the years 1 to 9999 gets, and said when it reads as another
// number than the one written.
int date_value(RunOptions& opt, const char* option, const char* value, bool month, std::string& typed) {
    const int n = whole_number(value);
    typed = value;
    // An option's name as the value has had its line from the pass.
    if (is_option_name(value) || say_value(opt, option, value, whole_number_advice(value, n, month))) {
        opt.notes.date = true;
    }
    return n;
}
void set_year(RunOptions& opt, char* value) {
    opt.year = date_value(opt, "-y", value, false, opt.notes.year);
    opt.year_given = true;
}
void set_month(RunOptions& opt, char* value) {
    opt.month = date_value(opt, "-m", value, true, opt.notes.month);
    opt.month_given = true;
}
void set_day(RunOptions& opt, char* value) {
    opt.day = date_value(opt, "-d", value, false, opt.notes.day);
    opt.day_given = true;
}
// An empty report (a script's unset variable) counts as none, and so does
// one of blanks only (white space and nothing to decode).
void set_report_text(RunOptions& opt, const char* option, const char* value) {
    opt.metar_text = value;
    if (*value == '\0') say_value(opt, option, value, "an empty report, nothing to decode");
    const char* c = value;
    while (*c != '\0' && is_metar_separator(*c)) ++c;
    if (*value != '\0' && *c == '\0') {
        const std::string quoted = "\"" + opt.metar_text + "\"";
        say_value(opt, option, quoted.c_str(), "a report of blanks only, nothing to decode");
        opt.metar_text.clear();
    }
}
void set_metar(RunOptions& opt, char* value) { set_report_text(opt, "--metar", value); }
void set_metarwx(RunOptions& opt, char* value) {
    set_report_text(opt, "--metarwx", value);
    use_fahrenheit = 1;
}
void set_json(RunOptions& opt, char*) { opt.json = true; }
// "YYYY-MM", the month of the reports' days, or a full moment that they are
// resolved against as against the present moment.
void set_reference_date(RunOptions& opt, char* value) {
    const std::string_view text = value;
    std::string why;
    if (text.size() == 7) {
        if (parse_reference_month(text, opt.reference, why)) {
            opt.reference_moment_given = false;
            opt.bad_reference_date.clear();
            return;
        }
    } else if (const std::optional<std::int64_t> moment = parse_time(text, why)) {
        opt.reference = ReportReference{};
        opt.reference_moment_given = true;
        opt.reference_moment = *moment;
        opt.bad_reference_date.clear();
        return;
    } else if (text.find_first_of("Tt @") == std::string_view::npos) {
        why = "write the month as YYYY-MM or the moment as YYYY-MM-DDTHH:MM[:SS]Z";
    }
    opt.bad_reference_date = option_and_value("--reference-date", value) + ": " + why;
}
void set_metar_file(RunOptions& opt, char* value) {
    opt.metar_file = value;
    opt.metar_file_given = true;
}
void set_metarwx_file(RunOptions& opt, char* value) {
    set_metar_file(opt, value);
    use_fahrenheit = 1;
}
void set_metar_test(RunOptions& opt, char*) {
    opt.metar_test = true;
    use_fahrenheit = 1;
}
// An offset is taken within -24..24 hours; it replaces a zone given before.
void set_offset(RunOptions& opt, char* value) {
    const double tz = std::atof(value);
    if (!(tz >= -MAX_OFFSET_HOURS && tz <= MAX_OFFSET_HOURS)) {
        say_value(opt, "-t", value, "offset outside -24..24 hours, ignored");
        return;
    }
    opt.tz_hours = tz;
    opt.zone_name.clear();
    opt.sky_zone_given = true;
    say_value(opt, "-t", value, offset_advice(value, tz));
}
void set_outline(RunOptions& opt, char* value) {
    opt.outline = whole_number(value);
    say_value(opt, "-o", value, whole_number_advice(value, opt.outline, false));
}
void read_and_ignore(RunOptions&, char* value) { (void)whole_number(value); }
void set_time_format(RunOptions&, char* value) {
    remove_chars(value, '+');
    tformat = value;
}
void set_moon_format(RunOptions&, char* value) {
    remove_chars(value, '+');
    moon_format = value;
}
// A named zone replaces the offset given before (until a later "-t").  A
// name the database does not have is kept for the error the run ends with.
void set_zone(RunOptions& opt, char* value) {
    if (!is_known_zone(value)) {
        opt.unknown_zone = value;
        return;
    }
    opt.zone_name = value;
    opt.sky_zone_given = true;
}

// "ephemix: --tz Berlin: unknown time zone, did you mean Europe/Berlin?"
// "--tz PST": the zones that use the abbreviation; "--tz GMT+1": the
// offset people mean by it, which the Etc zone of that name is not.
void report_unknown_zone(const std::string& name) {
    if (const std::optional<std::string> advice = utc_offset_zone_advice(name)) {
        warn(option_and_value("--tz", name.c_str()), *advice);
        return;
    }
    std::vector<std::string> closest = abbreviation_zones(name);
    if (closest.empty()) closest = closest_zone_names(name, zone_names());
    std::string what = "unknown time zone";
    for (std::size_t i = 0; i < closest.size(); ++i) {
        what += i == 0 ? ", did you mean " : i + 1 == closest.size() ? " or " : ", ";
        what += closest[i];
    }
    if (!closest.empty()) what += "?";
    warn(option_and_value("--tz", name.c_str()), what);
}
void invalid_value(RunOptions& opt, const char* option, const char* value, const std::string& why);
// A present moment that cannot be read is an error: the clock instead would
// give a report of another moment that looks right.
void set_now(RunOptions& opt, char* value) {
    std::string why;
    const std::optional<std::int64_t> now = parse_time(value, why);
    if (!now) {
        invalid_value(opt, "--now", value, why);
        return;
    }
    opt.now_given = true;
    opt.now_seconds = *now;
}

void invalid_value(RunOptions& opt, const char* option, const char* value, const std::string& why) {
    if (!opt.invalid_argument.empty()) return;  // the first one is said
    opt.invalid_argument = option_and_value(option, value);
    opt.invalid_why = why;
    opt.invalid_said = is_option_name(value);  // the pass has said that the value is missing
}
void set_taf(RunOptions& opt, char* value) { opt.taf_text = value; }
void set_tafwx(RunOptions& opt, char* value) {
    opt.taf_text = value;
    use_fahrenheit = 1;
}
void set_taf_file(RunOptions& opt, char* value) {
    opt.taf_file = value;
    opt.taf_file_given = true;
}
void set_tafwx_file(RunOptions& opt, char* value) {
    set_taf_file(opt, value);
    use_fahrenheit = 1;
}
void set_at(RunOptions& opt, char* value) {
    std::string why;
    const std::optional<std::int64_t> at = parse_time(value, why);
    if (!at) {
        invalid_value(opt, "--at", value, why);
        return;
    }
    opt.at_given = true;
    opt.at_seconds = *at;
}
void set_hourly(RunOptions& opt, char*) { opt.hourly = true; }
void set_fetch(RunOptions& opt, const char* option, const char* value, bool panel_units) {
    opt.near = false;
    opt.fetch_option = option;
    opt.fetch_stations = value;
    if (panel_units) use_fahrenheit = 1;
}
void set_fetch_metar(RunOptions& opt, char* value) { set_fetch(opt, "--fetch-metar", value, false); }
void set_fetch_metarwx(RunOptions& opt, char* value) { set_fetch(opt, "--fetch-metarwx", value, true); }
void set_fetch_taf(RunOptions& opt, char* value) { set_fetch(opt, "--fetch-taf", value, false); }
void set_fetch_tafwx(RunOptions& opt, char* value) { set_fetch(opt, "--fetch-tafwx", value, true); }
void set_fetch_url(RunOptions& opt, char* value) { opt.fetch_url = value; }
// "--near KIND": KIND names the fetch mode, the stations come from the position.
void set_near(RunOptions& opt, char* value) {
    static constexpr const char* KINDS[] = {"metar", "metarwx", "taf", "tafwx"};
    const std::string_view kind(value);
    if (std::find(std::begin(KINDS), std::end(KINDS), kind) == std::end(KINDS)) {
        invalid_value(opt, "--near", value, "not metar, metarwx, taf or tafwx");
        return;
    }
    const std::string option = "--fetch-" + std::string(kind);
    set_fetch(opt, option.c_str(), "", kind.back() == 'x');
    opt.near = true;
}
void set_max_age(RunOptions& opt, char* value) {
    opt.fetch_max_age = parse_max_age(value);
    if (opt.fetch_max_age < 0) invalid_value(opt, "--max-age", value, "not a number of seconds (or of minutes with m)");
}

// The options, in the order in which every pass tests them.  A test looks at
// the argument at the current position; an option that takes a value moves
// the position to it, so that the later tests of the same pass see the value
// (and can take it as an option in turn).
struct OptionRow {
    const char* name;
    bool takes_value;
    void (*apply)(RunOptions& opt, char* value);  // value: null without one
    bool ends_passes;                              // nothing after it is read
};
constexpr OptionRow OPTION_TABLE[] = {
    {"-y",        true,  set_year,        false},
    {"-m",        true,  set_month,       false},
    {"-d",        true,  set_day,         false},
    {"--metar",   true,  set_metar,       false},
    {"--metarwx", true,  set_metarwx,     false},
    {"--metart",  false, set_metar_test,  false},
    {"-t",        true,  set_offset,      false},
    {"-o",        true,  set_outline,     false},
    {"-n",        true,  read_and_ignore, false},
    {"-a",        true,  set_time_format, false},
    {"-b",        true,  set_moon_format, false},
    {"--tz",      true,  set_zone,        false},
    {"--now",     true,  set_now,         false},
    {"--json",          false, set_json,          false},
    {"--metar-file",    true,  set_metar_file,    false},
    {"--metarwx-file",  true,  set_metarwx_file,  false},
    {"--reference-date", true, set_reference_date, false},
    {"--taf",           true,  set_taf,           false},
    {"--tafwx",         true,  set_tafwx,         false},
    {"--taf-file",      true,  set_taf_file,      false},
    {"--tafwx-file",    true,  set_tafwx_file,    false},
    {"--at",            true,  set_at,            false},
    {"--hourly",        false, set_hourly,        false},
    {"--fetch-metar",   true,  set_fetch_metar,   false},
    {"--fetch-metarwx", true,  set_fetch_metarwx, false},
    {"--fetch-taf",     true,  set_fetch_taf,     false},
    {"--fetch-tafwx",   true,  set_fetch_tafwx,   false},
    {"--fetch-url",     true,  set_fetch_url,     false},
    {"--max-age",       true,  set_max_age,       false},
    {"--near",          true,  set_near,          false},
};

// Options recognised only as the first argument of a pass; each ends the
// program's work at once.
struct FinalOption {
    const char* name;
    ArgumentsEnd end;
};
constexpr FinalOption FINAL_OPTIONS[] = {
    {"-h", ArgumentsEnd::Help},
    {"--help", ArgumentsEnd::LongHelp},
    {"--version", ArgumentsEnd::Version},
};

bool is_option_name(const char* arg) {
    if (arg[0] != '-') return false;  // most values: no name to compare
    for (const FinalOption& f : FINAL_OPTIONS) {
        if (std::strcmp(arg, f.name) == 0) return true;
    }
    for (const OptionRow& row : OPTION_TABLE) {
        if (std::strcmp(arg, row.name) == 0) return true;
    }
    return false;
}

// The names that an unknown option is compared with: those of the two
// tables, so that an option is suggested as soon as it has its row.
std::vector<OptionName> option_names() {
    std::vector<OptionName> names;
    for (const OptionRow& row : OPTION_TABLE) names.push_back({row.name, row.takes_value});
    for (const FinalOption& f : FINAL_OPTIONS) names.push_back({f.name, false});
    return names;
}

// ---- Coordinates ------------------------------------------------------------------------

// What the four coordinate rules make of an argument: a number followed at
// once by N or S (latitude) or W (longitude), or a number as the whole
// argument's start with "E"/"e" as its last character (longitude).
struct CoordinateReading {
    int rules = 0;       // how many of the rules take the argument
    int rule = 0;        // the last that does: 0 north, 1 south, 2 west, 3 east
    double value = 0.0;  // its degrees, north and east positive
};
CoordinateReading read_coordinate(const char* arg) {
    CoordinateReading r;
    double v = 0.0;
    char letter[2];
    const auto take = [&](int rule, double value) {
        ++r.rules;
        r.rule = rule;
        r.value = value;
    };
    if (std::sscanf(arg, "%lf%1[Nn]", &v, letter) == 2) take(0, v);
    if (std::sscanf(arg, "%lf%1[Ss]", &v, letter) == 2) take(1, -v);
    if (std::sscanf(arg, "%lf%1[Ww]", &v, letter) == 2) take(2, -v);
    if (std::sscanf(arg, "%lf", &v) == 1) {
        const std::size_t n = std::strlen(arg);
        if (n > 0 && (arg[n - 1] == 'E' || arg[n - 1] == 'e')) take(3, v);
    }
    return r;
}

// A line about a coordinate that is not taken, or not as written.
void say_coordinate(RunOptions& opt, const char* arg, std::string_view what) {
    warn(arg, what);
    opt.notes.argument = true;
    opt.notes.coordinate = true;
}

// "-74.0W": a minus sign and a hemisphere letter, which some mean as the
// letter's side and some as the other one.  Either reading is a place far
// from the other, so neither is taken: the run ends with status 2 and a
// line that gives both forms.  True when it was refused.
bool refuse_signed_letter(RunOptions& opt, const char* arg, const CoordinateReading& r) {
    std::string_view text = arg;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (text.empty() || text.front() != '-') return false;
    text.remove_prefix(1);
    const bool latitude = r.rule <= 1;
    // The number ends where the letter of its rule stands: last for east,
    // just after the number for the others ("-33.87S").
    static constexpr char LETTERS[] = "NSWE";
    static constexpr const char* RULE_LETTERS[] = {"Nn", "Ss", "Ww"};
    const std::size_t letter_at = r.rule == 3 ? text.size() - 1 : text.find_first_of(RULE_LETTERS[r.rule]);
    if (letter_at == std::string_view::npos) return false;
    const bool lower = text[letter_at] != LETTERS[r.rule];
    std::string_view number = text.substr(0, letter_at);
    while (!number.empty() && (number.back() == ' ' || number.back() == '\t')) number.remove_suffix(1);
    const auto form = [&](char letter) {
        return std::string(number) + static_cast<char>(lower ? letter - 'A' + 'a' : letter);
    };
    const std::string advice = latitude ? "write " + form('N') + " (north) or " + form('S') + " (south)"
                                        : "write " + form('E') + " (east) or " + form('W') + " (west)";
    if (opt.invalid_argument.empty()) {  // the first one is said
        opt.invalid_argument = arg;
        opt.invalid_why = "a minus sign and a hemisphere letter, refused: " + advice;
        opt.invalid_said = false;
    }
    opt.notes.coordinate = true;
    return true;
}

// The coordinate rules, made on every argument of every pass, as r reads
// arg (`own` when the argument stands for itself, not as the value of an
// option).  An argument that more than one rule takes ("28.6N77.2E"), or a
// value outside its range, sets nothing.
void scan_coordinates(RunOptions& opt, const char* arg, const CoordinateReading& r, bool own) {
    if (r.rules == 0) return;
    if (own && r.rules == 1 && refuse_signed_letter(opt, arg, r)) return;
    if (r.rules > 1) {
        say_coordinate(opt, arg, "read as more than one coordinate, ignored");
        return;
    }
    if (r.rule <= 1) {
        if (!(r.value >= -MAX_LATITUDE_DEG && r.value <= MAX_LATITUDE_DEG)) {
            say_coordinate(opt, arg, "latitude outside -90..90 degrees, ignored");
            return;
        }
        opt.latitude = r.value;
        opt.position_flags |= 1;
    } else {
        if (!(r.value >= -MAX_LONGITUDE_DEG && r.value <= MAX_LONGITUDE_DEG)) {
            say_coordinate(opt, arg, "longitude outside -180..180 degrees, ignored");
            return;
        }
        opt.longitude = r.value;
        opt.position_flags |= 2;
    }
    opt.notes.position = arg;
    // "77,2E" is taken as 77 degrees east.
    if (own && r.rule == 3) {
        if (const std::optional<std::string> advice = east_reading_advice(arg, r.value)) {
            say_coordinate(opt, arg, *advice);
        }
    }
}

// ---- Arguments that no test takes ---------------------------------------------------------


// What is said about an argument that no test takes and that is meant as
// an option ("--metarx") or as a coordinate ("28.6°N"); nothing for any
// other argument.
struct NotUnderstood {
    std::string what;
    bool coordinate = false;
    bool value_follows = false;  // the next argument is meant as the value of the option meant
};
std::optional<NotUnderstood> not_understood(const char* arg) {
    if (looks_like_option(arg)) {
        const UnknownOption unknown = unknown_option_advice(arg, option_names());
        return NotUnderstood{unknown.what, false, unknown.value_follows};
    }
    if (std::optional<std::string> advice = untaken_coordinate_advice(arg)) return NotUnderstood{*advice, true};
    return std::nullopt;
}

bool takes_value(const char* name) {
    return std::any_of(std::begin(OPTION_TABLE), std::end(OPTION_TABLE),
                       [&](const OptionRow& row) { return row.takes_value && std::strcmp(row.name, name) == 0; });
}

// Arguments side by side that no test takes and that look like neither an
// option nor a coordinate ("06:30" after "--now 2016-12-18"): one line for
// all of them.
struct StrayRun {
    int first = 0;  // index of the first
    int count = 0;
    int value = 0;  // index of the option's value just before them, 0 when none
};

// A time option whose value was cut at a blank ("--now 2016-12-18 06:30"):
// one line for the option, its value and the rest, which advises the whole
// value quoted, with "Z" when it lacks only its offset.  False, and nothing
// said, when the parts together make no time.
bool say_split_time(RunOptions& opt, const char* option, const char* value, const std::string& rest) {
    const std::string_view name = option;
    if (name != "--now" && name != "--at" && name != "--reference-date") return false;
    std::string joined = std::string(value) + " " + rest;
    std::string why;
    std::string utc;
    if (lacks_only_offset(joined)) {
        joined += "Z";
        utc = " (UTC, or the offset instead of Z: +05:30)";
    }
    if (!parse_time(joined, why)) return false;
    const std::string typed = option_and_value(option, value);
    // The value's own refusal is this line.
    if (name == "--reference-date") {
        if (opt.bad_reference_date.rfind(typed + ":", 0) == 0) {
            opt.bad_reference_date.clear();
            invalid_value(opt, option, value, why);
            opt.invalid_said = true;
        }
    } else if (opt.invalid_argument == typed) {
        opt.invalid_said = true;
    }
    warn(typed + " " + rest,
         "a time with a blank needs quotes: " + std::string(option) + " \"" + joined + "\"" + utc);
    return true;
}

void say_strays(RunOptions& opt, char** argv, StrayRun& run) {
    if (run.count == 0) return;
    std::string text;
    bool numbers = true;
    for (int i = run.first; i < run.first + run.count; ++i) {
        if (i > run.first) text.push_back(' ');
        text += shown(argv[i]);
        numbers = numbers && is_bare_number(argv[i]);
    }
    opt.notes.argument = true;
    if (numbers) {
        opt.notes.coordinate = true;
        warn(text, "a coordinate needs N, S, E or W after its number, ignored");
    } else if (run.value != 0 && say_split_time(opt, argv[run.value - 1], argv[run.value], text)) {
        // "--now 2016-12-18 06:30": said as one value.
    } else if (run.value != 0) {
        warn(text, std::string("ignored; a value with blanks needs quotes: ") + argv[run.value - 1] + " \"" +
                       argv[run.value] + " " + text + "\"");
    } else {
        warn(text, run.count == 1 ? "neither an option nor a coordinate, ignored"
                                  : "neither options nor coordinates, ignored");
    }
    run = StrayRun{};
}

// An option that ends the passes (none does now: "--metart" did, and a
// "--json" after it was lost): what comes after it is not read.
void say_ignored_after(RunOptions& opt, const char* option, int argc, char** argv, int next) {
    if (next >= argc) return;
    std::string text;
    for (int i = next; i < argc; ++i) {
        if (i > next) text.push_back(' ');
        text += shown(argv[i]);
    }
    warn(text, std::string("ignored after ") + option + "; write " + (argc - next == 1 ? "it" : "them") +
                   " before " + option);
    opt.notes.argument = true;
}

enum class PassEnd { Continue, Stop, Final };

// One pass over the argument at p: the tests of OPTION_TABLE in their order,
// then the coordinate rules (`start_reading`: theirs of the argument at p).
// An option that needs a value and stands last ends the passes; nothing past
// the argument list is ever read.  When an option's value is an option's
// name that takes a value itself, `meant` is the index after it: the
// argument meant as that value.
PassEnd argument_pass(RunOptions& opt, int argc, char** argv, int& p, const CoordinateReading& start_reading,
                      ArgumentsEnd& final, int& meant) {
    for (const FinalOption& f : FINAL_OPTIONS) {
        if (std::strcmp(argv[p], f.name) == 0) {
            final = f.end;
            return PassEnd::Final;
        }
    }
    const int start = p;
    for (const OptionRow& row : OPTION_TABLE) {
        if (std::strcmp(argv[p], row.name) != 0) continue;
        if (row.takes_value) {
            if (++p >= argc) {
                warn(row.name, "needs a value after it, ignored");
                opt.notes.argument = true;
                return PassEnd::Stop;
            }
            // "-d -y 2016": "-y" is the day, 2016 meant as the year.
            if (is_option_name(argv[p])) {
                warn(option_and_value(row.name, argv[p]),
                     std::string("a value is missing after ") + row.name + " (" + argv[p] + " is read as its value)");
                opt.notes.argument = true;
                if (takes_value(argv[p])) meant = p + 1;
            }
        }
        row.apply(opt, row.takes_value ? argv[p] : nullptr);
        if (row.ends_passes) {
            say_ignored_after(opt, row.name, argc, argv, p + 1);
            return PassEnd::Stop;
        }
    }
    scan_coordinates(opt, argv[p], p == start ? start_reading : read_coordinate(argv[p]), p == start);
    ++p;
    return PassEnd::Continue;
}

// The present moment: "--now", or the system clock.
std::int64_t present_moment(const RunOptions& opt) {
    return opt.now_given ? opt.now_seconds : static_cast<std::int64_t>(std::time(nullptr));
}

// A date option that was not given takes today's civil date at the offset in
// force at the present moment.
void fill_missing_date(RunOptions& opt, std::int64_t now) {
    if (opt.year_given && opt.month_given && opt.day_given) return;
    int y = 0;
    int m = 0;
    int d = 0;
    jyear(julian_date_of(now), offset_at(report_zone(opt), now).hours / HOURS_PER_DAY, y, m, d);
    if (!opt.year_given) opt.year = y;
    if (!opt.month_given) opt.month = m;
    if (!opt.day_given) opt.day = d;
}

// The requested date, its month and day carried into the year, lies within
// the years 1 to 9999.
bool supported_date(const RunOptions& opt) {
    const std::int64_t days = days_from_date(opt.year, opt.month, opt.day);
    return days >= days_from_civil(1, 1, 1) && days <= days_from_civil(9999, 12, 31);
}

// Why the requested date names no day of the calendar (month 13, 29
// February of a common year, day 32), or nothing when it is one.
std::optional<std::string> impossible_date(const RunOptions& opt) {
    if (opt.month < 1 || opt.month > 12) return "no such month (1 to 12), no report";
    const std::int64_t length = days_from_date(opt.year, opt.month + 1, 1) - days_from_date(opt.year, opt.month, 1);
    if (opt.day < 1 || opt.day > length) {
        char text[80];
        std::snprintf(text, sizeof text, "no such date (%04d-%02d has %d days), no report", opt.year, opt.month,
                      static_cast<int>(length));
        return std::string(text);
    }
    return std::nullopt;
}

// "-y 20000 -m 6 -d 15": the date options that were given, as typed.
std::string date_arguments(const RunOptions& opt) {
    std::string text;
    const auto add = [&](bool given, const char* option, const std::string& value) {
        if (!given) return;
        if (!text.empty()) text.push_back(' ');
        text += option_and_value(option, value.c_str());
    };
    add(opt.year_given, "-y", opt.notes.year);
    add(opt.month_given, "-m", opt.notes.month);
    add(opt.day_given, "-d", opt.notes.day);
    return text.empty() ? "today's date" : text;
}

// Why the usage text comes instead of a sky report, when arguments were
// given and no line has said it yet.
void say_incomplete_position(const RunOptions& opt, int argc) {
    static constexpr char NO_POSITION[] = "a position needs both a latitude and a longitude";
    if (argc <= 1) return;
    if (opt.position_flags != 0) {
        if (!opt.notes.coordinate) warn(opt.notes.position, NO_POSITION);
    } else if (!opt.notes.argument) {
        warn_line(NO_POSITION);
    }
}

}  // namespace

ArgumentsEnd parse_arguments(RunOptions& opt, int typed_argc, char** typed_argv) {
    // The passes read each option in one form: "--tz=X" as "--tz" "X",
    // "—json" as "--json".
    ArgumentForms forms = argument_forms(typed_argc, typed_argv, option_names());
    for (const ArgumentNote& note : forms.notes) warn(shown(note.argument.c_str()), note.what);
    std::vector<char*> arguments{typed_argc > 0 ? typed_argv[0] : nullptr};
    for (std::string& arg : forms.args) arguments.push_back(arg.data());
    arguments.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size()) - 1;
    char** const argv = arguments.data();
    int p = 1;
    ArgumentsEnd final = ArgumentsEnd::Done;
    StrayRun strays;
    int value = 0;  // index of the value that the last pass took, 0 when none
    int meant = 0;  // index of the value meant for an option that a line has named
    while (p < argc) {
        // An argument that no test takes (no option's name, nothing for the
        // coordinate rules) would pass through the tests of a pass
        // unchanged: it is only said, unless a line has said it.
        const bool option = is_option_name(argv[p]);
        const CoordinateReading reading = option ? CoordinateReading{} : read_coordinate(argv[p]);
        if (!option && reading.rules == 0) {
            if (p == meant) {
                // "--metarx REPORT", "-d -y 2016": said with its option.
            } else if (const std::optional<NotUnderstood> said = not_understood(argv[p])) {
                say_strays(opt, argv, strays);
                warn(shown(argv[p]), said->what);
                opt.notes.argument = true;
                opt.notes.coordinate |= said->coordinate;
                if (said->value_follows) meant = p + 1;
            } else {
                if (strays.count == 0) strays = StrayRun{p, 0, value};
                ++strays.count;
            }
            value = 0;
            ++p;
            continue;
        }
        say_strays(opt, argv, strays);
        const int start = p;
        const PassEnd end = argument_pass(opt, argc, argv, p, reading, final, meant);
        if (end == PassEnd::Final) return final;
        if (end == PassEnd::Stop) break;
        // (A value that is an option's name was no text cut at a blank.)
        value = p - start > 1 && !is_option_name(argv[p - 1]) ? p - 1 : 0;
    }
    say_strays(opt, argv, strays);
    return ArgumentsEnd::Done;
}

namespace {

TafQuery taf_query(const RunOptions& opt) {
    TafQuery query;
    query.at_given = opt.at_given;
    query.at = opt.at_seconds;
    query.hourly = opt.hourly;
    query.reference = opt.reference;
    return query;
}

FetchRequest fetch_request(const RunOptions& opt) {
    FetchRequest request;
    request.taf = opt.fetch_option.rfind("--fetch-taf", 0) == 0;
    request.option = opt.fetch_option;
    request.stations = opt.fetch_stations;
    request.base_url = opt.fetch_url;
    request.max_age_s = opt.fetch_max_age;
    request.json = opt.json;
    request.query = taf_query(opt);
    return request;
}

// "--near KIND": the nearest stations of the directory to the position, and
// the report of the nearest that has one.
int run_near(const RunOptions& opt) {
    FetchRequest request = fetch_request(opt);
    request.option = "--near";
    char where[64];
    std::snprintf(where, sizeof where, "%g%c %g%c", std::fabs(opt.latitude), opt.latitude < 0.0 ? 'S' : 'N',
                  std::fabs(opt.longitude), opt.longitude < 0.0 ? 'W' : 'E');
    std::string text;
    std::string why;
    if (!read_station_directory(text, why)) {
        warn(std::string("--near ") + where, "the station directory cannot be read (" + why + ")");
        return 2;
    }
    return run_fetch_near(request, nearest_stations(text, opt.latitude, opt.longitude, NEAR_STATIONS_ASKED), where);
}

}  // namespace

int ephemix_main(int argc, char** argv) {
    start_standard_output();
    RunOptions opt;
    switch (parse_arguments(opt, argc, argv)) {
        case ArgumentsEnd::Help:
            usage();  // and nothing more: no closing newline
            return finish_standard_output(0);
        case ArgumentsEnd::LongHelp:
            usage();
            write_standard_output(MORE_HELP_TEXT);
            return finish_standard_output(0);
        case ArgumentsEnd::Version:
            write_standard_output("ephemix " EPHEMIX_VERSION "\n");
            return finish_standard_output(0);
        case ArgumentsEnd::Done:
            break;
    }
    // An unknown zone would give a report at the wrong offset: no report.
    if (!opt.unknown_zone.empty()) {
        report_unknown_zone(opt.unknown_zone);
        return 2;
    }
    // Likewise a month that is none: every observation time would be wrong.
    if (!opt.bad_reference_date.empty()) {
        warn_line(opt.bad_reference_date);
        return 2;
    }
    opt.reference.now = opt.reference_moment_given ? opt.reference_moment : present_moment(opt);

    if (!opt.invalid_argument.empty()) {
        if (!opt.invalid_said) warn(opt.invalid_argument, opt.invalid_why);
        return 2;
    }
    // What reads --json is a program: an argument not understood as meant
    // (its line is said) gives no output and status 2 in every job, rather
    // than the output of what was read, or the usage text.
    if (opt.json && opt.notes.argument) return 2;

    // A JSON document ends with its own line end; every other mode ends
    // with one more newline.
    bool closing_newline = true;
    const bool near_sky = opt.near && opt.sky_zone_given && opt.position_flags == 3;
    if (opt.near && !near_sky) {
        if (opt.position_flags != 3) {
            warn("--near", "needs a position: a latitude and a longitude (e.g. 51.47N 0.45W)");
            return 2;
        }
        if (!flush_standard_output()) return finish_standard_output(1);
        return finish_standard_output(run_near(opt));
    } else if (!opt.fetch_option.empty() && !opt.near) {
        // Each fetched report is printed as one run of its mode prints it.
        if (!flush_standard_output()) return finish_standard_output(1);
        return finish_standard_output(run_fetch(fetch_request(opt)));
    } else if (opt.metar_test) {
        closing_newline = !opt.json;
        for (const char* const* text = string; *text != nullptr; ++text) print_metar_report(*text, opt.json, opt.reference);
    } else if (opt.metar_file_given) {
        // One output per line of the file, each ending as a run ends.
        if (!flush_standard_output()) return finish_standard_output(1);
        return finish_standard_output(decode_report_lines(opt.metar_file.c_str(), opt.json, 1, &opt.reference) ? 0 : 1);
    } else if (!opt.metar_text.empty()) {
        closing_newline = !opt.json;
        const int rc = print_metar_report(opt.metar_text.c_str(), opt.json, opt.reference);
        if (rc != 0) warn("METAR error " + std::to_string(rc), metar_error_advice(rc));
    } else if (opt.taf_file_given || !opt.taf_text.empty()) {
        const TafQuery query = taf_query(opt);
        if (opt.taf_file_given) {
            if (!flush_standard_output()) return finish_standard_output(1);
            const LineDecoder taf = taf_line_decoder(query);
            return finish_standard_output(decode_report_lines(opt.taf_file.c_str(), opt.json, taf) ? 0 : 1);
        }
        closing_newline = !opt.json;
        std::string out;
        if (opt.json) {
            taf_json_report(out, opt.taf_text, query);
        } else {
            taf_text_report(out, opt.taf_text, query);
        }
        write_standard_output(out);
        if (const std::string why = taf_problem(opt.taf_text, query); !why.empty()) {
            warn(use_fahrenheit == 1 ? "--tafwx" : "--taf", why);
        }
    } else if (opt.position_flags == 3) {
        const std::int64_t now = present_moment(opt);
        if (now < FIRST_SUPPORTED_SECOND || now > LAST_SUPPORTED_SECOND) {
            warn("the present moment", "outside the years 1 to 9999 (system clock), no report");
            if (opt.json) return 2;
            usage();
        } else {
            fill_missing_date(opt, now);
            if (!supported_date(opt)) {
                // A value that reads as another number has had its line.
                if (!opt.notes.date) warn(date_arguments(opt), "date outside the years 1 to 9999, ignored");
                if (opt.json) return 2;
                usage();
            } else if (const std::optional<std::string> why = impossible_date(opt)) {
                // A report of another day than the one asked for would look right.
                warn(date_arguments(opt), *why);
                return 2;
            } else if (opt.json) {
                closing_newline = false;
                std::string out;
                sky_json(out, compute_sky(opt, now));
                out.push_back('\n');
                write_standard_output(out);
            } else {
                std::string out;
                sky_report(out, opt, now);
                write_standard_output(out);
            }
        }
    } else {
        say_incomplete_position(opt, argc);
        if (opt.json) return 2;
        usage();
    }
    if (closing_newline) write_standard_output("\n");
    if (near_sky) {
        // The sky report of the position, then its weather.
        if (!flush_standard_output()) return finish_standard_output(1);
        return finish_standard_output(run_near(opt));
    }
    return finish_standard_output(0);
}

#ifdef EPHEMIX_PROGRAM
int main(int argc, char** argv) {
    reserve_standard_descriptors();
    return close_standard_output(ephemix_main(argc, argv));
}
#endif
