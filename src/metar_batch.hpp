// metar_batch: METAR reports as the METAR modes print them, one at a time or
// one per line of a file or stream ("--metar-file", "--metarwx-file").
#pragma once

#include <string>
#include <string_view>

#include "json_writer.hpp"
#include "report_lines.hpp"
#include "report_time.hpp"

// Every ASCII white-space character in [begin, end) made a space, as the
// input banner shows a report's text (METAR_SEPARATORS separate its tokens,
// and a line break in it cannot start a line of its own): eight bytes at a
// time, and a byte at a time (the plain form, which a test compares with
// it, and which the plain build, EPHEMIX_PLAIN_FORMS, takes for both).
void replace_separators(char* begin, char* end);
void replace_separators_bytes(char* begin, char* end);

// The whole output of one report as "--metar" (use_fahrenheit 0) or
// "--metarwx" (use_fahrenheit 1) prints it, appended to out: the input
// banner (not in panel mode), then the decoder's error line, or a newline and
// the decoded report (prtDMETR).  The station directory is looked up for the
// station.  Every report of the METAR modes takes this path.  A NUL in the
// text (a line of a file can hold one) separates tokens as white space does;
// the banner shows it as a space.  Returns the decoder's answer: 0, or its
// error number.
int metar_text_report(std::string& out, std::string_view text);

// One report as a JSON object and a line end, appended to out (a NUL of the
// text is kept in "input" as \u0000): the one path of every report of the
// METAR modes with "--json"; the decoder's answer.  With `reference` the
// object holds the full observation time ("observed_utc").
int metar_json_report(JsonBuffer& out, std::string_view text, const ReportReference* reference = nullptr);
// The same written to standard output ("--metar", "--metarwx" and "--metart"
// with "--json"; a failed write is recorded by write_standard_output).
int print_metar_json(std::string_view text, const ReportReference* reference = nullptr);

// Decodes every line of the file at path ("-": standard input) and writes,
// for each line in the order read, what "--metar"/"--metarwx" prints for it
// (the closing newline of a run included), or with json its JSON object as
// one line (JSON Lines).  An empty line gives nothing; a line ends at a line
// feed (a carriage return before it is dropped too).  Memory holds one line
// and a bounded amount of output, whatever the input's length; output goes
// out after every line when standard output is a pipe or a terminal, so a
// live stream is decoded as it comes.  A line of more than 1 MiB (its end not
// counted) is skipped with one diagnostic line.  Returns false when the file
// cannot be opened or read, or the output cannot be written (one diagnostic
// line has been written; reading stops at a failed write).  An empty path
// names no file.  The output goes to the file descriptor out_fd (standard
// output by default).  `reference`: as for metar_json_report.  (The METAR
// reports' LineDecoder for report_lines' decode_report_lines.)
bool decode_report_lines(const char* path, bool json, int out_fd = 1, const ReportReference* reference = nullptr);
