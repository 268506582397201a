#include "json_writer.hpp"

#include "common.hpp"
#include "stspack2.hpp"

#include <rapidjson/encodings.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(EPHEMIX_PLAIN_FORMS)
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

// Eight bytes at a time, then one: every string of a JSON report passes
// through here (bench/instructions.sh, JSON).
[[gnu::always_inline]] inline TextKind words_kind(std::string_view text, TextKind kind) {
    for (; text.size() >= 8; text.remove_prefix(8)) {
        const TextKind block = block_kind(load8(text.data()));
        if (block == TextKind::NotAscii) return block;
        if (block == TextKind::Ascii) kind = block;
    }
    return bytes_kind(text, kind);
}

// The higher of two kinds (Plain < Ascii < NotAscii).
TextKind higher(TextKind a, TextKind b) { return a > b ? a : b; }

// Sixteen bytes at a time, the last block overlapping the one before it; a
// text of fewer than 16 bytes as two words of 8 or 4 bytes that may
// overlap, or a byte at a time below 4: the input text of every report is
// read here (bench/instructions.sh, JSON).  Without SSE2, and in the plain
// build (EPHEMIX_PLAIN_FORMS), a text of more than 16 bytes is read eight
// bytes at a time.
TextKind blocks_kind(std::string_view text) {
    const std::size_t n = text.size();
    const char* const data = text.data();
#if defined(__SSE2__) && !defined(EPHEMIX_PLAIN_FORMS)
    if (n >= 16) {
        TextKind kind = TextKind::Plain;
        const char* const last = data + n - 16;
        for (const char* p = data;; p = p + 16 < last ? p + 16 : last) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v) != 0) return TextKind::NotAscii;
            // Every byte is below 0x80 here, so the signed comparison is right.
            const __m128i escape = _mm_or_si128(
                _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))),
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
            if (_mm_movemask_epi8(escape) != 0) kind = TextKind::Ascii;
            if (p == last) return kind;
        }
    }
#else
    if (n > 16) return words_kind(text, TextKind::Plain);
#endif
    if (n >= 8) return higher(block_kind(load8(data)), block_kind(load8(data + n - 8)));
    if (n >= 4) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, data, 4);
        std::memcpy(&tail, data + n - 4, 4);
        return block_kind(head | std::uint64_t{tail} << 32);
    }
    return bytes_kind(text, TextKind::Plain);
}

}  // namespace

#if defined(EPHEMIX_PLAIN_FORMS)
// The plain build scans a byte at a time; the form taken without SSE2 is
// then the one text_kind_words gives, so that the test that compares it
// with the plain form proves it.
TextKind text_kind(std::string_view text) { return bytes_kind(text, TextKind::Plain); }
TextKind text_kind_words(std::string_view text) { return blocks_kind(text); }
#else
TextKind text_kind(std::string_view text) { return blocks_kind(text); }
TextKind text_kind_words(std::string_view text) { return words_kind(text, TextKind::Plain); }
#endif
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

void write_json_string(JsonWriter& w, std::string_view text) {
    switch (text_kind(text)) {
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
    // A whole number (a visibility of 10 miles or 9999 metres) is written as
    // one, by RapidJSON's i32toa, whatever the decimals: they would all be
    // zeros taken off.  -0 is written 0.
    if (value > -1e9 && value < 1e9 && decimals >= 0) {
        const auto whole = static_cast<std::int32_t>(value);
        if (static_cast<double>(whole) == value) {
            return {text, static_cast<std::size_t>(rapidjson::internal::i32toa(whole, text) - text)};
        }
    }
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
    // From the last digit: the `decimals` digits after the point, two at a
    // time from the table of digit pairs, the point, then the whole part
    // (at least one digit, 0 when there is none), and the sign.  Below
    // 10^15: at most 16 digits, a point, a 0 and a sign.
    const char* const pairs = rapidjson::internal::GetDigitsLut();
    char* const end = text + sizeof text;
    char* p = end;
    const auto last_pair = [&] {
        p -= 2;
        std::memcpy(p, pairs + 2 * (units % 100), 2);
        units /= 100;
    };
    int left = decimals;
    for (; left >= 2; left -= 2) last_pair();
    if (left == 1) {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0) *--p = '.';
    while (units >= 100) last_pair();
    if (units >= 10) {
        p -= 2;
        std::memcpy(p, pairs + 2 * units, 2);
    } else {
        *--p = static_cast<char>('0' + units);  // 0 when there is no whole part
    }
    if (negative) *--p = '-';
    return {p, static_cast<std::size_t>(end - p)};
}

void write_json_fixed(JsonWriter& w, double value, int decimals) {
#if !defined(EPHEMIX_PLAIN_FORMS)
    char digits[32];
    if (const std::string_view t = json_fixed_text(digits, value, decimals); !t.empty()) {
        w.RawJson(t, rapidjson::kNumberType);
        return;
    }
#endif
    char text[400];
    const std::size_t n = json_fixed_text_plain(text, value, decimals);
    if (n == 0) {
        w.Double(value);
        return;
    }
    w.RawJson(std::string_view(text, n), rapidjson::kNumberType);
}

void take_json(std::string& out, JsonBuffer& buffer) {
    out.append(buffer.GetString(), buffer.GetSize());
    buffer.Clear();
}
