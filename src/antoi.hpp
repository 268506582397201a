// antoi: counted decimal conversion of the METAR decoders.
#pragma once

#include <cstddef>
#include <string_view>

// The integer value of the first n characters of text (fewer when the text
// ends first), read as the C library's atoi reads: optional leading
// whitespace, an optional sign, then decimal digits up to the first
// non-digit; 0 when there are no digits.  n <= 0 or a null text gives 0.
// Values outside the int range saturate at INT_MAX / INT_MIN (atoi leaves
// them undefined); no working memory is needed, so the function cannot fail.
int antoi(const char* text, int n);

// The same conversion of the whole text (the decoders' atoi).
int antoi(const char* text);

// The same conversion of a text part, never read past its end (the part need
// not be terminated); an empty part gives 0.
int antoi(std::string_view part);
