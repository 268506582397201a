#include "sky_json.hpp"

#include <cstdio>

#include "json_writer.hpp"

namespace {

// "+05:30", "-09:30", "+00:00"; seconds only when the offset has them (the
// local mean time of old dates in a named zone).
std::string offset_text(long seconds) {
    const char sign = seconds < 0 ? '-' : '+';
    const long magnitude = seconds < 0 ? -seconds : seconds;
    const int h = static_cast<int>(magnitude / 3600 % 100);
    const int m = static_cast<int>(magnitude / 60 % 60);
    const int s = static_cast<int>(magnitude % 60);
    char text[16];
    if (s != 0) {
        std::snprintf(text, sizeof text, "%c%02d:%02d:%02d", sign, h, m, s);
    } else {
        std::snprintf(text, sizeof text, "%c%02d:%02d", sign, h, m);
    }
    return text;
}

// The calendar date of a day count, "YYYY-MM-DD" ("+10000-01-01" after the
// year 9999, as ISO 8601 writes expanded years).
std::string date_text(std::int64_t days) {
    std::int64_t y = 0;
    int m = 0;
    int d = 0;
    civil_from_days(days, y, m, d);
    char text[40];
    std::snprintf(text, sizeof text, y > 9999 ? "+%lld-%02d-%02d" : "%04lld-%02d-%02d",
                  static_cast<long long>(y), m, d);
    return text;
}

// Local time of an event: `hours` after the midnight that begins the date
// `date_days`, truncated to the minute.
std::string event_time(std::int64_t date_days, double hours, const LocalOffset& offset) {
    const ClockTime c = split_hours(hours);
    const std::int64_t minutes = date_days * 1440 + static_cast<std::int64_t>(c.hours) * 60 + c.minutes;
    const std::int64_t days = floor_div(minutes, 1440);
    const std::int64_t of_day = minutes - days * 1440;
    char clock[16];
    std::snprintf(clock, sizeof clock, "T%02d:%02d", static_cast<int>(of_day / 60), static_cast<int>(of_day % 60));
    return date_text(days) + clock + offset_text(offset.seconds);
}

std::string instant_time(const CivilTime& c, const LocalOffset& offset) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "T%02d:%02d:%02d", c.hour, c.minute, c.second);
    return date_text(days_from_civil(c.year, c.month, c.day)) + clock + offset_text(offset.seconds);
}

std::string utc_time(std::int64_t seconds) {
    const std::int64_t days = floor_div(seconds, 86400);
    const std::int64_t of_day = seconds - days * 86400;
    char clock[16];
    std::snprintf(clock, sizeof clock, "T%02d:%02d:%02dZ", static_cast<int>(of_day / 3600),
                  static_cast<int>(of_day / 60 % 60), static_cast<int>(of_day % 60));
    return date_text(days) + clock;
}

void string_value(JsonWriter& w, const std::string& text) { write_json_string(w, text); }

void number_field(JsonWriter& w, const char* key, double value) {
    w.Key(key);
    w.Double(value);
}
void int_field(JsonWriter& w, const char* key, int value) {
    w.Key(key);
    w.Int(value);
}
void string_field(JsonWriter& w, const char* key, const std::string& text) {
    w.Key(key);
    string_value(w, text);
}

const char* state_text(NoEvent why) {
    switch (why) {
        case NoEvent::AboveHorizon: return "above_horizon";
        case NoEvent::BelowHorizon: return "below_horizon";
        case NoEvent::NoTransit: return "no_transit";
    }
    return "";
}

// "<key>": {"local": ..., "hours": ...}, or "<key>": null and
// "<key>_state": why.
void event_field(JsonWriter& w, const char* key, const SkyEvent& e, std::int64_t date_days,
                 const LocalOffset& offset) {
    w.Key(key);
    if (!e.occurs) {
        w.Null();
        w.Key((std::string(key) + "_state").c_str());
        w.String(state_text(e.why));
        return;
    }
    w.StartObject();
    string_field(w, "local", event_time(date_days, e.hours, offset));
    number_field(w, "hours", e.hours);
    w.EndObject();
}

void body_events(JsonWriter& w, const char* key, const BodyEvents& ev, bool sun, std::int64_t date_days,
                 const LocalOffset& offset) {
    w.Key(key);
    w.StartObject();
    event_field(w, "rise", ev.rise, date_days, offset);
    event_field(w, "set", ev.set, date_days, offset);
    event_field(w, "transit", ev.transit, date_days, offset);
    if (sun) {
        number_field(w, "day_length_hours", ev.day_length_hours);
    }
    w.EndObject();
}

void direction(JsonWriter& w, const char* key, const BodyDirection& dir, bool moon) {
    w.Key(key);
    w.StartObject();
    number_field(w, "azimuth_deg", dir.azimuth_deg);
    number_field(w, "declination_deg", dir.dec_deg);
    if (moon) {
        int_field(w, "declination_state", dir.moon_dec_state);
    }
    w.EndObject();
}

}  // namespace

void sky_json(std::string& out, const SkyData& d) {
    static JsonBuffer buffer;
    buffer.Clear();
    JsonWriter w(buffer);
    const std::int64_t date_days = days_from_date(d.year, d.month, d.day);
    const LocalOffset& offset = d.day_offset;

    w.StartObject();
    w.Key("request");
    w.StartObject();
    string_field(w, "date", date_text(date_days));
    number_field(w, "latitude_deg", d.latitude);
    number_field(w, "longitude_deg", d.longitude);
    number_field(w, "offset_hours", offset.hours);
    if (!d.zone_name.empty()) {
        string_field(w, "zone", d.zone_name);
    }
    w.EndObject();
    string_field(w, "now", utc_time(d.now));

    body_events(w, "sun", d.sun, true, date_days, offset);
    body_events(w, "sun_next_day", d.sun_next_day, true, date_days + 1, offset);
    body_events(w, "moon", d.moon, false, date_days, offset);

    number_field(w, "visible_light_hours", d.light.visible_light_hours);
    w.Key("twilight");
    w.StartObject();
    const char* const kinds[3] = {"civil", "nautical", "astronomical"};
    for (std::size_t i = 0; i < d.light.twilight.size(); ++i) {
        const TwilightEvents& t = d.light.twilight[i];
        w.Key(kinds[i]);
        w.StartObject();
        number_field(w, "altitude_deg", t.altitude_deg);
        event_field(w, "begin", t.begin, date_days, offset);
        event_field(w, "end", t.end, date_days, offset);
        w.EndObject();
    }
    w.EndObject();

    w.Key("position");
    w.StartObject();
    direction(w, "sun", d.sun_now, false);
    direction(w, "moon", d.moon_now, true);
    w.EndObject();

    w.Key("moon_phase");
    w.StartObject();
    number_field(w, "age_days", d.moon_age_days);
    int_field(w, "illuminated_percent", d.illuminated_percent);
    int_field(w, "illuminated_percent_24h", d.illuminated_percent_24h);
    const char* const phases[5] = {"last_new_moon", "first_quarter", "full_moon", "last_quarter", "next_new_moon"};
    for (int i = 0; i < 5; ++i) {
        string_field(w, phases[i], instant_time(d.phase_local[i], d.phase_offset[i]));
    }
    string_field(w, "name", d.phase_name);
    w.Key("words");
    w.StartArray();
    for (const std::string& word : d.phase_words) string_value(w, word);
    w.EndArray();
    int_field(w, "picture", d.picture);
    string_field(w, "font_character", std::string(1, d.font_character));
    w.EndObject();

    w.EndObject();
    take_json(out, buffer);
}
