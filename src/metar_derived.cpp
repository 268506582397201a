#include "metar_derived.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common.hpp"

namespace {

// Whether a layer's cover makes a ceiling: broken or overcast, or a
// synoptic-style amount of 5 to 8 oktas ("6SC", "8CU").
bool ceiling_cover(const char* cover) {
    if (std::strcmp(cover, "BKN") == 0 || std::strcmp(cover, "OVC") == 0) return true;
    return cover[0] >= '5' && cover[0] <= '8';
}

constexpr double NO_LIMIT = 1e9;

}  // namespace

std::optional<int> ceiling_feet(const DecodedReport& r) {
    std::optional<int> lowest;
    if (is_set(r.vert_vsby) && r.vert_vsby >= 0) lowest = r.vert_vsby;
    for (const CloudGroup& layer : r.cloud) {
        if (!is_set(layer.cloud_type)) break;
        if (!ceiling_cover(layer.cloud_type) || !is_set(layer.cloud_hgt_ft) || layer.cloud_hgt_ft < 0) continue;
        if (!lowest || layer.cloud_hgt_ft < *lowest) lowest = layer.cloud_hgt_ft;
    }
    return lowest;
}

std::optional<int> visibility_metres(const DecodedReport& r) {
    double metres = 0.0;
    if (is_set(r.prevail_vsby_m)) {
        metres = r.prevail_vsby_m;
    } else if (is_set(r.prevail_vsby_km)) {
        metres = r.prevail_vsby_km * 1000.0;
    } else if (is_set(r.prevail_vsby_sm)) {
        metres = r.prevail_vsby_sm * METRES_PER_STATUTE_MILE;
    } else if (is_set(r.cavok)) {
        return 10000;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(metres) || metres < 0.0 || metres > 1e9) return std::nullopt;
    return static_cast<int>(nearest_whole(metres));
}

bool sky_reported(const DecodedReport& r) { return is_set(r.cloud[0].cloud_type) || is_set(r.cavok); }

std::optional<FlightCategory> flight_category(const DecodedReport& r) {
    return flight_category_of(visibility_metres(r), ceiling_feet(r), sky_reported(r));
}

std::optional<FlightCategory> flight_category_of(std::optional<int> vis_m, std::optional<int> ceiling, bool sky) {
    if (!vis_m && !sky) return std::nullopt;
    const double miles = vis_m ? *vis_m / METRES_PER_STATUTE_MILE : NO_LIMIT;
    const double feet = ceiling ? *ceiling : NO_LIMIT;
    // The visibility is compared to 0.01 mile, so that "3SM" (4,828 m) is 3.
    const double sm = std::round(miles * 100.0) / 100.0;
    if (feet < 500 || sm < 1.0) return FlightCategory::LIFR;
    if (feet < 1000 || sm < 3.0) return FlightCategory::IFR;
    if (feet <= 3000 || sm <= 5.0) return FlightCategory::MVFR;
    return FlightCategory::VFR;
}

std::string_view flight_category_name(FlightCategory c) {
    switch (c) {
        case FlightCategory::VFR: return "VFR";
        case FlightCategory::MVFR: return "MVFR";
        case FlightCategory::IFR: return "IFR";
        case FlightCategory::LIFR: return "LIFR";
    }
    return "VFR";
}

std::optional<int> relative_humidity_tenths(const DecodedReport& r) {
    double t = 0.0;
    double td = 0.0;
    if (is_set(r.temp_tenths) && is_set(r.dewpoint_tenths)) {
        t = r.temp_tenths;
        td = r.dewpoint_tenths;
    } else if (is_set(r.temperature) && is_set(r.dewpoint)) {
        t = r.temperature;
        td = r.dewpoint;
    } else {
        return std::nullopt;
    }
    // Beyond these the formula has no meaning (and a report no such air).
    if (!(t > -100.0 && t < 100.0 && td > -100.0 && td < 100.0) || td > t) return std::nullopt;
    constexpr double A = 17.625;
    constexpr double B = 243.04;  // degrees C
    const double rh = 100.0 * std::exp(A * td / (B + td) - A * t / (B + t));
    return static_cast<int>(nearest_whole(std::min(100.0, rh) * 10.0));
}

std::optional<Altimeter> altimeter_both(const DecodedReport& r) {
    const bool inhg = is_set(r.altimeter_inhg_present) && std::isfinite(r.altimeter_inhg);
    const bool hpa = is_set(r.altimeter_hpa_present) && is_set(r.altimeter_hpa);
    if (!inhg && !hpa) return std::nullopt;
    const auto plausible = [](double v) { return v >= 0.0 && v <= 10000.0; };
    Altimeter a;
    if (inhg) {
        a.has_inhg = true;
        a.inhg = r.altimeter_inhg;
    } else if (plausible(r.altimeter_hpa)) {
        a.has_inhg = true;
        a.inhg = std::round(r.altimeter_hpa / HPA_PER_INHG * 100.0) / 100.0;
    }
    if (hpa) {
        a.has_hpa = true;
        a.hpa_tenths = r.altimeter_hpa * 10LL;
    } else if (plausible(r.altimeter_inhg)) {
        a.has_hpa = true;
        a.hpa_tenths = nearest_whole(r.altimeter_inhg * HPA_PER_INHG * 10.0);
    }
    return a;
}

std::optional<double> signed_pressure_tendency(const DecodedReport& r) {
    if (!is_set(r.press_tendency_hpa) || !std::isfinite(r.press_tendency_hpa)) return std::nullopt;
    const double change = std::fabs(r.press_tendency_hpa);
    if (is_set(r.press_tendency_char) && r.press_tendency_char >= 5 && r.press_tendency_char <= 8) return -change;
    return change;
}

bool remark_visibility_in_metres(float value) { return is_set(value) && value >= 100.0f; }
