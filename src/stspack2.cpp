/*
 * One loop, run_in_class, serves every class: it checks characters from the start until n are
 * checked or the text ends, and returns 0 at the first outside the class.
 */
#include "stspack2.hpp"

namespace {

template <bool (*InClass)(unsigned char)>
int run_in_class(const char* text, int n) {
    if (text == nullptr) return 1;
    // A negative n never stops the count, so only the NUL ends it; nisdigit("12a", 2) gives 1 and
    // nisdigit("12a", 3) gives 0.
    for (int i = 0; text[i] != '\0' && (n < 0 || i < n); ++i) {
        if (!InClass(static_cast<unsigned char>(text[i]))) return 0;
    }
    return 1;
}

// Non-constexpr wrappers so that the templates take plain function pointers.
bool alnum(unsigned char c) { return ascii_isalnum(c); }
bool alpha(unsigned char c) { return ascii_isalpha(c); }
bool digit(unsigned char c) { return ascii_isdigit(c); }

}  // namespace

int nisalnum(const char* text, int n) { return run_in_class<alnum>(text, n); }
int nisalpha(const char* text, int n) { return run_in_class<alpha>(text, n); }
int nisdigit(const char* text, int n) { return run_in_class<digit>(text, n); }
