// fetch_response: station identifiers and the service's raw answer.
#include "fetch_response.hpp"

#include <algorithm>

namespace {

bool is_letter_or_digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The words before the station in a report's first line.
bool is_report_word(std::string_view word) {
    return word == "METAR" || word == "SPECI" || word == "TAF" || word == "AMD" || word == "COR" ||
           word == "RTD";
}

// The station a report names: its first word that is not one of the words
// before it ("TAF AMD EGLL ...", "METAR EGLL ...", "EGLL 171650Z ...").
std::string report_station(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ') ++end;
        const std::string_view word = text.substr(i, end - i);
        if (!is_report_word(word)) return is_station_id(word) ? std::string(word) : std::string();
        i = end;
    }
    return {};
}

// The text of a line with its blanks at both ends dropped and each run of
// blanks inside made one space, appended to out (after a space when out
// holds some already).
void append_words(std::string& out, std::string_view line) {
    bool gap = !out.empty();
    for (char c : line) {
        if (is_blank(c)) {
            gap = !out.empty();
            continue;
        }
        if (gap) out.push_back(' ');
        gap = false;
        out.push_back(c);
    }
}

// Why a body is no list of reports, or nothing.
std::string body_problem(std::string_view body) {
    for (char c : body) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) return "a byte outside ASCII in the answer, no reports";
        if (u < 0x20 && c != '\n' && c != '\r' && c != '\t') return "a control byte in the answer, no reports";
    }
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && body[first] == '<') return "an HTML page instead of reports";
    return {};
}

}  // namespace

bool is_station_id(std::string_view id) {
    return (id.size() == 3 || id.size() == 4) && std::all_of(id.begin(), id.end(), is_letter_or_digit);
}

std::vector<std::string> station_list(std::string_view text, std::string& why) {
    std::vector<std::string> ids;
    if (text.empty()) {
        why = "no station given";
        return {};
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        if (!is_station_id(item)) {
            if (item.empty()) {
                why = "an empty station in the list";
            } else {
                why.assign(1, '"');
                why.append(item);
                why.append("\" is no station (three or four letters and digits)");
            }
            return {};
        }
        std::string id(item);
        std::transform(id.begin(), id.end(), id.begin(), upper);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        if (comma == text.size()) break;
        start = comma + 1;
    }
    if (ids.size() > MAX_FETCH_STATIONS) {
        // Built piece by piece: g++ 12 warns of an overlap (-Wrestrict) that
        // is not there in "text" + std::string&& in the 32-bit build.
        why = "more than ";
        why += std::to_string(MAX_FETCH_STATIONS);
        why += " stations";
        return {};
    }
    return ids;
}

ServiceAnswer read_service_answer(std::string_view body, const std::vector<std::string>& stations) {
    ServiceAnswer answer;
    answer.problem = body_problem(body);
    if (!answer.problem.empty()) return answer;
    std::string report;
    const auto finish = [&] {
        if (report.empty() || report.size() > MAX_FETCHED_REPORT) {
            report.clear();
            return;
        }
        const std::string station = report_station(report);
        const bool asked = std::find(stations.begin(), stations.end(), station) != stations.end();
        const bool seen = std::any_of(answer.reports.begin(), answer.reports.end(),
                                      [&](const FetchedReport& r) { return r.station == station; });
        if (asked && !seen) answer.reports.push_back({station, report});
        report.clear();
    };
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view line = body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
        if (blank) {
            finish();
        } else if (is_blank(line.front()) && !report.empty()) {
            // A continuation line of the report above (a TAF's change groups).
            if (report.size() <= MAX_FETCHED_REPORT) append_words(report, line);
        } else {
            finish();
            append_words(report, line);
        }
    }
    finish();
    return answer;
}
