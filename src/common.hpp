// common: what the units share: angle constants (and time_constants), the process-wide
// settings of the command line, the "not reported" markers of the decoded
// report, fixed-capacity texts, the broken-down time and its formatting, text
// output, and the unit conversions of the decoded report text.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "time_constants.hpp"

// ---- The plain build --------------------------------------------------------

// Whether every fast path takes its plain form (cmake -DEPHEMIX_PLAIN_FORMS=ON):
// the build whose outputs prove, byte for byte, that each fast form writes
// what its plain form writes (docs/DEVELOPING.md).
#if defined(EPHEMIX_PLAIN_FORMS)
inline constexpr bool PLAIN_FORMS = true;
#else
inline constexpr bool PLAIN_FORMS = false;
#endif

// ---- Angle constants (those of time are in time_constants.hpp) ---------------

constexpr double TWO_PI = 6.283185307179586;
// Degrees and radians, to the digits the formulas were checked with.
constexpr double RAD_PER_DEG = 0.017453292519943295;
constexpr double DEG_PER_RAD = 57.29577951308232;
constexpr double DEG_PER_HOUR = 15.0;  // of hour angle or right ascension

// std::llround(x), halves away from zero, without a call of the maths
// library where |x| < 2^52: x less its whole part is then exact in double.
// The derived visibility, humidity and altimeter round with it; std::llround
// is the plain form, for the rest and in the test that compares the two
// (bench/instructions.sh, JSON).  The plain build (EPHEMIX_PLAIN_FORMS)
// takes std::llround always.
inline long long nearest_whole(double x) {
#if defined(EPHEMIX_PLAIN_FORMS)
    return std::llround(x);
#else
    if (!(std::fabs(x) < 0x1p52)) return std::llround(x);
    const auto whole = static_cast<long long>(x);  // toward zero
    const double fraction = x - static_cast<double>(whole);
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
#endif
}

// Sine and cosine of an angle in degrees (turned into radians just before).
inline double sin_deg(double deg) { return std::sin(deg * RAD_PER_DEG); }
inline double cos_deg(double deg) { return std::cos(deg * RAD_PER_DEG); }
// An angle brought into [0, 360) degrees: a - 360 floor(a / 360).  The
// compact solar model of ephemix has its own form, revolution(), which
// multiplies by 1/360 instead of dividing; the two differ in the last bits
// just below multiples of 360, so each model keeps the form it was
// published and checked with.
inline double reduce360(double a) { return a - 360.0 * std::floor(a / 360.0); }

// ---- Process-wide settings (set by the command line) ----------------------

// strftime format of the Sun/Moon event times and twilight times ("-a").
extern std::string tformat;
// strftime format of the five moon-phase dates ("-b").
extern std::string moon_format;
// 1 in panel mode ("--metarwx", "--metart"): no METAR input banner, panel units.
extern int use_fahrenheit;

// ---- Sentinels: "not reported" --------------------------------------------

// Every 32-bit whole-number field that was not reported.
constexpr int UNSET_INT = 2147483647;
// Every single-precision real field that was not reported (bit pattern
// 0x4f000000).
constexpr float UNSET_FLOAT = 2147483648.0f;
// Default of the one double field, altimeter_inhg (its presence is told by
// altimeter_inhg_present, not by this value).
constexpr double UNSET_ALTIMETER_INHG = 2147483647.0;

using Flag = std::int16_t;  // 0 (not reported) or 1

// Reported: a text whose first character is not NUL, a whole number other
// than UNSET_INT, a real other than UNSET_FLOAT, a flag of 1 (non-zero).
template <std::size_t N>
constexpr bool is_set(const char (&field)[N]) {
    return field[0] != '\0';
}
// The length of a text field, up to its NUL or its end.  The fields are a
// few bytes long: a loop here costs less than a call of strnlen, the plain
// form kept for the longer ones (bench/instructions.sh, JSON), and for all
// in the plain build.
template <std::size_t N>
std::size_t field_length(const char (&field)[N]) {
#if defined(EPHEMIX_PLAIN_FORMS)
    constexpr bool plain = true;
#else
    constexpr bool plain = N > 16;
#endif
    if constexpr (plain) {
        return strnlen(field, N);
    } else {
        std::size_t n = 0;
        while (n < N && field[n] != '\0') ++n;
        return n;
    }
}
constexpr bool is_set(int value) { return value != UNSET_INT; }
constexpr bool is_set(float value) { return value != UNSET_FLOAT; }
constexpr bool is_set(Flag value) { return value != 0; }
constexpr bool is_set(char value) { return value != '\0'; }
// altimeter_inhg has its presence flag instead of a sentinel.
bool is_set(double value) = delete;

// ---- Fixed-capacity texts --------------------------------------------------------

// The one way to store a text into a fixed field of capacity N: at most N - 1
// characters are kept (longer input is cut to the capacity) and the rest of
// the field is filled with NULs, so the field is always terminated.
template <std::size_t N>
void set_text(char (&field)[N], std::string_view src) {
    static_assert(N > 0);
    const std::size_t n = std::min(src.size(), N - 1);
    if (n > 0) std::memcpy(field, src.data(), n);
    std::memset(field + n, 0, N - n);
}

// Empties a text field (all bytes NUL).
template <std::size_t N>
void clear_text(char (&field)[N]) {
    std::memset(field, 0, N);
}

// ---- Civil calendar and broken-down time ----------------------------------------

// Floor division and its remainder (the remainder has the sign of b > 0).
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (month
// 1 to 12, day 1 to 31).  Valid for every year whose day count fits 64 bits.
// (Era arithmetic of 400-year cycles of 146097 days.)
std::int64_t days_from_civil(std::int64_t year, int month, int day);
// The same for a date whose month and day may run past their ends: months
// are carried into years (month 13 is January of the next year, month 0
// December of the year before), then days continue the count from the
// first of the month.
std::int64_t days_from_date(std::int64_t year, std::int64_t month, std::int64_t day);
// The date of a day count from 1970-01-01.
void civil_from_days(std::int64_t days, std::int64_t& year, int& month, int& day);

// The offset of local time from UTC that the report's clock times are given
// in, with the texts strftime shows for it.
struct LocalOffset {
    double hours = 0.0;     // east of UTC, as the date arithmetic uses it
    long seconds = 0;       // the same in whole seconds (strftime's %z)
    int is_dst = 0;         // 1 when a named zone keeps summer time then
    char name[16] = "UTC";  // strftime's %Z
};

// Broken-down time of the given local clock fields, normalised without any
// time zone (second 60 is the next minute, day 47 of December is 16 January
// of the next year, month 0 is December of the year before), with weekday and
// day of year filled.  The system's time zone plays no part.  The zone fields
// come from `zone` (tm_gmtoff and tm_isdst; tm_zone points at zone.name, so
// zone must outlive the use of out); without it they say UTC.
std::tm* mk_tm(std::tm* out, int year, int month, int day,
               int hour, int minute, int second);
std::tm* mk_tm(std::tm* out, int year, int month, int day,
               int hour, int minute, int second, const LocalOffset& zone);
// strftime of t with format in the user's time locale, kept whole up to at
// least 64 KiB and 16 bytes for each byte of the format; a longer text is
// left empty, and one line on standard error says so (once for each
// format).  (strftime's "%s" reads t as local time of the C library's zone:
// select_zone() of time_zone makes that the report's zone.)
std::string format_time(const std::string& format, const std::tm& t);

// ---- Text output ----------------------------------------------------------------

// A diagnostic: one line "ephemix: ARGUMENT: WHAT" on standard error (after
// what standard output holds so far).  Control characters of the argument
// are shown as "?", so the line stays one line.
void warn(std::string_view argument, std::string_view what);
// A diagnostic about no one argument: "ephemix: WHAT".
void warn_line(std::string_view what);

// Appends printf-formatted text to out; the text is kept whole however long.
void appendf(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// printf's "%.*f" of value into out (size bytes); the length written, 0 when
// it does not fit.
std::size_t format_fixed(char* out, std::size_t size, double value, int decimals);

// When "%.*f" of value is the whole number `units` with `decimals` of its
// digits after the point (and a minus sign when `negative`, -0.00 included),
// gives them and true: for every value that single precision holds and for
// most others (see common.cpp); false for the rest, which only the general
// conversion formats exactly.
bool fixed_units(double value, int decimals, unsigned long long& units, bool& negative);

// appendf for the report printers, without going through vsnprintf for the
// conversions they use: %d, %s, %c and %f with an optional precision (".N"),
// and "%%".  Output is byte for byte what printf gives; any other conversion
// (flags, widths, length modifiers) makes it fall back to appendf.  What it
// saves is measured by bench_metar (see common.cpp).
void append_format(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// ---- Unit conversions (single precision in and out, double inside) ----------

// Metres in one international foot.
constexpr double METRES_PER_FOOT = 0.3048;

float c2f(float celsius);        // degrees Celsius to degrees Fahrenheit
float m2mi(float metres);        // metres to statute miles
float ft2m(float feet);          // feet to metres
float km2mi(float kilometres);   // kilometres to statute miles
float kt2mi(float knots);        // knots to statute miles per hour
float hpa2in(float hpa);         // hectopascals to inches of mercury
