// fetch_response: the station identifiers of a fetch, and the reports in a
// weather service's raw answer (one report a line; the lines of a TAF after
// its first indented).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The most stations one fetch asks for.
constexpr std::size_t MAX_FETCH_STATIONS = 20;
// The longest report taken from an answer, its lines joined (a long TAF has
// about 1,500 bytes).
constexpr std::size_t MAX_FETCHED_REPORT = 8192;

// A station identifier as a fetch takes it: three or four ASCII letters and
// digits.
bool is_station_id(std::string_view id);

// The identifiers of a comma-separated list ("EGLL,LFPG"), upper-cased, each
// once, in the order given.  An empty list, an empty item, an identifier
// that is none or more than MAX_FETCH_STATIONS give nothing and `why` says
// what is wrong (naming the item).
std::vector<std::string> station_list(std::string_view text, std::string& why);

// One report of an answer: its station and its text (continuation lines
// joined with single spaces).
struct FetchedReport {
    std::string station;
    std::string text;
};

// What an answer holds.  `problem` is set (and `reports` empty) when the
// body is no list of reports: an HTML page, a NUL or another control byte,
// a byte outside ASCII.  Reports of stations not asked for are left out; a
// station's first report is kept (the service lists the latest first), one
// longer than MAX_FETCHED_REPORT is left out.
struct ServiceAnswer {
    std::vector<FetchedReport> reports;
    std::string problem;
};
ServiceAnswer read_service_answer(std::string_view body, const std::vector<std::string>& stations);
