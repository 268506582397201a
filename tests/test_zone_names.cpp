// The names of the time-zone database and the suggestions for a name that is
// not one of them, on a small database of its own ($TZDIR) and on the
// system's (tzdata).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "zone_names.hpp"

namespace {

using Names = std::vector<std::string>;

// A database of a few zone files (each a copy of the system's UTC file: a
// zone file is checked whole before it counts) beside the things a real one
// holds that are no zone names.
class ZoneDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ephemix-zones-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        for (const char* d : {"Europe", "America", "America/Indiana", "Etc", "posix", "posix/Europe", "right",
                              "right/Europe"}) {
            ASSERT_EQ(mkdir((dir_ + "/" + d).c_str(), 0755), 0) << d;
        }
        for (const char* z : {"Europe/Berlin", "Europe/Paris", "Europe/Kyiv", "America/New_York",
                              "America/Indiana/Knox", "Etc/UTC", "UTC", "posix/Europe/Berlin",
                              "right/Europe/Berlin", "localtime", "posixrules"}) {
            copy_utc(z);
        }
        write("zone.tab", "# not a zone file\n");
        ASSERT_EQ(symlink("Kyiv", (dir_ + "/Europe/Kiev").c_str()), 0);
        setenv("TZDIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TZDIR");
        const std::string command = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    void write(const std::string& name, const char* text) {
        std::ofstream(dir_ + "/" + name) << text;
    }
    void copy_utc(const std::string& name) {
        std::ifstream from("/usr/share/zoneinfo/UTC", std::ios::binary);
        ASSERT_TRUE(from) << "the system's zone file UTC (tzdata)";
        std::ofstream(dir_ + "/" + name, std::ios::binary) << from.rdbuf();
    }
    std::string dir_;
};

}  // namespace

TEST(ZoneNames, EditDistance) {
    EXPECT_EQ(edit_distance("", ""), 0U);
    EXPECT_EQ(edit_distance("berlin", ""), 6U);
    EXPECT_EQ(edit_distance("", "berlin"), 6U);
    EXPECT_EQ(edit_distance("berlin", "berlin"), 0U);
    EXPECT_EQ(edit_distance("berln", "berlin"), 1U);     // insertion
    EXPECT_EQ(edit_distance("berlinn", "berlin"), 1U);   // deletion
    EXPECT_EQ(edit_distance("bxrlin", "berlin"), 1U);    // substitution
    EXPECT_EQ(edit_distance("kitten", "sitting"), 3U);
    EXPECT_EQ(edit_distance("ab", "ba"), 2U);            // no transposition
}

TEST_F(ZoneDatabase, NamesAreTheZoneFilesOutsideTheCopies) {
    EXPECT_EQ(zone_names(), (Names{"America/Indiana/Knox", "America/New_York", "Etc/UTC", "Europe/Berlin",
                                   "Europe/Kiev", "Europe/Kyiv", "Europe/Paris", "UTC"}));
}

TEST_F(ZoneDatabase, NoDirectoryNoNames) {
    setenv("TZDIR", (dir_ + "/nonexistent").c_str(), 1);
    EXPECT_TRUE(zone_names().empty());
}

TEST_F(ZoneDatabase, ClosestNames) {
    const Names names = zone_names();
    const struct {
        const char* name;
        Names want;
    } cases[] = {
        {"Berlin", {"Europe/Berlin"}},                // the last part alone
        {"berlin", {"Europe/Berlin"}},                // case does not count
        {"Europe/Berln", {"Europe/Berlin"}},          // one letter missing
        {"EUROPE/PARIS2", {"Europe/Paris"}},
        {"new york", {"America/New_York"}},           // a blank for "_"
        {"NewYork", {"America/New_York"}},
        {"Indiana/Knox", {"America/Indiana/Knox"}},   // the trailing parts
        {"Kiev", {"Europe/Kiev"}},                    // the nearest only
        {"Kiv", {"Europe/Kiev", "Europe/Kyiv"}},      // ties in order
        {"utc", {"Etc/UTC", "UTC"}},
        {"Mars/Olympus_Mons", {}},                    // nothing near
        {"../../../etc/passwd", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(closest_zone_names(c.name, names), c.want) << c.name;
    // At most a quarter of the name's length (at least 1) apart.
    EXPECT_EQ(closest_zone_names("Berlinxx", names), (Names{"Europe/Berlin"}));   // 2 of 8
    EXPECT_EQ(closest_zone_names("Berlinxxx", names), Names{});                   // 3 of 9: 2 allowed
    EXPECT_EQ(closest_zone_names("Parisxx", names), Names{});                     // 2 of 7: 1 allowed
    EXPECT_EQ(closest_zone_names("Kiv", names, 1), (Names{"Europe/Kiev"}));      // the limit
}

// The system's database (tzdata), as "--tz" reads it.
TEST(ZoneNames, SystemDatabase) {
    unsetenv("TZDIR");
    const Names names = zone_names();
    ASSERT_GT(names.size(), 300U);
    for (const char* n : {"Europe/Berlin", "America/Argentina/Buenos_Aires", "Etc/GMT+5", "UTC"}) {
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), n)) << n;
    }
    for (const std::string& n : names) {
        EXPECT_NE(n.rfind("posix/", 0), 0U) << n;
        EXPECT_NE(n.rfind("right/", 0), 0U) << n;
        EXPECT_NE(n, "zone.tab");
    }
    EXPECT_EQ(closest_zone_names("Berlin", names), (Names{"Europe/Berlin"}));
    EXPECT_EQ(closest_zone_names("Sao Paulo", names), (Names{"America/Sao_Paulo"}));
}
