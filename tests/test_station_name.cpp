// Station directory lookup: the line helpers, the column and skip rules on a
// fixture directory (through both ways of reading: the first lookup streams
// the file, repeated lookups use the kept copy), the shipped directory, the
// missing-file error, where the directory is searched for, and files that
// are no station directory at all (a directory, a FIFO, devices, a socket,
// one line of 200 MB).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "station_name.hpp"

// Clang tells of AddressSanitizer through __has_feature, GCC through
// __SANITIZE_ADDRESS__.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EPHEMIX_HAS_ASAN 1
#endif
#endif
#ifndef EPHEMIX_HAS_ASAN
#define EPHEMIX_HAS_ASAN 0
#endif

namespace {

// Runs a test inside another working directory and comes back afterwards.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) {
        char here[PATH_MAX];
        EXPECT_NE(getcwd(here, sizeof here), nullptr);
        previous_ = here;
        EXPECT_EQ(chdir(dir.c_str()), 0) << dir;
        forget_station_directory();
    }
    ~InDirectory() {
        EXPECT_EQ(chdir(previous_.c_str()), 0);
        forget_station_directory();
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::string previous_;
};

// A fresh empty directory under the system's temporary directory.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                              "/ephemix-stations-XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : "";
        EXPECT_FALSE(path_.empty());
    }
    ~TempDirectory() {
        std::remove(file().c_str());  // a file, FIFO, socket, link or empty directory
        rmdir(path_.c_str());
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    void write_directory(const std::string& content) const {
        std::ofstream out(path_ + "/stations.txt", std::ios::binary | std::ios::trunc);
        out << content;
    }
    const std::string& path() const { return path_; }
    std::string file() const { return path_ + "/stations.txt"; }

private:
    std::string path_;
};

// Sets $EPHEMIX_STATIONS for the life of the object.
class StationsVariable {
public:
    explicit StationsVariable(const std::string& value) {
        setenv("EPHEMIX_STATIONS", value.c_str(), 1);
        forget_station_directory();
    }
    ~StationsVariable() {
        unsetenv("EPHEMIX_STATIONS");
        forget_station_directory();
    }
    StationsVariable(const StationsVariable&) = delete;
    StationsVariable& operator=(const StationsVariable&) = delete;
};

// A directory line in the fixed columns: region, name, identifier, then the
// fields from column 40.
std::string line(const char* region, const char* name, const char* id, const std::string& fields) {
    char head[64];
    std::snprintf(head, sizeof head, "%-2s %-16s %-4s%15s", region, name, id, "");
    return head + fields;
}

struct Station {
    std::string region, name, id, latitude, longitude;
    int elevation;
    std::string full_name = {};
};

bool operator==(const Station& a, const Station& b) {
    return a.region == b.region && a.name == b.name && a.id == b.id &&
           a.latitude == b.latitude && a.longitude == b.longitude && a.elevation == b.elevation &&
           a.full_name == b.full_name;
}

std::ostream& operator<<(std::ostream& os, const Station& s) {
    return os << '{' << s.region << '|' << s.name << '|' << s.id << '|' << s.latitude << '|'
              << s.longitude << '|' << s.elevation << '|' << s.full_name << '}';
}

std::optional<Station> lookup(const char* id) {
    const StationRecord* r = lookup_station_name(id);
    if (r == nullptr) return std::nullopt;
    return Station{r->region, r->name, r->id, r->latitude, r->longitude, r->elevation, r->full_name};
}

struct LookupCase {
    const char* id;
    std::optional<Station> want;
};

// Checks each case on a fresh first lookup (streamed) and then twice more
// (the second lookup keeps the file, the third uses the kept copy).
void check_lookups(const LookupCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const LookupCase& c = cases[i];
        SCOPED_TRACE(std::string("id ") + c.id);
        forget_station_directory();
        EXPECT_EQ(lookup(c.id), c.want) << "first lookup";
        EXPECT_EQ(lookup(c.id), c.want) << "lookup that keeps the file";
        EXPECT_EQ(lookup(c.id), c.want) << "lookup in the kept file";
    }
}

}  // namespace

TEST(StationHelpers, NextFieldSkipsOneFieldAndItsSeparators) {
    struct Case { const char* text; std::size_t want; };
    const Case cases[] = {
        {"39 51N 104", 3},    {"39   51N", 5},      {"39\t \t51N", 5},
        {"51N", 3},           {"", 0},              {"  39", 2},
        {"\t39", 1},          {"39\n51N", 6},       {"39 ", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(next_field(c.text), c.text + c.want);
        EXPECT_EQ(next_field(std::string_view(c.text)).size(), std::strlen(c.text) - c.want);
    }
}

TEST(StationHelpers, StripNewlinesAndTrailingSpaces) {
    struct Case { const char* text; const char* no_newlines; const char* no_spaces; };
    const Case cases[] = {
        {"KPIT\n", "KPIT", "KPIT\n"},       {"KPIT\r\n", "KPIT", "KPIT\r\n"},
        {"KPIT\n\r\n\r", "KPIT", "KPIT\n\r\n\r"}, {"a b  ", "a b  ", "a b"},
        {"a\t ", "a\t ", "a\t"},             {"a \t", "a \t", "a \t"},
        {"\r\n", "", "\r\n"},               {"   ", "   ", ""},
        {"", "", ""},                       {"a\nb", "a\nb", "a\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        std::string text = c.text;
        strip_newlines(text.data());
        EXPECT_STREQ(text.c_str(), c.no_newlines);
        text = c.text;
        strip_trailing_spaces(text.data());
        EXPECT_STREQ(text.c_str(), c.no_spaces);
    }
}

// tests/fixtures/stations/stations.txt, one case per line.
TEST(StationLookup, ColumnAndSkipRules) {
    const LookupCase cases[] = {
        // The "!" line and the 43-character line before it also hold KPIT;
        // the CRLF line is the first station line with KPIT.
        {"KPIT", Station{"PA", "Pittsburgh Intl", "KPIT", "40.29N", "80.14W", 367}},
        // The caller's letter case is kept; only four characters are stored.
        {"kPiT", Station{"PA", "Pittsburgh Intl", "kPiT", "40.29N", "80.14W", 367}},
        {"KPITX", Station{"PA", "Pittsburgh Intl", "KPIT", "40.29N", "80.14W", 367}},
        {"KPI", std::nullopt},
        {"", std::nullopt},
        // Identifier written in lower case in the file.
        {"KDEN", Station{"CO", "Lower Case Id", "KDEN", "39.51N", "104.40W", 1655}},
        // Two lines with one identifier: the first wins.
        {"KDUP", Station{"XX", "First Of Two", "KDUP", "11.11N", "11.11E", 11}},
        // Skipped: comment, heading lines (any case), 43-character line.
        {"KCOM", std::nullopt},
        {"ICAO", std::nullopt},
        {"HEAD", std::nullopt},
        {"KSHT", std::nullopt},
        {"ZZZZ", std::nullopt},
        // 44 characters is a station line (no longitude or elevation here).
        {"K044", Station{"XX", "Exactly 44", "K044", "1.02N", "", 0}},
        // Only the first space becomes "."; the others stay.
        {"KSPC", Station{"XX", "Many Spaces", "KSPC", "39.  51N", "104. 52W", 10}},
        // Tabs separate fields and stay inside the position texts.
        {"KTAB", Station{"XX", "Tab Separated", "KTAB", "39\t51N", "104\t52W", -12}},
        {"EHAM", Station{"NL", "Below Sea", "EHAM", "52.18N", "4.46E", -3}},
        // Longer than the fields (9 and 12 characters): cut.
        {"KOVR", Station{"XX", "Overlong Fields", "KOVR", "40.29.123", "080.14.12345", 5}},
        // A line of 300 characters is one line: the elevation far to the
        // right is read, and its text after column 259 is no line of its own.
        {"KLNG", Station{"XX", "Long Fields", "KLNG", "45.30N", "120.15W", 300}},
        // The text after the elevation is read as the whole name, cut to
        // the record's 127 bytes.
        {"KLCM", Station{"XX", "Long Comment", "KLCM", "12.34S", "56.07E", 89, std::string(127, 'x')}},
        {"KFAK", std::nullopt},
        // A line that ends after the latitude or the longitude keeps the
        // hemisphere letter.
        {"KNOL", Station{"XX", "No Longitude", "KNOL", "45.30N", "", 0}},
        {"KNOE", Station{"XX", "No Elevation", "KNOE", "45.30N", "120.15W", 0}},
        {"KN16", Station{"XX", "Name Exactly 16c", "KN16", "1.00N", "2.00E", 3, "and more text"}},
    };
    InDirectory in(EPHEMIX_TEST_FIXTURE_DIR "/stations");
    check_lookups(cases, std::size(cases));
}

TEST(StationLookup, NulEndsALineAndTheLastLineNeedsNoLineFeed) {
    TempDirectory dir;
    dir.write_directory(line("XX", "Cut By Nul", "KNUL", "10 00N 20 00E") + '\0' + " 40\n" +
                        line("XX", "Nul Too Early", "KNUE", "1") + '\0' + "0 00N 20 00E 30\n" +
                        line("XX", "Last Line", "KEND", "50 00S 60 00W 70"));
    const LookupCase cases[] = {
        {"KNUL", Station{"XX", "Cut By Nul", "KNUL", "10.00N", "20.00E", 0}},
        {"KNUE", std::nullopt},
        {"KEND", Station{"XX", "Last Line", "KEND", "50.00S", "60.00W", 70}},
    };
    InDirectory in(dir.path());
    check_lookups(cases, std::size(cases));
}

// Lines longer than the reader's buffer, far into the file. Only the first
// STATION_LINE_COLUMNS columns of a line are read: fields past them are not
// seen, and the rest of the line is no line of its own.
TEST(StationLookup, VeryLongLinesFarIntoTheFile) {
    TempDirectory dir;
    std::string content;
    for (int i = 0; i < 2000; ++i) content += "! filler " + std::string(90, 'f') + "\n";
    content += line("XX", "Huge Line", "KHUG", "10 00N 20 00E 30 " + std::string(200000, 'x')) + "\n";
    content += line("XX", "Huge Fields", "KHGF",
                    "11 00N" + std::string(150000, ' ') + "21 00E" + std::string(150000, ' ') + "-31") +
               "\n";
    // The elevation's last digit in the last column read, and one column past.
    const std::string at_bound = line("XX", "At The Bound", "KBND", "13 00N 23 00E ");
    content += at_bound + std::string(STATION_LINE_COLUMNS - at_bound.size() - 2, ' ') + "33\n";
    const std::string past_bound = line("XX", "Past The Bound", "KPST", "14 00N 24 00E ");
    content += past_bound + std::string(STATION_LINE_COLUMNS - past_bound.size() - 1, ' ') + "34\n";
    // A piece of a long line that looks like a station line.
    content += std::string(STATION_LINE_COLUMNS, '!') + line("XX", "Inside A Line", "KINS", "1 00N 2 00E 3") +
               "\n";
    content += line("XX", "After Them", "KAFT", "12 00N 22 00E 32") + "\n";
    dir.write_directory(content);
    const LookupCase cases[] = {
        {"KHUG", Station{"XX", "Huge Line", "KHUG", "10.00N", "20.00E", 30, std::string(127, 'x')}},
        {"KHGF", Station{"XX", "Huge Fields", "KHGF", "11.00N", "", 0}},
        {"KBND", Station{"XX", "At The Bound", "KBND", "13.00N", "23.00E", 33}},
        {"KPST", Station{"XX", "Past The Bound", "KPST", "14.00N", "24.00E", 3}},
        {"KINS", std::nullopt},
        {"KAFT", Station{"XX", "After Them", "KAFT", "12.00N", "22.00E", 32}},
        {"ZZZZ", std::nullopt},
    };
    InDirectory in(dir.path());
    check_lookups(cases, std::size(cases));
}

TEST(StationLookup, ElevationReadLikeAWholeNumber) {
    TempDirectory dir;
    dir.write_directory(line("XX", "Plus Sign", "KPLS", "10 00N 20 00E +12m\n") +
                        line("XX", "Not A Number", "KNAN", "10 00N 20 00E abc\n") +
                        line("XX", "Far Too High", "KBIG", "10 00N 20 00E 99999999999\n") +
                        line("XX", "Far Too Low", "KLOW", "10 00N 20 00E -99999999999\n"));
    const LookupCase cases[] = {
        {"KPLS", Station{"XX", "Plus Sign", "KPLS", "10.00N", "20.00E", 12}},
        {"KNAN", Station{"XX", "Not A Number", "KNAN", "10.00N", "20.00E", 0}},
        {"KBIG", Station{"XX", "Far Too High", "KBIG", "10.00N", "20.00E", INT_MAX}},
        {"KLOW", Station{"XX", "Far Too Low", "KLOW", "10.00N", "20.00E", INT_MIN}},
    };
    InDirectory in(dir.path());
    check_lookups(cases, std::size(cases));
}

TEST(StationLookup, LookupsInTurnOverwriteTheOneRecord) {
    InDirectory in(EPHEMIX_TEST_FIXTURE_DIR "/stations");
    const StationRecord* first = lookup_station_name("KOVR");
    ASSERT_NE(first, nullptr);
    const StationRecord* second = lookup_station_name("EHAM");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second->name, "Below Sea");
    EXPECT_STREQ(second->latitude, "52.18N");
    EXPECT_STREQ(second->longitude, "4.46E");
    // A lookup without a match leaves the record as it was.
    EXPECT_EQ(lookup_station_name("ZZZZ"), nullptr);
    EXPECT_STREQ(second->name, "Below Sea");
}

TEST(StationLookup, MissingFileWritesTheSystemErrorOnEveryLookup) {
    TempDirectory dir;
    InDirectory in(dir.path());
    const std::string message = std::string("stations.txt: ") + std::strerror(ENOENT) + "\n";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        testing::internal::CaptureStderr();
        EXPECT_EQ(lookup_station_name("KPIT"), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
    }
    // The failed open is kept for the process, like a directory once read:
    // a file that appears later is read by the next process.
    dir.write_directory(line("PA", "Pittsburgh Intl", "KPIT", "40 29N 80 14W 367\n"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(lookup_station_name("KPIT"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
    forget_station_directory();
    EXPECT_EQ(lookup("KPIT"), (Station{"PA", "Pittsburgh Intl", "KPIT", "40.29N", "80.14W", 367}));
}

TEST(StationLookup, FileWithoutStationLines) {
    TempDirectory dir;
    dir.write_directory("! only a comment\n" + line("CD", " STATION", "ICAO", "LAT LON ELEV\n") + "\n");
    const LookupCase cases[] = {{"ICAO", std::nullopt}, {"KPIT", std::nullopt}};
    InDirectory in(dir.path());
    check_lookups(cases, std::size(cases));
    dir.write_directory("");
    check_lookups(cases, std::size(cases));
}

// The text after the elevation is the station's whole name, up to its
// trailing spaces; a name longer than the record holds is cut before a
// character, not within one.
TEST(StationLookup, WholeNameAfterTheElevation) {
    TempDirectory dir;
    const std::string long_name = std::string(125, 'x') + "\u00f8\u00f8";  // the cut at byte 127 falls in the 2nd
    dir.write_directory(line("ES", "Salamanca Airpor", "LESA", "40 57N 5 30W 791 Salamanca Airport  ") + "\n" +
                        line("XX", "Tab Before", "KTBB", "1 00N 2 00E 3\tTab  Before Name") + "\n" +
                        line("XX", "Long Name", "KLNN", "1 00N 2 00E 3 " + long_name) + "\n" +
                        line("XX", "No Name", "KNON", "1 00N 2 00E 3   ") + "\n");
    const LookupCase cases[] = {
        {"LESA", Station{"ES", "Salamanca Airpor", "LESA", "40.57N", "5.30W", 791, "Salamanca Airport"}},
        {"KTBB", Station{"XX", "Tab Before", "KTBB", "1.00N", "2.00E", 3, "Tab  Before Name"}},
        {"KLNN", Station{"XX", "Long Name", "KLNN", "1.00N", "2.00E", 3, std::string(125, 'x') + "\u00f8"}},
        {"KNON", Station{"XX", "No Name", "KNON", "1.00N", "2.00E", 3}},
    };
    InDirectory in(dir.path());
    check_lookups(cases, std::size(cases));
}

// The directory that ships with the program (data/stations.txt).
TEST(StationLookup, ShippedDirectory) {
    const LookupCase cases[] = {
        {"KPIT", Station{"PA", "Pittsburgh Inter", "KPIT", "40.29N", "80.14W", 367, "Pittsburgh International Airport"}},
        {"KLVK", Station{"CA", "Livermore Munici", "KLVK", "37.42N", "121.49W", 122, "Livermore Municipal Airport"}},
        // Position from OurAirports (airportsdata holds 50.5405, 4.2904).
        {"EBBR", Station{"BE", "Brussels Airport", "EBBR", "50.54N", "4.29E", 56, "Brussels Airport"}},
        // Southern and western hemispheres, an accented name spelled in
        // ASCII in the 16 columns and kept in UTF-8 in the whole name.
        {"SCEL", Station{"CL", "Comodoro Arturo", "SCEL", "33.24S", "70.47W", 474,
                         "Comodoro Arturo Merino Benitez International Airport"}},
        {"ENBO", Station{"NO", "Bodo Airport", "ENBO", "67.16N", "14.22E", 13, "Bod\u00f8 Airport"}},
        {"TJSJ", Station{"PR", "Luis Munoz Marin", "TJSJ", "18.26N", "66.00W", 3, "Luis Munoz Marin International Airport"}},
        // Only in OurAirports.
        {"KPBI", Station{"FL", "Palm Beach Inter", "KPBI", "26.41N", "80.06W", 6, "Palm Beach International Airport"}},
        {"AA00", Station{"AK", "Shump Airport", "AA00", "62.31N", "149.56W", 509, "Shump Airport"}},
        {"ZZZZ", std::nullopt},
    };
    InDirectory in(EPHEMIX_TEST_DATA_DIR);
    check_lookups(cases, std::size(cases));
}

// A directory that fails with a read error gives no station and says so as
// a missing one does, at every lookup.  /proc/self/mem is a regular file
// whose start is no mapped memory: reading it there fails with EIO.
TEST(StationLookup, ReadErrorIsSaidAsForAMissingFile) {
    StationsVariable variable("/proc/self/mem");
    const std::string message = "/proc/self/mem: " + std::string(std::strerror(EIO)) + "\n";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        testing::internal::CaptureStderr();
        EXPECT_EQ(lookup_station_name("KPIT"), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
    }
}

TEST(StationSearch, PlacesInOrder) {
    using Places = std::vector<std::string>;
    EXPECT_EQ(station_directory_places(nullptr, "/opt/x/bin/ephemix"),
              (Places{"stations.txt", "/opt/x/bin/../share/ephemix/stations.txt",
                      "/opt/x/bin/stations.txt"}));
    // A variable that is set names the only place; an empty one is unset.
    EXPECT_EQ(station_directory_places("/etc/st.txt", "/usr/bin/ephemix"), (Places{"/etc/st.txt"}));
    EXPECT_EQ(station_directory_places("st.txt", ""), (Places{"st.txt"}));
    EXPECT_EQ(station_directory_places("", "/usr/bin/ephemix"),
              (Places{"stations.txt", "/usr/bin/../share/ephemix/stations.txt", "/usr/bin/stations.txt"}));
    // The program's path unknown: the working directory only.
    EXPECT_EQ(station_directory_places(nullptr, ""), (Places{"stations.txt"}));
}

// $EPHEMIX_STATIONS is read instead of the working directory's file, and
// when it names no usable file nothing else is tried.
TEST(StationSearch, VariableNamesTheOnlyFile) {
    InDirectory in(EPHEMIX_TEST_DATA_DIR);  // holds the shipped directory
    const Station fixture_pit{"PA", "Pittsburgh Intl", "KPIT", "40.29N", "80.14W", 367};
    {
        StationsVariable variable(EPHEMIX_TEST_FIXTURE_DIR "/stations/stations.txt");
        const LookupCase cases[] = {{"KPIT", fixture_pit}, {"AA00", std::nullopt}};
        check_lookups(cases, std::size(cases));
    }
    TempDirectory dir;
    struct Case {
        std::string value;
        std::string message;
    };
    const Case cases[] = {
        {dir.path() + "/absent.txt", dir.path() + "/absent.txt: " + std::strerror(ENOENT) + "\n"},
        {dir.path(), dir.path() + ": not a regular file\n"},
        {"/dev/null", "/dev/null: not a regular file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        StationsVariable variable(c.value);
        for (int i = 0; i < 2; ++i) {
            testing::internal::CaptureStderr();
            EXPECT_EQ(lookup_station_name("KPIT"), nullptr);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        }
    }
    // Unset again: the working directory's file.
    forget_station_directory();
    EXPECT_EQ(lookup("KPIT"), (Station{"PA", "Pittsburgh Inter", "KPIT", "40.29N", "80.14W", 367, "Pittsburgh International Airport"}));
}

namespace {

// Makes stations.txt in dir a thing that is not a regular file.
using MakeNonFile = bool (*)(const std::string& file);

bool make_directory(const std::string& file) { return mkdir(file.c_str(), 0700) == 0; }
bool make_fifo(const std::string& file) { return mkfifo(file.c_str(), 0600) == 0; }
bool link_to_zero(const std::string& file) { return symlink("/dev/zero", file.c_str()) == 0; }
bool make_socket(const std::string& file) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (file.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, file.c_str(), file.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);  // the socket file stays
    return made;
}

}  // namespace

// Caps the address space of this process at 1 GB more than it holds now for
// the life of the object, so that a reader that grew without bound fails
// the test instead of filling the machine's memory.  Not under
// AddressSanitizer, whose shadow memory is a vast reservation (an emulator
// ignores the cap).
class AddressSpaceCap {
public:
    AddressSpaceCap() {
#if !defined(__SANITIZE_ADDRESS__) && !EPHEMIX_HAS_ASAN
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        if (!(statm >> pages) || getrlimit(RLIMIT_AS, &saved_) != 0) return;
        rlimit cap = saved_;
        cap.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 30);
        capped_ = setrlimit(RLIMIT_AS, &cap) == 0;
#endif
    }
    ~AddressSpaceCap() {
        if (capped_) setrlimit(RLIMIT_AS, &saved_);
    }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    rlimit saved_{};
    bool capped_ = false;
};

// Only a regular file is read. Each of these once aborted (a directory: the
// size taken from ftell), blocked in the open for ever (a FIFO without a
// writer) or grew without bound (/dev/zero). Now each writes one line and
// the lookup goes on as for a missing file, at every lookup.
TEST(StationSearch, OnlyARegularFileIsRead) {
    AddressSpaceCap cap;
    struct Case {
        const char* what;
        MakeNonFile make;
    };
    const Case cases[] = {
        {"directory", make_directory},
        {"FIFO", make_fifo},
        {"link to /dev/zero", link_to_zero},
        {"socket", make_socket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        ASSERT_TRUE(c.make(dir.file())) << std::strerror(errno);
        InDirectory in(dir.path());
        alarm(10);  // a blocking open fails the test instead of hanging it
        for (int i = 0; i < 3; ++i) {
            testing::internal::CaptureStderr();
            EXPECT_EQ(lookup_station_name("KPIT"), nullptr);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "stations.txt: not a regular file\n");
        }
        alarm(0);
    }
}

// Peak resident memory of this process, in kB.
long peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One line of 200 MB, made at test time. It once took about 1 s and 400 MB
// (the whole line was buffered); now the memory held while reading stays the
// reader's buffer and the kept lines, and the time is that of reading the
// file once per way of reading it.
TEST(StationLookup, LineOf200MegabytesIsReadPast) {
    TempDirectory dir;
    {
        std::ofstream out(dir.file(), std::ios::binary);
        out << line("XX", "Huge Line", "KHUG", "10 00N 20 00E 30 ");
        const std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 200; ++i) out << chunk;
        out << '\n' << line("XX", "After It", "KAFT", "12 00N 22 00E 32") << '\n';
        ASSERT_TRUE(out.good());
    }
    InDirectory in(dir.path());
    const long before_kb = peak_kb();
    const auto start = std::chrono::steady_clock::now();
    // First lookup streams past the line; the second finds the file too
    // large to keep (one line on standard error) and streams it again.
    EXPECT_EQ(lookup("KAFT"), (Station{"XX", "After It", "KAFT", "12.00N", "22.00E", 32}));
    EXPECT_EQ(lookup("KHUG"), (Station{"XX", "Huge Line", "KHUG", "10.00N", "20.00E", 30, std::string(127, 'x')}));
    EXPECT_EQ(lookup("KAFT"), (Station{"XX", "After It", "KAFT", "12.00N", "22.00E", 32}));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const long grew_kb = peak_kb() - before_kb;
    std::printf("two reads of a 200 MB line: %.3f s, peak memory grew by %ld kB\n", took.count(), grew_kb);
    EXPECT_LT(grew_kb, 16 * 1024);
    EXPECT_LT(took.count(), 30.0);  // tens of ms natively; generous for emulation
}

// A directory larger than 16 MiB is not kept: one line says so, and every
// later lookup streams the file from its start, finding what the kept copy
// would find, in the memory of the reader's buffer.
TEST(StationLookup, DirectoryTooLargeToKeepIsStreamed) {
    TempDirectory dir;
    {
        std::ofstream out(dir.file(), std::ios::binary);
        out << line("XX", "First", "KFST", "10 00N 20 00E 30") << '\n';
        const std::string filler = line("XX", "Filler", "FILL", "11 00N 21 00E 31") + '\n';
        for (std::size_t n = 0; n < 17u * 1024 * 1024; n += filler.size()) out << filler;
        out << line("XX", "Last", "KLST", "12 00N 22 00E 32") << '\n';
        ASSERT_TRUE(out.good());
    }
    const Station first{"XX", "First", "KFST", "10.00N", "20.00E", 30};
    const Station last{"XX", "Last", "KLST", "12.00N", "22.00E", 32};
    InDirectory in(dir.path());
    const long before_kb = peak_kb();
    testing::internal::CaptureStderr();
    EXPECT_EQ(lookup("KLST"), last);  // the first lookup streams in any case
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(lookup("KLST"), last);
        EXPECT_EQ(lookup("KFST"), first);
        EXPECT_EQ(lookup("KNON"), std::nullopt);
        EXPECT_EQ(lookup("klst"), (Station{"XX", "Last", "klst", "12.00N", "22.00E", 32}));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ephemix: stations.txt: more than 16777216 bytes, not kept: each station is searched for in the "
              "file\n");
    EXPECT_LT(peak_kb() - before_kb, 8 * 1024);
}
