#include "antoi.hpp"

#include <algorithm>
#include <climits>

#include "stspack2.hpp"

namespace {

// Converts the text up to its NUL, or (Bounded) up to end, whichever comes
// first, with atoi semantics; a value beyond int saturates.
template <bool Bounded>
int convert(const char* p, const char* end) {
    auto more = [&](const char* q) { return (!Bounded || q < end) && *q != '\0'; };
    while (more(p) && ascii_isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (more(p) && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // The magnitude; it stops growing once it is past 2^31, which is beyond
    // every int of either sign.
    constexpr unsigned long long past_int = 1ULL << 31;
    unsigned long long magnitude = 0;
    for (; more(p); ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) break;
        if (magnitude <= past_int) magnitude = magnitude * 10 + digit;
    }
    if (negative) return magnitude >= past_int ? INT_MIN : -static_cast<int>(magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

}  // namespace

int antoi(const char* text, int n) {
    if (text == nullptr || n <= 0) return 0;
    return convert<true>(text, text + n);
}

int antoi(const char* text) { return text == nullptr ? 0 : convert<false>(text, nullptr); }
