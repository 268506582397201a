// taf_at: the forecast of a TAF for one instant (what is expected at 15:00?):
// the prevailing conditions, and the temporary and probable conditions in
// force then, each with its flight category.
//
// Rules:
//   - the prevailing conditions are the base forecast's, with every change
//     in force applied in the order written: an FM group replaces them all
//     from its time on; a BECMG group counts as done from the end of its
//     period and then replaces each group it gives (the wind, the
//     visibility, the weather, the clouds; NSW ends the weather, CAVOK
//     stands for the visibility, the weather and the clouds, and a change
//     of some of these keeps the rest of CAVOK's meaning: 9999, NSC, no
//     weather); the groups beside the conditions (wind shear, wind
//     variation, QNH, icing and turbulence) are replaced so too;
//   - a US military wind note ("WND 18009KT AFT 0520") replaces the wind
//     from its time on;
//   - while a BECMG group happens (from its start up to, not including,
//     its end) it is also an entry of its own, as a TEMPO group is: what is
//     being reached, with its category;
//   - a TEMPO, INTER or PROB group is in force from the start of its
//     period up to (not including) its end; its category is that of the
//     prevailing conditions with its groups applied as a BECMG's are;
//   - an instant outside the validity [start, end) has no forecast;
//   - a cancelled ("CNL") or missing ("NIL") TAF forecasts nothing at any
//     instant: the hour says which, with no prevailing conditions;
//   - a forecast temperature (TX, TN, T) belongs to the hour it names: it
//     is in force from its instant up to (not including) an hour later
//     (the first of each kind, when two name the same hour).
#pragma once

#include <cstdint>

#include "taf.hpp"

struct TafHour {
    static constexpr int MAX_TEMPORARY = TafReport::MAX_PERIODS;
    std::int64_t at = 0;
    std::uint8_t in_validity = 0;
    std::uint8_t cancelled = 0;  // the TAF is "CNL": nothing is forecast
    std::uint8_t nil = 0;        // the TAF is "NIL": nothing is forecast
    std::uint8_t temporary_count = 0;
    std::uint8_t temperature_count = 0;
    // The forecast temperatures (indices into the report's) whose hour holds
    // the instant, in the order written, one of each kind.
    std::uint8_t temperatures[TafReport::MAX_TEMPERATURES] = {};
    Conditions prevailing;
    // The other groups in force with the prevailing conditions (wind shear,
    // wind variation, QNH, icing, turbulence), in a period's fields; its
    // kind, times and conditions are not used.
    TafPeriod prevailing_groups;
    const char* prevailing_category = "";
    int prevailing_ceiling_ft = UNSET_INT;  // ceiling_ft of the prevailing conditions
    // The worst category of the prevailing state and every entry in force
    // ("" when none has one).
    const char* worst_category = "";
    // The periods (indices into the report's) in force at the instant, and
    // the category of each applied to the prevailing conditions.
    std::uint8_t temporary[MAX_TEMPORARY] = {};
    const char* temporary_category[MAX_TEMPORARY] = {};
    int temporary_ceiling_ft[MAX_TEMPORARY] = {};
};

// The conditions `change` gives applied to `base` (as a BECMG group's are).
void apply_conditions(Conditions& base, const Conditions& change);

// The forecast of report at the instant `at`.  Nothing is in force when the
// report's validity is not known.
TafHour forecast_at(const TafReport& report, std::int64_t at);

// Calls each(instant) for every whole hour of the report's validity, from its
// start up to (not including) its end; for none when the validity is not
// known.
template <typename Each>
void for_each_hour(const TafReport& report, Each each) {
    if (!report.valid_from.resolved || !report.valid_to.resolved) return;
    const std::int64_t start = report.valid_from.instant;
    const std::int64_t first = start + (3600 - (start % 3600 + 3600) % 3600) % 3600;
    for (std::int64_t at = first; at < report.valid_to.instant; at += 3600) each(at);
}
