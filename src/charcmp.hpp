// charcmp: the token pattern matcher of the METAR decoders.
#pragma once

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
