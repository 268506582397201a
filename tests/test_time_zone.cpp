// Offsets of fixed and named zones, and the zone names taken from the
// command line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "time_zone.hpp"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
std::string be64(std::int64_t v) {
    return be32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)) +
           be32(static_cast<std::uint32_t>(v));
}

// A header of version 2 with the counts isut, isstd, leap, time, type, chars.
std::string tzif_header(std::uint32_t time, std::uint32_t type, std::uint32_t chars) {
    return "TZif2" + std::string(15, '\0') + be32(0) + be32(0) + be32(0) + be32(time) + be32(type) + be32(chars);
}

// A hand-made version-2 zone file: one local time type per offset (seconds
// east of UTC, all designated "ZZZ"), a transition to type i % types at each
// of `times`, and the footer's TZ string.  The first data block holds one
// type and no transitions.
std::string hand_made_zone(const std::vector<std::int32_t>& offsets, const std::string& footer,
                           const std::vector<std::int64_t>& times = {}, std::uint8_t designation = 0) {
    std::string file = tzif_header(0, 1, 4) + be32(0) + std::string("\0\0ZZZ\0", 6);
    file += tzif_header(static_cast<std::uint32_t>(times.size()), static_cast<std::uint32_t>(offsets.size()), 4);
    for (const std::int64_t t : times) file += be64(t);
    for (std::size_t i = 0; i < times.size(); ++i) file.push_back(static_cast<char>(i % offsets.size()));
    for (const std::int32_t o : offsets) {
        file += be32(static_cast<std::uint32_t>(o));
        file.push_back('\0');
        file.push_back(static_cast<char>(designation));
    }
    file += std::string("ZZZ") + '\0';
    return file + "\n" + footer + "\n";
}

// A scratch database directory ($TZDIR) for one test.
class ZoneDirectory {
public:
    ZoneDirectory() {
        char dir[] = "/tmp/ephemix-zones-XXXXXX";
        EXPECT_NE(mkdtemp(dir), nullptr);
        path_ = dir;
        const char* old = std::getenv("TZDIR");
        had_old_ = old != nullptr;
        if (had_old_) old_ = old;
        setenv("TZDIR", path_.c_str(), 1);
    }
    ~ZoneDirectory() {
        if (had_old_) {
            setenv("TZDIR", old_.c_str(), 1);
        } else {
            unsetenv("TZDIR");
        }
        std::filesystem::remove_all(path_);
    }
    // Writes a zone file under the directory (e.g. "Europe/Berlin").
    void write(const std::string& name, const std::string& data) const {
        const std::filesystem::path file = path_ + "/" + name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << data;
    }
    std::string path(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string old_;
    bool had_old_ = false;
};

constexpr const char* SYSTEM_ZONES = "/usr/share/zoneinfo";

TEST(TimeZone, FixedOffsetsAndTheirNames) {
    const struct {
        double hours;
        long seconds;
        const char* name;
    } cases[] = {
        {0.0, 0, "UTC"},       {-0.0, 0, "UTC"},      {5.0, 18000, "+05"},
        {5.5, 19800, "+0530"}, {-9.5, -34200, "-0930"}, {13.75, 49500, "+1345"},
        {-3.5, -12600, "-0330"}, {24.0, 86400, "+24"}, {1.0 / 3600.0, 1, "+000001"},
    };
    for (const auto& c : cases) {
        const LocalOffset o = offset_at(Zone{c.hours, ""}, 1482042600);
        EXPECT_EQ(o.hours, c.hours);
        EXPECT_EQ(o.seconds, c.seconds) << c.hours;
        EXPECT_STREQ(o.name, c.name) << c.hours;
        EXPECT_EQ(o.is_dst, 0);
    }
}

TEST(TimeZone, NamedZoneOffsetAtAnInstant) {
    const Zone berlin{5.5, "Europe/Berlin"};
    const struct {
        std::int64_t at;
        long seconds;
        const char* name;
        int dst;
    } cases[] = {
        {1484481600, 3600, "CET", 0},    // 2017-01-15 12:00 UTC
        {1500120000, 7200, "CEST", 1},   // 2017-07-15 12:00 UTC
        {1490489999, 3600, "CET", 0},    // 2017-03-26 00:59:59 UTC: still CET
        {1490490000, 7200, "CEST", 1},   // 01:00:00 UTC: the change
        {2222121600, 7200, "CEST", 1},   // 2040-06-01, beyond a 32-bit time_t
        {-2524521600, 3208, "LMT", 0},   // 1890-01-01: local mean time, +0:53:28
    };
    for (const auto& c : cases) {
        const LocalOffset o = offset_at(berlin, c.at);
        EXPECT_EQ(o.seconds, c.seconds) << c.at;
        EXPECT_STREQ(o.name, c.name) << c.at;
        EXPECT_EQ(o.is_dst, c.dst) << c.at;
        EXPECT_DOUBLE_EQ(o.hours, c.seconds / 3600.0);
    }
    // Lord Howe Island keeps half an hour of summer time.
    EXPECT_EQ(offset_at(Zone{0.0, "Australia/Lord_Howe"}, 1482042600).seconds, 39600);
    EXPECT_EQ(offset_at(Zone{0.0, "Australia/Lord_Howe"}, 1500120000).seconds, 37800);
}

TEST(TimeZone, OffsetAtLocalNoonOfADate) {
    const Zone berlin{0.0, "Europe/Berlin"};
    EXPECT_EQ(offset_at_local_noon(berlin, 2017, 3, 25).seconds, 3600);
    EXPECT_EQ(offset_at_local_noon(berlin, 2017, 3, 26).seconds, 7200);  // changed at 02:00
    EXPECT_EQ(offset_at_local_noon(berlin, 2017, 10, 29).seconds, 3600);
    EXPECT_EQ(offset_at_local_noon(berlin, 2017, 10, 28).seconds, 7200);
    EXPECT_EQ(offset_at_local_noon(berlin, 2016, 13, 1).seconds, 3600);  // January 2017
    // A fixed zone is its offset on every date.
    EXPECT_EQ(offset_at_local_noon(Zone{-3.5, ""}, 2017, 7, 1).seconds, -12600);
}

TEST(TimeZone, OnlyNamesInsideTheDatabaseAreKnown) {
    const struct {
        const char* name;
        bool known;
    } cases[] = {
        {"Europe/Berlin", true},
        {"UTC", true},
        {"America/Argentina/Buenos_Aires", true},
        {"Etc/GMT+5", true},
        {"Mars/Olympus_Mons", false},
        {"", false},
        {"/usr/share/zoneinfo/Europe/Berlin", false},  // no absolute paths
        {"../zoneinfo/Europe/Berlin", false},          // no ".."
        {"Europe/../Europe/Berlin", false},
        {"Europe//Berlin", false},
        {"Europe/Berlin/", false},
        {"./UTC", false},
        {"Europe", false},                             // a directory
        {"zone.tab", false},                           // not a zone file
        {"Europe/Berlin\n", false},
        {"Europe/Berlin;rm", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_known_zone(c.name), c.known) << c.name;
}

// Every zone file of the system's database is taken as it is.
TEST(TimeZone, EveryFileOfTheDatabaseIsWellFormed) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SYSTEM_ZONES)) {
        if (!entry.is_regular_file()) continue;
        const std::string data = read_file(entry.path());
        if (data.substr(0, 4) != "TZif") continue;
        ++files;
        EXPECT_TRUE(valid_zone_data(data)) << entry.path();
    }
    EXPECT_GT(files, 300u);
}

// Files damaged as a disk, a copy or a hand can damage them: a damaged file
// is no zone (the C library would read its name as a POSIX TZ string and
// give UTC times).
TEST(TimeZone, DamagedZoneFilesAreRefused) {
    const std::string berlin = read_file(std::string(SYSTEM_ZONES) + "/Europe/Berlin");
    ASSERT_EQ(berlin.substr(0, 5), "TZif2");
    ASSERT_TRUE(valid_zone_data(berlin));
    const std::size_t footer = berlin.rfind('\n', berlin.size() - 2);
    const auto with_count = [&](std::size_t at, std::uint32_t value) {
        std::string data = berlin;
        data.replace(at, 4, be32(value));
        return data;
    };
    // The first header's counts start at byte 20: isut, isstd, leap, time,
    // type, chars.
    // Two types, transitions at 0 and 100; the second one's type index
    // (after the first block of 54 bytes, the second header and two times)
    // made 2.
    std::string bad_type_index = hand_made_zone({3600, 7200}, "", {0, 100});
    ASSERT_TRUE(valid_zone_data(bad_type_index));
    bad_type_index[54 + 44 + 16 + 1] = 2;
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"the magic only", "TZif"},
        {"cut to 30 bytes", berlin.substr(0, 30)},
        {"the header only", berlin.substr(0, 44)},
        {"cut to 200 bytes", berlin.substr(0, 200)},
        {"one byte short", berlin.substr(0, berlin.size() - 1)},
        {"one byte more", berlin + "x"},
        {"no footer", berlin.substr(0, footer)},
        {"footer without its last line feed", berlin.substr(0, berlin.size() - 1)},
        {"a footer that is no TZ string", berlin.substr(0, footer) + "\n<CET-1\n"},
        {"an absurd transition count", with_count(32, 0xFFFFFFFFu)},
        {"an absurd type count", with_count(36, 0x7FFFFFFFu)},
        {"no local time type", with_count(36, 0)},
        {"version 1 with a second part", std::string("TZif") + '\0' + berlin.substr(5)},
        {"version 1 byte '1'", "TZif1" + berlin.substr(5)},
        {"1 MB of padding", berlin + std::string(1 << 20, '\0')},
        {"a transition to a type that does not exist", bad_type_index},
        {"transitions out of order", hand_made_zone({3600, 7200}, "", {100, 50})},
        {"a designation outside its bytes", hand_made_zone({3600}, "", {}, 4)},
    };
    for (const auto& c : cases) EXPECT_FALSE(valid_zone_data(c.data)) << c.what;
}

// Offsets within -24..24 hours are taken, as "-t" takes them: in the local
// time types and in the footer's TZ string.
TEST(TimeZone, ZoneOffsetsBeyondADayAreRefused) {
    const struct {
        std::vector<std::int32_t> offsets;
        const char* footer;
        bool taken;
    } cases[] = {
        {{3600}, "CET-1", true},
        {{86400}, "<+24>-24", true},
        {{-86400}, "<-24>24", true},
        {{0}, "", true},
        {{3600, 7200}, "CET-1CEST,M3.5.0,M10.5.0/3", true},
        {{-10800}, "<-03>3<-02>,M3.2.0,M11.1.0", true},
        {{3600}, "XXX-1YYY-2,J60/-167,300/167:00:00", true},
        {{172800}, "<+48>-48", false},            // a type of +48 h
        {{86401}, "<+24>-24", false},             // one second beyond
        {{3600, -90000}, "CET-1", false},
        {{3600}, "<+48>-48", false},              // the footer's offset
        {{3600}, "CET-24:00:01", false},
        {{3600}, "CET-1CEST-25", false},
        {{3600}, "AAA-24BBB", false},             // summer time one hour more: +25 h
        {{3600}, "CET-1CEST,M3.5.0,M10.5.0/168", false},
        {{3600}, "CET-1CEST,M13.5.0,M10.5.0", false},
        {{3600}, "CE-1", false},                  // a name of two letters
        {{3600}, "CET", false},                   // no offset
        {{3600}, "CET-1 ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valid_zone_data(hand_made_zone(c.offsets, c.footer)), c.taken)
            << c.offsets[0] << " " << c.footer;
    }
}

// What the database directory holds decides: a damaged file or an offset
// beyond a day names no zone, and a huge file is not read.
TEST(TimeZone, DamagedFilesInTheDatabaseAreUnknownZones) {
    const std::string berlin = read_file(std::string(SYSTEM_ZONES) + "/Europe/Berlin");
    const ZoneDirectory zones;
    zones.write("Europe/Berlin", berlin);
    zones.write("Europe/Cut", berlin.substr(0, 200));
    zones.write("Hand/Plus48", hand_made_zone({172800}, "<+48>-48"));
    zones.write("Hand/Plus24", hand_made_zone({86400}, "<+24>-24"));
    // A sparse file of 1 GB that begins like a zone file.
    zones.write("Huge/Sparse", berlin.substr(0, 44));
    ASSERT_EQ(truncate(zones.path("Huge/Sparse").c_str(), 1L << 30), 0);
    EXPECT_TRUE(is_known_zone("Europe/Berlin"));
    EXPECT_TRUE(is_known_zone("Hand/Plus24"));
    EXPECT_FALSE(is_known_zone("Europe/Cut"));
    EXPECT_FALSE(is_known_zone("Hand/Plus48"));
    EXPECT_FALSE(is_known_zone("Huge/Sparse"));
    // The C library then gives the accepted files' offsets.
    EXPECT_EQ(offset_at(Zone{0.0, "Europe/Berlin"}, 1500120000).seconds, 7200);
    EXPECT_EQ(offset_at(Zone{0.0, "Hand/Plus24"}, 1500120000).seconds, 86400);
    select_zone(Zone{0.0, ""});
}

}  // namespace
