/*
 * Checks a wind group's speed against the range for its unit text. The unit must match exactly, so
 * lower case or any other unit is out of range.
 */
#include "value_ranges.hpp"

#include <cstring>

namespace value_ranges {

bool wind_speed_in_range(int speed, const char* unit) {
    if (std::strcmp(unit, "KT") == 0) return in_range(speed, WIND_SPEED_KT);
    if (std::strcmp(unit, "MPS") == 0) return in_range(speed, WIND_SPEED_MPS);
    if (std::strcmp(unit, "KMH") == 0) return in_range(speed, WIND_SPEED_KMH);
    return false;
}

}  // namespace value_ranges
