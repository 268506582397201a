// undecoded_shapes: the body tokens (before "RMK") that no recogniser of the
// decoder takes, grouped by shape, for one or more files of reports.
//
//   undecoded_shapes [--taf] [--min N] [--shape SHAPE [--reports]] REPORT_FILE...
//
// With --taf the files hold TAFs, and the tokens counted are those the TAF
// decoder lists as unparsed (the remark text after "RMK" is not).
//
// The shape of a token has "A" for each letter and "9" for each digit; other
// characters stand for themselves ("27005MPS" is 99999AAA, "BKN///" is
// AAA///).  A token of letters only (a word) is its own shape.  Prints a Markdown table, one row per shape that occurs at least
// N times (default 1) in one of the files, most frequent first: the shape,
// its count in each file and up to three of its tokens.  Then, per file, the
// reports read, the untaken tokens, and the reports with at least one.
// With --shape, the tokens of that one shape instead, each with its counts;
// with --reports as well, the reports that hold them, one a line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dcdmetar.hpp"
#include "taf.hpp"

namespace {

std::string shape_of(std::string_view token) {
    std::string shape(token);
    // A word stands for itself: words of the same length say different
    // things.
    if (std::all_of(shape.begin(), shape.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }))
        return shape;
    for (char& c : shape) {
        if (c >= '0' && c <= '9') {
            c = '9';
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            c = 'A';
        }
    }
    return shape;
}

struct Shape {
    std::vector<long> count;
    std::set<std::string> examples;
};

// Rows of the table, most frequent first (in the file where each is most
// frequent), then in the order of their names.
std::vector<std::pair<std::string, const Shape*>> rows_of(const std::map<std::string, Shape>& shapes,
                                                          long min_count) {
    std::vector<std::pair<std::string, const Shape*>> rows;
    for (const auto& [name, s] : shapes) {
        if (*std::max_element(s.count.begin(), s.count.end()) >= min_count) rows.emplace_back(name, &s);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return *std::max_element(a.second->count.begin(), a.second->count.end()) >
               *std::max_element(b.second->count.begin(), b.second->count.end());
    });
    return rows;
}

struct FileTotals {
    long reports = 0;
    long tokens = 0;
    long reports_with_some = 0;
};

}  // namespace

int main(int argc, char** argv) {
    long min_count = 1;
    const char* only_shape = nullptr;
    bool reports = false;
    bool taf = false;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--min") == 0 && i + 1 < argc) {
            min_count = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--shape") == 0 && i + 1 < argc) {
            only_shape = argv[++i];
        } else if (std::strcmp(argv[i], "--taf") == 0) {
            taf = true;
        } else if (std::strcmp(argv[i], "--reports") == 0) {
            reports = true;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: undecoded_shapes [--taf] [--min N] [--shape SHAPE [--reports]] REPORT_FILE...\n");
        return 2;
    }
    std::map<std::string, Shape> shapes;
    std::vector<FileTotals> totals(files.size());
    static DecodedReport record;
    static TafReport forecast;
    ReportReference reference;
    reference.now = 4102444800;  // 2100-01-01: any day resolves
    for (std::size_t f = 0; f < files.size(); ++f) {
        std::ifstream in(files[f], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "undecoded_shapes: %s: cannot be read\n", files[f]);
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            ++totals[f].reports;
            if (taf) {
                decode_taf(line, reference, forecast);
            } else if (DcdMETAR(std::string_view(line), record) != 0) {
                continue;
            }
            const UnparsedTokens& u = taf ? forecast.unparsed : record.unparsed;
            if (u.count > 0) ++totals[f].reports_with_some;
            totals[f].tokens += u.count + static_cast<long>(u.more);
            for (int k = 0; k < u.count; ++k) {
                const std::string_view token(line.data() + u.token[k].offset, u.token[k].length);
                const std::string shape = shape_of(token);
                if (only_shape != nullptr && shape != only_shape) continue;
                if (reports) {
                    std::printf("%s\n", line.c_str());
                    break;
                }
                Shape& s = shapes[only_shape != nullptr ? std::string(token) : shape];
                s.count.resize(files.size());
                ++s.count[f];
                if (s.examples.size() < 3) s.examples.emplace(token);
            }
        }
    }
    if (reports) return 0;
    const auto rows = rows_of(shapes, min_count);
    std::printf(only_shape != nullptr ? "| token |" : "| shape |");
    for (const char* f : files) {
        const char* base = std::strrchr(f, '/');
        std::printf(" %s |", base != nullptr ? base + 1 : f);
    }
    std::printf(" tokens |\n|---|");
    for (std::size_t f = 0; f < files.size(); ++f) std::printf("---:|");
    std::printf("---|\n");
    for (const auto& [shape, s] : rows) {
        std::printf("| `%s` |", shape.c_str());
        for (long c : s->count) std::printf(" %ld |", c);
        std::string examples;
        for (const std::string& e : s->examples) examples += (examples.empty() ? "`" : ", `") + e + "`";
        std::printf(" %s |\n", examples.c_str());
    }
    std::printf("\n");
    for (std::size_t f = 0; f < files.size(); ++f) {
        std::printf("%s: %ld reports, %ld untaken body tokens, in %ld reports\n", files[f], totals[f].reports,
                    totals[f].tokens, totals[f].reports_with_some);
    }
    return 0;
}
