/*
 * Writes one sky report's SkyData as a single JSON object: the request, the date's and next day's
 * events, twilight, golden and blue hours, next events, positions and moon phase. Events of a date
 * are stored as hours from its local midnight, so they are turned into instants using the date's
 * day count and the day offset. Next events and phase times each carry their own offset instead.
 * The text is built in a reused buffer and handed to the caller's string at the end.
 */
#include "sky_json.hpp"

#include "json_writer.hpp"
#include "rfc3339.hpp"
#include "sky_times.hpp"

namespace {

// "2016-12-18T07:08:00+05:30": the instant as local time at its offset
// rounded to the minute (the "local" that local_time gives).  An offset of
// a whole day ("-t 24", "-t -24") has no form that JavaScript's Date and
// Python's fromisoformat read (their offsets stay under 24 hours): that time
// is written at +00:00, the same instant, its clock the local clock's a day
// apart.
std::string local_text(std::int64_t epoch, long offset_seconds) {
    long offset = minute_offset(offset_seconds);
    // minute_offset first rounds the offset to the minute. An offset of a whole day or more, such
    // as 86400 from "-t 24", then becomes 0.
    if (offset >= SECONDS_PER_DAY_INT || offset <= -SECONDS_PER_DAY_INT) offset = 0;
    return rfc3339_local(epoch, offset);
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

// "local", "utc" and "epoch" of an instant, in the object being written.
void instant_members(JsonWriter& w, std::int64_t epoch, long offset_seconds) {
    string_field(w, "local", local_text(epoch, offset_seconds));
    string_field(w, "utc", rfc3339_utc(epoch));
    w.Key("epoch");
    w.Int64(epoch);
}

const char* state_text(NoEvent why) {
    switch (why) {
        case NoEvent::AboveHorizon: return "above_horizon";
        case NoEvent::BelowHorizon: return "below_horizon";
        case NoEvent::NoTransit: return "no_transit";
    }
    // This is reached only for a value outside the three enumerators, and it gives an empty state.
    return "";
}

// "<key>": null and "<key>_state": why.
void no_event_field(JsonWriter& w, const char* key, NoEvent why) {
    w.Key(key);
    w.Null();
    // The state key is built from the key, so "rise" is followed by "rise_state". It is written
    // straight after the null so that the two members stay together.
    w.Key((std::string(key) + "_state").c_str());
    w.String(state_text(why));
}

// "<key>": {"local", "utc", "epoch", "hours"} of an event `hours` after the
// local midnight that begins the date, to the minute as the text shows it;
// or null and its state.
void event_field(JsonWriter& w, const char* key, const SkyEvent& e, std::int64_t date_days,
                 const LocalOffset& offset) {
    if (!e.occurs) {
        no_event_field(w, key, e.why);
        return;
    }
    w.Key(key);
    w.StartObject();
    // event_epoch places the hours after the date's local midnight at that offset. The hours can
    // be negative or past 24 when the event falls just outside the date.
    instant_members(w, event_epoch(date_days, e.hours, offset.seconds), offset.seconds);
    number_field(w, "hours", e.hours);
    w.EndObject();
}

void next_field(JsonWriter& w, const char* key, const NextEvent& e) {
    if (!e.occurs) {
        no_event_field(w, key, e.why);
        return;
    }
    w.Key(key);
    w.StartObject();
    // A next event uses the offset in force at its own instant. This can differ from the request's
    // day offset when local time changes in between.
    instant_members(w, e.epoch, e.offset_seconds);
    w.EndObject();
}

// "morning" or "evening": {"begin": event, "end": event}.
void period_field(JsonWriter& w, const char* key, const SunPeriod& p, std::int64_t date_days,
                  const LocalOffset& offset) {
    w.Key(key);
    w.StartObject();
    event_field(w, "begin", p.begin, date_days, offset);
    event_field(w, "end", p.end, date_days, offset);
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
        // Only the Sun's objects carry "day_length_hours".
        number_field(w, "day_length_hours", ev.day_length_hours);
    }
    w.EndObject();
}

void direction(JsonWriter& w, const char* key, const BodyDirection& dir, bool moon) {
    w.Key(key);
    w.StartObject();
    number_field(w, "azimuth_deg", dir.azimuth_deg);
    number_field(w, "altitude_deg", dir.altitude_deg);
    number_field(w, "declination_deg", dir.dec_deg);
    if (moon) {
        // The Moon's "declination_state" is written as an integer, unconverted.
        int_field(w, "declination_state", dir.moon_dec_state);
    }
    w.EndObject();
}

}  // namespace

void sky_json(std::string& out, const SkyData& d) {
    // The buffer is kept between calls so its storage is reused. Clear drops the previous report's
    // text before writing.
    static JsonBuffer buffer;
    buffer.Clear();
    JsonWriter w(buffer);
    // The request's "date" member is written from this day count, not from the year, month and day
    // fields as given.
    const std::int64_t date_days = days_from_date(d.year, d.month, d.day);
    const LocalOffset& offset = d.day_offset;

    w.StartObject();
    w.Key("request");
    w.StartObject();
    string_field(w, "date", rfc3339_date(date_days));
    number_field(w, "latitude_deg", d.latitude);
    number_field(w, "longitude_deg", d.longitude);
    number_field(w, "offset_hours", offset.hours);
    if (!d.zone_name.empty()) {
        string_field(w, "zone", d.zone_name);
    }
    w.EndObject();
    // The present moment gets only a UTC text and an epoch, with no local form.
    string_field(w, "now", rfc3339_utc(d.now));
    w.Key("now_epoch");
    w.Int64(d.now);

    body_events(w, "sun", d.sun, true, date_days, offset);
    // The next day's hours count from that day's own midnight, hence date_days + 1. It still uses
    // the requested date's offset.
    body_events(w, "sun_next_day", d.sun_next_day, true, date_days + 1, offset);
    body_events(w, "moon", d.moon, false, date_days, offset);

    number_field(w, "visible_light_hours", d.light.visible_light_hours);
    w.Key("twilight");
    w.StartObject();
    const char* const kinds[3] = {"civil", "nautical", "astronomical"};
    // The kinds array names three entries, in the order civil, nautical, astronomical.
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
    w.Key("golden_hour");
    w.StartObject();
    period_field(w, "morning", d.golden_blue.golden_morning, date_days, offset);
    period_field(w, "evening", d.golden_blue.golden_evening, date_days, offset);
    w.EndObject();
    w.Key("blue_hour");
    w.StartObject();
    period_field(w, "morning", d.golden_blue.blue_morning, date_days, offset);
    period_field(w, "evening", d.golden_blue.blue_evening, date_days, offset);
    w.EndObject();

    w.Key("next");
    w.StartObject();
    next_field(w, "sun_rise", d.next.sun_rise);
    next_field(w, "sun_set", d.next.sun_set);
    next_field(w, "moon_rise", d.next.moon_rise);
    next_field(w, "moon_set", d.next.moon_set);
    const char* const next_begin[3] = {"civil_twilight_begin", "nautical_twilight_begin",
                                       "astronomical_twilight_begin"};
    const char* const next_end[3] = {"civil_twilight_end", "nautical_twilight_end", "astronomical_twilight_end"};
    // next.twilight holds exactly three entries, matching the three begin and end names.
    for (std::size_t i = 0; i < d.next.twilight.size(); ++i) {
        next_field(w, next_begin[i], d.next.twilight[i].begin);
        next_field(w, next_end[i], d.next.twilight[i].end);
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
    number_field(w, "days_since_new_moon", d.days_since_new_moon);
    int_field(w, "illuminated_percent", d.illuminated_percent);
    int_field(w, "illuminated_percent_24h", d.illuminated_percent_24h);
    number_field(w, "illuminated_fraction", d.illuminated_fraction);
    w.Key("waxing");
    w.Bool(d.waxing);
    const char* const phases[5] = {"last_new_moon", "first_quarter", "full_moon", "last_quarter", "next_new_moon"};
    for (int i = 0; i < 5; ++i) {
        w.Key(phases[i]);
        w.StartObject();
        // phase_local is truncated to the second. civil_epoch turns it back into an instant using
        // that phase's own offset, so the epoch matches the phase-date lines.
        instant_members(w, civil_epoch(d.phase_local[i], d.phase_offset[i].seconds), d.phase_offset[i].seconds);
        w.EndObject();
    }
    string_field(w, "name", d.phase_name);
    w.Key("words");
    w.StartArray();
    for (const std::string& word : d.phase_words) string_value(w, word);
    w.EndArray();
    int_field(w, "picture", d.picture);
    // The glyph is written as a one-character string.
    string_field(w, "font_character", std::string(1, d.font_character));
    w.EndObject();

    w.EndObject();
    // take_json hands the finished text to out.
    take_json(out, buffer);
}
