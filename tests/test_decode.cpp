// The tokenizer and the body decode driver: group order, resynchronisation,
// repeats, return numbers and the hand-over to the remarks decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dcdmetar.hpp"
#include "metar_json.hpp"
#include "prtdmetr.hpp"

namespace {

std::vector<std::string> tokens_of(char** list) {
    std::vector<std::string> out;
    if (list == nullptr) return out;
    for (char** t = list; *t != nullptr; ++t) out.emplace_back(*t);
    freeTokens(list);
    return out;
}

std::vector<std::string> split(const char* text, const char* separators = " ") {
    return tokens_of(SaveTokenString(text, separators));
}

// The report's separators, by each form of the split: sixteen bytes at a
// time and a byte at a time.
using Split = char** (*)(const char*);
const Split REPORT_SPLITS[] = {split_white_space_blocks, split_white_space_bytes};

TEST(Tokenizer, SplitsAtSpacesOnly) {
    EXPECT_EQ(split("KPIT 1935Z"), (std::vector<std::string>{"KPIT", "1935Z"}));
    EXPECT_EQ(split("  KPIT   1935Z  "), (std::vector<std::string>{"KPIT", "1935Z"}));
    EXPECT_EQ(split("KPIT\t1935Z\nRMK"), (std::vector<std::string>{"KPIT\t1935Z\nRMK"}));
    EXPECT_EQ(split("X"), (std::vector<std::string>{"X"}));
    EXPECT_TRUE(split("").empty());
    EXPECT_TRUE(split("     ").empty());
    EXPECT_EQ(SaveTokenString("   ", " "), nullptr);
    EXPECT_EQ(SaveTokenString(nullptr, " "), nullptr);
}

// The decoder's separators: every ASCII white-space character, alone or in
// runs; other control characters and bytes above 127 stay inside tokens.
// SaveTokenString and each of its two forms.
TEST(Tokenizer, ReportSeparatorsAreAsciiWhiteSpace) {
    using Tokens = std::vector<std::string>;
    const Split save = [](const char* text) { return SaveTokenString(text, METAR_SEPARATORS); };
    for (const Split report_split : {save, REPORT_SPLITS[0], REPORT_SPLITS[1]}) {
        for (const char c : std::string(" \t\n\r\v\f")) {
            SCOPED_TRACE(static_cast<int>(c));
            const std::string text = std::string(1, c) + "KPIT" + c + "1935Z" + c + c + "RMK" + c;
            EXPECT_EQ(tokens_of(report_split(text.c_str())), (Tokens{"KPIT", "1935Z", "RMK"}));
        }
        EXPECT_EQ(tokens_of(report_split("KPIT\r\n1935Z \t\v\fRMK")), (Tokens{"KPIT", "1935Z", "RMK"}));
        EXPECT_EQ(tokens_of(report_split("K\x1b" "PIT\x85 A\xa0" "B\b")), (Tokens{"K\x1b" "PIT\x85", "A\xa0" "B\b"}));
        EXPECT_EQ(report_split("\t\n\r\v\f "), nullptr);
        EXPECT_EQ(report_split(""), nullptr);
        EXPECT_EQ(report_split(nullptr), nullptr);
    }
    // is_metar_separator: the same characters, and the NUL that ends a text.
    for (int c = -128; c < 128; ++c) {
        const char ch = static_cast<char>(c);
        EXPECT_EQ(is_metar_separator(ch), ch == '\0' || std::strchr(METAR_SEPARATORS, ch) != nullptr) << c;
    }
}

// Texts of every length up to 50 with a separator (or a byte next to one in
// value) at one position and a second run of separators further on: the
// tokens of both forms of the split are those of a plain split, wherever
// the separators fall against the blocks the tokenizer reads.
TEST(Tokenizer, ReportSeparatorsAnywhereInLongTexts) {
    const auto reference = [](const std::string& text) {
        std::vector<std::string> out;
        std::string token;
        for (const char c : text) {
            if (std::strchr(METAR_SEPARATORS, c) == nullptr) {
                token += c;
            } else if (!token.empty()) {
                out.push_back(token);
                token.clear();
            }
        }
        if (!token.empty()) out.push_back(token);
        return out;
    };
    for (const char c : std::string(" \t\n\v\f\r\x08\x0e\x1f!\xa0")) {
        for (std::size_t size = 1; size <= 50; ++size) {
            for (std::size_t at = 0; at < size; ++at) {
                std::string text(size, 'A');
                for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('A' + i % 26);
                text[at] = c;
                if (at + 3 < size) text.replace(at + 2, 2, " \r");
                SCOPED_TRACE(testing::Message() << static_cast<int>(c) << " " << size << " " << at);
                for (const Split report_split : REPORT_SPLITS) {
                    EXPECT_EQ(tokens_of(report_split(text.c_str())), reference(text));
                }
            }
        }
    }
}

TEST(Tokenizer, ListGrowsWithTheText) {
    // Far more than 499 tokens and 199 characters: every token is kept.
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "T" + std::to_string(i) + " ";
    const auto tokens = split(text.c_str());
    ASSERT_EQ(tokens.size(), 2000u);
    EXPECT_EQ(tokens.front(), "T0");
    EXPECT_EQ(tokens.back(), "T1999");
}

TEST(Tokenizer, CallerTextIsNotChanged) {
    const std::string original = "METAR  KLVK 141853Z";
    std::string text = original;
    DecodedReport r;
    EXPECT_EQ(DcdMETAR(text.c_str(), r), 0);
    EXPECT_EQ(text, original);
}

TEST(ResetMETARGroup, ResumesAfterTheLastGroup) {
    EXPECT_EQ(ResetMETARGroup(99, 99), 99);
    EXPECT_EQ(ResetMETARGroup(99, 8), 9);
    EXPECT_EQ(ResetMETARGroup(99, 17), 18);
    EXPECT_EQ(ResetMETARGroup(4, 99), 100);
}

std::string wx(const DecodedReport& r) {
    std::string s;
    for (const auto& e : r.present_wx) {
        if (e[0] == '\0') break;
        s += std::string(s.empty() ? "" : ",") + e;
    }
    return s;
}

TEST(DcdMETAR, ReturnNumbers) {
    DecodedReport r;
    set_text(r.station_id, "XXXX");
    EXPECT_EQ(DcdMETAR(nullptr, r), 8);
    EXPECT_STREQ(r.station_id, "XXXX");  // a null text leaves the record alone

    EXPECT_EQ(DcdMETAR("1935Z KPIT 28/09", r), 12);  // time where the station is due
    EXPECT_STREQ(r.station_id, "");
    EXPECT_EQ(DcdMETAR("METAR 1935Z", r), 12);
    EXPECT_STREQ(r.report_code_name, "METAR");  // what was decoded before stays
    EXPECT_EQ(DcdMETAR("metar KPIT", r), 12);   // lower case: tested as the station
    EXPECT_EQ(DcdMETAR("1935Z\tKPIT", r), 12);  // a tab separates tokens like a space

    EXPECT_EQ(DcdMETAR("   ", r), 0);  // no token: record at its defaults
    EXPECT_STREQ(r.report_code_name, "");
    EXPECT_EQ(DcdMETAR("", r), 0);
    EXPECT_EQ(DcdMETAR("RMK AO2", r), 0);  // no body, no station needed
    EXPECT_STREQ(r.station_id, "");
}

// A report whose spaces are other white space (or NULs, which a line read
// from a file can hold) decodes and prints as the report with spaces, in
// both unit modes: a line break inside the text can neither split a value
// line nor start a line of its own, and a NUL does not end the text.
TEST(DcdMETAR, AnyWhiteSpaceSeparatesLikeASpace) {
    const std::string spaced = "METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094";
    for (const int mode : {0, 1}) {
        use_fahrenheit = mode;
        DecodedReport want;
        ASSERT_EQ(DcdMETAR(spaced.c_str(), want), 0);
        std::string want_text;
        sprint_metar(want_text, want);
        for (const char c : std::string("\t\n\r\v\f\0", 6)) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", character " << static_cast<int>(c));
            std::string text = spaced;
            std::replace(text.begin(), text.end(), ' ', c);
            DecodedReport r;
            ASSERT_EQ(DcdMETAR(std::string_view(text), r), 0);
            std::string got;
            sprint_metar(got, r);
            EXPECT_EQ(got, want_text);
        }
    }
    use_fahrenheit = 0;
}

// Every field of a record, as the JSON object shows them (without an input
// text or a station).
std::string everything_of(const DecodedReport& r) {
    JsonBuffer out;
    metar_json(out, "", 0, r, std::string_view());
    return std::string(out.GetString(), out.GetSize());
}

// A NUL at any position of a real report (data/metar/corpus.txt), against
// the sixteen-byte blocks of the tokenizer, gives the record of a space
// there; the text form of the decoder ends at it.
TEST(DcdMETAR, NulAnywhereSeparatesLikeASpace) {
    const std::string report =
        "KBPI 222353Z AUTO 36010KT 10SM SCT028 OVC035 03/01 A2950 RMK AO2 PK WND 33039/2304 WSHFT 2251 "
        "SLP945 P0001 60001 T00280006 10117 20017 53007";
    for (std::size_t at = 0; at < report.size(); ++at) {
        SCOPED_TRACE(at);
        std::string with_nul = report;
        with_nul[at] = '\0';
        std::string with_space = report;
        with_space[at] = ' ';
        DecodedReport want;
        DecodedReport got;
        const int want_rc = DcdMETAR(with_space.c_str(), want);
        ASSERT_EQ(DcdMETAR(std::string_view(with_nul), got), want_rc);
        EXPECT_EQ(everything_of(got), everything_of(want));
        ASSERT_EQ(DcdMETAR(with_nul.c_str(), got), DcdMETAR(report.substr(0, at).c_str(), want));
        EXPECT_EQ(everything_of(got), everything_of(want));
    }
}

TEST(DcdMETAR, WholeReport) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094", r), 0);
    EXPECT_STREQ(r.report_code_name, "METAR");
    EXPECT_STREQ(r.station_id, "KLVK");
    EXPECT_EQ(r.ob_date, 14);
    EXPECT_EQ(r.ob_hour, 18);
    EXPECT_EQ(r.ob_minute, 53);
    EXPECT_EQ(r.wind_dir, 300);
    EXPECT_EQ(r.wind_speed, 9);
    EXPECT_FLOAT_EQ(r.prevail_vsby_sm, 10.0f);
    EXPECT_STREQ(r.cloud[0].cloud_type, "CLR");
    EXPECT_EQ(r.temperature, 28);
    EXPECT_EQ(r.dewpoint, 9);
    EXPECT_EQ(r.altimeter_inhg_present, 1);
    EXPECT_DOUBLE_EQ(r.altimeter_inhg, 29.96);
}

TEST(DcdMETAR, RichBody) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("SPECI KPIT 091955Z COR 22015G25KT 180V250 1 3/4SM R22L/2700FT R04/M0600V1000FT "
                       "TSRA -DZ FG +SNPE FEW/// SCT005 BKN010 OVC250CB M18/M16 Q1013",
                       r),
              0);
    EXPECT_EQ(r.corrected_report, 1);
    EXPECT_EQ(r.wind_gust, 25);
    EXPECT_EQ(r.min_wind_dir, 180);
    EXPECT_EQ(r.max_wind_dir, 250);
    EXPECT_FLOAT_EQ(r.prevail_vsby_sm, 1.75f);
    EXPECT_STREQ(r.rvr[0].runway_designator, "22L");
    EXPECT_STREQ(r.rvr[1].runway_designator, "04");
    EXPECT_EQ(r.rvr[1].below_min, 1);
    EXPECT_EQ(wx(r), "TSRA,-DZ,FG,+SN,PE");
    EXPECT_STREQ(r.part_obscur_amt[0], "FEW///");
    EXPECT_STREQ(r.cloud[2].cloud_type, "OVC");
    EXPECT_STREQ(r.cloud[2].other_cld_phenom, "CB");
    EXPECT_EQ(r.temperature, -18);
    EXPECT_EQ(r.dewpoint, -16);
    EXPECT_EQ(r.altimeter_hpa, 1013);
    EXPECT_EQ(r.altimeter_inhg_present, 0);
}

TEST(DcdMETAR, UnknownTokenIsSkippedAndMatchingResumes) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("KPIT 1935Z 22015KT XYZ 10SM 28/09", r), 0);
    EXPECT_FLOAT_EQ(r.prevail_vsby_sm, 10.0f);
    EXPECT_EQ(r.temperature, 28);
    // A wind in metres per second is the wind group (the knots fields in
    // whole knots); the visibility follows.
    ASSERT_EQ(DcdMETAR("UUEE 181200Z 27005MPS 9999 BKN020 M02/M05 Q1020", r), 0);
    EXPECT_EQ(r.wind_speed, 10);
    EXPECT_EQ(r.conditions.wind.speed, 5);
    EXPECT_EQ(r.conditions.wind.unit, SpeedUnit::MetresPerSecond);
    EXPECT_FLOAT_EQ(r.prevail_vsby_m, 9999.0f);
    EXPECT_EQ(r.cloud[0].cloud_hgt_ft, 2000);
}

TEST(DcdMETAR, GroupAfterALaterGroupIsLost) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("KPIT 1935Z 22015KT 28/09 10SM A2992", r), 0);
    EXPECT_EQ(r.temperature, 28);
    EXPECT_FALSE(is_set(r.prevail_vsby_sm));
    EXPECT_EQ(r.altimeter_inhg_present, 1);
    // After the altimeter every body token is skipped: one presence flag only.
    ASSERT_EQ(DcdMETAR("KPIT Q1013 A2992 28/09", r), 0);
    EXPECT_EQ(r.altimeter_hpa_present, 1);
    EXPECT_EQ(r.altimeter_inhg_present, 0);
    EXPECT_FALSE(is_set(r.temperature));
}

TEST(DcdMETAR, NilAndCorOnlyWhereDue) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("KABE 281900Z NIL", r), 0);
    EXPECT_EQ(r.nil_report, 1);
    ASSERT_EQ(DcdMETAR("METAR KPIT NIL", r), 0);
    EXPECT_EQ(r.nil_report, 1);
    ASSERT_EQ(DcdMETAR("KPIT 1935Z AUTO NIL", r), 0);  // NIL after AUTO: skipped
    EXPECT_EQ(r.nil_report, 0);
    ASSERT_EQ(DcdMETAR("KCLE COR 091657Z", r), 0);
    EXPECT_EQ(r.corrected_report, 1);
    EXPECT_EQ(r.ob_hour, 16);
    ASSERT_EQ(DcdMETAR("KCLE 091657Z AUTO COR 35021KT", r), 0);
    EXPECT_EQ(r.corrected_report, 1);
    EXPECT_EQ(r.auto_report, 1);
    ASSERT_EQ(DcdMETAR("KCLE 091657Z 35021KT COR", r), 0);
    EXPECT_EQ(r.corrected_report, 0);
}

TEST(DcdMETAR, TwelveRunwayRangesAtMost) {
    std::string text = "KPIT 1935Z";
    for (int i = 1; i <= 13; ++i) text += " R" + std::to_string(10 + i) + "/1" + std::to_string(10 + i) + "0FT";
    text += " -RA";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    EXPECT_STREQ(r.rvr[11].runway_designator, "22");
    EXPECT_EQ(r.rvr[11].vis_range, 1220);
    // The thirteenth is offered to the following groups and skipped; the
    // decoder resumes after the runway group and decodes the weather.
    EXPECT_EQ(wx(r), "-RA");
}

TEST(DcdMETAR, PresentWeatherCountContinuesAfterASkippedToken) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("KPIT 1935Z +SNPEXX -RA", r), 0);
    EXPECT_EQ(wx(r), "+SN,PE,-RA");  // nothing stored is overwritten
    ASSERT_EQ(DcdMETAR("KPIT 1935Z RARARARARARAXX SNSNSNSNSN BR", r), 0);
    EXPECT_EQ(wx(r), "RA,RA,RA,RA,RA,RA,SN,SN,SN,SN");  // ten at most
}

TEST(DcdMETAR, PartialObscurationOnlyAfterWeather) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("KPIT 1935Z -RA BR FEW/// SCT000 BKN010", r), 0);
    EXPECT_STREQ(r.part_obscur_amt[0], "FEW///");
    EXPECT_STREQ(r.part_obscur_amt[1], "SCT000");
    EXPECT_EQ(r.cloud[0].cloud_hgt_ft, 1000);
    ASSERT_EQ(DcdMETAR("KPIT 1935Z FEW/// BKN010", r), 0);
    EXPECT_STREQ(r.part_obscur_amt[0], "");
    EXPECT_EQ(r.cloud[0].cloud_hgt_ft, 1000);
    // A first weather token that stores ten phenomena moves on to the sky
    // condition directly.
    ASSERT_EQ(DcdMETAR("KPIT 1935Z RARARARARARARARARARA FEW/// BKN010", r), 0);
    EXPECT_STREQ(r.part_obscur_amt[0], "");
    EXPECT_EQ(r.cloud[0].cloud_hgt_ft, 1000);
}

TEST(DcdMETAR, MissingWeatherAndTemperatureSlashesAreSkipped) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("EGXX 121150Z AUTO 24006KT //// // BKN010 07/03 Q1014", r), 0);
    EXPECT_EQ(r.cloud[0].cloud_hgt_ft, 1000);
    EXPECT_EQ(r.temperature, 7);
    EXPECT_EQ(r.dewpoint, 3);
    EXPECT_EQ(r.altimeter_hpa, 1014);
    ASSERT_EQ(DcdMETAR("EGXX 121150Z AUTO 24006KT 9999 // NCD M/M 07/03 Q1014", r), 0);
    EXPECT_EQ(r.temperature, 7);
    EXPECT_EQ(r.dewpoint, 3);
}

TEST(DcdMETAR, BodyEndsAtTheWholeTokenRMK) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("KPIT 1935Z RMK 28/09", r), 0);
    EXPECT_FALSE(is_set(r.temperature));
    ASSERT_EQ(DcdMETAR("KPIT 1935Z RMKX 28/09", r), 0);
    EXPECT_EQ(r.temperature, 28);
}

TEST(DcdMETAR, RecordIsResetForEveryReport) {
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("METAR KPIT 091955Z 22015G25KT 3SM -RA BKN010 18/16 A2992", r), 0);
    ASSERT_EQ(DcdMETAR("KLVK", r), 0);
    DecodedReport expected{};
    set_text(expected.station_id, "KLVK");
    std::string got_text;
    std::string expected_text;
    sprint_metar(got_text, r);
    sprint_metar(expected_text, expected);
    EXPECT_EQ(got_text, expected_text);
    EXPECT_FALSE(is_set(r.wind_speed));
    EXPECT_FALSE(is_set(r.present_wx[0]));
    EXPECT_EQ(r.altimeter_inhg_present, 0);
}

// The reset copies a record only up to its lists and empties those by their
// counts (InitDcdMETAR), so a report must decode the same into a record that
// held another report as into a fresh one.  Over the corpus, each report
// decoded after the one before it (as a file is decoded: one record for all)
// prints, as JSON and as text in both unit modes, what it prints decoded
// into a fresh record (every pair in the native build, every tenth in the
// others: EPHEMIX_CORPUS_STRIDE).
TEST(InitDcdMETAR, ReportAfterAnotherAsIntoAFreshRecord) {
    std::vector<std::string> reports;
    std::ifstream in(EPHEMIX_TEST_DATA_DIR "/metar/corpus.txt");
    for (std::string line; std::getline(in, line);) reports.push_back(line);
    ASSERT_GT(reports.size(), 49000u) << "data/metar/corpus.txt missing or short";
    const auto reused = std::make_unique<DecodedReport>();
    std::string got;
    std::string expected;
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 1 < reports.size(); i += EPHEMIX_CORPUS_STRIDE) {
        const std::string& b = reports[i + 1];
        ASSERT_EQ(DcdMETAR(reports[i].c_str(), *reused), 0);
        ASSERT_EQ(DcdMETAR(b.c_str(), *reused), 0);
        const auto fresh = std::make_unique<DecodedReport>();
        ASSERT_EQ(DcdMETAR(b.c_str(), *fresh), 0);
        bool same = everything_of(*reused) == everything_of(*fresh);
        for (const int mode : {0, 1}) {
            use_fahrenheit = mode;
            sprint_metar(got, *reused);
            sprint_metar(expected, *fresh);
            same = same && got == expected;
        }
        use_fahrenheit = 0;
        if (!same && ++differ <= 5) ADD_FAILURE() << "after line " << i + 1 << ": " << b;
    }
    EXPECT_EQ(differ, 0u);
}

TEST(DcdMETAR, LongReportDecodedWhole) {
    std::string text = "KPIT 1935Z";
    for (int i = 0; i < 700; ++i) text += " XX";
    text += " 28/09";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    EXPECT_EQ(r.temperature, 28);
}

TEST(InitDcdMETAR, EveryFieldAtItsDefault) {
    DecodedReport r;
    std::memset(static_cast<void*>(&r), 0x5A, sizeof r);
    InitDcdMETAR(r);
    EXPECT_EQ(r.ob_hour, UNSET_INT);
    EXPECT_EQ(r.hail_size, UNSET_FLOAT);
    EXPECT_EQ(r.altimeter_inhg, 2147483647.0);
    EXPECT_EQ(r.cloud_low, '\0');
    EXPECT_EQ(r.rvr[11].min_vis_range, UNSET_INT);
    EXPECT_EQ(r.recent_wx[2].end_minute, UNSET_INT);
    EXPECT_EQ(r.dvr.vis_range, UNSET_INT);
    EXPECT_EQ(r.cloud[5].cloud_hgt_ft, UNSET_INT);
    EXPECT_EQ(r.sfc_obscuration[5][9], '\0');
    EXPECT_EQ(r.wind_dir_var, 0);
    EXPECT_EQ(r.ltg_within_5_10, 0);
}

TEST(SetText, CutsToCapacityAndTerminates) {
    char field[5];
    std::memset(field, 'x', sizeof field);
    set_text(field, "ABCDEFG");
    EXPECT_STREQ(field, "ABCD");
    set_text(field, "AB");
    EXPECT_EQ(std::string(field, sizeof field), std::string("AB\0\0\0", 5));
    set_text(field, "");
    EXPECT_FALSE(is_set(field));
}

}  // namespace
