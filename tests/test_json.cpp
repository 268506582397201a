// The JSON writers: strings always valid UTF-8, numbers as the text report
// rounds them, directory positions in degrees, and the shape of a METAR
// object.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "common.hpp"
#include "dcdmetar.hpp"
#include "json_writer.hpp"
#include "metar_json.hpp"

namespace {

template <typename Write>
std::string written(Write write) {
    JsonBuffer buffer;
    JsonWriter w(buffer);
    w.StartArray();
    write(w);
    w.EndArray();
    return buffer.GetString();
}

// printf's "%.*f" without trailing zeros after the point.
std::string printf_trimmed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

TEST(JsonWriter, StringsAreValidUtf8AndEscaped) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"KLVK 30009KT", "[\"KLVK 30009KT\"]"},
        {"a\"b\\c", "[\"a\\\"b\\\\c\"]"},
        {"line\nbreak\t\x01", "[\"line\\nbreak\\t\\u0001\"]"},
        {"caf\xC3\xA9", "[\"caf\xC3\xA9\"]"},                       // valid UTF-8 kept
        {"bad \xFF byte", "[\"bad \xEF\xBF\xBD byte\"]"},           // U+FFFD
        {"cut \xC3", "[\"cut \xEF\xBF\xBD\"]"},                     // a sequence cut by the end
        {"over \xC0\xAF", "[\"over \xEF\xBF\xBD\xEF\xBF\xBD\"]"},   // an overlong form
        {std::string("nul\0x", 5), "[\"nul\\u0000x\"]"},
    };
    for (const auto& c : cases) {
        const std::string json = written([&](JsonWriter& w) { write_json_string(w, c.in); });
        EXPECT_EQ(json, c.out);
        rapidjson::Document d;
        d.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str());
        EXPECT_FALSE(d.HasParseError()) << json;
    }
}

// A byte that must be escaped, or that is not ASCII, wherever it stands in a
// text: an ASCII text is written exactly as RapidJSON's own writer writes it
// (texts with nothing to escape are copied whole, eight bytes tested at a
// time), and every control character comes out escaped.  RapidJSON 1.1.0's
// SSE2 block scan would let 0x1A to 0x1F through.
TEST(JsonWriter, EveryByteAnywhereInATextIsWrittenAsRapidJsonWritesIt) {
    for (int c = 0x01; c < 0x100; ++c) {
        for (std::size_t at = 0; at < 40; ++at) {
            const std::string text = std::string(at, 'A') + static_cast<char>(c) + std::string(at % 19, 'B');
            const std::string json = written([&](JsonWriter& w) { write_json_string(w, text); });
            if (c < 0x80) {
                JsonBuffer buffer;
                rapidjson::Writer<JsonBuffer> plain(buffer);
                plain.StartArray();
                plain.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
                plain.EndArray();
                ASSERT_EQ(json, buffer.GetString()) << c << " at " << at;
            }
            for (const char byte : json) ASSERT_GE(static_cast<unsigned char>(byte), 0x20) << c << " at " << at;
            rapidjson::Document d;
            d.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str());
            ASSERT_FALSE(d.HasParseError()) << json;
            if (c < 0x80) {
                ASSERT_EQ(d[0].GetString(), text);
            }
        }
    }
}

// The three forms of the text classification (sixteen bytes at a time,
// eight, one) agree on every byte value at every position of texts up to 58
// bytes, alone and followed by a byte of each other kind, whichever form
// reads which part.
TEST(JsonWriter, TextKindFormsAgree) {
    for (int c = 0; c < 0x100; ++c) {
        for (std::size_t at = 0; at < 40; ++at) {
            for (const char* after : {"", "\"", "\x80", "x"}) {
                const std::string text = std::string(at, 'A') + static_cast<char>(c) + std::string(at % 19, 'B') + after;
                const TextKind want = text_kind_bytes(text);
                ASSERT_EQ(text_kind_words(text), want) << c << " at " << at << " + " << after;
                ASSERT_EQ(text_kind(text), want) << c << " at " << at << " + " << after;
            }
        }
    }
    // Every length up to three blocks of 16, with the byte at every place:
    // the overlapping reads of the tails and of the last block.
    for (std::size_t length = 1; length <= 48; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const char c : {'\x1F', '"', '\\', '\x7F', '\x80', '\xFF', 'Z'}) {
                std::string text(length, 'A');
                text[at] = c;
                ASSERT_EQ(text_kind(text), text_kind_bytes(text)) << int(c) << " at " << at << " of " << length;
            }
        }
    }
    EXPECT_EQ(text_kind(""), TextKind::Plain);
    EXPECT_EQ(text_kind_bytes("KLAX 121853Z"), TextKind::Plain);
    EXPECT_EQ(text_kind_bytes("a\tb"), TextKind::Ascii);
    EXPECT_EQ(text_kind_bytes("\"\xC3\xA9"), TextKind::NotAscii);
}

// Every shape JsonWriter writes against the same written by RapidJSON's own
// Writer: each one-step member, key and value, first in its object, after
// another member, and inside an object inside an array, followed by a
// member (its object's count of values goes on right); the values that may
// stand at the root, at the root.  JsonWriter keeps RapidJSON's state by
// hand (json_writer.hpp): this is where a change of RapidJSON shows.
using PlainWriter = rapidjson::Writer<JsonBuffer>;
struct Shape {
    const char* what;
    void (*fused)(JsonWriter&);
    void (*plain)(PlainWriter&);
};

const Shape MEMBER_SHAPES[] = {
    {"MemberInt",
     [](JsonWriter& w) {
         for (const int v : {0, 7, -1, -9, 10, 42, -42, 99, -99, 100, 999, 1234567, INT_MAX, INT_MIN})
             w.MemberInt("an_int", v);
     },
     [](PlainWriter& w) {
         for (const int v : {0, 7, -1, -9, 10, 42, -42, 99, -99, 100, 999, 1234567, INT_MAX, INT_MIN}) {
             w.Key("an_int");
             w.Int(v);
         }
     }},
    {"MemberTrue", [](JsonWriter& w) { w.MemberTrue("flag"); },
     [](PlainWriter& w) {
         w.Key("flag");
         w.Bool(true);
     }},
    {"MemberRaw", [](JsonWriter& w) { w.MemberRaw("n", "29.92"); },
     [](PlainWriter& w) {
         w.Key("n");
         w.RawValue("29.92", 5, rapidjson::kNumberType);
     }},
    {"MemberPlainString",
     [](JsonWriter& w) {
         for (const char* text : {"", "K", "KLAX 121853Z", "a text longer than sixteen bytes"})
             w.MemberPlainString("s", text);
     },
     [](PlainWriter& w) {
         for (const char* text : {"", "K", "KLAX 121853Z", "a text longer than sixteen bytes"}) {
             w.Key("s");
             w.String(text);
         }
     }},
    {"PlainKey",
     [](JsonWriter& w) {
         w.PlainKey("degrees");
         w.Double(-121.5);
     },
     [](PlainWriter& w) {
         w.Key("degrees");
         w.Double(-121.5);
     }},
    {"MemberObject",
     [](JsonWriter& w) {
         w.MemberObject("empty");
         w.EndObject();
         w.MemberObject("inner");
         w.MemberInt("a", 1);
         w.MemberObject("deeper");
         w.MemberTrue("b");
         w.EndObject();
         w.EndObject();
     },
     [](PlainWriter& w) {
         w.Key("empty");
         w.StartObject();
         w.EndObject();
         w.Key("inner");
         w.StartObject();
         w.Key("a");
         w.Int(1);
         w.Key("deeper");
         w.StartObject();
         w.Key("b");
         w.Bool(true);
         w.EndObject();
         w.EndObject();
     }},
    {"MemberArray",
     [](JsonWriter& w) {
         w.MemberArray("empty");
         w.EndArray();
         w.MemberArray("list");
         w.Int(1);
         w.PlainString("KLAX");
         w.RawJson("29.92", rapidjson::kNumberType);
         w.StartObject();
         w.MemberArray("in_list");
         w.EndArray();
         w.EndObject();
         w.EndArray();
     },
     [](PlainWriter& w) {
         w.Key("empty");
         w.StartArray();
         w.EndArray();
         w.Key("list");
         w.StartArray();
         w.Int(1);
         w.String("KLAX");
         w.RawValue("29.92", 5, rapidjson::kNumberType);
         w.StartObject();
         w.Key("in_list");
         w.StartArray();
         w.EndArray();
         w.EndObject();
         w.EndArray();
     }},
    {"OptionalObject kept",
     [](JsonWriter& w) {
         const std::size_t before = w.OptionalObject("kept");
         w.MemberTrue("b");
         w.EndOptionalObject(before);
     },
     [](PlainWriter& w) {
         w.Key("kept");
         w.StartObject();
         w.Key("b");
         w.Bool(true);
         w.EndObject();
     }},
    {"OptionalObject taken back", [](JsonWriter& w) { w.EndOptionalObject(w.OptionalObject("gone")); },
     [](PlainWriter&) {}},
    {"write_json_string member",
     [](JsonWriter& w) {
         for (const char* text : {"plain", "a \"quoted\" text", "caf\xC3\xA9", "line\nbreak"})
             write_json_string(w, "s", text);
     },
     [](PlainWriter& w) {
         for (const char* text : {"plain", "a \"quoted\" text", "caf\xC3\xA9", "line\nbreak"}) {
             w.Key("s");
             w.String(text);
         }
     }},
    {"RawMembers",
     [](JsonWriter& w) { w.RawMembers(R"("a":false,"b":false,"c":false)", 3); },
     [](PlainWriter& w) {
         for (const char* key : {"a", "b", "c"}) {
             w.Key(key);
             w.Bool(false);
         }
     }},
    {"write_json_fixed member",
     [](JsonWriter& w) {
         write_json_fixed(w, "x", 29.92, 2);
         write_json_fixed(w, "x", 10.0, 2);
     },
     [](PlainWriter& w) {
         w.Key("x");
         w.RawValue("29.92", 5, rapidjson::kNumberType);
         w.Key("x");
         w.RawValue("10", 2, rapidjson::kNumberType);
     }},
};

// The shape written where it stands in `where`, by both writers.
template <typename Writer>
std::string in_place(void (*shape)(Writer&), int where) {
    JsonBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    if (where == 1) {
        w.Key("before");
        w.Int(1);
    }
    if (where == 2) {
        w.Key("array");
        w.StartArray();
        w.StartObject();
    }
    shape(w);
    w.Key("after");
    w.Int(2);
    if (where == 2) {
        w.EndObject();
        w.EndArray();
    }
    w.EndObject();
    EXPECT_TRUE(w.IsComplete());
    return std::string(buffer.GetString(), buffer.GetSize());
}

TEST(JsonWriter, EveryShapeAsRapidJsonWritesIt) {
    for (const Shape& s : MEMBER_SHAPES) {
        for (const int where : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << s.what << " at " << where);
            EXPECT_EQ(in_place<JsonWriter>(s.fused, where), in_place<PlainWriter>(s.plain, where));
        }
    }
    // The values that may stand at the root.
    const auto root = [](auto write) {
        JsonBuffer buffer;
        JsonWriter w(buffer);
        write(w);
        EXPECT_TRUE(w.IsComplete());
        return std::string(buffer.GetString(), buffer.GetSize());
    };
    EXPECT_EQ(root([](JsonWriter& w) { w.PlainString("KLAX"); }), "\"KLAX\"");
    EXPECT_EQ(root([](JsonWriter& w) { w.RawJson("{\"a\":1}", rapidjson::kObjectType); }), "{\"a\":1}");
}

// An optional object with nothing in it leaves no trace: no key, no comma
// before the next member, whether it came first or not.
TEST(JsonWriter, OptionalObjectsLeftOutWhenEmpty) {
    const std::string json = written([](JsonWriter& w) {
        w.StartObject();
        w.EndOptionalObject(w.OptionalObject("first"));
        w.MemberInt("a", 1);
        w.EndOptionalObject(w.OptionalObject("empty"));
        const std::size_t kept = w.OptionalObject("kept");
        w.MemberTrue("b");
        w.EndOptionalObject(kept);
        w.EndOptionalObject(w.OptionalObject("last"));
        w.EndObject();
    });
    EXPECT_EQ(json, R"([{"a":1,"kept":{"b":true}}])");
    EXPECT_EQ(written([](JsonWriter& w) {
                  w.StartObject();
                  w.EndOptionalObject(w.OptionalObject("only"));
                  w.EndObject();
              }),
              "[{}]");
}

TEST(JsonWriter, RealsAsTheTextRoundsThem) {
    // Ties go to even, as printf rounds the binary value: 0.125 to 0.12.
    EXPECT_EQ(written([](JsonWriter& w) { write_json_fixed(w, 0.125f, 2); }), "[0.12]");
    EXPECT_EQ(written([](JsonWriter& w) { write_json_fixed(w, 0.375f, 2); }), "[0.38]");
    EXPECT_EQ(written([](JsonWriter& w) { write_json_fixed(w, 10.0f, 2); }), "[10]");
    EXPECT_EQ(written([](JsonWriter& w) { write_json_fixed(w, -0.001f, 2); }), "[0]");
    EXPECT_EQ(written([](JsonWriter& w) { write_json_fixed(w, 1013.2f, 1); }), "[1013.2]");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-5000.0f, 5000.0f);
    for (int i = 0; i < 200000; ++i) {
        const float v = (i % 3 == 0) ? std::round(any(random) * 8.0f) / 8.0f : any(random);
        const int decimals = i % 7;
        const std::string json = written([&](JsonWriter& w) { write_json_fixed(w, v, decimals); });
        ASSERT_EQ(json, "[" + printf_trimmed(v, decimals) + "]") << v << " " << decimals;
    }
}

// The fast form of write_json_fixed's text writes what the plain form
// writes wherever it writes anything: reals of the report, hundredths and
// positions in double, ties, zeros of both signs, and magnitudes up to the
// bound of fixed_units.
TEST(FixedNotation, FastTextAsThePlainOne) {
    std::mt19937 random(13);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    int fast = 0;
    for (int i = 0; i < 300000; ++i) {
        double v = any(random);
        if (i % 2 == 0) v = static_cast<float>(v / 1000.0);
        if (i % 5 == 0) v = std::round(v * 8.0) / 8.0;
        if (i % 7 == 0) v = std::round(v) / 100.0;   // 29.92 inHg
        if (i % 11 == 0) v *= 1000.0;                 // up to 10^9
        if (i % 97 == 0) v = (i % 2 == 0) ? 0.0 : -0.0;
        const int decimals = i % 8;
        char plain[400];
        const std::size_t n = json_fixed_text_plain(plain, v, decimals);
        char digits[32];
        const std::string_view t = json_fixed_text(digits, v, decimals);
        if (t.empty()) continue;
        ++fast;
        ASSERT_EQ(t, std::string_view(plain, n)) << v << " " << decimals;
    }
    EXPECT_GT(fast, 200000);  // the fast form is the one mostly taken
}

// Whole numbers take a path of their own in the fast form: both signs of
// zero, the bounds of that path and numbers just beyond them, at every
// number of decimals.
TEST(FixedNotation, FastTextOfWholeNumbers) {
    for (const double v : {0.0, -0.0, 1.0, -1.0, 7.0, 10.0, -10.0, 9999.0, 100000.0, -123456.0, 999999999.0,
                           -999999999.0, 1e9, -1e9, 4294967296.0, 2147483647.0, -2147483648.0}) {
        for (int decimals = 0; decimals <= 7; ++decimals) {
            char plain[400];
            const std::size_t n = json_fixed_text_plain(plain, v, decimals);
            char digits[32];
            const std::string_view t = json_fixed_text(digits, v, decimals);
            if (t.empty()) continue;
            EXPECT_EQ(t, std::string_view(plain, n)) << v << " " << decimals;
        }
    }
}

// copy_short copies as memcpy does, at every length it copies by moves of
// its own and beyond, and leaves the bytes around alone.
TEST(JsonWriter, ShortCopyAsMemcpy) {
    char from[48];
    for (std::size_t i = 0; i < sizeof from; ++i) from[i] = static_cast<char>('a' + i % 26);
    for (std::size_t n = 0; n <= 40; ++n) {
        char want[48];
        char got[48];
        std::memset(want, '#', sizeof want);
        std::memset(got, '#', sizeof got);
        std::memcpy(want + 3, from + 1, n);
        copy_short(got + 3, from + 1, n);
        ASSERT_EQ(std::string_view(got, sizeof got), std::string_view(want, sizeof want)) << n;
    }
}

TEST(FixedNotation, AsPrintfWritesIt) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    for (int i = 0; i < 300000; ++i) {
        double v = any(random);
        if (i % 2 == 0) v = static_cast<float>(v / 1000.0);  // the decoded report's reals
        if (i % 5 == 0) v = std::round(v * 8.0) / 8.0;         // ties
        if (i % 97 == 0) v = -0.0;
        const int decimals = i % 8;
        char want[64];
        std::snprintf(want, sizeof want, "%.*f", decimals, v);
        char got[64];
        const std::size_t n = format_fixed(got, sizeof got, v, decimals);
        ASSERT_EQ(std::string(got, n), want) << v << " " << decimals;
    }
    // Decimal halves that binary cannot hold (0.015 is 0.01499999...): the
    // product by 10^decimals can round to an exact half.
    for (int decimals = 0; decimals <= 6; ++decimals) {
        for (int k = -3000; k <= 3000; ++k) {
            const double v = k / std::pow(10.0, decimals + 1);
            char want[64];
            std::snprintf(want, sizeof want, "%.*f", decimals, v);
            char got[64];
            const std::size_t n = format_fixed(got, sizeof got, v, decimals);
            ASSERT_EQ(std::string(got, n), want) << v << " " << decimals;
        }
    }
}

TEST(JsonWriter, DirectoryPositionsInDegrees) {
    const struct {
        const char* text;
        bool ok;
        double degrees;
    } cases[] = {
        {"37.42N", true, 37.7},     {"121.49W", true, -(121 + 49 / 60.0)},
        {"0.00N", true, 0.0},       {"33.54S", true, -33.9},
        {"1.05E", true, 1 + 5 / 60.0},
        {"37.42", false, 0.0},      {"37N", false, 0.0},
        {"37.60N", false, 0.0},     {"x7.42N", false, 0.0},
        {"", false, 0.0},
    };
    for (const auto& c : cases) {
        double d = 99.0;
        EXPECT_EQ(position_degrees(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(d, c.degrees, 1e-12) << c.text;
        }
    }
}

// The object of a report as the program writes it, with the station
// object made from station (null: not in the directory).
std::string metar_object(std::string_view input, int error, const DecodedReport& record,
                         const StationRecord* station) {
    std::string station_object;
    if (error == 0) station_json(station_object, record.station_id, station);
    JsonBuffer buffer;
    metar_json(buffer, input, error, record, station_object);
    return std::string(buffer.GetString(), buffer.GetSize());
}

TEST(MetarJson, ErrorsRemarksAndStation) {
    DecodedReport record;
    EXPECT_EQ(metar_object("1935Z", 12, record, nullptr), "{\"input\":\"1935Z\",\"error\":12}");

    // No remark group set: the remarks object holds its flags, all false.
    ASSERT_EQ(DcdMETAR("KABC 121212Z 00000KT RMK NOTHING", record), 0);
    std::string out = metar_object("r", 0, record, nullptr);
    EXPECT_NE(out.find("\"remarks\":{\"ceiling_not_available\":false,"), std::string::npos) << out;
    EXPECT_EQ(out.find("true"), std::string::npos) << out;

    StationRecord station{};
    std::snprintf(station.region, sizeof station.region, "CA");
    std::snprintf(station.name, sizeof station.name, "Livermore Munici");
    std::snprintf(station.id, sizeof station.id, "KABC");
    std::snprintf(station.latitude, sizeof station.latitude, "37.42N");
    std::snprintf(station.longitude, sizeof station.longitude, "121.49W");
    station.elevation = 122;
    out = metar_object("r", 0, record, &station);
    rapidjson::Document d;
    d.Parse(out.c_str());
    ASSERT_FALSE(d.HasParseError()) << out;
    const auto& s = d["station"];
    EXPECT_STREQ(s["name"].GetString(), "Livermore Munici");
    EXPECT_NEAR(s["latitude_deg"].GetDouble(), 37.7, 1e-12);
    EXPECT_NEAR(s["longitude_deg"].GetDouble(), -121.816666666667, 1e-9);
    EXPECT_EQ(s["elevation_m"].GetInt(), 122);
    EXPECT_DOUBLE_EQ(s["elevation_ft"].GetDouble(), 400.262467);
}

}  // namespace
