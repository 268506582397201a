#include "stspack2.hpp"
