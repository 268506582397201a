// nearest_station: great-circle distances and bearings on a spherical
// Earth, and the stations of the station directory nearest a position.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Mean radius of the Earth as a sphere (km), the usual one of the
// haversine formula.
constexpr double EARTH_RADIUS_KM = 6371.0;
// How many of the nearest stations are asked for in one request.
constexpr std::size_t NEAR_STATIONS_ASKED = 5;

// Great-circle distance (km) between two positions in degrees (north and
// east positive), by the haversine formula on a sphere of EARTH_RADIUS_KM.
double great_circle_km(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg);
// Initial bearing (degrees clockwise from true north, 0 to below 360) of
// the great circle from the first position to the second; 0 for the same
// point, 180 from the North Pole and 0 from the South Pole.
double initial_bearing_deg(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg);
// The point of the 16-point compass rose nearest a bearing: "N", "NNE", ...
const char* compass_point(double bearing_deg);

struct NearStation {
    std::string id;            // four letters or digits
    double distance_km = 0.0;  // from the position
    double bearing_deg = 0.0;  // from the position to the station
};

// The `count` stations of a station directory's text nearest a position,
// nearest first (ties by identifier); lines without a four-character
// identifier of letters and digits or without a readable position are
// passed over, and an identifier seen again keeps its first line (as the
// lookup does).
std::vector<NearStation> nearest_stations(std::string_view directory, double lat_deg, double lon_deg,
                                          std::size_t count);

// The text of the station directory (the places of station_directory_places
// in turn); false with `why` set when none can be read.
bool read_station_directory(std::string& text, std::string& why);

// "EGLL, 23.4 km WSW": the station, its distance to a tenth of a km and its
// compass point.
std::string near_station_text(const NearStation& station);
