/*
 * Prints a decoded TAF as labelled "name : value" lines: either the full report (header, validity,
 * flags, temperatures, every period) or, when the query gives an instant or asks for hours, the
 * forecast_at result for each such instant. Panel mode (use_fahrenheit equal to 1) switches speeds
 * to miles per hour, distances to miles, heights to feet and temperatures to Fahrenheit, and drops
 * the input banner. append_taf and append_taf_hour share the helpers for conditions, side groups
 * and period headings. taf_text_report and taf_problem each decode into their own static
 * TafReport, so calls must not overlap.
 */
#include "taf_text.hpp"

#include <cstring>

#include "common.hpp"
#include "station_output.hpp"
#include "rfc3339.hpp"
#include "stspack2.hpp"

namespace {

// Panel mode holds only when use_fahrenheit is exactly 1; any other value prints knots, metres and
// Celsius.
bool panel_mode() { return use_fahrenheit == 1; }

// "04, 18:00": the day of the month and the time, from the instant when the
// time was resolved (hour 24 is then 00:00 of the next day), else as written.
void day_time(std::string& out, const TafTime& t) {
    if (t.resolved) {
        // floor_div keeps of_day within [0, 86400) even for instants before the epoch. The year
        // and month are worked out but not printed.
        const std::int64_t days = floor_div(t.instant, SECONDS_PER_DAY_INT);
        const std::int64_t of_day = t.instant - days * SECONDS_PER_DAY_INT;
        std::int64_t year = 0;
        int month = 0;
        int day = 0;
        civil_from_days(days, year, month, day);
        append_format(out, "%.2d, %.2d:%.2d", day, static_cast<int>(of_day / 3600),
                      static_cast<int>(of_day / 60 % 60));
        return;
    }
    // An unresolved time prints as written: an unset (negative) minute becomes 00, and hour 24
    // stays 24.
    append_format(out, "%.2d, %.2d:%.2d", t.day, t.hour, t.minute < 0 ? 0 : t.minute);
}
void day_time(std::string& out, std::int64_t instant) {
    // Wraps a bare instant as a resolved time so it prints through the same path.
    TafTime t;
    t.resolved = 1;
    t.instant = instant;
    day_time(out, t);
}

void flag_line(std::string& out, const char* text, std::uint8_t flag) {
    if (flag != 0) out.append(text);
}

// A speed in whole knots, or miles per hour in panel mode, as the METAR
// text prints its wind.
void speed_line(std::string& out, const char* label, int speed, SpeedUnit unit) {
    if (speed == UNSET_SHORT) return;
    // Panel mode prints miles per hour with two decimals; otherwise the speed is whole knots.
    if (panel_mode()) {
        append_format(out, "%s: %.2f\n", label, speed_mph(speed, unit));
    } else {
        append_format(out, "%s: %d\n", label, whole_knots(speed, unit));
    }
}

// A height in feet as the cloud lines print it: metres, feet in panel mode.
void height_line(std::string& out, const char* label, int feet) {
    if (feet == UNSET_INT) return;
    if (panel_mode()) {
        append_format(out, "%s: %d\n", label, feet);
    } else {
        // Outside panel mode the feet become metres rounded to whole numbers: 1000 ft prints as
        // 305.
        append_format(out, "%s: %.0f\n", label, static_cast<double>(ft2m(static_cast<float>(feet))));
    }
}

void wind_lines(std::string& out, const Wind& w) {
    if (!w.reported() || w.missing()) return;
    flag_line(out, "wind_dir_var     : TRUE\n", w.variable);
    if (w.direction_deg != UNSET_SHORT) append_format(out, "wind_dir_degrees     : %d\n", w.direction_deg);
    speed_line(out, "wind_speed           ", w.speed, w.unit);
    speed_line(out, "wind_gust_speed      ", w.gust, w.unit);
}

void visibility_lines(std::string& out, const Visibility& v) {
    if (!v.reported() || v.missing()) return;
    const double value = v.value;
    switch (v.unit) {
        case DistanceUnit::Metres:
            // In panel mode metres and kilometres are converted to miles. Statute miles print
            // unchanged in both modes.
            append_format(out, "visibility           : %.2f\n", panel_mode() ? static_cast<double>(m2mi(v.value)) : value);
            break;
        case DistanceUnit::Kilometres:
            append_format(out, "visibility           : %.2f\n", panel_mode() ? static_cast<double>(km2mi(v.value)) : value);
            break;
        case DistanceUnit::StatuteMiles:
            append_format(out, "visibility               : %.2f\n", value);
            break;
        case DistanceUnit::None:
            break;
    }
    if (v.bound != Bound::None) append_format(out, "visibility_bound     : %s\n", bound_name(v.bound));
    // The direction is a 1-based index into COMPASS_POINTS; 0 means none.
    if (v.direction != 0) append_format(out, "visibility_direction : %s\n", COMPASS_POINTS[v.direction - 1]);
}

void conditions_lines(std::string& out, const Conditions& c) {
    wind_lines(out, c.wind);
    visibility_lines(out, c.visibility);
    flag_line(out, "CAVOK               : TRUE\n", c.cavok);
    if (c.weather_count > 0) {
        // The groups run together, as the METAR text prints them.
        out.append("condition            : ");
        char code[16];
        // weather_code fills code and returns its length; each code is appended directly after the
        // last.
        for (int k = 0; k < c.weather_count; ++k) out.append(code, weather_code(c.weather[k], code));
        out.push_back('\n');
    }
    flag_line(out, "NSW                 : TRUE\n", c.nsw);
    for (int k = 0; k < c.cloud_count; ++k) {
        const CloudLayer& layer = c.clouds[k];
        // Layers are numbered from 1 (cloud1t, cloud1h, ...). The cover is bounded to three
        // characters because it need not end in a NUL.
        append_format(out, "cloud%dt              : %.*s\n", k + 1, static_cast<int>(strnlen(layer.cover, 3)),
                      layer.cover);
        char label[32];
        // The numbered label is built per layer so height_line can skip a layer with no height.
        std::snprintf(label, sizeof label, "cloud%dh              ", k + 1);
        height_line(out, label, layer_height_ft(layer));
        if (layer.cloud_type[0] != '\0') {
            append_format(out, "other_cloud_phenom   : %.*s\n", static_cast<int>(strnlen(layer.cloud_type, 3)),
                          layer.cloud_type);
        }
    }
}

void period_lines(std::string& out, const TafPeriod& p) {
    if (p.wind_from_deg != UNSET_SHORT) {
        append_format(out, "min_wind_direction   : %d\n", p.wind_from_deg);
        append_format(out, "max_wind_direction   : %d\n", p.wind_to_deg);
    }
    const ForecastWindShear& ws = p.wind_shear;
    if (ws.reported()) {
        // The shear height is held in hundreds of feet and converted to feet before printing.
        height_line(out, "wind_shear_height    ", ws.height_hft * 100);
        if (ws.wind.direction_deg != UNSET_SHORT) append_format(out, "wind_shear_dir       : %d\n", ws.wind.direction_deg);
        speed_line(out, "wind_shear_speed     ", ws.wind.speed, ws.wind.unit);
    }
    // Icing and turbulence print in written order, interleaved, unlike the JSON, which groups
    // them.
    for (int k = 0; k < p.hazard_count; ++k) {
        const LayerHazard& h = p.hazards[k];
        if (h.turbulence) {
            append_format(out, "turbulence           : %d\n", h.code);
            append_format(out, "turbulence_base_ft   : %d\n", h.base_hft * 100);
            append_format(out, "turbulence_top_ft    : %d\n", h.base_hft * 100 + h.thickness_kft * 1000);
        } else {
            append_format(out, "icing                : %d\n", h.code);
            append_format(out, "icing_base_ft        : %d\n", h.base_hft * 100);
            append_format(out, "icing_top_ft         : %d\n", h.base_hft * 100 + h.thickness_kft * 1000);
        }
    }
    if (p.qnh_inhg_hundredths != UNSET_SHORT) {
        // Hundredths of an inch: 2992 prints as 29.92.
        append_format(out, "pressure                  : %.2f\n", p.qnh_inhg_hundredths / 100.0);
    }
}

// "PROB30 TEMPO 04, 12:00 - 04, 18:00"
void period_heading(std::string& out, const char* label, const TafPeriod& p) {
    out.append(label);
    // A probable period prints PROB with its percentage and any TEMPO or INTER it carries. Every
    // other kind prints its period code.
    if (p.kind == TafPeriodKind::Probable) {
        append_format(out, "PROB%d", p.probability);
        if (p.tempo) out.append(" TEMPO");
        if (p.inter) out.append(" INTER");
    } else {
        out.append(taf_period_code(p.kind));
    }
    if (p.from.given()) {
        out.push_back(' ');
        day_time(out, p.from);
        // The end prefers the resolved instant, so hour 24 prints as 00:00 of the next day;
        // otherwise the "to" is printed as written.
        if (p.end_resolved) {
            out.append(" - ");
            day_time(out, p.end);
        } else if (p.to.given()) {
            out.append(" - ");
            day_time(out, p.to);
        }
    }
    out.push_back('\n');
}

// "max_temperature      : 34": the value of a TX, TN or T group.
void temperature_value_line(std::string& out, const TafTemperature& t) {
    const char* label = t.kind == TafTemperatureKind::Maximum   ? "max_temperature      "
                        : t.kind == TafTemperatureKind::Minimum ? "min_temperature      "
                                                                : "temperature          ";
    // The Fahrenheit value is truncated toward zero: 34 °C is 93.2 and prints 93.
    const int value = panel_mode() ? static_cast<int>(c2f(static_cast<float>(t.celsius))) : t.celsius;
    append_format(out, "%s: %d\n", label, value);
}

void temperature_lines(std::string& out, const TafTemperature& t) {
    temperature_value_line(out, t);
    const char* at = t.kind == TafTemperatureKind::Maximum   ? "max_temperature_at   : "
                     : t.kind == TafTemperatureKind::Minimum ? "min_temperature_at   : "
                                                             : "temperature_at       : ";
    out.append(at);
    day_time(out, t.at);
    out.push_back('\n');
}

void unparsed_line(std::string& out, const TafReport& r, std::string_view text) {
    flag_line(out, "PERIODS NOT KEPT    : TRUE\n", r.periods_full);
    if (r.unparsed.count == 0) return;
    out.append("unparsed             :");
    for (int k = 0; k < r.unparsed.count; ++k) {
        out.push_back(' ');
        out.append(text.substr(r.unparsed.token[k].offset, r.unparsed.token[k].length));
    }
    // more counts the unparsed tokens that were not kept.
    if (r.unparsed.more > 0) append_format(out, " (and %u more)", r.unparsed.more);
    out.push_back('\n');
}

// A span of the text with every separator shown as a space.
void text_span(std::string& out, std::string_view text, TokenSpan span) {
    const std::size_t at = out.size();
    out.append(text.substr(span.offset, span.length));
    for (std::size_t k = at; k < out.size(); ++k)
        if (out[k] == '\0' || ascii_isspace(static_cast<unsigned char>(out[k]))) out[k] = ' ';
}

void banner(std::string& out, std::string_view text) {
    // No banner is printed in panel mode. The banner ends without a newline; taf_text_report adds
    // it.
    if (panel_mode()) return;
    out.append("\n#*****************************************************\n"
               "#  INPUT TAF REPORT:\n"
               "#  ");
    const std::size_t at = out.size();
    out.append(text);
    for (std::size_t k = at; k < out.size(); ++k)
        if (out[k] == '\0' || ascii_isspace(static_cast<unsigned char>(out[k]))) out[k] = ' ';
}

void header_lines(std::string& out, const TafReport& r) {
    out.append("report_code_name     : TAF\n");
    // The station block is printed only when the report has a station.
    if (r.station[0] != '\0') append_station_block(out, r.station);
    if (r.issued.given()) {
        out.append("issued               : ");
        day_time(out, r.issued);
        out.push_back('\n');
    }
}

}  // namespace

void append_taf(std::string& out, const TafReport& r, std::string_view text) {
    out.append("#******************************************#\n"
               "#    DECODED TAF REPORT                    #\n"
               "#******************************************#\n");
    // Without a station only the heading and the unparsed lines are printed.
    if (r.station[0] != '\0') {
        header_lines(out, r);
        if (r.valid_from.given()) {
            out.append("valid_from           : ");
            day_time(out, r.valid_from);
            out.append("\nvalid_to             : ");
            // valid_to is printed whenever valid_from was given, in its resolved or as-written
            // form.
            day_time(out, r.valid_to);
            out.push_back('\n');
        }
        flag_line(out, "AMENDED REPORT      : TRUE\n", r.amended);
        flag_line(out, "CORRECTED REPORT    : TRUE\n", r.corrected);
        flag_line(out, "NIL REPORT          : TRUE\n", r.nil);
        flag_line(out, "CANCELLED REPORT    : TRUE\n", r.cancelled);
        if (r.serial[0] != '\0') append_format(out, "serial               : %.7s\n", r.serial);
        for (int k = 0; k < r.temperature_count; ++k) temperature_lines(out, r.temperatures[k]);
        for (int k = 0; k < r.period_count; ++k) {
            const TafPeriod& p = r.periods[k];
            period_heading(out, "period               : ", p);
            conditions_lines(out, p.conditions);
            period_lines(out, p);
        }
        if (r.remarks_given) {
            out.append("remarks              : ");
            text_span(out, text, r.remarks);
            out.push_back('\n');
        }
    }
    unparsed_line(out, r, text);
}

void append_taf_hour(std::string& out, const TafReport& r, const TafHour& hour) {
    out.append("forecast_at          : ");
    out.append(rfc3339_utc(hour.at));
    out.push_back('\n');
    flag_line(out, "NIL REPORT          : TRUE\n", hour.nil);
    flag_line(out, "CANCELLED REPORT    : TRUE\n", hour.cancelled);
    // Outside the validity, or for a NIL or CNL TAF, the hour ends with NO FORECAST after its time
    // and flags.
    if (!hour.in_validity || hour.cancelled || hour.nil) {
        out.append("NO FORECAST         : TRUE\n");
        return;
    }
    out.append("prevailing           : ");
    day_time(out, hour.at);
    out.push_back('\n');
    conditions_lines(out, hour.prevailing);
    period_lines(out, hour.prevailing_groups);
    if (hour.prevailing_category[0] != '\0') append_format(out, "flight_category      : %s\n", hour.prevailing_category);
    height_line(out, "ceiling              ", hour.prevailing_ceiling_ft);
    // Each temporary entry prints the period's own conditions, but the category and ceiling are
    // those of its groups applied to the prevailing conditions.
    for (int k = 0; k < hour.temporary_count; ++k) {
        const TafPeriod& p = r.periods[hour.temporary[k]];
        period_heading(out, "temporary            : ", p);
        conditions_lines(out, p.conditions);
        if (hour.temporary_category[k][0] != '\0') {
            append_format(out, "flight_category      : %s\n", hour.temporary_category[k]);
        }
        height_line(out, "ceiling              ", hour.temporary_ceiling_ft[k]);
    }
    if (hour.worst_category[0] != '\0') append_format(out, "worst_category       : %s\n", hour.worst_category);
    for (int k = 0; k < hour.temperature_count; ++k) temperature_value_line(out, r.temperatures[hour.temperatures[k]]);
}

ReportReference taf_reference(const TafQuery& query) {
    ReportReference ref = query.reference;
    // When an instant is asked and the reference gives no month, decoding takes that instant as
    // its current time.
    if (query.at_given && !ref.month_given()) ref.now = query.at;
    return ref;
}

std::string taf_problem(std::string_view text, const TafQuery& query) {
    static TafReport report;
    // decode_taf returns false only when no station identifier is found.
    if (!decode_taf(text, taf_reference(query), report)) {
        return "the forecast must start with a station identifier such as EGLL, after TAF, TAF AMD or TAF COR";
    }
    std::string why = taf_validity_problem_text(report.validity_problem);
    // A period overflow is joined to any validity problem with "; " and returned without the
    // validity suffix.
    if (report.periods_full) {
        if (!why.empty()) why += "; ";
        append_format(why, "more than %d periods: the change groups after them are not kept", TafReport::MAX_PERIODS);
        return why;
    }
    if (!why.empty()) {
        // The validity as written, day and hour each in two digits: day 4 hour 12 to day 5 hour 18
        // gives " (0412/0518)".
        append_format(why, " (%.2d%.2d/%.2d%.2d)", report.valid_from.day, report.valid_from.hour, report.valid_to.day,
                      report.valid_to.hour);
    }
    return why;
}

void taf_text_report(std::string& out, std::string_view text, const TafQuery& query) {
    banner(out, text);
    out.push_back('\n');
    static TafReport report;
    // The result is ignored: append_taf and the hourly heading each check the station themselves.
    decode_taf(text, taf_reference(query), report);
    if (!query.at_given && !query.hourly) {
        append_taf(out, report, text);
        return;
    }
    out.append("#******************************************#\n"
               "#    TAF FORECAST BY THE HOUR              #\n"
               "#******************************************#\n");
    if (report.station[0] != '\0') {
        header_lines(out, report);
        flag_line(out, "AMENDED REPORT      : TRUE\n", report.amended);
        flag_line(out, "CORRECTED REPORT    : TRUE\n", report.corrected);
    }
    if (query.at_given) append_taf_hour(out, report, forecast_at(report, query.at));
    // For an unknown validity for_each_hour calls nothing, so no hours are printed.
    if (query.hourly) for_each_hour(report, [&](std::int64_t at) { append_taf_hour(out, report, forecast_at(report, at)); });
    // What was not read, as the decoded text lists it.
    unparsed_line(out, report, text);
}
