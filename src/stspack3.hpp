// stspack3: search for the next letter of a text.
#pragma once

// The position of the first alphabetic character ("C" locale) at or after the
// start of text, or null when the text ends first (or is null).
const char* nxtalpha(const char* text);
char* nxtalpha(char* text);
