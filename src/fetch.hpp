// fetch: one HTTP(S) GET through libcurl, which is loaded (dlopen of
// libcurl.so.4) only when a fetch is asked for: the program does not link
// it, and every other mode starts as it would without it.
#pragma once

#include <cstdint>
#include <string>

// The limits of a transfer.
constexpr long FETCH_CONNECT_TIMEOUT_S = 5;   // connection (TCP and TLS handshake)
constexpr long FETCH_TOTAL_TIMEOUT_S = 10;    // the whole transfer, redirects included
constexpr long FETCH_MAX_REDIRECTS = 3;
constexpr std::size_t FETCH_MAX_BODY = 256 * 1024;  // bytes of a response body

struct HttpResult {
    enum class Outcome {
        Answered,   // the server answered: status and body
        NoLibrary,  // libcurl.so.4 could not be loaded
        Failed,     // no answer: `error` says why (time limit, certificate, ...)
    };
    Outcome outcome = Outcome::Failed;
    long status = 0;  // HTTP status of the last response
    std::string body;
    std::string error;
    // "Retry-After" of the answer, in seconds from now (its delta-seconds
    // form, or its HTTP date less the present moment); -1 when absent.
    std::int64_t retry_after_s = -1;
};

// GETs url: HTTPS certificates verified against the system's CA store, or
// against the PEM file ca_file when it is not empty; redirects followed to
// HTTPS addresses only; the time and size limits above; a User-Agent of
// "ephemix/<version>".
HttpResult http_get(const std::string& url, const std::string& ca_file);
