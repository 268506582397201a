// Batch decoding: the whole corpus (data/metar/corpus.txt) decoded from the
// file, as "--metar-file" and "--metar-file --json" do, with the shipped
// station directory (data/stations.txt) present, written to /dev/null.
// items_per_second is reports per second on one core.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common.hpp"
#include "metar_batch.hpp"

namespace {

constexpr const char* CORPUS = EPHEMIX_BENCH_DATA_DIR "/metar/corpus.txt";
constexpr long CORPUS_REPORTS = 49636;

int null_output() {
    static const int fd = [] {
        // The shipped station directory, found from the data directory.
        if (chdir(EPHEMIX_BENCH_DATA_DIR) != 0) std::perror("bench: data directory");
        return open("/dev/null", O_WRONLY);
    }();
    return fd;
}

// state.range(0): 1 JSON Lines, 0 text; state.range(1): use_fahrenheit.
void BM_ReportFile(benchmark::State& state) {
    const int out = null_output();
    use_fahrenheit = static_cast<int>(state.range(1));
    for (auto _ : state) {
        if (!decode_report_lines(CORPUS, state.range(0) == 1, out)) {
            state.SkipWithError("corpus not readable");
            return;
        }
    }
    use_fahrenheit = 0;
    state.SetItemsProcessed(state.iterations() * CORPUS_REPORTS);
}
BENCHMARK(BM_ReportFile)
    ->ArgNames({"json", "panel"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
