/*
 * Reads a command-line moment into seconds since the Unix epoch. parse_time sends text that starts
 * with "@" to epoch_seconds and everything else to read_fields, which walks the text once with a
 * Reader and sorts the outcome into the four Read kinds. parse_time turns each failing kind into
 * its message, and lacks_only_offset asks read_fields alone whether the text fails only for want
 * of an offset. Both paths end in the same check against the supported range.
 */
#include "time_parse.hpp"

#include "common.hpp"
#include "time_zone.hpp"

namespace {

constexpr char NOT_A_TIME[] =
    "not a time: write YYYY-MM-DDTHH:MM[:SS]Z, an offset instead of Z (+05:30), or @EPOCH_SECONDS";
constexpr char NO_OFFSET[] = "no offset after the time: add Z for UTC, or the offset (+05:30)";
constexpr char OUTSIDE[] = "outside the years 1 to 9999";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the text from left to right.
class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    bool at_end() const { return i_ == s_.size(); }
    char peek() const { return at_end() ? '\0' : s_[i_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    bool take_either(char a, char b) { return take(a) || take(b); }
    // Exactly n digits.
    bool digits(int n, int& value) {
        value = 0;
        for (int k = 0; k < n; ++k) {
            if (!is_digit(peek())) return false;
            value = value * 10 + (s_[i_++] - '0');
        }
        return true;
    }
    // A run of digits, at least `min` and at most `max` of them (nothing
    // that long fits the years taken, so no overflow).
    bool digit_run(int min, int max, std::int64_t& value) {
        value = 0;
        int n = 0;
        while (is_digit(peek()) && n < max) {
            value = value * 10 + (s_[i_++] - '0');
            ++n;
        }
        // Fails when more digits follow the run, so a seven-digit year after a sign is rejected
        // rather than split.
        return n >= min && !is_digit(peek());
    }
    void skip_digits() {
        while (is_digit(peek())) ++i_;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

// "@-12": the digits are bounded as they are read, so no text overflows.
std::optional<std::int64_t> epoch_seconds(std::string_view text, std::string& why) {
    Reader r(text.substr(1));
    const bool negative = r.take('-');
    if (!negative) r.take('+');
    if (!is_digit(r.peek())) {
        why = NOT_A_TIME;
        return std::nullopt;
    }
    std::int64_t seconds = 0;
    while (is_digit(r.peek())) {
        // The check comes before each digit is added, so the value never exceeds ten times the
        // last supported second plus nine; parse_time then checks the exact range.
        if (seconds > LAST_SUPPORTED_SECOND) {
            why = OUTSIDE;
            return std::nullopt;
        }
        seconds = seconds * 10 + (r.peek() - '0');
        r.take(r.peek());
    }
    if (!r.at_end()) {
        why = NOT_A_TIME;
        return std::nullopt;
    }
    return negative ? -seconds : seconds;
}

// The year: four digits, or a sign and more (five or more after "+").
bool year_of(Reader& r, std::int64_t& year) {
    // After "+" a year needs five or six digits, so "+2026" is not a year; after "-" it needs four
    // to six.
    if (r.take('+')) return r.digit_run(5, 6, year);
    if (r.take('-')) {
        if (!r.digit_run(4, 6, year)) return false;
        year = -year;
        return true;
    }
    return r.digit_run(4, 4, year);
}

enum class Read { Time, NoOffset, NotATime, NoSuchTime };

struct Fields {
    std::int64_t year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    long offset_seconds = 0;  // east of UTC
};

Read read_fields(std::string_view text, Fields& f) {
    Reader r(text);
    if (!year_of(r, f.year) || !r.take('-') || !r.digits(2, f.month) || !r.take('-') || !r.digits(2, f.day) ||
        !(r.take_either('T', 't') || r.take(' ')) || !r.digits(2, f.hour) || !r.take(':') ||
        !r.digits(2, f.minute))
        return Read::NotATime;
    if (r.take(':')) {
        if (!r.digits(2, f.second)) return Read::NotATime;
        // A fraction needs at least one digit and is skipped whole, so the moment is the second
        // that holds it.
        if (r.take('.')) {
            if (!is_digit(r.peek())) return Read::NotATime;
            r.skip_digits();
        }
    }
    // Text that is complete up to the minute or second but has nothing after it is NoOffset before
    // any range check, so "2026-13-01 10:00" counts as lacking only its offset.
    if (r.at_end()) return Read::NoOffset;
    if (!r.take_either('Z', 'z')) {
        // The sign is read before take consumes it; a west offset is stored negative, so "-05:00"
        // gives -18000.
        const bool west = r.peek() == '-';
        if (!r.take_either('+', '-')) return Read::NotATime;
        int h = 0, m = 0;
        if (!r.digits(2, h) || !r.take(':') || !r.digits(2, m)) return Read::NotATime;
        if (h > 23 || m > 59) return Read::NoSuchTime;
        f.offset_seconds = (west ? -1 : 1) * (h * 3600L + m * 60L);
    }
    if (!r.at_end()) return Read::NotATime;
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.hour > 23 || f.minute > 59 || f.second > 60)
        return Read::NoSuchTime;
    std::int64_t check_year = 0;
    int check_month = 0, check_day = 0;
    civil_from_days(days_from_civil(f.year, f.month, f.day), check_year, check_month, check_day);
    if (check_day != f.day) return Read::NoSuchTime;  // 31 April, 29 February of a common year
    return Read::Time;
}

}  // namespace

bool lacks_only_offset(std::string_view text) {
    Fields f;
    return read_fields(text, f) == Read::NoOffset;
}

std::optional<std::int64_t> parse_time(std::string_view text, std::string& why) {
    if (!text.empty() && text[0] == '@') {
        std::optional<std::int64_t> seconds = epoch_seconds(text, why);
        // epoch_seconds bounds only the magnitude as it reads, so the full range, including the
        // first supported second for negative values, is checked here.
        if (seconds && (*seconds < FIRST_SUPPORTED_SECOND || *seconds > LAST_SUPPORTED_SECOND)) {
            why = OUTSIDE;
            return std::nullopt;
        }
        return seconds;
    }
    Fields f;
    switch (read_fields(text, f)) {
        case Read::Time:
            break;
        case Read::NoOffset:
            why = NO_OFFSET;
            return std::nullopt;
        case Read::NotATime:
            why = NOT_A_TIME;
            return std::nullopt;
        case Read::NoSuchTime:
            why = "no such date or time";
            return std::nullopt;
    }
    const bool leap_second = f.second == 60;
    if (leap_second) f.second = 59;
    // Local time minus the offset east gives UTC: 12:00+05:30 is 06:30 UTC, 19800 seconds earlier.
    const std::int64_t seconds = days_from_civil(f.year, f.month, f.day) * SECONDS_PER_DAY_INT +
                                 f.hour * 3600 + f.minute * 60 + f.second - f.offset_seconds;
    // The leap second is taken only when the instant is one second before a UTC midnight:
    // "2016-12-31T23:59:60Z" and "2017-01-01T00:59:60+01:00" both land on 23:59:59 UTC and pass,
    // while "2016-12-31T22:59:60Z" fails.
    if (leap_second && floor_div(seconds + 1, SECONDS_PER_DAY_INT) * SECONDS_PER_DAY_INT != seconds + 1) {
        why = "a leap second falls only at 23:59:60 UTC";
        return std::nullopt;
    }
    // The check comes after the offset is applied, so a local year of 0 or 10000 is taken when its
    // UTC instant falls inside the range.
    if (seconds < FIRST_SUPPORTED_SECOND || seconds > LAST_SUPPORTED_SECOND) {
        why = OUTSIDE;
        return std::nullopt;
    }
    return seconds;
}
