// main: command-line driver, sky report sequence, moon-phase ending, METAR
// run mode, calendar conversions and the lunar phase model.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "report_time.hpp"
#include "sky_data.hpp"
#include "time_zone.hpp"

// ---- Run options -------------------------------------------------------------

// What the argument passes said on standard error about arguments not
// understood as they were meant, and the texts that later lines name.
struct ArgumentNotes {
    bool argument = false;    // a line said something about an argument
    bool coordinate = false;  // ... about a coordinate, or a number without its letter
    bool date = false;        // ... about the value of "-y", "-m" or "-d"
    std::string position;     // the last coordinate taken, as typed
    std::string year, month, day;  // the values of "-y", "-m", "-d" as typed
};

// The values that the argument passes collect for one run.
struct RunOptions {
    int year = 0;
    int month = 0;
    int day = 0;
    double latitude = 0.0;   // degrees, north positive
    double longitude = 0.0;  // degrees, east positive
    double tz_hours = 5.5;   // offset of local time from UTC, hours, east positive
    int outline = 0;         // 0 selects moon_font1, any other value moon_font2
    int position_flags = 0;  // bit value 1: latitude given, 2: longitude given
    std::string metar_text;  // the report to decode, kept whole at any length
    bool metar_test = false;
    // "--tz": a zone of the time-zone database; when set it stands for the
    // offset (a later "-t" clears it).
    std::string zone_name;
    // The last "--tz" value that names no zone of the database: an error.
    std::string unknown_zone;
    // "--json": the report as JSON instead of text.
    bool json = false;
    // "--metar-file", "--metarwx-file": a file of reports, one per line
    // ("-": standard input).  Given even when empty: an empty name is no
    // file, an error like a missing one.
    std::string metar_file;
    bool metar_file_given = false;
    // "--now": the present moment, seconds since 1970-01-01 00:00:00 UTC.
    bool now_given = false;
    std::int64_t now_seconds = 0;
    // What the METAR's JSON resolves a day of the month against: the present
    // moment (set from "--now" or the clock before a report is decoded) and
    // the month of "--reference-date".
    ReportReference reference;
    // "--reference-date" given as a full moment: the moment the reports'
    // days are resolved against instead of the present moment.
    bool reference_moment_given = false;
    std::int64_t reference_moment = 0;
    // The diagnostic of a "--reference-date" value that is no month (the
    // last one given wins): an error.
    std::string bad_reference_date;
    // Whether "-y", "-m", "-d" were given; a missing one takes today's date.
    bool year_given = false;
    bool month_given = false;
    bool day_given = false;
    ArgumentNotes notes;
    // "--taf", "--tafwx": one TAF; "--taf-file", "--tafwx-file": a file of
    // them, one per line.
    std::string taf_text;
    std::string taf_file;
    bool taf_file_given = false;
    // "--at TIME": the forecast for that instant; "--hourly": for every hour.
    bool at_given = false;
    std::int64_t at_seconds = 0;
    bool hourly = false;
    // An option value that the run cannot go on without ("--at"):
    // the diagnostic's argument and what is wrong; the run ends with exit status 2.
    std::string invalid_argument;
    std::string invalid_why;
    // The line of invalid_argument has been said already, with the advice
    // about the arguments after it ("--now 2016-12-18 06:30").
    bool invalid_said = false;
    // "--fetch-metar", "--fetch-metarwx", "--fetch-taf", "--fetch-tafwx": the
    // option given (empty: none) and its stations; "--fetch-url": the
    // service's base address; "--max-age": the cache's limit in seconds
    // (-1: the default of the kind).
    std::string fetch_option;
    std::string fetch_stations;
    std::string fetch_url;
    std::int64_t fetch_max_age = -1;
    // "--near KIND": the report of the station nearest the position that
    // has one, fetched as fetch_option (set from KIND) fetches.
    bool near = false;
    // "-t" or "--tz" given: with "--near", the sky report comes first.
    bool sky_zone_given = false;
};

// ---- Calendar conversions ---------------------------------------------------

// Julian Date (days, UT) of a calendar date and hour; months and days beyond
// their ends continue the count (64-bit arguments: no int overflows).
double get_julian_date(std::int64_t year, std::int64_t month, std::int64_t day, double hours);
// Julian day number (JD of noon) of the date of a broken-down time.
std::int64_t jdate(const std::tm& t);
// Julian Date of a broken-down time, its fields read as UT.
double jtime(const std::tm& t);
// Civil date of a Julian Date in a zone tzd days east of UT.
void jyear(double td, double tzd, int& year, int& month, int& day);
// Civil date and clock time of a Julian Date in a zone tzd days east of UT.
void jhms(double td, double tzd, int& year, int& month, int& day,
          int& hour, int& minute, int& second);

// Whole days, hours and minutes of an age in days (truncated, not rounded).
void agetodate(double age, int& days, int& hours, int& minutes);
// A fraction as a whole percentage, halves rounded up (returned as double).
double trim_val(double fraction);

// ---- Lunar phase model ----------------------------------------------------------

// Julian Dates (UT) of one lunation: new moon, first quarter, full moon,
// last quarter, next new moon.
using MoonPhaseSet = std::array<double, 5>;

// Eccentric anomaly (radians) for a mean anomaly m (degrees), eccentricity ecc.
double kepler(double m, double ecc);
// Lit fraction of the disc (0..1) and age of the Moon (days) at jd (UT).
void phase(double jd, double& lit_fraction, double& age);
// Julian Date of phase p (0, 0.25, 0.5, 0.75) of lunation k (k = 0: January
// 1900); any other selector writes a message to standard error and aborts.
double truephase(double k, double p);
// The lunation that contains s - 0.5 (s a Julian Date); tzd (days) only
// shifts the starting estimate.
void phasehunt(MoonPhaseSet& set, double s, double tzd);

// ---- Moon phase name, picture and font character -----------------------------------

struct MoonPicture {
    int picture;     // 1..30 for the panel's pictures, 99 for none
    int font_index;  // 0..30 into the moon fonts
};

// Phase name at t within the lunation ph for the lit percentage p.
const char* moon_phase_name(double t, const MoonPhaseSet& ph, int p);
MoonPicture moon_picture(std::string_view name, int p);
// Character of the moon font (moon_font1 when outline is 0, else moon_font2).
char moon_font_char(int outline, int font_index);
// The three words of a phase name as the "moonp1", "moonp2" and "moonp3"
// lines show them: the first word, the rest, and the short form ("New
// Moon", "Full Moon", "First Qtr", "Last Qtr", else the first word).
std::array<std::string, 3> moon_words(std::string_view name);
// The "moonp1", "moonp2" and "moonp3" lines of a phase name.
void moonWords(std::string& out, std::string_view name);
// The six closing lines of the sky report.
void moon_phase_ending(std::string& out, double jd_now, const MoonPhaseSet& phases, int pct_lit, int outline);

// ---- Sky report ---------------------------------------------------------------

// The zone of the report: the "--tz" zone, else the fixed "-t" offset.
Zone report_zone(const RunOptions& opt);
// The whole sky report for opt at the present moment now (seconds since
// 1970-01-01 00:00:00 UTC), appended to out.
void sky_report(std::string& out, const RunOptions& opt, std::int64_t now);
// The same report's quantities as values (for the JSON report).
SkyData compute_sky(const RunOptions& opt, std::int64_t now);

// ---- METAR run mode -----------------------------------------------------------

// Decodes one report and prints it (with the input banner unless
// use_fahrenheit is 1): metar_text_report, written to standard output.
void process_metar_string(const char* text);

// ---- Command line -------------------------------------------------------------

// Writes the usage text and one more newline.
void usage();
// Deletes every occurrence of c from text, in place.
void remove_chars(char* text, int c);
// How the argument passes ended: normally, or at "-h", "--help" or
// "--version".
enum class ArgumentsEnd { Done, Help, LongHelp, Version };
// Walks the arguments into opt (and the process-wide settings).  "-a" and
// "-b" values have their "+" characters deleted in place.
ArgumentsEnd parse_arguments(RunOptions& opt, int argc, char** argv);
// The whole program: argument passes, one mode, the closing newline.
// Returns the exit status: 0, or 1 when a file of reports could not be read
// or standard output could not be written (said on standard error).
int ephemix_main(int argc, char** argv);
