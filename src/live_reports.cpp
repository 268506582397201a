// live_reports: the latest reports of stations, from the cache when young
// enough, else in one request to the service for all the stations that need
// one; each decoded as "--metar"/"--taf" (or their panel twins, or --json)
// decode a report given on the command line.
#include "live_reports.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "common.hpp"
#include "fetch.hpp"
#include "fetch_response.hpp"
#include "json_writer.hpp"
#include "metar_batch.hpp"
#include "report_cache.hpp"
#include "report_time.hpp"
#include "rfc3339.hpp"
#include "standard_output.hpp"
#include "taf_json.hpp"

namespace {

// A station's report for this run and where it came from.
struct StationReport {
    std::string station;
    std::optional<CacheEntry> cached;  // as the cache held it before this run
    bool fresh = false;                // cached and young enough: not asked
    bool asked = false;                // in this run's request
    std::string report;                // the text used; empty: none
    std::int64_t fetched = 0;
    std::string source;
    bool from_cache = true;
};

// An address as a base: "http://" or "https://", then printable ASCII
// without blanks; a '/' at its end dropped.
std::optional<std::string> base_address(std::string url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    const bool printable = std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7f; });
    if (!scheme || !printable || url.size() > 1024) return std::nullopt;
    while (url.back() == '/') url.pop_back();
    return url;
}

// "42 s", "12 min", "5 h": how long ago a report was received.
std::string age_text(std::int64_t seconds) {
    if (seconds < 120) return std::to_string(std::max<std::int64_t>(seconds, 0)) + " s";
    if (seconds < 120 * 60) return std::to_string(seconds / 60) + " min";
    return std::to_string(seconds / 3600) + " h";
}

// The member `name`, the object written in buffer, put before the closing
// brace of object.
void insert_member(std::string& object, const char* name, const JsonBuffer& buffer) {
    const std::size_t close = object.rfind('}');
    if (close == std::string::npos) return;
    object.insert(close, std::string(",\"") + name + "\":" + buffer.GetString());
}

// The object's member "fetch" before its closing brace:
// {"source":...,"fetched_utc":...,"from_cache":...,"age_s":...}.
void add_fetch_member(std::string& object, const StationReport& r, std::int64_t now) {
    JsonBuffer buffer;
    rapidjson::Writer<JsonBuffer> w(buffer);
    w.StartObject();
    w.Key("source");
    w.String(r.source.c_str(), static_cast<rapidjson::SizeType>(r.source.size()));
    w.Key("fetched_utc");
    const std::string fetched = rfc3339_utc(r.fetched);
    w.String(fetched.c_str(), static_cast<rapidjson::SizeType>(fetched.size()));
    w.Key("from_cache");
    w.Bool(r.from_cache);
    w.Key("age_s");
    w.Int64(std::max<std::int64_t>(now - r.fetched, 0));
    w.EndObject();
    insert_member(object, "fetch", buffer);
}

// The object's member "near" before its closing brace:
// {"station":...,"distance_km":...,"bearing_deg":...,"compass":...}, the
// distance to a tenth of a km, the bearing to a whole degree.
void add_near_member(std::string& object, const NearStation& near) {
    JsonBuffer buffer;
    rapidjson::Writer<JsonBuffer> w(buffer);
    w.StartObject();
    w.Key("station");
    w.String(near.id.c_str(), static_cast<rapidjson::SizeType>(near.id.size()));
    w.Key("distance_km");
    w.Double(static_cast<double>(std::llround(near.distance_km * 10.0)) / 10.0);
    w.Key("bearing_deg");
    w.Int(static_cast<int>(std::lround(near.bearing_deg)) % 360);
    w.Key("compass");
    w.String(compass_point(near.bearing_deg));
    w.EndObject();
    insert_member(object, "near", buffer);
}

// One station's output, as its mode prints a report given to it; with
// `near`, the line "Nearest report: ..." before the text, or the member
// "near" in the JSON.
void print_report(const FetchRequest& request, const StationReport& r, std::int64_t now, const NearStation* near) {
    std::string out;
    if (near != nullptr && !request.json) out = "Nearest report: " + near_station_text(*near) + "\n";
    if (request.taf) {
        if (request.json) {
            taf_json_report(out, r.report, request.query);
            add_fetch_member(out, r, now);
            if (near != nullptr) add_near_member(out, *near);
        } else {
            taf_text_report(out, r.report, request.query);
            out.push_back('\n');
        }
    } else if (request.json) {
        JsonBuffer buffer;
        metar_json_report(buffer, r.report, &request.query.reference);
        out.assign(buffer.GetString(), buffer.GetSize());
        add_fetch_member(out, r, now);
        if (near != nullptr) add_near_member(out, *near);
    } else {
        const int rc = metar_text_report(out, r.report);
        out.push_back('\n');
        if (rc != 0) warn(request.option + " " + r.station, "METAR error " + std::to_string(rc));
    }
    write_standard_output(out);
}

// Asks the service for the stations of `reports` that are `asked`; their
// entries get this request's answer.  Returns why there is no answer, or
// nothing.
std::optional<std::string> ask_service(const FetchRequest& request, const std::string& base, const std::string& dir,
                                       std::vector<StationReport>& reports, std::int64_t now) {
    std::vector<std::string> ids;
    for (const StationReport& r : reports) {
        if (r.asked) ids.push_back(r.station);
    }
    std::string joined;
    for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
    const std::string url = base + (request.taf ? "/taf" : "/metar") + "?ids=" + joined + "&format=raw";
    const char* ca = std::getenv("EPHEMIX_FETCH_CA");
    const HttpResult got = http_get(url, ca != nullptr ? ca : "");

    std::optional<std::string> failure;
    ServiceAnswer answer;
    if (got.outcome != HttpResult::Outcome::Answered) {
        failure = got.error;
    } else if (got.status == 429 || got.status == 503) {
        const std::int64_t wait = std::min(got.retry_after_s >= 0 ? got.retry_after_s : MIN_REQUEST_INTERVAL_S,
                                           MAX_RETRY_AFTER_S);
        if (!dir.empty()) write_retry_after(dir, base, now + wait);
        failure = "the service answered HTTP " + std::to_string(got.status) + ", asks to wait " + age_text(wait);
    } else if (got.status != 200) {
        failure = "the service answered HTTP " + std::to_string(got.status);
    } else {
        answer = read_service_answer(got.body, ids);
        if (!answer.problem.empty()) failure = "the service answered " + answer.problem;
    }

    const char* kind = request.taf ? "taf" : "metar";
    for (StationReport& r : reports) {
        if (!r.asked) continue;
        CacheEntry entry = r.cached.value_or(CacheEntry{});
        entry.requested = now;
        const auto found = std::find_if(answer.reports.begin(), answer.reports.end(),
                                        [&](const FetchedReport& f) { return f.station == r.station; });
        if (!failure && found != answer.reports.end()) {
            entry.fetched = now;
            entry.source = url;
            entry.report = found->text;
            r.report = found->text;
            r.fetched = now;
            r.source = url;
            r.from_cache = false;
        }
        if (!dir.empty()) write_cache_entry(dir, kind, r.station, entry);
    }
    return failure;
}

}  // namespace

std::int64_t parse_max_age(const char* text) {
    std::string_view t(text);
    std::int64_t unit = 1;
    if (!t.empty() && t.back() == 'm') {
        unit = 60;
        t.remove_suffix(1);
    }
    if (t.empty() || t.size() > 7 || t.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    std::int64_t n = 0;
    for (char c : t) n = n * 10 + (c - '0');
    return n * unit;
}

namespace {

// The base address, the cache and (when needed) one request for `stations`:
// `reports` gets an entry per station, `failure` why the request gave no
// answer.  Returns 2 when the base address is wrong (nothing asked), else 0.
int gather_reports(const FetchRequest& request, const std::vector<std::string>& stations,
                   std::vector<StationReport>& reports, std::optional<std::string>& failure, std::int64_t& now) {
    std::string base_text = request.base_url;
    const char* source_option = "--fetch-url";
    if (base_text.empty()) {
        const char* env = std::getenv("EPHEMIX_FETCH_URL");
        source_option = "EPHEMIX_FETCH_URL";
        base_text = env != nullptr && *env != '\0' ? env : DEFAULT_FETCH_URL;
    }
    const std::optional<std::string> base = base_address(base_text);
    if (!base) {
        warn(std::string(source_option) + " " + base_text, "not an http:// or https:// address");
        return 2;
    }

    now = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t max_age =
        request.max_age_s >= 0 ? request.max_age_s : request.taf ? DEFAULT_TAF_MAX_AGE_S : DEFAULT_METAR_MAX_AGE_S;
    const std::string dir = cache_directory();
    const char* kind = request.taf ? "taf" : "metar";

    bool ask = false;
    for (const std::string& station : stations) {
        StationReport r;
        r.station = station;
        if (!dir.empty()) r.cached = read_cache_entry(dir, kind, station);
        if (r.cached && !r.cached->report.empty()) {
            r.report = r.cached->report;
            r.fetched = r.cached->fetched;
            r.source = r.cached->source;
            const std::int64_t age = now - r.cached->fetched;
            r.fresh = age >= 0 && age <= max_age;
        }
        // Asked less than a minute ago (or the clock went back): not again.
        const bool recent = r.cached && now - r.cached->requested < MIN_REQUEST_INTERVAL_S &&
                            now >= r.cached->requested;
        r.asked = !r.fresh && !recent;
        ask = ask || r.asked;
        reports.push_back(std::move(r));
    }

    if (ask) {
        const std::int64_t until = dir.empty() ? 0 : read_retry_after(dir, *base);
        if (now < until) {
            failure = "the service asked to wait " + age_text(until - now) + " more (Retry-After), not asked";
        } else {
            failure = ask_service(request, *base, dir, reports, now);
        }
    }
    return 0;
}

// A report older than the limit is said, unless it is the answer of the
// request made less than a minute ago (no second one is made).
bool stale_report(const StationReport& r) {
    const bool polite = !r.asked && r.cached && r.cached->fetched == r.cached->requested;
    return !r.report.empty() && r.from_cache && !r.fresh && !polite;
}

void say_stale(const FetchRequest& request, const StationReport& r, const std::optional<std::string>& failure,
               std::int64_t now) {
    const std::string cause = failure && r.asked ? *failure
                              : r.asked            ? "no report from the service now"
                                                   : "the service was asked less than a minute ago";
    warn(request.option + " " + r.station,
         cause + "; the cached report received " + age_text(now - r.fetched) + " ago is used");
}

}  // namespace

int run_fetch(const FetchRequest& request) {
    std::string why;
    const std::vector<std::string> stations = station_list(request.stations, why);
    if (stations.empty()) {
        warn(request.option + " " + (request.stations.empty() ? "\"\"" : request.stations), why);
        return 2;
    }
    std::vector<StationReport> reports;
    std::optional<std::string> failure;
    std::int64_t now = 0;
    if (gather_reports(request, stations, reports, failure, now) != 0) return 2;

    int status = 0;
    std::string missing;  // stations without a report because the request failed
    for (const StationReport& r : reports) {
        if (stale_report(r)) say_stale(request, r, failure, now);
        if (!r.report.empty()) {
            print_report(request, r, now, nullptr);
            continue;
        }
        status = 1;
        if (failure && r.asked) {
            missing += (missing.empty() ? "" : ",") + r.station;
        } else if (r.asked) {
            warn(request.option + " " + r.station, "no report from the service (an unknown or silent station)");
        } else {
            warn(request.option + " " + r.station,
                 "no report when the service was asked less than a minute ago, and none cached; not asked again yet");
        }
    }
    if (!missing.empty()) warn(request.option + " " + missing, *failure + "; no cached report");
    return status;
}

int run_fetch_near(const FetchRequest& request, const std::vector<NearStation>& near, const std::string& where) {
    std::vector<std::string> stations;
    std::string ids;
    for (const NearStation& n : near) {
        stations.push_back(n.id);
        ids += (ids.empty() ? "" : ",") + n.id;
    }
    if (stations.empty()) {
        warn(request.option + " " + where, "no station in the station directory");
        return 1;
    }
    std::vector<StationReport> reports;
    std::optional<std::string> failure;
    std::int64_t now = 0;
    if (gather_reports(request, stations, reports, failure, now) != 0) return 2;
    // The nearest station with a current report; failing that, the nearest
    // with an older cached one (said on standard error).
    for (const bool take_stale : {false, true}) {
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const StationReport& r = reports[i];
            if (r.report.empty() || stale_report(r) != take_stale) continue;
            if (take_stale) say_stale(request, r, failure, now);
            print_report(request, r, now, &near[i]);
            return 0;
        }
    }
    const std::string count = std::to_string(stations.size());
    warn(request.option + " " + where,
         (failure ? *failure + "; " : std::string()) + "no report of the " + count + " nearest stations (" + ids + ")");
    return 1;
}
