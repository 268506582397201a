// text_digests: the digest of each report's text output, in both unit modes,
// as the library prints it today; tests/test_corpus.cpp compares the
// program's outputs with the digests the tool wrote at an earlier version,
// report by report.
//
//   text_digests REPORT_FILE > DIGEST_FILE
//
// One line per line of REPORT_FILE (empty lines included): the 32-bit
// FNV-1a digest of what "--metar" prints for it, a space, and that of what
// "--metarwx" prints, each as eight lower-case hex digits.  No station
// directory is read ($EPHEMIX_STATIONS names one that does not exist), so
// the digests do not depend on the directory's contents.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common.hpp"
#include "metar_batch.hpp"
#include "station_name.hpp"
#include "text_digest.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: text_digests REPORT_FILE > DIGEST_FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "text_digests: %s: cannot be read\n", argv[1]);
        return 1;
    }
    setenv("EPHEMIX_STATIONS", NO_STATION_DIRECTORY, 1);
    tell_missing_directory_once();
    std::string text;
    for (std::string line; std::getline(in, line);) {
        std::uint32_t digest[2];
        for (int mode : {0, 1}) {
            use_fahrenheit = mode;
            text.clear();
            metar_text_report(text, line);
            digest[mode] = fnv1a32(text);
        }
        std::printf("%08x %08x\n", static_cast<unsigned>(digest[0]), static_cast<unsigned>(digest[1]));
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
