/*
 * Writes a decoded TAF as one JSON object per input line: either the whole report (header,
 * temperatures, every period with its conditions and side groups) or, when the query gives an
 * instant or asks for every hour, the forecast_at result for those instants. taf_json_report
 * decodes into a static TafReport, points a static JsonWriter at the caller's buffer, and calls
 * report_fields or hour_fields. Both paths share conditions_fields, period_times and
 * period_groups, so a period reads the same in either form. The unparsed tokens close every
 * object, even when no station was found. Because the report and writer are static, calls must not
 * overlap or nest.
 */
#include "taf_json.hpp"

#include <cstring>

#include "common.hpp"
#include "rfc3339.hpp"
#include "station_output.hpp"

namespace {

void instant_field(JsonWriter& w, JsonKey key, std::int64_t instant) {
    char text[RFC3339_MAX];
    // write_rfc3339_utc fills text and returns the length written, so the view covers exactly
    // those characters.
    w.MemberPlainString(key, std::string_view(text, write_rfc3339_utc(text, instant)));
}
void time_field(JsonWriter& w, JsonKey key, const TafTime& t) {
    // An unresolved time writes nothing here; written_field then gives the as-written form, so at
    // most one of the pair appears.
    if (t.resolved) instant_field(w, key, t.instant);
}
// A time as written ({"day":4,"hour":24}), for a time that has no instant,
// so that the JSON keeps what the text shows.
void written_field(JsonWriter& w, JsonKey key, const TafTime& t) {
    if (t.resolved || !t.given()) return;
    w.MemberObject(key);
    w.MemberInt("day", t.day);
    w.MemberInt("hour", t.hour);
    // The minute is written only when positive, so an unset or zero minute leaves just day and
    // hour.
    if (t.minute > 0) w.MemberInt("minute", t.minute);
    w.EndObject();
}

void speed_field(JsonWriter& w, bool gust, int value, SpeedUnit unit) {
    // The unit chooses the key, so the value stays in the report's own units; an unset value or
    // SpeedUnit::None writes no member.
    if (value == UNSET_SHORT) return;
    switch (unit) {
        case SpeedUnit::Knots: w.MemberInt(gust ? JsonKey("gust_kt") : JsonKey("speed_kt"), value); break;
        case SpeedUnit::MetresPerSecond: w.MemberInt(gust ? JsonKey("gust_mps") : JsonKey("speed_mps"), value); break;
        case SpeedUnit::KilometresPerHour: w.MemberInt(gust ? JsonKey("gust_kmh") : JsonKey("speed_kmh"), value); break;
        case SpeedUnit::None: break;
    }
}

void wind_fields(JsonWriter& w, const Wind& wind) {
    if (wind.variable) w.MemberTrue("variable_direction");
    if (wind.direction_deg != UNSET_SHORT) w.MemberInt("direction_deg", wind.direction_deg);
    speed_field(w, false, wind.speed, wind.unit);
    // The gust takes the wind's unit, so it gets the same key suffix as the speed.
    speed_field(w, true, wind.gust, wind.unit);
}

// The members of a period's conditions, as the TAF schema gives them (not
// those of report_groups_json's conditions_members, which the METAR trend
// writes).
void conditions_fields(JsonWriter& w, const Conditions& c) {
    if (c.cavok) w.MemberTrue("cavok");
    if (c.wind.reported() && !c.wind.missing()) {
        w.MemberObject("wind");
        wind_fields(w, c.wind);
        w.EndObject();
    }
    const Visibility& v = c.visibility;
    if (v.reported() && !v.missing()) {
        w.MemberObject("visibility");
        const double value = v.value;
        // Each unit has its own key and number of decimals: 4 for statute miles, 0 for metres, 2
        // for kilometres.
        if (v.unit == DistanceUnit::StatuteMiles) write_json_fixed(w, "distance_sm", value, 4);
        if (v.unit == DistanceUnit::Metres) write_json_fixed(w, "distance_m", value, 0);
        if (v.unit == DistanceUnit::Kilometres) write_json_fixed(w, "distance_km", value, 2);
        if (v.bound != Bound::None) w.MemberPlainString("bound", bound_name(v.bound));
        // The direction is a 1-based index into COMPASS_POINTS; 0 means none was given.
        if (v.direction != 0) w.MemberPlainString("direction", COMPASS_POINTS[v.direction - 1]);
        w.EndObject();
    }
    if (c.weather_count > 0) {
        w.MemberArray("present_weather");
        char code[16];
        // weather_code fills code and returns its length; each group becomes one string of the
        // array.
        for (int k = 0; k < c.weather_count; ++k) w.PlainString(std::string_view(code, weather_code(c.weather[k], code)));
        w.EndArray();
    }
    if (c.nsw) w.MemberTrue("no_significant_weather");
    if (c.cloud_count > 0) {
        w.MemberArray("sky");
        for (int k = 0; k < c.cloud_count; ++k) {
            const CloudLayer& layer = c.clouds[k];
            w.StartObject();
            // The cover is held in three characters that need not end in a NUL, so strnlen stops
            // at 3.
            write_json_string(w, "cover", std::string_view(layer.cover, strnlen(layer.cover, 3)));
            const int ft = layer_height_ft(layer);
            // layer_height_ft gives UNSET_INT for a layer with no height, and then the key is left
            // out.
            if (ft != UNSET_INT) w.MemberInt("height_ft", ft);
            if (layer.cloud_type[0] != '\0') {
                write_json_string(w, "phenomenon", std::string_view(layer.cloud_type, strnlen(layer.cloud_type, 3)));
            }
            w.EndObject();
        }
        w.EndArray();
    }
}

void period_times(JsonWriter& w, const TafPeriod& p) {
    const char* code = taf_period_code(p.kind);
    w.MemberPlainString("kind", std::string_view(code));
    // A probability of 0 means the period has no PROB group.
    if (p.probability != 0) w.MemberInt("probability", p.probability);
    if (p.tempo) w.MemberTrue("tempo");
    if (p.inter) w.MemberTrue("inter");
    time_field(w, "from_utc", p.from);
    // The end uses the resolved instant p.end; only when that is missing does the as-written "to"
    // appear.
    if (p.end_resolved) instant_field(w, "to_utc", p.end);
    written_field(w, "from", p.from);
    if (!p.end_resolved) written_field(w, "to", p.to);
}

// The groups of a period beside its conditions.
void period_groups(JsonWriter& w, const TafPeriod& p) {
    if (p.wind_from_deg != UNSET_SHORT) {
        w.MemberObject("wind_variation");
        w.MemberInt("direction_min_deg", p.wind_from_deg);
        w.MemberInt("direction_max_deg", p.wind_to_deg);
        w.EndObject();
    }
    const ForecastWindShear& ws = p.wind_shear;
    if (ws.reported()) {
        w.MemberObject("wind_shear");
        // Heights are held in hundreds of feet: 020 gives 2000.
        w.MemberInt("height_ft", ws.height_hft * 100);
        wind_fields(w, ws.wind);
        w.EndObject();
    }
    // QNH is in hundredths of an inch: 2992 is written as 29.92.
    if (p.qnh_inhg_hundredths != UNSET_SHORT) write_json_fixed(w, "altimeter_inhg", p.qnh_inhg_hundredths / 100.0, 2);
    // Pass 0 collects icing (turbulence 0) and pass 1 collects turbulence. Each array is written
    // only if it has a member, and keeps the written order.
    for (int pass = 0; pass < 2; ++pass) {
        bool any = false;
        for (int k = 0; k < p.hazard_count; ++k) any = any || p.hazards[k].turbulence == pass;
        if (!any) continue;
        w.MemberArray(pass == 0 ? JsonKey("icing") : JsonKey("turbulence"));
        for (int k = 0; k < p.hazard_count; ++k) {
            const LayerHazard& h = p.hazards[k];
            if (h.turbulence != pass) continue;
            w.StartObject();
            w.MemberInt("code", h.code);
            w.MemberInt("base_ft", h.base_hft * 100);
            // top = base + thickness: a base of 050 and a thickness of 4 give 5000 + 4000 = 9000
            // ft.
            w.MemberInt("top_ft", h.base_hft * 100 + h.thickness_kft * 1000);
            w.EndObject();
        }
        w.EndArray();
    }
}

void period_fields(JsonWriter& w, const TafPeriod& p) {
    period_times(w, p);
    conditions_fields(w, p.conditions);
    period_groups(w, p);
}

void unparsed_field(JsonWriter& w, const TafReport& r, std::string_view text) {
    if (r.periods_full) w.MemberTrue("periods_not_kept");
    if (r.unparsed.count == 0) return;
    w.MemberArray("unparsed");
    for (int k = 0; k < r.unparsed.count; ++k) {
        // Each unparsed token is an offset and length into the original text.
        write_json_string(w, text.substr(r.unparsed.token[k].offset, r.unparsed.token[k].length));
    }
    w.EndArray();
    // more counts the unparsed tokens that were not kept.
    if (r.unparsed.more > 0) w.MemberInt("unparsed_more", static_cast<int>(r.unparsed.more));
}

void report_fields(JsonWriter& w, const TafReport& r, std::string_view text) {
    // Unlike written_field, the issue time always includes its minute and appears even when it was
    // resolved.
    if (r.issued.given()) {
        w.MemberObject("issued");
        w.MemberInt("day", r.issued.day);
        w.MemberInt("hour", r.issued.hour);
        w.MemberInt("minute", r.issued.minute);
        w.EndObject();
    }
    time_field(w, "issued_utc", r.issued);
    time_field(w, "valid_from_utc", r.valid_from);
    time_field(w, "valid_to_utc", r.valid_to);
    written_field(w, "valid_from", r.valid_from);
    written_field(w, "valid_to", r.valid_to);
    if (r.validity_problem != TafValidityProblem::None) {
        w.MemberPlainString("validity_problem", taf_validity_problem_text(r.validity_problem));
    }
    if (r.amended) w.MemberTrue("amended");
    if (r.corrected) w.MemberTrue("corrected");
    if (r.nil) w.MemberTrue("nil");
    if (r.cancelled) w.MemberTrue("cancelled");
    if (r.serial[0] != '\0') w.MemberPlainString("serial", std::string_view(r.serial, strnlen(r.serial, 7)));
    if (r.temperature_count > 0) {
        w.MemberArray("temperatures");
        for (int k = 0; k < r.temperature_count; ++k) {
            const TafTemperature& t = r.temperatures[k];
            w.StartObject();
            w.MemberPlainString("kind", t.kind == TafTemperatureKind::Maximum   ? "max"
                                        : t.kind == TafTemperatureKind::Minimum ? "min"
                                                                                : "plain");
            w.MemberInt("temperature_c", t.celsius);
            time_field(w, "at_utc", t.at);
            written_field(w, "at", t.at);
            w.EndObject();
        }
        w.EndArray();
    }
    // The periods array is written even when it is empty.
    w.MemberArray("periods");
    for (int k = 0; k < r.period_count; ++k) {
        w.StartObject();
        period_fields(w, r.periods[k]);
        w.EndObject();
    }
    w.EndArray();
    if (r.remarks_given) write_json_string(w, "remarks_text", text.substr(r.remarks.offset, r.remarks.length));
}

void hour_fields(JsonWriter& w, const TafReport& r, const TafHour& hour) {
    instant_field(w, "at_utc", hour.at);
    // in_validity is written as false too, unlike the other flags, which appear only when set.
    if (hour.in_validity) {
        w.MemberTrue("in_validity");
    } else {
        w.PlainKey("in_validity");
        w.Bool(false);
    }
    if (hour.nil) w.MemberTrue("nil");
    if (hour.cancelled) w.MemberTrue("cancelled");
    // Outside the validity, or for a NIL or CNL TAF, only the time and the flags are written.
    if (!hour.in_validity || hour.nil || hour.cancelled) return;
    w.MemberObject("prevailing");
    conditions_fields(w, hour.prevailing);
    period_groups(w, hour.prevailing_groups);
    if (hour.prevailing_category[0] != '\0') w.MemberPlainString("flight_category", hour.prevailing_category);
    if (hour.prevailing_ceiling_ft != UNSET_INT) w.MemberInt("ceiling_ft", hour.prevailing_ceiling_ft);
    w.EndObject();
    if (hour.worst_category[0] != '\0') w.MemberPlainString("worst_flight_category", hour.worst_category);
    for (int k = 0; k < hour.temperature_count; ++k) {
        const TafTemperature& t = r.temperatures[hour.temperatures[k]];
        w.MemberInt(t.kind == TafTemperatureKind::Maximum   ? JsonKey("max_temperature_c")
                    : t.kind == TafTemperatureKind::Minimum ? JsonKey("min_temperature_c")
                                                            : JsonKey("temperature_c"),
                    t.celsius);
    }
    if (hour.temporary_count == 0) return;
    w.MemberArray("temporary");
    for (int k = 0; k < hour.temporary_count; ++k) {
        // temporary holds indices into the report's periods. Each entry shows the period's own
        // conditions, with the category and ceiling of those conditions applied to the prevailing
        // ones.
        const TafPeriod& p = r.periods[hour.temporary[k]];
        w.StartObject();
        period_times(w, p);
        conditions_fields(w, p.conditions);
        if (hour.temporary_category[k][0] != '\0') w.MemberPlainString("flight_category", hour.temporary_category[k]);
        if (hour.temporary_ceiling_ft[k] != UNSET_INT) w.MemberInt("ceiling_ft", hour.temporary_ceiling_ft[k]);
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace

void taf_json_report(JsonBuffer& out, std::string_view text, const TafQuery& query) {
    // Both are static and reused by every call, so the function is not reentrant.
    static TafReport report;
    static JsonWriter w;
    // decode_taf returns false when it finds no station identifier; that is the only error this
    // object reports.
    const bool ok = decode_taf(text, taf_reference(query), report);
    w.Reset(out);
    w.StartObject();
    write_json_string(w, "input", text);
    if (!ok) {
        w.MemberPlainString("error", "no station identifier");
    } else {
        w.MemberPlainString("report_type", "TAF");
        // The station object is embedded as raw JSON, already serialized by station_json_object.
        w.MemberRaw("station", station_json_object(report.station));
        // A query with neither an instant nor hourly output gets the full decoded report.
        if (!query.at_given && !query.hourly) {
            report_fields(w, report, text);
        } else {
            // In forecast mode only the issue time, the validity and the AMD/COR flags precede the
            // forecasts.
            time_field(w, "issued_utc", report.issued);
            time_field(w, "valid_from_utc", report.valid_from);
            time_field(w, "valid_to_utc", report.valid_to);
            if (report.amended) w.MemberTrue("amended");
            if (report.corrected) w.MemberTrue("corrected");
            if (query.at_given) {
                w.MemberObject("forecast");
                hour_fields(w, report, forecast_at(report, query.at));
                w.EndObject();
            }
            if (query.hourly) {
                w.MemberArray("hours");
                // for_each_hour calls nothing when the validity is unknown, which leaves an empty
                // hours array.
                for_each_hour(report, [&](std::int64_t at) {
                    w.StartObject();
                    hour_fields(w, report, forecast_at(report, at));
                    w.EndObject();
                });
                w.EndArray();
            }
        }
    }
    // This runs on both the error path and the success path.
    unparsed_field(w, report, text);
    w.EndObject();
    // The line end after each object gives one object per input line.
    out.Put('\n');
}

void taf_json_report(std::string& out, std::string_view text, const TafQuery& query) {
    static JsonBuffer buffer;
    // The static buffer is cleared on each call, so it holds only this report.
    buffer.Clear();
    taf_json_report(buffer, text, query);
    take_json(out, buffer);
}

LineDecoder taf_line_decoder(const TafQuery& query) {
    // The lambdas capture nothing and receive the query back through the void pointer set to
    // &query below.
    return LineDecoder{[](std::string& out, std::string_view line, const void* q) {
                           taf_text_report(out, line, *static_cast<const TafQuery*>(q));
                       },
                       [](JsonBuffer& out, std::string_view line, const void* q) {
                           taf_json_report(out, line, *static_cast<const TafQuery*>(q));
                       },
                       &query};
}
