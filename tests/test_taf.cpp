// The TAF decoder's values (not its text): header, periods and their
// instants, the malformed groups the corpus holds, the bounds; the forecast
// for an instant and the flight categories.  Reports from data/taf/.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "report_time.hpp"
#include "taf.hpp"
#include "taf_at.hpp"
#include "taf_json.hpp"
#include "taf_text.hpp"

namespace {

// 2023-06-01T00:00:00Z and an instant of June 2023.
constexpr std::int64_t JUNE_2023 = 1685577600;
std::int64_t june(int day, int hour, int minute = 0) {
    return JUNE_2023 + (day - 1) * 86400 + hour * 3600 + minute * 60;
}

ReportReference june_reference() {
    ReportReference ref;
    ref.year = 2023;
    ref.month = 6;
    return ref;
}

const TafReport& decode(const char* text) {
    static TafReport report;
    decode_taf(text, june_reference(), report);
    return report;
}

std::string unparsed(const TafReport& r, const char* text) {
    std::string out;
    for (int k = 0; k < r.unparsed.count; ++k) {
        if (!out.empty()) out += ' ';
        out.append(text + r.unparsed.token[k].offset, r.unparsed.token[k].length);
    }
    return out;
}

TEST(Taf, HeaderAndPeriods) {
    const char* text = "TAF LBSF 031100Z 0312/0412 10010KT 4000 RA BKN020 OVC050 PROB30 TEMPO 0312/0316 09016G26KT "
                       "3000 SHRA SCT020CB OVC040 BECMG 0400/0402 VRB04KT BECMG 0406/0408 28012KT";
    const TafReport& r = decode(text);
    EXPECT_STREQ(r.station, "LBSF");
    EXPECT_EQ(r.taf_word, 1);
    EXPECT_EQ(r.issued.instant, june(3, 11));
    EXPECT_EQ(r.valid_from.instant, june(3, 12));
    EXPECT_EQ(r.valid_to.instant, june(4, 12));
    ASSERT_EQ(r.period_count, 4);
    EXPECT_EQ(r.periods[1].kind, TafPeriodKind::Probable);
    EXPECT_EQ(r.periods[1].probability, 30);
    EXPECT_EQ(r.periods[1].tempo, 1);
    EXPECT_EQ(r.periods[1].from.instant, june(3, 12));
    EXPECT_EQ(r.periods[1].end, june(3, 16));
    EXPECT_EQ(r.periods[1].conditions.wind.gust, 26);
    EXPECT_EQ(r.periods[2].kind, TafPeriodKind::Becoming);
    EXPECT_EQ(r.periods[2].conditions.wind.variable, 1);
    EXPECT_EQ(r.unparsed.count, 0);
}

// The malformed groups of the corpus read where their meaning is plain.
struct MalformedCase {
    const char* text;
    TafPeriodKind kind;      // of the last period
    std::int64_t from;       // its start
    const char* untaken;
};

TEST(Taf, MalformedGroups) {
    const MalformedCase cases[] = {
        // BECMG with its period written on (LFRB)
        {"TAF LFRB 010500Z 0106/0206 27010KT 9999 BKN030 BECMG0112/0114 33015KT", TafPeriodKind::Becoming,
         june(1, 12), ""},
        // FM with a comma (OPKC)
        {"TAF OPKC 231100Z 2312/2418 22010KT 6000 HZ NSC FM23,1400 24012KT 5000", TafPeriodKind::From,
         june(23, 14), ""},
        // FM with its time apart (HUSO)
        {"TAF HUSO 140500Z 1406/1506 36005KT CAVOK FM 140900 23008KT 9999 FEW021", TafPeriodKind::From,
         june(14, 9), ""},
        // a 9999 with its hours past 24 (DNKT 0513/0525) is not a period
        {"TAF DNKT 051100Z 0512/0618 07008KT 5000 HZ NSC BECMG 0513/0525 7000 NSW", TafPeriodKind::Becoming,
         0, "0513/0525"},
    };
    for (const MalformedCase& c : cases) {
        const TafReport& r = decode(c.text);
        const TafPeriod& last = r.periods[r.period_count - 1];
        EXPECT_EQ(last.kind, c.kind) << c.text;
        if (c.from != 0) {
            EXPECT_EQ(last.from.instant, c.from) << c.text;
        }
        EXPECT_EQ(unparsed(r, c.text), c.untaken) << c.text;
    }
    // TX without Z, TNM, T of the US military.
    const TafReport& r = decode("TAF KNFW 1223/1323 36012KT 9999 SKC TX32/0619 TNM02/1313Z T15/1313Z");
    ASSERT_EQ(r.temperature_count, 3);
    EXPECT_EQ(r.temperatures[0].celsius, 32);
    EXPECT_EQ(r.temperatures[1].celsius, -2);
    EXPECT_EQ(r.temperatures[1].kind, TafTemperatureKind::Minimum);
    EXPECT_EQ(r.temperatures[2].kind, TafTemperatureKind::Plain);
    EXPECT_FALSE(r.issued.given());
    EXPECT_EQ(r.valid_from.instant, june(12, 23));
}

std::string weather_codes(const Conditions& c) {
    std::string out;
    char code[16];
    for (int k = 0; k < c.weather_count; ++k) {
        if (!out.empty()) out += ' ';
        out.append(code, weather_code(c.weather[k], code));
    }
    return out;
}

// The forms real TAFs use: an FM time with its Z, the temperatures and
// serial after a US military closing note, VC apart from its phenomenon, a
// thunderstorm with showers in one group, PROB030, the wind notes.
TEST(Taf, FormsOfRealTafs) {
    struct Case {
        const char* text;
        TafPeriodKind kind;  // of the last period
        std::int64_t from;   // its start (0: not checked)
        int direction_deg;   // its wind's direction (UNSET_SHORT: none)
        const char* weather; // its weather codes
        int temperatures;
        const char* serial;
        const char* untaken;
    };
    const Case cases[] = {
        {"TAF KNIP 221100Z 2212/2318 18008KT 9999 SCT030 FM221300Z 31010G15KT 9999 BKN025", TafPeriodKind::From,
         june(22, 13), 310, "", 0, "", ""},
        {"TAF KNPA 0807/0907 VRB06KT 9999 FEW020 AUTOMATED SENSOR METWATCH 0807 TIL 0811 TX30/0820Z "
         "TN20/0812Z FN00172",
         TafPeriodKind::Base, 0, UNSET_SHORT, "", 2, "FN00172", ""},
        {"TAF KNZY 0907/1007 33009KT 9000 BR OVC007 AUTOMATED SENSOR METWATCH 0907 TIL 0915 TX19/0923Z "
         "TN11/0913Z COR 1050 FS30190",
         TafPeriodKind::Base, 0, 330, "BR", 2, "FS30190", ""},
        {"TAF KBLV 041100Z 0412/0518 24010KT 6SM VC RA SCT020CB VC TS", TafPeriodKind::Base, 0, 240, "VCRA VCTS",
         0, "", ""},
        {"TAF KBLV 041100Z 0412/0518 24010KT P6SM VC -RA", TafPeriodKind::Base, 0, 240, "-VCRA", 0, "", ""},
        {"TAF KXXX 041100Z 0412/0518 24010KT 3000 TSSHRA BKN010CB", TafPeriodKind::Base, 0, 240, "TS SHRA", 0, "",
         ""},
        {"TAF KXXX 041100Z 0412/0518 24010KT 3000 -TSSHRA TEMPO 0414/0416 TSSH", TafPeriodKind::Temporary,
         june(4, 14), UNSET_SHORT, "TS SH", 0, "", ""},
        {"TAF KXXX 041100Z 0412/0518 24010KT 9999 PROB030 0414/0418 4000 SHRA", TafPeriodKind::Probable,
         june(4, 14), UNSET_SHORT, "SHRA", 0, "", ""},
        {"TAF KSKF 041000Z 0410/0516 01006KT 9999 SKC WND 18009KT AFT 0420 QNH2984INS", TafPeriodKind::WindFrom,
         june(4, 20), 180, "", 0, "", ""},
        {"TAF KXXX 041000Z 0410/0516 01006KT 9999 SKC WND VRB06KT", TafPeriodKind::Base, 0, 10, "", 0, "",
         "WND VRB06KT"},
        // Values out of the plausible ranges are not taken.
        {"TAF KXXX 041000Z 0410/0516 93010KT 9999 SKC", TafPeriodKind::Base, 0, UNSET_SHORT, "", 0, "", "93010KT"},
        {"TAF KXXX 041000Z 0410/0516 38015G25KT 9999 SKC", TafPeriodKind::Base, 0, UNSET_SHORT, "", 0, "",
         "38015G25KT"},
        {"TAF KXXX 041000Z 0410/0516 36260KT 9999 SKC", TafPeriodKind::Base, 0, UNSET_SHORT, "", 0, "", "36260KT"},
        {"TAF KXXX 041000Z 0410/0516 36010KT 9999 SKC WS020/93045KT", TafPeriodKind::Base, 0, 360, "", 0, "",
         "WS020/93045KT"},
        {"TAF KXXX 041000Z 0410/0516 36010KT 9999 SKC WND 38009KT AFT 0420", TafPeriodKind::Base, 0, 360, "", 0, "",
         "WND 38009KT AFT 0420"},
    };
    for (const Case& c : cases) {
        const TafReport& r = decode(c.text);
        const TafPeriod& last = r.periods[r.period_count - 1];
        EXPECT_EQ(last.kind, c.kind) << c.text;
        if (c.from != 0) {
            EXPECT_EQ(last.from.instant, c.from) << c.text;
        }
        EXPECT_EQ(last.conditions.wind.direction_deg, c.direction_deg) << c.text;
        EXPECT_EQ(weather_codes(last.conditions), c.weather) << c.text;
        EXPECT_EQ(r.temperature_count, c.temperatures) << c.text;
        EXPECT_STREQ(r.serial, c.serial) << c.text;
        EXPECT_EQ(unparsed(r, c.text), c.untaken) << c.text;
    }
    // The QNH after a wind note stays with the period before it.
    const TafReport& note = decode(cases[8].text);
    EXPECT_EQ(note.periods[0].qnh_inhg_hundredths, 2984);
    // A wind note changes the prevailing wind from its time on.
    EXPECT_EQ(forecast_at(note, june(4, 19)).prevailing.wind.direction_deg, 10);
    EXPECT_EQ(forecast_at(note, june(4, 20)).prevailing.wind.direction_deg, 180);
    // "WND 340V040": the variation of the current period's wind.
    const TafReport& variation = decode("TAF KXXX 041000Z 0410/0516 01006KT 9999 SKC WND 340V040");
    EXPECT_EQ(variation.periods[0].wind_from_deg, 340);
    EXPECT_EQ(variation.periods[0].wind_to_deg, 40);
    EXPECT_EQ(variation.unparsed.count, 0);
}

TEST(Taf, HourTwentyFourAndMonthEnd) {
    // 3024 ends at 00:00 on 1 July; a time in the next month is found.
    const TafReport& r = decode("TAF LIPQ 300500Z 3006/0112 VRB05KT CAVOK BECMG 3022/0102 22010KT");
    EXPECT_EQ(r.valid_to.instant, june(31, 12));
    EXPECT_EQ(r.periods[1].end, june(31, 2));
    const TafReport& end = decode("TAF VTSY 052300Z 0600/0624 00000KT 1500 BR BKN005");
    EXPECT_EQ(end.valid_to.instant, june(7, 0));
}

// Hour 24 of a time with an instant prints as 00:00 of the next day, in
// the text and as RFC 3339 in the JSON; a time without one keeps what was
// written, hour 24 included.
TEST(TafText, HourTwentyFour) {
    struct Case {
        const char* text;
        const char* shows;   // in the text or the JSON
        bool json;
    };
    const Case cases[] = {
        {"TAF EGLL 041100Z 0412/0424 24010KT 9999 SCT030 TX25/0424Z", "valid_to             : 05, 00:00\n", false},
        {"TAF EGLL 041100Z 0412/0424 24010KT 9999 SCT030 TX25/0424Z", "max_temperature_at   : 05, 00:00\n", false},
        {"TAF EGLL 041100Z 0412/0424 24010KT 9999 BECMG 0422/0424 SCT030", "BECMG 04, 22:00 - 05, 00:00\n", false},
        {"TAF EGLL 041100Z 0412/0424 24010KT 9999 SCT030 TX25/0424Z", "\"at_utc\":\"2023-06-05T00:00:00Z\"", true},
        {"TAF EGLL 041100Z 0412/0424 24010KT 9999 SCT030 TX25/0424Z", "\"valid_to_utc\":\"2023-06-05T00:00:00Z\"",
         true},
        // No 31 June: the validity and the TX have no instants.
        {"TAF EGLL 301100Z 3112/3124 24010KT 9999 SCT030 TX25/3124Z", "valid_to             : 31, 24:00\n", false},
        {"TAF EGLL 301100Z 3112/3124 24010KT 9999 SCT030 TX25/3124Z", "max_temperature_at   : 31, 24:00\n", false},
        {"TAF EGLL 301100Z 3112/3124 24010KT 9999 SCT030 TX25/3124Z", "\"valid_to\":{\"day\":31,\"hour\":24}", true},
        {"TAF EGLL 301100Z 3112/3124 24010KT 9999 SCT030 TX25/3124Z", "\"at\":{\"day\":31,\"hour\":24}", true},
    };
    for (const Case& c : cases) {
        TafQuery query;
        query.reference = june_reference();
        std::string out;
        if (c.json) {
            taf_json_report(out, c.text, query);
        } else {
            taf_text_report(out, c.text, query);
        }
        EXPECT_NE(out.find(c.shows), std::string::npos) << c.text << "\n" << out;
        if (std::strstr(c.text, "0412/0424") != nullptr) {
            EXPECT_EQ(out.find("24:00"), std::string::npos) << out;
        }
    }
}

// A written validity without instants says why, and its times stay as
// written.
TEST(Taf, ValidityWithoutInstants) {
    struct Case {
        const char* text;
        TafValidityProblem problem;
    };
    const Case cases[] = {
        {"TAF EGLL 041100Z 0412/0518 24010KT 9999", TafValidityProblem::None},
        {"TAF EGLL 041100Z 0518/0412 24010KT 9999", TafValidityProblem::EndNotAfterStart},
        {"TAF EGLL 041100Z 0412/0412 24010KT 9999", TafValidityProblem::EndNotAfterStart},
        {"TAF EGLL 301100Z 3112/0112 24010KT 9999", TafValidityProblem::StartUnknown},
        {"TAF EGLL 041100Z 0412/1512 24010KT 9999", TafValidityProblem::EndUnknown},
        {"TAF EGLL 041100Z 24010KT 9999", TafValidityProblem::None},
    };
    for (const Case& c : cases) {
        const TafReport& r = decode(c.text);
        EXPECT_EQ(r.validity_problem, c.problem) << c.text;
        EXPECT_EQ(taf_validity_problem_text(c.problem)[0] == '\0', c.problem == TafValidityProblem::None);
        EXPECT_EQ(r.periods[0].from.day, r.valid_from.day) << c.text;
    }
}

// With --at and no reference month, the days are those before the --at
// instant; with a reference month, that month's.
TEST(TafAt, ReferenceAroundTheInstant) {
    TafQuery query;
    query.reference.now = june(30, 0) + 200 * 86400;  // in December
    query.at_given = true;
    query.at = june(4, 15);
    const ReportReference around = taf_reference(query);
    static TafReport r;
    decode_taf("TAF EGLL 041100Z 0412/0518 24010KT 9999", around, r);
    EXPECT_EQ(r.valid_from.instant, june(4, 12));
    EXPECT_TRUE(forecast_at(r, query.at).in_validity);
    query.reference = june_reference();
    query.reference.month = 5;
    EXPECT_EQ(taf_reference(query).month, 5);
    query.at_given = false;
    EXPECT_EQ(taf_reference(query).now, query.reference.now);
    EXPECT_EQ(taf_problem("garbage text", query).empty(), false);
    EXPECT_EQ(taf_problem("TAF EGLL 041100Z 0412/0518 24010KT", query), "");
}

TEST(Taf, BoundsHold) {
    std::string text = "TAF EGLL 041100Z 0412/0518 24010KT 9999";
    for (int k = 0; k < 60; ++k) text += " TEMPO 0414/0418 4000 SHRA";
    for (int k = 0; k < 2000; ++k) text += " ZZZ";
    const TafReport& r = decode(text.c_str());
    EXPECT_EQ(r.period_count, TafReport::MAX_PERIODS);
    EXPECT_EQ(r.periods_full, 1);
    EXPECT_EQ(r.unparsed.count, UnparsedTokens::CAPACITY);
    EXPECT_GT(r.unparsed.more, 2000u - UnparsedTokens::CAPACITY);
}

// A TAF with 30 TEMPOs keeps them all: the 26th is in force in its hour.
TEST(Taf, ThirtyTemporaryGroups) {
    std::string text = "TAF EGLL 010500Z 0106/0218 24010KT 9999 SCT030";
    for (int k = 0; k < 30; ++k) {
        char group[64];
        std::snprintf(group, sizeof group, " TEMPO %.2d%.2d/%.2d%.2d 3000 BR", 1 + (6 + k) / 24, (6 + k) % 24,
                      1 + (7 + k) / 24, (7 + k) % 24);
        text += group;
    }
    const TafReport& r = decode(text.c_str());
    EXPECT_EQ(r.period_count, 31);
    EXPECT_EQ(r.periods_full, 0);
    const TafHour h = forecast_at(r, june(1, 6 + 25));
    ASSERT_EQ(h.temporary_count, 1);
    EXPECT_EQ(h.temporary[0], 26);
    EXPECT_STREQ(h.temporary_category[0], "IFR");
}

TEST(Taf, NoStation) {
    static TafReport r;
    EXPECT_FALSE(decode_taf("TAF 041100Z", june_reference(), r));
    EXPECT_FALSE(decode_taf("", june_reference(), r));
}

TEST(TafAt, PrevailingAndTemporary) {
    const char* text = "TAF LBSF 031100Z 0312/0412 10010KT 4000 RA BKN020 OVC050 PROB30 TEMPO 0312/0316 09016G26KT "
                       "3000 SHRA SCT020CB OVC040 BECMG 0400/0402 VRB04KT 9999 NSW FM040600 28012KT CAVOK";
    const TafReport& r = decode(text);
    // Before the BECMG's end: the base; the PROB30 TEMPO up to 16:00.
    TafHour h = forecast_at(r, june(3, 15));
    EXPECT_EQ(h.in_validity, 1);
    EXPECT_EQ(h.prevailing.wind.direction_deg, 100);
    EXPECT_EQ(h.temporary_count, 1);
    EXPECT_STREQ(h.prevailing_category, "IFR");
    EXPECT_EQ(forecast_at(r, june(3, 16)).temporary_count, 0);
    // During the BECMG: not yet; at its end: done (wind, visibility, NSW).
    EXPECT_EQ(forecast_at(r, june(4, 1)).prevailing.wind.variable, 0);
    h = forecast_at(r, june(4, 2));
    EXPECT_EQ(h.prevailing.wind.variable, 1);
    EXPECT_EQ(h.prevailing.weather_count, 0);
    EXPECT_EQ(h.prevailing.cloud_count, 2);  // the base's clouds stay
    EXPECT_STREQ(h.prevailing_category, "MVFR");
    // The FM replaces everything.
    h = forecast_at(r, june(4, 6));
    EXPECT_EQ(h.prevailing.cavok, 1);
    EXPECT_EQ(h.prevailing.cloud_count, 0);
    EXPECT_STREQ(h.prevailing_category, "VFR");
    // Outside the validity.
    EXPECT_EQ(forecast_at(r, june(4, 12)).in_validity, 0);
    EXPECT_EQ(forecast_at(r, june(3, 11)).in_validity, 0);
}

// A TX, TN or T group is shown in the hour it names (from its time up to an
// hour later), hour 24 being 00:00 of the next day; the first of each kind.
TEST(TafAt, TemperatureInItsHour) {
    const char* text = "TAF OPKC 221100Z 2212/2318 22010KT 6000 HZ NSC TX34/2219Z TN27/2312Z TX35/2219Z T30/2224Z";
    struct Case {
        std::int64_t at;
        const char* shows;  // the hour's temperature lines, in order
    };
    const Case cases[] = {
        {june(22, 18, 59), ""},
        {june(22, 19), "max_temperature      : 34\n"},
        {june(22, 19, 59), "max_temperature      : 34\n"},
        {june(22, 20), ""},
        {june(23, 0), "temperature          : 30\n"},
        {june(23, 12, 30), "min_temperature      : 27\n"},
        {june(23, 13), ""},
    };
    const TafReport& r = decode(text);
    for (const Case& c : cases) {
        const TafHour h = forecast_at(r, c.at);
        std::string lines;
        for (int k = 0; k < h.temperature_count; ++k) {
            const TafTemperature& t = r.temperatures[h.temperatures[k]];
            char line[64];
            std::snprintf(line, sizeof line, "%s: %d\n",
                          t.kind == TafTemperatureKind::Maximum   ? "max_temperature      "
                          : t.kind == TafTemperatureKind::Minimum ? "min_temperature      "
                                                                  : "temperature          ",
                          t.celsius);
            lines += line;
        }
        EXPECT_EQ(lines, c.shows) << c.at;
        std::string out;
        append_taf_hour(out, r, h);
        if (c.shows[0] != '\0') {
            EXPECT_NE(out.find(std::string(c.shows)), std::string::npos) << out;
        } else {
            EXPECT_EQ(out.find("temperature"), std::string::npos) << out;
        }
    }
}

// A cancelled or missing TAF forecasts nothing, inside its validity or not.
TEST(TafAt, CancelledAndMissing) {
    struct Case {
        const char* text;
        std::uint8_t cancelled, nil;
    };
    const Case cases[] = {
        {"TAF AMD EGLL 041200Z 0412/0518 CNL", 1, 0},
        {"TAF EGLL 041100Z 0412/0518 NIL", 0, 1},
        {"FBSP 040300Z 0412/0518 08004KT NIL", 0, 1},
        {"TAF EGLL 041100Z 0412/0518 24010KT 9999 SCT030", 0, 0},
    };
    for (const Case& c : cases) {
        const TafReport& r = decode(c.text);
        for (const std::int64_t at : {june(4, 15), june(6, 0)}) {
            const TafHour h = forecast_at(r, at);
            EXPECT_EQ(h.cancelled, c.cancelled) << c.text;
            EXPECT_EQ(h.nil, c.nil) << c.text;
            const bool forecast = h.in_validity && !c.cancelled && !c.nil;
            EXPECT_EQ(h.prevailing_category[0] != '\0', forecast) << c.text << " at " << at;
        }
    }
}

// CAVOK partly replaced keeps the rest of its meaning: 9999, NSC, no weather.
TEST(TafAt, CavokPartlyReplaced) {
    struct Case {
        const char* text;
        std::int64_t at;
        int temporary;            // the entry checked: -1 the prevailing state
        float visibility_m;       // UNSET_FLOAT: none
        const char* first_cover;  // of the first layer
        const char* weather;
        const char* category;
    };
    const Case cases[] = {
        // LTFG: a BECMG gives wind and clouds; the visibility stays 10 km or more.
        {"TAF LTFG 220440Z 2206/2215 11006KT CAVOK BECMG 2206/2209 24010KT SCT025", june(22, 10), -1, 9999.0f, "SCT",
         "", "VFR"},
        // LFBD: a PROB30 TEMPO gives only weather.
        {"TAF LFBD 230500Z 2306/2406 VRB03KT CAVOK PROB30 TEMPO 2306/2309 -TSRA", june(23, 7), 0, 9999.0f, "NSC",
         "-TSRA", "VFR"},
        // A visibility alone: the sky stays clear of significant cloud.
        {"TAF XXXX 230500Z 2306/2406 VRB03KT CAVOK TEMPO 2306/2309 4000 BR", june(23, 7), 0, 4000.0f, "NSC", "BR",
         "IFR"},
        // CAVOK again replaces everything.
        {"TAF XXXX 230500Z 2306/2406 VRB03KT 3000 BR BKN008 BECMG 2306/2308 CAVOK", june(23, 9), -1, UNSET_FLOAT, "",
         "", "VFR"},
    };
    for (const Case& c : cases) {
        const TafReport& r = decode(c.text);
        const TafHour h = forecast_at(r, c.at);
        Conditions state = h.prevailing;
        const char* category = h.prevailing_category;
        if (c.temporary >= 0) {
            ASSERT_GT(h.temporary_count, c.temporary) << c.text;
            apply_conditions(state, r.periods[h.temporary[c.temporary]].conditions);
            category = h.temporary_category[c.temporary];
        }
        EXPECT_EQ(state.visibility.value, c.visibility_m) << c.text;
        const std::string cover(state.clouds[0].cover, state.cloud_count > 0 ? strnlen(state.clouds[0].cover, 3) : 0);
        EXPECT_EQ(cover, c.first_cover) << c.text;
        EXPECT_EQ(weather_codes(state), c.weather) << c.text;
        EXPECT_STREQ(category, c.category) << c.text;
    }
}

// Each entry has its ceiling, and the hour its worst category.
TEST(TafAt, CeilingAndWorstCategory) {
    struct Case {
        const char* text;
        std::int64_t at;
        int prevailing_ceiling;  // feet; UNSET_INT: none
        int temporary_ceiling;   // of the first entry in force
        const char* worst;
    };
    const char* lbsf = "TAF LBSF 031100Z 0312/0412 10010KT 9999 SCT020 OVC050 TEMPO 0314/0316 3000 SHRA BKN008 "
                       "PROB30 TEMPO 0315/0316 0800 FG VV002";
    const Case cases[] = {
        {lbsf, june(3, 13), 5000, UNSET_INT, "VFR"},
        {lbsf, june(3, 14), 5000, 800, "IFR"},
        {lbsf, june(3, 15), 5000, 800, "LIFR"},
        {"TAF EGLL 041100Z 0412/0518 24010KT SCT030 TEMPO 0414/0418 SCT040", june(4, 15), UNSET_INT, UNSET_INT, ""},
    };
    for (const Case& c : cases) {
        const TafHour h = forecast_at(decode(c.text), c.at);
        EXPECT_EQ(h.prevailing_ceiling_ft, c.prevailing_ceiling) << c.text << " at " << c.at;
        if (h.temporary_count > 0) {
            EXPECT_EQ(h.temporary_ceiling_ft[0], c.temporary_ceiling) << c.text << " at " << c.at;
        }
        EXPECT_STREQ(h.worst_category, c.worst) << c.text << " at " << c.at;
    }
}

// The groups beside the conditions are in force with them: the base's, an
// FM's whole, a done BECMG's each as it gives it.
TEST(TafAt, PrevailingGroups) {
    const char* text = "TAF KRDR 121000Z 1210/1316 28012KT 9999 OVC060 WS020/30045KT 650605 QNH2955INS "
                       "BECMG 1214/1215 30015G25KT 9999 BKN020 510003 QNH2961INS 340V040 "
                       "FM130000 31015KT 9999 BKN070 QNH2975INS";
    struct Case {
        std::int64_t at;
        int shear_hft;  // UNSET_SHORT: none
        int qnh;
        int hazards;
        int wind_from_deg;
    };
    const Case cases[] = {
        {june(12, 12), 20, 2955, 1, UNSET_SHORT},
        {june(12, 16), 20, 2961, 1, 340},  // the BECMG's turbulence replaces the icing
        {june(13, 1), UNSET_SHORT, 2975, 0, UNSET_SHORT},
    };
    const TafReport& r = decode(text);
    for (const Case& c : cases) {
        const TafPeriod& g = forecast_at(r, c.at).prevailing_groups;
        EXPECT_EQ(g.wind_shear.height_hft, c.shear_hft) << c.at;
        EXPECT_EQ(g.qnh_inhg_hundredths, c.qnh) << c.at;
        EXPECT_EQ(g.hazard_count, c.hazards) << c.at;
        EXPECT_EQ(g.wind_from_deg, c.wind_from_deg) << c.at;
    }
    EXPECT_EQ(forecast_at(r, june(12, 16)).prevailing_groups.hazards[0].turbulence, 1);
}

// A BECMG is an entry while it happens, also one that ends with the
// validity (VEMR), and done from its end.
TEST(TafAt, BecomingWhileItHappens) {
    const char* text = "TAF VEMR 221100Z 2212/2215 24005KT 5000 HZ SCT030 BECMG 2213/2215 00000KT 3000 BR";
    const TafReport& r = decode(text);
    struct Case {
        std::int64_t at;
        int entries;
        const char* prevailing;
        const char* worst;
    };
    const Case cases[] = {
        {june(22, 12), 0, "MVFR", "MVFR"},
        {june(22, 13), 1, "MVFR", "IFR"},
        {june(22, 14), 1, "MVFR", "IFR"},
    };
    for (const Case& c : cases) {
        const TafHour h = forecast_at(r, c.at);
        ASSERT_EQ(h.temporary_count, c.entries) << c.at;
        if (c.entries > 0) {
            EXPECT_EQ(r.periods[h.temporary[0]].kind, TafPeriodKind::Becoming);
            EXPECT_STREQ(h.temporary_category[0], "IFR");
        }
        EXPECT_STREQ(h.prevailing_category, c.prevailing) << c.at;
        EXPECT_STREQ(h.worst_category, c.worst) << c.at;
    }
}

TEST(TafAt, FlightCategoryBounds) {
    struct Case {
        const char* groups;
        const char* category;
    };
    const Case cases[] = {
        {"TAF XXXX 010000Z 0100/0124 9999 BKN004", "LIFR"}, {"TAF XXXX 010000Z 0100/0124 9999 BKN005", "IFR"},
        {"TAF XXXX 010000Z 0100/0124 9999 OVC009", "IFR"},  {"TAF XXXX 010000Z 0100/0124 9999 OVC010", "MVFR"},
        {"TAF XXXX 010000Z 0100/0124 9999 BKN030", "MVFR"}, {"TAF XXXX 010000Z 0100/0124 9999 BKN031", "VFR"},
        {"TAF XXXX 010000Z 0100/0124 P6SM SCT005", "VFR"},  {"TAF XXXX 010000Z 0100/0124 3/4SM SKC", "LIFR"},
        {"TAF XXXX 010000Z 0100/0124 2SM SKC", "IFR"},      {"TAF XXXX 010000Z 0100/0124 5SM SKC", "MVFR"},
        {"TAF XXXX 010000Z 0100/0124 0800 FG VV002", "LIFR"}, {"TAF XXXX 010000Z 0100/0124 CAVOK", "VFR"},
        {"TAF XXXX 010000Z 0100/0124 24010KT", ""},
        // The metric forms of 1, 3 and 5 statute miles count as those.
        {"TAF XXXX 010000Z 0100/0124 1600 SKC", "IFR"},   {"TAF XXXX 010000Z 0100/0124 1500 SKC", "LIFR"},
        {"TAF XXXX 010000Z 0100/0124 4800 SKC", "MVFR"},  {"TAF XXXX 010000Z 0100/0124 4700 SKC", "IFR"},
        {"TAF XXXX 010000Z 0100/0124 8000 SKC", "MVFR"},  {"TAF XXXX 010000Z 0100/0124 9000 SKC", "VFR"},
        // Without a visibility no VFR is claimed; a low ceiling still decides.
        {"TAF EGLL 041100Z 0412/0518 24010KT SCT030", ""}, {"TAF XXXX 010000Z 0100/0124 BKN004", "LIFR"},
        {"TAF XXXX 010000Z 0100/0124 OVC020", "MVFR"},     {"TAF XXXX 010000Z 0100/0124 BKN040", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(flight_category(decode(c.groups).periods[0].conditions), c.category) << c.groups;
    }
}

// The TAF JSON's instants, in June 2023 and across the end of the year
// 9999, where the validity ends in the year 10000 (written +10000, after
// its start, not as a year 0000).
TEST(TafJson, InstantsAsRfc3339) {
    struct Case {
        const char* report;
        ReportReference reference;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"TAF EGLL 041100Z 0412/0518 24010KT 9999 SCT030", june_reference(), "\"valid_from_utc\":\"2023-06-04T12:00:00Z\"",
         "\"valid_to_utc\":\"2023-06-05T18:00:00Z\""},
        {"TAF KJFK 311100Z 3112/0118 31010KT P6SM SKC", ReportReference{253402257600, 0, 0},
         "\"valid_from_utc\":\"9999-12-31T12:00:00Z\"", "\"valid_to_utc\":\"+10000-01-01T18:00:00Z\""},
    };
    for (const Case& c : cases) {
        TafQuery query;
        query.reference = c.reference;
        std::string json;
        taf_json_report(json, c.report, query);
        EXPECT_NE(json.find(c.from), std::string::npos) << json;
        EXPECT_NE(json.find(c.to), std::string::npos) << json;
    }
}

}  // namespace
