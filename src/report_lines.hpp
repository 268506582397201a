// report_lines: files and streams of reports, one report a line, each line
// decoded by a LineDecoder of its kind (METAR: metar_batch, TAF: taf_json)
// into text or JSON Lines, with bounded memory and live output.
#pragma once

#include <string>
#include <string_view>

#include "json_writer.hpp"

// What decodes one line of a file of reports, as text or as a JSON line
// (with its line end); `context` is passed to both as given.
struct LineDecoder {
    void (*text)(std::string& out, std::string_view line, const void* context);
    void (*json)(JsonBuffer& out, std::string_view line, const void* context);
    const void* context;
};

// Decodes every line of the file at path ("-": standard input) with
// `decoder` and writes, for each line in the order read, its text and a
// newline that ends the run, or with json its JSON object as one line (JSON
// Lines).  An empty line gives nothing; a line ends at a line feed (a
// carriage return before it is dropped too).  Memory holds one line and a
// bounded amount of output, whatever the input's length; output goes out
// after every line when out_fd is a pipe, a socket or a terminal, so a live
// stream is decoded as it comes.  A line of more than 1 MiB (its end not
// counted) is skipped with one diagnostic line.  Returns false when the file
// cannot be opened or read, or the output cannot be written (one diagnostic
// line has been written; reading stops at a failed write).  An empty path
// names no file.
bool decode_report_lines(const char* path, bool json, const LineDecoder& decoder, int out_fd = 1);
