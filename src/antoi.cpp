#include "antoi.hpp"
