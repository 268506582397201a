// The moon-phase ending: phase name, its words, picture number and font
// character.

#include <gtest/gtest.h>

#include <string>

#include "main.hpp"

namespace {

// A lunation with round instants: P0..P4.
const MoonPhaseSet LUNATION = {100.0, 107.0, 114.0, 121.0, 129.5};

// One row of the ending table: an instant in LUNATION, an illumination percentage, and the
// expected phase name, picture number, font 0 character (font1) and font 1 character (font2).
struct EndingCase {
    double t;
    int pct;
    const char* name;
    int picture;
    char font1;
    char font2;
};

// The percentage, not only t, picks the name: at 106.0, before the quarter at 107.0, 47 is still
// Waxing Crescent while 48 is First Quarter, and at 118.0, after 114.0, 98 still counts as Full
// Moon.
const EndingCase ENDING_CASES[] = {
    {101.0, 0, "New Moon", 30, '1', '1'},
    {101.0, 1, "New Moon", 30, '1', '1'},
    {101.0, 2, "Waxing Crescent", 29, 'z', 'M'},
    {106.0, 47, "Waxing Crescent", 23, 'u', 'H'},
    {106.0, 48, "First Quarter", 23, 'u', 'H'},   // before the quarter, 48 already counts
    {107.0, 48, "First Quarter", 23, 'u', 'H'},   // boundary belongs to the earlier interval
    {110.0, 50, "First Quarter", 22, 't', 'G'},
    {110.0, 52, "First Quarter", 22, 't', 'G'},
    {110.0, 53, "Waxing Gibbous", 22, 't', 'G'},
    {112.0, 97, "Waxing Gibbous", 16, 'n', 'A'},
    {112.0, 98, "Full Moon", 15, '0', '0'},
    {112.0, 99, "Full Moon", 15, '0', '0'},
    {113.0, 100, "Full Moon", 15, '0', '0'},
    {118.0, 100, "Full Moon", 15, '0', '0'},
    {118.0, 98, "Full Moon", 15, '0', '0'},
    {118.0, 97, "Waning Gibbous", 14, 'm', 'Z'},
    {118.0, 92, "Waning Gibbous", 14, 'm', 'Z'},
    {118.0, 78, "Waning Gibbous", 12, 'k', 'X'},
    {118.0, 52, "Last Quarter", 8, 'g', 'T'},
    {125.0, 48, "Last Quarter", 7, 'f', 'S'},
    {125.0, 47, "Waning Crescent", 7, 'f', 'S'},
    {125.0, 22, "Waning Crescent", 4, 'c', 'P'},  // font index 3 repeats index 2
    {125.0, 7, "Waning Crescent", 1, 'a', 'N'},
    {125.0, 1, "New Moon", 30, '1', '1'},
    {100.0, 0, "New Moon", 30, '1', '1'},         // t == P0
    {100.0, 5, "Waxing Crescent", 29, 'z', 'M'},  // t == P0 with p >= 2: as just after P0
};

// Each row goes through the whole chain: the name from t and the percentage feeds moon_picture,
// and its font_index feeds moon_font_char, so a wrong name also shows up as a wrong picture or
// character.
TEST(MoonPhaseEnding, NamePictureAndFontCharacter) {
    for (const EndingCase& c : ENDING_CASES) {
        // Tags each failure with the row's t and percentage, since the loop reports no row number.
        SCOPED_TRACE(testing::Message() << "t " << c.t << " p " << c.pct);
        const std::string name = moon_phase_name(c.t, LUNATION, c.pct);
        EXPECT_EQ(name, c.name);
        const MoonPicture pic = moon_picture(name, c.pct);
        EXPECT_EQ(pic.picture, c.picture);
        EXPECT_EQ(moon_font_char(0, pic.font_index), c.font1);
        EXPECT_EQ(moon_font_char(1, pic.font_index), c.font2);
        // A font other than 0 is expected to give font 1's character; 7 checks that beyond 1.
        EXPECT_EQ(moon_font_char(7, pic.font_index), c.font2);
    }
}

// The published picture table, checked at both edges of every band.
TEST(MoonPhaseEnding, PicturesAtTheBandEdges) {
    // Each band spans seven percentages, the last (92 to 99) eight; waning names number pictures
    // up from 1 with font index one below, and waxing names number down from 29 with font index
    // two below, e.g. 43..49 gives 7/6 or 23/21.
    const struct {
        int first, last;
        int waning_picture, waning_index, waxing_picture, waxing_index;
    } bands[] = {
        {1, 7, 1, 0, 29, 27},     {8, 14, 2, 1, 28, 26},    {15, 21, 3, 2, 27, 25},
        {22, 28, 4, 3, 26, 24},   {29, 35, 5, 4, 25, 23},   {36, 42, 6, 5, 24, 22},
        {43, 49, 7, 6, 23, 21},   {50, 56, 8, 7, 22, 20},   {57, 63, 9, 8, 21, 19},
        {64, 70, 10, 9, 20, 18},  {71, 77, 11, 10, 19, 17}, {78, 84, 12, 11, 18, 16},
        {85, 91, 13, 12, 17, 15}, {92, 99, 14, 13, 16, 14},
    };
    for (const auto& b : bands) {
        // Only each band's first and last percentage are tried, so an edge moved by one fails at
        // one end.
        for (const int p : {b.first, b.last}) {
            // The three waning names share one scheme and the three waxing names another, the
            // quarters included.
            for (const char* name : {"Waning Crescent", "Waning Gibbous", "Last Quarter"}) {
                const MoonPicture pic = moon_picture(name, p);
                EXPECT_EQ(pic.picture, b.waning_picture) << name << " " << p;
                EXPECT_EQ(pic.font_index, b.waning_index) << name << " " << p;
            }
            for (const char* name : {"Waxing Crescent", "Waxing Gibbous", "First Quarter"}) {
                const MoonPicture pic = moon_picture(name, p);
                EXPECT_EQ(pic.picture, b.waxing_picture) << name << " " << p;
                EXPECT_EQ(pic.font_index, b.waxing_index) << name << " " << p;
            }
        }
    }
    // No name: picture 99, the "-" character.
    EXPECT_EQ(moon_picture("", 50).picture, 99);
    // With no name, moon_picture still gives a font index, which font 0 renders as '-'.
    EXPECT_EQ(moon_font_char(0, moon_picture("", 50).font_index), '-');
}

TEST(MoonPhaseEnding, WordsOfTheEightNames) {
    // p1 and p2 are the name's two words; p3 is the whole name for New and Full Moon, "First Qtr"
    // or "Last Qtr" for the quarters, and the first word otherwise.
    const struct { const char* name; const char* p1; const char* p2; const char* p3; } cases[] = {
        {"New Moon", "New", "Moon", "New Moon"},
        {"Waxing Crescent", "Waxing", "Crescent", "Waxing"},
        {"First Quarter", "First", "Quarter", "First Qtr"},
        {"Waxing Gibbous", "Waxing", "Gibbous", "Waxing"},
        {"Full Moon", "Full", "Moon", "Full Moon"},
        {"Waning Gibbous", "Waning", "Gibbous", "Waning"},
        {"Last Quarter", "Last", "Quarter", "Last Qtr"},
        {"Waning Crescent", "Waning", "Crescent", "Waning"},
    };
    for (const auto& c : cases) {
        std::string out;
        // The expected text has three lines in the order p1, p2, p3, each value quoted and each
        // line ended by a newline.
        moonWords(out, c.name);
        EXPECT_EQ(out, std::string("moonp1=\"") + c.p1 + "\"\nmoonp2=\"" + c.p2 + "\"\nmoonp3=\"" + c.p3 + "\"\n");
    }
}

TEST(MoonPhaseEnding, SixLines) {
    std::string out;
    // 118.0 with 78 is Waning Gibbous, in band 78..84, so picture 12; with 0 as the last argument
    // the character is font 0's 'k'.
    moon_phase_ending(out, 118.0, LUNATION, 78, 0);
    EXPECT_EQ(out,
              "moonphase=\"Waning Gibbous\"\n"
              "moonp1=\"Waning\"\n"
              "moonp2=\"Gibbous\"\n"
              "moonp3=\"Waning\"\n"
              "moonImage=\"12\"\n"
              "moonfontchar=\"k\"\n");
    // Cleared so the second comparison sees only the second call's lines; that call gives New
    // Moon, whose character is '1' in both fonts.
    out.clear();
    moon_phase_ending(out, 101.0, LUNATION, 0, 1);
    EXPECT_EQ(out,
              "moonphase=\"New Moon\"\n"
              "moonp1=\"New\"\n"
              "moonp2=\"Moon\"\n"
              "moonp3=\"New Moon\"\n"
              "moonImage=\"30\"\n"
              "moonfontchar=\"1\"\n");
}

}  // namespace
