// report_cache: the fetched reports kept per station in
// $XDG_CACHE_HOME/ephemix/ (or ~/.cache/ephemix/), and the time before
// which the service asked not to be asked again (Retry-After).  Files are
// written whole to a temporary name and renamed, so a run at the same time
// reads the old file or the new one, never part of one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The cache directory, created (mode 0700) when missing; empty when there
// is none (neither XDG_CACHE_HOME nor HOME is set, or it cannot be made).
std::string cache_directory();

// What is kept of one station's report of one kind ("metar", "taf").
struct CacheEntry {
    std::int64_t requested = 0;  // when the service was last asked (seconds since 1970, UTC)
    std::int64_t fetched = 0;    // when the report was received; 0 when none has been
    std::string source;          // the address it came from
    std::string report;          // its text; empty when the service had none
};

std::optional<CacheEntry> read_cache_entry(const std::string& dir, const std::string& kind,
                                           const std::string& station);
bool write_cache_entry(const std::string& dir, const std::string& kind, const std::string& station,
                       const CacheEntry& entry);

// The moment before which the service at base_url is not asked (0: none).
std::int64_t read_retry_after(const std::string& dir, const std::string& base_url);
bool write_retry_after(const std::string& dir, const std::string& base_url, std::int64_t until);
