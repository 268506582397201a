// fracpart: fraction texts of the remark visibilities and hail sizes.
#pragma once

#include <string_view>

// The value of a fraction text such as "3/4": the number before the first
// "/" divided by the number after it, in single precision.  Both numbers are
// read as atoi reads them (leading digits, whole, however many; 0 when the
// part does not begin with a number).  No "/" gives 0.0; a denominator of 0
// gives UNSET_FLOAT (2147483648.0): the fraction has no value.  A null text
// gives 0.0.
float fracPart(const char* text);
float fracPart(std::string_view text);

// A fraction text: it holds a "/", only digits before the first "/" and only
// digits after it (either side may be empty: "/", "1/" and "/2" qualify).
bool is_fraction_text(std::string_view text);

// A whole number plus a fraction value.  When either has no value
// (UNSET_FLOAT, e.g. a zero denominator) the sum has none either: it stays
// UNSET_FLOAT instead of becoming a huge bogus number.
float whole_plus_fraction(float whole, float fraction);
