// live_reports: "--fetch-metar", "--fetch-taf" and their twins in the panel's
// units: the latest reports of stations from a weather service in its raw
// format (or from the cache), decoded by the METAR and TAF modes' own paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nearest_station.hpp"

#include "taf_text.hpp"

// The service the reports come from by default (the Aviation Weather
// Center's data API; "<base>/metar?ids=...&format=raw", "<base>/taf?...").
constexpr char DEFAULT_FETCH_URL[] = "https://aviationweather.gov/api/data";
// How old a cached report may be and still be used without asking (seconds).
constexpr std::int64_t DEFAULT_METAR_MAX_AGE_S = 5 * 60;
constexpr std::int64_t DEFAULT_TAF_MAX_AGE_S = 30 * 60;
// The service is asked about a station at most once in this time (seconds).
constexpr std::int64_t MIN_REQUEST_INTERVAL_S = 60;
// The longest wait that a Retry-After is followed for (seconds).
constexpr std::int64_t MAX_RETRY_AFTER_S = 6 * 60 * 60;

struct FetchRequest {
    bool taf = false;              // TAFs instead of METARs
    std::string option;            // the option as typed, for diagnostics
    std::string stations;          // its value: identifiers separated by commas
    std::string base_url;          // "--fetch-url"; empty: $EPHEMIX_FETCH_URL or the default
    std::int64_t max_age_s = -1;   // "--max-age"; -1: the kind's default
    bool json = false;
    TafQuery query;                // --at, --hourly and the reference of report times
};

// Writes the decoded reports (one run's output each, or one JSON line each)
// and returns the exit status: 0 when every station had a report, 1 when
// one had none (a line on standard error names it), 2 when the request
// itself is wrong (nothing asked).
int run_fetch(const FetchRequest& request);

// "--near": the report of the nearest of `near` (nearest first) that has one,
// all of them asked in one request, after the line "Nearest report: ..."
// (text) or with the member "near" (JSON).  Returns 0 when one had a
// report, 1 when none had (one line on standard error naming the option,
// `where` and the stations), 2 when the request itself is wrong.
int run_fetch_near(const FetchRequest& request, const std::vector<NearStation>& near, const std::string& where);

// "--max-age": whole seconds, or minutes with "m" ("10m"); -1 when the text
// is neither.
std::int64_t parse_max_age(const char* text);
