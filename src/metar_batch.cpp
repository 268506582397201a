#include "metar_batch.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "common.hpp"
#include "dcdmetar.hpp"
#include "metar_json.hpp"
#include "prtdmetr.hpp"
#include "station_name.hpp"

void metar_text_report(std::string& out, const char* text) {
    if (use_fahrenheit == 0) {
        out.append("\n#*****************************************************\n"
                   "#  INPUT METAR REPORT:\n"
                   "#  ");
        // Every token separator shows as a space: a line break in the text
        // cannot start a line of its own in the report.
        const std::size_t at = out.size();
        out.append(text);
        char* const end = out.data() + out.size();
        for (char* c = out.data() + at; c != end; ++c)
            if (is_metar_separator(*c)) *c = ' ';
    }
    static DecodedReport record;
    const int rc = DcdMETAR(text, record);
    if (rc != 0) {
        appendf(out, "DcdMETAR:  Error Return Number: %d\n", rc);
        return;
    }
    out.push_back('\n');
    append_metar(out, record);
}

namespace {

// The station objects of the stations found so far, by identifier as
// written (at most MAX_KEPT_STATIONS of them, so that memory stays bounded
// whatever the input holds): a file of reports names the same stations again
// and again, and the object is then copied instead of looked up and written
// (with its positions in degrees) anew.
constexpr std::size_t MAX_KEPT_STATIONS = 8192;

std::string_view station_object(const DecodedReport& record) {
    static std::unordered_map<std::string, std::string> kept;
    static std::uint64_t kept_generation = 0;
    static std::string scratch;
    if (!is_set(record.station_id)) return {};
    if (kept_generation != station_directory_generation()) {
        kept.clear();
        kept_generation = station_directory_generation();
    }
    const std::string id(record.station_id);
    if (const auto found = kept.find(id); found != kept.end()) return found->second;
    const StationRecord* station = lookup_station_name(record.station_id);
    scratch.clear();
    station_json(scratch, record, station);
    if (station == nullptr || kept.size() >= MAX_KEPT_STATIONS) return scratch;
    return kept.emplace(id, scratch).first->second;
}

}  // namespace

void metar_json_report(std::string& out, const char* text) {
    static DecodedReport record;
    const int rc = DcdMETAR(text, record);
    metar_json(out, text, rc, record, rc == 0 ? station_object(record) : std::string_view());
    out.push_back('\n');
}

namespace {

// Output is gathered and written in pieces of about this size (or after
// every line, see below).
constexpr std::size_t OUTPUT_CHUNK = 64 * 1024;
// Input is read in pieces of this size; the buffer grows only to hold a
// longer line.
constexpr std::size_t INPUT_CHUNK = 64 * 1024;
// The longest line decoded: a real report has a few hundred characters, and
// a report given with --metar can have at most 128 KiB (the system's limit
// on one argument).  A longer line is skipped with one diagnostic line, so
// that memory stays bounded whatever the input is (a file without line
// feeds, /dev/zero).
constexpr std::size_t MAX_LINE = 1024 * 1024;

// Writes all of out to fd; false when that fails (a closed pipe, a full
// disk).
bool write_out(int fd, std::string& out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = write(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    out.clear();
    return true;
}

// A reader of the output sees each report as soon as it is decoded when the
// output is a pipe, a socket or a terminal.
bool output_is_live(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return true;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || isatty(fd) != 0;
}

}  // namespace

bool decode_report_lines(const char* path, bool json, int out_fd) {
    const bool from_stdin = std::strcmp(path, "-") == 0;
    const int fd = from_stdin ? STDIN_FILENO : open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        warn(path, std::strerror(errno));
        return false;
    }
    const bool live = output_is_live(out_fd);
    // The station directory is searched for once; when it is missing, that
    // is said once, not for every report.
    tell_missing_directory_once();
    std::string out;
    out.reserve(OUTPUT_CHUNK + 4096);
    std::vector<char> buffer(INPUT_CHUNK + 1);
    std::size_t held = 0;  // bytes of the current, unfinished lines
    std::size_t line_number = 1;  // of the line that begins the buffer
    bool skipping = false;        // in a line longer than MAX_LINE, up to its line feed
    bool ok = true;
    bool at_end = false;
    auto warn_long_line = [&](std::size_t number) {
        warn(std::string(path) + ":" + std::to_string(number),
             "line longer than " + std::to_string(MAX_LINE) + " bytes, skipped");
    };
    auto decode_line = [&](char* line, std::size_t length) {
        if (length > 0 && line[length - 1] == '\r') --length;
        if (length == 0) return true;
        line[length] = '\0';
        if (json) {
            metar_json_report(out, line);
        } else {
            metar_text_report(out, line);
            out.push_back('\n');  // the newline that ends every run
        }
        if (live || out.size() >= OUTPUT_CHUNK) return write_out(out_fd, out);
        return true;
    };
    while (ok && !at_end) {
        if (buffer.size() - held < INPUT_CHUNK / 2) buffer.resize(buffer.size() * 2);
        const ssize_t got = read(fd, buffer.data() + held, buffer.size() - 1 - held);
        if (got < 0) {
            if (errno == EINTR) continue;
            warn(path, std::strerror(errno));
            ok = false;
            break;
        }
        at_end = got == 0;
        const std::size_t end = held + static_cast<std::size_t>(got);
        std::size_t start = 0;
        // Lines are searched for only in what this read added.
        for (std::size_t from = held; ok;) {
            const void* nl = std::memchr(buffer.data() + from, '\n', end - from);
            if (nl == nullptr) break;
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nl) - buffer.data());
            if (!skipping && at - start > MAX_LINE) {
                warn_long_line(line_number);
            } else if (!skipping) {
                ok = decode_line(buffer.data() + start, at - start);
            }
            skipping = false;
            ++line_number;
            start = at + 1;
            from = start;
        }
        if (!skipping && end - start > MAX_LINE) {
            warn_long_line(line_number);
            skipping = true;
        }
        if (ok && at_end && start < end && !skipping) {
            ok = decode_line(buffer.data() + start, end - start);  // the last line, without its line feed
            start = end;
        }
        if (skipping) start = end;  // the rest of the line is read and dropped
        held = end - start;
        std::memmove(buffer.data(), buffer.data() + start, held);
    }
    if (!from_stdin) close(fd);
    if (!out.empty() && !write_out(out_fd, out)) ok = false;
    return ok;
}
