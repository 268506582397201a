// fetch: an HTTP(S) GET through libcurl, loaded at the first use.  Only
// libcurl's types and constants come from its header; its functions are
// looked up in the loaded library.
#include "fetch.hpp"

// The protocol masks (CURLOPT_PROTOCOLS, CURLOPT_REDIR_PROTOCOLS) are kept
// for a libcurl older than 7.85, which the header marks deprecated.
#define CURL_DISABLE_DEPRECATION
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstring>
#include <ctime>
#include <string_view>
#include <type_traits>

namespace {

// The functions of libcurl that a transfer uses.
struct Curl {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    // curl_getdate's time_t is the C library's default one, long: a 32-bit
    // build of this program has a 64-bit time_t (_TIME_BITS=64), which the
    // i386 libcurl does not.
    long (*getdate)(const char*, const long*);
};

// libcurl loaded once; null when the library or one of its functions is
// missing.  (It stays loaded until the process ends.)
const Curl* load_curl() {
    static Curl curl;
    static bool tried = false;
    static bool loaded = false;
    if (tried) return loaded ? &curl : nullptr;
    tried = true;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    const auto find = [&](auto& fn, const char* name) {
        void* sym = dlsym(lib, name);
        if (sym != nullptr) fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(sym);
        return sym != nullptr;
    };
    loaded = find(curl.easy_init, "curl_easy_init") && find(curl.easy_setopt, "curl_easy_setopt") &&
             find(curl.easy_perform, "curl_easy_perform") && find(curl.easy_getinfo, "curl_easy_getinfo") &&
             find(curl.easy_cleanup, "curl_easy_cleanup") && find(curl.easy_strerror, "curl_easy_strerror") &&
             find(curl.getdate, "curl_getdate");
    return loaded ? &curl : nullptr;
}

struct Transfer {
    const Curl* curl;
    std::string body;
    bool too_big = false;
    std::int64_t retry_after_s = -1;
};

std::size_t take_body(char* data, std::size_t size, std::size_t count, void* context) {
    auto* t = static_cast<Transfer*>(context);
    const std::size_t n = size * count;
    if (t->body.size() + n > FETCH_MAX_BODY) {
        t->too_big = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

bool starts_with_nocase(std::string_view text, std::string_view head) {
    if (text.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != head[i]) return false;
    }
    return true;
}

// "Retry-After: 120" or "Retry-After: Wed, 21 Oct 2026 07:28:00 GMT" of the
// last response (a status line starts a response and forgets an earlier one).
std::size_t take_header(char* data, std::size_t size, std::size_t count, void* context) {
    auto* t = static_cast<Transfer*>(context);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (starts_with_nocase(line, "http/")) {
        t->retry_after_s = -1;
    } else if (starts_with_nocase(line, "retry-after:")) {
        line.remove_prefix(std::strlen("retry-after:"));
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty()) return n;
        if (line.find_first_not_of("0123456789") == std::string_view::npos) {
            std::int64_t s = 0;
            for (char c : line.substr(0, 9)) s = s * 10 + (c - '0');  // at most 999,999,999 s
            t->retry_after_s = s;
        } else {
            const std::string date(line);
            const long at = t->curl->getdate(date.c_str(), nullptr);
            if (at != -1) {
                const std::int64_t left = static_cast<std::int64_t>(at) - static_cast<std::int64_t>(std::time(nullptr));
                t->retry_after_s = left > 0 ? left : 0;
            }
        }
    }
    return n;
}

std::string why_failed(const Curl& curl, CURLcode rc, const Transfer& t, const char* detail) {
    if (t.too_big) return "the answer is longer than " + std::to_string(FETCH_MAX_BODY / 1024) + " KiB, not read";
    switch (rc) {
        case CURLE_OPERATION_TIMEDOUT:
            return "no answer within " + std::to_string(FETCH_TOTAL_TIMEOUT_S) + " s (connection limit " +
                   std::to_string(FETCH_CONNECT_TIMEOUT_S) + " s)";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "redirected to an address that is not HTTPS, refused";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return std::string("the server's certificate does not verify") + (*detail ? ": " : "") + detail;
        default:
            break;
    }
    std::string why = curl.easy_strerror(rc);
    if (*detail != '\0') why += std::string(": ") + detail;
    return why;
}

}  // namespace

HttpResult http_get(const std::string& url, const std::string& ca_file) {
    HttpResult result;
#ifdef EPHEMIX_NO_NETWORK
    // The fuzzing build runs whole command lines that it makes up: no
    // address it writes is ever asked.
    (void)url;
    (void)ca_file;
    result.error = "requests are disabled in this build";
    return result;
#endif
    const Curl* curl = load_curl();
    if (curl == nullptr) {
        result.outcome = HttpResult::Outcome::NoLibrary;
        result.error = "libcurl (libcurl.so.4) is not installed; install it with: apt-get install libcurl4";
        return result;
    }
    CURL* h = curl->easy_init();
    if (h == nullptr) {
        result.error = "libcurl could not start a transfer";
        return result;
    }
    Transfer t{curl, {}, false, -1};
    char detail[CURL_ERROR_SIZE] = "";
    const auto set = curl->easy_setopt;
    set(h, CURLOPT_URL, url.c_str());
    set(h, CURLOPT_ERRORBUFFER, detail);
    set(h, CURLOPT_NOSIGNAL, 1L);
    set(h, CURLOPT_USERAGENT, "ephemix/" EPHEMIX_VERSION);
    set(h, CURLOPT_CONNECTTIMEOUT, FETCH_CONNECT_TIMEOUT_S);
    set(h, CURLOPT_TIMEOUT, FETCH_TOTAL_TIMEOUT_S);
    set(h, CURLOPT_SSL_VERIFYPEER, 1L);
    set(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_file.empty()) set(h, CURLOPT_CAINFO, ca_file.c_str());
    set(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(FETCH_MAX_BODY));
    set(h, CURLOPT_FOLLOWLOCATION, 1L);
    set(h, CURLOPT_MAXREDIRS, FETCH_MAX_REDIRECTS);
    // The first address may be HTTP (a mirror on the local network); a
    // redirect only to HTTPS.  The names of protocols came with libcurl
    // 7.85; older ones take the bit masks.
    if (set(h, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK) {
        set(h, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    }
    if (set(h, CURLOPT_REDIR_PROTOCOLS_STR, "https") != CURLE_OK) {
        set(h, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTPS));
    }
    curl_write_callback body_fn = take_body;
    curl_write_callback header_fn = take_header;
    set(h, CURLOPT_WRITEFUNCTION, body_fn);
    set(h, CURLOPT_WRITEDATA, &t);
    set(h, CURLOPT_HEADERFUNCTION, header_fn);
    set(h, CURLOPT_HEADERDATA, &t);
    const CURLcode rc = curl->easy_perform(h);
    if (rc == CURLE_OK) {
        long status = 0;
        curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        result.outcome = HttpResult::Outcome::Answered;
        result.status = status;
        result.body = std::move(t.body);
        result.retry_after_s = t.retry_after_s;
    } else {
        if (rc == CURLE_FILESIZE_EXCEEDED) t.too_big = true;
        result.error = why_failed(*curl, rc, t, detail);
    }
    curl->easy_cleanup(h);
    return result;
}
