// common: helpers shared by the units (fixed-capacity texts, text output) and
// the unit conversions of the decoded report text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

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

// ---- Text output ----------------------------------------------------------------

// Appends printf-formatted text to out; the text is kept whole however long.
void appendf(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// appendf for the report printers, without going through vsnprintf for the
// conversions they use: %d, %s, %c and %f with an optional precision (".N"),
// and "%%".  Output is byte for byte what printf gives; any other conversion
// (flags, widths, length modifiers) makes it fall back to appendf.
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
