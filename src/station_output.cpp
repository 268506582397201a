/*
 * Writes what a report shows of its station: the text block and the JSON object. Each is built
 * once per station by a lambda that StationTexts calls only for a station it has not kept, passing
 * the directory record or null. position_degrees turns the record's position text into signed
 * degrees for the JSON.
 */
#include "station_output.hpp"

#include <charconv>
#include <cstring>

#include "common.hpp"
#include "json_writer.hpp"
#include "metar_fields.hpp"

namespace {

// A text field of the directory's record, when it holds anything.
template <std::size_t N>
void text_member(JsonWriter& w, JsonKey name, const char (&text)[N]) {
    // An empty field gives no member, so the object holds only what the directory line filled.
    if (!is_set(text)) return;
    write_json_string(w, name, std::string_view(text, field_length(text)));
}

// The station object's members: the identifier, and what the directory says.
void station_members(JsonWriter& w, const char* station_id, const StationRecord* s) {
    write_json_string(w, "id", std::string_view(station_id, std::strlen(station_id)));
    if (s == nullptr) return;
    text_member(w, "name", s->name);
    text_member(w, "full_name", s->full_name);
    text_member(w, "region", s->region);
    double degrees = 0.0;
    // A position that is not in the DD.MMH form is left out rather than written as zero.
    if (position_degrees(s->latitude, degrees)) {
        w.PlainKey("latitude_deg");
        w.Double(degrees);
    }
    if (position_degrees(s->longitude, degrees)) {
        w.PlainKey("longitude_deg");
        w.Double(degrees);
    }
    // Elevation is written whenever there is a record, in metres as stored and in feet derived
    // from them.
    w.MemberInt("elevation_m", s->elevation);
    write_json_fixed(w, "elevation_ft", s->elevation / METRES_PER_FOOT, 6);
}

}  // namespace

void append_station_block(std::string& out, const char* station_id) {
    static StationTexts& texts = *new StationTexts;  // kept to the end
    out.append(texts.text(station_id, [&](std::string& text, const StationRecord* station) {
        // No record: only the not-found line, which is written afresh for each report, since
        // StationTexts keeps only found stations.
        if (station == nullptr) {
            append_format(text, STATION_NOT_FOUND_LINE.text, station_id);
            return;
        }
        append_format(text, STATION_LINES[0].text, station->name, station->region);
        append_format(text, STATION_LINES[1].text, station->id);
        append_format(text, STATION_LINES[2].text, station->latitude);
        append_format(text, STATION_LINES[3].text, station->longitude);
        append_format(text, STATION_LINES[4].text, station->elevation / METRES_PER_FOOT);
    }));
}

void station_json(std::string& out, const char* station_id, const StationRecord* station) {
    if (station_id[0] == '\0') return;
    static JsonBuffer buffer;
    // Kept, as the report writers keep theirs: a writer allocates its stack
    // when made (a station's object is written once for about ten reports).
    static JsonWriter w;
    // The buffer and writer are static and reused, so each call must empty the buffer and reset
    // the writer onto it before starting the object.
    buffer.Clear();
    w.Reset(buffer);
    w.StartObject();
    station_members(w, station_id, station);
    w.EndObject();
    take_json(out, buffer);
}

std::string_view station_json_object(const char* station_id) {
    static StationTexts& texts = *new StationTexts;  // kept to the end
    // An empty identifier returns an empty view before any lookup.
    if (station_id[0] == '\0') return {};
    return texts.text(station_id, [&](std::string& text, const StationRecord* station) {
        station_json(text, station_id, station);
    });
}

bool position_degrees(std::string_view text, double& degrees) {
    const std::size_t dot = text.find('.');
    // Needs a dot after at least one degree digit, then at least one minute digit and the
    // hemisphere letter: "37.42N" has its dot at 2 and six characters, so the minutes are "42" and
    // the value is 37 + 42/60 = 37.7.
    if (dot == std::string_view::npos || dot == 0 || text.size() < dot + 3) return false;
    const char hemisphere = text.back();
    const std::string_view whole = text.substr(0, dot);
    const std::string_view minutes = text.substr(dot + 1, text.size() - dot - 2);
    int d = 0;
    int m = 0;
    // from_chars must consume the whole degree part, so any stray character rejects the text.
    if (std::from_chars(whole.data(), whole.data() + whole.size(), d).ptr != whole.data() + whole.size()) return false;
    if (std::from_chars(minutes.data(), minutes.data() + minutes.size(), m).ptr != minutes.data() + minutes.size())
        return false;
    if (d < 0 || d > 180 || m < 0 || m >= 60) return false;
    const double value = d + m / 60.0;
    switch (hemisphere) {
        case 'N': case 'E': degrees = value; return true;
        case 'S': case 'W': degrees = -value; return true;
        default: return false;
    }
}
