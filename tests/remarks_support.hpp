// Test support for the remarks decoder: token lists built from a text, and
// the set of remark fields that a record reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dcdmetar.hpp"
#include "dcdmtrmk.hpp"

// A null-terminated token list made from text split at runs of spaces (as the
// report tokenizer splits).  Each token is a separate heap copy, so reading
// past one is seen by the address sanitizer.
class TokenList {
public:
    // Skips each run of spaces, then takes the run of other characters after it as one word. "  A
    // B " gives "A" and "B". An empty or all-blank text gives no word, and the list then holds
    // only its null end.
    explicit TokenList(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && text[i] == ' ') ++i;
            const std::size_t start = i;
            while (i < text.size() && text[i] != ' ') ++i;
            // After trailing spaces i equals start, so this test keeps an empty word out.
            if (i > start) words_.emplace_back(text.substr(start, i - start));
        }
        // All copies exist before any pointer into them is taken below.
        for (std::string& w : words_) copies_.push_back(std::vector<char>(w.begin(), w.end()));
        // The list is allocated at its exact size (tokens and the null end).
        list_ = std::make_unique<char*[]>(copies_.size() + 1);
        for (std::size_t k = 0; k < copies_.size(); ++k) {
            // The terminator is appended before data() is read, because appending may move a
            // copy's buffer.
            copies_[k].push_back('\0');
            list_[k] = copies_[k].data();
        }
        // The null end is where a decoder walking the list stops.
        list_[copies_.size()] = nullptr;
    }
    // list_ points into copies_, so a copy of a TokenList would point into the other object's
    // buffers.
    TokenList(const TokenList&) = delete;
    TokenList& operator=(const TokenList&) = delete;

    char** list() { return list_.get(); }
    // The tail from token pos on, for decoding from the middle of a report. pos is unchecked;
    // size() gives the null end.
    char** at(int pos) { return list_.get() + pos; }
    // Ends the list after its first n tokens.
    void cut(int n) { list_[n] = nullptr; }
    // Counts the words split from the text; cut does not change it.
    int size() const { return static_cast<int>(words_.size()); }

private:
    std::vector<std::string> words_;
    std::vector<std::vector<char>> copies_;
    // size() + 1 pointers into copies_, owned here and handed to the decoders.
    std::unique_ptr<char*[]> list_;
};

// The remark fields (and the body's partial-obscuration amounts) that are
// reported in r, as "name=value" texts; reals with %g.
inline std::set<std::string> remark_fields(const DecodedReport& r) {
    // Each entry names its field, so comparing sets ignores the order of the fields.
    std::set<std::string> out;
    // A text field counts as reported when its first character is not the null byte.
    auto text = [&](const char* name, const char* value) {
        if (value[0] != '\0') out.insert(std::string(name) + "=" + value);
    };
    auto whole = [&](const char* name, int value) {
        if (is_set(value)) out.insert(std::string(name) + "=" + std::to_string(value));
    };
    // "%g" keeps six significant digits, so a float 0.1 prints as "0.1" and 3.0 as "3". Expected
    // sets can then write values as a report gives them.
    auto real = [&](const char* name, float value) {
        if (!is_set(value)) return;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
        out.insert(std::string(name) + "=" + buf);
    };
    // Any non-zero flag is listed with its number, so a test also sees which value was set.
    auto flag = [&](const char* name, Flag value) {
        if (value != 0) out.insert(std::string(name) + "=" + std::to_string(value));
    };
    // The character itself is the value: a cloud_low of '5' gives "cloud_low=5".
    auto character = [&](const char* name, char value) {
        if (value != '\0') out.insert(std::string(name) + "=" + value);
    };
// #f turns the member as written into the field's name, so FLAG(dvr.below_min) gives
// "dvr.below_min=1".
#define TEXT(f) text(#f, r.f)
#define WHOLE(f) whole(#f, r.f)
#define REAL(f) real(#f, r.f)
#define FLAG(f) flag(#f, r.f)
    TEXT(synoptic_cloud_group); TEXT(snow_depth_group); TEXT(auto_indicator);
    TEXT(vsby_2nd_site_loc); TEXT(sector_vsby_dir); TEXT(obscur_aloft_phenom);
    TEXT(obscur_aloft_sky_cond); TEXT(vrb_sky_below); TEXT(vrb_sky_above); TEXT(ltg_dir);
    TEXT(cig_2nd_site_loc); TEXT(virga_dir); TEXT(tornadic_type); TEXT(tornadic_loc);
    TEXT(tornadic_dir); TEXT(tornadic_movement_dir); TEXT(chino_loc); TEXT(visno_loc);
    TEXT(ts_loc); TEXT(ts_movement);
    character("cloud_low", r.cloud_low);
    character("cloud_medium", r.cloud_medium);
    character("cloud_high", r.cloud_high);
    // The slot number is part of the name, as in "part_obscur_amt0", so both slots can appear at
    // once.
    for (int i = 0; i < 2; ++i) {
        text(("part_obscur_amt" + std::to_string(i)).c_str(), r.part_obscur_amt[i]);
        text(("part_obscur_phenom" + std::to_string(i)).c_str(), r.part_obscur_phenom[i]);
    }
    for (int i = 0; i < 6; ++i) text(("sfc_obscuration" + std::to_string(i)).c_str(), r.sfc_obscuration[i]);
    FLAG(precip_3_6hr_indeterminate); FLAG(precip_24hr_indeterminate); FLAG(cigno); FLAG(slpno);
    FLAG(nospeci); FLAG(last); FLAG(sun_sensor_out); FLAG(rvrno); FLAG(virga); FLAG(hail);
    FLAG(chino); FLAG(visno); FLAG(pno); FLAG(pwino); FLAG(fzrano); FLAG(tsno); FLAG(dollar_sign);
    FLAG(presrr); FLAG(presfr); FLAG(fropa); FLAG(ltg_ocnl); FLAG(ltg_frq); FLAG(ltg_cons);
    FLAG(ltg_cg); FLAG(ltg_ic); FLAG(ltg_cc); FLAG(ltg_ca); FLAG(ltg_dsnt); FLAG(ltg_ap);
    FLAG(ltg_vcy_stn); FLAG(ltg_ovhd); FLAG(ltg_within_5_10);
    WHOLE(tornadic_distance); WHOLE(press_tendency_char); WHOLE(min_vrbl_cig); WHOLE(max_vrbl_cig);
    WHOLE(wind_shift_hour); WHOLE(wind_shift_minute); WHOLE(peak_wind_dir); WHOLE(peak_wind_speed);
    WHOLE(peak_wind_hour); WHOLE(peak_wind_minute); WHOLE(ceiling); WHOLE(estimated_ceiling);
    WHOLE(snow_increase); WHOLE(snow_increase_total); WHOLE(sunshine_minutes);
    WHOLE(obscur_aloft_height); WHOLE(vrb_sky_height); WHOLE(sky_obscured_oktas);
    WHOLE(cig_2nd_site); WHOLE(snow_depth); WHOLE(tornadic_begin_hour); WHOLE(tornadic_begin_minute);
    WHOLE(tornadic_end_hour); WHOLE(tornadic_end_minute);
    REAL(sector_vsby); REAL(water_equiv_snow); REAL(vsby_2nd_site); REAL(press_tendency_hpa);
    REAL(precip_3_6hr); REAL(precip_24hr); REAL(max_temp); REAL(min_temp); REAL(max_temp_24hr);
    REAL(min_temp_24hr); REAL(min_vrbl_vsby); REAL(max_vrbl_vsby); REAL(precip_hourly);
    REAL(tower_vsby); REAL(surface_vsby); REAL(temp_tenths); REAL(dewpoint_tenths); REAL(slp_hpa);
    REAL(hail_size);
    FLAG(dvr.vrbl_vis_range); FLAG(dvr.below_min); FLAG(dvr.above_max);
    WHOLE(dvr.vis_range); WHOLE(dvr.max_vis_range); WHOLE(dvr.min_vis_range);
#undef TEXT
#undef WHOLE
#undef REAL
#undef FLAG
    // Each slot's fields carry a prefix such as "recent_wx1.", and unset parts of a slot are left
    // out.
    for (int i = 0; i < RECENT_WX_CAPACITY; ++i) {
        const RecentWxGroup& g = r.recent_wx[i];
        const std::string n = "recent_wx" + std::to_string(i) + ".";
        text((n + "phenomenon").c_str(), g.phenomenon);
        whole((n + "begin_hour").c_str(), g.begin_hour);
        whole((n + "begin_minute").c_str(), g.begin_minute);
        whole((n + "end_hour").c_str(), g.end_hour);
        whole((n + "end_minute").c_str(), g.end_minute);
    }
    return out;
}

// "a=1, b=x y" -> {"a=1", "b=x y"}; the empty text gives the empty set.
inline std::set<std::string> field_set(std::string_view list) {
    std::set<std::string> out;
    while (!list.empty()) {
        // Only ", " separates items: "a=1,b=2" stays one item. Values may hold single spaces.
        const std::size_t comma = list.find(", ");
        // At the last item comma is npos, and substr takes the rest of the text.
        out.emplace(list.substr(0, comma));
        if (comma == std::string_view::npos) break;
        // A trailing ", " leaves an empty text, which ends the loop without adding an empty item.
        list.remove_prefix(comma + 2);
    }
    return out;
}

// The remark fields decoded from a report's token list.
inline std::set<std::string> decode_remarks(std::string_view report) {
    // The tokens must outlive the decoder's call; only strings derived from r leave this function.
    TokenList tokens(report);
    DecodedReport r;
    DcdMTRmk(tokens.list(), r);
    return remark_fields(r);
}

// What differs between two field sets, for failure messages.
inline std::string fields_diff(const std::set<std::string>& got, const std::set<std::string>& want) {
    // Lists wanted fields not reported, then reported fields not wanted. got {a=1} and want {a=2}
    // gives " missing: a=2; unexpected: a=1;".
    std::string out;
    for (const std::string& f : want)
        if (!got.count(f)) out += " missing: " + f + ";";
    for (const std::string& f : got)
        if (!want.count(f)) out += " unexpected: " + f + ";";
    return out;
}

// Each argument is evaluated once into a set. The failure message is the difference rather than
// the two sets in full, and do/while(0) makes the macro one statement.
#define EXPECT_FIELDS(got, want)                                        \
    do {                                                                \
        const std::set<std::string> got_ = (got);                       \
        const std::set<std::string> want_ = (want);                     \
        EXPECT_TRUE(got_ == want_) << fields_diff(got_, want_);         \
    } while (0)
