#include "rfc3339.hpp"

#include "common.hpp"

namespace {

// Two digits of 0..99.
void two_digits(char* out, int value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// The year: four digits from 0 to 9999, else a sign and at least four
// (five or more after 9999) digits.
std::size_t write_year(char* out, std::int64_t year) {
    if (year >= 0 && year <= 9999) {
        const int y = static_cast<int>(year);
        two_digits(out, y / 100);
        two_digits(out + 2, y % 100);
        return 4;
    }
    std::size_t n = 0;
    out[n++] = year < 0 ? '-' : '+';
    // The magnitude as unsigned: no year of the domain is near INT64_MIN,
    // but the negation stays defined for every one.
    std::uint64_t magnitude = year < 0 ? 0 - static_cast<std::uint64_t>(year) : static_cast<std::uint64_t>(year);
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    for (int i = count; i < 4; ++i) out[n++] = '0';
    while (count > 0) out[n++] = digits[--count];
    return n;
}

// "YYYY-MM-DD" of a day count.
std::size_t write_date(char* out, std::int64_t days) {
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    civil_from_days(days, year, month, day);
    std::size_t n = write_year(out, year);
    out[n] = '-';
    two_digits(out + n + 1, month);
    out[n + 3] = '-';
    two_digits(out + n + 4, day);
    return n + 6;
}

// "YYYY-MM-DDTHH:MM:SS" of an instant (of UTC, or of local time when the
// offset is already added).
std::size_t write_date_time(char* out, std::int64_t seconds) {
    const std::int64_t days = floor_div(seconds, SECONDS_PER_DAY_INT);
    const auto of_day = static_cast<int>(seconds - days * SECONDS_PER_DAY_INT);
    std::size_t n = write_date(out, days);
    out[n] = 'T';
    two_digits(out + n + 1, of_day / 3600);
    out[n + 3] = ':';
    two_digits(out + n + 4, of_day / 60 % 60);
    out[n + 6] = ':';
    two_digits(out + n + 7, of_day % 60);
    return n + 9;
}

}  // namespace

std::size_t write_rfc3339_date(char* out, std::int64_t days) { return write_date(out, days); }

std::size_t write_rfc3339_utc(char* out, std::int64_t seconds) {
    const std::size_t n = write_date_time(out, seconds);
    out[n] = 'Z';
    return n + 1;
}

std::size_t write_rfc3339_local(char* out, std::int64_t seconds, long offset_seconds) {
    std::size_t n = write_date_time(out, seconds + offset_seconds);
    const long magnitude = offset_seconds < 0 ? -offset_seconds : offset_seconds;
    out[n] = offset_seconds < 0 ? '-' : '+';
    two_digits(out + n + 1, static_cast<int>(magnitude / 3600 % 100));
    out[n + 3] = ':';
    two_digits(out + n + 4, static_cast<int>(magnitude / 60 % 60));
    return n + 6;
}

std::string rfc3339_date(std::int64_t days) {
    char text[RFC3339_MAX];
    return std::string(text, write_rfc3339_date(text, days));
}

std::string rfc3339_utc(std::int64_t seconds) {
    char text[RFC3339_MAX];
    return std::string(text, write_rfc3339_utc(text, seconds));
}

std::string rfc3339_local(std::int64_t seconds, long offset_seconds) {
    char text[RFC3339_MAX];
    return std::string(text, write_rfc3339_local(text, seconds, offset_seconds));
}
