// The recognisers of report_groups, one table per group, on tokens of real
// reports (data/metar/) where the corpus or the hold-out has one; and the
// conversions of the wind's units.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dcdmetar.hpp"
#include "metar_tokens.hpp"
#include "report_groups.hpp"

namespace {

// Short name for UNSET_SHORT so the tables stay narrow; in the int columns below it marks a field
// that must stay unset, and it is compared after the int16 value widens to int.
constexpr std::int16_t US = UNSET_SHORT;

// ---- Wind ------------------------------------------------------------------------

struct WindCase {
    const char* token;
    // Whether wind_group is expected to accept the token; the fields after it are checked either
    // way.
    bool want;
    SpeedUnit unit;
    // variable is 1 for a VRB wind and 0 otherwise; direction, speed and gust hold US where the
    // token gives none.
    int variable, direction, speed, gust;
};

// Every refused row expects the fields of a freshly made Wind (unit None, variable 0, the rest
// unset), so a recogniser that fails partway must leave nothing behind. The accepted rows cover
// two- and three-digit speeds, gusts of either width, VRB, the three units, and slashes in place
// of the direction or of everything. "VRB100G35MPS" is refused although "VRB100G135MPS" is taken,
// and "27005G5MPS" shows a one-digit gust is refused.
const WindCase WIND_CASES[] = {
    {"27005MPS", true, SpeedUnit::MetresPerSecond, 0, 270, 5, US},      // UKLL
    {"VRB01MPS", true, SpeedUnit::MetresPerSecond, 1, US, 1, US},
    {"18006G09MPS", true, SpeedUnit::MetresPerSecond, 0, 180, 6, 9},
    {"00000MPS", true, SpeedUnit::MetresPerSecond, 0, 0, 0, US},
    {"22015G25KT", true, SpeedUnit::Knots, 0, 220, 15, 25},
    {"VRB15G25KT", true, SpeedUnit::Knots, 1, US, 15, 25},
    {"180100G120KMH", true, SpeedUnit::KilometresPerHour, 0, 180, 100, 120},
    {"VRB100G135MPS", true, SpeedUnit::MetresPerSecond, 1, US, 100, 135},
    {"VRB10G120KMH", true, SpeedUnit::KilometresPerHour, 1, US, 10, 120},
    {"/////KT", true, SpeedUnit::Knots, 0, US, US, US},                 // not observed
    {"///02KT", true, SpeedUnit::Knots, 0, US, 2, US},                  // ETNT: no direction
    {"VRB100G35MPS", false, SpeedUnit::None, 0, US, US, US},             // not a form of VRB
    {"VRB5MPS", false, SpeedUnit::None, 0, US, US, US},
    {"2701MPS", false, SpeedUnit::None, 0, US, US, US},
    {"27005G5MPS", false, SpeedUnit::None, 0, US, US, US},
    {"27005MPSX", false, SpeedUnit::None, 0, US, US, US},
    {"27005MS", false, SpeedUnit::None, 0, US, US, US},
    {"E00000KT", false, SpeedUnit::None, 0, US, US, US},
    {"VRB//KT", false, SpeedUnit::None, 0, US, US, US},
};

// The groups a report's decoder refuses for their values: a wind, layer or
// runway visual range outside its range; others pass whatever they hold.
TEST(WithinRanges, WindLayerAndRunwayVisualRange) {
    // Each row pairs a token with the verdict within_ranges must give. The pairs bracket each
    // limit: gusts of 128 against 135 m/s and 463 against 464 km/h, a range of 6000 against 6500
    // ft, a three-digit layer height against four digits. "Q1013" and "28/222" pass because their
    // groups are not range-checked.
    const struct {
        const char* token;
        bool want;
    } cases[] = {
        {"36025G250KT", true}, {"36100KT", false}, {"41085KT", false}, {"230930KT", false},
        {"31504KT", false},  // not in tens of degrees
        {"VRB100G128MPS", true}, {"VRB100G135MPS", false}, {"180100G463KMH", true}, {"180100G464KMH", false},
        {"/////KT", true}, {"SCT999", true}, {"SCT10000", false}, {"BKN10024/16", false}, {"FEW0012", false},
        {"BKN030CB", true}, {"R28L/6000FT", true}, {"R28L/6500FT", false}, {"R08/P2000U", true},
        {"R08/3700", false}, {"R08/////", true}, {"Q1013", true}, {"28/222", true},
    };
    // The token is streamed after the check so that a failing row names itself.
    for (const auto& c : cases) EXPECT_EQ(within_ranges(c.token), c.want) << c.token;
}

// Runs every WIND_CASES row through a fresh Wind, checks the verdict and all five fields, then
// checks the all-slash wind and a null token apart from the table.
TEST(WindGroup, EveryUnitInEveryShape) {
    for (const auto& c : WIND_CASES) {
        // SCOPED_TRACE tags every failure inside the loop with the row's token; without it the
        // EXPECTs below would not say which row failed.
        SCOPED_TRACE(c.token);
        // A new Wind each row, so the unset expectations of refused rows test wind_group itself
        // and not what the previous row left.
        Wind w;
        EXPECT_EQ(wind_group(c.token, w), c.want);
        EXPECT_EQ(w.unit, c.unit);
        EXPECT_EQ(w.variable, c.variable);
        EXPECT_EQ(w.direction_deg, c.direction);
        EXPECT_EQ(w.speed, c.speed);
        EXPECT_EQ(w.gust, c.gust);
    }
    Wind missing;
    ASSERT_TRUE(wind_group("/////KT", missing));
    // "/////KT" is accepted yet reports missing(), so accepting a token and having a value are
    // separate things.
    EXPECT_TRUE(missing.missing());
    // A null token is refused; the fields are not checked after this call, so only the verdict is
    // pinned down.
    EXPECT_FALSE(wind_group(nullptr, missing));
}

// Speeds are converted from the unit the report used: m/s and km/h to knots and mph, whole knots
// rounded to the nearest.
TEST(WindGroup, KnotsAndMilesPerHourFromTheReportedUnit) {
    // 5 m/s is 9.71922 kt (10 whole knots) and 11.18468 mph.
    EXPECT_DOUBLE_EQ(speed_knots(5, SpeedUnit::MetresPerSecond), 5 * 1.943844);
    // 9.71922 kt gives 10, not the truncated 9, which is what shows whole_knots rounds rather than
    // cuts.
    EXPECT_EQ(whole_knots(5, SpeedUnit::MetresPerSecond), 10);
    EXPECT_DOUBLE_EQ(speed_mph(5, SpeedUnit::MetresPerSecond), 5 * 2.236936);
    // 100 km/h is 53.9957 kt (54) and 62.1371 mph.
    EXPECT_EQ(whole_knots(100, SpeedUnit::KilometresPerHour), 54);
    // The expected value is built from the same factor, so EXPECT_DOUBLE_EQ only allows the few
    // ULPs of rounding between the two products.
    EXPECT_DOUBLE_EQ(speed_mph(100, SpeedUnit::KilometresPerHour), 100 * 0.621371);
    // Rounded to the nearest: 1 m/s is 1.94 kt (2), 3 m/s 5.83 kt (6), 9
    // km/h 4.86 kt (5), 1 km/h 0.54 kt (1).
    EXPECT_EQ(whole_knots(1, SpeedUnit::MetresPerSecond), 2);
    // 5.83 rounds up to 6 and 4.86 to 5; a truncating conversion would give 5 and 4 and fail both.
    EXPECT_EQ(whole_knots(3, SpeedUnit::MetresPerSecond), 6);
    EXPECT_EQ(whole_knots(9, SpeedUnit::KilometresPerHour), 5);
    // 0.54 kt rounds to 1, so a one-unit km/h speed does not become zero knots.
    EXPECT_EQ(whole_knots(1, SpeedUnit::KilometresPerHour), 1);
    // Knots stay as they are, and go to miles per hour as kt2mi does.
    EXPECT_EQ(whole_knots(17, SpeedUnit::Knots), 17);
    // kt2mi takes and returns float, so the expected value passes through float before widening;
    // speed_mph for knots has to agree with that within EXPECT_DOUBLE_EQ's tolerance.
    EXPECT_DOUBLE_EQ(speed_mph(10, SpeedUnit::Knots), static_cast<double>(kt2mi(10.0f)));
}

// ---- Visibility ------------------------------------------------------------------

struct VisibilityCase {
    const char* token;
    // The second token of a two-token visibility such as "1" "1/2SM", or nullptr when the case has
    // one token.
    const char* next;
    // On success the number of tokens visibility_group must report having taken: 1 or 2.
    int used;  // 0: rejected
    DistanceUnit unit;
    float value;
    Bound bound;
    // 1 when the token carries the NDV suffix, 0 otherwise.
    int ndv;
    // The compass point the token names, as COMPASS_POINTS spells it, or "" when it names none.
    const char* direction;
};

// Expected value of a refused or all-slash visibility; compared exactly with EXPECT_EQ.
constexpr float UF = UNSET_FLOAT;

// Refused rows expect unit None and an unset value, so a refused token leaves the Visibility as
// made. They cover a four-digit value off the scale checked further down (4310), a stray suffix, a
// zero denominator, a whole number followed by an improper fraction or by a non-fraction, and a
// wind-like token. Two-token rows add the parts: "2" "5/16SM" is 2 + 0.3125 = 2.3125.
const VisibilityCase VISIBILITY_CASES[] = {
    {"4300", nullptr, 1, DistanceUnit::Metres, 4300.0f, Bound::None, 0, ""},   // ESNX
    {"0000", nullptr, 1, DistanceUnit::Metres, 0.0f, Bound::None, 0, ""},      // LIRX
    {"9999", nullptr, 1, DistanceUnit::Metres, 9999.0f, Bound::AtLeast, 0, ""},
    {"0550NDV", nullptr, 1, DistanceUnit::Metres, 550.0f, Bound::None, 1, ""},
    {"9999NDV", nullptr, 1, DistanceUnit::Metres, 9999.0f, Bound::AtLeast, 1, ""},
    {"4500SE", nullptr, 1, DistanceUnit::Metres, 4500.0f, Bound::None, 0, "SE"},  // ENHD
    {"0350E", nullptr, 1, DistanceUnit::Metres, 350.0f, Bound::None, 0, "E"},     // EDAH
    {"P6000", nullptr, 1, DistanceUnit::Metres, 6000.0f, Bound::MoreThan, 0, ""}, // ULOO
    {"M0400", nullptr, 1, DistanceUnit::Metres, 400.0f, Bound::LessThan, 0, ""},  // KQEQ
    {"////", nullptr, 1, DistanceUnit::Metres, UF, Bound::None, 0, ""},           // YCNM
    {"////SM", nullptr, 1, DistanceUnit::StatuteMiles, UF, Bound::None, 0, ""},   // CPIN
    {"30KM", nullptr, 1, DistanceUnit::Kilometres, 30.0f, Bound::None, 0, ""},    // LOXZ
    {"10SM", nullptr, 1, DistanceUnit::StatuteMiles, 10.0f, Bound::None, 0, ""},
    {"M1/4SM", nullptr, 1, DistanceUnit::StatuteMiles, 0.25f, Bound::LessThan, 0, ""},
    {"<1/4SM", nullptr, 1, DistanceUnit::StatuteMiles, 0.25f, Bound::LessThan, 0, ""},
    {"P6SM", nullptr, 1, DistanceUnit::StatuteMiles, 6.0f, Bound::MoreThan, 0, ""},
    {"5/8SM", nullptr, 1, DistanceUnit::StatuteMiles, 0.625f, Bound::None, 0, ""},
    {"1", "1/2SM", 2, DistanceUnit::StatuteMiles, 1.5f, Bound::None, 0, ""},     // KLUD
    {"2", "5/16SM", 2, DistanceUnit::StatuteMiles, 2.3125f, Bound::None, 0, ""},
    {"4310", nullptr, 0, DistanceUnit::None, UF, Bound::None, 0, ""},
    {"9000X", nullptr, 0, DistanceUnit::None, UF, Bound::None, 0, ""},
    {"1/0SM", nullptr, 0, DistanceUnit::None, UF, Bound::None, 0, ""},
    {"1", "3/2SM", 0, DistanceUnit::None, UF, Bound::None, 0, ""},
    {"1", "RMK", 0, DistanceUnit::None, UF, Bound::None, 0, ""},
    {"2302010KT", nullptr, 0, DistanceUnit::None, UF, Bound::None, 0, ""},
};

TEST(VisibilityGroup, ValuesUnitsAndQualifiers) {
    for (const auto& c : VISIBILITY_CASES) {
        // The trace shows both tokens when the case has two, so a failure names the whole pair.
        SCOPED_TRACE(std::string(c.token) + (c.next ? std::string(" ") + c.next : std::string()));
        // The list holds one or two tokens; visibility_group reads it from the start and reports
        // in used how many it took.
        TokenListCopy tokens = c.next ? TokenListCopy{c.token, c.next} : TokenListCopy{c.token};
        Visibility v;
        int used = 0;
        // The verdict is compared with used > 0 from the table; used itself is compared only on
        // success, since its value after a refusal is not specified here.
        EXPECT_EQ(visibility_group(tokens.data(), v, used), c.used > 0);
        if (c.used > 0) {
            EXPECT_EQ(used, c.used);
        }
        EXPECT_EQ(v.unit, c.unit);
        // Every expected value is exactly representable in float (5/8 is 0.625, 2 5/16 is 2.3125),
        // so exact comparison is sound.
        EXPECT_EQ(v.value, c.value);  // exact: 5/8 is 0.625
        EXPECT_EQ(v.bound, c.bound);
        EXPECT_EQ(v.ndv, c.ndv);
        // direction 0 means none; otherwise it is a 1-based index into COMPASS_POINTS, so "4500SE"
        // must give the index whose entry is "SE".
        EXPECT_STREQ(v.direction == 0 ? "" : COMPASS_POINTS[v.direction - 1], c.direction);
    }
}

TEST(VisibilityGroup, InternationalScaleWithTheOlderOne) {
    int taken = 0;
    // Every value from 0 to 9999 is checked against the union of the two scales, so a value on
    // neither, such as 4310, must be refused by on_visibility_scale.
    for (int v = 0; v <= 9999; ++v) {
        // The bands meet at 800 and 5000; because the conditions are joined with ||, those values
        // count once.
        const bool international = (v <= 800 && v % 50 == 0) || (v >= 800 && v <= 5000 && v % 100 == 0) ||
                                   (v >= 5000 && v <= 9000 && v % 1000 == 0) || v == 9999;
        // Most of the older scale lies on the international one already; only its 500-steps from
        // 5500 to 9500 add values, which the count below relies on.
        const bool older = (v >= 50 && v <= 500 && v % 50 == 0) || (v >= 500 && v <= 3000 && v % 100 == 0) ||
                           (v >= 3000 && v <= 9999 && v % 500 == 0);
        ASSERT_EQ(on_visibility_scale(v), international || older) << v;
        // ASSERT_EQ above stops at the first mismatch, so this count is reached only when every
        // value agreed.
        taken += on_visibility_scale(v) ? 1 : 0;
    }
    // 17 values to 800, 42 more to 5000, 4 to 9000, 9999, and from the
    // older scale 5500, 6500, 7500, 8500, 9500.
    EXPECT_EQ(taken, 17 + 42 + 4 + 1 + 5);
}

// ---- Weather ---------------------------------------------------------------------

struct WeatherCase {
    const char* token;
    bool recent;
    bool want;
    // weather_code must reproduce the token exactly for accepted rows.
    const char* code;  // as weather_code writes it back
    // '-' or '+' as given, '\0' when the token has no intensity sign.
    char intensity;
    // 1 when the token starts with VC, 0 otherwise.
    int vicinity;
    const char* descriptor;
    // Each phenomenon is two characters, so "RASN" is RA then SN.
    const char* phenomena;  // run together
};

// Recent rows pass recent = true. "RERA" with recent false is refused, and "-RERA" is refused even
// as recent, so an intensity sign before RE is not taken. Three phenomena ("RASNGS") are accepted
// and five refused; lone VC or + and NSW or NSC are refused.
const WeatherCase WEATHER_CASES[] = {
    {"-SHRASN", false, true, "-SHRASN", '-', 0, "SH", "RASN"},  // ENTC: one group
    {"SHRASNGS", false, true, "SHRASNGS", '\0', 0, "SH", "RASNGS"},
    {"TSRAGR", false, true, "TSRAGR", '\0', 0, "TS", "RAGR"},
    {"UP", false, true, "UP", '\0', 0, "", "UP"},
    {"-UP", false, true, "-UP", '-', 0, "", "UP"},
    {"//", false, true, "//", '\0', 0, "", "//"},
    {"VCSH", false, true, "VCSH", '\0', 1, "SH", ""},
    {"VCFZFG", false, true, "VCFZFG", '\0', 1, "FZ", "FG"},
    {"+TSRA", false, true, "+TSRA", '+', 0, "TS", "RA"},
    {"BCFG", false, true, "BCFG", '\0', 0, "BC", "FG"},
    {"-RADZ", false, true, "-RADZ", '-', 0, "", "RADZ"},
    {"RERA", true, true, "RERA", '\0', 0, "", "RA"},
    {"RESHRA", true, true, "RESHRA", '\0', 0, "SH", "RA"},
    {"RETSRA", true, true, "RETSRA", '\0', 0, "TS", "RA"},
    {"REUP", true, true, "REUP", '\0', 0, "", "UP"},           // ENBR
    {"RE//", true, true, "RE//", '\0', 0, "", "//"},           // EHJR
    {"RERA", false, false, "", '\0', 0, "", ""},               // recent only as such
    {"-RERA", true, false, "", '\0', 0, "", ""},
    {"NSW", false, false, "", '\0', 0, "", ""},
    {"NSC", false, false, "", '\0', 0, "", ""},
    {"VC", false, false, "", '\0', 0, "", ""},
    {"+", false, false, "", '\0', 0, "", ""},
    {"RAXX", false, false, "", '\0', 0, "", ""},
    {"RASNDZGRPL", false, false, "", '\0', 0, "", ""},         // five phenomena
};

TEST(WeatherGroup, OneGroupATokenWithItsParts) {
    for (const auto& c : WEATHER_CASES) {
        SCOPED_TRACE(std::string(c.token) + (c.recent ? " (recent)" : ""));
        WeatherGroup g;
        // ASSERT stops the row on a wrong verdict, before the part checks below read a group that
        // was never filled.
        ASSERT_EQ(weather_group(c.token, g, c.recent), c.want);
        if (!c.want) {
            // A refused token must leave the group reporting nothing.
            EXPECT_FALSE(g.reported());
            continue;
        }
        // 16 characters hold every code in the table; the longest is "SHRASNGS" plus its
        // terminator.
        char code[16];
        weather_code(g, code);
        EXPECT_STREQ(code, c.code);
        EXPECT_EQ(g.intensity, c.intensity);
        EXPECT_EQ(g.vicinity, c.vicinity);
        // The descriptor holds two characters with no terminator; an empty first character means
        // none, so the string is built with a length of 2 or 0.
        EXPECT_EQ(std::string(g.descriptor, g.descriptor[0] ? 2 : 0), c.descriptor);
        std::string phenomena;
        // Each of the count phenomena is two unterminated characters, appended in order, so
        // "-SHRASN" yields "RASN".
        for (int i = 0; i < g.count; ++i) phenomena.append(g.phenomena[i], 2);
        EXPECT_EQ(phenomena, c.phenomena);
        // recent is stored as an int flag, 1 for a RE group.
        EXPECT_EQ(g.recent, c.recent ? 1 : 0);
    }
}

// ---- Clouds ----------------------------------------------------------------------

struct CloudCase {
    const char* token;
    bool want;
    const char* cover;
    int height_ft;  // UNSET_INT: none
    const char* cloud_type;
    // The digit a cover is given as, such as 5 in "5SC060", or 0 when the cover is written as
    // letters.
    int oktas;
};

// A digit cover becomes letters: 5 oktas is reported as BKN, 1 and 2 as FEW, and "0CU020" is
// refused. "OVC999" and "2CS300" both give 30000 ft. Slashes stand in for cover, height or type
// independently, giving "///" in that part. Refused: a two-digit height, a cover alone, a
// four-digit VV height and five slashes.
const CloudCase CLOUD_CASES[] = {
    {"NSC", true, "NSC", UNSET_INT, "", 0},
    {"NCD", true, "NCD", UNSET_INT, "", 0},
    {"CLR", true, "CLR", UNSET_INT, "", 0},
    {"SKC", true, "SKC", UNSET_INT, "", 0},
    {"BKN013CB", true, "BKN", 1300, "CB", 0},
    {"SCT025TCU", true, "SCT", 2500, "TCU", 0},
    {"BKN///", true, "BKN", UNSET_INT, "", 0},
    {"BKN004///", true, "BKN", 400, "///", 0},        // ESMV: type not observed
    {"//////", true, "///", UNSET_INT, "", 0},
    {"//////CB", true, "///", UNSET_INT, "CB", 0},
    {"/////////", true, "///", UNSET_INT, "///", 0},
    {"///004///", true, "///", 400, "///", 0},
    {"///TCU", true, "///", UNSET_INT, "TCU", 0},
    {"VV002", true, "VV", 200, "", 0},
    {"VV///", true, "VV", UNSET_INT, "", 0},          // LIRX
    {"OVC999", true, "OVC", 30000, "", 0},
    {"5SC060", true, "BKN", 6000, "SC", 5},           // RJCC
    {"1AC090", true, "FEW", 9000, "AC", 1},           // MNCH
    {"2CS300", true, "FEW", 30000, "CS", 2},
    {"BKN09", false, "", UNSET_INT, "", 0},
    {"OVC", false, "", UNSET_INT, "", 0},
    {"VV0020", false, "", UNSET_INT, "", 0},
    {"0CU020", false, "", UNSET_INT, "", 0},
    {"/////", false, "", UNSET_INT, "", 0},
};

TEST(CloudLayer, CoverHeightAndCloudType) {
    for (const auto& c : CLOUD_CASES) {
        SCOPED_TRACE(c.token);
        CloudLayer layer;
        // ASSERT so a wrong verdict stops the row before the fields are read.
        ASSERT_EQ(cloud_layer(c.token, layer), c.want);
        // cover holds at most three characters and need not be terminated, so strnlen bounds the
        // read at 3: "VV" gives two, "BKN" three.
        EXPECT_EQ(std::string(layer.cover, strnlen(layer.cover, 3)), c.cover);
        // Height goes through layer_height_ft: "BKN013CB" is 13 hundreds, so 1300 ft; UNSET_INT
        // when no height is given.
        EXPECT_EQ(layer_height_ft(layer), c.height_ft);
        // cloud_type is read the same bounded way; "///" means the type was not observed.
        EXPECT_EQ(std::string(layer.cloud_type, strnlen(layer.cloud_type, 3)), c.cloud_type);
        EXPECT_EQ(layer.oktas, c.oktas);
    }
}

// ---- Runway visual range ---------------------------------------------------------

struct RangeCase {
    const char* token;
    bool want;
    const char* runway;
    // feet is 1 when the token has FT and 0 when the values are metres.
    int value, max_value, feet;
    // max_bound qualifies the upper value of a "V" range, as P does in "0800VP2000D".
    Bound bound, max_bound;
    Tendency tendency;
};

// "R28/0550V1100U" is a range from 550 to 1100 rising; "R02/2800V5500FT/N" has feet and a slash
// before the tendency; "R04RR/900FT" has a three-digit value and a two-letter suffix. Refused: a
// two-digit value, the runway-state shapes "R24/290050" and "R25/CLRD60", an unknown tendency
// letter, and "RWY30".
const RangeCase RANGE_CASES[] = {
    {"R11/0350D", true, "11", 350, US, 0, Bound::None, Bound::None, Tendency::Down},
    {"R16/P2000N", true, "16", 2000, US, 0, Bound::MoreThan, Bound::None, Tendency::NoChange},
    {"R23L/1000U", true, "23L", 1000, US, 0, Bound::None, Bound::None, Tendency::Up},
    {"R28/0550V1100U", true, "28", 550, 1100, 0, Bound::None, Bound::None, Tendency::Up},
    {"R01/0800VP2000D", true, "01", 800, 2000, 0, Bound::None, Bound::MoreThan, Tendency::Down},
    {"R12/1000", true, "12", 1000, US, 0, Bound::None, Bound::None, Tendency::None},
    {"R15/////", true, "15", US, US, 0, Bound::None, Bound::None, Tendency::None},
    {"R02/2800V5500FT/N", true, "02", 2800, 5500, 1, Bound::None, Bound::None, Tendency::NoChange},
    {"R06/6000FT/N", true, "06", 6000, US, 1, Bound::None, Bound::None, Tendency::NoChange},
    {"R22L/2700FT", true, "22L", 2700, US, 1, Bound::None, Bound::None, Tendency::None},
    {"R04RR/900FT", true, "04RR", 900, US, 1, Bound::None, Bound::None, Tendency::None},
    {"R18/M0050", true, "18", 50, US, 0, Bound::LessThan, Bound::None, Tendency::None},
    {"R01/70D", false, "", US, US, 0, Bound::None, Bound::None, Tendency::None},
    {"R24/290050", false, "", US, US, 0, Bound::None, Bound::None, Tendency::None},
    {"R25/CLRD60", false, "", US, US, 0, Bound::None, Bound::None, Tendency::None},
    {"R11/0350X", false, "", US, US, 0, Bound::None, Bound::None, Tendency::None},
    {"RWY30", false, "", US, US, 0, Bound::None, Bound::None, Tendency::None},
};

TEST(RunwayVisualRange, MetresAndFeetWithTendency) {
    for (const auto& c : RANGE_CASES) {
        SCOPED_TRACE(c.token);
        RunwayVisualRange r;
        ASSERT_EQ(runway_visual_range(c.token, r), c.want);
        // runway is compared as a terminated string, "" after a refusal.
        EXPECT_STREQ(r.runway, c.runway);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.max_value, c.max_value);
        EXPECT_EQ(r.feet, c.feet);
        EXPECT_EQ(r.bound, c.bound);
        EXPECT_EQ(r.max_bound, c.max_bound);
        EXPECT_EQ(r.tendency, c.tendency);
    }
}

// ---- Runway state ----------------------------------------------------------------

struct StateCase {
    const char* token;
    bool want;
    const char* runway;
    // deposit, extent, depth and braking hold NR where the token has slashes; cleared and
    // snow_closed are flags.
    int deposit, extent, depth, braking, cleared, snow_closed;
};

constexpr int NR = 255;  // a code not reported ("/")

// "R20/290250" splits into deposit 2, extent 9, depth 02 and braking 50; the older form "18290040"
// has runway 18 then the same six digits. CLRD sets cleared, leaves the first three NR and keeps
// the braking after it. SNOCLO sets snow_closed with or without a runway. Refused: a runway visual
// range, too few digits in either form.
const StateCase STATE_CASES[] = {
    {"R20/290250", true, "20", 2, 9, 2, 50, 0, 0},           // UWLW
    {"R14R/290042", true, "14R", 2, 9, 0, 42, 0, 0},
    {"R14/01//70", true, "14", 0, 1, NR, 70, 0, 0},
    {"R12/0///70", true, "12", 0, NR, NR, 70, 0, 0},
    {"R24///////", true, "24", NR, NR, NR, NR, 0, 0},
    {"R///////", true, "", NR, NR, NR, NR, 0, 0},
    {"R25/CLRD60", true, "25", NR, NR, NR, 60, 1, 0},        // UNOO
    {"R09/CLRD//", true, "09", NR, NR, NR, NR, 1, 0},
    {"18290040", true, "18", 2, 9, 0, 40, 0, 0},             // the older form
    {"080///60", true, "08", 0, NR, NR, 60, 0, 0},
    {"3609//70", true, "36", 0, 9, NR, 70, 0, 0},
    {"02CLRD60", true, "02", NR, NR, NR, 60, 1, 0},
    {"R88/SNOCLO", true, "88", NR, NR, NR, NR, 0, 1},
    {"SNOCLO", true, "", NR, NR, NR, NR, 0, 1},
    {"R01/70D", false, "", NR, NR, NR, NR, 0, 0},
    {"R24/29005", false, "", NR, NR, NR, NR, 0, 0},
    {"1829004", false, "", NR, NR, NR, NR, 0, 0},
    {"R11/0350D", false, "", NR, NR, NR, NR, 0, 0},
};

TEST(RunwayState, SixAndEightCharacterForms) {
    for (const auto& c : STATE_CASES) {
        SCOPED_TRACE(c.token);
        RunwayState s;
        ASSERT_EQ(runway_state(c.token, s), c.want);
        // reported() agrees with the verdict, so a refused token leaves the state unreported.
        EXPECT_EQ(s.reported(), c.want);
        EXPECT_STREQ(s.runway, c.runway);
        EXPECT_EQ(s.deposit, c.deposit);
        EXPECT_EQ(s.extent, c.extent);
        EXPECT_EQ(s.depth, c.depth);
        EXPECT_EQ(s.braking, c.braking);
        EXPECT_EQ(s.cleared, c.cleared);
        EXPECT_EQ(s.snow_closed, c.snow_closed);
    }
    // Depth codes up to 90 are millimetres as written; 92 and 98 map to 100 and 400 mm, and 99 and
    // the not-reported 255 give -1.
    EXPECT_EQ(runway_depth_mm(2), 2);
    EXPECT_EQ(runway_depth_mm(90), 90);
    EXPECT_EQ(runway_depth_mm(92), 100);
    EXPECT_EQ(runway_depth_mm(98), 400);
    EXPECT_EQ(runway_depth_mm(99), -1);
    EXPECT_EQ(runway_depth_mm(255), -1);
}

// ---- Wind shear, sea state, colour state ------------------------------------------

TEST(WindShear, RunwayOrAllRunways) {
    struct Case {
        std::initializer_list<const char*> tokens;
        // Tokens the group takes, counting WS itself; 0 means refused.
        int used;  // 0: rejected
        const char* runway;
        int all;
    };
    // "WS R24" takes 2 and leaves the NOSIG that follows; "WS ALL RWY" takes 3, sets all and
    // leaves the runway empty; a TKOF or LDG word also counts, giving 3. Refused: ALL without RWY,
    // IN APCH, WS alone, a one-digit runway and a runway with a trailing letter.
    const Case cases[] = {
        {{"WS", "R24"}, 2, "24", 0},           // LSGC
        {{"WS", "R05R", "NOSIG"}, 2, "05R", 0},  // RCTP
        {{"WS", "RWY21"}, 2, "21", 0},         // UWKE
        {{"WS", "ALL", "RWY"}, 3, "", 1},      // LEST
        {{"WS", "TKOF", "RWY24L"}, 3, "24L", 0},
        {{"WS", "LDG", "R24"}, 3, "24", 0},
        {{"WS", "ALL"}, 0, "", 0},
        {{"WS", "IN", "APCH"}, 0, "", 0},
        {{"WS"}, 0, "", 0},
        {{"WS", "R2"}, 0, "", 0},
        {{"WS", "R24X"}, 0, "", 0},
    };
    for (const Case& c : cases) {
        TokenListCopy tokens(c.tokens);
        // tokens[1] is checked for null because the {"WS"} row has one token only.
        SCOPED_TRACE(std::string(tokens[0]) + " " + (tokens[1] ? tokens[1] : ""));
        WindShear w;
        int used = 0;
        // ASSERT stops the row on a wrong verdict; used is checked only when the group was taken.
        ASSERT_EQ(wind_shear(tokens.data(), w, used), c.used > 0);
        if (c.used > 0) {
            EXPECT_EQ(used, c.used);
        }
        EXPECT_STREQ(w.runway, c.runway);
        EXPECT_EQ(w.all, c.all);
    }
}

TEST(SeaState, TemperatureAndStateOrWaveHeight) {
    struct Case {
        const char* token;
        bool want;
        // height_given is 1 for the H form even when its height is slashes, as in "W11/H///".
        int temperature, state, height_dm, height_given;
    };
    // The S form gives a state and no height; the H form gives a height and state 255. "WM01" is
    // -1 degree. Refused rows expect temperature unset and state 255, the untouched defaults: a
    // two-digit state, an unknown letter, a one-digit temperature and "WS".
    const Case cases[] = {
        {"W13/S4", true, 13, 4, US, 0},     // ENLE
        {"W///S3", true, US, 3, US, 0},
        {"W09/S/", true, 9, 255, US, 0},
        {"W17/H8", true, 17, 255, 8, 1},     // EHSA
        {"W07/H26", true, 7, 255, 26, 1},
        {"WM01/S2", true, -1, 2, US, 0},
        {"W11/H///", true, 11, 255, US, 1},
        {"W13/S45", false, US, 255, US, 0},
        {"W13/X4", false, US, 255, US, 0},
        {"W1/S4", false, US, 255, US, 0},
        {"WS", false, US, 255, US, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        SeaState s;
        ASSERT_EQ(sea_state(c.token, s), c.want);
        EXPECT_EQ(s.temperature_c, c.temperature);
        EXPECT_EQ(s.state, c.state);
        EXPECT_EQ(s.wave_height_dm, c.height_dm);
        EXPECT_EQ(s.height_given, c.height_given);
    }
}

TEST(ColourState, CodesWithBlack) {
    struct Case {
        const char* token;
        bool want;
        const char* code;
        int black;
    };
    // A BLACK prefix sets black and leaves the colour code without it; a trailing +, / or digit
    // stays part of the code. "BLACK" alone, "BLUE" and "RE" are refused.
    const Case cases[] = {
        {"BLU", true, "BLU", 0}, {"BLU+", true, "BLU+", 0}, {"BLU/", true, "BLU/", 0},
        {"WHT", true, "WHT", 0}, {"GRN", true, "GRN", 0},   {"YLO", true, "YLO", 0},
        {"YLO2", true, "YLO2", 0}, {"AMB", true, "AMB", 0}, {"RED", true, "RED", 0},
        {"BLACKBLU", true, "BLU", 1}, {"BLACKGRN", true, "GRN", 1},
        {"BLACK", false, "", 0}, {"BLUE", false, "", 0}, {"RE", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        ColourState s;
        ASSERT_EQ(colour_state(c.token, s), c.want);
        // code is "" after a refusal.
        EXPECT_STREQ(s.code, c.code);
        EXPECT_EQ(s.black, c.black);
    }
}

// ---- Pressure, temperature, rainfall, places -------------------------------------------

TEST(BesideGroups, StationPressureTemperatureRainfallPlaces) {
    // q and used are reused across the calls below; each check reads only the fields its call is
    // expected to set.
    StationPressure q;
    int used = 0;
    // QFE and its value written as two tokens: used is 2, and 774.6 hPa becomes 7746 tenths.
    TokenListCopy guatemala{"QFE", "774.6"};  // MGQZ: hectopascals
    ASSERT_TRUE(station_pressure(guatemala.data(), q, used));
    EXPECT_EQ(used, 2);
    EXPECT_EQ(q.hpa_tenths, 7746);
    // One token, so used is 1; the slash stands where a decimal point would be, giving 987.9 hPa
    // as 9879 tenths.
    TokenListCopy slash{"QFE987/9"};          // MGZA: the "/" a decimal point
    ASSERT_TRUE(station_pressure(slash.data(), q, used));
    EXPECT_EQ(used, 1);
    EXPECT_EQ(q.hpa_tenths, 9879);
    // mmHg before the slash and whole hPa after it: 1011 hPa becomes 10110 tenths.
    TokenListCopy both{"QFE758/1011"};
    ASSERT_TRUE(station_pressure(both.data(), q, used));
    EXPECT_EQ(q.mmhg, 758);
    EXPECT_EQ(q.hpa_tenths, 10110);
    // A separate value with no decimal point is refused.
    TokenListCopy bad{"QFE", "7746"};
    EXPECT_FALSE(station_pressure(bad.data(), q, used));

    TemperaturePair t;
    // Only the temperature is given; the dewpoint slashes leave dewpoint_given at 0.
    ASSERT_TRUE(temperature_pair("27///", t));  // DAAT
    EXPECT_EQ(t.temperature_given, 1);
    EXPECT_EQ(t.temperature_c, 27);
    EXPECT_EQ(t.dewpoint_given, 0);
    // Each form of missing is accepted as a temperature group but reports no temperature,
    // including "///12" where the second part has digits.
    for (const char* missing : {"XX/XX", "MM/MM", "/////", "///12"}) {
        SCOPED_TRACE(missing);
        TemperaturePair m;
        ASSERT_TRUE(temperature_pair(missing, m));
        EXPECT_EQ(m.temperature_given, 0);
    }
    // M marks a negative value: M05 is -5.
    ASSERT_TRUE(temperature_pair("M05/M07", t));
    EXPECT_EQ(t.temperature_c, -5);
    EXPECT_EQ(t.dewpoint_c, -7);
    // A runway visual range and a fraction also contain a slash but are refused.
    EXPECT_FALSE(temperature_pair("R24/1200", t));
    EXPECT_FALSE(temperature_pair("1/2SM", t));

    Rainfall rain;
    // 00.0 mm in the last ten minutes and 000.4 mm since 0900, kept as 0 and 4 tenths.
    ASSERT_TRUE(rainfall("RF00.0/000.4", rain));  // YMLT
    EXPECT_EQ(rain.last_10_min_tenths_mm, 0);
    EXPECT_EQ(rain.since_0900_tenths_mm, 4);
    // A second value without its decimal point is refused.
    EXPECT_FALSE(rainfall("RF00.0/000", rain));

    PlaceWind w;
    // A place then a plain wind: "05" then "01010KT", direction 010 and 10 kt.
    ASSERT_TRUE(place_wind("0501010KT", w));  // LPMA: runway 05
    EXPECT_EQ(std::string(w.place, 2), "05");
    EXPECT_EQ(w.wind.direction_deg, 10);
    EXPECT_EQ(w.wind.speed, 10);
    ASSERT_TRUE(place_wind("RS01011KT", w));
    EXPECT_EQ(std::string(w.place, 2), "RS");
    // A letter place of one character and a plain wind with no place are both refused, so the
    // place must be two characters.
    EXPECT_FALSE(place_wind("E00000KT", w));
    EXPECT_FALSE(place_wind("27005MPS", w));

    CloudLocation l;
    // NE, E and SE set bits 1, 2 and 3 of directions, making 14.
    ASSERT_TRUE(cloud_location("CB/NE/E/SE", l));
    EXPECT_STREQ(std::string(l.cloud_type, 2).c_str(), "CB");
    EXPECT_EQ(l.directions, (1 << 1) | (1 << 2) | (1 << 3));
    ASSERT_TRUE(cloud_location("TCU/N/W", l));
    // Digits in place of directions and an empty direction after a slash are refused.
    EXPECT_FALSE(cloud_location("CB/4/C", l));
    EXPECT_FALSE(cloud_location("CB/", l));
    EXPECT_FALSE(cloud_location("CB/S/", l));
}

// ---- Conditions and trend -------------------------------------------------------------

TEST(Conditions, EachGroupOnceOrWhileThereIsRoom) {
    // One Conditions takes tokens 0 to 6 in turn; each call gets a pointer into the list, so a
    // recogniser can look at the tokens after its own.
    Conditions c;
    TokenListCopy tokens{"CAVOK", "NSW", "VRB20G50KT", "1000", "+TSRAGR", "BKN015", "SCT050CB",
                         "35010KT", "9999", "1", "1/2SM", "XYZ"};
    int used = 0;
    for (int k = 0; k < 7; ++k) ASSERT_TRUE(conditions_group(tokens.data() + k, c, used)) << tokens[k];
    EXPECT_EQ(c.cavok, 1);
    EXPECT_EQ(c.nsw, 1);
    EXPECT_EQ(c.wind.speed, 20);
    EXPECT_EQ(c.visibility.value, 1000.0f);
    EXPECT_EQ(c.weather_count, 1);
    EXPECT_EQ(c.cloud_count, 2);
    // A second wind or visibility is not taken.
    EXPECT_FALSE(conditions_group(tokens.data() + 7, c, used));
    EXPECT_FALSE(conditions_group(tokens.data() + 8, c, used));
    EXPECT_FALSE(conditions_group(tokens.data() + 11, c, used));
    Conditions miles;
    // "1" then "1/2SM" go to a fresh Conditions, since c already has a visibility: 1 + 0.5 gives
    // 1.5 and used 2.
    ASSERT_TRUE(conditions_group(tokens.data() + 9, miles, used));
    EXPECT_EQ(used, 2);
    EXPECT_EQ(miles.visibility.value, 1.5f);
    // Room for MAX_WEATHER groups and MAX_CLOUDS layers.
    Conditions full;
    TokenListCopy rain{"RA"};
    TokenListCopy layer{"BKN010"};
    // Each "RA" fills one weather slot; once MAX_WEATHER are held the next is refused, and the
    // same holds for MAX_CLOUDS layers.
    for (int k = 0; k < Conditions::MAX_WEATHER; ++k) ASSERT_TRUE(conditions_group(rain.data(), full, used));
    EXPECT_FALSE(conditions_group(rain.data(), full, used));
    for (int k = 0; k < Conditions::MAX_CLOUDS; ++k) ASSERT_TRUE(conditions_group(layer.data(), full, used));
    EXPECT_FALSE(conditions_group(layer.data(), full, used));
}

TEST(Trend, IndicatorsAndTimes) {
    // trend_kind matches the whole token: "NOSIG=" with a trailing sign gives None, and a FM time
    // group is not a kind word here.
    EXPECT_EQ(trend_kind("NOSIG"), TrendKind::Nosig);
    EXPECT_EQ(trend_kind("BECMG"), TrendKind::Becoming);
    EXPECT_EQ(trend_kind("TEMPO"), TrendKind::Temporary);
    EXPECT_EQ(trend_kind("INTER"), TrendKind::Intermittent);
    EXPECT_EQ(trend_kind("FM0100"), TrendKind::None);
    EXPECT_EQ(trend_kind("NOSIG="), TrendKind::None);
    EXPECT_STREQ(trend_code(TrendKind::From), "FM");

    // One period takes FM, TL and AT in turn, each filling its own field.
    TrendPeriod p;
    EXPECT_TRUE(trend_time("FM0100", p));   // LOWW
    EXPECT_TRUE(trend_time("TL0830", p));   // LTAN
    EXPECT_TRUE(trend_time("AT2130", p));   // SEQM
    EXPECT_EQ(p.from, 100);
    EXPECT_EQ(p.until, 830);
    EXPECT_EQ(p.at, 2130);
    // A second FM is refused because from is already set.
    EXPECT_FALSE(trend_time("FM0200", p));  // a time it already has
    TrendPeriod range;
    // The range form sets from and until in one token.
    EXPECT_TRUE(trend_time("0755/0930", range));  // YBBN
    EXPECT_EQ(range.from, 755);
    EXPECT_EQ(range.until, 930);
    TrendPeriod bad;
    // Refused: minute 60, hour 25, a three-digit time, an unknown prefix, a short range end, and a
    // range ending at minute 60.
    for (const char* t : {"FM2460", "FM2500", "TL083", "XX0830", "0755/093", "2401/2460"}) {
        EXPECT_FALSE(trend_time(t, bad)) << t;
    }
}

// ---- Whole reports: the groups beside those of the body's states ------------------------

std::string cover_of(const CloudLayer& l) { return std::string(l.cover, strnlen(l.cover, 3)); }
// Formats a weather group through weather_code into a 16-character buffer, enough for the codes
// these reports hold.
std::string code_of(const WeatherGroup& g) {
    char code[16];
    weather_code(g, code);
    return code;
}
// The unparsed tokens of a decoded text, as written.
std::string unparsed_of(const DecodedReport& r, std::string_view text) {
    // Each unparsed entry is an offset and length into the text as decoded, joined here by single
    // spaces whatever separated them in the text.
    std::string out;
    for (int k = 0; k < r.unparsed.count; ++k) {
        if (!out.empty()) out += ' ';
        out += text.substr(r.unparsed.token[k].offset, r.unparsed.token[k].length);
    }
    return out;
}

// A wind in m/s is kept in its unit in conditions and converted into the knot fields; "31090070"
// is the older runway state form, runway 31 with braking 70.
TEST(BodyBeside, MetresPerSecondWithNosig) {
    const std::string text = "UKLL 052330Z 27005MPS 210V320 9999 BKN033 14/08 Q1016 31090070 NOSIG";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    EXPECT_EQ(r.conditions.wind.direction_deg, 270);
    EXPECT_EQ(r.conditions.wind.speed, 5);
    EXPECT_EQ(r.conditions.wind.unit, SpeedUnit::MetresPerSecond);
    EXPECT_EQ(r.wind_dir, 270);  // the knots fields: 5 m/s is 9.72 kt
    EXPECT_EQ(r.wind_speed, 10);
    // 210V320 gives the lower bound of the varying direction.
    EXPECT_EQ(r.min_wind_dir, 210);
    EXPECT_EQ(r.conditions.visibility.bound, Bound::AtLeast);
    ASSERT_EQ(r.conditions.cloud_count, 1);
    EXPECT_EQ(layer_height_ft(r.conditions.clouds[0]), 3300);
    ASSERT_EQ(r.runway_state_count, 1);
    EXPECT_STREQ(r.runway_states[0].runway, "31");
    EXPECT_EQ(r.runway_states[0].braking, 70);
    ASSERT_EQ(r.trend.count, 1);
    EXPECT_EQ(r.trend.period[0].kind, TrendKind::Nosig);
    // An empty result means every token of the report was taken by some recogniser.
    EXPECT_EQ(unparsed_of(r, text), "");
}

// 4000 is the prevailing visibility and "1200NE" the minimum, which keeps its direction.
TEST(BodyBeside, MinimumVisibilityAndMetricRanges) {
    const std::string text = "ENGM 231050Z 04003KT 010V100 4000 1200NE R19R/P2000N R01R/P2000N R19L/1600N "
                             "R01L/P2000N BR OVC002 02/02 Q1012 NOSIG";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    EXPECT_EQ(r.prevail_vsby_m, 4000.0f);
    EXPECT_EQ(r.minimum_visibility.value, 1200.0f);
    EXPECT_STREQ(COMPASS_POINTS[r.minimum_visibility.direction - 1], "NE");
    EXPECT_STREQ(r.runway_ranges[0].runway, "19R");
    EXPECT_EQ(r.runway_ranges[0].bound, Bound::MoreThan);
    EXPECT_STREQ(r.runway_ranges[2].runway, "19L");
    EXPECT_EQ(r.runway_ranges[2].value, 1600);
    EXPECT_EQ(r.runway_ranges[3].tendency, Tendency::NoChange);
    // The four ranges are kept in the order they appear, so index 2 is the third, "R19L/1600N".
    EXPECT_EQ(r.runway_range_count, 4);
    // The states took none of the ranges (metres): the feet entries stay empty.
    EXPECT_FALSE(is_set(r.rvr[0].runway_designator));
    ASSERT_EQ(r.conditions.weather_count, 1);
    EXPECT_EQ(code_of(r.conditions.weather[0]), "BR");
    EXPECT_EQ(unparsed_of(r, text), "");
}

// FM0900 opens a period with from 900, and TEMPO 0755/0930 opens a second one with the range's
// times; the groups after each belong to that period.
TEST(BodyBeside, TrendPeriodsWithTheirTimesAndGroups) {
    const std::string text = "YBBN 180755Z 23021KT 9000 TSRA FEW008 BKN045CB BKN100 28/19 Q1008 FM0900 35010KT "
                             "9999 -SHRA SCT050 TEMPO 0755/0930 VRB20G50KT 1000 +TSRAGR BKN015 SCT050CB";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    ASSERT_EQ(r.trend.count, 2);
    const TrendPeriod& from = r.trend.period[0];
    EXPECT_EQ(from.kind, TrendKind::From);
    EXPECT_EQ(from.from, 900);
    EXPECT_EQ(from.conditions.wind.direction_deg, 350);
    EXPECT_EQ(from.conditions.visibility.value, 9999.0f);
    ASSERT_EQ(from.conditions.weather_count, 1);
    EXPECT_EQ(code_of(from.conditions.weather[0]), "-SHRA");
    ASSERT_EQ(from.conditions.cloud_count, 1);
    const TrendPeriod& tempo = r.trend.period[1];
    EXPECT_EQ(tempo.kind, TrendKind::Temporary);
    EXPECT_EQ(tempo.from, 755);
    EXPECT_EQ(tempo.until, 930);
    EXPECT_EQ(tempo.conditions.wind.variable, 1);
    EXPECT_EQ(tempo.conditions.wind.gust, 50);
    EXPECT_EQ(code_of(tempo.conditions.weather[0]), "+TSRAGR");
    ASSERT_EQ(tempo.conditions.cloud_count, 2);
    EXPECT_EQ(std::string(tempo.conditions.clouds[1].cloud_type, 2), "CB");
    // The body's own groups are not the trend's.
    ASSERT_EQ(r.conditions.cloud_count, 3);
    EXPECT_EQ(r.conditions.wind.direction_deg, 230);
    EXPECT_EQ(unparsed_of(r, text), "");
}

// Groups of slashes fill visibility, weather, cloud and recent weather as not observed, and
// W07/H26 gives the sea state.
TEST(BodyBeside, GroupsWrittenAsSlashesAndSeaState) {
    const std::string text = "EHJR 272155Z AUTO 19030KT //// // ///////// 09/06 Q0985 RE// W07/H26";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    // "////" leaves the visibility accepted but missing.
    EXPECT_TRUE(r.conditions.visibility.missing());
    ASSERT_EQ(r.conditions.weather_count, 1);
    EXPECT_EQ(code_of(r.conditions.weather[0]), "//");
    ASSERT_EQ(r.conditions.cloud_count, 1);
    // "/////////" is a cover of slashes, as in the cloud table.
    EXPECT_EQ(cover_of(r.conditions.clouds[0]), "///");
    ASSERT_EQ(r.recent_weather_count, 1);
    EXPECT_EQ(code_of(r.recent_weather[0]), "RE//");
    EXPECT_EQ(r.sea.temperature_c, 7);
    EXPECT_EQ(r.sea.wave_height_dm, 26);
    EXPECT_EQ(unparsed_of(r, text), "");
}

TEST(BodyBeside, RecentWeatherWindShearAndColours) {
    // RESHRA is recent weather and WS ALL RWY a wind shear of all runways; TEMPO 3000 SHRA goes to
    // the trend.
    const std::string lest = "LEST 231030Z 23018G36KT 190V280 9000 BKN007 SCT025TCU 14/13 Q1005 RESHRA WS ALL RWY "
                             "TEMPO 3000 SHRA";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(lest.c_str(), r), 0);
    EXPECT_EQ(code_of(r.recent_weather[0]), "RESHRA");
    ASSERT_EQ(r.wind_shear_count, 1);
    EXPECT_EQ(r.wind_shear[0].all, 1);
    ASSERT_EQ(r.trend.count, 1);
    EXPECT_EQ(r.trend.period[0].conditions.visibility.value, 3000.0f);
    EXPECT_EQ(unparsed_of(r, lest), "");

    // BLACKBLU and BLU are two body colours; GRN after TEMPO goes to the trend period's single
    // colour.
    const std::string etha = "ETHA 180720Z 24008KT 9999 BKN030 SCT050 07/04 Q1017 BLACKBLU BLU TEMPO GRN";
    ASSERT_EQ(DcdMETAR(etha.c_str(), r), 0);
    ASSERT_EQ(r.colour_count, 2);
    EXPECT_EQ(r.colours[0].black, 1);
    EXPECT_STREQ(r.colours[0].code, "BLU");
    EXPECT_STREQ(r.colours[1].code, "BLU");
    EXPECT_STREQ(r.trend.period[0].colour.code, "GRN");
    EXPECT_EQ(unparsed_of(r, etha), "");
}

TEST(BodyBeside, SecondAltimeterInformationAndRunwayInUse) {
    const std::string text = "VTUD 180700Z 07006KT 350V140 9000 NSC 25/07 Q1017 A3005 INFO I RWY30";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    EXPECT_EQ(r.altimeter_hpa, 1017);
    EXPECT_EQ(r.altimeter_inhg_present, 0);  // the body's altimeter stays the first group
    // 3005 hundredths of an inch of mercury, that is 30.05 inHg.
    EXPECT_EQ(r.second_altimeter_hundredths_inhg, 3005);
    EXPECT_EQ(r.atis_code, 'I');
    EXPECT_EQ(std::string(r.runway_in_use, 2), "30");
    ASSERT_EQ(r.conditions.cloud_count, 1);
    EXPECT_EQ(cover_of(r.conditions.clouds[0]), "NSC");
    EXPECT_EQ(unparsed_of(r, text), "");
}

TEST(BodyBeside, BoundedVisibilityAndOlderRunwayState) {
    // P5000 is taken by the conditions with its bound, not by the prevailing visibility field;
    // 08CLRD65 is the older runway state form with CLRD; nothing after RMK counts as unparsed.
    const std::string text = "UWOO 262100Z 36005MPS P5000 FEW040 SCT070 10/02 Q1013 08CLRD65 NOSIG RMK QFE749/0999";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    EXPECT_FALSE(is_set(r.prevail_vsby_m));  // the visibility state does not take "P5000"
    EXPECT_EQ(r.conditions.visibility.value, 5000.0f);
    EXPECT_EQ(r.conditions.visibility.bound, Bound::MoreThan);
    EXPECT_STREQ(r.runway_states[0].runway, "08");
    EXPECT_EQ(r.runway_states[0].cleared, 1);
    EXPECT_EQ(unparsed_of(r, text), "");
}

// QFE written apart from its value, right after the temperature, where the
// altimeter state is still due: the value is taken with it, and what
// follows is read as before (real reports of the corpus and hold-out).
TEST(BodyBeside, StationPressureWrittenApart) {
    // Each case gives the report, the tenths of hPa expected and the unparsed tokens left after
    // it.
    const struct {
        const char* text;
        int hpa_tenths;
        const char* unparsed;
    } cases[] = {
        {"MGCB 272200Z 07004KT 9999 BKN018 21/16 QFE 872.4", 8724, ""},
        {"MGZA 272200Z 07012KT 9999 FEW024 31/17 QFE 987/4", 9874, ""},
        {"MGQZ 060000Z 05016KT 9999 OVC012 11/08 QFE 767.0 PCPN T.D.", 7670, "PCPN T.D."},
        {"MGZA 020000Z 08010KT 9999 FEW035 31/18 QFE 987.7 FEW100 FEW200", 9877, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DecodedReport r;
        ASSERT_EQ(DcdMETAR(c.text, r), 0);
        EXPECT_EQ(r.station_pressure.hpa_tenths, c.hpa_tenths);
        // The temperature is read from the text: strchr finds the first '/', which lies in the
        // temperature group, and two characters back is its start, so "21/16" gives atoi 21.
        EXPECT_EQ(r.temperature, std::atoi(std::strchr(c.text, '/') - 2));
        EXPECT_EQ(unparsed_of(r, c.text), c.unparsed);
    }
    // A value of another shape is not taken: both tokens stay unparsed.
    DecodedReport r;
    // A four-digit value with no decimal point is not taken with QFE.
    const std::string text = "MGCB 272200Z 07004KT 9999 BKN018 21/16 QFE 8724";
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    EXPECT_FALSE(r.station_pressure.reported());
    EXPECT_EQ(unparsed_of(r, text), "QFE 8724");
}

TEST(BodyBeside, TokensNoRecogniserTakesArePlacesInTheText) {
    // The text keeps its separators: offsets count them as they stand.
    const std::string text = "KPIT  1935Z 22015KT XYZ 10SM\tR01/70D 28/09 A2992 CB TO NW RMK AO2 XYZ";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    // Unparsed tokens are kept in order of appearance; the "XYZ" after RMK is not among them.
    EXPECT_EQ(unparsed_of(r, text), "XYZ R01/70D CB TO NW");  // not the remarks' XYZ
    EXPECT_EQ(r.unparsed.token[0].offset, 20u);
    EXPECT_EQ(r.unparsed.more, 0u);
    // At most CAPACITY are kept; the rest are counted.
    std::string many = "KPIT 1935Z";
    // CAPACITY + 4 tokens that no recogniser takes, each with its index in it.
    for (int k = 0; k < UnparsedTokens::CAPACITY + 4; ++k) many += " XYZ" + std::to_string(k);
    ASSERT_EQ(DcdMETAR(many.c_str(), r), 0);
    EXPECT_EQ(r.unparsed.count, UnparsedTokens::CAPACITY);
    EXPECT_EQ(r.unparsed.more, 4u);
    // Entry 15 is "XYZ15", so the kept entries are the first ones in order; this line needs
    // CAPACITY above 15.
    EXPECT_EQ(std::string_view(many).substr(r.unparsed.token[15].offset, r.unparsed.token[15].length), "XYZ15");
    // A report decoded after it starts afresh.
    ASSERT_EQ(DcdMETAR("KPIT 1935Z 22015KT", r), 0);
    EXPECT_EQ(r.unparsed.count, 0);
    EXPECT_EQ(r.unparsed.more, 0u);
}

TEST(BodyBeside, TokensTheStatesTookInATrendBelongToItToo) {
    // No visibility before the trend: the visibility state takes the
    // trend's 3000 (the text shows it), and the trend keeps it as well.
    const std::string text = "KPIT 1935Z 22015KT TEMPO 3000 BR";
    DecodedReport r;
    ASSERT_EQ(DcdMETAR(text.c_str(), r), 0);
    EXPECT_EQ(r.prevail_vsby_m, 3000.0f);
    EXPECT_EQ(r.conditions.visibility.value, 3000.0f);
    ASSERT_EQ(r.trend.count, 1);
    EXPECT_EQ(r.trend.period[0].conditions.visibility.value, 3000.0f);
    EXPECT_EQ(code_of(r.trend.period[0].conditions.weather[0]), "BR");
    EXPECT_EQ(unparsed_of(r, text), "");
}

}  // namespace

namespace {

// ---- The fast forms against their plain ones ---------------------------------------

bool same_visibility(const Visibility& a, const Visibility& b) {
    // Two visibilities are the same when unit, value, bound, NDV flag and direction index all
    // agree.
    return a.unit == b.unit && a.value == b.value && a.bound == b.bound && a.ndv == b.ndv &&
           a.direction == b.direction;
}

// The visibility state's value is made from its fields and a look at the
// token; read again by visibility_group, every token it takes gives the
// same value.
TEST(FastForms, PrevailingVisibilityAsVisibilityGroupReadsIt) {
    // Eight tokens of other forms, then every four-digit value with each of five suffixes: 8 +
    // 10000 * 5 = 50008 reports.
    std::vector<std::string> tokens = {"10SM", "3SM", "1/4SM", "5/8SM", "M1/4SM", "<1/4SM", "15KM", "8KM"};
    for (int v = 0; v <= 9999; ++v) {
        char digits[8];
        // %04d zero-pads the value, so 50 becomes "0050" as a report writes it.
        std::snprintf(digits, sizeof digits, "%04d", v);
        for (const char* suffix : {"", "NDV", "N", "SE", "NW"}) tokens.push_back(std::string(digits) + suffix);
    }
    int compared = 0;
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        DecodedReport r;
        // Each token follows a wind in a minimal report, where the visibility state reads it.
        ASSERT_EQ(DcdMETAR(("KXXX 1200Z 27005KT " + token).c_str(), r), 0);
        TokenListCopy list{token.c_str()};
        Visibility plain;
        int used = 0;
        const bool read = visibility_group(list.data(), plain, used);
        // The state takes what the value's recogniser reads, and no more.
        ASSERT_EQ(r.conditions.visibility.reported(), read);
        if (!read) continue;
        EXPECT_TRUE(same_visibility(r.conditions.visibility, plain));
        ++compared;
    }
    // 69 * 5 + 8 = 353 tokens are compared.
    EXPECT_EQ(compared, 69 * 5 + 8);  // the 69 values of the scale with each suffix, and the others
}

// The sky state's layers are made from its fields; read again by
// cloud_layer, every layer token it takes gives the same layer.
TEST(FastForms, StateLayersAsCloudLayerReadsThem) {
    // Eight tokens of other forms, then each cover with each height and type: 8 + 4 * 5 * 4 = 88
    // tokens.
    std::vector<std::string> tokens = {"CLR", "SKC", "VV004", "VV999", "5SC021", "3CU015", "OVC999", "SCT250CB"};
    for (const char* cover : {"FEW", "SCT", "BKN", "OVC"}) {
        for (const char* height : {"000", "005", "120", "250", "999"}) {
            for (const char* type : {"", "CB", "TCU", "///"}) tokens.push_back(std::string(cover) + height + type);
        }
    }
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        DecodedReport r;
        ASSERT_EQ(DcdMETAR(("KXXX 1200Z 27005KT 9999 " + token).c_str(), r), 0);
        CloudLayer plain;
        // cloud_layer must accept every token, including "FEW000" and heights of 999.
        ASSERT_TRUE(cloud_layer(token.c_str(), plain));
        ASSERT_EQ(r.conditions.cloud_count, 1);
        const CloudLayer& fast = r.conditions.clouds[0];
        // cover and cloud_type are compared as three raw bytes, so the bytes after shorter text
        // must match as well.
        EXPECT_EQ(std::memcmp(fast.cover, plain.cover, 3), 0);
        EXPECT_EQ(std::memcmp(fast.cloud_type, plain.cloud_type, 3), 0);
        EXPECT_EQ(layer_height_ft(fast), layer_height_ft(plain));
        EXPECT_EQ(fast.oktas, plain.oktas);
    }
}

// The reset copies the record up to the lists beside the body's groups and
// empties them by their counts; the plain reset copies every byte.  What a
// report decodes to is the same after either: the fields, the counts and
// the entries the counts hold.
TEST(FastForms, ResetByCountsAsAWholeReset) {
    // The dirty record is filled by a report with trend periods, a runway state, recent weather
    // and an unparsed token, so the lists beside the body have entries to empty.
    DecodedReport dirty;
    ASSERT_EQ(DcdMETAR("YBBN 180755Z 23021KT 9000 TSRA FEW008 BKN045CB 28/19 Q1008 FM0900 35010KT 9999 -SHRA "
                       "TEMPO 0755/0930 VRB20G50KT 1000 +TSRAGR BKN015 SCT050CB R24/290050 RERA XYZ",
                       dirty),
              0);
    InitDcdMETAR(dirty);
    DecodedReport whole;
    // Every byte of whole is first set to a repeated value, so the comparison below holds only if
    // InitDcdMETAR_whole writes each byte before conditions.
    std::memset(static_cast<void*>(&whole), 0x5A, sizeof whole);
    InitDcdMETAR_whole(whole);
    // Bytes are compared only up to conditions; past it the reset by counts may leave entries
    // beyond the counts, so the checks below look at counts and reported flags instead.
    EXPECT_EQ(std::memcmp(&dirty, &whole, offsetof(DecodedReport, conditions)), 0);
    EXPECT_EQ(dirty.conditions.weather_count, 0);
    EXPECT_EQ(dirty.conditions.cloud_count, 0);
    EXPECT_FALSE(dirty.conditions.wind.reported());
    EXPECT_FALSE(dirty.conditions.visibility.reported());
    EXPECT_EQ(dirty.trend.count, 0);
    EXPECT_EQ(dirty.unparsed.count, 0);
    EXPECT_EQ(dirty.unparsed.more, 0u);
}

}  // namespace
