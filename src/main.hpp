// main: command-line driver, sky report sequence, moon-phase ending, METAR
// run mode, calendar conversions and the lunar phase model.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// ---- Process-wide settings (set by the command line) ----------------------

// strftime format of the Sun/Moon event times and twilight times ("-a").
extern std::string tformat;
// strftime format of the five moon-phase dates ("-b").
extern std::string moon_format;
// 1 in panel mode ("--metarwx", "--metart"): no METAR input banner, panel units.
extern int use_fahrenheit;

// ---- Calendar conversions ---------------------------------------------------

// Julian Date (days, UT) of a calendar date and hour; the day may exceed the
// month's length and simply continues the count.
double get_julian_date(int year, int month, int day, double hours);
// Julian day number (JD of noon) of the date of a broken-down time.
std::int64_t jdate(const std::tm& t);
// Julian Date of a broken-down time, its fields read as UT.
double jtime(const std::tm& t);
// Civil date of a Julian Date in a zone tzd days east of UT.
void jyear(double td, double tzd, int& year, int& month, int& day);
// Civil date and clock time of a Julian Date in a zone tzd days east of UT.
void jhms(double td, double tzd, int& year, int& month, int& day,
          int& hour, int& minute, int& second);
// Broken-down local time of the given fields, normalised by mktime.
std::tm* mk_tm(std::tm* out, int year, int month, int day,
               int hour, int minute, int second);
// strftime of t with format, kept whole however long the text is.
std::string format_time(const std::string& format, const std::tm& t);

// ---- METAR run mode -----------------------------------------------------------

// Decodes one report and prints it (with the input banner unless
// use_fahrenheit is 1).
void process_metar_string(const char* text);

// ---- Command line -------------------------------------------------------------

// Writes the usage text and one more newline.
void usage();
// Deletes every occurrence of c from text, in place.
void remove_chars(char* text, int c);
// The whole program: argument passes, one mode, the closing newline; returns 0.
int ephemix_main(int argc, char** argv);
