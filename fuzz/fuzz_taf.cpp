// libFuzzer target: one TAF (the whole input, as a line of a file gives it:
// NULs included) decoded and printed as "--taf" and "--tafwx" print it, as
// its JSON object, and as its forecast for one instant and for every hour.
// Besides the sanitizers, each output is checked:
//   - the text is whole lines, each a heading ("#...") or a labelled line
//     (a colon), none with a carriage return, vertical tab, form feed or NUL;
//   - the JSON object is one line of well-formed JSON in valid UTF-8;
//   - every unparsed token is a whole token of the text, in text order
//     (fuzz_checks.hpp);
//   - the record's lists hold reported groups up to their counts, and every
//     resolved period lies within a resolved validity, ending after it begins.
#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common.hpp"
#include "fuzz_checks.hpp"
#include "taf.hpp"
#include "taf_json.hpp"
#include "taf_text.hpp"

namespace {

using fuzz_checks::require;

// The input banner's line is the input, its separators shown as spaces.
void check_text(std::string_view text) { fuzz_checks::require_report_lines(text, true); }

void check_json(const std::string& out) {
    require(!out.empty() && out.find('\n') == out.size() - 1);
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(out.c_str());
    require(!document.HasParseError() && document.IsObject());
}

void check_record(const std::string& text, const ReportReference& ref) {
    static TafReport r;
    decode_taf(text, ref, r);
    fuzz_checks::require_whole_tokens(text, r.unparsed);
    require(r.period_count <= TafReport::MAX_PERIODS && r.temperature_count <= TafReport::MAX_TEMPERATURES);
    for (int k = 0; k < r.period_count; ++k) {
        const TafPeriod& p = r.periods[k];
        require(p.conditions.weather_count <= Conditions::MAX_WEATHER);
        require(p.conditions.cloud_count <= Conditions::MAX_CLOUDS);
        for (int i = 0; i < p.conditions.cloud_count; ++i) require(p.conditions.clouds[i].reported());
        require(p.hazard_count <= TafPeriod::MAX_HAZARDS);
        if (!r.valid_from.resolved || !r.valid_to.resolved) continue;
        require(r.valid_from.instant < r.valid_to.instant);
        if (p.from.resolved) {
            require(p.from.instant >= r.valid_from.instant && p.from.instant <= r.valid_to.instant);
            if (p.end_resolved) require(p.end >= p.from.instant && p.end <= r.valid_to.instant);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("EPHEMIX_STATIONS", EPHEMIX_FUZZ_STATIONS, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TafQuery query;
    query.reference.now = 1688774400;  // 2023-07-08T00:00:00Z
    std::string out;
    for (const int mode : {0, 1}) {
        use_fahrenheit = mode;
        out.clear();
        taf_text_report(out, text, query);
        check_text(out);
    }
    use_fahrenheit = 0;
    out.clear();
    taf_json_report(out, text, query);
    check_json(out);
    // The forecast for an instant of the validity, and for every hour.
    check_record(text, query.reference);
    query.at_given = true;
    query.at = 1688774400 + static_cast<std::int64_t>(size % 97) * 3600;
    query.hourly = size % 2 == 0;
    out.clear();
    taf_text_report(out, text, query);
    check_text(out);
    out.clear();
    taf_json_report(out, text, query);
    check_json(out);
    // Against a month, where a day may not exist.
    ReportReference month;
    month.year = 2023;
    month.month = 2;
    check_record(text, month);
    return 0;
}
