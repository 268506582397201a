// One complete sky report of the usage example, every line formatted into
// memory (nothing written); and the same as JSON.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "common.hpp"
#include "main.hpp"
#include "sky_json.hpp"
#include "sky_times.hpp"

namespace {

// -y 2016 -m 12 -d 18 28.6N 77.2E -t 5.5
RunOptions usage_example() {
    RunOptions opt;
    opt.year = 2016;
    opt.month = 12;
    opt.day = 18;
    opt.latitude = 28.6;
    opt.longitude = 77.2;
    opt.tz_hours = 5.5;
    opt.position_flags = 3;
    return opt;
}
constexpr std::time_t NOW = 1482040800;  // 18 December 2016, 06:00 UT

void BM_SkyReport(benchmark::State& state) {
    setenv("TZ", "UTC", 1);
    tzset();
    tformat = "%H:%M";
    moon_format = "%d %b %Y %H:%M";
    const RunOptions opt = usage_example();
    std::string out;
    for (auto _ : state) {
        out.clear();
        sky_report(out, opt, NOW);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SkyReport)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same request as JSON (--json): the report's quantities, the next
// events after the present moment, golden and blue hours, and the writer.
void BM_SkyJsonReport(benchmark::State& state) {
    const RunOptions opt = usage_example();
    std::string out;
    for (auto _ : state) {
        out.clear();
        sky_json(out, compute_sky(opt, NOW));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SkyJsonReport)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Of which the search of the next events (three days of the hourly search
// for each body, the twilights of six dates).
void BM_NextEvents(benchmark::State& state) {
    const Zone zone{5.5, ""};
    for (auto _ : state) {
        NextEvents n = next_events(zone, 28.6, 77.2, NOW);
        benchmark::DoNotOptimize(&n);
    }
}
BENCHMARK(BM_NextEvents)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
