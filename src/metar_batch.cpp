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
#include "station_name.hpp"
#include "stspack2.hpp"

namespace {

// A byte at a time.
void spaces_bytes(char* c, char* const end) {
    for (; c != end; ++c)
        if (ascii_isspace(static_cast<unsigned char>(*c))) *c = ' ';
}

// Eight bytes at a time: a block without a byte below 0x0E (tab to carriage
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

void replace_separators(char* begin, char* end) { spaces_words(begin, end); }
void replace_separators_bytes(char* begin, char* end) { spaces_bytes(begin, end); }

void metar_text_report(std::string& out, const char* text) {
    if (use_fahrenheit == 0) {
        out.append("\n#*****************************************************\n"
                   "#  INPUT METAR REPORT:\n"
                   "#  ");
        // Every token separator (METAR_SEPARATORS, the ASCII white-space
        // characters) shows as a space: a line break in the text cannot
        // start a line of its own in the report.
        const std::size_t at = out.size();
        out.append(text);
        spaces_words(out.data() + at, out.data() + out.size());
    }
    static DecodedReport record;
    const int rc = DcdMETAR(text, record);
    if (rc != 0) {
        appendf(out, "DcdMETAR:  Error Return Number: %d\n", rc);
        return;
    }
    out.push_back('\n');
    prtDMETR(out, record);
}

namespace {

// The station object of the report (empty when it names no station); a file
// of reports then copies a station's object instead of looking it up and
// writing it (with its positions in degrees) anew.
std::string_view station_object(const DecodedReport& record) {
    static StationTexts texts;
    if (!is_set(record.station_id)) return {};
    return texts.text(record.station_id, [&](std::string& text, const StationRecord* station) {
        station_json(text, record, station);
    });
}

}  // namespace

void metar_json_report(JsonBuffer& out, const char* text) {
    static DecodedReport record;
    const int rc = DcdMETAR(text, record);
    metar_json(out, text, rc, record, rc == 0 ? station_object(record) : std::string_view());
    out.Put('\n');
}

void print_metar_json(const char* text) {
    JsonBuffer out;
    metar_json_report(out, text);
    std::fwrite(out.GetString(), 1, out.GetSize(), stdout);
}

namespace {

// Output is gathered and written in pieces of about this size (or after
// every line, see below).
constexpr std::size_t OUTPUT_CHUNK = 64 * 1024;
// The longest line decoded: a real report has a few hundred characters, and
// a report given with --metar can have at most 128 KiB (the system's limit
// on one argument).  A longer line is skipped with one diagnostic line, so
// that memory stays bounded whatever the input is (a file without line
// feeds, /dev/zero).
constexpr std::size_t MAX_LINE = 1024 * 1024;

// Writes all of the n bytes at data to fd; false when that fails (a closed
// pipe, a full disk).
bool write_all(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The output gathered so far, written to fd and emptied.
bool write_out(int fd, std::string& out) {
    const bool ok = write_all(fd, out.data(), out.size());
    out.clear();
    return ok;
}
bool write_out(int fd, JsonBuffer& out) {
    const bool ok = write_all(fd, out.GetString(), out.GetSize());
    out.Clear();
    return ok;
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
    std::string out;      // text reports
    JsonBuffer json_out;  // JSON Lines
    if (json) {
        json_out.Reserve(OUTPUT_CHUNK + 4096);
    } else {
        out.reserve(OUTPUT_CHUNK + 4096);
    }
    std::string text;  // the line being decoded, ended by a NUL
    LineReader reader(fd, MAX_LINE);
    bool ok = true;
    std::string_view line;
    for (std::size_t number = 1; ok && reader.next(line); ++number) {
        if (reader.cut()) {
            warn(std::string(path) + ":" + std::to_string(number),
                 "line longer than " + std::to_string(MAX_LINE) + " bytes, skipped");
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        text.assign(line);
        if (json) {
            metar_json_report(json_out, text.c_str());
            if (live || json_out.GetSize() >= OUTPUT_CHUNK) ok = write_out(out_fd, json_out);
        } else {
            metar_text_report(out, text.c_str());
            out.push_back('\n');  // the newline that ends every run
            if (live || out.size() >= OUTPUT_CHUNK) ok = write_out(out_fd, out);
        }
    }
    if (ok && reader.error() != 0) {
        warn(path, std::strerror(reader.error()));
        ok = false;
    }
    if (!from_stdin) close(fd);
    if (!out.empty() && !write_out(out_fd, out)) ok = false;
    if (json_out.GetSize() != 0 && !write_out(out_fd, json_out)) ok = false;
    return ok;
}
