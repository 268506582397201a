#include "json_writer.hpp"

#include "common.hpp"

#include <rapidjson/encodings.h>

#include <charconv>
#include <cmath>

namespace {

// True when every byte is below 0x80 (the common case: METAR reports are
// ASCII).
bool is_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The text with every byte that does not begin a well-formed UTF-8 sequence
// replaced by U+FFFD (RapidJSON's UTF-8 validator decides).
std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        // A sequence is at most 4 bytes; the copy ends with a NUL, so a
        // sequence cut by the end of the text is not read past it.
        rapidjson::GenericStringBuffer<rapidjson::UTF8<>> code_point;
        const std::string piece(text.substr(i, 4));
        rapidjson::StringStream bounded(piece.c_str());
        if (rapidjson::UTF8<>::Validate(bounded, code_point)) {
            const std::size_t n = bounded.Tell();
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

}  // namespace

void write_json_string(JsonWriter& w, std::string_view text) {
    if (is_ascii(text)) {
        w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        return;
    }
    const std::string valid = valid_utf8(text);
    w.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

void write_json_fixed(JsonWriter& w, double value, int decimals) {
    char text[400];
    std::size_t n = format_fixed(text, sizeof text, value, decimals);
    if (n == 0) {
        w.Double(value);
        return;
    }
    // The same number without trailing zeros after the point, and 0 for -0.
    if (decimals > 0) {
        while (text[n - 1] == '0') --n;
        if (text[n - 1] == '.') --n;
    }
    if (n == 2 && text[0] == '-' && text[1] == '0') {
        text[0] = '0';
        n = 1;
    }
    w.RawJson(std::string_view(text, n), rapidjson::kNumberType);
}

void take_json(std::string& out, JsonBuffer& buffer) {
    out.append(buffer.GetString(), buffer.GetSize());
    buffer.Clear();
}
