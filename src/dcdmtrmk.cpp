#include "dcdmtrmk.hpp"

void DcdMTRmk(char**, DecodedReport&) {}
