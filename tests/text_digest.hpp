// The digest of a report's text output that tools/text_digests writes and
// tests/test_corpus.cpp compares: 32-bit FNV-1a (offset basis 2166136261,
// prime 16777619) over the bytes.
#pragma once

#include <cstdint>
#include <string_view>

inline std::uint32_t fnv1a32(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// The station directory named while the digests are made: none exists
// there, so the reports show the identifier only.
constexpr const char* NO_STATION_DIRECTORY = "/nonexistent/ephemix-no-stations/stations.txt";
