// The body decoder hands the whole token list to the remarks decoder at the
// first "RMK" token.  This program defines its own DcdMTRmk, which the linker
// takes instead of the library's, and records the calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dcdmetar.hpp"
#include "dcdmtrmk.hpp"

namespace {
int g_calls = 0;
std::vector<std::string> g_tokens;
std::string g_station_at_call;
}  // namespace

void DcdMTRmk(char** tokens, DecodedReport& record) {
    ++g_calls;
    g_tokens.clear();
    for (char** t = tokens; *t != nullptr; ++t) g_tokens.emplace_back(*t);
    g_station_at_call = record.station_id;
}

namespace {

void reset() {
    g_calls = 0;
    g_tokens.clear();
    g_station_at_call.clear();
}

TEST(RemarksHandOver, WholeListFromTheFirstToken) {
    reset();
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("METAR KLVK 141853Z RMK AO2 SLP140", r), 0);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_tokens, (std::vector<std::string>{"METAR", "KLVK", "141853Z", "RMK", "AO2", "SLP140"}));
    EXPECT_EQ(g_station_at_call, "KLVK");  // the body is decoded first
}

TEST(RemarksHandOver, OnlyWhenTheBodyEndsAtRMK) {
    reset();
    DecodedReport r;
    ASSERT_EQ(DcdMETAR("KLVK 141853Z 28/09 A2996", r), 0);
    ASSERT_EQ(DcdMETAR("KLVK 141853Z RMKS AO2", r), 0);
    ASSERT_EQ(DcdMETAR("1935Z RMK AO2", r), 12);
    EXPECT_EQ(g_calls, 0);
    ASSERT_EQ(DcdMETAR("RMK", r), 0);
    ASSERT_EQ(DcdMETAR("  RMK AO2 RMK", r), 0);
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(g_tokens, (std::vector<std::string>{"RMK", "AO2", "RMK"}));
}

}  // namespace
