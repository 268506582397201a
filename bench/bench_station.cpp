// Station directory lookups in the shipped directory (data/stations.txt,
// about 24,000 station lines): the first lookup of a process, which streams
// the file up to the match; the first repeated lookup, which reads and keeps
// the whole file; and lookups in the kept file. Identifiers near the start,
// in the middle and at the end of the file, and one that is absent.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "station_name.hpp"

namespace {

constexpr const char* EARLY = "AA00";   // first station line
constexpr const char* MIDDLE = "KPIT";  // about 40% into the file
constexpr const char* LATE = "ZYYY";    // last station line
constexpr const char* ABSENT = "QQQQ";

// The lookups read stations.txt from the working directory.
const bool in_data_dir = [] {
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

// The first repeated lookup: reads the whole file and keeps it (the first
// lookup before it, which streams, is timed too).
void BM_FirstTwoLookups(benchmark::State& state, const char* id) {
    for (auto _ : state) {
        forget_station_directory();
        benchmark::DoNotOptimize(lookup_station_name(id));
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

}  // namespace

BENCHMARK_CAPTURE(BM_FirstLookup, early, EARLY)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstLookup, middle, MIDDLE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstLookup, late, LATE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstLookup, absent, ABSENT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstTwoLookups, middle, MIDDLE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeptLookup, early, EARLY)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeptLookup, middle, MIDDLE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeptLookup, late, LATE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeptLookup, absent, ABSENT)->Unit(benchmark::kMicrosecond);
