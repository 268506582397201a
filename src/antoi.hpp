// antoi: counted decimal conversion of the METAR decoders.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>

// The integer value of the first n characters of text (fewer when the text
// ends first), read as the C library's atoi reads: optional leading
// whitespace, an optional sign, then decimal digits up to the first
// non-digit; 0 when there are no digits.  n <= 0 or a null text gives 0.
// Values outside the int range saturate at INT_MAX / INT_MIN (atoi leaves
// them undefined); no working memory is needed, so the function cannot fail.
int antoi(const char* text, int n);

// The same conversion where the n characters are one to four digits (the
// decoders' usual case), inline, to spare the call for the decoders' many
// short numbers (bench/instructions.sh); anything else goes to antoi.  A
// test compares it with antoi (test_scan).
inline int antoi_short(const char* text, int n) {
    if (text != nullptr && n >= 1 && n <= 4) {
        int value = 0;
        int i = 0;
        for (; i < n; ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
            if (digit > 9) break;
            value = value * 10 + static_cast<int>(digit);
        }
        if (i == n) return value;
    }
    return antoi(text, n);
}

// The same conversion of the whole text (the decoders' atoi).
int antoi(const char* text);

// The same conversion of a text part, never read past its end (the part need
// not be terminated); an empty part gives 0.
inline int antoi(std::string_view part) {
    const auto n = std::min<std::size_t>(part.size(), INT_MAX);
    return antoi_short(part.data(), static_cast<int>(n));
}
