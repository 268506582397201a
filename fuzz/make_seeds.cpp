// Writes the starting inputs of the fuzz targets, one file each:
//   OUTDIR/metar    every STEP-th line of the METAR corpus, and the reports
//                   of the built-in test table;
//   OUTDIR/station  the test station directory, and windows of the shipped
//                   directory (its heading with 40 lines from several
//                   places), each after the byte that asks for one copy;
//   OUTDIR/sky      command lines (arguments separated by NUL bytes) of the
//                   kinds the end-to-end cases run.
//
//   make_seeds CORPUS SHIPPED_STATIONS TEST_STATIONS OUTDIR [STEP]
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "test_cases.hpp"

namespace {

// The mode is 0755; an existing directory is accepted, so runs can repeat over the same OUTDIR,
// and any other failure ends the program with status 1.
void make_dir(const std::string& path) {
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

void write_file(const std::string& path, const std::string& content) {
    // Truncation means an older, longer seed of the same name leaves no bytes behind; a failure to
    // open or to write ends the program with status 1.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

std::vector<std::string> read_lines(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::perror(path);
        std::exit(1);
    }
    std::vector<std::string> lines;
    // getline drops each newline but keeps any carriage return, and a last line without a newline
    // is still kept, so each seed holds exactly one line's bytes.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // Unlike read_lines, a file that cannot be opened gives an empty string here instead of ending
    // the program.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A command line as the sky target reads it.
std::string args(std::initializer_list<const char*> list) {
    std::string out;
    for (const char* a : list) {
        // NULs go only between arguments: the sky target takes the bytes after the last NUL as the
        // final argument, so a trailing NUL is not needed.
        if (!out.empty()) out.push_back('\0');
        out += a;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: make_seeds CORPUS SHIPPED_STATIONS TEST_STATIONS OUTDIR [STEP [TAF_CORPUS]]\n");
        return 2;
    }
    const std::string out = argv[4];
    // A STEP below 1, or text that atol reads as 0, becomes 1, so the sampling loops always
    // advance; without STEP every line becomes a seed.
    const long step = argc > 5 ? std::max(1L, std::atol(argv[5])) : 1;
    make_dir(out);

    // OUTDIR/taf: every STEP-th line of the TAF corpus.
    if (argc > 6) {
        // The TAF seeds are written only when a sixth argument names a TAF corpus.
        const std::string taf = out + "/taf/";
        make_dir(taf);
        const std::vector<std::string> tafs = read_lines(argv[6]);
        for (std::size_t i = 0; i < tafs.size(); i += static_cast<std::size_t>(step))
            write_file(taf + "corpus-" + std::to_string(i + 1), tafs[i]);
    }

    const std::string metar = out + "/metar/";
    make_dir(metar);
    const std::vector<std::string> corpus = read_lines(argv[1]);
    // File names count corpus lines from 1 whatever STEP is: with STEP 3 the seeds are corpus-1,
    // corpus-4, corpus-7 and so on.
    for (std::size_t i = 0; i < corpus.size(); i += static_cast<std::size_t>(step))
        write_file(metar + "corpus-" + std::to_string(i + 1), corpus[i]);
    // The built-in table ends with a null pointer, which stops this loop; its seeds are numbered
    // from 0.
    for (std::size_t i = 0; string[i] != nullptr; ++i) write_file(metar + "table-" + std::to_string(i), string[i]);
    // Every shape of the groups beside the body's states, from real reports
    // (and kilometres per hour, which none of them gives).
    const char* const beside[] = {
        "UKLL 052330Z 27005MPS 210V320 9999 BKN033 14/08 Q1016 31090070 NOSIG",
        "UAAA 052330Z VRB01MPS 3400 BR NSC M02/M04 Q1020 R05R/CLRD60 NOSIG",
        "UAAA 052330Z 18006G09MPS 0550NDV 0350E R28/0550V1100U FG VV/// 12/11 Q1016",
        "LXXX 052330Z 180100G120KMH VRB10G120KMH 0000 R01/0800VP2000D +SHRASNGS -UP // BKN/// 09/06 Q0985",
        "ENGM 231050Z 04003KT 010V100 4000 1200NE R19R/P2000N R19L/1600N R15///// BR OVC002 02/02 Q1012 NOSIG",
        "YBBN 180755Z 23021KT 9000 TSRA FEW008 BKN045CB 28/19 Q1008 FM0900 35010KT 9999 -SHRA SCT050 TEMPO "
        "0755/0930 VRB20G50KT 1000 +TSRAGR BKN015 SCT050CB",
        "LOWW 230020Z 15004KT 100V160 CAVOK 09/08 Q1021 BECMG FM0100 TL0300 2000 BCFG NSW INTER AT0200 CAVOK",
        "EHJR 272155Z AUTO 19030KT //// // ///////// 09/06 Q0985 RE// REUP RETSRA W07/H26 W///S3",
        "LEST 231030Z 23018G36KT 9000 BKN007 SCT025TCU 14/13 Q1005 RESHRA WS ALL RWY WS R24L WS TKOF RWY05",
        "ETHA 180720Z 24008KT 9999 BKN030 //////CB ///TCU 07/04 Q1017 BLACKBLU BLU+ YLO2 TEMPO GRN",
        "UWOO 262100Z 36005MPS P5000 M0400 FEW040 1AC090 5SC021 10/02 Q1013 08CLRD65 3609//70 R24/290050 "
        "R14/01//70 R24/////// R/SNOCLO NOSIG",
        "VTUD 180700Z ///05KT ////SM NSC NCD 27/// XX/XX Q1017 A3005 QFE 774.6 QFE987/9 RF00.0/000.4 INFO I RWY30",
        "LPMA 180730Z /////KT 9999 SCT015 MM/MM Q//// RS01011KT 0501010KT CB/NE/E/SE TCU/N RTD CCA M / ///V///",
    };
    for (std::size_t i = 0; i < std::size(beside); ++i) write_file(metar + "beside-" + std::to_string(i), beside[i]);

    const std::string station = out + "/station/";
    make_dir(station);
    // A single zero byte: the station target takes 1 plus its first byte modulo 32 as the number
    // of copies, so 0 asks for one.
    const std::string one_copy(1, '\0');
    write_file(station + "test-directory", one_copy + read_file(argv[3]));
    const std::vector<std::string> shipped = read_lines(argv[2]);
    std::size_t heading = 0;
    while (heading < shipped.size() && heading < 20 && !shipped[heading].starts_with("CD  ")) ++heading;
    constexpr int WINDOWS = 8;
    constexpr std::size_t WINDOW_LINES = 40;
    for (int w = 0; w < WINDOWS; ++w) {
        std::string text = one_copy;
        for (std::size_t i = 0; i <= heading && i < shipped.size(); ++i) text += shipped[i] + "\n";
        const std::size_t from = heading + 1 + (shipped.size() - heading) * static_cast<std::size_t>(w) / WINDOWS;
        for (std::size_t i = from; i < from + WINDOW_LINES && i < shipped.size(); ++i) text += shipped[i] + "\n";
        write_file(station + "shipped-" + std::to_string(w), text);
    }

    const std::string sky = out + "/sky/";
    make_dir(sky);
    // Each entry becomes args-N, with N counting from 0 in this order.
    const std::string lines[] = {
        args({"-y", "2016", "-m", "12", "-d", "18", "28.6N", "77.2E", "-t", "5.5", "-a", "%H:%M", "-b",
              "%d %b %Y %H:%M"}),
        args({"-y", "2017", "-m", "1", "-d", "31", "33.9S", "151.2W", "-t", "0", "-o", "1", "-a",
              "%a %d %b %H:%M", "-b", "%Y-%m-%d %H:%M:%S"}),
        args({"78.2N", "15.6E", "-y", "2016", "-m", "12", "-d", "18", "-t", "1", "-a", "%H:%M"}),
        args({"-y", "2017", "-m", "6", "-d", "21", "78.2N", "15.6E", "-t", "2", "-a", "%H:%M"}),
        args({"28.6N", "77.2E", "-a", "%H:%M", "-b", "%d.%m.%Y"}),
        args({"-y", "2016", "-h"}),
        args({"28.6N", "-t"}),
        args({"--now", "@1498046400", "52.5n", "13.4e", "-n", "3"}),
        args({"--metar", "METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094"}),
        args({"--metarwx", "SPECI KPIT 091955Z COR 22015G25KT 1 3/4SM R22L/2700FT TSRA BKN010 M18/M16 Q1013"}),
    };
    int n = 0;
    for (const std::string& line : lines) write_file(sky + "args-" + std::to_string(n++), line);
    return 0;
}
