// charcmp: the token pattern matcher of the METAR decoders, and the
// whole-token tests that the body and remarks decoders share.
#pragma once

#include <cstring>
#include <string_view>

// Pattern language (one element matches one token character, except m):
//   'X'  the character X itself (case-sensitive; the closing quote is skipped
//        unexamined)
//   a alphabetic   c alphanumeric   d digit       g graphic (0x21-0x7E)
//   i lower-case   n control        p printing    s the space character
//   t punctuation  u upper-case     w one whitespace character
//   m  a run of one or more whitespace characters
// Whitespace in the pattern is passed over up to the next letter of the
// pattern.  The pattern matches every token that begins with a matching
// prefix; characters after the last one matched are not examined.
// Returns 1 on a match, 0 otherwise.  A null token is an empty token.
int charcmp(const char* token, const char* pattern);

// ---- Whole-token tests ------------------------------------------------------------
// A null token is no word: each of these gives false (or null) for it.

// token is exactly word.  Compared here a character at a time rather than
// by the library's strcmp: the words are short, and most tokens offered to
// a recogniser differ from its word at the first or second character.
inline bool equals(const char* token, const char* word) {
    if (token == nullptr) return false;
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (token[i] != word[i]) return false;
    }
    return token[i] == '\0';
}

// token begins with prefix (a non-empty prefix).  A token shorter than the
// prefix differs from it at its NUL.
inline bool begins_with(const char* token, std::string_view prefix) {
    if (token == nullptr) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (token[i] != prefix[i]) return false;
    }
    return true;
}

// One of the eight compass points "N", "NE", "NW", "S", "SE", "SW", "E", "W",
// compared whole.
bool is_compass_point(const char* token);

// The sky-cover amount that text begins with, "FEW", "SCT", "BKN" or "OVC"
// (the cloud layers of the body, the variable sky and obscuration-aloft
// remarks), or null.
const char* cover_amount(const char* text);

// A partial-obscuration amount code, compared whole: "FEW///", "SCT///",
// "BKN///", "FEW000", "SCT000" or "BKN000" (written in the body, completed
// with its phenomenon in the remarks).
bool is_part_obscur_code(const char* token);
