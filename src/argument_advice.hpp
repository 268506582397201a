// argument_advice: what to say about an argument that is not understood as
// it was meant: an option that does not exist and the names closest to it,
// a coordinate written with a degree sign, a decimal comma, minutes or its
// letter first, an offset written as hours and minutes or as a zone's name,
// a whole number with something after it, a report that cannot be decoded.
// Each function gives the text that follows "ARGUMENT: " on the diagnostic
// line (see warn in common), or nothing when the argument reads as it was
// meant.  Nothing here changes what an argument sets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A number as the advice writes it: at most six decimals, without trailing
// zeros ("28.6", "5.75", "-3", "1000").
std::string plain_number(double value);

// ---- Options -----------------------------------------------------------------

// An argument meant as an option: "-" and then a letter or another "-" (not
// a number such as "-3.5" or "-10S"), or a dash that a word processor made
// of "-" or "--" (a hyphen, minus sign, en dash or em dash: "—json").
bool looks_like_option(std::string_view arg);

// The name of an option as the argument passes know it.
struct OptionName {
    std::string_view name;  // "-y", "--metar"
    bool takes_value;
};

// The options closest to `typed`, in the order of `options`, at most three:
// case does not count, nor does the number of leading dashes ("-json" and
// "--JSON" are "--json"); among the rest the smallest edit distance, a swap
// of two neighbouring characters counting one, that is at most a third of
// the typed name's length ("--jsno" is "--json", "-x" is nothing).  Of
// names at the same distance, those that begin the typed name or that the
// typed name begins come first ("--metarx" gives "--metar" before
// "--metarwx").
std::vector<std::string_view> closest_options(std::string_view typed, const std::vector<OptionName>& options);

// What is said about an option that does not exist.
struct UnknownOption {
    // "unknown option (did you mean --metar?)"; for an option given with its
    // value attached, "--tz=Europe/Berlin" or "-y2016", "unknown option (did
    // you mean --tz Europe/Berlin?)"; "unknown option (--help lists the
    // options)" when no name is close.
    std::string what;
    // One option is suggested, it takes a value and the argument holds none:
    // the next argument is meant as its value ("--metarx REPORT").
    bool value_follows = false;
};
UnknownOption unknown_option_advice(std::string_view typed, const std::vector<OptionName>& options);

// ---- Coordinates -------------------------------------------------------------

// A coordinate as a reader means it: a number of degrees, or degrees,
// minutes and seconds, with a letter N, S, E or W before or after it,
// however the parts are marked: "28.6°N", "28,6N", "N28.6", "28°36'N",
// "28:36N", "28.6 N".
struct CoordinateText {
    double degrees = 0.0;          // as written, the sign included ("-10S": -10)
    char letter = 'N';             // as written (either case)
    bool plain_but_comma = false;  // "28,6N": the form the rules take but for a decimal comma
};
// The coordinate that arg means, or nothing when it is not one.
std::optional<CoordinateText> read_coordinate_text(std::string_view arg);
// The form the coordinate rules take: "28.6N".
std::string written_form(const CoordinateText& c);

// For an argument that no coordinate rule takes: "write 28.6N", or "use a
// full stop" for "28,6N"; nothing when it does not look like a coordinate.
std::optional<std::string> untaken_coordinate_advice(std::string_view arg);

// For an argument that the east rule took as `read` degrees (the number it
// begins with): "read as 77E; write 77.2E" for "77,2E" or "77°12'E";
// nothing when the number read is the one meant ("77.2°E", "77.2 e").
std::optional<std::string> east_reading_advice(std::string_view arg, double read);

// A number alone, without a letter: "28.6", "-33.9", "28,6".
bool is_bare_number(std::string_view arg);

// ---- Values -----------------------------------------------------------------

// For the value of "-t" that was read as `read` hours: "read as 5 hours;
// write 5.5" for "5:30", "+05:30" or "5,5"; "read as 0 hours; write 5.5" for
// "UTC+5:30"; "-t takes hours east of UTC; for a named zone use --tz" for a
// value that does not begin with a number ("CET", "Europe/Berlin"); nothing
// for a number ("5.5", "-3.5") and for "UTC", "GMT" and "Z", which read as
// the 0 hours they mean.
std::optional<std::string> offset_advice(std::string_view value, double read);

// For a whole-number value that was read as `read`: "read as 20; write 2016"
// for "20 16", "read as 1; write 1000" for "1e3", "read as 1; write a whole
// number" for "1.5", "read as 1; write digits only" for "1O", "not a whole
// number, read as 0" for "abc"; with `month`, "read as 0; write 12" for a
// month's English name ("Dec", "december").  Nothing for digits alone
// (with a sign and blanks around them).
std::optional<std::string> whole_number_advice(std::string_view value, long long read, bool month);

// ---- Reports ----------------------------------------------------------------

// What a METAR decoder's error number (8, 12 or 13) means for the one who typed
// the report.
std::string metar_error_advice(int error);

// ---- Time zones --------------------------------------------------------------

// For a "--tz" name that the database does not have: the zones people mean
// by an abbreviation ("PST": America/Los_Angeles, "BST": Europe/London,
// "CEST": Europe/Paris, Europe/Berlin...), first the one the program
// suggests first; empty for any other name.
std::vector<std::string> abbreviation_zones(std::string_view name);

// For "GMT+1", "UTC-5", "UTC+5:30" (an offset from UTC as people write it,
// east positive), the whole text after "--tz NAME: ": "unknown time zone:
// for 1 hour east of UTC write -t 1 or --tz Etc/GMT-1 (POSIX zones count
// hours west of UTC, with the sign inverted: Etc/GMT+1 is 1 hour west)", the
// Etc zone only for whole hours that it has; nothing for any other name.
std::optional<std::string> utc_offset_zone_advice(std::string_view name);
