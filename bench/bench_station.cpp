// Station directory lookups in the shipped directory (data/stations.txt,
// about 24,000 station lines), as a process makes them:
//   - BM_FirstLookup: the one lookup of a "--metar" run, which streams the
//     file up to the match;
//   - BM_KeepAtFirstLookup: what that lookup would cost if it read and kept
//     the whole file at once;
//   - BM_KeptLookup: a lookup once the file is kept;
//   - BM_TestTableLookups: the stations of the 129 built-in reports in turn,
//     as "--metart" looks them up ("kept": the file is kept from the second
//     lookup on; "streamed": every lookup streams the file afresh).
// Identifiers near the start, in the middle and at the end of the file, and
// one that is absent.  Compare CPU times within one run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dcdmetar.hpp"
#include "station_name.hpp"
#include "test_cases.hpp"

namespace {

constexpr const char* EARLY = "AA00";   // first station line
constexpr const char* MIDDLE = "KPIT";  // about 40% into the file
constexpr const char* LATE = "ZYYY";    // last station line
constexpr const char* ABSENT = "QQQQ";

// The lookups read stations.txt from the working directory.
const bool in_data_dir = [] {
    unsetenv("EPHEMIX_STATIONS");
    if (chdir(EPHEMIX_BENCH_DATA_DIR) != 0) {
        std::perror(EPHEMIX_BENCH_DATA_DIR);
        std::exit(1);
    }
    return true;
}();

void check_found(benchmark::State& state, const char* id, const StationRecord* record) {
    const bool want = id != ABSENT;
    if ((record != nullptr) != want) state.SkipWithError("unexpected lookup result");
}

// One process's single lookup: open, stream up to the match, close.
void BM_FirstLookup(benchmark::State& state, const char* id) {
    for (auto _ : state) {
        forget_station_directory();
        const StationRecord* record = lookup_station_name(id);
        benchmark::DoNotOptimize(record);
        check_found(state, id, record);
    }
}

// A first lookup that reads and keeps the whole file: a lookup of an
// identifier shorter than four characters finds and opens the file without
// reading it, so the next lookup is the one that keeps it.
void BM_KeepAtFirstLookup(benchmark::State& state, const char* id) {
    for (auto _ : state) {
        forget_station_directory();
        benchmark::DoNotOptimize(lookup_station_name(""));
        const StationRecord* record = lookup_station_name(id);
        benchmark::DoNotOptimize(record);
        check_found(state, id, record);
    }
}

// A lookup in the kept file.
void BM_KeptLookup(benchmark::State& state, const char* id) {
    forget_station_directory();
    lookup_station_name(id);
    lookup_station_name(id);
    for (auto _ : state) {
        const StationRecord* record = lookup_station_name(id);
        benchmark::DoNotOptimize(record);
        check_found(state, id, record);
    }
    forget_station_directory();
}

// The station identifiers of the built-in reports, in table order.
std::vector<std::string> test_table_stations() {
    std::vector<std::string> ids;
    for (const char* const* text = string; *text != nullptr; ++text) {
        DecodedReport record;
        if (DcdMETAR(*text, record) == 0 && record.station_id[0] != '\0') ids.emplace_back(record.station_id);
    }
    return ids;
}

void BM_TestTableLookups(benchmark::State& state, bool keep) {
    const std::vector<std::string> ids = test_table_stations();
    for (auto _ : state) {
        forget_station_directory();
        for (const std::string& id : ids) {
            if (!keep) forget_station_directory();
            benchmark::DoNotOptimize(lookup_station_name(id.c_str()));
        }
    }
    state.counters["lookups"] = static_cast<double>(ids.size());
    forget_station_directory();
}

}  // namespace

BENCHMARK_CAPTURE(BM_FirstLookup, early, EARLY)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstLookup, middle, MIDDLE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstLookup, late, LATE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstLookup, absent, ABSENT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeepAtFirstLookup, early, EARLY)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeepAtFirstLookup, middle, MIDDLE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeptLookup, early, EARLY)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeptLookup, middle, MIDDLE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeptLookup, late, LATE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeptLookup, absent, ABSENT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TestTableLookups, kept, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TestTableLookups, streamed, false)->Unit(benchmark::kMicrosecond);
