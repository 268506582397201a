#include "charcmp.hpp"
