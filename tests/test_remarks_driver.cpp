// The remarks driver: finding "RMK", the RADAT skip, the chain order, the
// repeat rule and the end of the list; the code tables; remark sections of
// the built-in test reports; robustness on any token list.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dcdmtrmk.hpp"
#include "remarks_support.hpp"
#include "test_cases.hpp"

namespace {

struct DriverCase {
    const char* report;
    const char* fields;
};

void run_driver_cases(const DriverCase* begin, const DriverCase* end) {
    for (const DriverCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->report);
        EXPECT_FIELDS(decode_remarks(c->report), field_set(c->fields));
    }
}

TEST(RemarksDriver, FindsTheRemarksAndSkipsWhatNoRecogniserTakes) {
    const DriverCase cases[] = {
        {"AO2 SLP013", ""},  // no "RMK"
        {"KXYZ AO2 RMK", ""},
        {"KXYZ AO2 RMK SLP013", "slp_hpa=1001.3"},  // only after "RMK"
        {"RMKS AO2", ""},
        {"RMK AO2 RMK SLP013", "auto_indicator=AO2, slp_hpa=1001.3"},  // a second RMK is skipped
        {"RMK XYZ 12 AO2", "auto_indicator=AO2"},
        {"RMK RADAT 12 AO2", "auto_indicator=AO2"},
        {"RMK RADAT AO2 PNO", "pno=1"},  // the token after RADAT is skipped, whatever it is
        {"RMK RADAT", ""},
        {"RMK AO2 RADAT", "auto_indicator=AO2"},
    };
    run_driver_cases(std::begin(cases), std::end(cases));
}

TEST(RemarksDriver, OffersTheAdvancedPositionToTheRestOfTheChain) {
    const DriverCase cases[] = {
        // TWR is consumed by the tower recogniser, which answers no; the next
        // token is offered to the later rows only in that pass, then skipped.
        {"RMK TWR AO2", ""},
        {"RMK TWR PWINO", "pwino=1"},
        {"RMK TWR XYZ AO2", "auto_indicator=AO2"},
        {"RMK FUNNEL SLP013", "slp_hpa=1001.3"},
        {"RMK VISNO RWY06 PNO", "pno=1"},
        // Last tokens consumed by a recogniser that answers no.
        {"RMK VIRGA", "virga=1"},
        {"RMK DVR1000FT", ""},
        // Shared leading words go to the recognisers in chain order.
        {"RMK VIS 1V2 VIS 2 RMY11 VIS NE 2",
         "min_vrbl_vsby=1, max_vrbl_vsby=2, vsby_2nd_site=2, vsby_2nd_site_loc=RMY11, sector_vsby=2, "
         "sector_vsby_dir=NE"},
        {"RMK CIG 005V010 CIG 002 RY11 CIG005",
         "min_vrbl_cig=5, max_vrbl_cig=10, cig_2nd_site=20, cig_2nd_site_loc=RY11, ceiling=500"},
        {"RMK CIG 002 RWY11", ""},
        {"RMK VIS 2 1/2 RWY11", ""},
        // Values written before the group failed at the end of the list stay.
        {"RMK VIS 1 1/2V2", "min_vrbl_vsby=1.5"},
        {"RMK WSHFT 1350", "wind_shift_hour=13, wind_shift_minute=50"},
        {"RMK FRQ LTG", "ltg_frq=1"},
        {"RMK VIS", ""},
        {"RMK PK WND", ""},
        {"RMK SLP", ""},
        {"RMK OCNL LTG VCY STN", "ltg_ocnl=1, ltg_vcy_stn=1"},
    };
    run_driver_cases(std::begin(cases), std::end(cases));
}

TEST(RemarksDriver, RepeatedGroupsAreReset) {
    const DriverCase cases[] = {
        {"RMK AO2 AO2", ""},
        {"RMK PWINO PWINO PWINO", ""},
        {"RMK SLP013 SLP013 SLP020", ""},
        {"RMK SLPNO SLP013", "slpno=1"},
        {"RMK CIG005 CIG010", ""},
        {"RMK CIGNO CIG010", ""},
        {"RMK TORNADO B15 10 NE TORNADO B20 5 SW", "tornadic_distance=5"},
        {"RMK TORNADO MOV E TORNADO B20", "tornadic_movement_dir=E"},
        {"RMK WSHFT 1350 FROPA WSHFT 1410 AO2", "fropa=1, auto_indicator=AO2"},
        {"RMK OCNL LTGIC OCNL LTGCG", ""},
        {"RMK LTG AP LTGIC", "ltg_ap=1"},
        {"RMK 6//// 60012", "precip_3_6hr_indeterminate=1"},
        {"RMK GR 1/2 GS", ""},
        {"RMK DVR/1000V1600FT DVR/M0600FT", ""},
        {"RMK 8/365 8/123", ""},  // the three cloud codes back to NUL
    };
    run_driver_cases(std::begin(cases), std::end(cases));
    // A group that failed does not count as an occurrence.  (-XFGXY2 is
    // consumed and AO2 is offered to the rows after it, then skipped.)
    EXPECT_FIELDS(decode_remarks("RMK -XFGXY2 AO2 -XRA3"), field_set("sfc_obscuration0=RA, sky_obscured_oktas=3"));
    EXPECT_FIELDS(decode_remarks("RMK P0010 P"), field_set("precip_hourly=0.1"));
}

TEST(RemarksDriver, RecentWeatherKeepsEntriesUpToTheCapacity) {
    EXPECT_FIELDS(decode_remarks("RMK RAB15 SNB20E30 TSB05 FZRAE10 AO2"),
              field_set("recent_wx0.phenomenon=RA, recent_wx0.begin_minute=15, "
                        "recent_wx1.phenomenon=SN, recent_wx1.begin_minute=20, recent_wx1.end_minute=30, "
                        "recent_wx2.phenomenon=TS, recent_wx2.begin_minute=5, "
                        "recent_wx3.phenomenon=FZRA, recent_wx3.end_minute=10, auto_indicator=AO2"));
    // The intervals past the record's capacity (8) are read and dropped; the
    // tokens are still taken.
    EXPECT_FIELDS(decode_remarks("RMK RAB01E02B03E04B05E06 SNB10E11B12E13B14E15B16E17B18 TSB20 AO2"),
              field_set("recent_wx0.phenomenon=RA, recent_wx0.begin_minute=1, recent_wx0.end_minute=2, "
                        "recent_wx1.phenomenon=RA, recent_wx1.begin_minute=3, recent_wx1.end_minute=4, "
                        "recent_wx2.phenomenon=RA, recent_wx2.begin_minute=5, recent_wx2.end_minute=6, "
                        "recent_wx3.phenomenon=SN, recent_wx3.begin_minute=10, recent_wx3.end_minute=11, "
                        "recent_wx4.phenomenon=SN, recent_wx4.begin_minute=12, recent_wx4.end_minute=13, "
                        "recent_wx5.phenomenon=SN, recent_wx5.begin_minute=14, recent_wx5.end_minute=15, "
                        "recent_wx6.phenomenon=SN, recent_wx6.begin_minute=16, recent_wx6.end_minute=17, "
                        "recent_wx7.phenomenon=SN, recent_wx7.begin_minute=18, auto_indicator=AO2"));
    // Recent weather has no repeat reset.
    EXPECT_FIELDS(decode_remarks("RMK RAB15 RAE20"),
              field_set("recent_wx0.phenomenon=RA, recent_wx0.begin_minute=15, "
                        "recent_wx1.phenomenon=RA, recent_wx1.end_minute=20"));
}

TEST(RemarksDriver, PartialObscurationsCompleteTheBodyAmountsInOrder) {
    struct Case {
        const char* amounts[2];
        const char* report;
        const char* fields;
    };
    const Case cases[] = {
        {{"FEW///", "SCT000"}, "RMK FG FEW/// HZ SCT000",
         "part_obscur_amt0=FEW///, part_obscur_amt1=SCT000, part_obscur_phenom0=FG, part_obscur_phenom1=HZ"},
        {{"FEW///", "SCT000"}, "RMK HZ SCT000", "part_obscur_amt0=FEW///, part_obscur_amt1=SCT000"},
        {{"FEW///", ""}, "RMK FG FEW/// BR FEW///", "part_obscur_amt0=FEW///, part_obscur_phenom0=FG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        TokenList tokens(c.report);
        DecodedReport r;
        set_text(r.part_obscur_amt[0], c.amounts[0]);
        set_text(r.part_obscur_amt[1], c.amounts[1]);
        DcdMTRmk(tokens.list(), r);
        EXPECT_FIELDS(remark_fields(r), field_set(c.fields));
    }
}

// The body decoder hands the report to the remarks decoder at its first
// token "RMK", once the body is decoded (the remarks complete the body's
// partial obscuration); without a whole token "RMK", or when the decode
// ends for want of a station, no remark is decoded.
TEST(RemarksDriver, TheBodyHandsOverAtItsFirstRmk) {
    struct Case {
        const char* report;
        int answer;
        const char* fields;
    };
    const Case cases[] = {
        {"METAR KLVK 141853Z RMK AO2 SLP140", 0, "auto_indicator=AO2, slp_hpa=1014"},
        {"KLVK 141853Z 28/09 A2996", 0, ""},
        {"KLVK 141853Z RMKS AO2", 0, ""},
        {"1935Z RMK AO2", 12, ""},
        {"RMK", 0, ""},
        {"  RMK AO2 RMK", 0, "auto_indicator=AO2"},
        {"KPIT 1935Z -RA FEW/// SCT005 RMK FG FEW///", 0, "part_obscur_amt0=FEW///, part_obscur_phenom0=FG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        DecodedReport r;
        ASSERT_EQ(DcdMETAR(c.report, r), c.answer);
        EXPECT_FIELDS(remark_fields(r), field_set(c.fields));
    }
}

TEST(RemarksDriver, NullListChangesNothing) {
    DecodedReport r;
    DcdMTRmk(nullptr, r);
    EXPECT_FIELDS(remark_fields(r), field_set(""));
}

// ---- Code tables --------------------------------------------------------------------

TEST(RemarkTables, RecentWeatherTableIsBuiltFromThePhenomena) {
    EXPECT_STREQ(recent_wx_entry(0), "FCB");
    EXPECT_STREQ(recent_wx_entry(1), "-DZB");
    EXPECT_STREQ(recent_wx_entry(2), "DZB");
    EXPECT_STREQ(recent_wx_entry(3), "+DZB");
    EXPECT_STREQ(recent_wx_entry(4), "FZDZB");
    EXPECT_STREQ(recent_wx_entry(14), "DRSNB");
    EXPECT_STREQ(recent_wx_entry(15), "BLSNB");  // inserted after DRSN
    EXPECT_STREQ(recent_wx_entry(100), "FCE");
    EXPECT_STREQ(recent_wx_entry(115), "BLSNE");
    EXPECT_STREQ(recent_wx_entry(199), "VCDSE");
    EXPECT_EQ(recent_wx_entry(RECENT_WX_ENTRIES), nullptr);
    // Entry k + 1 (k > 0, past the inserted code) is phenomenon k - 1 with its letter.
    for (std::size_t k = 0; k < 98; ++k) {
        const std::size_t code = (k <= 13) ? k + 1 : k + 2;
        SCOPED_TRACE(PART_OBSCUR_PHENOMENA[k]);
        EXPECT_EQ(std::string(recent_wx_entry(code)), std::string(PART_OBSCUR_PHENOMENA[k]) + "B");
        EXPECT_EQ(std::string(recent_wx_entry(code + 100)), std::string(PART_OBSCUR_PHENOMENA[k]) + "E");
    }
}

// ---- Remark sections of the built-in test reports --------------------------------------

TEST(BuiltinReportRemarks, DecodeAsTheirGroupsSay) {
    struct Case {
        int position;  // 1-based
        const char* fields;
    };
    const char* const long_report =
        "auto_indicator=AO2, peak_wind_dir=220, peak_wind_speed=30, peak_wind_hour=19, peak_wind_minute=15, "
        "wind_shift_hour=19, wind_shift_minute=5, fropa=1, tower_vsby=1.5, surface_vsby=2, ltg_ocnl=1, "
        "ltg_ic=1, ltg_cg=1, ltg_vcy_stn=1, ltg_dir=NE, ts_loc=NE, ts_movement=E, slp_hpa=1004.5, "
        "precip_hourly=0.12, temp_tenths=18.3, dewpoint_tenths=16.2";
    const Case cases[] = {
        {1, "auto_indicator=AO2, slp_hpa=1014, temp_tenths=28.3, dewpoint_tenths=9.4"},
        {2, "auto_indicator=A02"},
        {10, "sector_vsby=0, sector_vsby_dir=S"},
        {13, "sector_vsby=0, sector_vsby_dir=S"},
        {14, ""},
        {16, "ltg_frq=1, ltg_ic=1, ltg_dir=NW"},
        {17, "ltg_frq=1, ltg_cc=1"},
        {27, "slp_hpa=1004.6, sector_vsby=2, sector_vsby_dir=SW"},
        {31, "sector_vsby=0, sector_vsby_dir=N"},
        {53,
         "tornadic_type=FUNNEL CLOUD, tornadic_begin_hour=14, tornadic_begin_minute=22, tornadic_distance=6, "
         "tornadic_dir=SW, tornadic_movement_dir=NE, hail=1, hail_size=1.75, peak_wind_dir=190, "
         "peak_wind_speed=62, peak_wind_hour=14, peak_wind_minute=25, presrr=1, min_vrbl_cig=5, "
         "max_vrbl_cig=10, ltg_frq=1, ltg_ic=1, ltg_cg=1, ts_loc=SW, ts_movement=NE"},
        {56, "temp_tenths=14.4, dewpoint_tenths=3.4"},
        {61, ""},  // "RMRK" is no remarks marker
        {79, "peak_wind_dir=185, peak_wind_speed=150, peak_wind_hour=13, peak_wind_minute=45"},
        {117, "min_vrbl_vsby=1.5"},
        {118, "min_vrbl_vsby=1"},
        {119, "min_vrbl_vsby=1, max_vrbl_vsby=2.5"},
        {120, "min_vrbl_vsby=1.5, max_vrbl_vsby=2.5"},
        {121, "min_vrbl_vsby=0.5, max_vrbl_vsby=0.75"},
        {122, "min_vrbl_vsby=0.75, max_vrbl_vsby=2.5"},
        {123, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(string[c.position - 1]);
        std::set<std::string> expected = field_set(c.fields);
        if (c.position >= 117) {
            const std::set<std::string> common = field_set(long_report);
            expected.insert(common.begin(), common.end());
        }
        EXPECT_FIELDS(decode_remarks(string[c.position - 1]), expected);
    }
}

TEST(BuiltinReportRemarks, KlaxReportDecodesNearlyEveryGroup) {
    TokenList tokens(string[20]);
    DecodedReport r;
    set_text(r.part_obscur_amt[0], "FEW000");  // as the body decodes it
    DcdMTRmk(tokens.list(), r);
    EXPECT_FIELDS(remark_fields(r),
                  field_set("auto_indicator=AO2, tornadic_type=TORNADO, tornadic_begin_hour=18, "
                        "tornadic_begin_minute=30, tornadic_end_hour=18, tornadic_end_minute=45, "
                        "tornadic_distance=6, tornadic_dir=NE, tornadic_movement_dir=E, peak_wind_dir=240, "
                        "peak_wind_speed=35, peak_wind_hour=18, peak_wind_minute=15, wind_shift_hour=18, "
                        "wind_shift_minute=10, fropa=1, tower_vsby=1.5, surface_vsby=0.5, min_vrbl_vsby=0.5, "
                        "max_vrbl_vsby=2, vsby_2nd_site=2, vsby_2nd_site_loc=RMY24, ltg_ocnl=1, ltg_ic=1, "
                        "ltg_cg=1, ltg_ca=1, ltg_dsnt=1, ltg_dir=NE, ts_loc=NE, ts_movement=E, "
                        "recent_wx0.phenomenon=RA, recent_wx0.begin_hour=15, recent_wx0.begin_minute=15, "
                        "recent_wx0.end_hour=15, recent_wx0.end_minute=30, recent_wx1.phenomenon=SN, "
                        "recent_wx1.begin_hour=18, recent_wx1.begin_minute=20, recent_wx1.end_hour=18, "
                        "recent_wx1.end_minute=35, min_vrbl_cig=5, max_vrbl_cig=10, cig_2nd_site=20, "
                        "cig_2nd_site_loc=RY24, presfr=1, slp_hpa=1013.2, part_obscur_amt0=FEW000, "
                        "part_obscur_phenom0=BR, sector_vsby=2, sector_vsby_dir=N, hail=1, hail_size=1.75, "
                        "virga=1, virga_dir=SW, sfc_obscuration0=FG, sfc_obscuration1=RA, "
                        "sky_obscured_oktas=4, ceiling=1000, vrb_sky_below=BKN, vrb_sky_above=OVC, "
                        "vrb_sky_height=1400, obscur_aloft_phenom=FU, obscur_aloft_sky_cond=BKN, "
                        "obscur_aloft_height=2000, nospeci=1, last=1, synoptic_cloud_group=8/365, "
                        "cloud_low=3, cloud_medium=6, cloud_high=5, snow_increase=2, snow_increase_total=10, "
                        "snow_depth_group=4/021, snow_depth=21, water_equiv_snow=3.6, sunshine_minutes=96, "
                        "precip_hourly=0.15, precip_3_6hr=2.25, precip_24hr=5.65, temp_tenths=15.2, "
                        "dewpoint_tenths=13.2, max_temp=16.8, min_temp=14, max_temp_24hr=16.8, "
                        "min_temp_24hr=12.2, press_tendency_char=2, press_tendency_hpa=3.2, pwino=1, "
                        "fzrano=1, tsno=1, rvrno=1, pno=1, visno=1, visno_loc=RY24, chino=1, chino_loc=RY24, "
                        "dvr.vrbl_vis_range=1, dvr.min_vis_range=1000, dvr.max_vis_range=1600, dollar_sign=1"));
}

// ---- Robustness: any token list, cut anywhere -----------------------------------------

// Every text field of the record holds its terminating NUL.
void expect_terminated(const DecodedReport& r) {
    auto terminated = [](const auto& field) { return std::memchr(field, '\0', sizeof field) != nullptr; };
    EXPECT_TRUE(terminated(r.tornadic_type) && terminated(r.tornadic_loc) && terminated(r.vsby_2nd_site_loc) &&
                terminated(r.cig_2nd_site_loc) && terminated(r.obscur_aloft_phenom) && terminated(r.visno_loc) &&
                terminated(r.chino_loc) && terminated(r.auto_indicator) && terminated(r.part_obscur_phenom[0]) &&
                terminated(r.part_obscur_phenom[1]) && terminated(r.recent_wx[0].phenomenon) &&
                terminated(r.recent_wx[2].phenomenon));
    for (const auto& entry : r.sfc_obscuration) EXPECT_TRUE(terminated(entry));
}

TEST(RemarksRobustness, EveryCutOfEveryBuiltinReport) {
    for (int i = 0; string[i] != nullptr; ++i) {
        const int n = TokenList(string[i]).size();
        for (int cut = 0; cut <= n; ++cut) {
            TokenList tokens(string[i]);
            tokens.cut(cut);
            DecodedReport r;
            set_text(r.part_obscur_amt[0], "FEW000");
            DcdMTRmk(tokens.list(), r);
            expect_terminated(r);
        }
    }
}

// DcdMTRmk offers a token only to the rows that can take its first
// character; offering every row must give the same record, byte for byte.
bool same_as_every_row(const std::string& report) {
    TokenList tokens(report);
    return remark_shortcut_agrees(tokens.list());
}

TEST(RemarksRobustness, RandomTokenSoup) {
    // Leading words, values and near misses of every group, and odd texts.
    const char* const vocabulary[] = {
        "RMK", "RADAT", "TORNADO", "FUNNEL", "CLOUD", "WATERSPOUTS", "B13", "E1545", "B1520E1545", "E", "B",
        "6", "NE", "SW", "N", "DSNT", "VC", "VCY", "STN", "MOV", "AO2", "A01A", "PK", "PKWND", "WND",
        "18515/45", "185150/1345", "18/123456", "WSHFT", "1350", "FROPA", "TWR", "SFC", "VIS", "1", "1/2",
        "1/0", "3/4V2", "1V3", "1/4V3/4", "RMY11", "RMY1234567890123", "M1/4", "NW2", "OCNL", "FRQ", "LTG",
        "LTGICCGCACC", "VCTS", "OHD", "AP", "TS", "RAB15E25", "SHRAB05E30SHSNB20E55", "FZDZE56", "RAB",
        "TSE1230B1200RAB1015", "CIG", "005V010", "002", "RY11", "RY123456789012", "PRESFR", "PRESRR",
        "SLP013", "SLP", "SLPNO", "FG", "FEW///", "SCT000", "GR", "GS", "VIRGA", "-XRAFG3",
        "-XRARARARARARARARARARA5", "CIG005", "CIGE005", "CIGNO", "BKN014", "V", "OVC", "FU", "BKN020",
        "FUFUFUFUFUFUFUFUFU", "NOSPECI", "LAST", "8/365", "SNINCR", "2/10", "4/178", "933125", "98096",
        "98///", "P", "P0125", "0010", "60225", "6////", "70565", "T00261015", "T0263", "10369", "1////",
        "21026", "404800360", "4////0123", "52101", "58///", "PWINO", "FZRANO", "TSNO", "$", "RVRNO", "PNO",
        "VISNO", "CHINO", "RY06", "RY12345678", "DVR/1000V1600FT", "DVR/M0600FT", "DVR1000FT", "DVR/",
        "/", "//", "M", "X", "0", "99999999999999999999", "99999999999/9999999999999999",
    };
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::size_t> word(0, std::size(vocabulary) - 1);
    std::uniform_int_distribution<int> length(0, 14);
    for (int round = 0; round < 20000; ++round) {
        std::string report = "RMK";
        for (int k = length(random); k > 0; --k) {
            report += ' ';
            report += vocabulary[word(random)];
        }
        TokenList tokens(report);
        DecodedReport r;
        set_text(r.part_obscur_amt[0], "FEW///");
        set_text(r.part_obscur_amt[1], "SCT000");
        DcdMTRmk(tokens.list(), r);
        expect_terminated(r);
        EXPECT_TRUE(same_as_every_row(report));
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << report;
            return;
        }
    }
}

// Every corpus report, and a sample of them with each remark token's first
// character replaced by every printable character in turn, which reaches
// every row's first test from outside its character set.
TEST(RemarksDriver, FirstCharacterShortcutChangesNothing) {
    std::ifstream in(EPHEMIX_TEST_DATA_DIR "/metar/corpus.txt");
    ASSERT_TRUE(in) << "data/metar/corpus.txt not found";
    std::string line;
    int reports = 0;
    int mutated = 0;
    while (std::getline(in, line)) {
        ASSERT_TRUE(same_as_every_row(line)) << line;
        if (reports++ % 200 != 0) continue;
        const std::size_t rmk = line.find(" RMK ");
        if (rmk == std::string::npos) continue;
        // Each token after RMK, its first character replaced.
        for (std::size_t at = rmk + 5; at < line.size(); at = line.find(' ', at) + 1) {
            if (line[at] == ' ') continue;
            std::string changed = line;
            for (int c = 0x21; c <= 0x7E; ++c) {
                changed[at] = static_cast<char>(c);
                ASSERT_TRUE(same_as_every_row(changed)) << changed;
                ++mutated;
            }
            if (line.find(' ', at) == std::string::npos) break;
        }
    }
    EXPECT_GT(reports, 40000);
    EXPECT_GT(mutated, 10000);
}

// The real corpus: every report decodes with its remarks, nothing is read
// outside a token or the list (checked by the sanitizer build).
TEST(RemarksRobustness, RealCorpus) {
    std::ifstream in(EPHEMIX_TEST_DATA_DIR "/metar/corpus.txt");
    ASSERT_TRUE(in) << "data/metar/corpus.txt not found";
    std::string line;
    int reports = 0;
    int with_slp = 0;
    while (std::getline(in, line)) {
        TokenList tokens(line);
        DecodedReport r;
        DcdMTRmk(tokens.list(), r);
        expect_terminated(r);
        ++reports;
        if (is_set(r.slp_hpa)) ++with_slp;
    }
    EXPECT_GT(reports, 40000);
    EXPECT_GT(with_slp, 15000);  // about a third of the corpus carries SLPppp
}

}  // namespace
