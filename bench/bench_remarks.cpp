// Remarks decoding over the real corpus: DcdMTRmk on the token list of every
// report that has a remark section, tokenized once beforehand.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dcdmetar.hpp"
#include "dcdmtrmk.hpp"

namespace {

// The token lists of the corpus reports that carry "RMK".
struct RemarkCorpus {
    std::vector<std::vector<char>> text;  // each report, its spaces replaced by NULs
    std::vector<std::vector<char*>> lists;
};

const RemarkCorpus& remark_corpus() {
    static const RemarkCorpus corpus = [] {
        RemarkCorpus c;
        std::ifstream in(EPHEMIX_BENCH_DATA_DIR "/metar/corpus.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.find(" RMK") == std::string::npos) continue;
            c.text.emplace_back(line.begin(), line.end());
            c.text.back().push_back('\0');
        }
        for (std::vector<char>& t : c.text) {
            std::vector<char*> list;
            for (char* p = std::strtok(t.data(), " "); p != nullptr; p = std::strtok(nullptr, " ")) {
                list.push_back(p);
            }
            list.push_back(nullptr);
            c.lists.push_back(std::move(list));
        }
        return c;
    }();
    return corpus;
}

// A fresh record and the remarks of one report, for every report in turn.
void BM_RemarkSections(benchmark::State& state) {
    const RemarkCorpus& corpus = remark_corpus();
    if (corpus.lists.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::vector<std::vector<char*>> lists = corpus.lists;
    DecodedReport record;
    std::size_t i = 0;
    for (auto _ : state) {
        InitDcdMETAR(record);
        DcdMTRmk(lists[i].data(), record);
        benchmark::DoNotOptimize(record);
        if (++i == lists.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["reports"] = static_cast<double>(lists.size());
}
BENCHMARK(BM_RemarkSections);

// The record reset alone, the part of the figure above that is not remarks.
void BM_RecordReset(benchmark::State& state) {
    DecodedReport record;
    for (auto _ : state) {
        InitDcdMETAR(record);
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RecordReset);

}  // namespace
