// Pattern matcher, counted conversion and character-class helpers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>

#include "antoi.hpp"
#include "charcmp.hpp"
#include "stspack2.hpp"
#include "stspack3.hpp"

namespace {

struct CharcmpCase {
    const char* token;
    const char* pattern;
    int want;
};

const CharcmpCase CHARCMP_CASES[] = {
    {"VRB05KT", "'V''R''B'dd'K''T'", 1},
    {"VRB05KT", "'V''R''B'ddd'K''T'", 0},   // K is not a digit
    {"VRB05", "'V''R''B'dd'K''T'", 0},      // token ends first
    {"VRB05KTX", "'V''R''B'dd'K''T'", 1},   // prefix match
    {"vrb05kt", "'V''R''B'dd'K''T'", 0},    // literals are case-sensitive
    {"60123", "'6'dddd", 1},
    {"6////", "'6''/''/''/''/'", 1},
    {"70123", "'6'dddd", 0},
    {"70123", "'6''/''/''/''/'", 0},
    {"P0012", "'P'dddd", 1},
    {"P001", "'P'dddd", 0},
    {"P001", "'P'ddd", 1},
    {"", "", 1},
    {"ABC", "", 1},
    {"", "a", 0},
    {"", "'A'", 0},
    // Each class.
    {"x", "a", 1}, {"5", "a", 0},
    {"5", "c", 1}, {"x", "c", 1}, {"/", "c", 0},
    {"5", "d", 1}, {"x", "d", 0},
    {"!", "g", 1}, {" ", "g", 0}, {"\x7f", "g", 0},
    {"q", "i", 1}, {"Q", "i", 0},
    {"\x01", "n", 1}, {"\x7f", "n", 1}, {"A", "n", 0},
    {" ", "p", 1}, {"~", "p", 1}, {"\t", "p", 0},
    {" ", "s", 1}, {"\t", "s", 0},
    {"/", "t", 1}, {"A", "t", 0}, {" ", "t", 0},
    {"Q", "u", 1}, {"q", "u", 0},
    {"\t", "w", 1}, {"\r", "w", 1}, {"x", "w", 0},
    {"\xe9", "a", 0}, {"\xe9", "p", 0}, {"\xe9", "g", 0},  // bytes above 0x7F: no class
    // m: a whole run of whitespace, at least one character.
    {"A \t B", "'A'm'B'", 1},
    {"AB", "'A'm'B'", 0},
    {"A ", "'A'm", 1},
    // Spacing in the pattern is passed over up to the next letter.
    {"12", "d d", 1},
    {"1X", "d d", 0},
    {"12", "d ", 1},  // trailing spacing ends the pattern...
    {"1", "d ", 0},   // ...but only where a token character is left to meet it
    // Characters outside the pattern language match nothing.
    {"5", "5", 0},
    {"A", "A", 0},
    // Malformed literals never read past the pattern.
    {"A", "'A", 1},
    {"A", "'", 0},
};

TEST(Charcmp, PatternLanguage) {
    for (const auto& c : CHARCMP_CASES) {
        SCOPED_TRACE(std::string("\"") + c.token + "\" ~ \"" + c.pattern + "\"");
        EXPECT_EQ(charcmp(c.token, c.pattern), c.want);
    }
}

TEST(Charcmp, NullTokenIsEmpty) {
    EXPECT_EQ(charcmp(nullptr, ""), 1);
    EXPECT_EQ(charcmp(nullptr, "d"), 0);
}

struct AntoiCase {
    const char* text;
    int n;
    int want;
};

const AntoiCase ANTOI_CASES[] = {
    {"1234", 2, 12}, {"1234", 4, 1234}, {"1234", 9, 1234}, {"-5X", 2, -5}, {"A1", 2, 0},
    {" 7", 2, 7},    {"1234", 0, 0},    {"1234", -3, 0},   {"", 3, 0},     {"+42", 3, 42},
    {"- 4", 3, 0},   {"0099", 4, 99},
    // Beyond the int range: saturated, never overflowed.
    {"99999999999", 11, INT_MAX}, {"-99999999999", 12, INT_MIN}, {"2147483647", 10, INT_MAX},
    {"-2147483648", 11, INT_MIN},
};

TEST(Antoi, CountedConversion) {
    for (const auto& c : ANTOI_CASES) {
        SCOPED_TRACE(std::string("\"") + c.text + "\", " + std::to_string(c.n));
        EXPECT_EQ(antoi(c.text, c.n), c.want);
    }
    EXPECT_EQ(antoi(nullptr, 3), 0);
    EXPECT_EQ(antoi("305KT"), 305);
}

TEST(Antoi, ReadsNoFurtherThanN) {
    // The character after the counted span is not part of the number.
    const char text[] = {'1', '2', '3'};  // no terminator: only n characters are read
    EXPECT_EQ(antoi(text, 3), 123);
    EXPECT_EQ(antoi(text, 1), 1);
    // A text part reads only its own characters.
    EXPECT_EQ(antoi(std::string_view(text, 2)), 12);
    EXPECT_EQ(antoi(std::string_view("25035/2238").substr(6)), 2238);
    EXPECT_EQ(antoi(std::string_view()), 0);
}

// The inline form gives what antoi gives for every text of up to five
// characters drawn from digits, signs, a space, a letter and the NUL, and
// every count from -1 to 6.
TEST(Antoi, ShortFormAgreesEverywhere) {
    const std::string alphabet("09+- A\0", 7);
    for (int code = 0; code < 7 * 7 * 7 * 7 * 7; ++code) {
        char text[6] = {};
        for (int i = 0, c = code; i < 5; ++i, c /= 7) text[i] = alphabet[static_cast<std::size_t>(c % 7)];
        for (int n = -1; n <= 6; ++n) {
            ASSERT_EQ(antoi_short(text, n), antoi(text, n)) << std::string(text, 5) << " " << n;
        }
    }
    EXPECT_EQ(antoi_short(nullptr, 2), 0);
}

struct RunCase {
    int (*test)(const char*, int);
    const char* name;
    const char* text;
    int n;
    int want;
};

const RunCase RUN_CASES[] = {
    {nisdigit, "nisdigit", "12A", 2, 1},  {nisdigit, "nisdigit", "1A2", 2, 0},
    {nisdigit, "nisdigit", "1", 3, 1},    {nisdigit, "nisdigit", "12A", -1, 0},
    {nisdigit, "nisdigit", "123", -1, 1}, {nisdigit, "nisdigit", "A", 0, 1},
    {nisdigit, "nisdigit", "", 5, 1},     {nisalpha, "nisalpha", "", 4, 1},
    {nisalpha, "nisalpha", "KLVK", 4, 1}, {nisalpha, "nisalpha", "K1", 2, 0},
    {nisalpha, "nisalpha", "\xc4X", 1, 0}, {nisalnum, "nisalnum", "K1a9", 4, 1},
    {nisalnum, "nisalnum", "K1/9", 4, 0}, {nisalnum, "nisalnum", "K1/9", 2, 1},
};

TEST(CharacterRuns, FirstNCharactersInClass) {
    for (const auto& c : RUN_CASES) {
        SCOPED_TRACE(std::string(c.name) + "(\"" + c.text + "\", " + std::to_string(c.n) + ")");
        EXPECT_EQ(c.test(c.text, c.n), c.want);
    }
}

// The digit runs that, unlike nisdigit, fail on a text shorter than the run.
TEST(CharacterRuns, DigitRunsAskForEveryCharacter) {
    EXPECT_TRUE(digits_at("1234Z", 4));
    EXPECT_FALSE(digits_at("123", 4));  // ends first: fails at the NUL
    EXPECT_FALSE(digits_at("12A4", 4));
    EXPECT_FALSE(digits_at("12", 0));   // at least one digit
    EXPECT_FALSE(digits_at("12", -1));
    EXPECT_TRUE(all_digits("0099"));
    EXPECT_TRUE(all_digits(""));
    EXPECT_FALSE(all_digits("1/2"));
    EXPECT_TRUE(all_digits(std::string_view("12/", 2)));
}

TEST(WholeTokens, WordsPointsAndAmounts) {
    EXPECT_TRUE(equals("RMK", "RMK"));
    EXPECT_FALSE(equals("RMKS", "RMK"));
    EXPECT_FALSE(equals("RM", "RMK"));
    EXPECT_FALSE(equals(nullptr, "RMK"));
    EXPECT_TRUE(begins_with("LTGICCG", "LTG"));
    EXPECT_FALSE(begins_with("LT", "LTG"));
    EXPECT_FALSE(begins_with(nullptr, "LTG"));
    for (const char* point : {"N", "NE", "NW", "S", "SE", "SW", "E", "W"}) EXPECT_TRUE(is_compass_point(point)) << point;
    for (const char* other : {"", "NNE", "W-N", "NW=", "SSW"}) EXPECT_FALSE(is_compass_point(other)) << other;
    EXPECT_FALSE(is_compass_point(nullptr));
    EXPECT_STREQ(cover_amount("BKN014"), "BKN");
    EXPECT_STREQ(cover_amount("OVC"), "OVC");
    EXPECT_EQ(cover_amount("CLR"), nullptr);
    EXPECT_EQ(cover_amount("FE"), nullptr);
    EXPECT_EQ(cover_amount(nullptr), nullptr);
    for (const char* code : {"FEW///", "SCT///", "BKN///", "FEW000", "SCT000", "BKN000"}) {
        EXPECT_TRUE(is_part_obscur_code(code)) << code;
    }
    for (const char* other : {"OVC///", "FEW000CB", "FEW00", "FEW001"}) EXPECT_FALSE(is_part_obscur_code(other)) << other;
    EXPECT_FALSE(is_part_obscur_code(nullptr));
}

TEST(Nxtalpha, FindsNextLetter) {
    const char* text = "12ab";
    EXPECT_EQ(nxtalpha(text), text + 2);
    EXPECT_EQ(nxtalpha("123"), nullptr);
    EXPECT_EQ(nxtalpha(""), nullptr);
    EXPECT_EQ(nxtalpha(static_cast<const char*>(nullptr)), nullptr);
    char mutable_text[] = "/Z";
    EXPECT_EQ(nxtalpha(mutable_text), mutable_text + 1);
}

}  // namespace
