// The sky routines of one report for the reference case (18 December 2016,
// 28.6 N, 77.2 E, offset 5.5 hours), formatted into memory with %H:%M.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "common.hpp"
#include "ephemix.hpp"
#include "main.hpp"

namespace {

// Times formatted at UTC (for %Z and %z).
const LocalOffset UTC_ZONE{};

constexpr double LAT = 28.6;
constexpr double LON_EAST = 77.2;
constexpr double TZ_HOURS = 5.5;

void setup_format() {
    setenv("TZ", "UTC", 1);
    tzset();
    tformat = "%H:%M";
}

double local_midnight_mjd(int day) {
    return get_julian_date(2016, 12, day, 0.0) - JD_MINUS_MJD - TZ_HOURS / 24.0;
}

// Three get_rst, two azalt and one print_everything, as the report calls them.
void BM_SkyReportRoutines(benchmark::State& state) {
    setup_format();
    const double mjd_next = local_midnight_mjd(19);
    const double mjd_day = local_midnight_mjd(18);
    const double mjd_now = get_julian_date(2016, 12, 18, 6.5) - JD_MINUS_MJD;
    std::string out;
    out.reserve(2048);
    for (auto _ : state) {
        out.clear();
        get_rst(out, BODY_SUN, 2016, 12, 18, mjd_next, -LON_EAST, LAT, UTC_ZONE);
        get_rst(out, BODY_SUN, 2016, 12, 18, mjd_day, -LON_EAST, LAT, UTC_ZONE);
        get_rst(out, BODY_MOON, 2016, 12, 18, mjd_day, -LON_EAST, LAT, UTC_ZONE);
        azalt(out, BODY_SUN, mjd_now, LAT, LON_EAST);
        azalt(out, BODY_MOON, mjd_now, LAT, LON_EAST);
        print_everything(out, 2016, 12, 18, LAT, -LON_EAST, TZ_HOURS, UTC_ZONE);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SkyReportRoutines);

// The parts: the Moon's search is the costliest (its position has 21 terms).
// state.range(0): the body (BODY_MOON, BODY_SUN).
void BM_GetRst(benchmark::State& state) {
    setup_format();
    const double mjd_day = local_midnight_mjd(18);
    const int body = static_cast<int>(state.range(0));
    std::string out;
    out.reserve(1024);
    for (auto _ : state) {
        out.clear();
        get_rst(out, body, 2016, 12, 18, mjd_day, -LON_EAST, LAT, UTC_ZONE);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_GetRst)->ArgName("sun")->Arg(BODY_MOON)->Arg(BODY_SUN);

void BM_PrintEverything(benchmark::State& state) {
    setup_format();
    std::string out;
    out.reserve(1024);
    for (auto _ : state) {
        out.clear();
        print_everything(out, 2016, 12, 18, LAT, -LON_EAST, TZ_HOURS, UTC_ZONE);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PrintEverything);

}  // namespace
