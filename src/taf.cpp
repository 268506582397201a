#include "taf.hpp"

#include <cstring>
#include <optional>
#include <string>

#include "common.hpp"
#include "stspack2.hpp"
#include "value_ranges.hpp"

namespace {

// A period as made (copied rather than built in place: g++ 12 fails on the
// assignment of a temporary of this aggregate).
const TafPeriod EMPTY_PERIOD{};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

// The n characters at t are digits.
bool digits_at(std::string_view t, std::size_t at, std::size_t n) {
    if (t.size() < at + n) return false;
    for (std::size_t i = at; i < at + n; ++i)
        if (!is_digit(t[i])) return false;
    return true;
}
int number_at(std::string_view t, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (t[i] - '0');
    return v;
}

TafTime day_hour_minute(int day, int hour, int minute) {
    TafTime t;
    t.day = static_cast<std::int8_t>(day);
    t.hour = static_cast<std::int8_t>(hour);
    t.minute = static_cast<std::int8_t>(minute);
    return t;
}

// "ddhh/ddhh" (a validity or a change group's period).
bool day_hour_range(std::string_view t, TafTime& from, TafTime& to) {
    if (t.size() != 9 || t[4] != '/' || !digits_at(t, 0, 4) || !digits_at(t, 5, 4)) return false;
    const int d1 = number_at(t, 0, 2), h1 = number_at(t, 2, 2);
    const int d2 = number_at(t, 5, 2), h2 = number_at(t, 7, 2);
    if (d1 < 1 || d1 > 31 || d2 < 1 || d2 > 31 || h1 > 24 || h2 > 24) return false;
    from = day_hour_minute(d1, h1, 0);
    to = day_hour_minute(d2, h2, 0);
    return true;
}

// "ddhhmmZ" (or "ddhhmm", when a validity follows).
bool issue_time(std::string_view t, bool z_optional, TafTime& at) {
    if (!(t.size() == 7 && t[6] == 'Z') && !(z_optional && t.size() == 6)) return false;
    if (!digits_at(t, 0, 6)) return false;
    const int d = number_at(t, 0, 2), h = number_at(t, 2, 2), m = number_at(t, 4, 2);
    if (d < 1 || d > 31 || h > 23 || m > 59) return false;
    at = day_hour_minute(d, h, m);
    return true;
}

// "FMddhhmm", "FMddhhmmZ", "FMdd,hhmm" (as some write it).
bool from_time(std::string_view t, TafTime& at) {
    if (!t.starts_with("FM")) return false;
    int d = 0, h = 0, m = 0;
    if ((t.size() == 8 || (t.size() == 9 && t[8] == 'Z')) && digits_at(t, 2, 6)) {
        d = number_at(t, 2, 2), h = number_at(t, 4, 2), m = number_at(t, 6, 2);
    } else if (t.size() == 9 && digits_at(t, 2, 2) && t[4] == ',' && digits_at(t, 5, 4)) {
        d = number_at(t, 2, 2), h = number_at(t, 5, 2), m = number_at(t, 7, 2);
    } else {
        return false;
    }
    if (d < 1 || d > 31 || h > 24 || m > 59 || (h == 24 && m != 0)) return false;
    at = day_hour_minute(d, h, m);
    return true;
}

// "TX24/0418Z", "TXM10/0106Z", "TN20/0410Z", "T15/1221Z", "TX32/0619".
bool temperature_group(std::string_view t, TafTemperature& out) {
    if (!t.starts_with("T")) return false;
    std::size_t at = 1;
    TafTemperatureKind kind = TafTemperatureKind::Plain;
    if (t.size() > 1 && (t[1] == 'X' || t[1] == 'N')) {
        kind = t[1] == 'X' ? TafTemperatureKind::Maximum : TafTemperatureKind::Minimum;
        at = 2;
    }
    bool minus = false;
    if (at < t.size() && t[at] == 'M') {
        minus = true;
        ++at;
    }
    if (!digits_at(t, at, 2) || t.size() < at + 7 || t[at + 2] != '/' || !digits_at(t, at + 3, 4)) return false;
    const std::size_t end = at + 7;
    if (!(t.size() == end || (t.size() == end + 1 && t[end] == 'Z'))) return false;
    const int c = number_at(t, at, 2);
    const int d = number_at(t, at + 3, 2), h = number_at(t, at + 5, 2);
    if (d < 1 || d > 31 || h > 24) return false;
    out.kind = kind;
    out.celsius = static_cast<std::int8_t>(minus ? -c : c);
    out.at = day_hour_minute(d, h, 0);
    return true;
}

// A wind whose direction, speed and gust are within the plausible ranges
// (value_ranges): "93010KT" or "38015KT" is no wind.
bool wind_plausible(const Wind& w) {
    if (!w.reported()) return true;
    const char* unit = w.unit == SpeedUnit::Knots             ? "KT"
                       : w.unit == SpeedUnit::MetresPerSecond ? "MPS"
                                                              : "KMH";
    if (w.direction_deg != UNSET_SHORT && !value_ranges::in_range(w.direction_deg, value_ranges::WIND_DIRECTION_DEG)) {
        return false;
    }
    if (w.speed != UNSET_SHORT && !value_ranges::wind_speed_in_range(w.speed, unit)) return false;
    return w.gust == UNSET_SHORT || value_ranges::wind_speed_in_range(w.gust, unit);
}

// "WShhh/dddffKT".
bool forecast_wind_shear(std::string_view t, ForecastWindShear& out) {
    if (t.size() < 10 || !t.starts_with("WS") || !digits_at(t, 2, 3) || t[5] != '/') return false;
    const std::string wind_text(t.substr(6));
    Wind w;
    if (!wind_group(wind_text.c_str(), w) || w.direction_deg == UNSET_SHORT || !wind_plausible(w)) return false;
    out.height_hft = static_cast<std::int16_t>(number_at(t, 2, 3));
    out.wind = w;
    return true;
}

// "QNHnnnnINS": the lowest altimeter setting, inches of mercury in hundredths.
bool qnh_inches(std::string_view t, std::int16_t& hundredths) {
    if (t.size() != 10 || !t.starts_with("QNH") || !digits_at(t, 3, 4) || t.substr(7) != "INS") return false;
    hundredths = static_cast<std::int16_t>(number_at(t, 3, 4));
    return true;
}

// "6IhhhT" (icing) and "5BhhhT" (turbulence).
bool layer_hazard(std::string_view t, LayerHazard& out) {
    if (t.size() != 6 || !digits_at(t, 0, 6) || (t[0] != '5' && t[0] != '6')) return false;
    out.turbulence = t[0] == '5' ? 1 : 0;
    out.code = static_cast<std::uint8_t>(t[1] - '0');
    out.base_hft = static_cast<std::int16_t>(number_at(t, 2, 3));
    out.thickness_kft = static_cast<std::uint8_t>(t[5] - '0');
    out.present = 1;
    return true;
}

// Weather written as alternatives, "HZ/BR", "-TSRA/RA": each group is
// added.
bool weather_alternatives(std::string_view t, Conditions& c) {
    const std::size_t slash = t.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= t.size() || t.size() > 31) return false;
    char first[32];
    char second[32];
    std::memcpy(first, t.data(), slash);
    first[slash] = '\0';
    std::memcpy(second, t.data() + slash + 1, t.size() - slash - 1);
    second[t.size() - slash - 1] = '\0';
    WeatherGroup a;
    WeatherGroup b;
    if (!weather_group(first, a) || !weather_group(second, b)) return false;
    if (c.weather_count + 2 > Conditions::MAX_WEATHER) return false;
    if (a.count == 1 && a.phenomena[0][0] == '/') return false;
    c.add_weather(a);
    c.add_weather(b);
    return true;
}

// "FNnnnnn", "FSnnnnn".
bool forecaster_serial(std::string_view t) {
    return t.size() == 7 && t[0] == 'F' && (t[1] == 'N' || t[1] == 'S') && digits_at(t, 2, 5);
}

// "PROB30", "PROB40" (and any PROBnn), and "PROB030" with a leading zero,
// into percent.
bool probability(std::string_view t, int& percent) {
    if (!t.starts_with("PROB")) return false;
    if (t.size() == 6 && digits_at(t, 4, 2)) {
        percent = number_at(t, 4, 2);
        return true;
    }
    if (t.size() == 7 && t[4] == '0' && digits_at(t, 5, 2)) {
        percent = number_at(t, 5, 2);
        return true;
    }
    return false;
}

// Weather written in two tokens or with two descriptors, where the meaning
// is plain: "VC TS", "VC SH", "VC RA", "VC -RA" (the vicinity apart from
// its phenomenon) give one group, "VCTS", "-VCRA"; "TSSHRA", "-TSSHRA", "TSSH" (a
// thunderstorm with showers) give two, "TS" and "SHRA" (the intensity goes
// with the showers' precipitation).  `used` is set to the tokens taken.
bool split_weather(const char* const* tok, Conditions& c, int& used) {
    const std::string_view t(tok[0]);
    char text[32];
    if (t == "VC") {
        if (tok[1] == nullptr) return false;
        const std::string_view next(tok[1]);
        if (next.empty() || next.size() > 20) return false;
        // "VC -RA": the intensity is written before the VC ("-VCRA").
        const std::size_t sign = next[0] == '-' || next[0] == '+' ? 1 : 0;
        text[0] = next[0];
        std::memcpy(text + sign, "VC", 2);
        std::memcpy(text + sign + 2, next.data() + sign, next.size() - sign);
        text[2 + next.size()] = '\0';
        WeatherGroup g;
        if (!weather_group(text, g)) return false;
        if (!c.add_weather(g)) return false;
        used = 2;
        return true;
    }
    const std::size_t sign = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (t.size() > 20 || t.substr(sign, 4) != "TSSH") return false;
    // The showers' group: the intensity, then "SH" and what follows.
    std::size_t n = 0;
    if (sign != 0) text[n++] = t[0];
    const std::string_view rest = t.substr(sign + 2);
    std::memcpy(text + n, rest.data(), rest.size());
    text[n + rest.size()] = '\0';
    WeatherGroup thunder;
    WeatherGroup showers;
    if (!weather_group("TS", thunder) || !weather_group(text, showers)) return false;
    if (c.weather_count + 2 > Conditions::MAX_WEATHER) return false;
    c.add_weather(thunder);
    c.add_weather(showers);
    used = 1;
    return true;
}

bool station_identifier(std::string_view t) {
    if (t.size() != 4 || !is_upper(t[0])) return false;
    for (char c : t.substr(1))
        if (!is_upper(c) && !is_digit(c)) return false;
    return true;
}

// The words that begin a closing note kept as text (outside "RMK"): "AMD
// NOT SKED", "AMD LTD TO ...", "LAST NO AMDS AFT ...", "NXT FCST BY ...",
// "FCST BASED ON AUTO OBS", "AUTOMATED SENSOR METWATCH ...", "FOR MIL USE
// ONLY".
bool closing_note(const char* const* tok) {
    const std::string_view t(tok[0]);
    const std::string_view next = tok[1] != nullptr ? std::string_view(tok[1]) : std::string_view();
    if (t == "AMD") return next == "NOT" || next == "LTD";
    if (t == "LAST") return next == "NO";
    if (t == "NXT") return next == "FCST";
    if (t == "FCST") return next == "BASED" || next == "BY";
    if (t == "AUTOMATED") return next == "SENSOR";
    if (t == "FOR") return next == "MIL";  // "FOR MIL USE ONLY"
    // "BY ETGL": the office that issued it (German military aerodromes).
    if (t == "BY") return station_identifier(next);
    // Pacific forecasts end with temperatures and pressures of the coming
    // hours: "T 30 28 26 24 Q 1006 1008 1009 1007".
    if (t == "T") return next.size() == 2 && digits_at(next, 0, 2);
    if (t == "Q") return next.size() == 4 && digits_at(next, 0, 4);
    return false;
}

// The first instant at day/hour/minute from the day of `anchor` on, within
// a week (a forecast's times lie within a few days of its issue); none when
// no day of that week has that day of the month ("31" in a month of 30).
void resolve_near(TafTime& t, std::int64_t anchor) {
    if (!t.given()) return;
    const int minute = t.minute < 0 ? 0 : t.minute;
    if (t.day < 1 || t.day > 31 || t.hour > 24 || (t.hour == 24 && minute != 0) || minute > 59) return;
    const std::int64_t first_day = floor_div(anchor, SECONDS_PER_DAY_INT);
    for (std::int64_t d = first_day; d < first_day + 7; ++d) {
        std::int64_t year = 0;
        int month = 0;
        int day = 0;
        civil_from_days(d, year, month, day);
        if (day != t.day) continue;
        t.instant = d * SECONDS_PER_DAY_INT + t.hour * 3600 + minute * 60;
        t.resolved = 1;
        return;
    }
}

// Tokens of the text as NUL-ended strings, kept in one buffer reused from
// one report to the next.
struct Tokens {
    static constexpr int CAPACITY = 1024;
    std::string text;
    char* token[CAPACITY + 1] = {};
    std::uint32_t offset[CAPACITY] = {};
    int count = 0;
    std::uint32_t beyond = 0;  // tokens after the capacity

    void split(std::string_view input) {
        text.assign(input.data(), input.size());
        count = 0;
        beyond = 0;
        char* p = text.data();
        const std::size_t n = text.size();
        std::size_t i = 0;
        while (i < n) {
            while (i < n && (p[i] == '\0' || ascii_isspace(static_cast<unsigned char>(p[i])))) p[i++] = '\0';
            if (i >= n) break;
            if (count < CAPACITY) {
                token[count] = p + i;
                offset[count] = static_cast<std::uint32_t>(i);
                ++count;
            } else {
                ++beyond;
            }
            while (i < n && p[i] != '\0' && !ascii_isspace(static_cast<unsigned char>(p[i]))) ++i;
        }
        token[count] = nullptr;
    }
};

class Decoder {
public:
    Decoder(const Tokens& tokens, TafReport& report) : tk_(tokens), r_(report) {}

    bool run(const ReportReference& ref) {
        int i = 0;
        header_words(i);
        if (i >= tk_.count || !station_identifier(tk_.token[i])) {
            for (int k = 0; k < tk_.count; ++k) unparsed(k);
            r_.unparsed.more += tk_.beyond;
            return false;
        }
        std::memcpy(r_.station, tk_.token[i], 4);
        ++i;
        header_words(i);
        if (i < tk_.count) {
            const bool validity_next = i + 1 < tk_.count && day_hour_range(tk_.token[i + 1], r_.valid_from, r_.valid_to);
            if (issue_time(tk_.token[i], validity_next, r_.issued)) ++i;
        }
        if (i < tk_.count && day_hour_range(tk_.token[i], r_.valid_from, r_.valid_to)) ++i;
        r_.period_count = 1;
        body(i);
        r_.unparsed.more += tk_.beyond;
        resolve(ref);
        return true;
    }

private:
    // "TAF", "AMD", "COR" before or after the station.
    void header_words(int& i) {
        for (; i < tk_.count; ++i) {
            const std::string_view t(tk_.token[i]);
            if (t == "TAF") {
                r_.taf_word = 1;
            } else if (t == "AMD") {
                r_.amended = 1;
            } else if (t == "COR") {
                r_.corrected = 1;
            } else {
                return;
            }
        }
    }

    void unparsed(int k) {
        r_.unparsed.add(tk_.offset[k], static_cast<std::uint32_t>(std::strlen(tk_.token[k])));
    }

    TafPeriod* open_period(TafPeriodKind kind) {
        if (r_.period_count >= TafReport::MAX_PERIODS) {
            full_ = true;
            r_.periods_full = 1;
            return nullptr;
        }
        TafPeriod& p = r_.periods[r_.period_count++];
        p = EMPTY_PERIOD;
        p.kind = kind;
        return &p;
    }

    // A change group's period after its indicator at token i, when there is
    // one ("BECMG 0112/0114"); the tokens taken.
    int period_after(int i, TafPeriod& p) {
        if (i < tk_.count && day_hour_range(tk_.token[i], p.from, p.to)) return 1;
        return 0;
    }

    // A change indicator at i: a new period; the tokens taken (0: none).
    int change_group(int i) {
        const std::string_view t(tk_.token[i]);
        TafTime at;
        int from_used = 0;
        if (from_time(t, at)) {
            from_used = 1;
        } else if (t == "FM" && i + 1 < tk_.count) {
            // "FM 140900": the time apart.
            const std::string joined = "FM" + std::string(tk_.token[i + 1]);
            if (from_time(joined, at)) from_used = 2;
        }
        if (from_used > 0) {
            TafPeriod* p = open_period(TafPeriodKind::From);
            if (p == nullptr) return 0;
            p->from = at;
            return from_used;
        }
        TafPeriodKind kind = TafPeriodKind::Base;
        std::string_view rest;  // a period written onto the indicator ("BECMG0112/0114")
        if (t == "BECMG" || (t.size() == 14 && t.starts_with("BECMG"))) kind = TafPeriodKind::Becoming;
        if (t == "TEMPO" || (t.size() == 14 && t.starts_with("TEMPO"))) kind = TafPeriodKind::Temporary;
        if (t == "INTER" || (t.size() == 14 && t.starts_with("INTER"))) kind = TafPeriodKind::Intermittent;
        if (kind != TafPeriodKind::Base) {
            if (t.size() == 14) {
                TafTime from, to;
                rest = t.substr(5);
                if (!day_hour_range(rest, from, to)) return 0;
            }
            TafPeriod* p = open_period(kind);
            if (p == nullptr) return 0;
            if (!rest.empty()) {
                day_hour_range(rest, p->from, p->to);
                return 1;
            }
            return 1 + period_after(i + 1, *p);
        }
        int percent = 0;
        int used = 1;
        if (!probability(t, percent)) {
            // "PROB 30": the number apart.
            if (t != "PROB" || i + 1 >= tk_.count) return 0;
            const std::string_view n(tk_.token[i + 1]);
            if (n.size() != 2 || !digits_at(n, 0, 2)) return 0;
            percent = number_at(n, 0, 2);
            used = 2;
        }
        if (percent < 1 || percent > 99) return 0;
        TafPeriod* p = open_period(TafPeriodKind::Probable);
        if (p == nullptr) return 0;
        p->probability = static_cast<std::uint8_t>(percent);
        if (i + used < tk_.count && std::strcmp(tk_.token[i + used], "TEMPO") == 0) {
            p->tempo = 1;
            ++used;
        } else if (i + used < tk_.count && std::strcmp(tk_.token[i + used], "INTER") == 0) {
            p->inter = 1;
            ++used;
        }
        return used + period_after(i + used, *p);
    }

    void body(int i) {
        TafPeriod* current = &r_.periods[0];
        while (i < tk_.count) {
            const std::string_view t(tk_.token[i]);
            if (full_) {
                unparsed(i++);
                continue;
            }
            if (t == "RMK" || closing_note(tk_.token + i)) {
                const int first = t == "RMK" ? i + 1 : i;
                if (first < tk_.count) {
                    const int last = tk_.count - 1;
                    r_.remarks.offset = tk_.offset[first];
                    r_.remarks.length = static_cast<std::uint32_t>(tk_.offset[last] + std::strlen(tk_.token[last]) -
                                                                   tk_.offset[first]);
                }
                r_.remarks_given = 1;
                // The temperatures and the forecaster's serial that US
                // military TAFs write after their closing note ("AUTOMATED
                // SENSOR METWATCH 2207 TIL 2407 TX34/2219Z TN27/2212Z
                // FN00298") are read too; the note is kept whole.
                if (t != "RMK") note_groups(first);
                return;
            }
            if (t == "WND") {
                i += wind_note(i, *current);
                continue;
            }
            if (t == "NIL") {
                r_.nil = 1;
                ++i;
                continue;
            }
            if (t == "CNL") {
                r_.cancelled = 1;
                ++i;
                continue;
            }
            if (t == "AMD") {
                r_.amended = 1;
                ++i;
                continue;
            }
            if (t == "COR") {
                r_.corrected = 1;
                ++i;
                continue;
            }
            const std::uint8_t before = r_.period_count;
            if (const int n = change_group(i); n > 0) {
                current = &r_.periods[r_.period_count - 1];
                i += n;
                continue;
            }
            if (r_.period_count != before || full_) {
                unparsed(i++);
                continue;
            }
            if (group(i, *current)) continue;
            unparsed(i++);
        }
    }

    // The temperature groups and the serial among the tokens from `first`.
    void note_groups(int first) {
        for (int k = first; k < tk_.count; ++k) {
            const std::string_view t(tk_.token[k]);
            TafTemperature temperature;
            if (temperature_group(t, temperature)) {
                if (r_.temperature_count < TafReport::MAX_TEMPERATURES) {
                    r_.temperatures[r_.temperature_count++] = temperature;
                }
            } else if (!is_set(r_.serial) && forecaster_serial(t)) {
                std::memcpy(r_.serial, t.data(), 7);
            }
        }
    }

    // A US military wind note at i ("WND"): "WND 18009KT AFT 0520", the wind
    // from that day and hour on (a period of its own, which the groups after
    // it do not join), or "WND 340V040", the variation of the current
    // period's wind.  The tokens taken: 1 (the word alone, untaken) when
    // neither follows.
    int wind_note(int i, TafPeriod& current) {
        if (i + 1 >= tk_.count) {
            unparsed(i);
            return 1;
        }
        const std::string_view next(tk_.token[i + 1]);
        if (current.wind_from_deg == UNSET_SHORT && next.size() == 7 && next[3] == 'V' && digits_at(next, 0, 3) &&
            digits_at(next, 4, 3)) {
            current.wind_from_deg = static_cast<std::int16_t>(number_at(next, 0, 3));
            current.wind_to_deg = static_cast<std::int16_t>(number_at(next, 4, 3));
            return 2;
        }
        Wind wind;
        if (i + 3 < tk_.count && std::strcmp(tk_.token[i + 2], "AFT") == 0 && wind_group(tk_.token[i + 1], wind) &&
            wind_plausible(wind)) {
            const std::string_view when(tk_.token[i + 3]);
            if (when.size() == 4 && digits_at(when, 0, 4)) {
                const int d = number_at(when, 0, 2), h = number_at(when, 2, 2);
                if (d >= 1 && d <= 31 && h <= 24) {
                    TafPeriod* p = open_period(TafPeriodKind::WindFrom);
                    if (p == nullptr) {
                        unparsed(i);
                        return 1;
                    }
                    p->from = day_hour_minute(d, h, 0);
                    p->conditions.wind = wind;
                    return 4;
                }
            }
        }
        unparsed(i);
        return 1;
    }

    // One group of a period at i; i is moved past what it takes.
    bool group(int& i, TafPeriod& p) {
        const std::string_view t(tk_.token[i]);
        int used = 1;
        const bool had_wind = p.conditions.wind.reported();
        if (conditions_group(tk_.token + i, p.conditions, used)) {
            // A wind out of the plausible ranges is not taken.
            if (!had_wind && !wind_plausible(p.conditions.wind)) {
                p.conditions.wind = Wind{};
                return false;
            }
            i += used;
            return true;
        }
        if (weather_alternatives(t, p.conditions)) {
            ++i;
            return true;
        }
        if (split_weather(tk_.token + i, p.conditions, used)) {
            i += used;
            return true;
        }
        // "FEW030 CB": the cloud type apart from its layer.
        Conditions& c = p.conditions;
        if ((t == "CB" || t == "TCU") && c.cloud_count > 0 && c.clouds[c.cloud_count - 1].cloud_type[0] == '\0' &&
            c.clouds[c.cloud_count - 1].cover[0] != 'N') {
            std::memcpy(c.clouds[c.cloud_count - 1].cloud_type, t.data(), t.size());
            ++i;
            return true;
        }
        if (p.wind_from_deg == UNSET_SHORT && t.size() == 7 && t[3] == 'V' && digits_at(t, 0, 3) &&
            digits_at(t, 4, 3)) {
            p.wind_from_deg = static_cast<std::int16_t>(number_at(t, 0, 3));
            p.wind_to_deg = static_cast<std::int16_t>(number_at(t, 4, 3));
            ++i;
            return true;
        }
        TafTemperature temperature;
        if (temperature_group(t, temperature)) {
            if (r_.temperature_count >= TafReport::MAX_TEMPERATURES) return false;
            r_.temperatures[r_.temperature_count++] = temperature;
            ++i;
            return true;
        }
        ForecastWindShear shear;
        if (!p.wind_shear.reported() && forecast_wind_shear(t, shear)) {
            p.wind_shear = shear;
            ++i;
            return true;
        }
        std::int16_t qnh = 0;
        if (p.qnh_inhg_hundredths == UNSET_SHORT && qnh_inches(t, qnh)) {
            p.qnh_inhg_hundredths = qnh;
            ++i;
            return true;
        }
        LayerHazard hazard;
        if (p.hazard_count < TafPeriod::MAX_HAZARDS && layer_hazard(t, hazard)) {
            p.hazards[p.hazard_count++] = hazard;
            ++i;
            return true;
        }
        if (!is_set(r_.serial) && forecaster_serial(t)) {
            std::memcpy(r_.serial, t.data(), 7);
            ++i;
            return true;
        }
        return false;
    }

    void resolve(const ReportReference& ref) {
        if (r_.issued.given()) {
            if (const auto at = resolve_day_time(r_.issued.day, r_.issued.hour, r_.issued.minute, ref)) {
                r_.issued.instant = *at;
                r_.issued.resolved = 1;
            }
        }
        if (r_.issued.resolved) {
            // A validity begins within a day of the issue.
            resolve_near(r_.valid_from, r_.issued.instant - SECONDS_PER_DAY_INT);
        } else if (r_.valid_from.given()) {
            if (const auto at = resolve_day_time(r_.valid_from.day, r_.valid_from.hour, 0, ref)) {
                r_.valid_from.instant = *at;
                r_.valid_from.resolved = 1;
            }
        }
        if (!r_.valid_from.resolved) {
            if (r_.valid_from.given()) r_.validity_problem = TafValidityProblem::StartUnknown;
            r_.periods[0].from = r_.valid_from;
            r_.periods[0].to = r_.valid_to;
            return;
        }
        const std::int64_t start = r_.valid_from.instant;
        // Times within the validity are found from a little before its start.
        const std::int64_t anchor = start - SECONDS_PER_DAY_INT;
        resolve_near(r_.valid_to, anchor);
        if (r_.valid_to.given() && !r_.valid_to.resolved) r_.validity_problem = TafValidityProblem::EndUnknown;
        // A validity that would end before it begins ("0112/1018", written
        // for 0112/0218), or when it begins, has no known end.
        if (r_.valid_to.resolved && r_.valid_to.instant <= start) {
            r_.valid_to.resolved = 0;
            r_.validity_problem = TafValidityProblem::EndNotAfterStart;
        }
        for (int k = 0; k < r_.temperature_count; ++k) resolve_near(r_.temperatures[k].at, anchor);
        TafPeriod& base = r_.periods[0];
        base.from = r_.valid_from;
        base.to = r_.valid_to;
        for (int k = 1; k < r_.period_count; ++k) {
            resolve_near(r_.periods[k].from, anchor);
            resolve_near(r_.periods[k].to, anchor);
            // A period is held within the validity: the times a forecaster
            // mistyped ("BECMG 1220/2122", "TEMPO 0321/0324" in 0312/0321)
            // are brought to its start or its end.
            if (r_.valid_to.resolved) {
                for (TafTime* t : {&r_.periods[k].from, &r_.periods[k].to}) {
                    if (!t->resolved) continue;
                    if (t->instant < start) t->instant = start;
                    if (t->instant > r_.valid_to.instant) t->instant = r_.valid_to.instant;
                }
                TafPeriod& p = r_.periods[k];
                if (p.from.resolved && p.to.resolved && p.to.instant < p.from.instant) p.to.instant = p.from.instant;
            }
        }
        // The base and each FM last until the next FM, else to the end.
        int last = 0;
        for (int k = 1; k <= r_.period_count; ++k) {
            const bool from = k < r_.period_count && r_.periods[k].kind == TafPeriodKind::From;
            if (k < r_.period_count && !from) continue;
            TafPeriod& p = r_.periods[last];
            if (from && r_.periods[k].from.resolved) {
                // Not before its own start, when the next FM is written
                // with an earlier time.
                p.end = r_.periods[k].from.instant;
                if (p.from.resolved && p.end < p.from.instant) p.end = p.from.instant;
                p.end_resolved = 1;
            } else if (!from && r_.valid_to.resolved) {
                p.end = r_.valid_to.instant;
                p.end_resolved = 1;
            }
            last = k;
        }
        for (int k = 0; k < r_.period_count; ++k) {
            TafPeriod& p = r_.periods[k];
            if (p.kind == TafPeriodKind::Base || p.kind == TafPeriodKind::From) continue;
            if (p.to.resolved) {
                p.end = p.to.instant;
                p.end_resolved = 1;
            }
        }
    }

    const Tokens& tk_;
    TafReport& r_;
    bool full_ = false;
};

}  // namespace

const char* taf_period_code(TafPeriodKind kind) {
    switch (kind) {
        case TafPeriodKind::Base: return "BASE";
        case TafPeriodKind::From: return "FM";
        case TafPeriodKind::Becoming: return "BECMG";
        case TafPeriodKind::Temporary: return "TEMPO";
        case TafPeriodKind::Probable: return "PROB";
        case TafPeriodKind::Intermittent: return "INTER";
        case TafPeriodKind::WindFrom: return "WND";
    }
    return "";
}

bool decode_taf(std::string_view text, const ReportReference& ref, TafReport& report) {
    static Tokens tokens;
    tokens.split(text);
    // Reset what the last report set, without writing every period.
    report.station[0] = '\0';
    report.taf_word = report.amended = report.corrected = report.nil = report.cancelled = 0;
    report.period_count = report.temperature_count = 0;
    report.issued = report.valid_from = report.valid_to = TafTime{};
    report.validity_problem = TafValidityProblem::None;
    report.periods_full = 0;
    std::memset(report.serial, 0, sizeof report.serial);
    report.remarks = TokenSpan{};
    report.remarks_given = 0;
    report.unparsed.count = 0;
    report.unparsed.more = 0;
    report.periods[0] = EMPTY_PERIOD;
    Decoder decoder(tokens, report);
    return decoder.run(ref);
}

const char* taf_validity_problem_text(TafValidityProblem problem) {
    switch (problem) {
        case TafValidityProblem::StartUnknown: return "no date near the issue time has the validity's start day";
        case TafValidityProblem::EndUnknown: return "the validity's end day is not within a week of its start";
        case TafValidityProblem::EndNotAfterStart: return "the validity ends before it begins, or when it begins";
        case TafValidityProblem::None: break;
    }
    return "";
}

const char* bound_name(Bound bound) {
    switch (bound) {
        case Bound::AtLeast: return "at_least";
        case Bound::MoreThan: return "more_than";
        case Bound::LessThan: return "less_than";
        case Bound::None: break;
    }
    return "";
}

int ceiling_ft(const Conditions& c) {
    int lowest = UNSET_INT;
    for (int k = 0; k < c.cloud_count; ++k) {
        const CloudLayer& layer = c.clouds[k];
        const std::string_view cover(layer.cover, strnlen(layer.cover, sizeof layer.cover));
        if (cover != "BKN" && cover != "OVC" && cover != "VV") continue;
        const int ft = layer_height_ft(layer);
        if (ft != UNSET_INT && (lowest == UNSET_INT || ft < lowest)) lowest = ft;
    }
    return lowest;
}

namespace {

// The visibility in statute miles; a negative value when not known.
double visibility_miles(const Conditions& c) {
    if (c.cavok) return 10000.0 / 1609.344;
    const Visibility& v = c.visibility;
    if (!v.reported() || v.missing()) return -1.0;
    switch (v.unit) {
        case DistanceUnit::Metres:
            // 1600, 4800 and 8000 m are the metric forms of the 1, 3 and 5
            // statute-mile thresholds of the categories (US military TAFs
            // write them so), and count as those.
            if (v.value == 1600.0f) return 1.0;
            if (v.value == 4800.0f) return 3.0;
            if (v.value == 8000.0f) return 5.0;
            return v.value >= 9999.0f ? 10000.0 / 1609.344 : v.value / 1609.344;
        case DistanceUnit::Kilometres: return v.value * 1000.0 / 1609.344;
        case DistanceUnit::StatuteMiles: return v.value;
        case DistanceUnit::None: break;
    }
    return -1.0;
}

}  // namespace

const char* flight_category(const Conditions& c) {
    const int ceiling = ceiling_ft(c);
    const double miles = visibility_miles(c);
    // Each bound: the category when the ceiling or the visibility is below it.
    if ((ceiling != UNSET_INT && ceiling < 500) || (miles >= 0.0 && miles < 1.0)) return "LIFR";
    if ((ceiling != UNSET_INT && ceiling < 1000) || (miles >= 0.0 && miles < 3.0)) return "IFR";
    if ((ceiling != UNSET_INT && ceiling <= 3000) || (miles >= 0.0 && miles <= 5.0)) return "MVFR";
    // VFR needs a visibility above 5 miles: without one, none is claimed.
    if (miles < 0.0) return "";
    return "VFR";
}
