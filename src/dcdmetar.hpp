// dcdmetar: the decoded report record, the tokenizer and the body decoder.
#pragma once

// Placeholder of the decoded report record; the decoder defines every field.
struct DecodedReport {
    char station_id[5] = {};
};

// Decodes one METAR/SPECI report into record. Returns 0 after a completed
// decode, 8 when text is null, 12 when the station identifier is missing.
int DcdMETAR(const char* text, DecodedReport& record);
