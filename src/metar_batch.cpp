#include "metar_batch.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common.hpp"
#include "dcdmetar.hpp"
#include "metar_json.hpp"
#include "prtdmetr.hpp"
#include "standard_output.hpp"
#include "stspack2.hpp"

namespace {

// A byte at a time.
void spaces_bytes(char* c, char* const end) {
    for (; c != end; ++c)
        if (is_metar_separator(*c)) *c = ' ';
}

// Eight bytes at a time: a block without a byte below 0x0E (NUL is 0x00, tab to carriage
// return are 0x09 to 0x0D) is passed over whole: every text report's banner
// passes through here (bench/instructions.sh, text).
void spaces_words(char* c, char* const end) {
    for (; end - c >= 8; c += 8) {
        if (!has_byte_below(load8(c), 0x0E)) continue;
        spaces_bytes(c, c + 8);
    }
    spaces_bytes(c, end);
}

}  // namespace

#if defined(EPHEMIX_PLAIN_FORMS)
void replace_separators(char* begin, char* end) { spaces_bytes(begin, end); }
#else
void replace_separators(char* begin, char* end) { spaces_words(begin, end); }
#endif
void replace_separators_bytes(char* begin, char* end) { spaces_bytes(begin, end); }

int metar_text_report(std::string& out, std::string_view text) {
    if (use_fahrenheit == 0) {
        out.append("\n#*****************************************************\n"
                   "#  INPUT METAR REPORT:\n"
                   "#  ");
        // Every token separator (METAR_SEPARATORS, the ASCII white-space
        // characters, and a NUL) shows as a space: a line break in the text
        // cannot start a line of its own in the report.
        const std::size_t at = out.size();
        out.append(text);
        spaces_words(out.data() + at, out.data() + out.size());
    }
    static DecodedReport record;
    const int rc = DcdMETAR(text, record);
    if (rc != 0) {
        appendf(out, "DcdMETAR:  Error Return Number: %d\n", rc);
        return rc;
    }
    out.push_back('\n');
    prtDMETR(out, record);
    return 0;
}

int metar_json_report(JsonBuffer& out, std::string_view text, const ReportReference* reference) {
    static DecodedReport record;
    static DecodeTrace trace;
    const int rc = DcdMETAR(text, record, trace);
    metar_json(out, text, rc, record, rc == 0 ? station_json_object(record.station_id) : std::string_view(), &trace, reference);
    out.Put('\n');
    return rc;
}

int print_metar_json(std::string_view text, const ReportReference* reference) {
    JsonBuffer out;
    const int rc = metar_json_report(out, text, reference);
    write_standard_output(std::string_view(out.GetString(), out.GetSize()));
    return rc;
}


bool decode_report_lines(const char* path, bool json, int out_fd, const ReportReference* reference) {
    const LineDecoder metar{[](std::string& out, std::string_view line, const void*) { metar_text_report(out, line); },
                            [](JsonBuffer& out, std::string_view line, const void* context) {
                                metar_json_report(out, line, static_cast<const ReportReference*>(context));
                            },
                            reference};
    return decode_report_lines(path, json, metar, out_fd);
}
