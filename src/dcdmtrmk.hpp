// dcdmtrmk: the remarks decoder.
#pragma once

#include "dcdmetar.hpp"

// Decodes the remarks after the first "RMK" of the null-terminated token
// list into record.
void DcdMTRmk(char** tokens, DecodedReport& record);
