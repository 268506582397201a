#include "fracpart.hpp"

#include "antoi.hpp"
#include "common.hpp"
#include "stspack2.hpp"

namespace {

// atoi of a text part; antoi reads at most the given count of characters, so
// the part needs no terminated copy, whatever its length.
int part_value(std::string_view part) {
    if (part.empty()) return 0;
    return antoi(part.data(), static_cast<int>(part.size()));
}

bool all_digits(std::string_view text) {
    for (const char c : text) {
        if (!ascii_isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

float fracPart(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return 0.0f;
    const int numerator = part_value(text.substr(0, slash));
    const int denominator = part_value(text.substr(slash + 1));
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
