#include "json_writer.hpp"

#include "common.hpp"
#include "stspack2.hpp"

#include <rapidjson/encodings.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What eight bytes hold: a byte of 0x80 or above makes them NotAscii; one
// below 0x20, 0x7F, '"' or '\\' makes them Ascii.
TextKind block_kind(std::uint64_t v) {
    if (has_high_byte(v)) return TextKind::NotAscii;
    const bool escape = has_byte_below(v, 0x20) || has_byte(v, 0x7F) || has_byte(v, '"') || has_byte(v, '\\');
    return escape ? TextKind::Ascii : TextKind::Plain;
}

// The kind of text, or `kind` when that is the higher one: a byte at a
// time.
TextKind bytes_kind(std::string_view text, TextKind kind) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) return TextKind::NotAscii;
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') kind = TextKind::Ascii;
    }
    return kind;
}

// Eight bytes at a time, then one.  Against the bytes alone, a JSON report
// of the corpus takes 570 instructions fewer (8,183 instead of 8,752), 590
// with the build's profile (6,894 instead of 7,486; callgrind).
// Inlined into blocks_kind: as a call of its own it cost 15 instructions a
// JSON report.
[[gnu::always_inline]] inline TextKind words_kind(std::string_view text, TextKind kind) {
    for (; text.size() >= 8; text.remove_prefix(8)) {
        const TextKind block = block_kind(load8(text.data()));
        if (block == TextKind::NotAscii) return block;
        if (block == TextKind::Ascii) kind = block;
    }
    return bytes_kind(text, kind);
}

// Sixteen bytes at a time, then eight, then one.  Against words_kind alone,
// a JSON report of the corpus takes 180 instructions fewer (8,003 instead
// of 8,183), 170 with the build's profile (6,724 instead of 6,894): the
// input text of every report is read here.
TextKind blocks_kind(std::string_view text) {
    TextKind kind = TextKind::Plain;
#if defined(__SSE2__)
    while (text.size() >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
        if (_mm_movemask_epi8(v) != 0) return TextKind::NotAscii;
        // Every byte is below 0x80 here, so the signed comparison is right.
        const __m128i escape = _mm_or_si128(
            _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))),
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
        if (_mm_movemask_epi8(escape) != 0) kind = TextKind::Ascii;
        text.remove_prefix(16);
    }
#endif
    return words_kind(text, kind);
}

}  // namespace

TextKind text_kind(std::string_view text) { return blocks_kind(text); }
TextKind text_kind_words(std::string_view text) { return words_kind(text, TextKind::Plain); }
TextKind text_kind_bytes(std::string_view text) { return bytes_kind(text, TextKind::Plain); }

namespace {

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

void write_json_string(JsonWriter& w, JsonKey key, std::string_view text) {
    if (blocks_kind(text) == TextKind::Plain) {
        w.MemberPlainString(key, text);
        return;
    }
    w.PlainKey(key);
    write_json_string(w, text);
}

void write_json_string(JsonWriter& w, std::string_view text) {
    switch (blocks_kind(text)) {
        case TextKind::Plain:
            // Copied whole between quotes: RapidJSON would copy it a
            // character at a time and find nothing to escape.
            w.PlainString(text);
            return;
        case TextKind::Ascii:
            w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
            return;
        case TextKind::NotAscii:
            break;
    }
    const std::string valid = valid_utf8(text);
    w.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

// The number as write_json_fixed writes it, in text: printf's "%.*f" of it
// (format_fixed) without trailing zeros after the point, and 0 for -0; 0
// when format_fixed cannot write it (it is then written as a double).
std::size_t json_fixed_text_plain(char (&text)[400], double value, int decimals) {
    std::size_t n = format_fixed(text, sizeof text, value, decimals);
    if (n == 0) return 0;
    if (decimals > 0) {
        while (text[n - 1] == '0') --n;
        if (text[n - 1] == '.') --n;
    }
    if (n == 2 && text[0] == '-' && text[1] == '0') {
        text[0] = '0';
        n = 1;
    }
    return n;
}

std::string_view json_fixed_text(char (&text)[32], double value, int decimals) {
    unsigned long long units = 0;
    bool negative = false;
    if (!fixed_units(value, decimals, units, negative)) return {};
    // The trailing zeros of the decimals are those of the whole number.
    while (decimals > 0 && units % 10 == 0) {
        units /= 10;
        --decimals;
    }
    if (units == 0) {
        text[0] = '0';
        return {text, 1};
    }
    // The digits from the last, the point before the last `decimals` of
    // them, and a 0 before the point when no whole digit is left (below
    // 10^15, so at most 16 digits, a point, a 0 and a sign).
    char* p = text + sizeof text;
    int written = 0;
    do {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
        if (++written == decimals) *--p = '.';
    } while (units != 0 || written < decimals);
    if (*p == '.') *--p = '0';
    if (negative) *--p = '-';
    return {p, static_cast<std::size_t>(text + sizeof text - p)};
}

void write_json_fixed(JsonWriter& w, double value, int decimals) {
    char digits[32];
    if (const std::string_view t = json_fixed_text(digits, value, decimals); !t.empty()) {
        w.RawJson(t, rapidjson::kNumberType);
        return;
    }
    char text[400];
    const std::size_t n = json_fixed_text_plain(text, value, decimals);
    if (n == 0) {
        w.Double(value);
        return;
    }
    w.RawJson(std::string_view(text, n), rapidjson::kNumberType);
}

void write_json_fixed(JsonWriter& w, JsonKey key, double value, int decimals) {
    char digits[32];
    if (const std::string_view t = json_fixed_text(digits, value, decimals); !t.empty()) {
        w.MemberRaw(key, t);
        return;
    }
    char text[400];
    const std::size_t n = json_fixed_text_plain(text, value, decimals);
    if (n == 0) {
        w.PlainKey(key);
        w.Double(value);
        return;
    }
    w.MemberRaw(key, std::string_view(text, n));
}

void take_json(std::string& out, JsonBuffer& buffer) {
    out.append(buffer.GetString(), buffer.GetSize());
    buffer.Clear();
}
