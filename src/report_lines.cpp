#include "report_lines.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "common.hpp"
#include "line_reader.hpp"
#include "standard_output.hpp"
#include "station_name.hpp"
#include "stspack2.hpp"

namespace {

// Output is gathered and written in pieces of about this size (or after
// every line, see below).
constexpr std::size_t OUTPUT_CHUNK = 64 * 1024;
// The longest line decoded: a real report has a few hundred characters, and
// a report given with --metar can have at most 128 KiB (the system's limit
// on one argument).  A longer line is skipped with one diagnostic line, so
// that memory stays bounded whatever the input is (a file without line
// feeds, /dev/zero).  The bound counts the line without its end (a line feed,
// or a carriage return and a line feed).
constexpr std::size_t MAX_LINE = 1024 * 1024;

// Whether a line holds nothing but the separators of a report's tokens
// (white space, NULs): no report, which a file skips as it skips an empty
// line.
bool is_blank_line(std::string_view line) {
    for (const char c : line)
        if (c != '\0' && !ascii_isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Writes all of the n bytes at data to fd; 0, or the system error of the
// write that failed (a closed descriptor, a full disk).
int write_all(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The output gathered so far, written to fd and emptied; 0 or the system
// error.
int write_out(int fd, std::string& out) {
    const int error = write_all(fd, out.data(), out.size());
    out.clear();
    return error;
}
int write_out(int fd, JsonBuffer& out) {
    const int error = write_all(fd, out.GetString(), out.GetSize());
    out.Clear();
    return error;
}

// Says that writing the output to fd failed: through standard_output for
// standard output (once in a run), else naming the descriptor.
void output_failed(int fd, int error) {
    if (fd == STDOUT_FILENO) {
        standard_output_failed(error);
    } else {
        warn("output (descriptor " + std::to_string(fd) + ")", std::strerror(error));
    }
}

// A reader of the output sees each report as soon as it is decoded when the
// output is a pipe, a socket or a terminal.
bool output_is_live(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return true;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || isatty(fd) != 0;
}

}  // namespace

bool decode_report_lines(const char* path, bool json, const LineDecoder& decoder, int out_fd) {
    // An empty name (a script's unset variable) names no file.
    if (*path == '\0') {
        warn("\"\"", std::strerror(ENOENT));
        return false;
    }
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
    std::string out;      // text reports
    JsonBuffer json_out;  // JSON Lines
    if (json) {
        json_out.Reserve(OUTPUT_CHUNK + 4096);
    } else {
        out.reserve(OUTPUT_CHUNK + 4096);
    }
    // One byte more than the bound is kept: a line of MAX_LINE bytes and a
    // carriage return before its line feed is a line within the bound.
    LineReader reader(fd, MAX_LINE + 1);
    bool read_ok = true;
    int write_error = 0;
    std::string_view line;
    for (std::size_t number = 1; write_error == 0 && reader.next(line); ++number) {
        if (!reader.cut() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (reader.cut() || line.size() > MAX_LINE) {
            warn(std::string(path) + ":" + std::to_string(number),
                 "line longer than " + std::to_string(MAX_LINE) + " bytes, skipped");
            continue;
        }
        // A line of blanks only (white space, NULs) holds no report: it
        // gives nothing, as an empty line does.
        if (is_blank_line(line)) continue;
        if (json) {
            decoder.json(json_out, line, decoder.context);
            if (live || json_out.GetSize() >= OUTPUT_CHUNK) write_error = write_out(out_fd, json_out);
        } else {
            decoder.text(out, line, decoder.context);
            out.push_back('\n');  // the newline that ends every run
            if (live || out.size() >= OUTPUT_CHUNK) write_error = write_out(out_fd, out);
        }
    }
    if (write_error == 0 && reader.error() != 0) {
        warn(path, std::strerror(reader.error()));
        read_ok = false;
    }
    if (!from_stdin) close(fd);
    if (write_error == 0) write_error = write_out(out_fd, out);
    if (write_error == 0) write_error = write_out(out_fd, json_out);
    if (write_error != 0) output_failed(out_fd, write_error);
    return read_ok && write_error == 0;
}
