// The argument passes: test order within a pass, values seen by later tests,
// coordinates by scan rules, "+" removal, "-h" only at the start of a pass,
// "--metart" and a missing value ending the passes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common.hpp"
#include "main.hpp"

namespace {

struct Parsed {
    RunOptions opt;
    ArgumentsEnd end;
};

// A writable argument list: the program name, then args.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& args) {
        storage_.push_back({'e', 'p', 'h', 'e', 'm', 'i', 'x', '\0'});
        for (const std::string& a : args) storage_.emplace_back(a.c_str(), a.c_str() + a.size() + 1);
        for (auto& s : storage_) argv_.push_back(s.data());
        argv_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(storage_.size()); }
    char** argv() { return argv_.data(); }

private:
    std::vector<std::vector<char>> storage_;
    std::vector<char*> argv_;
};

// The process-wide settings as a new process has them.
void reset_settings() {
    tformat.clear();
    moon_format.clear();
    use_fahrenheit = 0;
}

// Runs the argument passes on a fresh copy of args (the program name first).
Parsed parse(const std::vector<std::string>& args) {
    reset_settings();
    Arguments a(args);
    Parsed p;
    p.end = parse_arguments(p.opt, a.argc(), a.argv());
    return p;
}

TEST(CommandLine, UsageExample) {
    const Parsed p = parse({"-y", "2016", "-m", "12", "-d", "18", "28.6N", "77.2E", "-t", "5.5"});
    EXPECT_EQ(p.end, ArgumentsEnd::Done);
    EXPECT_EQ(p.opt.year, 2016);
    EXPECT_EQ(p.opt.month, 12);
    EXPECT_EQ(p.opt.day, 18);
    EXPECT_TRUE(p.opt.year_given && p.opt.month_given && p.opt.day_given);
    EXPECT_DOUBLE_EQ(p.opt.latitude, 28.6);
    EXPECT_DOUBLE_EQ(p.opt.longitude, 77.2);
    EXPECT_DOUBLE_EQ(p.opt.tz_hours, 5.5);
    EXPECT_EQ(p.opt.position_flags, 3);
    EXPECT_EQ(p.opt.outline, 0);
    EXPECT_TRUE(p.opt.metar_text.empty());
    EXPECT_FALSE(p.opt.metar_test);
}

TEST(CommandLine, OffsetDefaultsToFiveAndAHalfHours) {
    EXPECT_DOUBLE_EQ(parse({"28.6N", "77.2E"}).opt.tz_hours, 5.5);
    EXPECT_DOUBLE_EQ(parse({"-t", "0"}).opt.tz_hours, 0.0);
    EXPECT_DOUBLE_EQ(parse({"-t", "-3.5"}).opt.tz_hours, -3.5);
}

TEST(CommandLine, HelpOnlyAtTheStartOfAPass) {
    EXPECT_EQ(parse({"-h"}).end, ArgumentsEnd::Help);
    EXPECT_EQ(parse({"-y", "2016", "-h"}).end, ArgumentsEnd::Help);
    // "-h" taken as the value of "-y": the year is atoi("-h") = 0, no help.
    const Parsed p = parse({"-y", "-h", "5"});
    EXPECT_EQ(p.end, ArgumentsEnd::Done);
    EXPECT_EQ(p.opt.year, 0);
    EXPECT_TRUE(p.opt.year_given);
}

TEST(CommandLine, ValueArgumentIsSeenByTheLaterTestsOfThePass) {
    {   // "-y" is the value of "-d"; 2016 then stands alone and is ignored.
        const Parsed p = parse({"-d", "-y", "2016"});
        EXPECT_EQ(p.opt.day, 0);
        EXPECT_TRUE(p.opt.day_given);
        EXPECT_FALSE(p.opt.year_given);
    }
    {   // "-m" is the value of "-y" and, later in the same pass, an option.
        const Parsed p = parse({"-y", "-m", "12"});
        EXPECT_EQ(p.opt.year, 0);
        EXPECT_EQ(p.opt.month, 12);
    }
    {   // "-m" comes before "-y" in the test order: its value is not re-tested.
        const Parsed p = parse({"-m", "-y", "7"});
        EXPECT_EQ(p.opt.month, 0);
        EXPECT_FALSE(p.opt.year_given);
    }
    {   // The value of "-t" passes the coordinate tests too.
        const Parsed p = parse({"-t", "5.5E"});
        EXPECT_DOUBLE_EQ(p.opt.tz_hours, 5.5);
        EXPECT_DOUBLE_EQ(p.opt.longitude, 5.5);
        EXPECT_EQ(p.opt.position_flags, 2);
    }
}

TEST(CommandLine, Coordinates) {
    struct Case { const char* arg; int flags; double lat; double lon; };
    const Case cases[] = {
        {"28.6N", 1, 28.6, 0.0},
        {"28.6n", 1, 28.6, 0.0},
        {"28.6 N", 0, 0.0, 0.0},      // a blank before the letter: no latitude
        {"33.9S", 1, -33.9, 0.0},
        {"33.9s", 1, -33.9, 0.0},
        {"-10S", 0, 0.0, 0.0},        // a sign with a letter: refused
        {"-74.0W", 0, 0.0, 0.0},
        {"-74e", 0, 0.0, 0.0},
        {"+10S", 1, -10.0, 0.0},      // a plus sign agrees with every letter
        {"151.2W", 2, 0.0, -151.2},
        {"77.2E", 2, 0.0, 77.2},
        {"77.2 e", 2, 0.0, 77.2},     // east: only the last character counts
        {"77.2Ex", 0, 0.0, 0.0},
        {"E", 0, 0.0, 0.0},
        {"90N", 1, 90.0, 0.0},
        {"90.5N", 0, 0.0, 0.0},       // latitude outside -90..90: not taken
        {"91S", 0, 0.0, 0.0},
        {"nanN", 0, 0.0, 0.0},        // not a finite number: not taken
        {"infE", 0, 0.0, 0.0},
        {"-infW", 0, 0.0, 0.0},
        {"180E", 2, 0.0, 180.0},
        {"180.5W", 0, 0.0, 0.0},      // longitude outside -180..180: not taken
        {"400E", 0, 0.0, 0.0},
        {"1e300E", 0, 0.0, 0.0},
        {"28.6N77.2E", 0, 0.0, 0.0},  // taken by two rules: by none
        {"5NE", 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        const Parsed p = parse({c.arg});
        EXPECT_EQ(p.opt.position_flags, c.flags);
        if (c.flags & 1) {
            EXPECT_DOUBLE_EQ(p.opt.latitude, c.lat);
        }
        if (c.flags & 2) {
            EXPECT_DOUBLE_EQ(p.opt.longitude, c.lon);
        }
    }
    // A later coordinate replaces an earlier one; an invalid one keeps it.
    const Parsed p = parse({"10N", "20S", "nanN", "5E", "7W"});
    EXPECT_DOUBLE_EQ(p.opt.latitude, -20.0);
    EXPECT_DOUBLE_EQ(p.opt.longitude, -7.0);
}

TEST(CommandLine, OffsetsOutsideADayAreNotTaken) {
    const struct {
        const char* value;
        double want;  // tz_hours after "-t 2 -t value"
    } cases[] = {
        {"24", 24.0}, {"-24", -24.0}, {"13.75", 13.75}, {"24.01", 2.0}, {"-24.01", 2.0},
        {"1440", 2.0}, {"1e5", 2.0},   {"1e308", 2.0}, {"nan", 2.0},     {"inf", 2.0},
        {"-inf", 2.0}, {"x", 0.0},     // as atof reads it: no number is 0
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(parse({"-t", "2", "-t", c.value}).opt.tz_hours, c.want) << c.value;
    }
}

TEST(CommandLine, ARejectedValueGivesOneLineNamingIt) {
    testing::internal::CaptureStderr();
    parse({"-t", "1e9\nlatitude=\"1\"", "28.6N"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ephemix: -t 1e9?latitude=\"1\": offset outside -24..24 hours, ignored\n");
    testing::internal::CaptureStderr();
    parse({"-y", "2016", "28.6N", "77.2E", "-t", "5.5"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(CommandLine, WholeNumbersAreHeldAtTheIntRange) {
    const Parsed p = parse({"-y", "99999999999999999999", "-m", "-99999999999", "-d", " +17x"});
    EXPECT_EQ(p.opt.year, 2147483647);
    EXPECT_EQ(p.opt.month, -2147483647 - 1);
    EXPECT_EQ(p.opt.day, 17);
}

TEST(CommandLine, ZoneAndOffsetTheLaterCounts) {
    {
        const Parsed p = parse({"-t", "3", "--tz", "Europe/Berlin"});
        EXPECT_EQ(p.opt.zone_name, "Europe/Berlin");
    }
    {
        const Parsed p = parse({"--tz", "Europe/Berlin", "-t", "3"});
        EXPECT_TRUE(p.opt.zone_name.empty());
        EXPECT_DOUBLE_EQ(p.opt.tz_hours, 3.0);
    }
    {   // Values that are not taken change nothing; an unknown zone is kept
        // for the error the run ends with.
        const Parsed p = parse({"--tz", "Europe/Berlin", "-t", "99", "--tz", "Nowhere/Else"});
        EXPECT_EQ(p.opt.zone_name, "Europe/Berlin");
        EXPECT_EQ(p.opt.unknown_zone, "Nowhere/Else");
        EXPECT_TRUE(parse({"--tz", "Europe/Berlin"}).opt.unknown_zone.empty());
    }
}

TEST(CommandLine, PresentMoment) {
    EXPECT_FALSE(parse({"28.6N"}).opt.now_given);
    const Parsed p = parse({"--now", "2016-12-18T06:30Z"});
    EXPECT_TRUE(p.opt.now_given);
    EXPECT_EQ(p.opt.now_seconds, 1482042600);
    const Parsed q = parse({"--now", "@1", "--now", "yesterday"});
    EXPECT_EQ(q.opt.now_seconds, 1);
}

TEST(CommandLine, HelpAndVersionOnlyAtTheStartOfAPass) {
    EXPECT_EQ(parse({"--help"}).end, ArgumentsEnd::LongHelp);
    EXPECT_EQ(parse({"--version"}).end, ArgumentsEnd::Version);
    EXPECT_EQ(parse({"28.6N", "--version", "-h"}).end, ArgumentsEnd::Version);
    // Taken as the value of "-y" (atoi gives 0), then seen as no option.
    const Parsed p = parse({"-y", "--version"});
    EXPECT_EQ(p.end, ArgumentsEnd::Done);
    EXPECT_TRUE(p.opt.year_given);
}

TEST(CommandLine, TimeFormatsLosePlusSigns) {
    Parsed p = parse({"-a", "+%H:%M", "-b", "+%d+%b+"});
    EXPECT_EQ(tformat, "%H:%M");
    EXPECT_EQ(moon_format, "%d%b");
    std::string long_format(300, 'x');
    p = parse({"-a", long_format});
    EXPECT_EQ(tformat, long_format);  // kept whole
    // After the "+" removal the value "+28.6N" is the latitude 28.6N as well.
    p = parse({"-a", "+28.6N"});
    EXPECT_EQ(tformat, "28.6N");
    EXPECT_EQ(p.opt.position_flags, 1);
}

TEST(CommandLine, MetarOptions) {
    {
        const Parsed p = parse({"--metar", "A", "--metar", "B"});
        EXPECT_EQ(p.opt.metar_text, "B");
        EXPECT_EQ(use_fahrenheit, 0);
    }
    {
        const Parsed p = parse({"--metarwx", "A", "--metar", "B"});
        EXPECT_EQ(p.opt.metar_text, "B");
        EXPECT_EQ(use_fahrenheit, 1);
    }
    {   // "--metart" ends nothing: "--json" after it applies, as before it.
        const Parsed p = parse({"--metart", "--json", "-y", "2016"});
        EXPECT_TRUE(p.opt.metar_test);
        EXPECT_TRUE(p.opt.json);
        EXPECT_EQ(use_fahrenheit, 1);
        EXPECT_TRUE(p.opt.year_given);
    }
    {   // "--reference-date": a month, or an error kept for the run.
        Parsed p = parse({"--reference-date", "2010-11"});
        EXPECT_EQ(p.opt.reference.year, 2010);
        EXPECT_EQ(p.opt.reference.month, 11);
        EXPECT_TRUE(p.opt.bad_reference_date.empty());
        p = parse({"--reference-date", "2010-1"});
        EXPECT_EQ(p.opt.bad_reference_date,
                  "--reference-date 2010-1: write the month as YYYY-MM or the moment as YYYY-MM-DDTHH:MM[:SS]Z");
        EXPECT_FALSE(p.opt.reference.month_given());
        // A full moment instead of the month, the later of the two counting.
        p = parse({"--reference-date", "2010-11", "--reference-date", "2010-11-20T00:00:00+01:00"});
        EXPECT_FALSE(p.opt.reference.month_given());
        EXPECT_TRUE(p.opt.reference_moment_given);
        EXPECT_EQ(p.opt.reference_moment, 1290207600);
        p = parse({"--reference-date", "2010-11-20T00:00Z", "--reference-date", "2010-11"});
        EXPECT_FALSE(p.opt.reference_moment_given);
        EXPECT_EQ(p.opt.reference.month, 11);
        p = parse({"--reference-date", "2010-11-20T00:00"});
        EXPECT_EQ(p.opt.bad_reference_date, "--reference-date 2010-11-20T00:00: no offset after the time: add Z "
                                            "for UTC, or the offset (+05:30)");
    }
    {   // A long report is kept whole.
        const std::string report = "KPIT " + std::string(400, 'X');
        EXPECT_EQ(parse({"--metar", report}).opt.metar_text, report);
    }
}

TEST(CommandLine, OptionWithoutItsValueEndsThePasses) {
    for (const char* option :
         {"-y", "-m", "-d", "--metar", "--metarwx", "-t", "-o", "-n", "-a", "-b", "--tz", "--now"}) {
        SCOPED_TRACE(option);
        const Parsed p = parse({"28.6N", "-o", "3", option});
        EXPECT_EQ(p.end, ArgumentsEnd::Done);
        EXPECT_EQ(p.opt.outline, 3);
        EXPECT_EQ(p.opt.position_flags, 1);
        EXPECT_TRUE(p.opt.metar_text.empty());
    }
}

TEST(CommandLine, OutlineAndIgnoredOptions) {
    EXPECT_EQ(parse({"-o", "7"}).opt.outline, 7);
    const Parsed p = parse({"-n", "5", "--unknown", "x", "-o", "1"});
    EXPECT_EQ(p.opt.outline, 1);
    EXPECT_EQ(p.opt.position_flags, 0);
}

// Arguments that the passes take on purpose get no line on standard error.
// (The lines for arguments not understood as they were meant are the table
// argument_word of tests/e2e/cases.cmake.)
TEST(CommandLine, LegitimateArgumentsAreNotSaid) {
    const std::vector<std::vector<std::string>> lines = {
        {"-y", "2016", "-m", "12", "-d", "18", "28.6N", "77.2E", "-t", "5.5", "-a", "%H:%M", "-b", "%d %b %Y %H:%M"},
        {"-a", "+%H:%M", "-b", "+%d+%b", "-a", ""},  // date(1) style formats; an empty one
        {"-t", "5.5E"},  // an offset and, through the coordinate rules, a longitude
        {"77.2 e", "28.6n", "151.2w", "77.2°E"},
        {"-t", "0", "-t", "-3.5", "-t", "+13.75", "-t", "UTC", "--tz", "Europe/Berlin", "-t", "3"},
        {"-o", "1", "-n", "5", "-n", "x"},  // the value of -n is read and ignored, whatever it is
        {"--metar-file", "-", "--json"},
        {"--metar", "METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996", "--metarwx", "KLVK"},
        {"--json", "--metart"},
        {"--now", "@1482042600", "--now", "2016-12-18T06:30Z", "--now", "2016-12-18 06:30:00.5-05:00"},
        {"--tz=Europe/Berlin", "--now=@0", "--at=@0", "--reference-date=2016-12", "--metar=KLVK"},
        {"-y", " 2016 ", "-m", "+12", "-d", "-1"},
        {"-y", "2016", "-h"},
        {"--help"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        testing::internal::CaptureStderr();
        parse(line);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// An empty argument (a script's unset variable) is shown as "".  (CTest
// cannot give the table of cases.cmake an empty argument.)  What it sets
// stays as it was: atof and atoi read it as 0.
TEST(CommandLine, EmptyArgumentsAreShownAsQuotes) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"28.6N", "77.2E", "-t", ""}, "ephemix: -t \"\": -t takes hours east of UTC; for a named zone use --tz\n"},
        {{"-y", "", "28.6N"}, "ephemix: -y \"\": not a whole number, read as 0\n"},
        {{"", "28.6N", "77.2E"}, "ephemix: \"\": neither an option nor a coordinate, ignored\n"},
        {{"--metar", ""}, "ephemix: --metar \"\": an empty report, nothing to decode\n"},
        // Blanks only: no report either.
        {{"--metar", "  "}, "ephemix: --metar \"  \": a report of blanks only, nothing to decode\n"},
        {{"--metarwx", " "}, "ephemix: --metarwx \" \": a report of blanks only, nothing to decode\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        testing::internal::CaptureStderr();
        parse(c.args);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(parse({"--metar", " \t\r\n"}).opt.metar_text.empty());
    EXPECT_DOUBLE_EQ(parse({"-t", ""}).opt.tz_hours, 0.0);
    testing::internal::GetCapturedStderr();
}

TEST(CommandLine, RemoveCharsKeepsOrder) {
    char text[] = "+a++b+c+";
    remove_chars(text, '+');
    EXPECT_STREQ(text, "abc");
    char none[] = "";
    remove_chars(none, '+');
    EXPECT_STREQ(none, "");
}

// Every mode with standard output on a full device (/dev/full): the status
// is 1 and standard error holds one line for it, after any other.
TEST(Program, OutputThatCannotBeWrittenIsSaid) {
    setenv("EPHEMIX_STATIONS", EPHEMIX_TEST_DATA_DIR "/stations.txt", 1);
    const std::string klvk = "METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996";
    const std::vector<std::vector<std::string>> runs = {
        {},
        {"-h"},
        {"--help"},
        {"--version"},
        {"-y", "2016", "-m", "12", "-d", "18", "28.6N", "77.2E", "-a", "%H:%M", "--now", "@1482042600"},
        {"28.6N", "77.2E", "--now", "@1482042600", "--json"},
        {"--metar", klvk},
        {"--metarwx", klvk, "--json"},
        {"--metart"},
        {"--metar-file", EPHEMIX_TEST_DATA_DIR "/metar/corpus.txt", "--json"},
    };
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    for (const auto& run : runs) {
        SCOPED_TRACE(testing::PrintToString(run));
        reset_settings();
        Arguments a(run);
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        ASSERT_EQ(dup2(full, STDOUT_FILENO), STDOUT_FILENO);
        testing::internal::CaptureStderr();
        const int status = ephemix_main(a.argc(), a.argv());
        const std::string errors = testing::internal::GetCapturedStderr();
        // What stdio still holds would go to the device, not to the test's
        // output.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors, "ephemix: standard output: No space left on device\n");
    }
    close(full);
    unsetenv("EPHEMIX_STATIONS");
    reset_settings();
}

// An empty file name (a script's unset variable) is an error like a
// missing file, not the usage text with status 0.
TEST(Program, EmptyReportFileNameIsAnError) {
    for (const char* option : {"--metar-file", "--metarwx-file"}) {
        SCOPED_TRACE(option);
        reset_settings();
        Arguments a({option, "", "--json"});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = ephemix_main(a.argc(), a.argv());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors, "ephemix: \"\": No such file or directory\n");
    }
    reset_settings();
}

// The other forms of an option: "=" before its value, a dash a word
// processor made; a sign with a hemisphere letter refused with status 2.
TEST(CommandLine, OptionForms) {
    Parsed p = parse({"--tz=Europe/Berlin", "--now=2016-12-18T06:30Z", "--metar=", "--json=yes"});
    EXPECT_EQ(p.opt.zone_name, "Europe/Berlin");
    EXPECT_EQ(p.opt.now_seconds, 1482042600);
    EXPECT_TRUE(p.opt.metar_text.empty());
    EXPECT_FALSE(p.opt.json);  // "--json" takes no value: an unknown option
    p = parse({"\xE2\x80\x94tz", "Europe/London", "\xE2\x80\x93now=@5", "\xE2\x80\x94", "-a", "\xE2\x80\x94%H"});
    EXPECT_EQ(p.opt.zone_name, "Europe/London");
    EXPECT_EQ(p.opt.now_seconds, 5);
    EXPECT_EQ(tformat, "\xE2\x80\x94%H");  // a value stays as typed
    p = parse({"40.7N", "-74.0W"});
    EXPECT_EQ(p.opt.position_flags, 1);
    EXPECT_EQ(p.opt.invalid_argument, "-74.0W");
    EXPECT_EQ(p.opt.invalid_why, "a minus sign and a hemisphere letter, refused: write 74.0E (east) or 74.0W (west)");
}

// A time cut at a blank is said once, with the whole value quoted.
TEST(CommandLine, TimeCutAtABlank) {
    testing::internal::CaptureStderr();
    Parsed p = parse({"--now", "2016-12-18", "06:30"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ephemix: --now 2016-12-18 06:30: a time with a blank needs quotes: --now \"2016-12-18 06:30Z\" "
              "(UTC, or the offset instead of Z: +05:30)\n");
    EXPECT_TRUE(p.opt.invalid_said);
    EXPECT_FALSE(p.opt.now_given);
    p = parse({"--now", "2016-12-18 06:30Z"});
    EXPECT_EQ(p.opt.now_seconds, 1482042600);
    EXPECT_TRUE(p.opt.invalid_argument.empty());
}

}  // namespace
