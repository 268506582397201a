// libFuzzer target: one METAR report (the whole input, as a line of a report
// file gives it: NULs included) decoded and printed as "--metar" and
// "--metarwx" print it (the decoded report text in both unit modes, the
// input banner in the first), and as its JSON object.  Besides the
// sanitizers, each output is checked:
//   - the text is whole lines of the printer's own: the banner is the input
//     on one line, every decoded line holds its label's colon, and no line
//     holds a carriage return, vertical tab, form feed or NUL (a tab may come
//     from the station directory, whose position texts keep the tabs between
//     their fields);
//   - the JSON object is one line of well-formed JSON in valid UTF-8;
//   - the remarks decoder's first-character shortcut gives the same record,
//     byte for byte, as offering every token to every row of its chain;
//   - every unparsed token is a whole token of the text (within it, begun
//     and ended by a separator or its ends), and the lists of the groups
//     beside the body's states hold reported groups up to their counts,
//     within their arrays;
//   - every value the decoder took lies in its range (value_ranges).
#include <rapidjson/document.h>
#include <rapidjson/encodings.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common.hpp"
#include "fuzz_checks.hpp"
#include "dcdmetar.hpp"
#include "dcdmtrmk.hpp"
#include "metar_batch.hpp"
#include "value_ranges.hpp"

namespace {

constexpr std::string_view BANNER =
    "\n#*****************************************************\n"
    "#  INPUT METAR REPORT:\n"
    "#  ";
constexpr std::string_view DECODED_HEADER = "#******************************************#\n";

using fuzz_checks::require;

// The lines of a decoded report, or the decoder's error line.
void check_decoded(std::string_view text) { fuzz_checks::require_report_lines(text, false); }

// What metar_text_report wrote for one report in the given unit mode.
void check_text_report(std::string_view out, int mode) {
    if (mode == 0) {
        require(out.starts_with(BANNER));
        out.remove_prefix(BANNER.size());
        // The banner's line is the input (and, when it does not decode, the
        // error line after it); what follows is the decoded report.
        const std::size_t end = out.find('\n');
        require(end != std::string_view::npos);
        require(out.substr(0, end).find_first_of(std::string_view("\r\v\f\0", 4)) == std::string_view::npos);
        out.remove_prefix(end + 1);
        require(out.empty() || out.starts_with(DECODED_HEADER));
    } else if (out.starts_with('\n')) {
        out.remove_prefix(1);
    }
    check_decoded(out);
}

void check_json_line(const JsonBuffer& buffer) {
    const std::string_view out(buffer.GetString(), buffer.GetSize());
    require(!out.empty() && out.find('\n') == out.size() - 1);
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(out.data(), out.size());
    require(!document.HasParseError() && document.IsObject());
    // A decoded report lists what it did not take: tokens, never empty.
    if (!document.HasMember("error")) {
        require(document.HasMember("unparsed") && document["unparsed"].IsArray());
        for (const auto& token : document["unparsed"].GetArray()) {
            require(token.IsString() && token.GetStringLength() > 0);
        }
    }
}

// The first `count` entries of a list are reported ones; count is within
// the list.
template <typename T, std::size_t N>
void require_list(const T (&list)[N], std::size_t count) {
    require(count <= N);
    for (std::size_t i = 0; i < count; ++i) require(list[i].reported());
}

void check_beside(const std::string& text) {
    static DecodedReport r;
    if (DcdMETAR(std::string_view(text), r) != 0) return;
    fuzz_checks::require_whole_tokens(text, r.unparsed);
    require_list(r.conditions.weather, r.conditions.weather_count);
    require_list(r.conditions.clouds, r.conditions.cloud_count);
    require_list(r.runway_ranges, r.runway_range_count);
    require_list(r.recent_weather, r.recent_weather_count);
    require_list(r.runway_states, r.runway_state_count);
    require_list(r.wind_shear, r.wind_shear_count);
    require_list(r.colours, r.colour_count);
    require_list(r.place_winds, r.place_wind_count);
    require_list(r.cloud_locations, r.cloud_location_count);
    require(r.trend.count <= Trend::MAX_PERIODS);
    for (int k = 0; k < r.trend.count; ++k) {
        const TrendPeriod& p = r.trend.period[k];
        require(p.kind != TrendKind::None);
        require_list(p.conditions.weather, p.conditions.weather_count);
        require_list(p.conditions.clouds, p.conditions.cloud_count);
    }
}

// A whole number of the record: unset, or within range.
void require_in_range(int value, value_ranges::ValueRange range) {
    require(value == UNSET_INT || value_ranges::in_range(value, range));
}

void check_ranges(const std::string& text) {
    using namespace value_ranges;
    static DecodedReport r;
    if (DcdMETAR(std::string_view(text), r) != 0) return;
    require_in_range(r.wind_dir, WIND_DIRECTION_DEG);
    require_in_range(r.wind_speed, WIND_SPEED_KT);
    require_in_range(r.wind_gust, WIND_SPEED_KT);
    require_in_range(r.min_wind_dir, DIRECTION_DEG);
    require_in_range(r.max_wind_dir, DIRECTION_DEG);
    require_in_range(r.temperature, TEMPERATURE_C);
    require_in_range(r.dewpoint, TEMPERATURE_C);
    if (r.altimeter_hpa_present) require_in_range(r.altimeter_hpa, QNH_HPA);
    if (r.altimeter_inhg_present) {
        require(r.altimeter_inhg >= ALTIMETER_HUNDREDTHS_INHG.low / 100.0 - 1e-9 &&
                r.altimeter_inhg <= ALTIMETER_HUNDREDTHS_INHG.high / 100.0 + 1e-9);
    }
    require_in_range(r.peak_wind_dir, DIRECTION_DEG);
    require_in_range(r.peak_wind_speed, WIND_SPEED_KT);
    require_in_range(r.peak_wind_hour, HOUR);
    require_in_range(r.peak_wind_minute, MINUTE);
    require_in_range(r.wind_shift_hour, HOUR);
    require_in_range(r.wind_shift_minute, MINUTE);
    for (const CloudGroup& layer : r.cloud) require(layer.cloud_hgt_ft == UNSET_INT || layer.cloud_hgt_ft <= 99900);
    for (const RvrGroup& g : r.rvr) {
        require_in_range(g.vis_range, RVR_FT);
        require_in_range(g.min_vis_range, RVR_FT);
        require_in_range(g.max_vis_range, RVR_FT);
    }
    require(!r.conditions.wind.reported() || plausible(r.conditions.wind));
    for (int k = 0; k < r.trend.count; ++k) {
        const Wind& w = r.trend.period[k].conditions.wind;
        require(!w.reported() || plausible(w));
    }
}

void check_remark_shortcut(const std::string& text) {
    char** tokens = SaveTokenString(text.c_str(), METAR_SEPARATORS);
    if (tokens != nullptr) require(remark_shortcut_agrees(tokens));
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
    std::string out;
    for (const int mode : {0, 1}) {
        use_fahrenheit = mode;
        out.clear();
        metar_text_report(out, text);
        check_text_report(out, mode);
    }
    use_fahrenheit = 0;
    JsonBuffer json;
    // A month is given for inputs of odd length, so that both ways of
    // resolving the observation's day are reached.
    static const ReportReference present{1737936000, 0, 0};
    static const ReportReference month{1737936000, 2000, 2};
    metar_json_report(json, text, size % 2 == 0 ? &present : &month);
    check_json_line(json);
    check_remark_shortcut(text);
    check_beside(text);
    check_ranges(text);
    return 0;
}
