// Batch decoding: the whole corpus (data/metar/corpus.txt) decoded from the
// file, as "--metar-file" and "--metar-file --json" do, with the shipped
// station directory (data/stations.txt) present, written to /dev/null.
// items_per_second is reports per second on one core.  BM_TafFile does the
// same with the TAF corpus (data/taf/corpus.txt) as "--taf-file" does.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common.hpp"
#include "metar_batch.hpp"
#include "taf_json.hpp"
#include "taf_text.hpp"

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

constexpr const char* TAF_CORPUS = EPHEMIX_BENCH_DATA_DIR "/taf/corpus.txt";
constexpr long TAF_CORPUS_REPORTS = 20000;

// state.range(0): 1 JSON Lines, 0 text; state.range(1): use_fahrenheit.
void BM_TafFile(benchmark::State& state) {
    const int out = null_output();
    use_fahrenheit = static_cast<int>(state.range(1));
    TafQuery query;
    query.reference.now = 1688774400;  // 2023-07-08T00:00:00Z
    const LineDecoder taf = taf_line_decoder(query);
    for (auto _ : state) {
        if (!decode_report_lines(TAF_CORPUS, state.range(0) == 1, taf, out)) {
            state.SkipWithError("corpus not readable");
            return;
        }
    }
    use_fahrenheit = 0;
    state.SetItemsProcessed(state.iterations() * TAF_CORPUS_REPORTS);
}
BENCHMARK(BM_TafFile)
    ->ArgNames({"json", "panel"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
