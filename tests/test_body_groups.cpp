// The body group recognisers, one table per family.
#include <gtest/gtest.h>

#include <string>

#include "dcdmetar.hpp"
#include "metar_tokens.hpp"

namespace {

// Tolerance of visibilities, statute miles / metres / kilometres.
constexpr float VSBY_TOLERANCE = 1e-6f;

// ---- Report type, station, indicators ----------------------------------------------

using TokenRecogniser = bool (*)(const char*, DecodedReport&, int&);

// One row of the table of head-group recognisers: the function under test, its name for the
// failure trace, the token given to it and whether it must accept the token.
struct AcceptCase {
    // Every recogniser in the table shares this signature: it reads one token, writes into the
    // report and moves the token index on by one only when it accepts.
    TokenRecogniser fn;
    const char* name;
    const char* token;
    bool want;
};

// Each recogniser gets one valid token and near misses. A lower-case code name, an added character
// or a trailing "=" is rejected, so the match is exact. A station id has four characters, the
// first a letter: "K1AB" passes, while "1ABC", "K/AB" and tokens of three or five characters fail.
const AcceptCase HEAD_CASES[] = {
    {isCodeName, "isCodeName", "METAR", true},  {isCodeName, "isCodeName", "SPECI", true},
    {isCodeName, "isCodeName", "metar", false}, {isCodeName, "isCodeName", "METARS", false},
    {isStnId, "isStnId", "KLVK", true},         {isStnId, "isStnId", "K1AB", true},
    {isStnId, "isStnId", "1ABC", false},        {isStnId, "isStnId", "KLV", false},
    {isStnId, "isStnId", "KLVKX", false},       {isStnId, "isStnId", "K/AB", false},
    {isNIL, "isNIL", "NIL", true},              {isNIL, "isNIL", "NIL=", false},
    {isAUTO, "isAUTO", "AUTO", true},           {isAUTO, "isAUTO", "AUTOMATED", false},
    {isCOR, "isCOR", "COR", true},              {isCOR, "isCOR", "CORR", false},
    {isCAVOK, "isCAVOK", "CAVOK", true},        {isCAVOK, "isCAVOK", "CAVOK=", false},
};

// The index starts at 3 rather than 0, so the check shows the recogniser adds one to the caller's
// index instead of setting it to a fixed value. A rejected token leaves it at 3.
TEST(HeadGroups, AcceptExactTokensOnly) {
    for (const auto& c : HEAD_CASES) {
        SCOPED_TRACE(std::string(c.name) + " \"" + c.token + "\"");
        DecodedReport r;
        int index = 3;
        EXPECT_EQ(c.fn(c.token, r, index), c.want);
        EXPECT_EQ(index, c.want ? 4 : 3);
        DecodedReport none;
        int unchanged = 0;
        // A null token must be refused, using a fresh report and counter so the earlier call's
        // result is not disturbed.
        EXPECT_FALSE(c.fn(nullptr, none, unchanged));
    }
}

// The six recognisers run in report order on one shared index, which climbs from 0 to 6. The flag
// fields hold 1 when their group was seen.
TEST(HeadGroups, WriteTheirFields) {
    DecodedReport r;
    int index = 0;
    ASSERT_TRUE(isCodeName("SPECI", r, index));
    ASSERT_TRUE(isStnId("K1AB", r, index));
    ASSERT_TRUE(isNIL("NIL", r, index));
    ASSERT_TRUE(isAUTO("AUTO", r, index));
    ASSERT_TRUE(isCOR("COR", r, index));
    ASSERT_TRUE(isCAVOK("CAVOK", r, index));
    EXPECT_STREQ(r.report_code_name, "SPECI");
    EXPECT_STREQ(r.station_id, "K1AB");
    EXPECT_EQ(r.nil_report, 1);
    EXPECT_EQ(r.auto_report, 1);
    EXPECT_EQ(r.corrected_report, 1);
    EXPECT_EQ(r.cavok, 1);
    EXPECT_EQ(index, 6);
}

// Expected day, hour and minute; UNSET_INT where the shape carries no day or the token is
// rejected.
struct TimeCase {
    const char* token;
    bool want;
    int date, hour, minute;
};

// Four shapes are told apart by length: ddhhmm or hhmm, each with or without a final "Z". The
// digits are not range-checked, so "2575" gives hour 25, minute 75. A letter other than a final Z,
// a Z inside the token, or any other length is rejected.
const TimeCase TIME_CASES[] = {
    {"141853Z", true, 14, 18, 53},
    {"141853", true, 14, 18, 53},
    {"1935Z", true, UNSET_INT, 19, 35},
    {"1935", true, UNSET_INT, 19, 35},
    {"2575", true, UNSET_INT, 25, 75},  // no range check
    {"1935A", false, UNSET_INT, UNSET_INT, UNSET_INT},
    {"141853A", false, UNSET_INT, UNSET_INT, UNSET_INT},
    {"19Z5Z", false, UNSET_INT, UNSET_INT, UNSET_INT},
    {"193", false, UNSET_INT, UNSET_INT, UNSET_INT},
    {"14185Z", false, UNSET_INT, UNSET_INT, UNSET_INT},
    {"28190000", false, UNSET_INT, UNSET_INT, UNSET_INT},
};

// On rejection all three fields must still be UNSET_INT, so the recogniser may not write a partial
// value before failing.
TEST(TimeUTC, FourShapesByLength) {
    for (const auto& c : TIME_CASES) {
        SCOPED_TRACE(c.token);
        DecodedReport r;
        int index = 0;
        EXPECT_EQ(isTimeUTC(c.token, r, index), c.want);
        EXPECT_EQ(index, c.want ? 1 : 0);
        EXPECT_EQ(r.ob_date, c.date);
        EXPECT_EQ(r.ob_hour, c.hour);
        EXPECT_EQ(r.ob_minute, c.minute);
    }
}

// ---- Wind ------------------------------------------------------------------------------

struct WindCase {
    const char* token;
    bool want;
    // var is wind_dir_var: 1 for a "VRB" direction, 0 otherwise. With "VRB" the direction stays
    // unset. gust is unset when there is no "G" part.
    int var, dir, speed, gust;
};

// Short name for UNSET_INT, to keep the table rows on one line.
constexpr int U = UNSET_INT;

// Accepted winds have a three-digit direction in tens of degrees up to 360, a speed of two or
// three digits up to 250, an optional gust of two or three digits, then the unit. "360250G250KT"
// shows both limits are inclusive. Other units become whole knots. For example 3 m/s is 5.83 kt,
// giving 6 for "VRB03MPS". Every rejected row keeps var 0 and all values unset.
const WindCase WIND_CASES[] = {
    {"30009KT", true, 0, 300, 9, U},
    {"00000KT", true, 0, 0, 0, U},
    {"22015G25KT", true, 0, 220, 15, 25},
    {"18022G29KT", true, 0, 180, 22, 29},
    {"180100KT", true, 0, 180, 100, U},     // three-digit speed
    {"180100G120KT", true, 0, 180, 100, 120},
    {"99015KT", false, 0, U, U, U},         // direction beyond 360
    {"36100KT", false, 0, U, U, U},
    {"31504KT", false, 0, U, U, U},         // not in tens of degrees
    {"230930KT", false, 0, U, U, U},        // speed beyond 250 kt
    {"360250G250KT", true, 0, 360, 250, 250},
    {"VRB05KT", true, 1, U, 5, U},
    {"VRB100KT", true, 1, U, 100, U},
    {"VRB100G135KT", true, 1, U, 100, 135},
    {"VRB10G20KT", true, 1, U, 10, 20},
    {"VRB10G120KT", true, 1, U, 10, 120},
    {"3009KT", false, 0, U, U, U},           // one-digit speed (too short as well)
    {"300009KT", true, 0, 300, 9, U},        // three-digit speed 009
    {"2201KT5", false, 0, U, U, U},
    {"22015G5KT", false, 0, U, U, U},        // one-digit gust
    {"22015G2500KT", false, 0, U, U, U},     // four-digit gust
    // Other units: the knots fields in whole knots rounded to the nearest
    // (15 m/s = 29.16 kt, 25 m/s = 48.60 kt, 150 km/h = 80.99 kt).
    {"22015MPS", true, 0, 220, 29, U},
    {"22015G25MPS", true, 0, 220, 29, 49},
    {"220150KMH", true, 0, 220, 81, U},
    {"VRB03MPS", true, 1, U, 6, U},
    {"///05MPS", false, 0, U, U, U},         // no direction: not the body's wind
    {"/////KT", false, 0, U, U, U},
    {"2201AKT", false, 0, U, U, U},
    {"22015KTG25", false, 0, U, U, U},       // a "G" after the "KT"
    {"VRB5KT", false, 0, U, U, U},
};

// Each row also checks that the index moves only on acceptance.
TEST(WindData, SpeedsInKnots) {
    for (const auto& c : WIND_CASES) {
        SCOPED_TRACE(c.token);
        DecodedReport r;
        int index = 0;
        EXPECT_EQ(isWindData(c.token, r, index), c.want);
        EXPECT_EQ(index, c.want ? 1 : 0);
        EXPECT_EQ(r.wind_dir_var, c.var);
        EXPECT_EQ(r.wind_dir, c.dir);
        EXPECT_EQ(r.wind_speed, c.speed);
        EXPECT_EQ(r.wind_gust, c.gust);
    }
}

// Expected lower and upper bounds of a variable wind direction.
struct MinMaxCase {
    const char* token;
    bool want;
    int min, max;
};

// The shape is digits, "V", digits. An empty first part reads as 0, and the second part may be
// shorter. Tokens where "V" is followed by letters ("VCSH", "VV004") are refused, so vicinity
// weather and vertical visibility are not taken for a direction range.
const MinMaxCase MINMAX_CASES[] = {
    {"130V210", true, 130, 210},
    {"V210", true, 0, 210},        // empty part before the "V"
    {"130V21", true, 130, 21},     // shorter part after it
    {"VCSH", false, U, U},
    {"VV004", false, U, U},
    {"13AV210", false, U, U},
    {"130210", false, U, U},
};

// A rejected token leaves both bounds unset.
TEST(MinMaxWinDir, VariableDirectionRange) {
    for (const auto& c : MINMAX_CASES) {
        SCOPED_TRACE(c.token);
        DecodedReport r;
        int index = 0;
        EXPECT_EQ(isMinMaxWinDir(c.token, r, index), c.want);
        EXPECT_EQ(index, c.want ? 1 : 0);
        EXPECT_EQ(r.min_wind_dir, c.min);
        EXPECT_EQ(r.max_wind_dir, c.max);
    }
}

// ---- Visibility --------------------------------------------------------------------------

struct VsbyCase {
    const char* token;
    const char* next;  // the following token, or null
    int consumed;      // 0: rejected
    float sm, m, km;
    // Expected direction suffix, empty when none. The "0820NE" row shows the suffix is written
    // even when the value is then refused.
    const char* direction;
};

// Short name for UNSET_FLOAT.
constexpr float UF = UNSET_FLOAT;

// Statute miles may span two tokens: "1" then "3/4SM" consumes both and gives 1 + 0.75 = 1.75. An
// "M" or "<" prefix gives 0.0, while "P" is refused. Four-digit metres must lie on a known scale.
// "NDV" is accepted with no direction stored. A lone whole number is refused unless the next token
// is a fraction ending in SM. Fractions are divided as written, so 3/16 gives 0.1875.
const VsbyCase VSBY_CASES[] = {
    {"10SM", nullptr, 1, 10.0f, UF, UF, ""},
    {"3SM", nullptr, 1, 3.0f, UF, UF, ""},
    {"1/4SM", nullptr, 1, 0.25f, UF, UF, ""},
    {"1/2SM", nullptr, 1, 0.5f, UF, UF, ""},
    {"1", "3/4SM", 2, 1.75f, UF, UF, ""},
    {"2", "1/2SM", 2, 2.5f, UF, UF, ""},
    {"M1/4SM", nullptr, 1, 0.0f, UF, UF, ""},
    {"<1/4SM", nullptr, 1, 0.0f, UF, UF, ""},
    {"P6SM", nullptr, 0, UF, UF, UF, ""},       // "more than": rejected
    {"9999", nullptr, 1, UF, 9999.0f, UF, ""},
    {"0500", nullptr, 1, UF, 500.0f, UF, ""},
    {"0800", nullptr, 1, UF, 800.0f, UF, ""},
    {"0050", nullptr, 1, UF, 50.0f, UF, ""},
    {"4500", nullptr, 1, UF, 4500.0f, UF, ""},
    // The international scale: 0 to 800 by 50, 800 to 5000 by 100, 5000
    // to 9000 by 1000, 9999; beside the values of the older scale.
    {"0000", nullptr, 1, UF, 0.0f, UF, ""},
    {"0550", nullptr, 1, UF, 550.0f, UF, ""},
    {"3300", nullptr, 1, UF, 3300.0f, UF, ""},
    {"3400", nullptr, 1, UF, 3400.0f, UF, ""},
    {"4400", nullptr, 1, UF, 4400.0f, UF, ""},
    {"9500", nullptr, 1, UF, 9500.0f, UF, ""},  // the older scale
    {"0030", nullptr, 0, UF, UF, UF, ""},       // on neither
    {"0820", nullptr, 0, UF, UF, UF, ""},
    {"5100", nullptr, 0, UF, UF, UF, ""},
    {"9990", nullptr, 0, UF, UF, UF, ""},
    {"4000NE", nullptr, 1, UF, 4000.0f, UF, "NE"},
    {"2000S", nullptr, 1, UF, 2000.0f, UF, "S"},
    {"0550NE", nullptr, 1, UF, 550.0f, UF, "NE"},
    {"0820NE", nullptr, 0, UF, UF, UF, "NE"},   // direction stored before the value test
    {"9999NDV", nullptr, 1, UF, 9999.0f, UF, ""},
    {"10KM", nullptr, 1, UF, UF, 10.0f, ""},
    {"KM", nullptr, 0, UF, UF, UF, ""},
    {"1X0KM", nullptr, 0, UF, UF, UF, ""},
    {"1", "RMK", 0, UF, UF, UF, ""},
    {"1", nullptr, 0, UF, UF, UF, ""},
    {"1", "3/4", 0, UF, UF, UF, ""},
    {"123", "SM", 0, UF, UF, UF, ""},
    {"1 1/2SM", nullptr, 0, UF, UF, UF, ""},
    // A zero or missing denominator is not a visibility.
    {"1/0SM", nullptr, 0, UF, UF, UF, ""},
    {"0/0SM", nullptr, 0, UF, UF, UF, ""},
    {"1", "3/0SM", 0, UF, UF, UF, ""},
    {"5KM/", nullptr, 0, UF, UF, UF, ""},
    {"10SM/", nullptr, 0, UF, UF, UF, ""},
    {"/2SM", nullptr, 0, UF, UF, UF, ""},
    // Fractions with more than two digits are read whole.
    {"100/200SM", nullptr, 1, 0.5f, UF, UF, ""},
    {"3/16SM", nullptr, 1, 0.1875f, UF, UF, ""},
};

// Only one of the three unit fields is set on success. The others must stay UNSET_FLOAT, which is
// compared with the same tolerance.
TEST(Visibility, StatuteMetricAndKilometres) {
    for (const auto& c : VSBY_CASES) {
        SCOPED_TRACE(std::string(c.token) + (c.next ? std::string(" ") + c.next : std::string()));
        // With no following token the list holds the single token, so a two-token reading has
        // nothing to join.
        TokenListCopy tokens = c.next ? TokenListCopy{c.token, c.next} : TokenListCopy{c.token};
        DecodedReport r;
        int index = 0;
        EXPECT_EQ(isVisibility(tokens.data(), r, index), c.consumed > 0);
        EXPECT_EQ(index, c.consumed);
        EXPECT_NEAR(r.prevail_vsby_sm, c.sm, VSBY_TOLERANCE);
        EXPECT_NEAR(r.prevail_vsby_m, c.m, VSBY_TOLERANCE);
        EXPECT_NEAR(r.prevail_vsby_km, c.km, VSBY_TOLERANCE);
        EXPECT_STREQ(r.vsby_direction, c.direction);
    }
}

// prevailVSBY gives the value of a single token: a fraction, whole miles or kilometres. A bare
// metre figure with no unit mark gives 0.0, while a zero denominator or a trailing slash gives
// UNSET_FLOAT.
TEST(Visibility, PrevailVsbyValues) {
    EXPECT_FLOAT_EQ(prevailVSBY("1/2SM"), 0.5f);
    EXPECT_FLOAT_EQ(prevailVSBY("15SM"), 15.0f);
    EXPECT_FLOAT_EQ(prevailVSBY("8KM"), 8.0f);
    EXPECT_FLOAT_EQ(prevailVSBY("9999"), 0.0f);  // no unit mark
    EXPECT_EQ(prevailVSBY("1/0SM"), UNSET_FLOAT);
    EXPECT_EQ(prevailVSBY("5KM/"), UNSET_FLOAT);
}

// ---- Runway visual range ---------------------------------------------------------------

struct RvrCase {
    const char* token;
    bool want;
    const char* designator;
    int vis, min, max;
    // Flags: vrbl for a "V" range, below for an "M" prefix, above for a "P" prefix. Each is 0 when
    // absent.
    int vrbl, below, above;
};

// A group is "R", two runway digits, optional letters, "/", a value and "FT". M and P prefixes set
// below and above; with "V" the single range stays unset and the bounds are filled. The designator
// is kept to five characters, so "04LLLLL" is stored as "04LLL". Tokens without "FT", with one
// runway digit, a digit suffix, no slash or under 7 characters are refused. "R22/1FT" is the
// shortest one accepted.
const RvrCase RVR_CASES[] = {
    {"R22L/2700FT", true, "22L", 2700, U, U, 0, 0, 0},
    {"R16/1200FT", true, "16", 1200, U, U, 0, 0, 0},
    {"R01L/P6000FT", true, "01L", 6000, U, U, 0, 0, 1},
    {"R01L/M0600FT", true, "01L", 600, U, U, 0, 1, 0},
    {"R34/1000V1600FT", true, "34", U, 1000, 1600, 1, 0, 0},
    {"R34/M1000V1600FT", true, "34", U, 1000, 1600, 1, 1, 0},
    {"R34/1000VP6000FT", true, "34", U, 1000, 6000, 1, 0, 1},
    {"R04RR/900FT", true, "04RR", 900, U, U, 0, 0, 0},
    {"R04LLLLL/900FT", true, "04LLL", 900, U, U, 0, 0, 0},  // designator cut to 5 characters
    {"R22L/2700", false, "", U, U, U, 0, 0, 0},             // metres: no "FT"
    {"R22L/0600N", false, "", U, U, U, 0, 0, 0},
    {"R2L/2700FT", false, "", U, U, U, 0, 0, 0},
    {"R22/1FT", true, "22", 1, U, U, 0, 0, 0},
    {"R221/2700FT", false, "", U, U, U, 0, 0, 0},           // suffix must be letters
    {"X22L/2700FT", false, "", U, U, U, 0, 0, 0},
    {"R22L2700FT", false, "", U, U, U, 0, 0, 0},
    {"R22/FT", false, "", U, U, U, 0, 0, 0},                // fewer than 7 characters
};

// The last argument picks the table slot: the group is written to entry 2, and entry 0 must stay
// empty.
TEST(RunwayVisualRange, FeetOnly) {
    for (const auto& c : RVR_CASES) {
        SCOPED_TRACE(c.token);
        DecodedReport r;
        int index = 0;
        EXPECT_EQ(isRVR(c.token, r, index, 2), c.want);
        EXPECT_EQ(index, c.want ? 1 : 0);
        const RvrGroup& g = r.rvr[2];
        EXPECT_STREQ(g.runway_designator, c.designator);
        EXPECT_EQ(g.vis_range, c.vis);
        EXPECT_EQ(g.min_vis_range, c.min);
        EXPECT_EQ(g.max_vis_range, c.max);
        EXPECT_EQ(g.vrbl_vis_range, c.vrbl);
        EXPECT_EQ(g.below_min, c.below);
        EXPECT_EQ(g.above_max, c.above);
        EXPECT_FALSE(is_set(r.rvr[0].runway_designator));
    }
}

// An entry number past the table's end or below zero is refused, and the index does not move.
TEST(RunwayVisualRange, EntryOutsideTheTableIsRejected) {
    DecodedReport r;
    int index = 0;
    EXPECT_FALSE(isRVR("R22L/2700FT", r, index, 12));
    EXPECT_FALSE(isRVR("R22L/2700FT", r, index, -1));
    EXPECT_EQ(index, 0);
}

// ---- Present weather ----------------------------------------------------------------------

std::string joined_wx(const DecodedReport& r) {
    // Joins the stored weather entries with commas in table order, for example "+SN,PE".
    std::string s;
    for (const auto& wx : r.present_wx) {
        // The first empty entry ends the list; any entries after it are not shown.
        if (wx[0] == '\0') break;
        if (!s.empty()) s += ',';
        s += wx;
    }
    return s;
}

struct WxCase {
    const char* token;
    int count_before;  // entries already stored ("X" placeholders)
    bool want;
    const char* entries;
    int count_after;
};

// A token is cut into one entry per symbol, keeping a sign or descriptor with the symbol that
// follows it. "-SHRASN" gives "-SHRA" and "SN". An unknown tail makes the call fail but keeps the
// entries already stored. Ten entries fit: with nine stored, "BR" goes in tenth; with ten, nothing
// is added. "RASN" stores RA, then fails on SN. Twenty characters of RA fill exactly ten.
const WxCase WX_CASES[] = {
    {"-DZ", 0, true, "-DZ", 1},
    {"+SNPE", 0, true, "+SN,PE", 2},
    {"VCTS", 0, true, "VCTS", 1},
    {"TSRA", 0, true, "TSRA", 1},
    {"FC", 0, true, "FC", 1},
    {"+TS", 0, true, "+TS", 1},
    {"-PL", 0, true, "-PL", 1},
    {"SHPL", 0, true, "SHPL", 1},
    {"VCBLSN", 0, true, "VCBLSN", 1},
    {"-SHRASN", 0, true, "-SHRA,SN", 2},
    {"RA+SN", 0, true, "RA,+SN", 2},        // a sign belongs to the symbol after it
    {"+SNPEXX", 0, false, "+SN,PE", 2},     // unrecognised tail: stored entries stay
    {"XX", 0, false, "", 0},
    {"+", 0, false, "", 0},
    {"BR", 9, true, "X,X,X,X,X,X,X,X,X,BR", 10},
    {"BR", 10, false, "X,X,X,X,X,X,X,X,X,X", 10},     // the eleventh is not stored
    {"RASN", 9, false, "X,X,X,X,X,X,X,X,X,RA", 10},
    {"RARARARARARARARARARA", 0, true, "RA,RA,RA,RA,RA,RA,RA,RA,RA,RA", 10},
};

// The "X" placeholders stand for entries from earlier tokens. The count is passed by reference and
// must end equal to the number of entries stored.
TEST(PresentWeather, OneEntryPerSymbol) {
    for (const auto& c : WX_CASES) {
        SCOPED_TRACE(c.token);
        DecodedReport r;
        for (int i = 0; i < c.count_before; ++i) set_text(r.present_wx[i], "X");
        int count = c.count_before;
        int index = 0;
        EXPECT_EQ(isPresentWX(c.token, r, index, count), c.want);
        EXPECT_EQ(index, c.want ? 1 : 0);
        EXPECT_EQ(joined_wx(r), c.entries);
        EXPECT_EQ(count, c.count_after);
    }
}

// ---- Partial obscuration and sky condition -------------------------------------------------

TEST(PartialObscuration, OneOrTwoCodes) {
    {
        // Two partial-obscuration tokens in a row are both taken; the third, a normal layer, is
        // left for the sky recogniser.
        TokenListCopy t{"FEW///", "SCT000", "BKN010"};
        DecodedReport r;
        int index = 0;
        EXPECT_TRUE(isPartObscur(t.data(), r, index));
        EXPECT_EQ(index, 2);
        EXPECT_STREQ(r.part_obscur_amt[0], "FEW///");
        EXPECT_STREQ(r.part_obscur_amt[1], "SCT000");
    }
    {
        // When the second token is not an obscuration code only the first is taken, and the second
        // slot stays empty.
        TokenListCopy t{"FEW///", "BKN050"};
        DecodedReport r;
        int index = 0;
        EXPECT_TRUE(isPartObscur(t.data(), r, index));
        EXPECT_EQ(index, 1);
        EXPECT_STREQ(r.part_obscur_amt[0], "FEW///");
        EXPECT_STREQ(r.part_obscur_amt[1], "");
    }
    {
        // A height of 000 counts as well as "///", here with the BKN amount.
        TokenListCopy t{"BKN000"};
        DecodedReport r;
        int index = 0;
        EXPECT_TRUE(isPartObscur(t.data(), r, index));
        EXPECT_EQ(index, 1);
    }
    // Refused: the OVC amount, a four-digit height, two slashes, and a non-zero height.
    for (const char* bad : {"OVC///", "FEW0000", "FEW//", "SCT001"}) {
        SCOPED_TRACE(bad);
        TokenListCopy t{bad};
        DecodedReport r;
        int index = 0;
        EXPECT_FALSE(isPartObscur(t.data(), r, index));
        EXPECT_EQ(index, 0);
    }
}

struct SkyCase {
    std::initializer_list<const char*> tokens;
    int consumed;
    const char* layers;  // "type:height:other" per layer, ";" between
    int vert_vsby;
};

// One "type:height:other" text per layer, joined by ";". The height shows as "-" when unset, and
// the first empty cloud type ends the summary.
std::string layer_summary(const DecodedReport& r) {
    std::string s;
    for (const CloudGroup& c : r.cloud) {
        if (c.cloud_type[0] == '\0') break;
        if (!s.empty()) s += ';';
        s += std::string(c.cloud_type) + ":" +
             (is_set(c.cloud_hgt_ft) ? std::to_string(c.cloud_hgt_ft) : std::string("-")) + ":" +
             c.other_cld_phenom;
    }
    return s;
}

// Heights are hundreds of feet (005 becomes 500), with 999 read as 30000. The trailing phenomenon
// is kept to three characters. VV puts feet into vert_vsby and stores a layer with no height. CLR
// or SKC stands alone, and a bare "OVC" ends the run. At most six layers are taken, so the seventh
// token is left. A bad first token consumes nothing.
const SkyCase SKY_CASES[] = {
    {{"SCT005", "BKN010", "OVC250CB"}, 3, "SCT:500:;BKN:1000:;OVC:25000:CB", U},
    {{"BKN018CB"}, 1, "BKN:1800:CB", U},
    {{"FEW030TCU"}, 1, "FEW:3000:TCU", U},
    {{"OVC999"}, 1, "OVC:30000:", U},
    {{"5SC021"}, 1, "5SC:2100:", U},
    {{"8CU015"}, 1, "8CU:1500:", U},
    {{"FEW010ACSLXXXX"}, 1, "FEW:1000:ACS", U},   // other phenomenon cut to 3 characters
    {{"VV004"}, 1, "VV:-:", 400},
    {{"VV999"}, 1, "VV:-:", 30000},
    {{"CLR", "SCT005"}, 1, "CLR:-:", U},          // stands alone
    {{"SKC"}, 1, "SKC:-:", U},
    {{"SCT005", "OVC", "BKN010"}, 1, "SCT:500:", U},  // "OVC" alone ends the run
    {{"FEW001", "FEW002", "FEW003", "FEW004", "FEW005", "FEW006", "FEW007"}, 6,
     "FEW:100:;FEW:200:;FEW:300:;FEW:400:;FEW:500:;FEW:600:", U},
    {{"FEW///"}, 0, "", U},
    {{"OVC"}, 0, "", U},
    {{"VV04"}, 0, "", U},
    {{"VV0045"}, 0, "", U},
    {{"NCD"}, 0, "", U},
    {{"SCT0A5"}, 0, "", U},
    {{"BKN99999999"}, 0, "", U},                   // more than three digits of height
    {{"SCT10000"}, 0, "", U},
    {{"BKN10024/16"}, 0, "", U},
};

// The trace names only the first token of each list.
TEST(SkyCondition, LayersAndVerticalVisibility) {
    for (const auto& c : SKY_CASES) {
        SCOPED_TRACE(*c.tokens.begin());
        TokenListCopy t(c.tokens);
        DecodedReport r;
        int index = 0;
        EXPECT_EQ(isSkyCond(t.data(), r, index), c.consumed > 0);
        EXPECT_EQ(index, c.consumed);
        EXPECT_EQ(layer_summary(r), c.layers);
        EXPECT_EQ(r.vert_vsby, c.vert_vsby);
    }
}

// A cloud layer is a three-letter amount or a digit plus a cloud-type code, then three digits.
// "1CU010" passes but "1CB010" does not. CodedHgt2Meters reads the first three digits as hundreds,
// 250 giving 25000, ignores a trailing phenomenon, and maps 999 to 30000.
TEST(SkyCondition, CloudLayerShapeAndHeights) {
    EXPECT_TRUE(isCldLayer("FEW000"));
    EXPECT_TRUE(isCldLayer("1CU010"));
    EXPECT_FALSE(isCldLayer("1CB010"));
    EXPECT_FALSE(isCldLayer("FEW///"));
    EXPECT_FALSE(isCldLayer("FEW01"));
    EXPECT_FALSE(isCldLayer(nullptr));
    EXPECT_EQ(CodedHgt2Meters("999"), 30000);
    EXPECT_EQ(CodedHgt2Meters("250CB"), 25000);
    EXPECT_EQ(CodedHgt2Meters("000"), 0);
    DecodedReport r;
    // A null token must be tolerated, with nothing written.
    parseCldData(nullptr, r, 0);
    parseCldData("BKN010", r, 6);  // outside the table: nothing written
    EXPECT_FALSE(is_set(r.cloud[0].cloud_type));
}

// ---- Temperature and altimeter ---------------------------------------------------------------

struct TempCase {
    const char* token;
    bool want;
    // Expected values in whole degrees; negative for an "M" prefix, UNSET_INT for a missing part.
    int temperature, dewpoint;
};

// "M" marks a negative value, and "MM" or an empty part marks it missing. Values must lie from -90
// to 60 inclusive, so "60/M90" passes and "61/10" fails. A part with a letter or too many digits
// fails the whole token, as does a token with neither value.
const TempCase TEMP_CASES[] = {
    {"28/09", true, 28, 9},
    {"M03/M04", true, -3, -4},
    {"3/M1", true, 3, -1},
    {"M18/16", true, -18, 16},
    {"18/MM", true, 18, U},
    {"MM/M12", true, U, -12},
    {"MM/16", true, U, 16},
    {"MM/M16", true, U, -16},
    {"M18/MM", true, -18, U},
    {"M26/", true, -26, U},
    {"28/", true, 28, U},           // shape 9: the temperature only, no dew point of 0
    {"28/A9", false, U, U},
    {"28/A12", false, U, U},
    {"MM/MM", false, U, U},
    {"2809", false, U, U},
    {"123/456", false, U, U},       // beyond -90 to 60 degrees
    {"28/222", false, U, U},
    {"60/M90", true, 60, -90},
    {"61/10", false, U, U},
    // Parts without any digit give no value; a token with neither value is
    // not a temperature group.
    {"//", false, U, U},
    {"/", false, U, U},
    {"M/M", false, U, U},
    {"////", false, U, U},
    {"12/M", true, 12, U},
    {"/12", true, U, 12},
    {"M/12", true, U, 12},
    {"M12/M", true, -12, U},
    {"/M05", true, U, -5},
};

// A rejected token leaves both values unset.
TEST(TemperatureGroup, ShapesAndMissingParts) {
    for (const auto& c : TEMP_CASES) {
        SCOPED_TRACE(c.token);
        DecodedReport r;
        int index = 0;
        EXPECT_EQ(isTempGroup(c.token, r, index), c.want);
        EXPECT_EQ(index, c.want ? 1 : 0);
        EXPECT_EQ(r.temperature, c.temperature);
        EXPECT_EQ(r.dewpoint, c.dewpoint);
    }
}

struct AltimCase {
    const char* token;
    bool want;
    double inhg;  // 0: not an "A" group
    // hpa is UNSET_INT for "A" groups and rejected tokens.
    int hpa;
};

// Tolerance of altimeter settings, inches of mercury.
constexpr double INHG_TOLERANCE = 1e-9;

// "A" and four digits are read as hundredths of an inch, so A2996 gives 29.96. A trailing "=" is
// allowed. "Q" gives whole hectopascals, so "Q0994.2" gives 994. Four-character tokens, digits
// broken by a letter, other first letters and the "QNH" prefix are refused.
const AltimCase ALTIM_CASES[] = {
    {"A2996", true, 29.96, U},
    {"A2900", true, 29.00, U},
    {"A2992=", true, 29.92, U},    // all but the last two characters digits
    {"Q1013", true, 0, 1013},
    {"Q0994.2", true, 0, 994},
    {"Q1013=", true, 0, 1013},
    {"A299", false, 0, U},         // four characters
    {"Q101", false, 0, U},
    {"AO2A1", false, 0, U},
    {"A29X96", false, 0, U},
    {"B2992", false, 0, U},
    {"QNH1013", false, 0, U},
};

TEST(AltimeterSetting, InchesOrHectopascals) {
    for (const auto& c : ALTIM_CASES) {
        SCOPED_TRACE(c.token);
        DecodedReport r;
        int index = 0;
        EXPECT_EQ(isAltimStng(c.token, r, index), c.want);
        EXPECT_EQ(index, c.want ? 1 : 0);
        // The group's first letter decides which presence flag must be set. Exactly one is set on
        // acceptance, and neither on rejection.
        const bool inches = c.want && c.token[0] == 'A';
        EXPECT_EQ(r.altimeter_inhg_present, inches ? 1 : 0);
        EXPECT_EQ(r.altimeter_hpa_present, (c.want && !inches) ? 1 : 0);
        if (inches) EXPECT_NEAR(r.altimeter_inhg, c.inhg, INHG_TOLERANCE);
        else EXPECT_EQ(r.altimeter_inhg, UNSET_ALTIMETER_INHG);
        EXPECT_EQ(r.altimeter_hpa, c.hpa);
    }
}

TEST(AltimeterSetting, HugeInchesValueIsRejected) {
    // A value too large for a double would print "inf".
    const std::string token = "A" + std::string(400, '9');
    // Four hundred nines exceed a double's range, so the value must be refused and the inches flag
    // must stay 0.
    DecodedReport r;
    int index = 0;
    EXPECT_FALSE(isAltimStng(token.c_str(), r, index));
    EXPECT_EQ(r.altimeter_inhg_present, 0);
}

}  // namespace
