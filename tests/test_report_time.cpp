// Full UTC times of a report's day-of-month times.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "report_time.hpp"
#include "rfc3339.hpp"

namespace {

// 2010-11-06T23:45:00Z, the hold-out's own hour.
constexpr std::int64_t NOW = 1289087100;

struct DayCase {
    int day, hour, minute;
    const char* reference_month;  // "" for the present moment NOW
    const char* expected;         // "" for none
};

TEST(ReportTime, DayOfMonthResolved) {
    const DayCase cases[] = {
        {6, 23, 30, "", "2010-11-06T23:30:00Z"},
        // A report a little ahead of the clock stays in this month.
        {7, 0, 10, "", "2010-11-07T00:10:00Z"},
        // More than a day ahead: last month's day.
        {8, 12, 0, "", "2010-10-08T12:00:00Z"},
        // A day the present month lacks comes from the months before.
        {31, 6, 0, "", "2010-10-31T06:00:00Z"},
        // The end of a day, as a TAF's validity "3024" gives it.
        {30, 24, 0, "2010-11", "2010-12-01T00:00:00Z"},
        {6, 23, 30, "2010-11", "2010-11-06T23:30:00Z"},
        {6, 23, 30, "1999-02", "1999-02-06T23:30:00Z"},
        {29, 0, 0, "2012-02", "2012-02-29T00:00:00Z"},
        {29, 0, 0, "2011-02", ""},
        {31, 0, 0, "2010-11", ""},
        {0, 12, 0, "", ""},
        {32, 12, 0, "", ""},
        {6, 25, 0, "", ""},
        {6, 24, 5, "", ""},
        {6, 12, 60, "", ""},
        {6, -1, 0, "", ""},
    };
    for (const DayCase& c : cases) {
        ReportReference ref;
        ref.now = NOW;
        std::string why;
        if (*c.reference_month != '\0') {
            ASSERT_TRUE(parse_reference_month(c.reference_month, ref, why));
        }
        const std::optional<std::int64_t> at = resolve_day_time(c.day, c.hour, c.minute, ref);
        EXPECT_EQ(at ? rfc3339_utc(*at) : std::string(), c.expected)
            << c.day << " " << c.hour << ":" << c.minute << " " << c.reference_month;
    }
}

TEST(ReportTime, DayFoundTwoMonthsBack) {
    ReportReference ref;
    ref.now = 1299283200;  // 2011-03-05T00:00:00Z: March's 31st is ahead, February has none
    EXPECT_EQ(rfc3339_utc(*resolve_day_time(31, 12, 0, ref)), "2011-01-31T12:00:00Z");
    ref.now = 1298937600;  // 2011-03-01T00:00:00Z
    EXPECT_EQ(rfc3339_utc(*resolve_day_time(29, 0, 0, ref)), "2011-01-29T00:00:00Z");
}

TEST(ReportTime, ReferenceMonthTexts) {
    for (const char* bad : {"2010-13", "2010-00", "0000-01", "2010-1", "10-11", "2010/11", "2010-11-06", "", "20a0-11"}) {
        ReportReference ref;
        std::string why;
        EXPECT_FALSE(parse_reference_month(bad, ref, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
        EXPECT_FALSE(ref.month_given()) << bad;
    }
    ReportReference ref;
    std::string why;
    ASSERT_TRUE(parse_reference_month("9999-12", ref, why));
    EXPECT_EQ(ref.year, 9999);
    EXPECT_EQ(ref.month, 12);
}

TEST(ReportTime, Rfc3339) {
    EXPECT_EQ(rfc3339_utc(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(rfc3339_utc(-1), "1969-12-31T23:59:59Z");
    EXPECT_EQ(rfc3339_utc(NOW), "2010-11-06T23:45:00Z");
    EXPECT_EQ(rfc3339_utc(253402300799), "9999-12-31T23:59:59Z");
}

}  // namespace
