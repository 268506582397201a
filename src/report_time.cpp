/*
 * Turns a report's day of the month, hour and minute into a full UTC instant in seconds. A
 * reference month filled by parse_reference_month pins the day to that month. Without one,
 * resolve_day_time starts at the month holding the present moment plus one day and steps back
 * month by month.
 */
#include "report_time.hpp"

#include "common.hpp"

namespace {

bool leap_year(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(std::int64_t year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes DAYS. February has 29 days in 2000 but 28 in
    // 1900, because a century year is a leap year only when it is divisible by 400.
    return month == 2 && leap_year(year) ? 29 : DAYS[month - 1];
}

// The instant of the day of year-month at hour:minute; nothing when the
// month has no such day.
std::optional<std::int64_t> instant_in_month(std::int64_t year, int month, int day, int hour, int minute) {
    if (day > days_in_month(year, month)) return std::nullopt;
    // Hour 24 with minute 0 adds 86400 seconds, which is 00:00 of the following day.
    return days_from_civil(year, month, day) * SECONDS_PER_DAY_INT + hour * 3600 + minute * 60;
}

}  // namespace

std::optional<std::int64_t> resolve_day_time(int day, int hour, int minute, const ReportReference& ref) {
    const bool end_of_day = hour == 24 && minute == 0;
    if (day < 1 || day > 31 || hour < 0 || (hour > 23 && !end_of_day) || minute < 0 || minute > 59)
        return std::nullopt;
    // A given month has no fallback: day 31 in April gives nothing.
    if (ref.month_given()) return instant_in_month(ref.year, ref.month, day, hour, minute);

    // The month of the latest instant allowed, then the months before it: a
    // day of the month is found within two months (31 in every other one).
    const std::int64_t latest = ref.now + SECONDS_PER_DAY_INT;
    std::int64_t year = 0;
    int month = 0;
    int unused_day = 0;
    civil_from_days(floor_div(latest, SECONDS_PER_DAY_INT), year, month, unused_day);
    // Three months are enough. Suppose latest is 2 March and the day is 31: 31 March is later than
    // latest, February has no 31st, so 31 January is returned.
    for (int back = 0; back < 3; ++back) {
        const std::optional<std::int64_t> at = instant_in_month(year, month, day, hour, minute);
        if (at && *at <= latest) return at;
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return std::nullopt;
}

bool parse_reference_month(std::string_view text, ReportReference& ref, std::string& why) {
    const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (text.size() != 7 || text[4] != '-' || !digit(0) || !digit(1) || !digit(2) || !digit(3) ||
        !digit(5) || !digit(6)) {
        why = "write the month as YYYY-MM";
        return false;
    }
    const int year = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    // Year 0 is refused because a ReportReference with year 0 reads as having no month given.
    if (year < 1 || month < 1 || month > 12) {
        why = "no such month (years 1 to 9999, months 01 to 12)";
        return false;
    }
    ref.year = year;
    ref.month = month;
    return true;
}

