#include "charcmp.hpp"

#include "stspack2.hpp"

namespace {

bool is_pattern_space(char c) { return ascii_isspace(static_cast<unsigned char>(c)); }
bool is_pattern_letter(char c) { return ascii_isalpha(static_cast<unsigned char>(c)); }

// Does the class letter `element` accept the token character c?  An unknown
// element accepts nothing.
bool class_accepts(char element, unsigned char c) {
    switch (element) {
        case 'a': return ascii_isalpha(c);
        case 'c': return ascii_isalnum(c);
        case 'd': return ascii_isdigit(c);
        case 'g': return c >= 0x21 && c <= 0x7E;
        case 'i': return c >= 'a' && c <= 'z';
        case 'n': return c < 0x20 || c == 0x7F;
        case 'p': return c >= 0x20 && c <= 0x7E;
        case 's': return c == ' ';
        case 't': return c >= 0x21 && c <= 0x7E && !ascii_isalnum(c);
        case 'u': return c >= 'A' && c <= 'Z';
        case 'w': return ascii_isspace(c);
        default: return false;
    }
}

}  // namespace

int charcmp(const char* token, const char* pattern) {
    if (pattern == nullptr) return 1;
    const char* t = (token != nullptr) ? token : "";
    const char* p = pattern;
    while (*p != '\0') {
        if (*t == '\0') return 0;
        if (is_pattern_space(*p)) {
            // Pass over spacing (and anything else) up to the next letter.
            // Spacing at the very end of a pattern ends it.
            while (*p != '\0' && !is_pattern_letter(*p)) ++p;
            if (*p == '\0') break;
        }
        const auto c = static_cast<unsigned char>(*t);
        if (*p == '\'') {
            // Quoted literal 'X'.  A quote with nothing after it matches
            // nothing; a missing closing quote is not looked for, and the
            // pattern is never read past its end.
            if (p[1] == '\0' || c != static_cast<unsigned char>(p[1])) return 0;
            ++t;
            p += (p[2] == '\0') ? 2 : 3;
            continue;
        }
        if (*p == 'm') {
            if (!ascii_isspace(c)) return 0;
            while (*t != '\0' && ascii_isspace(static_cast<unsigned char>(*t))) ++t;
            ++p;
            continue;
        }
        if (!class_accepts(*p, c)) return 0;
        ++t;
        ++p;
    }
    return 1;
}

// ---- Whole-token tests ------------------------------------------------------------

bool is_compass_point(const char* token) {
    static constexpr const char* POINTS[] = {"N", "NE", "NW", "S", "SE", "SW", "E", "W"};
    for (const char* point : POINTS) {
        if (equals(token, point)) return true;
    }
    return false;
}

const char* cover_amount(const char* text) {
    static constexpr std::string_view AMOUNTS[] = {"FEW", "SCT", "BKN", "OVC"};
    for (const std::string_view amount : AMOUNTS) {
        if (begins_with(text, amount)) return amount.data();
    }
    return nullptr;
}

bool is_part_obscur_code(const char* token) {
    static constexpr const char* CODES[] = {"FEW///", "SCT///", "BKN///", "FEW000", "SCT000", "BKN000"};
    for (const char* code : CODES) {
        if (equals(token, code)) return true;
    }
    return false;
}
