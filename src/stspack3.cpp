/*
 * Finds the first ASCII letter of a text, with const and non-const overloads sharing one scan.
 */
#include "stspack3.hpp"

#include "stspack2.hpp"

const char* nxtalpha(const char* text) {
    if (text == nullptr) return nullptr;
    for (; *text != '\0'; ++text) {
        if (ascii_isalpha(static_cast<unsigned char>(*text))) return text;
    }
    return nullptr;
}

char* nxtalpha(char* text) {
    return const_cast<char*>(nxtalpha(static_cast<const char*>(text)));
}
