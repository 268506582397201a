// stspack2: character-class run tests of the METAR decoders.
//
// Classes are those of the "C" locale, decided on the byte value alone:
// bytes 0x80-0xFF belong to no class.  The program never changes the
// character-classification locale, so these agree with <cctype> there, but
// they are safe for any char value.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

constexpr bool ascii_isdigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool ascii_isalpha(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool ascii_isalnum(unsigned char c) { return ascii_isdigit(c) || ascii_isalpha(c); }
// Space, horizontal tab, line feed, vertical tab, form feed, carriage return.
constexpr bool ascii_isspace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Eight bytes at a time, for scans of long texts.  The usual exact tests:
// a borrow never reaches a byte that has the property from one that has not.
inline std::uint64_t load8(const char* at) {
    std::uint64_t v;
    std::memcpy(&v, at, 8);
    return v;
}
// One of the eight bytes of v is below n (n <= 0x80).
constexpr bool has_byte_below(std::uint64_t v, unsigned n) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    return ((v - ones * n) & ~v & (ones * 0x80)) != 0;
}
// One of the eight bytes of v is c.
constexpr bool has_byte(std::uint64_t v, unsigned char c) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    return has_byte_below(v ^ (ones * c), 1);
}
// One of the eight bytes of v is 0x80 or above.
constexpr bool has_high_byte(std::uint64_t v) { return (v & 0x8080808080808080ULL) != 0; }

// Each returns 1 when each of the first n characters of text (every
// character, when text is shorter than n) belongs to the class, 0 at the first
// one that does not.  n = 0 examines nothing and gives 1; a negative n
// examines the whole text.  A null text is an empty text.
int nisalnum(const char* text, int n);
int nisalpha(const char* text, int n);
int nisdigit(const char* text, int n);

// Digit runs of the decoders' token tests.  Unlike nisdigit, a text shorter
// than the run asked for does not pass.

// Every character of text is a digit; an empty text passes.  Only the
// characters of the view are read (it need not be terminated).
constexpr bool all_digits(std::string_view text) {
    for (const char c : text) {
        if (!ascii_isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The first n characters of text are digits, and there is at least one
// (n < 1 gives false).  A text that ends before n characters fails at its
// terminating NUL, which is no digit, so nothing past the text is read.
constexpr bool digits_at(const char* text, int n) {
    if (n < 1) return false;
    for (int i = 0; i < n; ++i) {
        if (!ascii_isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}
