// standard_output: the program's writes to standard output, checked.  A
// write, flush or close that fails (a full disk, /dev/full, a closed
// descriptor) is said once on standard error, "ephemix: standard output: No
// space left on device", and makes the exit status 1: a run whose output was
// not written never ends as if it had been.
#pragma once

#include <string_view>

// The start of a run: no failure noted, standard output's error indicator
// cleared (a process may run the program more than once, as the tests and
// the fuzz targets do).
void start_standard_output();

// Writes text to standard output (through its stdio buffer); false when the
// write failed (the failure is noted, see below).
bool write_standard_output(std::string_view text);

// Flushes standard output's buffer; false when that or an earlier write
// failed.  Nothing is said yet.
bool flush_standard_output();

// Notes that writing the output failed with the system error `error`, and
// says it now ("ephemix: standard output: ..."), once in a run.
void standard_output_failed(int error);

// The end of a run: flushes standard output and, when any write or the
// flush failed, says it once and answers 1; otherwise status.
int finish_standard_output(int status);

// The end of the process: finish_standard_output, then closes standard
// output (a close can report a write that failed late, on some file
// systems) with the same check.
int close_standard_output(int status);

// Gives each of the descriptors 0, 1 and 2 that is closed at start-up a
// descriptor of /dev/null opened the wrong way round (standard input for
// writing only, standard output and error for reading only), so that using
// it fails as using a closed one does, and no file the program opens later
// takes its number (a report file read as descriptor 1 would otherwise be
// the one the output is written to).
void reserve_standard_descriptors();
