// common: what the units share: angle and time constants, the process-wide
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

// ---- Angle and time constants ----------------------------------------------------

constexpr double TWO_PI = 6.283185307179586;
// Degrees and radians, to the digits the formulas were checked with.
constexpr double RAD_PER_DEG = 0.017453292519943295;
constexpr double DEG_PER_RAD = 57.29577951308232;
// Modified Julian Date = Julian Date - JD_MINUS_MJD (days; the MJD day begins
// at midnight UT).
constexpr double JD_MINUS_MJD = 2400000.5;
constexpr double MJD_J2000 = 51544.5;  // 2000 January 1.5, as MJD
constexpr double DAYS_PER_JULIAN_CENTURY = 36525.0;
constexpr double HOURS_PER_DAY = 24.0;
constexpr double MINUTES_PER_HOUR = 60.0;
constexpr double SECONDS_PER_DAY = 86400.0;
constexpr double DEG_PER_HOUR = 15.0;  // of hour angle or right ascension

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

// ---- Broken-down time ---------------------------------------------------------------

// Broken-down local time of the given fields, normalised by mktime.
std::tm* mk_tm(std::tm* out, int year, int month, int day,
               int hour, int minute, int second);
// strftime of t with format, kept whole however long the text is.
std::string format_time(const std::string& format, const std::tm& t);

// ---- Text output ----------------------------------------------------------------

// Appends printf-formatted text to out; the text is kept whole however long.
void appendf(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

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
