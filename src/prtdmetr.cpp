/*
 * Turns a DecodedReport into labelled text lines, driven by the METAR_LINES table. STEPS lists, in
 * table order, each line outside a group and each group's start, and print_lines expands one
 * print_step per step at compile time. A step prints the station block, the observation time, one
 * line, or a group. A group repeats its member lines once per entry through print_line. print_line
 * reads its field by byte offset and stride, skips it when not reported, and in panel mode
 * (use_fahrenheit == 1) switches to the line's panel format with values converted to miles, miles
 * per hour, degrees Fahrenheit or inches. prtDMETR appends a header and the lines; sprint_metar
 * clears the text first.
 */
#include "prtdmetr.hpp"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "common.hpp"
#include "metar_fields.hpp"
#include "station_output.hpp"

namespace {

// Panel mode holds only when use_fahrenheit is exactly 1. It selects each line's panel format and
// the conversions below.
bool panel_mode() { return use_fahrenheit == 1; }

// ---- A field of the record, where the table says it lies ----------------------------

const char* field_at(const DecodedReport& r, const Field& f, std::size_t entry) {
    // Entry k of a repeated field lies k * stride bytes past the field's offset in the record, so
    // entry 2 is at offset + 2 * stride. Entry 0 is the field itself.
    return reinterpret_cast<const char*>(&r) + f.offset + entry * f.stride;
}
template <typename T>
T field_value(const DecodedReport& r, const Field& f, std::size_t entry) {
    T value;
    // memcpy reads the bytes as T whatever their alignment in the record.
    std::memcpy(&value, field_at(r, f, entry), sizeof value);
    return value;
}
// Reported, by the field's type (a double has no "not reported" value).
bool field_set(const DecodedReport& r, const Field& f, std::size_t entry) {
    switch (f.type) {
        case FieldType::Text: return field_at(r, f, entry)[0] != '\0';
        case FieldType::Char: return is_set(field_value<char>(r, f, entry));
        case FieldType::Int: return is_set(field_value<int>(r, f, entry));
        case FieldType::Float: return is_set(field_value<float>(r, f, entry));
        case FieldType::OnOff: return is_set(field_value<Flag>(r, f, entry));
        // Types with no test here, such as double, always count as reported.
        default: return true;
    }
}

// Degrees Fahrenheit cut toward zero.  Absurd temperatures (beyond the int
// range once converted) saturate instead of overflowing the conversion.
int whole_fahrenheit(int celsius) {
    const double f = c2f(static_cast<float>(celsius));
    if (f >= 2147483647.0) return 2147483647;
    // Spelled as -2147483647 - 1 so that the smallest int is formed without an out-of-range
    // literal.
    if (f <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(f);
}

// The line's format with its values; a numbered line (a cloud layer) takes
// its number first.
template <bool Numbered, typename... Values>
void put(std::string& out, const char* format, int number, Values... values) {
    // if constexpr leaves the number out of the argument list for unnumbered formats, so their
    // format sees only the field's values.
    if constexpr (Numbered) {
        append_format(out, format, number, values...);
    } else {
        append_format(out, format, values...);
    }
}

// ---- The lines of the table ------------------------------------------------------------

// Line I of METAR_LINES for entry `entry` of its group (0 outside groups),
// when its field is reported.
template <std::size_t I>
void print_line(std::string& out, const DecodedReport& r, std::size_t entry) {
    static constexpr MetarLine line = METAR_LINES[I];
    constexpr bool numbered = line.numbered;
    constexpr Field f = line.field;
    // A line whose presence field is an OnOff flag prints only when that flag (entry 0) is set,
    // and its own field is not tested. Other lines test their own field at this entry.
    if constexpr (line.presence.type == FieldType::OnOff) {
        if (!is_set(field_value<Flag>(r, line.presence, 0))) return;
    } else {
        if (!field_set(r, f, entry)) return;
    }
    // Numbered lines count from 1: entry 0 prints as layer 1.
    const int n = static_cast<int>(entry) + 1;
    const bool panel = panel_mode();
    if constexpr (line.show == Show::Text) {
        put<numbered>(out, line.text, n, field_at(r, f, entry));
    } else if constexpr (line.show == Show::Char) {
        put<numbered>(out, line.text, n, field_value<char>(r, f, entry));
    } else if constexpr (line.show == Show::Whole) {
        put<numbered>(out, line.text, n, field_value<int>(r, f, entry));
    } else if constexpr (line.show == Show::Real) {
        put<numbered>(out, line.text, n, static_cast<double>(field_value<float>(r, f, entry)));
    } else if constexpr (line.show == Show::True) {
        out.append(line.text);
    } else if constexpr (line.show == Show::WindSpeed || line.show == Show::WindGust) {
        const int knots = field_value<int>(r, f, entry);
        if (panel) {
            const Wind& wind = r.conditions.wind;
            const std::int16_t reported = line.show == Show::WindSpeed ? wind.speed : wind.gust;
            // In panel mode, a speed reported in m/s or km/h is converted from the reported number
            // with speed_mph. Knots, or an unset reported value, fall back to converting the knots
            // field with kt2mi. The speed and gust read here are always the record's main wind.
            const bool other_unit = wind.unit == SpeedUnit::MetresPerSecond || wind.unit == SpeedUnit::KilometresPerHour;
            put<numbered>(out, line.panel, n,
                          other_unit && reported != UNSET_SHORT ? speed_mph(reported, wind.unit)
                                                                : static_cast<double>(kt2mi(static_cast<float>(knots))));
        } else {
            put<numbered>(out, line.text, n, knots);
        }
    } else if constexpr (line.show == Show::Metres || line.show == Show::Kilometres) {
        const float value = field_value<float>(r, f, entry);
        // Only panel mode converts: Metres lines through m2mi and Kilometres lines through km2mi.
        // Otherwise the stored value is printed as it is.
        const float shown = !panel ? value : line.show == Show::Metres ? m2mi(value) : km2mi(value);
        put<numbered>(out, line.text, n, static_cast<double>(shown));
    } else if constexpr (line.show == Show::WholeCelsius) {
        const int celsius = field_value<int>(r, f, entry);
        put<numbered>(out, line.text, n, panel ? whole_fahrenheit(celsius) : celsius);
    } else if constexpr (line.show == Show::Celsius) {
        const float celsius = field_value<float>(r, f, entry);
        if (panel) {
            put<numbered>(out, line.panel, n, static_cast<double>(c2f(celsius)));
        } else {
            put<numbered>(out, line.text, n, static_cast<double>(celsius));
        }
    } else if constexpr (line.show == Show::Hectopascals) {
        const int hpa = field_value<int>(r, f, entry);
        if (panel) {
            put<numbered>(out, line.panel, n, static_cast<double>(hpa2in(static_cast<float>(hpa))));
        } else {
            put<numbered>(out, line.text, n, hpa);
        }
    } else if constexpr (line.show == Show::Inches) {
        // Inches lines print the stored double the same way in both modes.
        put<numbered>(out, line.text, n, field_value<double>(r, f, entry));
    } else if constexpr (line.show == Show::FeetAsMetres) {
        const int feet = field_value<int>(r, f, entry);
        if (panel) {
            // The field is kept in feet, so panel mode prints the whole feet with the panel
            // format. The other mode prints them converted to metres.
            put<numbered>(out, line.panel, n, feet);
        } else {
            put<numbered>(out, line.text, n, static_cast<double>(ft2m(static_cast<float>(feet))));
        }
    } else if constexpr (line.show == Show::Joined) {
        // The entries up to the first empty one, run together, where the
        // format has its "%s".
        static constexpr std::string_view format = line.text;
        // The split point is found at compile time. The format's text before and after "%s"
        // surrounds the entries, so entries "RA" and "SN" under "%s" print as "RASN".
        constexpr std::size_t at = format.find("%s");
        out.append(format.substr(0, at));
        for (std::size_t e = 0; e < f.count && field_set(r, f, e); ++e) out.append(field_at(r, f, e));
        out.append(format.substr(at + 2));
    } else {
        // This branch is only instantiated for a Show value that no branch above handles, and its
        // condition is then false. Such a table entry therefore stops compilation instead of
        // printing nothing.
        static_assert(line.show == Show::Text, "a way of showing a field that print_line lacks");
    }
}

void station_block(std::string& out, const DecodedReport& r) {
    // A record without a station identifier prints no station block.
    if (!is_set(r.station_id)) return;
    append_station_block(out, r.station_id);
}

// The lines of group G for one entry.
template <std::size_t G, std::size_t... K>
void print_entry(std::string& out, const DecodedReport& r, std::size_t entry, std::index_sequence<K...>) {
    (print_line<G + 1 + K>(out, r, entry), ...);
}

template <std::size_t G>
void print_group(std::string& out, const DecodedReport& r) {
    static constexpr MetarLine group = METAR_LINES[G];
    constexpr std::size_t end = group_end(METAR_LINES, G);
    constexpr Field first = METAR_LINES[G + 1].field;
    // The entry count comes from the field of the group's first line. UntilEmpty groups stop at
    // the first entry whose first field is not reported. Other groups visit every entry and leave
    // the reporting test to each line.
    for (std::size_t entry = 0; entry < first.count; ++entry) {
        if constexpr (group.entries == Entries::UntilEmpty) {
            if (!field_set(r, first, entry)) break;
        }
        // The index sequence makes one print_line per member line after the group's own entry,
        // from G + 1 up to end - 1.
        print_entry<G>(out, r, entry, std::make_index_sequence<end - G - 1>{});
        // one_line groups end each entry with a newline of their own.
        if constexpr (group.one_line) out.push_back('\n');
    }
}

template <std::size_t I>
void print_step(std::string& out, const DecodedReport& r) {
    static constexpr MetarLine line = METAR_LINES[I];
    if constexpr (line.show == Show::Group) {
        print_group<I>(out, r);
    } else if constexpr (line.show == Show::Station) {
        station_block(out, r);
    } else if constexpr (line.show == Show::Time) {
        // The time line is printed only when day, hour and minute are all set.
        if (is_set(r.ob_date) && is_set(r.ob_hour) && is_set(r.ob_minute)) {
            append_format(out, line.text, r.ob_date, r.ob_hour, r.ob_minute);
        }
    } else {
        print_line<I>(out, r, 0);
    }
}

// The lines outside groups and the starts of groups, in table order: the
// steps of the report.
constexpr std::size_t step_count() {
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(METAR_LINES); ++i, ++n) {
        // A group counts as one step, so the walk jumps over its member lines.
        if (METAR_LINES[i].show == Show::Group) i = group_end(METAR_LINES, i);
    }
    return n;
}
// The steps are built at compile time by the same walk as step_count, so the array's size and
// contents agree.
constexpr auto STEPS = [] {
    std::array<std::size_t, step_count()> steps{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(METAR_LINES); ++i) {
        steps[n++] = i;
        if (METAR_LINES[i].show == Show::Group) i = group_end(METAR_LINES, i);
    }
    return steps;
}();

// Every line of the table in order, each printed where its field is
// reported: the code for each is made when the program is compiled, so the
// table costs nothing against writing the lines out one by one.
template <std::size_t... K>
void print_lines(std::string& out, const DecodedReport& r, std::index_sequence<K...>) {
    (print_step<STEPS[K]>(out, r), ...);
}

}  // namespace


void sprint_metar(std::string& text, const DecodedReport& record) {
    // sprint_metar clears first, whereas prtDMETR only appends after whatever text already holds.
    text.clear();
    prtDMETR(text, record);
}

void prtDMETR(std::string& text, const DecodedReport& record) {
    text.append("#******************************************#\n"
                "#    DECODED METAR REPORT                  #\n"
                "#******************************************#\n");
    // One print_step is expanded for each entry of STEPS, in order.
    print_lines(text, record, std::make_index_sequence<STEPS.size()>{});
}
