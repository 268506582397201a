// libFuzzer target: one METAR report decoded (body and remarks) and printed
// in both unit modes.  The input is the report text, up to its first NUL.
// Besides the sanitizers, each printed report is checked to be whole lines
// of the printer's own: no value may carry a line break or other white space
// that would reshape the report.  (A tab may come from the station
// directory, whose position texts keep the tabs between their fields.)
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common.hpp"
#include "dcdmetar.hpp"
#include "prtdmetr.hpp"

namespace {

// Aborts (a finding) when text is not made of lines that each end with a
// line feed and either belong to the header ("#...") or hold a label and a
// colon.
void check_report_text(std::string_view text) {
    if (!text.empty() && text.back() != '\n') std::abort();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        if (line.find_first_of("\r\v\f") != std::string_view::npos) std::abort();
        if (!line.starts_with('#') && line.find(':') == std::string_view::npos) std::abort();
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The printer's station block reads the test directory (small, so that
    // its lookups cost little against the decode).
    setenv("EPHEMIX_STATIONS", EPHEMIX_FUZZ_STATIONS, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DecodedReport record;
    if (DcdMETAR(text.c_str(), record) != 0) return 0;
    std::string printed;
    for (const int mode : {0, 1}) {
        use_fahrenheit = mode;
        sprint_metar(printed, record);
        check_report_text(printed);
    }
    use_fahrenheit = 0;
    return 0;
}
