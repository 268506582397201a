#include "fracpart.hpp"

#include "antoi.hpp"
#include "common.hpp"
#include "stspack2.hpp"

float fracPart(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return 0.0f;
    // Each part is read as atoi reads it; antoi never reads past the part,
    // so it needs no terminated copy, whatever its length.
    const int numerator = antoi(text.substr(0, slash));
    const int denominator = antoi(text.substr(slash + 1));
    if (denominator == 0) return UNSET_FLOAT;
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}

float fracPart(const char* text) {
    if (text == nullptr) return 0.0f;
    return fracPart(std::string_view(text));
}

bool is_fraction_text(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    return all_digits(text.substr(0, slash)) && all_digits(text.substr(slash + 1));
}

float whole_plus_fraction(float whole, float fraction) {
    if (!is_set(whole) || !is_set(fraction)) return UNSET_FLOAT;
    return whole + fraction;
}
