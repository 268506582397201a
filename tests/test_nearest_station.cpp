// Great-circle distances and bearings (known airport pairs, the
// antimeridian, the poles), the compass points, and the nearest stations
// of a small directory.  The expected distances and bearings of the pairs
// were worked out apart from the program, with unit vectors on a sphere of
// 6371.0 km (the angle between them by atan2 of the cross and dot products,
// the bearing from the local north and east vectors).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nearest_station.hpp"

namespace {

// Positions of the directory's lines (degrees and whole minutes).
constexpr double EGLL_LAT = 51 + 28 / 60.0, EGLL_LON = -(28 / 60.0);
constexpr double KJFK_LAT = 40 + 38 / 60.0, KJFK_LON = -(73 + 47 / 60.0);
constexpr double LFPG_LAT = 49 + 1 / 60.0, LFPG_LON = 2 + 33 / 60.0;
constexpr double YSSY_LAT = -(33 + 56 / 60.0), YSSY_LON = 151 + 10 / 60.0;
constexpr double NZAA_LAT = -37.0, NZAA_LON = 174 + 47 / 60.0;
constexpr double PHNL_LAT = 21 + 19 / 60.0, PHNL_LON = -(157 + 55 / 60.0);
constexpr double NFFN_LAT = -(17 + 45 / 60.0), NFFN_LON = 177 + 27 / 60.0;

struct Pair {
    const char* what;
    double lat1, lon1, lat2, lon2;
    double km;
    double bearing;
};

TEST(NearestStation, DistancesAndBearings) {
    const Pair pairs[] = {
        {"EGLL to KJFK", EGLL_LAT, EGLL_LON, KJFK_LAT, KJFK_LON, 5540.21, 287.93},
        {"EGLL to LFPG", EGLL_LAT, EGLL_LON, LFPG_LAT, LFPG_LON, 346.69, 140.61},
        {"YSSY to NZAA", YSSY_LAT, YSSY_LON, NZAA_LAT, NZAA_LON, 2160.08, 105.85},
        // Across the antimeridian, west to east and back.
        {"NZAA to PHNL", NZAA_LAT, NZAA_LON, PHNL_LAT, PHNL_LON, 7088.20, 28.45},
        {"NFFN to PHNL", NFFN_LAT, NFFN_LON, PHNL_LAT, PHNL_LON, 5106.01, 32.72},
        {"one degree east over 180", 0.0, 179.5, 0.0, -179.5, 111.19, 90.0},
        {"one degree west over 180", 0.0, -179.5, 0.0, 179.5, 111.19, 270.0},
        // Over the North Pole: due north, two degrees of arc.
        {"over the pole", 89.0, 0.0, 89.0, 180.0, 222.39, 0.0},
        {"from the North Pole", 90.0, 0.0, 51.0, 10.0, 4336.60, 180.0},
        {"from the South Pole", -90.0, 0.0, -78.0, 166.0, 1334.34, 0.0},
        {"to the South Pole", -78.0, 166.0, -90.0, 0.0, 1334.34, 180.0},
        {"the same point", 51.5, -0.1, 51.5, -0.1, 0.0, 0.0},
        {"antipodes", 10.0, 20.0, -10.0, -160.0, 20015.09, -1.0},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(great_circle_km(p.lat1, p.lon1, p.lat2, p.lon2), p.km, 0.01) << p.what;
        const double b = initial_bearing_deg(p.lat1, p.lon1, p.lat2, p.lon2);
        EXPECT_TRUE(b >= 0.0 && b < 360.0) << p.what << ": " << b;
        // The bearing between antipodes is any; between others it is one.
        if (p.bearing >= 0.0) {
            EXPECT_NEAR(b, p.bearing, 0.01) << p.what;
        }
    }
}

TEST(NearestStation, CompassPoints) {
    const struct {
        double bearing;
        const char* point;
    } cases[] = {{0.0, "N"},     {11.24, "N"},  {11.25, "NNE"}, {45.0, "NE"},   {90.0, "E"},  {168.74, "SSE"},
                 {180.0, "S"},   {247.5, "WSW"}, {270.0, "W"},  {348.74, "NNW"}, {348.75, "N"}, {359.99, "N"},
                 {360.0, "N"},   {-90.0, "W"}};
    for (const auto& c : cases) EXPECT_STREQ(compass_point(c.bearing), c.point) << c.bearing;
}

// Columns as the shipped directory has them: identifier at 21, position at 40.
std::string line(const char* id, const char* position) {
    std::string l = "GB Some Airport    " + std::string(" ") + id;
    l.resize(39, ' ');
    return l + position + " 10 Some Airport\n";
}

TEST(NearestStation, NearestOfADirectory) {
    const std::string directory = "! a comment line 51 28N 0 28W\n" + line("EGLL", "51 28N 0 28W") +
                                  line("EGLC", "51 30N 0 03E") + line("LFPG", "49 01N 2 33E") +
                                  line("KJFK", "40 38N 73 47W") +
                                  line("egkk", "51 09N 0 11W") +      // lower case: upper in the list
                                  line("EGLL", "40 00N 0 00W") +      // again: the first line is kept
                                  line("EG L", "51 31N 0 07W") +      // not an identifier
                                  line("EGXX", "51 31N") +            // no longitude
                                  line("EGYY", "91 00N 0 07W") +      // no such latitude
                                  "short line\n" + line("EGWU", "51 33N 0 25W");
    // From central London (51.5074N 0.1278W).
    const std::vector<NearStation> near = nearest_stations(directory, 51.5074, -0.1278, 3);
    ASSERT_EQ(near.size(), 3u);
    EXPECT_EQ(near[0].id, "EGLC");
    EXPECT_EQ(near[1].id, "EGWU");
    EXPECT_EQ(near[2].id, "EGLL");
    EXPECT_NEAR(near[2].distance_km, great_circle_km(51.5074, -0.1278, EGLL_LAT, EGLL_LON), 1e-9);
    EXPECT_EQ(near_station_text(near[0]), "EGLC, 12.3 km E");
    // More asked than there are stations: all of them, nearest first.
    const std::vector<NearStation> all = nearest_stations(directory, 51.5074, -0.1278, 50);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[3].id, "EGKK");
    EXPECT_EQ(all[4].id, "LFPG");
    EXPECT_EQ(all[5].id, "KJFK");
    EXPECT_TRUE(nearest_stations("", 0.0, 0.0, 5).empty());
}

TEST(NearestStation, TheShippedDirectory) {
    ASSERT_EQ(setenv("EPHEMIX_STATIONS", EPHEMIX_TEST_DATA_DIR "/stations.txt", 1), 0);
    std::string text, why;
    ASSERT_TRUE(read_station_directory(text, why)) << why;
    // Heathrow's own position: Heathrow first, at no distance.
    const std::vector<NearStation> near = nearest_stations(text, EGLL_LAT, EGLL_LON, 5);
    ASSERT_EQ(near.size(), 5u);
    EXPECT_EQ(near[0].id, "EGLL");
    EXPECT_NEAR(near[0].distance_km, 0.0, 1e-6);
    for (std::size_t i = 1; i < near.size(); ++i) EXPECT_LE(near[i - 1].distance_km, near[i].distance_km);
}

}  // namespace
