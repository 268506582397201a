// The METAR JSON as a row of a table: the values computed from a report
// (metar_derived), tested as numbers; the observation time's fast form
// against its plain form; the tokens the decoder did not take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dcdmetar.hpp"
#include "metar_derived.hpp"
#include "metar_json.hpp"
#include "report_time.hpp"

namespace {

DecodedReport decoded(const char* text) {
    DecodedReport r;
    EXPECT_EQ(DcdMETAR(text, r), 0) << text;
    return r;
}

TEST(Derived, CeilingVisibilityAndFlightCategory) {
    struct Case {
        const char* report;
        int ceiling;  // -1: none
        int visibility_m;
        const char* category;  // nullptr: none
    };
    const Case cases[] = {
        {"KLVK 141853Z 30009KT 10SM CLR 28/09 A2996", -1, 16093, "VFR"},
        {"KABC 141853Z 30009KT 10SM FEW020 BKN031 OVC040 28/09 A2996", 3100, 16093, "VFR"},
        {"KABC 141853Z 30009KT 10SM FEW020 BKN030 28/09 A2996", 3000, 16093, "MVFR"},
        {"KABC 141853Z 30009KT 5SM SCT010 28/09 A2996", -1, 8047, "MVFR"},
        {"KABC 141853Z 30009KT 3SM OVC009 28/09 A2996", 900, 4828, "IFR"},
        {"KABC 141853Z 30009KT 1SM BKN010 28/09 A2996", 1000, 1609, "IFR"},
        {"KABC 141853Z 30009KT 1/2SM FG VV002 28/09 A2996", 200, 805, "LIFR"},
        {"KABC 141853Z 30009KT 10SM OVC004 28/09 A2996", 400, 16093, "LIFR"},
        {"EGLL 141850Z 24012KT 0800 FG BKN002 08/08 Q1013", 200, 800, "LIFR"},
        {"EGLL 141850Z 24012KT CAVOK 08/08 Q1013", -1, 10000, "VFR"},
        {"LFPG 141850Z 24012KT 9999 6SC020 08/08 Q1013", 2000, 9999, "MVFR"},
        // Neither visibility nor sky: no category.
        {"KABC 141853Z 30009KT 28/09 A2996", -1, -1, nullptr},
        // Only where the reported values decide it: one missing value leaves
        // none, unless the other gives LIFR whatever it is.
        {"KLVK 141853Z 30009KT //// CLR 28/09 A2996", -1, -1, nullptr},
        {"SCMK 230000Z AUTO 24006KT 9999 28/09 Q1014", -1, 9999, nullptr},
        {"SCMK 230000Z AUTO 24006KT NCD 28/09 Q1014", -1, -1, nullptr},
        {"KLVK 141853Z 30009KT //// BKN003 28/09 A2996", 300, -1, "LIFR"},
        {"KLVK 141853Z 30009KT 1/2SM 28/09 A2996", -1, 805, "LIFR"},
        // "M1/4SM": less than a quarter of a mile, 402 m.
        {"K6L4 171656Z AUTO 00000KT M1/4SM FG VV000 14/14 A3002", 0, 402, "LIFR"},
        // More than 4 km: anything from IFR to VFR.
        {"UUEE 141850Z 24005MPS P4000 SKC 08/08 Q1013", -1, -1, nullptr},
        // A layer of unknown height below any known ceiling may be the
        // ceiling, from the layer under it up.
        {"KABC 141853Z 30009KT 10SM FEW025 BKN/// 28/09 A2996", -1, 16093, nullptr},
        {"KABC 141853Z 30009KT 2SM FEW025 BKN/// 28/09 A2996", -1, 3219, "IFR"},
        {"KABC 141853Z 30009KT 10SM VV/// 28/09 A2996", -1, 16093, nullptr},
        {"KABC 141853Z 30009KT 1/2SM VV/// 28/09 A2996", -1, 805, "LIFR"},
        {"ULAA 131830Z 08003MPS 2000 SN BKN005 OVC/// M02/M02 Q0980", 500, 2000, "IFR"},
        // A layer after the temperature group, after weather outside North
        // America, after a layer that is no layer: a layer all the same.
        {"EGLL 171700Z 24012KT 9999 15/13 OVC004 Q1011", 400, 9999, "LIFR"},
        {"EGLL 171700Z 24012KT 4000 BR BKN000 07/06 Q1012", 0, 4000, "LIFR"},
        {"KABC 141853Z 30009KT 4SM BR BKN000 OVC010 07/06 A2996", 1000, 6437, "MVFR"},
        {"MROC 141853Z 30009KT 9999 SCT018 F020CB BKN080 27/20 Q1012", 8000, 9999, "VFR"},
    };
    for (const Case& c : cases) {
        const DecodedReport r = decoded(c.report);
        const std::optional<int> ceiling = ceiling_feet(r);
        EXPECT_EQ(ceiling.value_or(-1), c.ceiling) << c.report;
        EXPECT_EQ(visibility_metres(r).value_or(-1), c.visibility_m) << c.report;
        const std::optional<FlightCategory> category = flight_category(r);
        if (c.category == nullptr) {
            EXPECT_FALSE(category) << c.report;
        } else {
            ASSERT_TRUE(category) << c.report;
            EXPECT_EQ(flight_category_name(*category), c.category) << c.report;
        }
    }
}

TEST(Derived, RelativeHumidityAltimeterAndTendency) {
    // Magnus (Alduchov and Eskridge): 28.3 / 9.4 C gives 11.78 / 38.40 hPa,
    // 30.7 %, from the tenths of the T group; 28 / 9 alone 30.4 %.
    EXPECT_EQ(relative_humidity_tenths(decoded("KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK T02830094")), 307);
    EXPECT_EQ(relative_humidity_tenths(decoded("KLVK 141853Z 30009KT 10SM CLR 28/09 A2996")), 304);
    EXPECT_EQ(relative_humidity_tenths(decoded("KLVK 141853Z 30009KT 10SM CLR M04/M04 A2996")), 1000);
    // A dew point above the temperature is a fault of the report.
    EXPECT_FALSE(relative_humidity_tenths(decoded("KLVK 141853Z 30009KT 10SM CLR 04/06 A2996")));
    EXPECT_FALSE(relative_humidity_tenths(decoded("KLVK 141853Z 30009KT 10SM CLR A2996")));

    std::optional<Altimeter> a = altimeter_both(decoded("KLVK 141853Z 30009KT 10SM CLR 28/09 A2992"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->inhg, 29.92);
    EXPECT_EQ(a->hpa_tenths, 10132);  // 29.92 x 33.8639 = 1013.21
    a = altimeter_both(decoded("EGLL 141850Z 24012KT CAVOK 08/08 Q1013"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->hpa_tenths, 10130);
    EXPECT_EQ(a->inhg, 29.91);  // 1013 / 33.8639 = 29.914
    EXPECT_FALSE(altimeter_both(decoded("EGLL 141850Z 24012KT CAVOK 08/08")));

    EXPECT_EQ(signed_pressure_tendency(decoded("KABC 141853Z 00000KT RMK 52032")), 3.2f * 1.0);
    const std::optional<double> falling = signed_pressure_tendency(decoded("KABC 141853Z 00000KT RMK 56012"));
    ASSERT_TRUE(falling);
    EXPECT_NEAR(*falling, -1.2, 1e-6);
    EXPECT_NEAR(*signed_pressure_tendency(decoded("KABC 141853Z 00000KT RMK 58005")), -0.5, 1e-6);
    EXPECT_NEAR(*signed_pressure_tendency(decoded("KABC 141853Z 00000KT RMK 53005")), 0.5, 1e-6);

    EXPECT_TRUE(remark_visibility_in_metres(800.0f));
    EXPECT_FALSE(remark_visibility_in_metres(2.5f));
}

// The fast form (a date kept for each day) against the plain one, for
// every day, several times of day, at references around month ends, leap
// days and a given month.
TEST(ObservedUtc, FastFormAgreesWithPlainForm) {
    std::vector<ReportReference> refs;
    for (const std::int64_t now : {0LL, 951782400LL, 951868799LL, 1289087400LL, 1738022400LL, 1483228799LL}) {
        refs.push_back(ReportReference{now, 0, 0});
    }
    refs.push_back(ReportReference{1738022400LL, 2010, 11});
    refs.push_back(ReportReference{1738022400LL, 2000, 2});
    refs.push_back(ReportReference{1738022400LL, 2001, 2});
    for (const ReportReference& ref : refs) {
        for (int day = 0; day <= 32; ++day) {
            for (const int hour : {0, 1, 12, 23, 24}) {
                for (const int minute : {0, 30, 59, 60}) {
                    char fast[OBSERVED_TEXT];
                    char plain[OBSERVED_TEXT];
                    const std::size_t n = observed_utc_text(day, hour, minute, ref, fast);
                    const std::size_t m = observed_utc_text_plain(day, hour, minute, ref, plain);
                    // Hour 24 is no observation time (it is a TAF's end of day).
                    if (hour == 24) {
                        EXPECT_EQ(n, 0u);
                        continue;
                    }
                    ASSERT_EQ(n, m) << ref.now << " " << day << " " << hour << ":" << minute;
                    EXPECT_EQ(std::string(fast, n), std::string(plain, m));
                }
            }
        }
    }
    char text[OBSERVED_TEXT];
    const ReportReference nov2010{1289087400LL, 0, 0};  // 2010-11-06T23:50:00Z
    EXPECT_EQ(std::string(text, observed_utc_text(6, 23, 30, nov2010, text)), "2010-11-06T23:30:00Z");
    // One day ahead of the clock is still this month; two days are last month.
    EXPECT_EQ(std::string(text, observed_utc_text(7, 23, 50, nov2010, text)), "2010-11-07T23:50:00Z");
    EXPECT_EQ(std::string(text, observed_utc_text(8, 0, 0, nov2010, text)), "2010-10-08T00:00:00Z");
    const ReportReference feb2001{0, 2001, 2};
    EXPECT_EQ(observed_utc_text(29, 0, 0, feb2001, text), 0u);
    // A day ahead of 9999-12-31T12:00Z is in the year 10000, written as the
    // TAF and sky times are.
    const ReportReference last_day{253402257600LL, 0, 0};
    EXPECT_EQ(std::string(text, observed_utc_text(1, 6, 0, last_day, text)), "+10000-01-01T06:00:00Z");
    EXPECT_EQ(std::string(text, observed_utc_text(31, 6, 0, last_day, text)), "9999-12-31T06:00:00Z");
}

// What the decoder did not take, and where the remarks begin.
TEST(DecodeTrace, UnparsedTokensInOrder) {
    struct Case {
        const char* report;
        std::vector<std::string> unparsed;
        const char* remarks;  // nullptr: no RMK
    };
    const Case cases[] = {
        {"KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094", {}, "AO2 SLP140 T02830094"},
        {"KLVK 141853Z 30009KT 10SM CLR 28/09 A2996", {}, nullptr},
        {"KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK", {}, ""},
        {"KABC 141853Z 30009KT 10SM FEW026/22 BKN030 28/09 A2996 RMK AO2 FOO BAR SLP140",
         {"FEW026/22", "FOO", "BAR"}, "AO2 FOO BAR SLP140"},
        {"KABC 141853Z 30009KT 10SM SCT020CB BKN030/// 28/09 A2996", {}, nullptr},
        // Words the lightning and partial-obscuration groups read before
        // their own token are taken; "RADAT" and its value are stepped over.
        {"KABC 141853Z 30009KT 1SM BR FEW000 OVC010 05/04 A2996 RMK OCNL LTGIC BR FEW000 RADAT 12 X",
         {"X"}, "OCNL LTGIC BR FEW000 RADAT 12 X"},
    };
    for (const Case& c : cases) {
        DecodedReport r;
        DecodeTrace trace;
        const std::string_view text(c.report);
        ASSERT_EQ(DcdMETAR(text, r, trace), 0) << c.report;
        std::vector<std::string> got;
        for (const TokenSpan& t : trace.unparsed) got.emplace_back(text.substr(t.offset, t.length));
        EXPECT_EQ(got, c.unparsed) << c.report;
        if (c.remarks == nullptr) {
            EXPECT_EQ(trace.remarks_at, DecodeTrace::NO_REMARKS) << c.report;
        } else {
            ASSERT_NE(trace.remarks_at, DecodeTrace::NO_REMARKS) << c.report;
            std::string_view rest = text.substr(trace.remarks_at);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            EXPECT_EQ(rest, c.remarks);
        }
        // The record is the same as without the trace.
        DecodedReport plain;
        std::memset(static_cast<void*>(&plain), 0, sizeof plain);
        DecodedReport traced;
        std::memset(static_cast<void*>(&traced), 0, sizeof traced);
        ASSERT_EQ(DcdMETAR(text, plain), 0);
        ASSERT_EQ(DcdMETAR(text, traced, trace), 0);
        EXPECT_EQ(std::memcmp(&plain, &traced, sizeof plain), 0) << c.report;
    }
}

}  // namespace
