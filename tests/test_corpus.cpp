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
#include <map>
#include <string>
#include <vector>

#include "dcdmetar.hpp"
#include "main.hpp"
#include "metar_batch.hpp"
#include "prtdmetr.hpp"
#include "station_name.hpp"
#include "text_digest.hpp"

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

// The reports of the corpus whose text was mended (see the test below).
constexpr std::size_t WIND_REPORTS = 1471;
// One report of a visibility of the wider scale (LSGS, "4700 RA BR BKN///")
// counts later among those of a layer for a partial obscuration.
constexpr std::size_t VISIBILITY_REPORTS = 198;
constexpr std::size_t BOTH_REPORTS = 51;

// The digests of both text outputs of every corpus report, as the program
// printed them before it decoded international groups
// (tests/fixtures/corpus_text_digests.txt, written by tools/text_digests).
std::vector<std::pair<std::uint32_t, std::uint32_t>> read_digests() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> digests;
    std::ifstream in(EPHEMIX_TEST_FIXTURE_DIR "/corpus_text_digests.txt");
    for (std::string line; std::getline(in, line);) {
        char* end = nullptr;
        const auto metar = static_cast<std::uint32_t>(std::strtoul(line.c_str(), &end, 16));
        const auto metarwx = static_cast<std::uint32_t>(std::strtoul(end, nullptr, 16));
        digests.emplace_back(metar, metarwx);
    }
    return digests;
}

// The kinds of the later changes to the texts: the lines of the corpus
// whose text changed, each with its kind (tests/fixtures/corpus_text_mended.txt).
std::map<std::size_t, std::string> read_mended() {
    std::map<std::size_t, std::string> mended;
    std::ifstream in(EPHEMIX_TEST_FIXTURE_DIR "/corpus_text_mended.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        mended[std::stoul(line.substr(0, space))] = line.substr(space + 1);
    }
    return mended;
}

// The metric visibilities the decoder took before it took the whole
// international scale: 50 to 500 metres by 50, 500 to 3000 by 100, 3000
// to 9999 by 500, and 9999.
bool on_earlier_scale(float metres) {
    const int v = static_cast<int>(metres);
    return (v >= 50 && v <= 500 && v % 50 == 0) || (v >= 500 && v <= 3000 && v % 100 == 0) ||
           (v >= 3000 && v <= 9999 && v % 500 == 0) || v == 9999;
}

// Every report prints in both unit modes what it printed before the decoder
// took international groups, byte for byte, except those whose text was
// mended: a wind in metres per second or kilometres per hour (shown in knots
// and miles per hour, where it was left out), and a metric visibility on the
// international scale that the earlier scale lacked (3400, 0550, 0000...).
// The counts of each are pinned: a change that alters them says why here.
// Later, the texts changed where they showed a plainly wrong value, in the
// lines listed with their kind (read_mended): a wind, cloud height,
// temperature or altimeter setting outside its range is no longer shown
// (21 reports); "FEW000", "BKN///"... after weather outside North America
// is a layer, not a partial obscuration (16); a layer after the sky
// condition is shown (11); a visibility glued to weather ("7000-RA",
// "1800HZ") is not read (3).
constexpr std::size_t RANGE_REPORTS = 21;
constexpr std::size_t OBSCURATION_REPORTS = 16;
constexpr std::size_t LAYER_REPORTS = 11;
constexpr std::size_t GLUED_REPORTS = 3;
TEST(Corpus, TextOutputsAsBeforeExceptMendedWindAndVisibility) {
    const std::vector<std::string> reports = read_corpus();
    const auto digests = read_digests();
    ASSERT_EQ(digests.size(), reports.size()) << "tests/fixtures/corpus_text_digests.txt";
    setenv("EPHEMIX_STATIONS", NO_STATION_DIRECTORY, 1);
    forget_station_directory();
    const QuietStderr quiet;
    tell_missing_directory_once();
    std::string text;
    std::size_t wind = 0;
    std::size_t visibility = 0;
    std::size_t both = 0;
    std::size_t unexplained = 0;
    const std::map<std::size_t, std::string> mended = read_mended();
    std::map<std::string, std::size_t> later;
    DecodedReport r;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        bool differs = false;
        for (int mode : {0, 1}) {
            use_fahrenheit = mode;
            text.clear();
            metar_text_report(text, reports[i]);
            const std::uint32_t before = mode == 0 ? digests[i].first : digests[i].second;
            differs = differs || fnv1a32(text) != before;
        }
        if (!differs) continue;
        if (const auto m = mended.find(i + 1); m != mended.end()) {
            ++later[m->second];
            continue;
        }
        ASSERT_EQ(DcdMETAR(reports[i].c_str(), r), 0);
        const SpeedUnit unit = r.conditions.wind.unit;
        const bool mended_wind = unit == SpeedUnit::MetresPerSecond || unit == SpeedUnit::KilometresPerHour;
        const bool mended_visibility = is_set(r.prevail_vsby_m) && !on_earlier_scale(r.prevail_vsby_m);
        if (mended_wind && mended_visibility) {
            ++both;
        } else if (mended_wind) {
            ++wind;
        } else if (mended_visibility) {
            ++visibility;
        } else if (++unexplained <= 10) {
            ADD_FAILURE() << "line " << i + 1 << " prints otherwise: " << reports[i];
        }
    }
    use_fahrenheit = 0;
    std::printf("reports printed otherwise: %zu with a wind in MPS or KMH, %zu with a visibility of the wider "
                "scale, %zu with both\n",
                wind, visibility, both);
    EXPECT_EQ(unexplained, 0u);
    EXPECT_EQ(wind, WIND_REPORTS);
    EXPECT_EQ(visibility, VISIBILITY_REPORTS);
    EXPECT_EQ(both, BOTH_REPORTS);
    std::printf("reports printed otherwise later: %zu a value out of range, %zu a layer for a partial obscuration, "
                "%zu a layer after the sky condition, %zu a visibility glued to weather\n",
                later["range"], later["obscuration"], later["layer"], later["glued"]);
    EXPECT_EQ(later["range"], RANGE_REPORTS);
    EXPECT_EQ(later["obscuration"], OBSCURATION_REPORTS);
    EXPECT_EQ(later["layer"], LAYER_REPORTS);
    EXPECT_EQ(later["glued"], GLUED_REPORTS);
    EXPECT_EQ(later.size(), 4u);
}

}  // namespace
