#include "station_name.hpp"
