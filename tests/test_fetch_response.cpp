// The weather service's raw answers read into reports (TAF continuation
// lines joined, stations not asked left out, bodies that are no list of
// reports refused), the station lists of the fetch options, and the cache's
// files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fetch_response.hpp"
#include "live_reports.hpp"
#include "report_cache.hpp"

namespace {

// One row of the answer table: the body is read for the stations listed, and the reports come back
// joined as "STATION|text" so that a whole answer compares as one vector; an empty problem means
// the answer must carry no problem text.
struct AnswerCase {
    const char* name;
    std::string body;
    std::vector<std::string> stations;
    std::vector<std::string> reports;  // "STATION|text", in the answer's order
    const char* problem;               // a word of the problem, or "" for none
};

// A TAF of one head line and 400 indented TEMPO lines; joined with single spaces it runs past ten
// thousand characters, which the "longer than the bound" case expects to be dropped while the LFPG
// report after it is still read.
const std::string LONG_TAF = [] {
    std::string t = "TAF EGLL 221658Z 2218/2324 16006KT 9999 BKN030\n";
    for (int i = 0; i < 400; ++i) t += "  TEMPO 2218/2222 7000 SHRA\n";
    return t;
}();

// The cases below fix the reading rules: a line starting with white space continues the report
// before it, joined with one space and trimmed; a blank line ends a report; only the first report
// of a station is kept; reports come in the answer's order, not the order asked (KJFK before
// EGLL); HTML, control bytes and non-ASCII bytes give a problem and no reports.
const AnswerCase ANSWER_CASES[] = {
    {"one METAR", "EGLL 221850Z AUTO 15006KT 9999 BKN027 15/13 Q1011\n", {"EGLL"},
     {"EGLL|EGLL 221850Z AUTO 15006KT 9999 BKN027 15/13 Q1011"}, ""},
    {"CRLF and no last line end", "METAR LFPG 221830Z CAVOK\r\nSPECI KJFK 221851Z 19011KT", {"LFPG", "KJFK"},
     {"LFPG|METAR LFPG 221830Z CAVOK", "KJFK|SPECI KJFK 221851Z 19011KT"}, ""},
    {"TAF over three lines", "TAF EGLL 221658Z 2218/2324 16006KT\n  PROB30 TEMPO 2218/2222 7000 SHRA\n\tBECMG  2300/2303 VRB03KT \n",
     {"EGLL"}, {"EGLL|TAF EGLL 221658Z 2218/2324 16006KT PROB30 TEMPO 2218/2222 7000 SHRA BECMG 2300/2303 VRB03KT"}, ""},
    {"two TAFs, AMD", "TAF AMD KJFK 221720Z 2218/2324 19012KT\n      FM230000 18008KT\nTAF EGLL 221658Z 2218/2324\n",
     {"EGLL", "KJFK"}, {"KJFK|TAF AMD KJFK 221720Z 2218/2324 19012KT FM230000 18008KT", "EGLL|TAF EGLL 221658Z 2218/2324"}, ""},
    {"the first report of a station kept", "EGLL 221850Z A\nEGLL 221820Z B\n", {"EGLL"}, {"EGLL|EGLL 221850Z A"}, ""},
    {"stations not asked left out", "EGLL 221850Z A\nLFPG 221830Z B\n", {"LFPG"}, {"LFPG|LFPG 221830Z B"}, ""},
    {"empty body", "", {"EGLL"}, {}, ""},
    {"blank lines only", "\n  \n\r\n", {"EGLL"}, {}, ""},
    {"a continuation line without a report", "   BECMG 2300/2303 VRB03KT\n", {"EGLL"}, {}, ""},
    {"a blank line ends a report", "TAF EGLL 221658Z\n\n  BECMG 2300/2303\n", {"EGLL"}, {"EGLL|TAF EGLL 221658Z"}, ""},
    {"a report longer than the bound", LONG_TAF + "LFPG 221830Z B\n", {"EGLL", "LFPG"}, {"LFPG|LFPG 221830Z B"}, ""},
    {"HTML page", "\n  <!DOCTYPE html><html><body>EGLL 221850Z</body></html>", {"EGLL"}, {}, "HTML"},
    {"NUL byte", std::string("EGLL 221850Z\0 A\n", 16), {"EGLL"}, {}, "control byte"},
    {"escape byte", "EGLL 221850Z \x1b[31m\n", {"EGLL"}, {}, "control byte"},
    {"byte outside ASCII", "EGLL 221850Z \xc3\xa9\n", {"EGLL"}, {}, "outside ASCII"},
};

TEST(FetchResponse, AnswersAsReports) {
    for (const AnswerCase& c : ANSWER_CASES) {
        const ServiceAnswer answer = read_service_answer(c.body, c.stations);
        std::vector<std::string> got;
        for (const FetchedReport& r : answer.reports) got.push_back(r.station + "|" + r.text);
        EXPECT_EQ(got, c.reports) << c.name;
        // The problem is matched by a word it contains, so its wording can change around that
        // word.
        if (*c.problem == '\0') {
            EXPECT_EQ(answer.problem, "") << c.name;
        } else {
            EXPECT_NE(answer.problem.find(c.problem), std::string::npos) << c.name << ": " << answer.problem;
        }
    }
}

// Every prefix of an answer, and every byte replaced by a few odd ones,
// reads without fault and gives only reports of the stations asked.
TEST(FetchResponse, CutAndAlteredAnswers) {
    const std::string body =
        "TAF EGLL 221658Z 2218/2324 16006KT\n  PROB30 TEMPO 2218/2222 7000 SHRA\nTAF KJFK 221720Z 2218/2324\r\n";
    const std::vector<std::string> stations{"EGLL", "KJFK"};
    // Each prefix of the body, from empty to whole, with the byte halfway into it replaced; the
    // whole body (n equal to its size) is read unaltered.
    for (std::size_t n = 0; n <= body.size(); ++n) {
        for (const char odd : {'\0', '\n', ' ', '<', '\x7f', '\xff'}) {
            std::string text = body.substr(0, n);
            if (n < body.size()) text[n / 2] = odd;
            const ServiceAnswer answer = read_service_answer(text, stations);
            for (const FetchedReport& r : answer.reports) {
                EXPECT_TRUE(r.station == "EGLL" || r.station == "KJFK") << text;
                // A report may be cut or dropped but never longer than MAX_FETCHED_REPORT, and
                // never holds a line break, whatever the bytes.
                EXPECT_LE(r.text.size(), MAX_FETCHED_REPORT);
                EXPECT_EQ(r.text.find('\n'), std::string::npos);
            }
        }
    }
}

TEST(FetchResponse, StationLists) {
    std::string why;
    // Names are upper-cased, a repeat of a name already taken is dropped and the first order kept,
    // and three characters are enough.
    EXPECT_EQ(station_list("egll,LFPG,EGLL,k12", why), (std::vector<std::string>{"EGLL", "LFPG", "K12"}));
    const struct {
        const char* list;
        const char* why;
    } bad[] = {
        {"", "no station"},           {"EGLL,", "empty station"},  {",EGLL", "empty station"},
        {"EG", "\"EG\" is no station"}, {"EGLLX", "\"EGLLX\""},     {"EG-L", "\"EG-L\""},
        {"EGLL LFPG", "\"EGLL LFPG\""}, {"EGL\xc3\xa9", "is no station"},
    };
    // A refused list gives an empty vector, and why names the fault, quoting the bad name where
    // there is one.
    for (const auto& b : bad) {
        why.clear();
        EXPECT_TRUE(station_list(b.list, why).empty()) << b.list;
        EXPECT_NE(why.find(b.why), std::string::npos) << b.list << ": " << why;
    }
    std::string many;
    // Builds "K100,K101,...,K120": 21 names, one over the limit of 20.
    for (int i = 0; i < 21; ++i) many += (i ? ",K" : "K") + std::to_string(100 + i);
    EXPECT_TRUE(station_list(many, why).empty());
    EXPECT_NE(why.find("more than 20"), std::string::npos);
}

// A bare number is seconds and an "m" suffix minutes (10m is 600); any other form, a sign, a
// fraction or a number too large gives -1.
TEST(FetchResponse, MaxAge) {
    EXPECT_EQ(parse_max_age("0"), 0);
    EXPECT_EQ(parse_max_age("300"), 300);
    EXPECT_EQ(parse_max_age("10m"), 600);
    for (const char* bad : {"", "m", "-5", "5s", "1.5", "99999999"}) EXPECT_EQ(parse_max_age(bad), -1) << bad;
}

class ReportCache : public ::testing::Test {
protected:
    // mkdtemp fills the X's in place, hence the writable array; XDG_CACHE_HOME then points every
    // cache call of the test into this fresh directory.
    void SetUp() override {
        char name[] = "/tmp/ephemix-cache-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root_ = name;
        setenv("XDG_CACHE_HOME", name, 1);
    }
    // Unset first, so that no later test finds the variable pointing at the removed tree.
    void TearDown() override {
        unsetenv("XDG_CACHE_HOME");
        std::filesystem::remove_all(root_);
    }
    std::string root_;
};

TEST_F(ReportCache, EntriesAndRetryAfter) {
    // Made with its parent when missing.
    setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
    const std::string dir = cache_directory();
    ASSERT_EQ(dir, root_ + "/cache/ephemix");
    EXPECT_FALSE(read_cache_entry(dir, "metar", "EGLL"));
    // The fields are requested time, fetched time, source and report, in the order the checks
    // below read them back.
    const CacheEntry entry{1766002200, 1766002100, "https://example.invalid/metar?ids=EGLL&format=raw",
                           "EGLL 171650Z AUTO 22012KT 9999 BKN035 12/08 Q1011"};
    ASSERT_TRUE(write_cache_entry(dir, "metar", "EGLL", entry));
    const std::optional<CacheEntry> back = read_cache_entry(dir, "metar", "EGLL");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->requested, entry.requested);
    EXPECT_EQ(back->fetched, entry.fetched);
    EXPECT_EQ(back->source, entry.source);
    EXPECT_EQ(back->report, entry.report);
    EXPECT_FALSE(read_cache_entry(dir, "taf", "EGLL"));
    // The written entry is the directory's first file, named kind-station, so no temporary file is
    // left beside it.
    EXPECT_EQ(std::filesystem::directory_iterator(dir)->path().filename(), "metar-EGLL");  // no temporary file

    // A file that is not whole, or not ours, is no entry.
    for (const char* text : {"", "ephemix-cache 1\n", "ephemix-cache 2\nrequested 5\n",
                             "ephemix-cache 1\nrequested 5x\n", "ephemix-cache 1\nrequested 5\nreport EGLL 1\n"}) {
        // Each text is written over the same file; an empty one, a header alone, another version
        // number, a requested time that is not a number, and a report line without the rest must
        // all read as no entry.
        std::ofstream(dir + "/metar-LFPG") << text;
        EXPECT_FALSE(read_cache_entry(dir, "metar", "LFPG")) << text;
    }

    // Retry times are kept per service address; an address with none recorded reads as 0.
    EXPECT_EQ(read_retry_after(dir, "https://a.invalid"), 0);
    ASSERT_TRUE(write_retry_after(dir, "https://a.invalid", 1766002320));
    EXPECT_EQ(read_retry_after(dir, "https://a.invalid"), 1766002320);
    EXPECT_EQ(read_retry_after(dir, "https://b.invalid"), 0);  // another service's
}

}  // namespace
