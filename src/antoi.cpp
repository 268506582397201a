#include "antoi.hpp"

#include <algorithm>
#include <climits>

#include "stspack2.hpp"

namespace {

// Converts text[0..end) (end < 0: up to the NUL) with atoi semantics.
int convert(const char* text, long end) {
    if (text == nullptr) return 0;
    long i = 0;
    auto more = [&](long k) { return (end < 0 || k < end) && text[k] != '\0'; };
    while (more(i) && ascii_isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (more(i) && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that INT_MIN is reachable.
    long long value = 0;
    constexpr long long limit = -static_cast<long long>(INT_MAX) - 1;
    for (; more(i) && ascii_isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (value > limit) value = value * 10 - (text[i] - '0');
        if (value < limit) value = limit;
    }
    if (negative) return static_cast<int>(value);
    return (value < -static_cast<long long>(INT_MAX)) ? INT_MAX : static_cast<int>(-value);
}

}  // namespace

int antoi(const char* text, int n) {
    if (n <= 0) return 0;
    return convert(text, n);
}

int antoi(const char* text) { return convert(text, -1); }

int antoi(std::string_view part) {
    const auto n = std::min<std::size_t>(part.size(), INT_MAX);
    return antoi(part.data(), static_cast<int>(n));
}
