#include "stspack3.hpp"
