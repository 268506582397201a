// report_cache: one small text file per station and kind:
//
//   ephemix-cache 1
//   requested 1766002200
//   fetched 1766002200
//   source https://aviationweather.gov/api/data/metar?ids=EGLL&format=raw
//   report EGLL 171650Z AUTO 22012KT 9999 BKN035 12/08 Q1011
//
// ("report" absent when the service had none), and "retry-after" holding
// "<seconds since 1970> <base address>".
#include "report_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

bool make_directory(const std::string& path) {
    // A directory that already exists counts as made. The mode 0700 is still reduced by the
    // process umask.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The file's bytes; nothing when it cannot be read or holds more than a
// cache file ever does.  (POSIX reads, not iostreams: the C++ runtime is
// linked into the program, and its file streams would add thousands of
// relocations to every run's start, fetching or not.)
std::optional<std::string> read_small_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The buffer is one byte larger than the 16 KiB limit. A file that fills it completely is too
    // large and is rejected below.
    std::string text(16 * 1024 + 1, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        // A read cut short by a signal (EINTR) is retried, not treated as failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // 16385 bytes read means the file holds more than 16384, so nothing is returned.
    if (done == text.size()) return std::nullopt;
    text.resize(done);
    return text;
}

// Writes text as path: to a file of its own first, then renamed over path.
bool write_whole(const std::string& path, const std::string& text) {
    // The process id in the temporary name keeps two runs writing the same entry from sharing one
    // temporary file. The rename then replaces path in one step.
    const std::string temp = path + "." + std::to_string(static_cast<long long>(::getpid())) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte write or an error stops the loop. The short count then fails the ok test
        // below.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // close's result is part of success as well, since a write error can be reported only when the
    // file is closed.
    const bool ok = ::close(fd) == 0 && done == text.size();
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool read_seconds(const std::string& text, std::int64_t& out) {
    // Only digits are accepted, so no sign is allowed and the value is never negative. The
    // 18-digit limit keeps strtoll below the int64 maximum, so it cannot overflow.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

std::string entry_path(const std::string& dir, const std::string& kind, const std::string& station) {
    // For dir D, kind "metar" and station "EGLL" the entry is D/metar-EGLL.
    return dir + "/" + kind + "-" + station;
}

}  // namespace

std::string cache_directory() {
    std::string base;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Only an absolute XDG_CACHE_HOME is used. An empty or relative value falls back to
    // $HOME/.cache.
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return {};
        base = std::string(home) + "/.cache";
    }
    // The base is created when missing, but only its last component: a missing parent makes the
    // call return empty.
    if (!make_directory(base)) return {};
    const std::string dir = base + "/ephemix";
    return make_directory(dir) ? dir : std::string();
}

std::optional<CacheEntry> read_cache_entry(const std::string& dir, const std::string& kind,
                                           const std::string& station) {
    const std::optional<std::string> text = read_small_file(entry_path(dir, kind, station));
    if (!text) return std::nullopt;
    std::string_view rest(*text);
    const auto next_line = [&rest](std::string_view& line) {
        if (rest.empty()) return false;
        const std::size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return true;
    };
    std::string_view line;
    // The first line must be exactly the header, or the file is ignored.
    if (!next_line(line) || line != "ephemix-cache 1") return std::nullopt;
    CacheEntry entry;
    bool requested = false;
    while (next_line(line)) {
        const std::size_t space = line.find(' ');
        // Any line without a space, an empty line included, invalidates the whole entry. Unknown
        // keys are passed over, and a repeated key keeps its last value.
        if (space == std::string_view::npos) return std::nullopt;
        const std::string_view key = line.substr(0, space);
        const std::string value(line.substr(space + 1));
        if (key == "requested") {
            if (!read_seconds(value, entry.requested)) return std::nullopt;
            requested = true;
        } else if (key == "fetched") {
            if (!read_seconds(value, entry.fetched)) return std::nullopt;
        } else if (key == "source") {
            entry.source = value;
        } else if (key == "report") {
            entry.report = value;
        }
    }
    // A "requested" line is required, and an entry with a report but a fetched time of 0 is
    // rejected.
    if (!requested || (!entry.report.empty() && entry.fetched == 0)) return std::nullopt;
    return entry;
}

bool write_cache_entry(const std::string& dir, const std::string& kind, const std::string& station,
                       const CacheEntry& entry) {
    std::string text = "ephemix-cache 1\nrequested " + std::to_string(entry.requested) + "\nfetched " +
                       std::to_string(entry.fetched) + "\nsource " + entry.source + "\n";
    if (!entry.report.empty()) text += "report " + entry.report + "\n";
    return write_whole(entry_path(dir, kind, station), text);
}

std::int64_t read_retry_after(const std::string& dir, const std::string& base_url) {
    const std::optional<std::string> text = read_small_file(dir + "/retry-after");
    if (!text) return 0;
    // The file is "<until> <address>". A missing space, a different address or an unreadable time
    // gives 0, so a time recorded for another service is ignored.
    const std::size_t space = text->find(' ');
    if (space == std::string::npos) return 0;
    std::string url = text->substr(space + 1);
    if (!url.empty() && url.back() == '\n') url.pop_back();
    std::int64_t until = 0;
    if (url != base_url || !read_seconds(text->substr(0, space), until)) return 0;
    return until;
}

bool write_retry_after(const std::string& dir, const std::string& base_url, std::int64_t until) {
    // There is one retry-after file per cache directory, for every kind and station. Each write
    // replaces the previous time and address.
    return write_whole(dir + "/retry-after", std::to_string(until) + " " + base_url + "\n");
}
