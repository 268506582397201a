#include "metar_batch.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common.hpp"
#include "dcdmetar.hpp"
#include "line_reader.hpp"
#include "metar_json.hpp"
#include "prtdmetr.hpp"
#include "standard_output.hpp"
#include "station_name.hpp"
#include "stspack2.hpp"

namespace {

// A byte at a time.
void spaces_bytes(char* c, char* const end) {
    for (; c != end; ++c)
        if (is_metar_separator(*c)) *c = ' ';
}

// Eight bytes at a time: a block without a byte below 0x0E (NUL is 0x00, tab to carriage
// return are 0x09 to 0x0D) is passed over whole.  Against the bytes alone, a
// text report of the corpus with its banner takes 480 instructions fewer
// (10,188 instead of 10,672), 470 with the build's profile (9,195 instead
// of 9,663; callgrind).
void spaces_words(char* c, char* const end) {
    for (; end - c >= 8; c += 8) {
        if (!has_byte_below(load8(c), 0x0E)) continue;
        spaces_bytes(c, c + 8);
    }
    spaces_bytes(c, end);
}

}  // namespace

bool is_blank_line(std::string_view line) {
    for (const char c : line)
        if (!is_metar_separator(c)) return false;
    return true;
}

void replace_separators(char* begin, char* end) { spaces_words(begin, end); }
void replace_separators_bytes(char* begin, char* end) { spaces_bytes(begin, end); }

int metar_text_report(std::string& out, std::string_view text) {
    if (use_fahrenheit == 0) {
        out.append("\n#*****************************************************\n"
                   "#  INPUT METAR REPORT:\n"
                   "#  ");
        // Every token separator (METAR_SEPARATORS, the ASCII white-space
        // characters, and a NUL) shows as a space: a line break in the text
        // cannot start a line of its own in the report.
        const std::size_t at = out.size();
        out.append(text);
        spaces_words(out.data() + at, out.data() + out.size());
    }
    static DecodedReport record;
    const int rc = DcdMETAR(text, record);
    if (rc != 0) {
        appendf(out, "DcdMETAR:  Error Return Number: %d\n", rc);
        return rc;
    }
    out.push_back('\n');
    prtDMETR(out, record);
    return 0;
}

namespace {

// The station object of the report (empty when it names no station); a file
// of reports then copies a station's object instead of looking it up and
// writing it (with its positions in degrees) anew.
std::string_view station_object(const DecodedReport& record) {
    static StationTexts& texts = *new StationTexts;  // kept to the end
    if (!is_set(record.station_id)) return {};
    return texts.text(record.station_id, [&](std::string& text, const StationRecord* station) {
        station_json(text, record, station);
    });
}

}  // namespace

int metar_json_report(JsonBuffer& out, std::string_view text, const ReportReference* reference) {
    static DecodedReport record;
    static DecodeTrace trace;
    const int rc = DcdMETAR(text, record, trace);
    metar_json(out, text, rc, record, rc == 0 ? station_object(record) : std::string_view(), &trace, reference);
    out.Put('\n');
    return rc;
}

int print_metar_json(std::string_view text, const ReportReference* reference) {
    JsonBuffer out;
    const int rc = metar_json_report(out, text, reference);
    write_standard_output(std::string_view(out.GetString(), out.GetSize()));
    return rc;
}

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

bool decode_report_lines(const char* path, bool json, int out_fd, const ReportReference* reference) {
    const LineDecoder metar{[](std::string& out, std::string_view line, const void*) { metar_text_report(out, line); },
                            [](JsonBuffer& out, std::string_view line, const void* context) {
                                metar_json_report(out, line, static_cast<const ReportReference*>(context));
                            },
                            reference};
    return decode_report_lines(path, json, metar, out_fd);
}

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
