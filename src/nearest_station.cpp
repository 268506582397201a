// nearest_station: haversine distances, initial bearings and the nearest
// stations of the directory.
#include "nearest_station.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "station_name.hpp"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RAD_PER_DEG = PI / 180.0;
// Directory lines: the identifier in columns 21-24, the position from 40.
constexpr std::size_t ID_AT = 20;
constexpr std::size_t ID_LENGTH = 4;
constexpr std::size_t POSITION_AT = 39;

bool is_id_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// "51 28N 0 28W ...": degrees and whole minutes of latitude, then of
// longitude; false when the text is not that.
bool read_position(std::string_view text, double& lat, double& lon) {
    // sscanf needs a NUL-terminated string, which a string_view does not give. At most 39
    // characters are copied, which is enough for both coordinate pairs, and the rest of the line
    // is ignored.
    char buffer[40];
    const std::size_t n = std::min(text.size(), sizeof buffer - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    int lat_d = 0, lat_m = 0, lon_d = 0, lon_m = 0;
    char ns = 0, ew = 0;
    // Each %c reads the character right after the minutes without skipping spaces, so the
    // hemisphere letter must touch them ("28N"). With a space there, %c reads the space and the
    // letter check below fails. "51 28N 0 28W" gives 51, 28, 'N', 0, 28, 'W'.
    if (std::sscanf(buffer, "%d %d%c %d %d%c", &lat_d, &lat_m, &ns, &lon_d, &lon_m, &ew) != 6) return false;
    if (lat_d < 0 || lat_d > 90 || lat_m < 0 || lat_m >= 60 || lon_d < 0 || lon_d > 180 || lon_m < 0 || lon_m >= 60)
        return false;
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return false;
    // For "51 28N 0 28W": 51 + 28/60 = 51.4667 north, and 0 + 28/60 gives -0.4667 for west.
    lat = (lat_d + lat_m / 60.0) * (ns == 'S' ? -1.0 : 1.0);
    lon = (lon_d + lon_m / 60.0) * (ew == 'W' ? -1.0 : 1.0);
    return true;
}

}  // namespace

double great_circle_km(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg) {
    const double p1 = lat1_deg * RAD_PER_DEG;
    const double p2 = lat2_deg * RAD_PER_DEG;
    const double dp = p2 - p1;
    const double dl = (lon2_deg - lon1_deg) * RAD_PER_DEG;
    const double s1 = std::sin(dp / 2.0);
    const double s2 = std::sin(dl / 2.0);
    // h is capped at 1 because rounding on nearly antipodal points can push it past 1, and
    // asin(sqrt(h)) would then be NaN.
    const double h = std::min(1.0, s1 * s1 + std::cos(p1) * std::cos(p2) * s2 * s2);
    return 2.0 * EARTH_RADIUS_KM * std::asin(std::sqrt(h));
}

double initial_bearing_deg(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg) {
    const double p1 = lat1_deg * RAD_PER_DEG;
    const double p2 = lat2_deg * RAD_PER_DEG;
    const double dl = (lon2_deg - lon1_deg) * RAD_PER_DEG;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    // Both components are zero when the two positions are the same point. This test comes before
    // the pole tests, so a point to itself gives 0 even at the North Pole.
    if (x == 0.0 && y == 0.0) return 0.0;
    // At a pole every way leads south (or north), whatever the longitude
    // given with it: the formula would measure from that meridian.
    if (lat1_deg >= 90.0) return 180.0;
    if (lat1_deg <= -90.0) return 0.0;
    double b = std::atan2(y, x) / RAD_PER_DEG;
    if (b < 0.0) b += 360.0;
    // atan2 gives a value in (-180, 180]. Negatives are shifted up by 360, and a tiny negative
    // that rounds to exactly 360.0 is folded back to 0, so the result stays in [0, 360).
    return b >= 360.0 ? 0.0 : b;
}

const char* compass_point(double bearing_deg) {
    static constexpr const char* POINTS[16] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                               "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    // Each point covers 22.5 degrees centred on its own direction.
    const double b = std::fmod(std::fmod(bearing_deg, 360.0) + 360.0, 360.0);
    // The double fmod brings any bearing into [0, 360), so -10 becomes 350. For 250, 250/22.5 +
    // 0.5 = 11.61, floor 11, "WSW". For 350, 16.06 floors to 16, and % 16 wraps it to 0, "N".
    const int i = static_cast<int>(std::floor(b / 22.5 + 0.5)) % 16;
    return POINTS[i];
}

std::vector<NearStation> nearest_stations(std::string_view directory, double lat_deg, double lon_deg,
                                          std::size_t count) {
    std::vector<NearStation> all;
    std::unordered_set<std::string> seen;
    while (!directory.empty()) {
        const std::size_t end = directory.find('\n');
        std::string_view line = directory.substr(0, end);
        // The string is advanced past the newline. A last line without '\n' takes the rest, which
        // empties the string and ends the loop.
        directory.remove_prefix(end == std::string_view::npos ? directory.size() : end + 1);
        // A line must reach past column 40 to carry a position at all. Lines starting with '!' are
        // skipped.
        if (line.size() <= POSITION_AT || line[0] == '!') continue;
        const std::string_view id = line.substr(ID_AT, ID_LENGTH);
        if (!std::all_of(id.begin(), id.end(), is_id_char)) continue;
        double lat = 0.0, lon = 0.0;
        if (!read_position(line.substr(POSITION_AT), lat, lon)) continue;
        std::string upper(id);
        for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        // The identifier is upper-cased before the duplicate test, so "egll" and "EGLL" count as
        // one station. Only the first line of an identifier is kept.
        if (!seen.insert(upper).second) continue;
        all.push_back({upper, great_circle_km(lat_deg, lon_deg, lat, lon), initial_bearing_deg(lat_deg, lon_deg, lat, lon)});
    }
    const std::size_t n = std::min(count, all.size());
    // Only the first n places are sorted. Equal distances are ordered by identifier, so the result
    // does not depend on the order of the directory's lines.
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
                      [](const NearStation& a, const NearStation& b) {
                          return a.distance_km != b.distance_km ? a.distance_km < b.distance_km : a.id < b.id;
                      });
    all.resize(n);
    return all;
}

bool read_station_directory(std::string& text, std::string& why) {
    for (const std::string& place : station_directory_places()) {
        std::ifstream in(place, std::ios::binary);
        if (!in) {
            // why keeps the first place's failure only. When errno is 0 the message falls back to
            // ENOENT.
            if (why.empty()) why = place + ": " + std::strerror(errno != 0 ? errno : ENOENT);
            continue;
        }
        std::ostringstream all;
        all << in.rdbuf();
        // A read error moves on to the next place, not a failure of the whole call.
        if (in.bad()) continue;
        text = all.str();
        return true;
    }
    if (why.empty()) why = "no station directory";
    return false;
}

std::string near_station_text(const NearStation& station) {
    // Tenths of a km as an integer, so no locale puts a comma in.
    const long long tenths = std::llround(station.distance_km * 10.0);
    return station.id + ", " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " km " +
           compass_point(station.bearing_deg);
}
