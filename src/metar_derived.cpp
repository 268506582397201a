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

float prevailing_miles(const DecodedReport& r) {
    const Visibility& v = r.conditions.visibility;
    // "M1/4SM" is held as 0 in the field; its value is a quarter of a mile.
    if (v.unit == DistanceUnit::StatuteMiles && v.bound == Bound::LessThan) return v.value;
    return r.prevail_vsby_sm;
}

std::optional<int> visibility_metres(const DecodedReport& r) {
    double metres = 0.0;
    if (is_set(r.prevail_vsby_m)) {
        metres = r.prevail_vsby_m;
    } else if (is_set(r.prevail_vsby_km)) {
        metres = r.prevail_vsby_km * 1000.0;
    } else if (is_set(r.prevail_vsby_sm)) {
        metres = prevailing_miles(r) * METRES_PER_STATUTE_MILE;
    } else if (is_set(r.cavok)) {
        return 10000;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(metres) || metres < 0.0 || metres > 1e9) return std::nullopt;
    return static_cast<int>(nearest_whole(metres));
}

bool sky_reported(const DecodedReport& r) { return is_set(r.cloud[0].cloud_type) || is_set(r.cavok); }

std::optional<int> unknown_ceiling_floor(const DecodedReport& r) {
    const Conditions& c = r.conditions;
    int floor = 0;
    for (int n = 0; n < c.cloud_count; ++n) {
        const CloudLayer& layer = c.clouds[n];
        const bool ceiling = std::strcmp(layer.cover, "BKN") == 0 || std::strcmp(layer.cover, "OVC") == 0 ||
                             std::strcmp(layer.cover, "VV") == 0 || layer.oktas >= 5;
        if (layer.height_code == UNSET_SHORT) {
            if (ceiling) return floor;
            continue;
        }
        // The layers stand from the lowest up: one of unknown height after a
        // ceiling is above it.
        if (ceiling) return std::nullopt;
        floor = layer_height_ft(layer);
    }
    return std::nullopt;
}

bool ceiling_unknown(const DecodedReport& r) { return unknown_ceiling_floor(r).has_value(); }

namespace {

// The categories a value allows, from the least to the most severe (in the
// order of FlightCategory).
struct CategorySpan {
    FlightCategory best = FlightCategory::VFR;
    FlightCategory worst = FlightCategory::LIFR;
};

FlightCategory category_of_miles(double miles) {
    // The visibility is compared to 0.01 mile, so that "3SM" (4,828 m) is 3.
    const double sm = std::round(miles * 100.0) / 100.0;
    if (sm < 1.0) return FlightCategory::LIFR;
    if (sm < 3.0) return FlightCategory::IFR;
    if (sm <= 5.0) return FlightCategory::MVFR;
    return FlightCategory::VFR;
}

FlightCategory category_of_feet(int feet) {
    if (feet < 500) return FlightCategory::LIFR;
    if (feet < 1000) return FlightCategory::IFR;
    if (feet <= 3000) return FlightCategory::MVFR;
    return FlightCategory::VFR;
}

FlightCategory more_severe(FlightCategory a, FlightCategory b) { return a > b ? a : b; }

// The prevailing visibility in metres and its bound: the record's, else the
// value a group beside it gave ("P4000", a visibility with a bound).
CategorySpan visibility_span(const DecodedReport& r) {
    const Visibility& v = r.conditions.visibility;
    std::optional<int> metres = visibility_metres(r);
    if (!metres && v.reported() && !v.missing()) {
        const double factor = v.unit == DistanceUnit::Kilometres   ? 1000.0
                              : v.unit == DistanceUnit::StatuteMiles ? METRES_PER_STATUTE_MILE
                                                                     : 1.0;
        metres = static_cast<int>(nearest_whole(v.value * factor));
    }
    if (!metres) return {};  // not reported: any category
    const FlightCategory c = category_of_miles(*metres / METRES_PER_STATUTE_MILE);
    // More than a value: that value's category or a better one; less than
    // it: that category or a worse one.
    if (v.bound == Bound::MoreThan) return {FlightCategory::VFR, c};
    if (v.bound == Bound::LessThan) return {c, FlightCategory::LIFR};
    return {c, c};
}

CategorySpan ceiling_span(const DecodedReport& r) {
    if (!sky_reported(r) && r.conditions.cloud_count == 0) return {};  // not reported: any category
    const std::optional<int> feet = ceiling_feet(r);
    const FlightCategory c = feet ? category_of_feet(*feet) : FlightCategory::VFR;
    // A broken layer of unknown height may be the ceiling, as low as the
    // layer below it.
    if (const std::optional<int> floor = unknown_ceiling_floor(r)) return {c, more_severe(c, category_of_feet(*floor))};
    return {c, c};
}

}  // namespace

std::optional<FlightCategory> flight_category(const DecodedReport& r) {
    const CategorySpan vis = visibility_span(r);
    const CategorySpan ceiling = ceiling_span(r);
    const FlightCategory best = more_severe(vis.best, ceiling.best);
    const FlightCategory worst = more_severe(vis.worst, ceiling.worst);
    if (best != worst) return std::nullopt;
    return best;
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
        a.hpa_tenths = r.altimeter_tenths_hpa != UNSET_SHORT ? r.altimeter_tenths_hpa : r.altimeter_hpa * 10LL;
    } else if (r.second_altimeter_hpa != UNSET_SHORT) {
        // "A2957 Q1001": the hectopascals as reported, not converted.
        a.has_hpa = true;
        a.hpa_tenths = r.second_altimeter_hpa * 10LL;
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
