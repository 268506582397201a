#include "dcdmetar.hpp"

void InitDcdMETAR(DecodedReport& record) { record = DecodedReport{}; }

int DcdMETAR(const char* text, DecodedReport& record) {
    if (text == nullptr) return 8;
    InitDcdMETAR(record);
    return 0;
}
