#include "taf_at.hpp"

#include <cstring>

namespace {

// CAVOK's meaning written out: a visibility of 10 km or more (9999), no
// cloud of significance (NSC: none below 5000 ft or the highest minimum
// sector altitude, no CB or TCU) and no significant weather.
void expand_cavok(Conditions& c) {
    c.cavok = 0;
    c.visibility = Visibility{};
    c.visibility.value = 9999.0f;
    c.visibility.unit = DistanceUnit::Metres;
    c.visibility.bound = Bound::AtLeast;
    c.weather_count = 0;
    c.cloud_count = 0;
    CloudLayer nsc;
    std::memcpy(nsc.cover, "NSC", 3);
    c.add_cloud(nsc);
}

// The worse of two categories (LIFR, IFR, MVFR, VFR); "" is none.
const char* worse_category(const char* a, const char* b) {
    const auto rank = [](const char* c) {
        if (c[0] == '\0') return 4;
        if (c[0] == 'L') return 0;
        if (c[0] == 'I') return 1;
        if (c[0] == 'M') return 2;
        return 3;
    };
    return rank(b) < rank(a) ? b : a;
}

// The groups beside the conditions that a change in force gives, replacing
// each that it gives (all of them: an FM, whole).
void apply_groups(TafPeriod& to, const TafPeriod& change, bool whole) {
    if (whole || change.wind_shear.reported()) to.wind_shear = change.wind_shear;
    if (whole || change.qnh_inhg_hundredths != UNSET_SHORT) to.qnh_inhg_hundredths = change.qnh_inhg_hundredths;
    if (whole || change.wind_from_deg != UNSET_SHORT) {
        to.wind_from_deg = change.wind_from_deg;
        to.wind_to_deg = change.wind_to_deg;
    }
    if (whole || change.hazard_count > 0) {
        to.hazard_count = change.hazard_count;
        for (int k = 0; k < change.hazard_count; ++k) to.hazards[k] = change.hazards[k];
    }
}

}  // namespace

void apply_conditions(Conditions& base, const Conditions& change) {
    // A change that replaces part of CAVOK keeps the rest of its meaning.
    if (base.cavok && !change.cavok &&
        (change.visibility.reported() || change.weather_count > 0 || change.cloud_count > 0)) {
        expand_cavok(base);
    }
    if (change.cavok) {
        base.cavok = 1;
        base.visibility = Visibility{};
        base.weather_count = 0;
        base.cloud_count = 0;
        base.nsw = 0;
    }
    if (change.wind.reported()) base.wind = change.wind;
    if (change.visibility.reported()) {
        base.visibility = change.visibility;
        base.cavok = 0;
    }
    if (change.nsw) {
        base.weather_count = 0;
        base.nsw = 1;
    }
    if (change.weather_count > 0) {
        base.nsw = 0;
        base.cavok = 0;
        base.weather_count = change.weather_count;
        for (int k = 0; k < change.weather_count; ++k) base.weather[k] = change.weather[k];
    }
    if (change.cloud_count > 0) {
        base.cavok = 0;
        base.cloud_count = change.cloud_count;
        for (int k = 0; k < change.cloud_count; ++k) base.clouds[k] = change.clouds[k];
    }
}

TafHour forecast_at(const TafReport& report, std::int64_t at) {
    TafHour hour;
    hour.at = at;
    hour.cancelled = report.cancelled;
    hour.nil = report.nil;
    if (!report.valid_from.resolved || !report.valid_to.resolved) return hour;
    if (at < report.valid_from.instant || at >= report.valid_to.instant) return hour;
    hour.in_validity = 1;
    if (hour.cancelled || hour.nil) return hour;
    for (int k = 0; k < report.temperature_count; ++k) {
        const TafTime& t = report.temperatures[k].at;
        if (!t.resolved || at < t.instant || at >= t.instant + 3600) continue;
        // One of each kind: a second TX for the same hour would repeat the
        // hour's member.
        bool seen = false;
        for (int j = 0; j < hour.temperature_count; ++j) {
            seen = seen || report.temperatures[hour.temperatures[j]].kind == report.temperatures[k].kind;
        }
        if (!seen) hour.temperatures[hour.temperature_count++] = static_cast<std::uint8_t>(k);
    }
    hour.prevailing = report.periods[0].conditions;
    apply_groups(hour.prevailing_groups, report.periods[0], true);
    for (int k = 1; k < report.period_count; ++k) {
        const TafPeriod& p = report.periods[k];
        if (p.kind == TafPeriodKind::From) {
            if (p.from.resolved && p.from.instant <= at) {
                hour.prevailing = p.conditions;
                apply_groups(hour.prevailing_groups, p, true);
            }
        } else if (p.kind == TafPeriodKind::Becoming) {
            if (p.end_resolved && p.end <= at) {
                apply_conditions(hour.prevailing, p.conditions);
                apply_groups(hour.prevailing_groups, p, false);
            }
        } else if (p.kind == TafPeriodKind::WindFrom) {
            if (p.from.resolved && p.from.instant <= at) hour.prevailing.wind = p.conditions.wind;
        }
    }
    hour.prevailing_category = flight_category(hour.prevailing);
    hour.prevailing_ceiling_ft = ceiling_ft(hour.prevailing);
    hour.worst_category = hour.prevailing_category;
    for (int k = 1; k < report.period_count; ++k) {
        const TafPeriod& p = report.periods[k];
        // A BECMG is an entry of its own while it happens: what is being
        // reached, from its start up to (not including) its end.
        if (p.kind == TafPeriodKind::From || p.kind == TafPeriodKind::WindFrom) continue;
        if (!p.from.resolved || !p.end_resolved || at < p.from.instant || at >= p.end) continue;
        Conditions effective = hour.prevailing;
        apply_conditions(effective, p.conditions);
        hour.temporary[hour.temporary_count] = static_cast<std::uint8_t>(k);
        hour.temporary_category[hour.temporary_count] = flight_category(effective);
        hour.temporary_ceiling_ft[hour.temporary_count] = ceiling_ft(effective);
        hour.worst_category = worse_category(hour.worst_category, hour.temporary_category[hour.temporary_count]);
        ++hour.temporary_count;
    }
    return hour;
}
