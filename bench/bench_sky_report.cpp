// One complete sky report of the usage example, every line formatted into
// memory (nothing written).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "common.hpp"
#include "main.hpp"

namespace {

void BM_SkyReport(benchmark::State& state) {
    setenv("TZ", "UTC", 1);
    tzset();
    tformat = "%H:%M";
    moon_format = "%d %b %Y %H:%M";
    RunOptions opt;
    opt.year = 2016;
    opt.month = 12;
    opt.day = 18;
    opt.latitude = 28.6;
    opt.longitude = 77.2;
    opt.tz_hours = 5.5;
    opt.position_flags = 3;
    const std::time_t now = 1482040800;  // 18 December 2016, 06:00 UT
    std::string out;
    for (auto _ : state) {
        out.clear();
        sky_report(out, opt, now);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SkyReport)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
