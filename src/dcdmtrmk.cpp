#include "dcdmtrmk.hpp"
