#include "json_writer.hpp"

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

void write_json_fixed(JsonWriter& w, float value, int decimals) {
    // A float times 10^decimals (decimals <= 6) is exact in double (24 + 20
    // bits), so rounding that product half to even gives what printf gives
    // for the binary value; the digits are then those of a whole number.
    if (decimals >= 0 && decimals <= 6 && std::fabs(value) < 1e9f) {
        static constexpr double SCALE[7] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
        const double scaled = std::nearbyint(static_cast<double>(value) * SCALE[decimals]);
        long long units = static_cast<long long>(scaled);
        int shown = decimals;  // decimals kept: trailing zeros dropped
        while (shown > 0 && units % 10 == 0) {
            units /= 10;
            --shown;
        }
        char text[40];
        char* p = text;
        if (units < 0) *p++ = '-';
        unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                                 : static_cast<unsigned long long>(units);
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
        std::size_t n = static_cast<std::size_t>(r.ptr - digits);
        if (shown > 0) {
            // At least one digit before the point.
            const std::size_t whole = n > static_cast<std::size_t>(shown) ? n - shown : 0;
            if (whole == 0) *p++ = '0';
            for (std::size_t i = 0; i < whole; ++i) *p++ = digits[i];
            *p++ = '.';
            for (std::size_t i = n; i < static_cast<std::size_t>(shown); ++i) *p++ = '0';
            for (std::size_t i = whole; i < n; ++i) *p++ = digits[i];
        } else {
            for (std::size_t i = 0; i < n; ++i) *p++ = digits[i];
        }
        w.RawValue(text, static_cast<std::size_t>(p - text), rapidjson::kNumberType);
        return;
    }
    write_json_fixed(w, static_cast<double>(value), decimals);
}

void write_json_fixed(JsonWriter& w, double value, int decimals) {
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
        w.Double(value);
        return;
    }
    std::size_t n = static_cast<std::size_t>(r.ptr - text);
    if (decimals > 0) {
        while (text[n - 1] == '0') --n;
        if (text[n - 1] == '.') --n;
    }
    // "-0" after rounding is 0.
    if (n == 2 && text[0] == '-' && text[1] == '0') {
        text[0] = '0';
        n = 1;
    }
    w.RawValue(text, n, rapidjson::kNumberType);
}

void take_json(std::string& out, JsonBuffer& buffer) {
    out.append(buffer.GetString(), buffer.GetSize());
    buffer.Clear();
}
