#include "dcdmetar.hpp"

int DcdMETAR(const char* text, DecodedReport& record) {
    if (text == nullptr) return 8;
    record = DecodedReport{};
    return 0;
}
