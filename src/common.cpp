#include "common.hpp"

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "standard_output.hpp"

std::string tformat;
std::string moon_format;
int use_fahrenheit = 0;

// ---- Broken-down time ---------------------------------------------------------------

std::int64_t days_from_civil(std::int64_t year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t year_of_era = y - era * 400;                      // [0, 399]
    const std::int64_t m = month > 2 ? month - 3 : month + 9;            // March = 0
    const std::int64_t day_of_year = (153 * m + 2) / 5 + day - 1;        // [0, 365]
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;  // 719468: 0000-03-01 to 1970-01-01
}

std::int64_t days_from_date(std::int64_t year, std::int64_t month, std::int64_t day) {
    const std::int64_t months = year * 12 + (month - 1);
    return days_from_civil(floor_div(months, 12), static_cast<int>(floor_mod(months, 12)) + 1, 1) + (day - 1);
}

void civil_from_days(std::int64_t days, std::int64_t& year, int& month, int& day) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t day_of_era = z - era * 146097;                                        // [0, 146096]
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;  // [0, 399]
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;                                     // March = 0
    day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
}

namespace {

const LocalOffset UTC_OFFSET{};

// A value held within the range of int (broken-down fields of absurd dates).
int to_int(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

std::tm* mk_tm(std::tm* out, int year, int month, int day, int hour, int minute, int second) {
    return mk_tm(out, year, month, day, hour, minute, second, UTC_OFFSET);
}

std::tm* mk_tm(std::tm* out, int year, int month, int day, int hour, int minute, int second,
               const LocalOffset& zone) {
    // Months are carried into years first, then everything below the month
    // is counted in seconds (64 bits: no int field can overflow it).
    const std::int64_t seconds = days_from_date(year, month, day) * SECONDS_PER_DAY_INT +
                                 static_cast<std::int64_t>(hour) * 3600 +
                                 static_cast<std::int64_t>(minute) * 60 + second;
    const std::int64_t days = floor_div(seconds, SECONDS_PER_DAY_INT);
    const std::int64_t of_day = seconds - days * SECONDS_PER_DAY_INT;
    std::int64_t y = 0;
    int m = 0;
    int d = 0;
    civil_from_days(days, y, m, d);

    std::tm t{};
    t.tm_sec = static_cast<int>(of_day % 60);
    t.tm_min = static_cast<int>(of_day / 60 % 60);
    t.tm_hour = static_cast<int>(of_day / 3600);
    t.tm_mday = d;
    t.tm_mon = m - 1;
    t.tm_year = to_int(y - 1900);
    t.tm_wday = static_cast<int>(floor_mod(days + 4, 7));  // 1970-01-01 was a Thursday
    t.tm_yday = static_cast<int>(days - days_from_civil(y, 1, 1));
    t.tm_isdst = zone.is_dst;
    t.tm_gmtoff = zone.seconds;
    t.tm_zone = zone.name;
    *out = t;
    return out;
}

namespace {

// Says, once for each format (of the first few), that a time formatted with
// it was longer than `bound` bytes and left empty; the option is named when
// the format is the one of "-a" or "-b".
void say_format_too_long(const std::string& format, std::size_t bound) {
    static std::vector<std::string> said;
    constexpr std::size_t MAX_SAID = 8;  // a process that tries many formats (fuzzing) keeps few
    if (said.size() >= MAX_SAID || std::find(said.begin(), said.end(), format) != said.end()) return;
    said.push_back(format);
    const char* option = &format == &tformat ? "-a " : &format == &moon_format ? "-b " : "format ";
    constexpr std::size_t SHOWN = 40;
    const std::string shown = format.size() > SHOWN ? format.substr(0, SHOWN) + "..." : format;
    warn(option + shown, "a formatted time longer than " + std::to_string(bound) + " bytes, left empty");
}

}  // namespace

std::string format_time(const std::string& format, const std::tm& t) {
    // Month and weekday names and the AM/PM marker follow the user's time
    // locale (LC_TIME from the environment; no other category is changed,
    // so numbers keep their full stop).  It is taken before the first time
    // is formatted rather than at start-up: loading a locale costs more than
    // a whole METAR decode, and only the sky report formats times.
    static const bool time_locale_taken = std::setlocale(LC_TIME, "") != nullptr || true;
    (void)time_locale_taken;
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
        if (text.size() > 65536 + 16 * marked.size()) {
            // The result, without its blank, has at least size - 1 bytes.
            say_format_too_long(format, text.size() - 2);
            return std::string();
        }
        text.resize(text.size() * 2);
    }
}

namespace {

void vappendf(std::string& out, const char* format, va_list args) {
    char small[256];
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
    } else {
        const std::size_t old = out.size();
        out.resize(old + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data() + old, static_cast<std::size_t>(n) + 1, format, again);
        out.resize(old + static_cast<std::size_t>(n));
    }
    va_end(again);
}

// One conversion of the fast subset: "%" [ "." digits ] one of d s c f, or
// "%%".  Returns the length of the conversion text, 0 when it is outside the
// subset.
std::size_t conversion_length(const char* p, int& precision, char& conversion) {
    std::size_t i = 1;
    precision = -1;
    if (p[i] == '.') {
        ++i;
        precision = 0;
        while (p[i] >= '0' && p[i] <= '9' && precision < 1000) precision = precision * 10 + (p[i++] - '0');
    }
    conversion = p[i];
    if (conversion == 'd' || conversion == 's' || conversion == 'c' || conversion == 'f') return i + 1;
    if (conversion == '%' && i == 1) return 2;
    return 0;
}

void append_int(std::string& out, int value, int precision) {
    // printf: at least `precision` digits (default 1); "%.0d" of 0 is empty.
    const long long v = value;
    const unsigned long long magnitude = v < 0 ? static_cast<unsigned long long>(-v)
                                               : static_cast<unsigned long long>(v);
    char digits[24];
    std::size_t n = 0;
    if (!(magnitude == 0 && precision == 0)) {
        n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    }
    if (value < 0) out.push_back('-');
    if (precision > 0 && static_cast<std::size_t>(precision) > n) {
        out.append(static_cast<std::size_t>(precision) - n, '0');
    }
    out.append(digits, n);
}

void append_fixed(std::string& out, double value, int precision) {
    char text[512];
    const std::size_t n = format_fixed(text, sizeof text, value, precision);
    if (n > 0) {
        out.append(text, n);
    } else {
        appendf(out, "%.*f", precision, value);
    }
}

}  // namespace

bool fixed_units(double value, int decimals, unsigned long long& units, bool& negative) {
    // A value that single precision holds exactly (the decoded report's
    // reals), times 10^decimals for decimals <= 6, is exact in double (24 +
    // 20 bits of mantissa); rounding that product half to even is then what
    // printf does with the binary value, and the digits are those of a whole
    // number.  Any other value (an altimeter setting of hundredths, a
    // position in degrees) takes the same path when its product lies below
    // 2^31 and more than 2^-20 from a half: the product is then within 2^-23
    // of the exact one, which rounds to the same whole number.  This takes a
    // fifth of the time of the general conversion, which the printers call
    // for every real they show.
    //
    // The product's magnitude is below 10^15 (< 2^50), so its whole part and
    // fraction are exact in double: rounding them half to even is
    // nearbyint's rounding (without a call of the maths library), and the
    // sign is the product's (printf keeps the sign of -0.00).
    static constexpr double SCALE[7] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    if (decimals < 0 || decimals > 6 || !(std::fabs(value) < 1e9)) return false;
    const double product = value * SCALE[decimals];
    const double magnitude = std::fabs(product);
    units = static_cast<unsigned long long>(magnitude);
    const double fraction = magnitude - static_cast<double>(units);
    if (static_cast<double>(static_cast<float>(value)) != value &&
        !(magnitude < 0x1p31 && std::fabs(fraction - 0.5) > 0x1p-20))
        return false;
    if (fraction > 0.5 || (fraction == 0.5 && (units & 1) != 0)) ++units;
    negative = std::signbit(product);
    return true;
}

std::size_t format_fixed(char* out, std::size_t size, double value, int decimals) {
    unsigned long long units = 0;
    bool negative = false;
    if (size >= 40 && fixed_units(value, decimals, units, negative)) {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, units);
        const auto n = static_cast<std::size_t>(r.ptr - digits);
        const auto d = static_cast<std::size_t>(decimals);
        char* p = out;
        if (negative) *p++ = '-';
        const std::size_t whole = n > d ? n - d : 0;
        if (whole == 0) *p++ = '0';
        std::memcpy(p, digits, whole);
        p += whole;
        if (d > 0) {
            *p++ = '.';
            for (std::size_t i = n; i < d; ++i) *p++ = '0';
            std::memcpy(p, digits + whole, n - whole);
            p += n - whole;
        }
        return static_cast<std::size_t>(p - out);
    }
    // std::to_chars in fixed notation with a precision gives exactly what
    // printf("%.*f") gives (correctly rounded from the binary value).
    const auto r = std::to_chars(out, out + size, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - out) : 0;
}

namespace {

// Writes "ephemix: " and text as one line on standard error, after what
// standard output holds so far.
void write_diagnostic(std::string_view text) {
    std::string line = "ephemix: ";
    for (const char c : text) {
        line.push_back((static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c);
    }
    line.push_back('\n');
    flush_standard_output();
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void warn(std::string_view argument, std::string_view what) {
    std::string text(argument);
    text.append(": ").append(what);
    write_diagnostic(text);
}

void warn_line(std::string_view what) { write_diagnostic(what); }

void appendf(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vappendf(out, format, args);
    va_end(args);
}

// The report printers have their own printf subset: every line of a text
// report is formatted here, and vsnprintf's general machinery costs a file
// of reports a good part of its time (bench_metar times the printer both
// ways; the figures are in docs/DEVELOPING.md).
void append_format(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const std::size_t start = out.size();
    const char* p = format;
    if (PLAIN_FORMS) {
        // The plain build formats every line with the C library.
        vappendf(out, format, again);
        p = "";
    }
    while (*p != '\0') {
        const char* pct = std::strchr(p, '%');
        if (pct == nullptr) {
            out.append(p);
            break;
        }
        out.append(p, static_cast<std::size_t>(pct - p));
        int precision = 0;
        char conversion = 0;
        const std::size_t n = conversion_length(pct, precision, conversion);
        if (n == 0) {
            // Outside the subset: start again with the C library.
            out.resize(start);
            vappendf(out, format, again);
            break;
        }
        switch (conversion) {
            case 'd': append_int(out, va_arg(args, int), precision); break;
            case 'c': out.push_back(static_cast<char>(va_arg(args, int))); break;
            case 'f': append_fixed(out, va_arg(args, double), precision < 0 ? 6 : precision); break;
            case 's': {
                const char* s = va_arg(args, const char*);
                if (s == nullptr) s = "(null)";
                out.append(s, precision < 0 ? std::strlen(s) : strnlen(s, static_cast<std::size_t>(precision)));
                break;
            }
            default: out.push_back('%'); break;
        }
        p = pct + n;
    }
    va_end(again);
    va_end(args);
}

// ---- Unit conversions -----------------------------------------------------------

float c2f(float celsius) { return static_cast<float>(celsius * 9.0 / 5.0 + 32.0); }
float m2mi(float metres) { return static_cast<float>(metres * 0.00062137119); }
float ft2m(float feet) { return static_cast<float>(feet * METRES_PER_FOOT); }
float km2mi(float kilometres) { return static_cast<float>(kilometres * 0.62137119); }
float kt2mi(float knots) { return static_cast<float>(knots * 1.1507794); }
float hpa2in(float hpa) { return static_cast<float>(hpa * 0.02953); }
