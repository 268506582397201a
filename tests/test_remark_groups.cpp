// The remark recognisers, family by family: the answer, the tokens consumed
// and every remark field written, for tokens placed after "RMK".
#include <gtest/gtest.h>

#include <string>

#include "dcdmtrmk.hpp"
#include "remarks_support.hpp"

namespace {

struct GroupCase {
    // The recogniser under test; run_cases calls it on one token with a fresh report and the
    // position, and judges it by three things it checks separately: the returned answer, how far
    // the position moved, and the remark fields left set.
    RemarkRecogniser recognise;
    const char* name;
    // These are split into tokens after "RMK " is put in front, so the first remark token has
    // index 1 and "RMK" itself sits at index 0.
    const char* remarks;  // the tokens after "RMK"
    // The expected return value. The tables show that a false answer can still move the position
    // and write fields, as with "TORNADO MOV", so a false answer is not checked as doing nothing.
    bool answer;
    // The expected distance between the position before and after the call, counted in tokens, for
    // example 4 for "TORNADO B13 DSNT NE".
    int consumed;
    // A comma-separated list that is compared as the whole set of remark fields, so an empty
    // string means the recogniser must leave every remark field unset, not just the ones named.
    const char* fields;  // every reported remark field afterwards
    // Counted from the first remark token. Most cases keep the default of 0; a value of 1 skips a
    // leading word, so the call for "OCNL LTGICCG OVHD" starts at "LTGICCG".
    int start = 0;       // the token of `remarks` the recogniser is called on
};
// Expands to the function followed by its stringised name, filling the first two members of
// GroupCase in declaration order, so every table row starts with REC(...) and the recogniser's
// name then appears in each failure trace.
#define REC(f) f, #f

// N is deduced from a reference to the array, so callers pass a local braced table directly and
// the range-for sees its true length without a separate count.
template <std::size_t N>
void run_cases(const GroupCase (&cases)[N]) {
    // Each case is independent: it gets its own tokens and report, so nothing written by one
    // recogniser can satisfy the field check of a later row.
    for (const GroupCase& c : cases) {
        // Puts the recogniser's name and its remark text on every failure reported inside this
        // iteration, since the rows themselves carry no identifier.
        SCOPED_TRACE(std::string(c.name) + " on \"" + c.remarks + "\"");
        // The "RMK " prefix reproduces the token layout the recognisers see in a real report, with
        // the remarks following the RMK token.
        TokenList tokens(std::string("RMK ") + c.remarks);
        // A default-constructed report, so the later field check sees only what this one call
        // wrote.
        DecodedReport r;
        // The 1 skips the "RMK" token. For example, with c.start of 1 on "OCNL LTG VCY STN" the
        // call begins at index 2, the token "LTG".
        const int start = 1 + c.start;
        // This is passed to the recogniser separately from the token itself, so that the
        // recogniser can move it past the tokens it takes.
        int pos = start;
        // tokens.at(pos) is read before the call, so the token handed over is the one at the
        // starting position even though the recogniser may then move pos.
        EXPECT_EQ(c.recognise(tokens.at(pos), r, pos), c.answer);
        // Consumption is measured relative to start rather than to 1, so rows with a non-zero
        // start still count only the tokens taken by this call.
        EXPECT_EQ(pos - start, c.consumed);
        // Compares complete sets, so an extra field written by a recogniser fails the case just as
        // a missing field does.
        EXPECT_FIELDS(remark_fields(r), field_set(c.fields));
    }
}

// Rows for several recognisers are mixed in one table, and a few isWindShift rows sit among the
// peak-wind rows; run_cases only uses the recogniser named in each row, so their placement has no
// effect.
TEST(RemarkGroups, TornadicActivityStationTypePeakWindWindShift) {
    // Worked examples from the table. "TORNADO B1520E1545 6 NE" gives begin 15:20 and end 15:45
    // from one token, and the reversed "E1545B1520" yields the same times. "PK WND 185150/1345"
    // reads direction 185, speed 150 and time 13:45. Plain "TORNADO" answers false yet keeps its
    // type. "TORNADO 6 XYZ" answers true with only the type kept and one token consumed. "FUNNEL
    // CLOUDS" is stored as "FUNNEL CLOUD", and "VCY" is stored as "VC".
    const GroupCase cases[] = {
        {REC(isTornadicActiv), "TORNADO B13 DSNT NE", true, 4,
         "tornadic_type=TORNADO, tornadic_begin_hour=13, tornadic_loc=DSNT, tornadic_dir=NE"},
        {REC(isTornadicActiv), "TORNADO B13 6 NE", true, 4,
         "tornadic_type=TORNADO, tornadic_begin_hour=13, tornadic_distance=6, tornadic_dir=NE"},
        {REC(isTornadicActiv), "TORNADO 6 E", true, 3, "tornadic_type=TORNADO, tornadic_distance=6, tornadic_dir=E"},
        {REC(isTornadicActiv), "TORNADO B1520E1545 6 NE", true, 4,
         "tornadic_type=TORNADO, tornadic_begin_hour=15, tornadic_begin_minute=20, tornadic_end_hour=15, "
         "tornadic_end_minute=45, tornadic_distance=6, tornadic_dir=NE"},
        {REC(isTornadicActiv), "WATERSPOUT E1545B1520", true, 2,
         "tornadic_type=WATERSPOUT, tornadic_begin_hour=15, tornadic_begin_minute=20, tornadic_end_hour=15, "
         "tornadic_end_minute=45"},
        {REC(isTornadicActiv), "TORNADO E15B", true, 2,
         "tornadic_type=TORNADO, tornadic_begin_hour=0, tornadic_end_hour=15"},
        {REC(isTornadicActiv), "TORNADO BXXE15", true, 2, "tornadic_type=TORNADO"},
        {REC(isTornadicActiv), "TORNADO B12345 DSNT", true, 3, "tornadic_type=TORNADO, tornadic_loc=DSNT"},
        {REC(isTornadicActiv), "TORNADO B0930 E", true, 3,
         "tornadic_type=TORNADO, tornadic_begin_hour=9, tornadic_begin_minute=30, tornadic_dir=E"},
        {REC(isTornadicActiv), "FUNNEL CLOUDS AO2", true, 2, "tornadic_type=FUNNEL CLOUD"},
        {REC(isTornadicActiv), "FUNNEL XYZ", false, 1, ""},
        {REC(isTornadicActiv), "FUNNEL", false, 0, ""},
        {REC(isTornadicActiv), "TORNADO", false, 1, "tornadic_type=TORNADO"},
        {REC(isTornadicActiv), "TORNADO B13 BKN014", true, 3, "tornadic_type=TORNADO, tornadic_begin_hour=13"},
        {REC(isTornadicActiv), "TORNADO MOV NE", true, 3, "tornadic_type=TORNADO, tornadic_movement_dir=NE"},
        {REC(isTornadicActiv), "TORNADO MOV XYZ", true, 2, "tornadic_type=TORNADO"},
        {REC(isTornadicActiv), "TORNADO MOV", false, 2, "tornadic_type=TORNADO"},
        {REC(isTornadicActiv), "TORNADO 6", false, 1, "tornadic_type=TORNADO"},
        {REC(isTornadicActiv), "TORNADO 6 XYZ", true, 1, "tornadic_type=TORNADO"},
        {REC(isTornadicActiv), "TORNADOES VC STN N", true, 4,
         "tornadic_type=TORNADOES, tornadic_loc=VC STN, tornadic_dir=N"},
        {REC(isTornadicActiv), "TORNADOS VCY XYZ", true, 2, "tornadic_type=TORNADOS, tornadic_loc=VC"},
        {REC(isTornadicActiv), "WATERSPOUTS VC", false, 1, "tornadic_type=WATERSPOUTS"},
        {REC(isTornadicActiv), "TORNADO DSNT N W", true, 4, "tornadic_type=TORNADO, tornadic_loc=DSNT, tornadic_dir=W"},
        {REC(isTornadicActiv), "TORNADOX B13", false, 0, ""},

        {REC(isA0indicator), "AO2A", true, 1, "auto_indicator=AO2A"},
        {REC(isA0indicator), "A01", true, 1, "auto_indicator=A01"},
        {REC(isA0indicator), "A0A", true, 1, "auto_indicator=A0A"},
        {REC(isA0indicator), "AO3", false, 0, ""},
        {REC(isA0indicator), "A2", false, 0, ""},
        {REC(isA0indicator), "AO2AA", false, 0, ""},

        {REC(isPeakWind), "PK WND 18515/45", true, 3, "peak_wind_dir=185, peak_wind_speed=15, peak_wind_minute=45"},
        {REC(isPeakWind), "PK WND 185150/1345", true, 3,
         "peak_wind_dir=185, peak_wind_speed=150, peak_wind_hour=13, peak_wind_minute=45"},
        {REC(isPeakWind), "PKWND 18515/1530", true, 2,
         "peak_wind_dir=185, peak_wind_speed=15, peak_wind_hour=15, peak_wind_minute=30"},
        // An hour past 23 (and, below, a direction past 360 and 99:99):
        // no peak wind, nothing taken.
        {REC(isPeakWind), "PK WND 185/12345", false, 0, ""},
        {REC(isPeakWind), "PK WND 99999/9999", false, 0, ""},
        {REC(isPeakWind), "PK WND 36015/2460", false, 0, ""},
        {REC(isWindShift), "WSHFT 9999 FROPA", false, 1, ""},
        {REC(isWindShift), "WSHFT 2359 FROPA", true, 3, "wind_shift_hour=23, wind_shift_minute=59, fropa=1"},
        {REC(isPeakWind), "PK WND 18515", false, 2, ""},
        {REC(isPeakWind), "PKWND 18515", false, 1, ""},
        {REC(isPeakWind), "PK", false, 0, ""},
        {REC(isPeakWind), "PK WND", false, 0, ""},
        // Fewer than three characters before "/": no direction, not a peak wind.
        {REC(isPeakWind), "PK WND 18/123456", false, 0, ""},
        {REC(isPeakWind), "PK WND /1234567", false, 0, ""},
        {REC(isPeakWind), "PK WND 1851/45", false, 0, ""},       // 7 characters
        {REC(isPeakWind), "PK WND 1851234/45", false, 0, ""},    // 7 before "/"
        {REC(isPeakWind), "PK WND 18515/4X", false, 0, ""},
        {REC(isPeakWind), "PK WND 18515/123456", false, 0, ""},  // 12 characters

        {REC(isWindShift), "WSHFT 1350 FROPA", true, 3, "wind_shift_hour=13, wind_shift_minute=50, fropa=1"},
        {REC(isWindShift), "WSHFT 30 AO2", true, 2, "wind_shift_minute=30"},
        {REC(isWindShift), "WSHFT 0100 AO2", true, 2, "wind_shift_hour=1, wind_shift_minute=0"},
        {REC(isWindShift), "WSHFT 1350", false, 0, "wind_shift_hour=13, wind_shift_minute=50"},
        {REC(isWindShift), "WSHFT XX AO2", false, 1, ""},
        {REC(isWindShift), "WSHFT 13500 AO2", false, 1, ""},
        {REC(isWindShift), "WSHFT", false, 0, ""},
    };
    // A failing row does not stop the loop, so one run reports every mismatching case, each
    // labelled by its trace.
    run_cases(cases);
}

// Values are expected as decimals built from whole numbers and fractions, for example "1 1/2"
// giving 1.5 over two tokens and "7/8" giving 0.875.
TEST(RemarkGroups, Visibilities) {
    // Further worked values: "VIS 1/4V1 1/4" gives a minimum of 0.25 and a maximum of 1.25 over
    // three tokens. For sector visibility, "VIS N M1/4" is expected as 0 and "VIS NW2 1/2" takes
    // NW with 0.5. In "VIS E 2 15/16" the fraction is not added, leaving 2. A zero denominator in
    // the minimum keeps only the maximum, as in "VIS 1 1/0V2 1/2".
    const GroupCase cases[] = {
        {REC(isTowerVsby), "TWR VIS 1 1/2", true, 4, "tower_vsby=1.5"},
        {REC(isTowerVsby), "TWR VIS 3", true, 3, "tower_vsby=3"},
        {REC(isTowerVsby), "TWR VIS 1/2", true, 3, "tower_vsby=0.5"},
        {REC(isTowerVsby), "TWR VIS 2 X", true, 3, "tower_vsby=2"},
        {REC(isTowerVsby), "TWR VIS X", false, 2, ""},
        {REC(isTowerVsby), "TWR XYZ", false, 1, ""},
        {REC(isTowerVsby), "TWR", false, 0, ""},
        {REC(isTowerVsby), "TWR VIS", false, 0, ""},
        // A zero denominator: the visibility has no value, alone or added to a
        // whole number; the tokens are consumed as for any fraction.
        {REC(isTowerVsby), "TWR VIS 1/0", true, 3, ""},
        {REC(isTowerVsby), "TWR VIS 300 1/0", true, 4, ""},
        {REC(isSurfaceVsby), "SFC VIS 1/4", true, 3, "surface_vsby=0.25"},
        {REC(isSurfaceVsby), "SFC VIS 2 1/0", true, 4, ""},
        {REC(isSurfaceVsby), "SFC", false, 0, ""},
        {REC(isSurfaceVsby), "SFC X", false, 1, ""},

        {REC(isVariableVsby), "VIS 1/4V1 1/4", true, 3, "min_vrbl_vsby=0.25, max_vrbl_vsby=1.25"},
        {REC(isVariableVsby), "VIS 1/4V3/4", true, 2, "min_vrbl_vsby=0.25, max_vrbl_vsby=0.75"},
        {REC(isVariableVsby), "VIS 3/4V3 X", true, 2, "min_vrbl_vsby=0.75, max_vrbl_vsby=3"},
        {REC(isVariableVsby), "VIS 1 1/2V2 1/2", true, 4, "min_vrbl_vsby=1.5, max_vrbl_vsby=2.5"},
        {REC(isVariableVsby), "VIS 1 1/2V2 X", true, 3, "min_vrbl_vsby=1.5, max_vrbl_vsby=2"},
        {REC(isVariableVsby), "VIS 1V3 XYZ", true, 2, "min_vrbl_vsby=1, max_vrbl_vsby=3"},
        {REC(isVariableVsby), "VIS 1V2 1/2", true, 3, "min_vrbl_vsby=1, max_vrbl_vsby=2.5"},
        {REC(isVariableVsby), "VIS 1V3", false, 0, "min_vrbl_vsby=1"},
        {REC(isVariableVsby), "VIS 1 1/2V2", false, 0, "min_vrbl_vsby=1.5"},
        {REC(isVariableVsby), "VIS 1/2V3", false, 0, ""},
        {REC(isVariableVsby), "VIS 1 15/16V2 X", false, 0, ""},  // five characters before "V"
        {REC(isVariableVsby), "VIS 1/2V3X X", false, 0, ""},
        {REC(isVariableVsby), "VIS 2 RMY11", false, 0, ""},
        {REC(isVariableVsby), "VIS NE 2", false, 0, ""},
        {REC(isVariableVsby), "VIS", false, 0, ""},
        {REC(isVariableVsby), "VIS 1 1/0V2 1/2", true, 4, "max_vrbl_vsby=2.5"},
        {REC(isVariableVsby), "VIS 1V3 1/0", true, 3, "min_vrbl_vsby=1"},
        {REC(isVariableVsby), "VIS 1/4V1/0", true, 2, "min_vrbl_vsby=0.25"},

        {REC(isVsby2ndSite), "VIS 2 RMY11", true, 3, "vsby_2nd_site=2, vsby_2nd_site_loc=RMY11"},
        {REC(isVsby2ndSite), "VIS 2 1/2 RMY11", true, 4, "vsby_2nd_site=2.5, vsby_2nd_site_loc=RMY11"},
        {REC(isVsby2ndSite), "VIS 1/2 RMY11", true, 3, "vsby_2nd_site=0.5, vsby_2nd_site_loc=RMY11"},
        {REC(isVsby2ndSite), "VIS 2 1/2 RWY11", false, 0, ""},
        {REC(isVsby2ndSite), "VIS 1/2 RMY-11", false, 0, ""},
        {REC(isVsby2ndSite), "VIS 2 RMY-11", false, 0, ""},
        {REC(isVsby2ndSite), "VIS 2 1/2X RMY11", false, 0, ""},
        {REC(isVsby2ndSite), "VIS 2", false, 0, ""},
        {REC(isVsby2ndSite), "VIS 2 1/2", false, 0, ""},
        // A location longer than the field is cut to its nine characters.
        {REC(isVsby2ndSite), "VIS 2 RMY1234567890", true, 3, "vsby_2nd_site=2, vsby_2nd_site_loc=RMY123456"},
        {REC(isVsby2ndSite), "VIS 2 1/0 RMY11", true, 4, "vsby_2nd_site_loc=RMY11"},

        {REC(isSectorVsby), "VIS NE 2 1/2", true, 4, "sector_vsby=2.5, sector_vsby_dir=NE"},
        {REC(isSectorVsby), "VIS NW2 1/2", true, 3, "sector_vsby=0.5, sector_vsby_dir=NW"},
        {REC(isSectorVsby), "VIS N M1/4", true, 3, "sector_vsby=0, sector_vsby_dir=N"},
        {REC(isSectorVsby), "VIS S M1/4=", true, 3, "sector_vsby=0, sector_vsby_dir=S"},
        {REC(isSectorVsby), "VIS SW 7/8", true, 3, "sector_vsby=0.875, sector_vsby_dir=SW"},
        {REC(isSectorVsby), "VIS SW-NW 2", true, 3, "sector_vsby=2, sector_vsby_dir=SW"},
        {REC(isSectorVsby), "VIS E 2 15/16", true, 3, "sector_vsby=2, sector_vsby_dir=E"},
        {REC(isSectorVsby), "VIS W 2 1/0", true, 3, "sector_vsby=2, sector_vsby_dir=W"},
        {REC(isSectorVsby), "VIS N 2 1/2SM", true, 4, "sector_vsby=2.5, sector_vsby_dir=N"},
        {REC(isSectorVsby), "VIS N 2SM", true, 3, "sector_vsby=2, sector_vsby_dir=N"},
        {REC(isSectorVsby), "VIS N 1/2/3", true, 3, "sector_vsby=0, sector_vsby_dir=N"},
        {REC(isSectorVsby), "VIS SW 15/16", false, 0, ""},
        {REC(isSectorVsby), "VIS S 1/0", false, 0, ""},
        {REC(isSectorVsby), "VIS N XYZ", false, 0, ""},
        {REC(isSectorVsby), "VIS N M2", false, 0, ""},
        {REC(isSectorVsby), "VIS N 123456789012345678/1", false, 0, ""},  // run of 20
        {REC(isSectorVsby), "VIS X 2", false, 0, ""},
        {REC(isSectorVsby), "VIS N", false, 0, ""},
    };
    // Here too, every row of the visibility table is checked in one pass.
    run_cases(cases);
}

// Rows with a trailing start of 1 call isLTGfreq on the LTG token after a frequency word such as
// OCNL or CONS, and the expected fields still include that word's flag, such as ltg_ocnl=1.
TEST(RemarkGroups, LightningAndThunderstormLocation) {
    // Examples: "LTGICCG" sets the ic and cg flags from one token, and "LTGCCCA" sets cc and ca.
    // "LTG DSNT W" takes three tokens, while "LTG XYZ" answers true after taking only LTG. For
    // thunderstorm location, "TS SE MOV XYZ" answers false but keeps ts_loc and two tokens,
    // whereas "TS SE MOV" answers true with three.
    const GroupCase cases[] = {
        {REC(isLTGfreq), "OCNL LTGICCG OVHD", true, 2, "ltg_ocnl=1, ltg_ic=1, ltg_cg=1, ltg_ovhd=1", 1},
        {REC(isLTGfreq), "OCNL LTG VCY STN", true, 2, "ltg_ocnl=1, ltg_vcy_stn=1", 1},
        {REC(isLTGfreq), "CONS LTGIC VC", true, 2, "ltg_cons=1, ltg_ic=1, ltg_vcy_stn=1", 1},
        {REC(isLTGfreq), "FRQ LTG", false, 0, "ltg_frq=1", 1},
        {REC(isLTGfreq), "LTG DSNT W", true, 3, "ltg_dsnt=1, ltg_dir=W"},
        {REC(isLTGfreq), "LTG OHD", true, 2, "ltg_ovhd=1"},
        {REC(isLTGfreq), "LTG N", true, 2, "ltg_dir=N"},
        {REC(isLTGfreq), "LTG XYZ", true, 1, ""},
        {REC(isLTGfreq), "LTGCG OHD", true, 1, "ltg_cg=1"},
        {REC(isLTGfreq), "LTGCGXX NE", true, 2, "ltg_cg=1, ltg_dir=NE"},
        {REC(isLTGfreq), "LTGCCCA AP NE", true, 3, "ltg_cc=1, ltg_ca=1, ltg_ap=1, ltg_dir=NE"},
        {REC(isLTGfreq), "LTGXX DSNT", true, 1, "ltg_dsnt=1"},
        {REC(isLTGfreq), "LTGIC", true, 1, "ltg_ic=1"},
        {REC(isLTGfreq), "LTGCGC", true, 1, "ltg_cg=1"},
        {REC(isLTGfreq), "FQT LTGIG W-N", true, 1, "", 1},
        {REC(isLTGfreq), "VCTS", true, 1, "ltg_within_5_10=1"},
        {REC(isLTGfreq), "XLTG", false, 0, ""},

        {REC(isTS_LOC), "TS SE MOV NE", true, 4, "ts_loc=SE, ts_movement=NE"},
        {REC(isTS_LOC), "TS SE", true, 2, "ts_loc=SE"},
        {REC(isTS_LOC), "TS SE AO2", true, 2, "ts_loc=SE"},
        {REC(isTS_LOC), "TS SE MOV", true, 3, "ts_loc=SE"},
        {REC(isTS_LOC), "TS SE MOV XYZ", false, 2, "ts_loc=SE"},
        {REC(isTS_LOC), "TS OVHD", false, 0, ""},
        {REC(isTS_LOC), "TS", false, 0, ""},
    };
    // The lightning and thunderstorm rows share this one call.
    run_cases(cases);
}

// This family cannot use GroupCase, because isRecentWX is handed an entry count to update rather
// than a token position.
TEST(RemarkGroups, RecentWeather) {
    // One recent-weather token may hold several phenomena and intervals, so each row describes a
    // single token and the number of recent_wx entries filled before and after the call.
    struct Case {
        const char* token;
        // The count of recent_wx entries already filled, as if earlier tokens had been read.
        // Entries from this token are written starting at this index; "RAB15" with 2 before lands
        // in recent_wx2.
        int count_before;
        bool answer;
        // The expected entry count afterwards. With RECENT_WX_CAPACITY before, it stays unchanged
        // and nothing is written.
        int count_after;
        // Field names carry the entry index, such as recent_wx1.begin_minute, so the set shows
        // which slot each interval went to.
        const char* fields;
    };
    // Time digits are read by length: two digits give minutes only, as in "RAB15", and four give
    // hour and minute, as in "RAB1030E1145". "SHRAB05E30SHSNB20E55" yields two entries. "SNBXX"
    // answers false with an empty record but true when one entry already exists. "RAB15EXX"
    // answers false while keeping its begin.
    const Case cases[] = {
        {"RAB15E25", 0, true, 1, "recent_wx0.phenomenon=RA, recent_wx0.begin_minute=15, recent_wx0.end_minute=25"},
        {"FCB1430", 0, true, 1, "recent_wx0.phenomenon=FC, recent_wx0.begin_hour=14, recent_wx0.begin_minute=30"},
        {"SHRAB05E30SHSNB20E55", 0, true, 2,
         "recent_wx0.phenomenon=SHRA, recent_wx0.begin_minute=5, recent_wx0.end_minute=30, "
         "recent_wx1.phenomenon=SHSN, recent_wx1.begin_minute=20, recent_wx1.end_minute=55"},
        {"RAB1030E1145", 0, true, 1,
         "recent_wx0.phenomenon=RA, recent_wx0.begin_hour=10, recent_wx0.begin_minute=30, "
         "recent_wx0.end_hour=11, recent_wx0.end_minute=45"},
        // An end then a begin: two intervals, not one backwards interval.
        {"TSE1230B1200", 0, true, 2,
         "recent_wx0.phenomenon=TS, recent_wx0.end_hour=12, recent_wx0.end_minute=30, "
         "recent_wx1.phenomenon=TS, recent_wx1.begin_hour=12, recent_wx1.begin_minute=0"},
        {"FZDZE56", 0, true, 1, "recent_wx0.phenomenon=FZDZ, recent_wx0.end_minute=56"},
        {"RAB15TSB20", 0, true, 2,
         "recent_wx0.phenomenon=RA, recent_wx0.begin_minute=15, recent_wx1.phenomenon=TS, "
         "recent_wx1.begin_minute=20"},
        {"-DZB10", 0, true, 1, "recent_wx0.phenomenon=-DZ, recent_wx0.begin_minute=10"},
        {"VCBLSNE1015", 0, true, 1,
         "recent_wx0.phenomenon=VCBLSN, recent_wx0.end_hour=10, recent_wx0.end_minute=15"},
        {"RAB15", 2, true, 3, "recent_wx2.phenomenon=RA, recent_wx2.begin_minute=15"},
        {"RAB15", 3, true, 4, "recent_wx3.phenomenon=RA, recent_wx3.begin_minute=15"},
        {"RAB15", RECENT_WX_CAPACITY, true, RECENT_WX_CAPACITY, ""},  // past capacity: read and dropped
        {"RAB", 0, false, 0, ""},
        {"SNBXX", 0, false, 0, ""},
        {"SNBXX", 1, true, 1, ""},
        {"RAB15EXX", 0, false, 1, "recent_wx0.phenomenon=RA, recent_wx0.begin_minute=15"},
        {"RAB15E", 0, false, 1, "recent_wx0.phenomenon=RA, recent_wx0.begin_minute=15"},
        {"XYZ", 0, false, 0, ""},
    };
    // Each row gets a fresh report. The count is the only earlier state, passed in through
    // count_before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " after " + std::to_string(c.count_before) + " entries");
        TokenList tokens(std::string("RMK ") + c.token);
        DecodedReport r;
        // Copied into a local so the call can change it, and then compared with count_after.
        int count = c.count_before;
        // Always called on index 1, the single token after "RMK".
        EXPECT_EQ(isRecentWX(tokens.at(1), r, count), c.answer);
        // Checks how many entries are filled after the call, which also shows that entries past
        // capacity are not counted.
        EXPECT_EQ(count, c.count_after);
        EXPECT_FIELDS(remark_fields(r), field_set(c.fields));
    }
}

// Every begin/end interval of every phenomenon, in the order written
// (FMH-1 12.7.1.f): a begin opens an interval, an end closes the open one or
// stands alone when there is none.
TEST(RemarkGroups, RecentWeatherIntervals) {
    // No answer member is needed, since every row here is a token that must be accepted; the loop
    // checks that with EXPECT_TRUE.
    struct Case {
        const char* token;
        // Entries are appended from this index, as in the previous test.
        int count_before;
        int count_after;
        const char* fields;
    };
    // A trace of the long row: "E05" has no open begin, so it forms entry 0 alone. "B08E09" and
    // "B11E33" form entries 1 and 2. "RA" starts a new phenomenon whose four-digit "B0358" gives
    // hour 3, minute 58, and "E31" closes it as entry 3, ending with a count of 4. "SNB10B20E30"
    // leaves the first begin without an end.
    const Case cases[] = {
        {"RAB15E30", 0, 1, "recent_wx0.phenomenon=RA, recent_wx0.begin_minute=15, recent_wx0.end_minute=30"},
        {"RAE23B41E53", 0, 2,
         "recent_wx0.phenomenon=RA, recent_wx0.end_minute=23, "
         "recent_wx1.phenomenon=RA, recent_wx1.begin_minute=41, recent_wx1.end_minute=53"},
        {"TSE05B08E09B11E33RAB0358E31", 0, 4,
         "recent_wx0.phenomenon=TS, recent_wx0.end_minute=5, "
         "recent_wx1.phenomenon=TS, recent_wx1.begin_minute=8, recent_wx1.end_minute=9, "
         "recent_wx2.phenomenon=TS, recent_wx2.begin_minute=11, recent_wx2.end_minute=33, "
         "recent_wx3.phenomenon=RA, recent_wx3.begin_hour=3, recent_wx3.begin_minute=58, recent_wx3.end_minute=31"},
        {"SNB10B20E30", 0, 2,
         "recent_wx0.phenomenon=SN, recent_wx0.begin_minute=10, "
         "recent_wx1.phenomenon=SN, recent_wx1.begin_minute=20, recent_wx1.end_minute=30"},
        {"DZE10E20", 0, 2, "recent_wx0.phenomenon=DZ, recent_wx0.end_minute=10, "
                          "recent_wx1.phenomenon=DZ, recent_wx1.end_minute=20"},
        // A letter without a time starts the next phenomenon.
        {"RAB15BRB20", 0, 2,
         "recent_wx0.phenomenon=RA, recent_wx0.begin_minute=15, recent_wx1.phenomenon=BR, recent_wx1.begin_minute=20"},
        // The record fills: the intervals past its capacity are dropped.
        {"RAE23B41E53", RECENT_WX_CAPACITY - 1, RECENT_WX_CAPACITY,
         "recent_wx7.phenomenon=RA, recent_wx7.end_minute=23"},
    };
    // RECENT_WX_CAPACITY - 1 is then 7, so the last row has room for one entry only: "E23" fills
    // it and the "B41E53" interval is dropped, leaving the count at 8.
    static_assert(RECENT_WX_CAPACITY == 8);  // the last case names entry 7
    // Each row starts from a fresh report and its stated count.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " after " + std::to_string(c.count_before) + " entries");
        TokenList tokens(std::string("RMK ") + c.token);
        DecodedReport r;
        int count = c.count_before;
        // Unlike RecentWeather, acceptance is required for every row, so a false answer fails here
        // before the count and fields are compared.
        EXPECT_TRUE(isRecentWX(tokens.at(1), r, count));
        EXPECT_EQ(count, c.count_after);
        EXPECT_FIELDS(remark_fields(r), field_set(c.fields));
    }
}

// The three ceiling recognisers use different scales in the expectations: "CIG005" gives a ceiling
// of 500, the second-site "CIG 002" gives 20, and the variable "CIG 005V010" keeps 5 and 10 as
// written.
TEST(RemarkGroups, CeilingSkyAndObscuration) {
    // Further examples: "BKN014 V OVC" gives a height of 1400 from the three-digit group in
    // hundreds, and a cover without a height sets no height field. "-XRAFG3" splits into RA and FG
    // with 3 oktas, and the row with seven RAs expects six sfc_obscuration entries.
    const GroupCase cases[] = {
        {REC(isVariableCIG), "CIG 005V010", true, 2, "min_vrbl_cig=5, max_vrbl_cig=10"},
        {REC(isVariableCIG), "CIG 1000V1500", true, 2, "min_vrbl_cig=1000, max_vrbl_cig=1500"},
        {REC(isVariableCIG), "CIG 005V01X", false, 0, ""},
        {REC(isVariableCIG), "CIG 002 RY11", false, 0, ""},
        {REC(isVariableCIG), "CIG", false, 0, ""},
        {REC(isCIG2ndSite), "CIG 002 RY11", true, 3, "cig_2nd_site=20, cig_2nd_site_loc=RY11"},
        {REC(isCIG2ndSite), "CIG 002 RY1234567890", true, 3, "cig_2nd_site=20, cig_2nd_site_loc=RY1234567"},
        {REC(isCIG2ndSite), "CIG 002 RWY11", false, 0, ""},
        {REC(isCIG2ndSite), "CIG 002", false, 0, ""},
        {REC(isCIG2ndSite), "CIG 02 RY11", false, 0, ""},
        {REC(isCeiling), "CIG005", true, 1, "ceiling=500"},
        {REC(isCeiling), "CIGE005", true, 1, "estimated_ceiling=500"},
        {REC(isCeiling), "CIGNO", true, 1, "cigno=1"},
        {REC(isCeiling), "CIG05", false, 0, ""},
        {REC(isCeiling), "CIGE05X", false, 0, ""},
        {REC(isCeiling), "CIG0050", false, 0, ""},
        {REC(isCeiling), "CIG", false, 0, ""},

        {REC(isVrbSky), "BKN014 V OVC", true, 3, "vrb_sky_below=BKN, vrb_sky_above=OVC, vrb_sky_height=1400"},
        {REC(isVrbSky), "SCT V BKN", true, 3, "vrb_sky_below=SCT, vrb_sky_above=BKN"},
        {REC(isVrbSky), "SCT012CB V BKN", true, 3, "vrb_sky_below=SCT, vrb_sky_above=BKN"},
        {REC(isVrbSky), "BKNXYZ V OVC", true, 3, ""},
        {REC(isVrbSky), "BKN014 V XYZ", false, 2, ""},
        {REC(isVrbSky), "BKN014 V", false, 0, ""},
        {REC(isVrbSky), "BKN014 X OVC", false, 0, ""},
        {REC(isVrbSky), "XYZ V OVC", false, 0, ""},

        {REC(isObscurAloft), "FU BKN020 NOSPECI", true, 2,
         "obscur_aloft_phenom=FU, obscur_aloft_sky_cond=BKN, obscur_aloft_height=2000"},
        {REC(isObscurAloft), "FUHZ OVC010", true, 2,
         "obscur_aloft_phenom=FUHZ, obscur_aloft_sky_cond=OVC, obscur_aloft_height=1000"},
        // A phenomenon text longer than the field is cut to its 11 characters.
        {REC(isObscurAloft), "FUFUFUFUFUFU BKN020", true, 2,
         "obscur_aloft_phenom=FUFUFUFUFUF, obscur_aloft_sky_cond=BKN, obscur_aloft_height=2000"},
        {REC(isObscurAloft), "FG SCT000", true, 1, ""},
        {REC(isObscurAloft), "FU X12345", true, 1, ""},
        {REC(isObscurAloft), "FUXX BKN020", false, 0, ""},
        {REC(isObscurAloft), "FU BKN02", false, 0, ""},
        {REC(isObscurAloft), "FU", false, 0, ""},

        {REC(isSfcObscuration), "-XRAFG3", true, 1, "sfc_obscuration0=RA, sfc_obscuration1=FG, sky_obscured_oktas=3"},
        {REC(isSfcObscuration), "-XVCBLSNFG8", true, 1,
         "sfc_obscuration0=VCBLSN, sfc_obscuration1=FG, sky_obscured_oktas=8"},
        {REC(isSfcObscuration), "-XRARARARARARARA5", true, 1,
         "sfc_obscuration0=RA, sfc_obscuration1=RA, sfc_obscuration2=RA, sfc_obscuration3=RA, "
         "sfc_obscuration4=RA, sfc_obscuration5=RA, sky_obscured_oktas=5"},
        {REC(isSfcObscuration), "-XFGXY2", false, 1, "sfc_obscuration0=FG"},
        {REC(isSfcObscuration), "-XFG", false, 0, ""},
        {REC(isSfcObscuration), "-X3", false, 0, ""},
        {REC(isSfcObscuration), "XRAFG3", false, 0, ""},
    };
    // Ceiling, sky and obscuration rows are checked together.
    run_cases(cases);
}

// isPartObscur completes an entry that the body left, so each row first places up to two body
// amounts into the report and then names the entry to fill.
TEST(RemarkGroups, PartialObscurationPhenomenon) {
    struct Case {
        // Written into part_obscur_amt[0] and [1] before the call. An empty string leaves that
        // slot as set_text makes it.
        const char* body_amounts[2];  // part_obscur_amt as the body left it
        const char* remarks;          // the recogniser is called on the second token
        // The index passed to isPartObscur. A row is accepted only when the token matches the
        // amount stored at this index, as "HZ SCT000" shows: it succeeds on entry 1 and fails on
        // entry 0.
        int entry;
        bool answer;
        // Measured from index 2. Most rejected rows still move one token; "FG XYZ" moves none.
        int consumed;
        const char* fields;
    };
    // The phenomenon is the token before the amount. "FG FEW000" fails against a stored "FEW///",
    // entry 2 is refused even though both stored amounts match, and with both slots empty nothing
    // is accepted.
    const Case cases[] = {
        {{"FEW///", ""}, "FG FEW///", 0, true, 1, "part_obscur_amt0=FEW///, part_obscur_phenom0=FG"},
        {{"FEW///", "SCT000"}, "HZ SCT000", 1, true, 1,
         "part_obscur_amt0=FEW///, part_obscur_amt1=SCT000, part_obscur_phenom1=HZ"},
        {{"FEW///", "SCT000"}, "HZ SCT000", 0, false, 1, "part_obscur_amt0=FEW///, part_obscur_amt1=SCT000"},
        {{"FEW///", ""}, "XX FEW///", 0, false, 1, "part_obscur_amt0=FEW///"},
        {{"FEW///", ""}, "FG FEW000", 0, false, 1, "part_obscur_amt0=FEW///"},
        {{"FEW///", "FEW///"}, "FG FEW///", 2, false, 1, "part_obscur_amt0=FEW///, part_obscur_amt1=FEW///"},
        {{"", ""}, "FG FEW///", 0, false, 1, ""},
        {{"FEW///", ""}, "FG XYZ", 0, false, 0, "part_obscur_amt0=FEW///"},
    };
    // Each row builds its own report with the body amounts preset, so the expected fields always
    // list those amounts alongside any phenomenon written.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remarks) + " completing entry " + std::to_string(c.entry));
        TokenList tokens(std::string("RMK ") + c.remarks);
        DecodedReport r;
        // Stands in for the body decoder's output. Without it, part_obscur_amt would be empty and
        // no row could match.
        set_text(r.part_obscur_amt[0], c.body_amounts[0]);
        set_text(r.part_obscur_amt[1], c.body_amounts[1]);
        // Index 2 is the second remark token, after "RMK" and the phenomenon, so the recogniser
        // has to look back for the phenomenon text.
        int pos = 2;
        // The entry argument, unlike the GroupCase recognisers, chooses which preset amount the
        // token is compared with.
        EXPECT_EQ(isPartObscur(tokens.at(pos), r, pos, c.entry), c.answer);
        EXPECT_EQ(pos - 2, c.consumed);
        EXPECT_FIELDS(remark_fields(r), field_set(c.fields));
    }
}

// The sea-level-pressure expectations follow a split at 550: "SLP013" gives 1001.3 and "SLP549"
// gives 1054.9, while "SLP550" gives 955 and "SLP701" gives 970.1.
TEST(RemarkGroups, Pressure) {
    // The digit forms are also shown: two digits, as in "SLP12", are expected as 1001.2, and four,
    // as in "SLP1234", as 1023.4. "SLP 101" takes two tokens for 1010.1. For tendency, "52101"
    // gives character 2 and 10.1 hPa, "58///" keeps only the character, and character 9 is
    // refused.
    const GroupCase cases[] = {
        {REC(isSLP), "SLP013", true, 1, "slp_hpa=1001.3"},
        {REC(isSLP), "SLP701", true, 1, "slp_hpa=970.1"},
        {REC(isSLP), "SLP549", true, 1, "slp_hpa=1054.9"},
        {REC(isSLP), "SLP550", true, 1, "slp_hpa=955"},
        {REC(isSLP), "SLP 101", true, 2, "slp_hpa=1010.1"},
        {REC(isSLP), "SLP12", true, 1, "slp_hpa=1001.2"},
        {REC(isSLP), "SLP1234", true, 1, "slp_hpa=1023.4"},
        {REC(isSLP), "SLPNO", true, 1, "slpno=1"},
        {REC(isSLP), "SLPX12", false, 0, ""},
        {REC(isSLP), "SLP X12", false, 0, ""},
        {REC(isSLP), "SLP", false, 0, ""},
        {REC(isPRESFR), "PRESFR", true, 1, "presfr=1"},
        {REC(isPRESRR), "PRESRR", true, 1, "presrr=1"},
        {REC(isPRESFR), "PRESRR", false, 0, ""},
        {REC(isPtendency), "52101", true, 1, "press_tendency_char=2, press_tendency_hpa=10.1"},
        {REC(isPtendency), "50000", true, 1, "press_tendency_char=0, press_tendency_hpa=0"},
        {REC(isPtendency), "58///", true, 1, "press_tendency_char=8"},
        {REC(isPtendency), "59012", false, 0, ""},
        {REC(isPtendency), "52032RVRNO", false, 0, ""},
        {REC(isPtendency), "5201", false, 0, ""},
        {REC(isPtendency), "52X01", false, 0, ""},
    };
    // The pressure rows are checked in one pass.
    run_cases(cases);
}

// Values are tenths, shown in the expectations as decimals. In temperature groups a leading 1
// marks a negative value: "T00261015" gives 2.6 and -1.5, "11021" gives -2.1, and "404800360"
// gives a 24-hour maximum of 48 and minimum of 36.
TEST(RemarkGroups, AdditiveAndSynopticGroups) {
    // Other examples: "933125" is 12.5 in water equivalent, "P0125" is 1.25 of hourly
    // precipitation, and "60225" is 2.25. Slashes either raise an indeterminate flag ("6////") or
    // leave the value unset ("1////", "4////0123"). "T0026101X" keeps the temperature and drops
    // the bad dewpoint.
    const GroupCase cases[] = {
        {REC(isSynopClouds), "8/365", true, 1, "synoptic_cloud_group=8/365, cloud_low=3, cloud_medium=6, cloud_high=5"},
        {REC(isSynopClouds), "8/9/3", true, 1, "synoptic_cloud_group=8/9/3, cloud_low=9, cloud_medium=/, cloud_high=3"},
        {REC(isSynopClouds), "8/3A5", false, 0, ""},
        {REC(isSynopClouds), "8/3655", false, 0, ""},
        {REC(isSNINCR), "SNINCR 2/10", true, 2, "snow_increase=2, snow_increase_total=10"},
        {REC(isSNINCR), "SNINCR 2", false, 1, ""},
        {REC(isSNINCR), "SNINCR 2/1X", false, 1, ""},
        {REC(isSNINCR), "SNINCR", false, 0, ""},
        {REC(isSnowDepth), "4/178", true, 1, "snow_depth_group=4/178, snow_depth=178"},
        {REC(isSnowDepth), "4/17", false, 0, ""},
        {REC(isSnowDepth), "4/17X", false, 0, ""},
        {REC(isWaterEquivSnow), "933125", true, 1, "water_equiv_snow=12.5"},
        {REC(isWaterEquivSnow), "933036", true, 1, "water_equiv_snow=3.6"},
        {REC(isWaterEquivSnow), "934125", false, 0, ""},
        {REC(isWaterEquivSnow), "93312", false, 0, ""},
        {REC(isSunshineDur), "98096", true, 1, "sunshine_minutes=96"},
        {REC(isSunshineDur), "98///", true, 1, "sun_sensor_out=1"},
        {REC(isSunshineDur), "98XY1", false, 0, ""},
        {REC(isHourlyPrecip), "P0125", true, 1, "precip_hourly=1.25"},
        {REC(isHourlyPrecip), "P 0010", true, 2, "precip_hourly=0.1"},
        {REC(isHourlyPrecip), "P0125X", false, 1, ""},
        {REC(isHourlyPrecip), "P12", false, 0, ""},
        {REC(isHourlyPrecip), "P X", false, 1, ""},
        {REC(isHourlyPrecip), "P", false, 0, ""},
        {REC(isHourlyPrecip), "PK", false, 0, ""},
        {REC(isP6Precip), "60225", true, 1, "precip_3_6hr=2.25"},
        {REC(isP6Precip), "6////", true, 1, "precip_3_6hr_indeterminate=1"},
        {REC(isP6Precip), "70565", false, 0, ""},
        {REC(isP6Precip), "602250", false, 0, ""},
        {REC(isP24Precip), "70565", true, 1, "precip_24hr=5.65"},
        {REC(isP24Precip), "7////", true, 1, "precip_24hr_indeterminate=1"},
        {REC(isTTdTenths), "T00261015", true, 1, "temp_tenths=2.6, dewpoint_tenths=-1.5"},
        {REC(isTTdTenths), "T0263", true, 1, "temp_tenths=26.3"},
        {REC(isTTdTenths), "T1015", true, 1, "temp_tenths=-1.5"},
        {REC(isTTdTenths), "T0026101X", true, 1, "temp_tenths=2.6"},
        {REC(isTTdTenths), "T2026", false, 0, ""},
        {REC(isTTdTenths), "T00261", false, 0, ""},
        {REC(isMaxTemp), "10369", true, 1, "max_temp=36.9"},
        {REC(isMaxTemp), "11021", true, 1, "max_temp=-2.1"},
        {REC(isMaxTemp), "1/021", true, 1, "max_temp=2.1"},
        {REC(isMaxTemp), "1////", true, 1, ""},
        {REC(isMaxTemp), "13021", false, 0, ""},
        {REC(isMinTemp), "21026", true, 1, "min_temp=-2.6"},
        {REC(isMinTemp), "21001", true, 1, "min_temp=-0.1"},
        {REC(isMinTemp), "10369", false, 0, ""},
        {REC(isT24MaxMinTemp), "404800360", true, 1, "max_temp_24hr=48, min_temp_24hr=36"},
        {REC(isT24MaxMinTemp), "401120084", true, 1, "max_temp_24hr=11.2, min_temp_24hr=8.4"},
        {REC(isT24MaxMinTemp), "4////0123", true, 1, "min_temp_24hr=12.3"},
        {REC(isT24MaxMinTemp), "4/1230123", true, 1, "min_temp_24hr=12.3"},
        {REC(isT24MaxMinTemp), "401A20123", false, 0, ""},
        {REC(isT24MaxMinTemp), "40480036", false, 0, ""},
    };
    // The additive and synoptic rows are checked in one pass.
    run_cases(cases);
}

// The single-word indicators each take one token and set one flag, and "PNOX" shows the whole
// token must match.
TEST(RemarkGroups, IndicatorsDispatchVisualRangeHailVirga) {
    // Examples: the location after VISNO must start with RY ("RWY06" is refused), and "CHINO
    // RY12345678" is cut to "RY123". DVR accepts M and P prefixes as below and above flags, and
    // "1000VP6000FT" sets both the variable range and the above flag. "GR M1/4" is expected as
    // 0.125. "GR 2" answers false yet keeps the size, and "GS" alone is accepted as hail.
    const GroupCase cases[] = {
        {REC(isNOSPECI), "NOSPECI", true, 1, "nospeci=1"},
        {REC(isLAST), "LAST", true, 1, "last=1"},
        {REC(isPWINO), "PWINO", true, 1, "pwino=1"},
        {REC(isFZRANO), "FZRANO", true, 1, "fzrano=1"},
        {REC(isTSNO), "TSNO", true, 1, "tsno=1"},
        {REC(isDollarSign), "$", true, 1, "dollar_sign=1"},
        {REC(isRVRNO), "RVRNO", true, 1, "rvrno=1"},
        {REC(isPNO), "PNO", true, 1, "pno=1"},
        {REC(isPNO), "PNOX", false, 0, ""},

        {REC(isVISNO), "VISNO RY06", true, 2, "visno=1, visno_loc=RY06"},
        {REC(isVISNO), "VISNO RWY06", false, 1, ""},
        {REC(isVISNO), "VISNO", false, 0, ""},
        {REC(isCHINO), "CHINO RY", false, 1, ""},
        {REC(isCHINO), "CHINO RY24", true, 2, "chino=1, chino_loc=RY24"},
        // A runway longer than the field is cut to its five characters.
        {REC(isCHINO), "CHINO RY12345678", true, 2, "chino=1, chino_loc=RY123"},

        {REC(isDVR), "DVR/1000V1600FT", true, 1,
         "dvr.vrbl_vis_range=1, dvr.min_vis_range=1000, dvr.max_vis_range=1600"},
        {REC(isDVR), "DVR/0600V1000FT", true, 1, "dvr.vrbl_vis_range=1, dvr.min_vis_range=600, dvr.max_vis_range=1000"},
        {REC(isDVR), "DVR/M0600FT", true, 1, "dvr.below_min=1, dvr.vis_range=600"},
        {REC(isDVR), "DVR/P6000FT", true, 1, "dvr.above_max=1, dvr.vis_range=6000"},
        {REC(isDVR), "DVR/1000VP6000FT", true, 1,
         "dvr.above_max=1, dvr.vrbl_vis_range=1, dvr.min_vis_range=1000, dvr.max_vis_range=6000"},
        {REC(isDVR), "DVR/1000", false, 0, ""},
        {REC(isDVR), "DVR1000FT", false, 1, ""},
        {REC(isDVR), "DVR", false, 0, ""},

        {REC(isGR), "GR 3/4", true, 2, "hail=1, hail_size=0.75"},
        {REC(isGR), "GR 1 3/4", true, 3, "hail=1, hail_size=1.75"},
        {REC(isGR), "GR M1/4", true, 2, "hail=1, hail_size=0.125"},
        {REC(isGR), "GR 2 LARGE", true, 2, "hail=1, hail_size=2"},
        {REC(isGR), "GR 2", false, 0, "hail=1, hail_size=2"},
        {REC(isGR), "GR LARGE", true, 1, "hail=1"},
        {REC(isGR), "GR 1/2X", true, 1, "hail=1"},
        {REC(isGR), "GS", true, 1, "hail=1"},
        {REC(isGR), "GR", false, 0, ""},
        // A zero denominator gives no size, alone or added to a whole number.
        {REC(isGR), "GR 1/0", true, 2, "hail=1"},
        {REC(isGR), "GR 1 1/0", true, 3, "hail=1"},

        {REC(isVIRGA), "VIRGA SE", true, 2, "virga=1, virga_dir=SE"},
        {REC(isVIRGA), "VIRGA SCT", true, 1, "virga=1"},
        {REC(isVIRGA), "VIRGA", false, 1, "virga=1"},
    };
    // These rows are checked together like the other families.
    run_cases(cases);
}

// The station pressure of Russian and CIS reports in the remarks: mmHg and
// hPa, mmHg alone, and the body's forms; the first one given is kept, and
// a token of another shape is no group.
TEST(RemarkGroups, StationPressureInRemarks) {
    // An anonymous struct suffices because the rows are used only here. A row counts as taken when
    // the whole remark text is consumed, and the expected pressures use UNSET_SHORT where nothing
    // should be stored.
    const struct {
        const char* remarks;
        bool taken;
        // hpa_tenths holds the pressure in tenths of a hectopascal: "0992" is expected as 9920 and
        // "987.7" as 9877.
        int mmhg, hpa_tenths;
    } cases[] = {
        {"QFE744/0992", true, 744, 9920},
        {"QFE744", true, 744, UNSET_SHORT},
        {"QFE 987.7", true, UNSET_SHORT, 9877},
        {"QFE744/0992 QFE750", true, 744, 9920},
        {"QFE74", false, UNSET_SHORT, UNSET_SHORT},
        {"QFE744/09", false, UNSET_SHORT, UNSET_SHORT},
    };
    // These rows go through the full decoder rather than one recogniser, so the body has to parse
    // before the remarks are reached.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remarks);
        // A fixed body ending in Q1011 precedes RMK, so the QFE tokens are the only remarks and
        // any token left over must come from them.
        const std::string report = std::string("UUEE 171700Z 24005MPS 9999 BKN035 15/13 Q1011 RMK ") + c.remarks;
        // Being static, one report and one trace serve every row, so a later row expecting
        // UNSET_SHORT relies on DcdMETAR clearing the values stored by the row before it.
        static DecodedReport r;
        static DecodeTrace trace;
        // An ASSERT inside the loop returns from the whole test, so a failing decode also skips
        // the remaining rows.
        ASSERT_EQ(DcdMETAR(report, r, trace), 0);
        // An empty list of unparsed tokens stands for the remark being taken. In "QFE744/0992
        // QFE750" the second group is consumed as well, although only the first value is kept.
        EXPECT_EQ(trace.unparsed.empty(), c.taken);
        // "QFE 987.7" expects the mmHg value to stay unset, since only the hPa form was given.
        EXPECT_EQ(r.station_pressure.mmhg, c.mmhg);
        EXPECT_EQ(r.station_pressure.hpa_tenths, c.hpa_tenths);
    }
}

}  // namespace
