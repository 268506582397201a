/*
 * Cuts a line's format down to its label, the text before the colon, without trailing spaces.
 */
#include "metar_fields.hpp"

std::string_view metar_label(const char* format) {
    std::string_view label(format);
    // With no colon, find gives npos, so substr keeps the whole format.
    label = label.substr(0, label.find(':'));
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    return label;
}
