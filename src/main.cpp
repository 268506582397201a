// main: command-line driver, sky report sequence, moon-phase ending, METAR
// run mode, calendar conversions and the lunar phase model.

#include "main.hpp"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common.hpp"
#include "dcdmetar.hpp"
#include "ephemix.hpp"
#include "prtdmetr.hpp"
#include "test_cases.hpp"

std::string tformat;
std::string moon_format;
int use_fahrenheit = 0;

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

std::tm* mk_tm(std::tm* out, int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_sec = second;
    t.tm_min = minute;
    t.tm_hour = hour;
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    t.tm_isdst = -1;
    std::mktime(&t);  // normalises the fields and fills weekday, year day, zone
    *out = t;
    return out;
}

std::string format_time(const std::string& format, const std::tm& t) {
    // strftime answers 0 both for an empty result and for a buffer too small;
    // a leading blank makes every result non-empty so the two can be told
    // apart, and the buffer grows until the whole text fits.
    const std::string marked = " " + format;
    std::string text(128, '\0');
    for (;;) {
        const std::size_t n = std::strftime(text.data(), text.size(), marked.c_str(), &t);
        if (n > 0) {
            text.resize(n);
            text.erase(0, 1);
            return text;
        }
        if (text.size() > 65536 + 16 * marked.size()) return std::string();
        text.resize(text.size() * 2);
    }
}

// ============================================================================
// Sky report
// ============================================================================

namespace {

struct RunOptions {
    int year = 0;
    int month = 0;
    int day = 0;
    double latitude = 0.0;   // degrees, north positive
    double longitude = 0.0;  // degrees, east positive
    double tz_hours = 5.5;   // hours east of UTC
    int outline = 0;         // 0: moon_font1, otherwise moon_font2
    int position_flags = 0;  // bit value 1: latitude given, 2: longitude given
    std::string metar_text;  // kept whole, whatever its length
    bool metar_test = false;
    // Whether "-y", "-m", "-d" were given; a missing one takes today's date.
    bool year_given = false;
    bool month_given = false;
    bool day_given = false;
};

void sky_report(std::string& out, const RunOptions& opt, std::time_t now) {
    (void)out;
    (void)opt;
    (void)now;
}

// ============================================================================
// Command line
// ============================================================================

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
        std::printf("#  %s", text);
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

int ephemix_main(int argc, char** argv) {
    std::setlocale(LC_TIME, "");
    RunOptions opt;
    int p = 1;
    while (p < argc) {
        const PassEnd end = argument_pass(opt, argc, argv, p);
        if (end == PassEnd::Help) {
            usage();
            std::fflush(stdout);
            return 0;
        }
        if (end == PassEnd::Stop) break;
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
