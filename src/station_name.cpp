#include "station_name.hpp"

const StationRecord* lookup_station_name(const char*) { return nullptr; }
