#include "metar_batch.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
        out.append(text);
    }
    static DecodedReport record;
    const int rc = DcdMETAR(text, record);
    if (rc != 0) {
        appendf(out, "DcdMETAR:  Error Return Number: %d\n", rc);
        return;
    }
    out.push_back('\n');
    static std::string decoded;
    sprint_metar(decoded, record);
    out.append(decoded);
}

void metar_json_report(std::string& out, const char* text) {
    static DecodedReport record;
    const int rc = DcdMETAR(text, record);
    const StationRecord* station = rc == 0 && is_set(record.station_id) ? lookup_station_name(record.station_id) : nullptr;
    metar_json(out, text, rc, record, station);
    out.push_back('\n');
}

namespace {

// Output is gathered and written in pieces of about this size (or after
// every line, see below).
constexpr std::size_t OUTPUT_CHUNK = 64 * 1024;
// Input is read in pieces of this size; the buffer grows only to hold a
// longer line.
constexpr std::size_t INPUT_CHUNK = 64 * 1024;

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
    std::string out;
    out.reserve(OUTPUT_CHUNK + 4096);
    std::vector<char> buffer(INPUT_CHUNK + 1);
    std::size_t held = 0;  // bytes of the current, unfinished lines
    bool ok = true;
    bool at_end = false;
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
            ok = decode_line(buffer.data() + start, at - start);
            start = at + 1;
            from = start;
        }
        if (ok && at_end && start < end) {
            ok = decode_line(buffer.data() + start, end - start);  // the last line, without its line feed
            start = end;
        }
        held = end - start;
        std::memmove(buffer.data(), buffer.data() + start, held);
    }
    if (!from_stdin) close(fd);
    if (!out.empty() && !write_out(out_fd, out)) ok = false;
    return ok;
}
