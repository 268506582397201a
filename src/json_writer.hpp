// json_writer: what the JSON outputs share: the writer (RapidJSON's SAX
// writer into a reusable buffer), strings that are always valid UTF-8, and
// numbers to the decimals the text reports show.
#pragma once

#include <rapidjson/internal/itoa.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// Copies n bytes, as memcpy does.  A JSON value is mostly a few bytes (a
// number's text, a code), for which a call of memcpy costs more than the
// copy: up to 16 bytes are copied here by two moves of 8, 4 or 1 bytes that
// may overlap (bench/instructions.sh, JSON).  memcpy is the plain form; a
// test compares the two for every length up to 40.  The plain build
// (EPHEMIX_PLAIN_FORMS) calls memcpy always.
// GCC's -Warray-bounds and -Wstringop-overread see the memcpy of more than
// 16 bytes inlined where a text comes from an array of 16 bytes, and cannot
// know that it is never taken there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// n bytes, sizeof(Word) <= n <= 2 * sizeof(Word), as two moves of a Word
// that may overlap.
template <typename Word>
[[gnu::always_inline]] inline void copy_two_words(char* to, const char* from, std::size_t n) {
    Word head;
    Word tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}
[[gnu::always_inline]] inline void copy_short(char* to, const char* from, std::size_t n) {
#if defined(EPHEMIX_PLAIN_FORMS)
    std::memcpy(to, from, n);
#else
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        copy_two_words<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
        copy_two_words<std::uint32_t>(to, from, n);
    } else if (n > 0) {
        // 1 to 3 bytes: the first, the middle and the last.
        const char a = from[0];
        const char b = from[n / 2];
        const char c = from[n - 1];
        to[0] = a;
        to[n / 2] = b;
        to[n - 1] = c;
    }
#endif
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// JsonWriter (below) works inside RapidJSON's Writer, with what RapidJSON
// 1.1.0 (Debian's rapidjson-dev) has there: the writer's protected level
// stack, the count of values of each level, Prefix and EndValue; the string
// buffer's Push, Pop and Reserve; and the digits of internal/itoa.h.  No other
// version of RapidJSON has been checked against the invariants written down
// at JsonWriter: before one is accepted here, check them and run the tests
// of test_json.cpp, which compare every shape JsonWriter writes with what
// RapidJSON's own Writer writes.
static_assert(RAPIDJSON_MAJOR_VERSION == 1 && RAPIDJSON_MINOR_VERSION == 1 && RAPIDJSON_PATCH_VERSION == 0,
              "JsonWriter is checked against RapidJSON 1.1.0's Writer only (see json_writer.hpp)");

// RAPIDJSON_SSE2 stays undefined: RapidJSON 1.1.0's SSE2 string scan lets the
// control characters 0x1A to 0x1F through unescaped.
using JsonBuffer = rapidjson::StringBuffer;

// A key that is one of the program's own names: lower-case letters, digits
// and '_', checked when the program is compiled, so it needs no escaping.
class JsonKey {
public:
    template <std::size_t N>
    consteval JsonKey(const char (&name)[N]) : text_(name), size_(N - 1) {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            const char c = name[i];
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
                throw "a JSON key is made of a-z, 0-9 and _";
        }
    }
    const char* data() const { return text_; }
    std::size_t size() const { return size_; }

private:
    const char* text_;
    std::size_t size_;
};

// RapidJSON's writer, with whole copies where its Key, String and RawValue go
// through a text a character at a time (a METAR report's JSON is mostly
// keys, bench_json): the program's keys, strings with nothing to escape,
// JSON texts the program has already written, and members written with their
// key in one step.  The one-step members are inlined where they are called
// (always_inline, as are the helpers of metar_json and report_groups_json
// that pass a key on): a key is then a constant, which the compiler copies
// by a few moves of its size instead of a call of memcpy
// (bench/instructions.sh, JSON).  All keep the writer's own commas, colons,
// nesting and count of values (Prefix and the level stack, as RapidJSON's
// PrettyWriter uses them).
//
// What it relies on in RapidJSON 1.1.0's Writer and StringBuffer:
//   1. level_stack_ holds one Level for each object or array begun and not
//      ended (Level(false) an object, Level(true) an array: StartObject and
//      StartArray push it, EndObject and EndArray pop it); it is empty only
//      at the root.
//   2. A level's valueCount counts what has been written in it: in an object
//      a key and its value count one each (so the count is even between
//      members), in an array each value counts one.  Prefix(type) writes the
//      separator the count calls for (',' before every member or value but
//      the first, ':' between a key and its value), raises the count by one,
//      and at the root sets hasRoot_ instead.
//   3. EndValue(ret) does nothing but flush the stream at the root (an empty
//      level stack).  A member is never at the root, so the one-step members
//      leave it out; PlainString and RawJson, which may be the root, call it.
//   4. os_ is the JsonBuffer written into: Push(n) adds n bytes at its end
//      and gives where they start, Pop(n) takes the last n bytes back,
//      Reserve(n) makes room for n more, GetSize() is its length.
//   5. internal::GetDigitsLut() is the 200 characters "00" to "99";
//      internal::u32toa and u64toa write a number's decimal digits and give
//      the end, as Writer::Int writes them.
// So a member written in one step writes what Prefix writes for its key and
// then for its value, and raises its object's count by two
// (begin_member), and members given as one text by two for each
// (RawMembers); an object or array begun as a member pushes the Level
// StartObject or StartArray pushes (member_open); and an optional object
// taken back pops its Level, the bytes written since it began and the two
// counts of its key and value (EndOptionalObject).
class JsonWriter : public rapidjson::Writer<JsonBuffer> {
    static_assert(std::is_same_v<decltype(Level::valueCount), std::size_t> &&
                  std::is_same_v<decltype(Level::inArray), bool> && std::is_same_v<decltype(os_), JsonBuffer*> &&
                  std::is_same_v<decltype(rapidjson::internal::GetDigitsLut()), const char*>);

    // Room for n more bytes.  For a long text (a report line of up to 1 MiB)
    // the buffer keeps half as much again, so that the few bytes after it do
    // not make it grow and move the text once more.
    [[gnu::always_inline]] char* push(std::size_t n) {
        constexpr std::size_t LONG_TEXT = 4096;
        if (n > LONG_TEXT) os_->Reserve(n + n / 2);
        return os_->Push(n);
    }

public:
    using Writer::Writer;

    [[gnu::always_inline]] void PlainKey(JsonKey key) {
        Prefix(rapidjson::kStringType);
        const std::size_t n = key.size();
        char* p = push(n + 2);
        p[0] = '"';
        std::memcpy(p + 1, key.data(), n);
        p[n + 1] = '"';
    }

    // A string value of printable ASCII without '"' and '\\', which needs no
    // escaping (write_json_string decides).
    void PlainString(std::string_view text) {
        Prefix(rapidjson::kStringType);
        char* p = push(text.size() + 2);
        p[0] = '"';
        if (!text.empty()) std::memcpy(p + 1, text.data(), text.size());
        p[text.size() + 1] = '"';
        EndValue(true);
    }

    // json: a whole JSON value of the given type, written by this program.
    void RawJson(std::string_view json, rapidjson::Type type) {
        Prefix(type);
        if (!json.empty()) std::memcpy(push(json.size()), json.data(), json.size());
        EndValue(true);
    }

    // A member of the object being written, its key and value in one step
    // (the same bytes as Key and then the value, and the same count of the
    // object's values, without a Prefix for each).
    [[gnu::always_inline]] void MemberInt(JsonKey key, int value) {
        const Member m = begin_member(key, 11);
        end_member(m, int_text(value, m.value));
    }
    [[gnu::always_inline]] void MemberTrue(JsonKey key) {
        const Member m = begin_member(key, 4);
        std::memcpy(m.value, "true", 4);
        end_member(m, m.value + 4);
    }
    [[gnu::always_inline]] void MemberBool(JsonKey key, bool value) {
        const Member m = begin_member(key, 5);
        if (value) {
            std::memcpy(m.value, "true", 4);
            end_member(m, m.value + 4);
        } else {
            std::memcpy(m.value, "false", 5);
            end_member(m, m.value + 5);
        }
    }
    // json: a JSON value written by this program (a number, an object).
    [[gnu::always_inline]] void MemberRaw(JsonKey key, std::string_view json) {
        const Member m = begin_member(key, json.size());
        copy_short(m.value, json.data(), json.size());
        end_member(m, m.value + json.size());
    }
    // `count` members of the object being written, given as their JSON
    // text ("k1":v1,"k2":v2, written by this program), in one step.
    void RawMembers(std::string_view members, std::size_t count) {
        Level* level = level_stack_.template Top<Level>();
        RAPIDJSON_ASSERT(!level->inArray && level->valueCount % 2 == 0 && count > 0);
        const bool comma = level->valueCount > 0;
        char* p = push(members.size() + comma);
        *p = ',';
        std::memcpy(p + comma, members.data(), members.size());
        level->valueCount += 2 * count;
    }
    // A member whose value is an object or an array, begun here (its key
    // and the opening bracket) and ended by EndObject or EndArray.
    [[gnu::always_inline]] void MemberObject(JsonKey key) { member_open(key, '{', false); }
    [[gnu::always_inline]] void MemberArray(JsonKey key) { member_open(key, '[', true); }
    // A member object that is left out when nothing is written into it:
    // OptionalObject begins it and gives what EndOptionalObject needs to
    // take it back.
    std::size_t OptionalObject(JsonKey key) {
        const std::size_t before = os_->GetSize();
        MemberObject(key);
        return before;
    }
    void EndOptionalObject(std::size_t before) {
        if (level_stack_.template Top<Level>()->valueCount != 0) {
            EndObject();
            return;
        }
        level_stack_.template Pop<Level>(1);
        os_->Pop(os_->GetSize() - before);
        level_stack_.template Top<Level>()->valueCount -= 2;
    }
    // text: as for PlainString.
    [[gnu::always_inline]] void MemberPlainString(JsonKey key, std::string_view text) {
        const Member m = begin_member(key, text.size() + 2);
        char* p = m.value;
        *p++ = '"';
        copy_short(p, text.data(), text.size());
        p += text.size();
        *p++ = '"';
        end_member(m, p);
    }

private:
    // The digits of value as RapidJSON's i32toa writes them; below 100 (a
    // report's days, hours, minutes, speeds and temperatures) from its table
    // of digit pairs directly, the most common values without i32toa's
    // branches (bench/instructions.sh, JSON).
    [[gnu::always_inline]] static char* int_text(int value, char* p) {
        auto u = static_cast<unsigned>(value);
        if (value < 0) {
            *p++ = '-';
            u = 0u - u;
        }
        if (u < 10) {
            *p = static_cast<char>('0' + u);
            return p + 1;
        }
        if (u < 100) {
            std::memcpy(p, rapidjson::internal::GetDigitsLut() + 2 * u, 2);
            return p + 2;
        }
        return rapidjson::internal::u32toa(u, p);
    }

    struct Member {
        char* start;   // the first byte reserved
        char* value;   // where the value goes
        std::size_t reserved;
    };

    // Reserves room for ,"key": and `room` bytes of value, writes the first
    // part (the comma when the object already holds a member) and counts
    // the key and its value as the object's.
    [[gnu::always_inline]] Member begin_member(JsonKey key, std::size_t room) {
        Level* level = level_stack_.template Top<Level>();
        RAPIDJSON_ASSERT(!level->inArray && level->valueCount % 2 == 0);
        const std::size_t n = key.size();
        const std::size_t reserved = n + 4 + room;
        char* const start = push(reserved);
        char* p = start;
        if (level->valueCount > 0) *p++ = ',';
        *p++ = '"';
        std::memcpy(p, key.data(), n);
        p += n;
        *p++ = '"';
        *p++ = ':';
        level->valueCount += 2;
        return {start, p, reserved};
    }
    // The key, the bracket, and a level of nesting as StartObject or
    // StartArray makes it.
    [[gnu::always_inline]] void member_open(JsonKey key, char bracket, bool in_array) {
        const Member m = begin_member(key, 1);
        *m.value = bracket;
        end_member(m, m.value + 1);
        new (level_stack_.template Push<Level>()) Level(in_array);
    }
    // Gives back the room the value did not take.
    [[gnu::always_inline]] void end_member(const Member& m, const char* value_end) {
        os_->Pop(m.reserved - static_cast<std::size_t>(value_end - m.start));
    }
};

// What a text holds, for the way write_json_string writes it; a text is of
// the last kind that any of its bytes calls for.
enum class TextKind {
    Plain,     // printable ASCII without '"' and '\\': nothing to escape
    Ascii,     // ASCII with something to escape
    NotAscii,  // bytes from 0x80 on, which may not be valid UTF-8
};
// The kind of text as write_json_string finds it: sixteen bytes at a time
// where the processor has SSE2 (every x86 one the program is built for),
// then as text_kind_words; a byte at a time in the plain build
// (EPHEMIX_PLAIN_FORMS).
TextKind text_kind(std::string_view text);
// Eight bytes at a time, then as text_kind_bytes; in the plain build, the
// form a processor without SSE2 takes in text_kind.
TextKind text_kind_words(std::string_view text);
// A byte at a time: the plain form, which a test compares the others with.
TextKind text_kind_bytes(std::string_view text);

// A string value.  Bytes that are not UTF-8 (a report may hold any byte)
// become U+FFFD, so the output is always valid JSON; the writer escapes
// quotes, backslashes and control characters.
void write_json_string(JsonWriter& w, std::string_view text);

// The same as a member of the object being written, after its key.
// Inline, so that the key, a constant where it is called, is copied by
// moves of its known size (see write_json_fixed).
[[gnu::always_inline]] inline void write_json_string(JsonWriter& w, JsonKey key, std::string_view text) {
    if (text_kind(text) == TextKind::Plain) {
        w.MemberPlainString(key, text);
        return;
    }
    w.PlainKey(key);
    write_json_string(w, text);
}

// The text write_json_fixed writes, in two forms.  The plain one formats
// printf's "%.*f" (format_fixed) and takes the trailing zeros off the text;
// it gives 0 when the number cannot be written so (it is then written as a
// double).  The fast one writes the digits of fixed_units' whole number
// straight, its trailing zeros taken off the number; it gives an empty view
// where fixed_units declines, and then the plain form is used.  A report
// writes three such numbers on average (the altimeter in both units,
// visibilities, tenths of remarks), hence the fast form
// (bench/instructions.sh, JSON).  A test compares the two on every value
// it writes.  The plain build (EPHEMIX_PLAIN_FORMS) writes every number by
// the plain form.
std::size_t json_fixed_text_plain(char (&text)[400], double value, int decimals);
std::string_view json_fixed_text(char (&text)[32], double value, int decimals);

// A number rounded to `decimals` decimals as printf's "%.*f" rounds it,
// without trailing zeros after the point ("10.00" is written 10).  Not for
// NaN or infinities, which JSON cannot hold.
void write_json_fixed(JsonWriter& w, double value, int decimals);

// The same as a member of the object being written, after its key.  The
// member is written inline and the number's text made out of line: where
// the key is a constant, as at every call, the compiler then copies it by
// moves of its size, not by a call of memcpy.
[[gnu::always_inline]] inline void write_json_fixed(JsonWriter& w, JsonKey key, double value, int decimals) {
#if !defined(EPHEMIX_PLAIN_FORMS)
    char digits[32];
    if (const std::string_view t = json_fixed_text(digits, value, decimals); !t.empty()) {
        w.MemberRaw(key, t);
        return;
    }
#endif
    w.PlainKey(key);
    write_json_fixed(w, value, decimals);
}

// Appends what the buffer holds to out and empties the buffer.
void take_json(std::string& out, JsonBuffer& buffer);
