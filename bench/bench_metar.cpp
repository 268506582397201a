// Decode + format throughput over the real corpus (data/metar/corpus.txt),
// with the report printer as shipped (append_format, the printf subset) and,
// side by side, the same printer through the C library's vsnprintf.
//
// Runs in a fresh empty directory, so no station directory is found (the
// not-found station block), with standard error sent to /dev/null so that
// the station-directory error lines do not flood the output.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dcdmetar.hpp"
#include "common.hpp"
#include "prtdmetr.hpp"

// The printer of prtdmetr.cpp compiled once more with append_format replaced
// by appendf (every line through vsnprintf); see bench/CMakeLists.txt.
void sprint_metar_vsnprintf(std::string& text, const DecodedReport& record);

namespace {

const std::vector<std::string>& corpus() {
    static const std::vector<std::string> reports = [] {
        std::vector<std::string> out;
        std::ifstream in(EPHEMIX_BENCH_DATA_DIR "/metar/corpus.txt");
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }();
    return reports;
}

// Moves into an empty scratch directory and silences standard error, once.
void without_station_directory() {
    static const bool done = [] {
        char dir[] = "/tmp/ephemix-bench-XXXXXX";
        if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::perror("bench: scratch directory");
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
        return true;
    }();
    (void)done;
}

// state.range(0): the unit mode (use_fahrenheit), 0 report units, 1 panel.
// state.range(1): the printer, 0 as shipped, 1 through vsnprintf.
void BM_DecodeAndFormatCorpus(benchmark::State& state) {
    without_station_directory();
    const auto& reports = corpus();
    if (reports.empty()) {
        state.SkipWithError("data/metar/corpus.txt not found");
        return;
    }
    use_fahrenheit = static_cast<int>(state.range(0));
    const auto print = state.range(1) == 0 ? sprint_metar : sprint_metar_vsnprintf;
    std::string text;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& report : reports) {
            DecodedReport record;
            if (DcdMETAR(report.c_str(), record) == 0) print(text, record);
            bytes += text.size();
            benchmark::DoNotOptimize(text.data());
        }
    }
    use_fahrenheit = 0;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * reports.size()));
    state.counters["output_bytes_per_report"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations() * reports.size());
}
BENCHMARK(BM_DecodeAndFormatCorpus)
    ->ArgNames({"panel", "vsnprintf"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Decoding alone, for comparison.
void BM_DecodeCorpus(benchmark::State& state) {
    const auto& reports = corpus();
    for (auto _ : state) {
        for (const std::string& report : reports) {
            DecodedReport record;
            benchmark::DoNotOptimize(DcdMETAR(report.c_str(), record));
            benchmark::DoNotOptimize(&record);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * reports.size()));
}
BENCHMARK(BM_DecodeCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
