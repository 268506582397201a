// Every report of the real corpus (data/metar/corpus.txt) decodes and prints
// in both unit modes, in process, so that the sanitizer build checks every
// path the corpus takes.  Runs where no "stations.txt" exists; the
// station-directory error lines go to /dev/null.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dcdmetar.hpp"
#include "main.hpp"
#include "prtdmetr.hpp"

namespace {

std::vector<std::string> read_corpus() {
    std::vector<std::string> reports;
    std::ifstream in(EPHEMIX_TEST_DATA_DIR "/metar/corpus.txt");
    for (std::string line; std::getline(in, line);) reports.push_back(line);
    return reports;
}

// Standard error sent to /dev/null for the lifetime of the object.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

template <std::size_t N>
bool terminated(const char (&field)[N]) {
    return std::memchr(field, '\0', N) != nullptr;
}

// What every decoded record must satisfy, whatever the report held.
std::string broken_invariant(const DecodedReport& r) {
    if (r.altimeter_inhg_present && r.altimeter_hpa_present) return "both altimeter flags";
    bool gap = false;
    for (const auto& wx : r.present_wx) {
        if (!terminated(wx)) return "present_wx not terminated";
        if (wx[0] == '\0') gap = true;
        else if (gap) return "gap in present_wx";
    }
    gap = false;
    for (const auto& c : r.cloud) {
        if (!terminated(c.cloud_type) || !terminated(c.other_cld_phenom)) return "cloud text not terminated";
        if (c.cloud_type[0] == '\0') gap = true;
        else if (gap) return "gap in cloud";
    }
    gap = false;
    for (const auto& g : r.rvr) {
        if (!terminated(g.runway_designator)) return "runway designator not terminated";
        if (g.runway_designator[0] == '\0') gap = true;
        else if (gap) return "gap in rvr";
    }
    if (!terminated(r.station_id) || !terminated(r.report_code_name) || !terminated(r.vsby_direction) ||
        !terminated(r.part_obscur_amt[0]) || !terminated(r.part_obscur_amt[1]))
        return "body text not terminated";
    return "";
}

TEST(Corpus, EveryReportDecodesAndPrintsInBothModes) {
    const std::vector<std::string> reports = read_corpus();
    ASSERT_GT(reports.size(), 49000u) << "data/metar/corpus.txt missing or short";
    const QuietStderr quiet;
    std::string text;
    std::size_t with_temperature = 0;
    for (const std::string& report : reports) {
        DecodedReport r;
        ASSERT_EQ(DcdMETAR(report.c_str(), r), 0) << report;
        ASSERT_EQ(broken_invariant(r), "") << report;
        if (is_set(r.temperature)) ++with_temperature;
        for (int mode : {0, 1}) {
            use_fahrenheit = mode;
            sprint_metar(text, r);
            ASSERT_EQ(text.compare(0, 45, "#******************************************#\n"), 0) << report;
            ASSERT_EQ(text.back(), '\n') << report;
            ASSERT_EQ(text.find('\0'), std::string::npos) << report;
            ASSERT_EQ(text.find("nan"), std::string::npos) << report;
            ASSERT_EQ(text.find("inf"), std::string::npos) << report;
        }
    }
    use_fahrenheit = 0;
    // Nearly every real report carries a temperature group the body decoder
    // must find.
    EXPECT_GT(with_temperature, reports.size() * 95 / 100);
}

}  // namespace
