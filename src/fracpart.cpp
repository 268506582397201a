#include "fracpart.hpp"
