// The field table of the decoded report (metar_fields.hpp): the text printer
// and the JSON object show the same fields with the same values.
//
// For every report of the corpus, every built-in test report and a record
// with every field set, the report's text (in both unit modes) is rebuilt
// from its JSON object by walking the table, and must be the text the
// printer printed; and every member of the JSON object must be one the
// table names.  A field that one printer writes and the other does not, or
// writes with another value, fails here.  The manual page's list of labels
// (man/ephemix.1.in) holds every label of the table, and no other.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common.hpp"
#include "dcdmetar.hpp"
#include "json_writer.hpp"
#include "metar_fields.hpp"
#include "metar_json.hpp"
#include "prtdmetr.hpp"
#include "station_name.hpp"
#include "test_cases.hpp"

namespace {

using Json = rapidjson::Value;

const char* const HEADER =
    "#******************************************#\n"
    "#    DECODED METAR REPORT                  #\n"
    "#******************************************#\n";

// The member at a path of keys ("wind.speed_kt"), or null.
const Json* member(const Json& object, std::string_view path) {
    const Json* at = &object;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view key = path.substr(0, dot);
        if (!at->IsObject()) return nullptr;
        const Json name(rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size())));
        const auto found = at->FindMember(name);
        if (found == at->MemberEnd()) return nullptr;
        at = &found->value;
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return at;
}

// ---- The JSON members that the table names -----------------------------------------------

// A path within a member that no text line shows ("trend[].wind.speed_kt").
bool json_only(std::string_view path) {
    for (const std::string_view member : JSON_ONLY_MEMBERS) {
        if (path.starts_with(member) && (path.size() == member.size() || path[member.size()] == '.' ||
                                         path[member.size()] == '['))
            return true;
    }
    return false;
}

// The path of every value of a JSON object ("wind.speed_kt", an array's
// entries "sky[].cover", an array of values "present_weather[]") that is
// not in `known`, added to `unknown`.
void unknown_paths(const Json& v, std::string& path, const std::set<std::string, std::less<>>& known,
                   std::vector<std::string>& unknown) {
    const std::size_t length = path.size();
    if (v.IsObject()) {
        for (const auto& m : v.GetObject()) {
            if (length != 0) path += '.';
            path.append(m.name.GetString(), m.name.GetStringLength());
            unknown_paths(m.value, path, known, unknown);
            path.resize(length);
        }
    } else if (v.IsArray()) {
        path += "[]";
        for (const auto& e : v.GetArray()) unknown_paths(e, path, known, unknown);
        path.resize(length);
    } else if (known.count(path) == 0 && !json_only(path)) {
        unknown.push_back(path);
    }
}

std::set<std::string, std::less<>> table_paths() {
    // The members that no text line shows: values computed from the report
    // and the remark visibilities in metres (the text shows them under the
    // miles label; as_printed puts them back).
    std::set<std::string, std::less<>> out = {"input", "ceiling_ft", "ceiling_unknown", "visibility_m", "flight_category",
                                              "relative_humidity_percent", "remarks.tower_visibility_m",
                                              "remarks.surface_visibility_m", "remarks.variable_visibility.min_m",
                                              "remarks.variable_visibility.max_m",
                                              "remarks.second_site_visibility.distance_m",
                                              "remarks.sector_visibility.distance_m"};
    for (const StationLine& s : STATION_LINES) {
        out.insert(std::string("station.") + s.json);
        if (s.json_also != nullptr) out.insert(std::string("station.") + s.json_also);
    }
    std::string group;  // the path of the entries of the group being read
    for (const MetarLine& line : METAR_LINES) {
        const std::string json = line.json == nullptr ? "" : line.json;
        switch (line.show) {
            case Show::Station: break;
            case Show::Time:
                for (const char* key : {".day", ".hour", ".minute"}) out.insert(json + key);
                break;
            case Show::Group: group = json + (line.json_array ? "[]" : ""); break;
            case Show::End: group.clear(); break;
            case Show::Joined: out.insert(json + "[]"); break;
            default: out.insert(group.empty() ? json : json.empty() ? group : group + "." + json); break;
        }
    }
    return out;
}

// ---- The text rebuilt from the JSON object ------------------------------------------------

float single(double value) { return static_cast<float>(value); }

// Degrees Fahrenheit cut toward zero, held within the range of int.
int whole_fahrenheit(double celsius) {
    const double f = c2f(single(celsius));
    if (f >= 2147483647.0) return 2147483647;
    if (f <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(f);
}

// The line of `line` for the JSON value v, in the unit mode `panel`, for
// entry number n of a group.
template <typename... Values>
void put(std::string& out, const MetarLine& line, const char* format, int n, Values... values) {
    if (line.numbered) {
        append_format(out, format, n, values...);
    } else {
        append_format(out, format, values...);
    }
}

void line_from_json(std::string& out, const MetarLine& line, const Json& v, bool panel, int n) {
    switch (line.show) {
        case Show::Text: put(out, line, line.text, n, v.GetString()); break;
        case Show::Char: put(out, line, line.text, n, v.GetString()[0]); break;
        case Show::Whole: put(out, line, line.text, n, v.GetInt() * line.json_divisor); break;
        case Show::Real:
        case Show::Inches: put(out, line, line.text, n, v.GetDouble()); break;
        case Show::True:
            if (v.GetBool()) out.append(line.text);
            break;
        case Show::WindSpeed:
        case Show::WindGust:
            ADD_FAILURE() << "a wind line is rebuilt by wind_line_from_json";
            break;
        case Show::Metres:
        case Show::Kilometres: {
            const float value = single(v.GetDouble());
            const float shown = !panel ? value : line.show == Show::Metres ? m2mi(value) : km2mi(value);
            put(out, line, line.text, n, static_cast<double>(shown));
            break;
        }
        case Show::WholeCelsius: put(out, line, line.text, n, panel ? whole_fahrenheit(v.GetInt()) : v.GetInt()); break;
        case Show::Celsius:
            if (panel) {
                put(out, line, line.panel, n, static_cast<double>(c2f(single(v.GetDouble()))));
            } else {
                put(out, line, line.text, n, v.GetDouble());
            }
            break;
        case Show::Hectopascals:
            if (panel) {
                put(out, line, line.panel, n, static_cast<double>(hpa2in(single(v.GetInt()))));
            } else {
                put(out, line, line.text, n, v.GetInt());
            }
            break;
        case Show::FeetAsMetres:
            if (panel) {
                put(out, line, line.panel, n, v.GetInt());
            } else {
                put(out, line, line.text, n, static_cast<double>(ft2m(single(v.GetInt()))));
            }
            break;
        case Show::Joined: {
            std::string joined;
            for (const auto& e : v.GetArray()) joined += e.GetString();
            put(out, line, line.text, n, joined.c_str());
            break;
        }
        default: ADD_FAILURE() << "no value line: " << line.text; break;
    }
}

// A wind speed or gust line: in panel units from the speed as the JSON
// object's wind gives it in its unit ("unit", "speed_mps", "gust_kmh"...).
void wind_line_from_json(std::string& out, const MetarLine& line, const Json& doc, const Json& knots, bool panel) {
    if (!panel) {
        append_format(out, line.text, knots.GetInt());
        return;
    }
    const Json* unit = member(doc, "wind.unit");
    const bool gust = line.show == Show::WindGust;
    double mph = static_cast<double>(kt2mi(single(knots.GetInt())));
    if (unit != nullptr && std::string_view(unit->GetString()) != "KT") {
        const bool mps = std::string_view(unit->GetString()) == "MPS";
        const char* key = mps ? (gust ? "wind.gust_mps" : "wind.speed_mps") : (gust ? "wind.gust_kmh" : "wind.speed_kmh");
        const Json* reported = member(doc, key);
        if (reported == nullptr) {
            ADD_FAILURE() << "no " << key;
            return;
        }
        mph = speed_mph(reported->GetInt(), mps ? SpeedUnit::MetresPerSecond : SpeedUnit::KilometresPerHour);
    }
    append_format(out, line.panel, mph);
}

// Whether the JSON object holds one of the members of the line's
// json_unless (its member then holds a value the text leaves out).
bool held_back(const Json& doc, const MetarLine& line) {
    if (line.json_unless == nullptr) return false;
    std::string_view paths = line.json_unless;
    while (!paths.empty()) {
        const std::size_t space = paths.find(' ');
        if (member(doc, paths.substr(0, space)) != nullptr) return true;
        paths = space == std::string_view::npos ? std::string_view() : paths.substr(space + 1);
    }
    return false;
}

// The station block from the JSON object's "station".  The position lines
// are taken from the printed text (`printed`): their directory texts are
// checked against the degrees of the JSON object instead.
void station_from_json(std::string& out, const Json& station, std::string_view printed) {
    if (!station.HasMember("name")) {
        append_format(out, STATION_NOT_FOUND_LINE.text, station["id"].GetString());
        return;
    }
    append_format(out, STATION_LINES[0].text, station["name"].GetString(), station["region"].GetString());
    append_format(out, STATION_LINES[1].text, station["id"].GetString());
    for (int i : {2, 3}) {
        const std::string_view label = metar_label(STATION_LINES[i].text);
        const std::size_t at = printed.find("\n" + std::string(label) + " ");
        if (at == std::string_view::npos) {
            ADD_FAILURE() << "no " << label << " line";
            continue;
        }
        std::string_view text_line = printed.substr(at + 1);
        text_line = text_line.substr(0, text_line.find('\n') + 1);
        const std::string_view value = text_line.substr(text_line.find(": ") + 2, text_line.size() - 1 - (text_line.find(": ") + 2));
        double degrees = 0.0;
        EXPECT_TRUE(position_degrees(value, degrees)) << value;
        const Json* json = member(station, STATION_LINES[i].json);
        if (json == nullptr) {
            ADD_FAILURE() << label << " printed, not in the JSON object";
        } else {
            EXPECT_EQ(degrees, json->GetDouble()) << label;
        }
        out.append(text_line);
    }
    append_format(out, STATION_LINES[4].text, station["elevation_ft"].GetDouble());
    EXPECT_EQ(std::round(station["elevation_m"].GetInt() / METRES_PER_FOOT * 1e6) / 1e6,
              station["elevation_ft"].GetDouble());
}

// The report's text after its header, rebuilt from the JSON object.
std::string text_from_json(const Json& doc, bool panel, std::string_view printed) {
    std::string out;
    const auto& lines = METAR_LINES;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const MetarLine& line = lines[i];
        if (line.show == Show::Station) {
            if (const Json* station = member(doc, "station")) station_from_json(out, *station, printed);
            continue;
        }
        if (line.show == Show::Time) {
            const Json* day = member(doc, "observed.day");
            const Json* hour = member(doc, "observed.hour");
            const Json* minute = member(doc, "observed.minute");
            if (day != nullptr && hour != nullptr && minute != nullptr) {
                append_format(out, line.text, day->GetInt(), hour->GetInt(), minute->GetInt());
            }
            continue;
        }
        if (line.show != Show::Group) {
            const Json* v = member(doc, line.json);
            if (v == nullptr || held_back(doc, line)) continue;
            if (line.show == Show::WindSpeed || line.show == Show::WindGust) {
                wind_line_from_json(out, line, doc, *v, panel);
            } else {
                line_from_json(out, line, *v, panel, 0);
            }
            continue;
        }
        const std::size_t end = group_end(lines, i);
        const Json* entries = member(doc, line.json);
        if (entries != nullptr) {
            std::vector<const Json*> each;
            if (line.json_array) {
                for (const auto& e : entries->GetArray()) each.push_back(&e);
            } else {
                each.push_back(entries);
            }
            for (std::size_t e = 0; e < each.size(); ++e) {
                for (std::size_t k = i + 1; k < end; ++k) {
                    const Json* v = *lines[k].json == '\0' ? each[e] : member(*each[e], lines[k].json);
                    if (v != nullptr) line_from_json(out, lines[k], *v, panel, static_cast<int>(e) + 1);
                }
                if (line.one_line) out.push_back('\n');
            }
        }
        i = end;
    }
    return out;
}

// A value of -0 that the text shows with its sign ("-0.0") and the JSON
// object as 0: the same value.
std::string without_signed_zeros(std::string text) {
    for (std::size_t at = text.find(": -0"); at != std::string::npos; at = text.find(": -0", at + 1)) {
        std::size_t end = at + 4;
        while (end < text.size() && (text[end] == '0' || text[end] == '.')) ++end;
        if (end == text.size() || text[end] == '\n') text.erase(at + 2, 1);
    }
    return text;
}

// The first line where two texts differ, for a failure message.
std::string first_difference(std::string_view printed, std::string_view rebuilt) {
    for (int n = 1;; ++n) {
        const std::string_view a = printed.substr(0, printed.find('\n'));
        const std::string_view b = rebuilt.substr(0, rebuilt.find('\n'));
        if (a != b || printed.empty() || rebuilt.empty()) {
            return "line " + std::to_string(n) + ": printed \"" + std::string(a) + "\", from the JSON object \"" +
                   std::string(b) + "\"";
        }
        printed.remove_prefix(std::min(printed.size(), a.size() + 1));
        rebuilt.remove_prefix(std::min(rebuilt.size(), b.size() + 1));
    }
}

// ---- What the JSON object gives otherwise than the text ---------------------------------

void rename_member(Json& object, const char* from, const char* to, Json::AllocatorType& a) {
    if (!object.IsObject() || !object.HasMember(from)) return;
    EXPECT_GE(object[from].GetDouble(), 100.0) << from << ": a remark visibility in metres is 100 or more";
    Json value(object[from], a);
    object.RemoveMember(from);
    object.AddMember(Json(to, a), value, a);
}

// The JSON object made to hold what the text shows, where it gives a value
// otherwise by design: each change is checked as it is undone.
void as_printed(rapidjson::Document& doc, const DecodedReport& r) {
    auto& a = doc.GetAllocator();
    // "M1/4SM" is a quarter of a mile, less than which the visibility is;
    // the text shows the field's 0.
    if (doc.HasMember("visibility") && doc["visibility"].HasMember("less_than") &&
        doc["visibility"].HasMember("distance_sm") && r.prevail_vsby_sm == 0.0f) {
        EXPECT_EQ(doc["visibility"]["distance_sm"].GetDouble(), 0.25);
        doc["visibility"]["distance_sm"].SetDouble(0.0);
    }
    // A "Q" group's tenths, which the text leaves out.
    if (r.altimeter_tenths_hpa != UNSET_SHORT && doc.HasMember("altimeter_hpa")) {
        EXPECT_EQ(doc["altimeter_hpa"].GetDouble(), r.altimeter_tenths_hpa / 10.0);
        doc["altimeter_hpa"].SetInt(r.altimeter_hpa);
    }
    // The altimeter setting in the unit not reported is converted.
    if (!is_set(r.altimeter_inhg_present) && doc.HasMember("altimeter_inhg")) {
        EXPECT_NEAR(doc["altimeter_inhg"].GetDouble(), r.altimeter_hpa / 33.8639, 0.0051);
        doc.RemoveMember("altimeter_inhg");
    }
    // A "Q" group after the "A" group gives the hectopascals as reported.
    if (!is_set(r.altimeter_hpa_present) && r.second_altimeter_hpa != UNSET_SHORT && doc.HasMember("altimeter_hpa")) {
        EXPECT_EQ(doc["altimeter_hpa"].GetDouble(), r.second_altimeter_hpa);
        doc.RemoveMember("altimeter_hpa");
    }
    if (!is_set(r.altimeter_hpa_present) && doc.HasMember("altimeter_hpa")) {
        EXPECT_NEAR(doc["altimeter_hpa"].GetDouble(), r.altimeter_inhg * 33.8639, 0.051);
        doc.RemoveMember("altimeter_hpa");
    }
    if (doc.HasMember("altimeter_hpa")) {
        EXPECT_EQ(doc["altimeter_hpa"].GetDouble(), r.altimeter_hpa);
        doc["altimeter_hpa"].SetInt(r.altimeter_hpa);
    }
    // An observation time out of range is left out.
    if (is_set(r.ob_date) && is_set(r.ob_hour) && is_set(r.ob_minute) &&
        !(r.ob_date >= 1 && r.ob_date <= 31 && r.ob_hour >= 0 && r.ob_hour <= 23 && r.ob_minute >= 0 &&
          r.ob_minute <= 59)) {
        if (doc.HasMember("observed")) doc.RemoveMember("observed");
        Json observed(rapidjson::kObjectType);
        observed.AddMember("day", r.ob_date, a).AddMember("hour", r.ob_hour, a).AddMember("minute", r.ob_minute, a);
        doc.AddMember("observed", observed, a);
    }
    // A cloud type alone stands after a layer's height.
    if (doc.HasMember("sky")) {
        auto layers = doc["sky"].GetArray();
        for (rapidjson::SizeType i = 0; i < layers.Size(); ++i) {
            const char* phenom = r.cloud[i].other_cld_phenom;
            if (!is_set(r.cloud[i].other_cld_phenom) || layers[i].HasMember("cloud_type")) continue;
            const std::string token = std::string("FEW000") + phenom;
            EXPECT_TRUE(std::strcmp(phenom, "///") == 0 || !cloud_layer_whole(token.c_str())) << phenom;
            layers[i].AddMember("cloud_type", Json(phenom, a), a);
        }
    }
    if (doc.HasMember("remarks")) {
        Json& rm = doc["remarks"];
        // The pressure tendency's change is signed by its code.
        if (rm.HasMember("pressure_tendency") && rm["pressure_tendency"].HasMember("change_hpa")) {
            Json& change = rm["pressure_tendency"]["change_hpa"];
            const int code = rm["pressure_tendency"].HasMember("character") ? rm["pressure_tendency"]["character"].GetInt() : -1;
            EXPECT_EQ(change.GetDouble() < 0, code >= 5 && code <= 8 && change.GetDouble() != 0) << code;
            change.SetDouble(std::fabs(change.GetDouble()));
        }
        rename_member(rm, "tower_visibility_m", "tower_visibility_sm", a);
        rename_member(rm, "surface_visibility_m", "surface_visibility_sm", a);
        for (const char* name : {"variable_visibility", "second_site_visibility", "sector_visibility"}) {
            if (!rm.HasMember(name)) continue;
            rename_member(rm[name], "min_m", "min_sm", a);
            rename_member(rm[name], "max_m", "max_sm", a);
            rename_member(rm[name], "distance_m", "distance_sm", a);
        }
    }
}

// ---- The check of one report ---------------------------------------------------------------

class FieldTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("EPHEMIX_STATIONS", EPHEMIX_TEST_DATA_DIR "/stations.txt", 1);
        known_ = new std::set<std::string, std::less<>>(table_paths());
    }
    static void TearDownTestSuite() {
        use_fahrenheit = 0;
        delete known_;
        known_ = nullptr;
    }

    // Both printers agree on record, decoded (or made) from `input`.
    static void check(std::string_view input, const DecodedReport& record) {
        std::string station;
        station_json(station, record.station_id, lookup_station_name(record.station_id));
        JsonBuffer buffer;
        metar_json(buffer, input, 0, record, station);
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(buffer.GetString(), buffer.GetSize());
        ASSERT_FALSE(doc.HasParseError()) << buffer.GetString();
        as_printed(doc, record);
        std::string path;
        std::vector<std::string> unknown;
        unknown_paths(doc, path, *known_, unknown);
        for (const std::string& p : unknown) ADD_FAILURE() << p << " is in the JSON object, not in the table: " << input;
        for (const int mode : {0, 1}) {
            use_fahrenheit = mode;
            std::string printed;
            sprint_metar(printed, record);
            ASSERT_EQ(printed.substr(0, std::strlen(HEADER)), HEADER);
            printed.erase(0, std::strlen(HEADER));
            const std::string want = without_signed_zeros(printed);
            const std::string got = without_signed_zeros(text_from_json(doc, mode == 1, printed));
            EXPECT_TRUE(got == want) << (mode == 0 ? "--metar " : "--metarwx ") << input << "\n"
                                     << first_difference(want, got);
        }
        use_fahrenheit = 0;
    }

    static void check_report(const std::string& input) {
        DecodedReport record;
        if (DcdMETAR(input.c_str(), record) != 0) return;
        check(input, record);
    }

    static std::set<std::string, std::less<>>* known_;
};
std::set<std::string, std::less<>>* FieldTable::known_ = nullptr;

// Every report of the corpus; in the sanitizer and 32-bit builds, whose
// outputs of the corpus are the native build's byte for byte
// (pinned_outputs), every tenth (EPHEMIX_CORPUS_STRIDE).
TEST_F(FieldTable, CorpusReports) {
    std::ifstream in(EPHEMIX_TEST_DATA_DIR "/metar/corpus.txt");
    ASSERT_TRUE(in) << "corpus not readable";
    int n = 0;
    for (std::string line; std::getline(in, line); ++n) {
        if (n % EPHEMIX_CORPUS_STRIDE != 0) continue;
        check_report(line);
        if (HasFailure()) {
            ADD_FAILURE() << "corpus line " << n + 1;
            return;
        }
    }
    EXPECT_GT(n, 40000);
}

TEST_F(FieldTable, BuiltInReports) {
    for (const char* const* text = string; *text != nullptr; ++text) {
        check_report(*text);
        if (HasFailure()) return;
    }
}

// Every field of the table set (every entry of every group), so that a line
// no report of the corpus holds is checked as well.
TEST_F(FieldTable, EveryFieldSet) {
    DecodedReport r{};
    auto* bytes = reinterpret_cast<char*>(&r);
    int k = 0;
    const auto fill = [&](const Field& f) {
        for (std::size_t e = 0; e < f.count; ++e) {
            char* at = bytes + f.offset + e * f.stride;
            ++k;
            switch (f.type) {
                case FieldType::Text: {
                    const std::string text = ("T" + std::to_string(k)).substr(0, f.size - 1);
                    std::memcpy(at, text.c_str(), text.size() + 1);
                    break;
                }
                case FieldType::Char: *at = static_cast<char>('A' + k % 26); break;
                case FieldType::Int: {
                    const int v = k * 10;  // a JSON member may hold a tenth of it
                    std::memcpy(at, &v, sizeof v);
                    break;
                }
                case FieldType::Float: {
                    const float v = static_cast<float>(k) + 0.5f;  // shown alike to any decimals
                    std::memcpy(at, &v, sizeof v);
                    break;
                }
                case FieldType::Double: {
                    const double v = 29.92;
                    std::memcpy(at, &v, sizeof v);
                    break;
                }
                case FieldType::OnOff: {
                    const Flag v = 1;
                    std::memcpy(at, &v, sizeof v);
                    break;
                }
                case FieldType::None: break;
            }
        }
    };
    for (const MetarLine& line : METAR_LINES) {
        fill(line.field);
        fill(line.presence);
    }
    set_text(r.station_id, "KLAX");
    r.ob_date = 12;
    r.ob_hour = 18;
    r.ob_minute = 53;
    check("every field", r);
}

// ---- The manual's list of labels ------------------------------------------------------

// The label of a format of the table: before its colon, or for a piece of a
// one-line group (" BEG_hh = %d") before its "="; a layer's number
// ("cloud%dt") is written N, as the manual writes it ("cloudNt").
std::string label_of(const char* format) {
    std::string label(std::strchr(format, ':') != nullptr ? metar_label(format) : std::string_view(format));
    if (const std::size_t equals = label.find('='); equals != std::string::npos) label.erase(equals);
    label.erase(0, label.find_first_not_of(' '));
    label.erase(label.find_last_not_of(' ') + 1);
    if (const std::size_t number = label.find("%d"); number != std::string::npos) label.replace(number, 2, "N");
    return label;
}

// Every label the printers' table can print, in both unit modes.
std::set<std::string> table_labels() {
    std::set<std::string> labels;
    for (const MetarLine& line : METAR_LINES) {
        if (line.text != nullptr) labels.insert(label_of(line.text));
        if (line.panel != nullptr) labels.insert(label_of(line.panel));
    }
    for (const StationLine& line : STATION_LINES) labels.insert(label_of(line.text));
    labels.insert(label_of(STATION_NOT_FOUND_LINE.text));
    return labels;
}

// The arguments of a roff macro line: words, or quoted strings.
std::vector<std::string> roff_arguments(std::string_view args) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < args.size()) {
        if (args[i] == ' ') {
            ++i;
        } else if (args[i] == '"') {
            const std::size_t end = args.find('"', i + 1);
            out.emplace_back(args.substr(i + 1, end - i - 1));
            i = end == std::string_view::npos ? args.size() : end + 1;
        } else {
            const std::size_t end = std::min(args.find(' ', i), args.size());
            out.emplace_back(args.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

std::string roff_unescape(std::string text) {
    for (const auto& [escape, character] : {std::pair<std::string, std::string>{"\\-", "-"}, {"\\(aq", "'"}}) {
        for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at)) {
            text.replace(at, escape.size(), character);
        }
    }
    return text;
}

// The labels of the manual page's list (METAR REPORT, Labels): between its
// two marking comments, the line after each .TP or .TQ, a ".B label" or a
// ".BI" whose arguments run together ("cloud N t").
std::set<std::string> manual_labels() {
    std::ifstream in(EPHEMIX_TEST_DATA_DIR "/../man/ephemix.1.in");
    EXPECT_TRUE(in) << "man/ephemix.1.in";
    std::set<std::string> labels;
    bool in_list = false;
    bool heading = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(".\\\" labels: begin")) {
            in_list = true;
        } else if (line.starts_with(".\\\" labels: end")) {
            in_list = false;
        } else if (in_list && (line == ".TP" || line == ".TQ")) {
            heading = true;
        } else if (heading) {
            heading = false;
            const bool joined = line.starts_with(".BI ");
            if (!joined && !line.starts_with(".B ")) {
                ADD_FAILURE() << "a heading of the labels that is not .B or .BI: " << line;
                continue;
            }
            std::string label;
            for (const std::string& argument : roff_arguments(std::string_view(line).substr(joined ? 4 : 3))) {
                if (!label.empty() && !joined) label += ' ';
                label += argument;
            }
            EXPECT_TRUE(labels.insert(roff_unescape(label)).second) << "listed twice: " << label;
        }
    }
    EXPECT_FALSE(in_list) << "the labels' list does not end";
    return labels;
}

// The manual lists every label the decoded report can print, and no other.
TEST(ManualPage, ListsEveryLabelOfTheTable) {
    const std::set<std::string> table = table_labels();
    const std::set<std::string> manual = manual_labels();
    EXPECT_GT(table.size(), 130u);
    for (const std::string& label : table) EXPECT_TRUE(manual.contains(label)) << "not in the manual: " << label;
    for (const std::string& label : manual) EXPECT_TRUE(table.contains(label)) << "not a label of the table: " << label;
}

}  // namespace
