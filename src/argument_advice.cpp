/*
 * Builds the advice for arguments that the command line rejects or reads differently from what
 * they say: the nearest option names by typing distance, coordinates written with degree, minute
 * and second marks or a decimal comma, offsets written as hours and minutes or after "UTC", whole
 * numbers written with digit groups, exponents or month names, the message for a METAR decoding
 * code, and the zones for common abbreviations or UTC-offset names. Each advice function takes the
 * argument as typed, and often the value already read from it, and returns nothing when there is
 * nothing to add. The only shared data are constant tables, so calls may come in any order.
 */
#include "argument_advice.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// These are the six characters C isspace accepts in the C locale, tested here without depending on
// the locale.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
// ASCII letters only, so UTF-8 bytes pass through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// strtod of a text that need not end with a NUL; `used` is the number of
// characters it read (0: no number).
double read_real(std::string_view text, std::size_t& used) {
    // strtod needs a terminated text, so it reads a copy; end equals the start when nothing
    // converts, giving used 0. Being strtod, it also accepts leading blanks, exponents,
    // hexadecimal, "inf" and "nan".
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    used = static_cast<std::size_t>(end - copy.c_str());
    return value;
}

// ---- Options ----------------------------------------------------------------

// Dashes that typesetting makes of the ASCII "-" (UTF-8): the hyphen, the
// non-breaking hyphen and the minus sign stand for "-"; the en and em
// dashes, which word processors make of "--", for "--".
struct TypesetDash {
    const char* bytes;
    const char* ascii;
};
// Every entry is exactly 3 bytes, which ascii_dashes relies on when it drops 3 bytes per match.
constexpr TypesetDash TYPESET_DASHES[] = {
    {"\xE2\x80\x90", "-"},  {"\xE2\x80\x91", "-"},  {"\xE2\x88\x92", "-"},
    {"\xE2\x80\x93", "--"}, {"\xE2\x80\x94", "--"},
};

// arg with the typeset dashes it begins with written as ASCII dashes.
std::string ascii_dashes(std::string_view arg) {
    std::string out;
    for (;;) {
        // ASCII and typeset dashes may be mixed, as in "-" followed by an en dash, which gives
        // "---"; the loop stops at the first other character, and nothing after it is changed.
        if (!arg.empty() && arg.front() == '-') {
            out.push_back('-');
            arg.remove_prefix(1);
            continue;
        }
        const auto dash = std::find_if(std::begin(TYPESET_DASHES), std::end(TYPESET_DASHES),
                                       [&](const TypesetDash& d) { return arg.substr(0, 3) == d.bytes; });
        if (dash == std::end(TYPESET_DASHES)) break;
        out += dash->ascii;
        arg.remove_prefix(3);
    }
    out += arg;
    return out;
}

std::string_view without_dashes(std::string_view name) {
    while (!name.empty() && name.front() == '-') name.remove_prefix(1);
    return name;
}

// Edit distance where a swap of two neighbouring characters counts one, as
// an insertion, a deletion or a substitution does (optimal string
// alignment: "jsno" is 1 from "json").
std::size_t typing_distance(std::string_view a, std::string_view b) {
    // Three rolling rows: before holds row i-2 (needed for the swap case), above row i-1, and row
    // the row being filled. The two swaps move each row back one place, and row then holds a stale
    // row that the next pass overwrites.
    std::vector<std::size_t> before(b.size() + 1), above(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) above[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + cost});
            // Example "jsno" against "json": at i = j = 4 the last two characters are crossed, and
            // before[2] (the distance from "js" to "js", 0) plus 1 gives 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        std::swap(before, above);
        std::swap(above, row);
    }
    // After the last swap, above holds the final row; for an empty a the loop never runs, and the
    // result is b.size().
    return above[b.size()];
}

// Longer names are no typing mistake of an option's name: no suggestion
// (and no quadratic work on an argument of 128 KiB).
constexpr std::size_t MAX_COMPARED_NAME = 64;

// "A", "A or B", "A, B or C".
std::string alternatives(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

std::string did_you_mean(const std::vector<std::string>& names) {
    return "unknown option (did you mean " + alternatives(names) + "?)";
}

// ---- Coordinates ------------------------------------------------------------

bool is_coordinate_letter(char c) { return c != '\0' && std::strchr("NSEWnsew", c) != nullptr; }

// The marks that people put between degrees, minutes and seconds, as bytes
// (UTF-8, and the Latin-1 degree sign and masculine ordinal): blanks, ":",
// the ASCII quotes, the degree sign, the masculine ordinal that stands in
// for it, primes and the typographic quotes that stand in for them.
constexpr const char* COORDINATE_MARKS[] = {
    "\xC2\xB0", "\xC2\xBA", "\xE2\x80\xB2", "\xE2\x80\xB3", "\xE2\x80\x99", "\xE2\x80\x9D",
    "\xB0", "\xBA", " ", "\t", ":", "'", "\"",
};

// The length of the mark at the start of text, 0 when there is none.
std::size_t mark_length(std::string_view text) {
    for (const char* mark : COORDINATE_MARKS) {
        const std::size_t n = std::strlen(mark);
        if (text.substr(0, n) == mark) return n;
    }
    return 0;
}

// One number of a coordinate: digits with at most one full stop or comma.
struct CoordinatePart {
    double value = 0.0;
    bool fraction = false;
    bool comma = false;
};

// Reads a part at text[at...]; false when there is no digit.
bool read_part(std::string_view text, std::size_t& at, CoordinatePart& part) {
    std::string digits;
    std::size_t i = at;
    bool any_digit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            any_digit = true;
            digits.push_back(c);
        } else if ((c == '.' || c == ',') && !part.fraction) {
            part.fraction = true;
            part.comma = c == ',';
            digits.push_back('.');
        } else {
            break;
        }
    }
    if (!any_digit) return false;
    part.value = std::strtod(digits.c_str(), nullptr);
    at = i;
    return true;
}

}  // namespace

std::string plain_number(double value) {
    // The buffer holds "%.6f" of any finite double, so the text is never cut short.
    char text[400];  // "%.6f" of the largest double: 309 digits, a point and 6 decimals
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string out(text);
    // Trailing zeros are trimmed only when a point exists: 28.600000 becomes "28.6" and 5.000000
    // becomes "5". Text without a point, such as "inf", is kept as it is.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    // A small negative value such as -0.0000001 prints "-0.000000" and trims to "-0", which is
    // shown as "0".
    if (out == "-0") out = "0";
    return out;
}

bool looks_like_option(std::string_view arg) {
    const std::string s = ascii_dashes(arg);
    if (s.size() < 2 || s[0] != '-') return false;
    const char c = s[1];
    // A dash followed by a digit or point ("-5", "-28.6") is no option, so negative numbers stay
    // arguments; "--" and "-?" count as options.
    return c == '-' || c == '?' || (lower(c) >= 'a' && lower(c) <= 'z');
}

std::vector<std::string_view> closest_options(std::string_view typed, const std::vector<OptionName>& options) {
    const std::string body = lowercase(without_dashes(ascii_dashes(typed)));
    if (body.empty() || body.size() > MAX_COMPARED_NAME) return {};
    // Up to a third of the typed length may differ: 4 characters allow 1 edit, and names shorter
    // than 3 characters must match exactly.
    const std::size_t most = body.size() / 3;
    std::size_t best = most + 1;
    std::vector<std::string_view> closest;
    std::vector<bool> prefix;  // begins the typed name, or the typed name begins it
    for (const OptionName& option : options) {
        const std::string_view name = without_dashes(option.name);
        const std::size_t d = typing_distance(body, name);
        // Candidates tied at the best distance are all kept; a closer one starts the lists afresh.
        if (d > most || d > best) continue;
        if (d < best) {
            best = d;
            closest.clear();
            prefix.clear();
        }
        closest.push_back(option.name);
        // True when the typed body begins with the name or the name begins with it: "jso" against
        // "json", for example. When the body is shorter, the compare tests the whole body against
        // the name, which matches only when the two are equal.
        prefix.push_back(body.compare(0, name.size(), name) == 0 || name.substr(0, body.size()) == body);
    }
    // When any tied candidate stands in such a prefix relation, only those are kept; otherwise all
    // ties stay. At most three are returned, in the order of options.
    if (std::find(prefix.begin(), prefix.end(), true) != prefix.end()) {
        std::vector<std::string_view> kept;
        for (std::size_t i = 0; i < closest.size(); ++i) {
            if (prefix[i]) kept.push_back(closest[i]);
        }
        closest = kept;
    }
    if (closest.size() > 3) closest.resize(3);
    return closest;
}

UnknownOption unknown_option_advice(std::string_view typed, const std::vector<OptionName>& options) {
    const std::string s = ascii_dashes(typed);
    const auto takes_value = [&](std::string_view name) {
        return std::any_of(options.begin(), options.end(),
                           [&](const OptionName& o) { return o.name == name && o.takes_value; });
    };
    // "--tz=Europe/Berlin": the name and its value in one argument.
    const std::size_t equals = s.find('=');
    // An "=" at index 0 or 1 ("=x", "-=x") is not taken as a name and value.
    if (equals != std::string::npos && equals > 1) {
        const std::vector<std::string_view> names = closest_options(s.substr(0, equals), options);
        if (names.size() == 1) {
            const std::string value = s.substr(equals + 1);
            // The value is kept only for an option that takes one: "--jsno=1" for a flag suggests
            // just the flag. The second field is false because the value is already in the
            // suggestion.
            const bool with_value = takes_value(names[0]) && !value.empty();
            return {did_you_mean({std::string(names[0]) + (with_value ? " " + value : "")}), false};
        }
    }
    // "-json", "--JSON": the name but for its dashes or case.
    const std::string body = lowercase(without_dashes(s));
    for (const OptionName& o : options) {
        // The name is compared after lowercasing and without dashes, so "-json" or "--JSON" finds
        // "--json"; the second field tells whether that option takes a value.
        if (without_dashes(o.name) == body) return {did_you_mean({std::string(o.name)}), o.takes_value};
    }
    // "-y2016": a short option and its value in one argument.
    if (s.size() > 2 && s[1] != '-') {
        for (const OptionName& o : options) {
            if (o.takes_value && o.name.size() == 2 && s.compare(0, 2, o.name) == 0) {
                return {did_you_mean({std::string(o.name) + " " + s.substr(2)}), false};
            }
        }
    }
    // The general message is given when nothing is close enough; the second field is true only for
    // a single suggestion that takes a value.
    const std::vector<std::string_view> names = closest_options(s, options);
    if (names.empty()) return {"unknown option (--help lists the options)", false};
    return {did_you_mean(std::vector<std::string>(names.begin(), names.end())),
            names.size() == 1 && takes_value(names[0])};
}

std::optional<CoordinateText> read_coordinate_text(std::string_view arg) {
    const std::string_view s = trim_blanks(arg);
    if (s.size() < 2) return std::nullopt;
    CoordinateText c;
    std::string_view body;
    bool marked = false;  // anything but a plain number before the letter
    // A letter at the end is preferred; a letter at the front ("N28.6") counts as marked, since
    // the text is no plain number followed by its letter.
    if (is_coordinate_letter(s.back())) {
        c.letter = s.back();
        body = s.substr(0, s.size() - 1);
    } else if (is_coordinate_letter(s.front())) {
        c.letter = s.front();
        body = s.substr(1);
        marked = true;
    } else {
        return std::nullopt;
    }
    std::size_t at = 0;
    const auto skip_marks = [&] {
        bool any = false;
        for (std::size_t n = mark_length(body.substr(at)); n > 0; n = mark_length(body.substr(at))) {
            at += n;
            any = true;
        }
        return any;
    };
    // Marks before the number are skipped, as are blanks left after a leading letter.
    marked |= skip_marks();
    bool negative = false;
    if (at < body.size() && (body[at] == '+' || body[at] == '-')) {
        negative = body[at] == '-';
        ++at;
    }
    // Degrees, then at most minutes and seconds, each after a mark; only
    // the last part may have a fraction.
    std::array<CoordinatePart, 3> parts{};
    std::size_t count = 0;
    bool comma = false;
    while (count < parts.size()) {
        // A part with a fraction followed by another part is refused: "28.5°30'" gives nothing.
        if (count > 0 && parts[count - 1].fraction) return std::nullopt;
        if (!read_part(body, at, parts[count])) return std::nullopt;
        comma |= parts[count].comma;
        ++count;
        // A part that is not followed by a mark ends the reading; anything left after it then
        // fails the check just after the loop.
        if (!skip_marks()) break;
        marked = true;
        if (at == body.size()) break;
    }
    if (at != body.size()) return std::nullopt;
    // Minutes and seconds must be below 60; degrees have no range check here.
    if ((count > 1 && parts[1].value >= 60.0) || (count > 2 && parts[2].value >= 60.0)) return std::nullopt;
    double degrees = parts[0].value;
    if (count > 1) degrees += parts[1].value / 60.0;
    if (count > 2) degrees += parts[2].value / 3600.0;
    c.degrees = negative ? -degrees : degrees;
    // Only a single bare number with a decimal comma ("28,6N") qualifies; any mark, a leading
    // letter or a second part leaves it false.
    c.plain_but_comma = comma && !marked && count == 1;
    return c;
}

// The letter keeps its case: 28.6 with 'n' gives "28.6n".
std::string written_form(const CoordinateText& c) { return plain_number(c.degrees) + c.letter; }

std::optional<std::string> untaken_coordinate_advice(std::string_view arg) {
    const std::optional<CoordinateText> c = read_coordinate_text(arg);
    if (!c) return std::nullopt;
    if (c->plain_but_comma) return "use a full stop";
    const std::string written = written_form(*c);
    // The comparison uses the untrimmed argument, so " 28.6N" still gets "write 28.6N".
    if (written == arg) return std::nullopt;
    return "write " + written;
}

std::optional<std::string> east_reading_advice(std::string_view arg, double read) {
    // Fast path: a number as the rules read it, and its letter ("77.2E"):
    // the number read is the one written.  (Each sky report comes this way.)
    const auto in_number = [](char c) { return is_digit(c) || c == '.' || c == '+' || c == '-'; };
    // The last character is left out of the test since it is the letter; an empty argument returns
    // nothing as well.
    if (arg.empty() || std::all_of(arg.begin(), arg.end() - 1, in_number)) return std::nullopt;
    const std::optional<CoordinateText> c = read_coordinate_text(arg);
    if (!c || lower(c->letter) != 'e' || c->degrees == read) return std::nullopt;
    // Example: for "77°12'E" read as 77, the advice is "read as 77E; write 77.2E".
    return "read as " + plain_number(read) + c->letter + "; write " + written_form(*c);
}

bool is_bare_number(std::string_view arg) {
    std::string_view s = trim_blanks(arg);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    std::size_t at = 0;
    CoordinatePart part;
    // Example: an optional sign, then digits with at most one '.' or ','. "5,5" counts; "1e3" and
    // "5:30" do not.
    return read_part(s, at, part) && at == s.size();
}

namespace {

// An offset written as hours and minutes ("5:30", "+05:30", "-3:30:00",
// "5h30") or with a decimal comma ("5,5"): the hours it means, or nothing.
std::optional<double> hours_and_minutes(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t at = 0;
    while (at < text.size() && is_digit(text[at])) ++at;
    // At least one digit and a separator after them are required: "5" and ":30" give nothing.
    if (at == 0 || at == text.size()) return std::nullopt;
    const double hours = std::strtod(std::string(text.substr(0, at)).c_str(), nullptr);
    const char separator = text[at];
    std::string_view rest = text.substr(at + 1);
    if (separator == ',') {
        if (rest.empty() || !std::all_of(rest.begin(), rest.end(), is_digit)) return std::nullopt;
        // The decimal comma: "5,25" gives 0.25 + 5 = 5.25.
        const double value = std::strtod(("0." + std::string(rest)).c_str(), nullptr) + hours;
        return negative ? -value : value;
    }
    if (separator != ':' && separator != 'h' && separator != 'H') return std::nullopt;
    // Minutes, then perhaps ":" and seconds; two digits each.
    double fraction = 0.0;
    double unit = 60.0;
    // Minutes, then seconds after ':', two digits each, each below 60: "-3:30:00" gives -3.5, and
    // "5h30" gives 5.5. "5h" or "5:" alone gives 5, since the loop does not run on empty text.
    for (int field = 0; field < 2 && !rest.empty(); ++field) {
        if (field == 1) {
            if (rest.front() != ':') return std::nullopt;
            rest.remove_prefix(1);
        }
        if (rest.size() < 2 || !is_digit(rest[0]) || !is_digit(rest[1])) return std::nullopt;
        const int n = (rest[0] - '0') * 10 + (rest[1] - '0');
        if (n >= 60) return std::nullopt;
        fraction += n / unit;
        unit *= 60.0;
        rest.remove_prefix(2);
    }
    if (!rest.empty()) return std::nullopt;
    const double value = hours + fraction;
    return negative ? -value : value;
}

std::string hours_text(double hours) {
    // Only exactly 1 or -1 takes the singular: "1 hour", but "0 hours" and "5.5 hours".
    return plain_number(hours) + (std::fabs(hours) == 1.0 ? " hour" : " hours");
}

constexpr const char* MONTH_NAMES[] = {"january", "february", "march",     "april",   "may",      "june",
                                       "july",    "august",   "september", "october", "november", "december"};

// The month (1 to 12) of an English name or its abbreviation of three
// letters or more ("Dec", "sept.", "DECEMBER"); 0 for anything else.
int month_of_name(std::string_view text) {
    std::string name = lowercase(trim_blanks(text));
    // One trailing full stop is dropped, then the name must be a prefix of at least three letters:
    // "sept." gives 9, "mar" gives 3 since march comes before may, and "ju" gives 0.
    if (!name.empty() && name.back() == '.') name.pop_back();
    if (name.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        if (std::string_view(MONTH_NAMES[m]).substr(0, name.size()) == name) return m + 1;
    }
    return 0;
}

}  // namespace

std::optional<std::string> offset_advice(std::string_view value, double read) {
    std::string_view s = value;
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    std::size_t used = 0;
    read_real(s, used);
    // Not a number to strtod: "UTC+5:30" gives the rest "+5:30", which strtod reads only in part
    // ("+5"), so hours_and_minutes yields 5.5, and the advice is "read as ... ; write 5.5";
    // "UTC+2" is taken whole as 2.
    if (used == 0) {
        const std::string zone = lowercase(s.substr(0, 3));
        if (zone == "utc" || zone == "gmt") {
            const std::string_view rest = s.substr(3);
            // A bare "UTC" or "GMT", like "Z" below, gets no advice; any other text that strtod
            // cannot read, "UTC" followed by an unreadable remainder among them, gets the hint to
            // use --tz.
            if (rest.empty()) return std::nullopt;
            std::size_t n = 0;
            const double number = read_real(rest, n);
            const std::optional<double> meant = n == rest.size() ? std::optional<double>(number)
                                                                 : hours_and_minutes(rest);
            if (meant) return "read as " + hours_text(read) + "; write " + plain_number(*meant);
        }
        if (lowercase(s) == "z") return std::nullopt;
        return "-t takes hours east of UTC; for a named zone use --tz";
    }
    // Plain decimals such as "5.5" have no hours-and-minutes form and get no advice; "5:30" read
    // as 5 gets "write 5.5".
    const std::optional<double> meant = hours_and_minutes(trim_blanks(s));
    if (!meant || *meant == read) return std::nullopt;
    return "read as " + hours_text(read) + "; write " + plain_number(*meant);
}

std::optional<std::string> whole_number_advice(std::string_view value, long long read, bool month) {
    std::size_t at = 0;
    while (at < value.size() && is_blank(value[at])) ++at;
    const std::string_view number = value.substr(at);
    std::size_t digits = at;
    if (digits < value.size() && (value[digits] == '+' || value[digits] == '-')) ++digits;
    const std::size_t first_digit = digits;
    while (digits < value.size() && is_digit(value[digits])) ++digits;
    // No digit after the optional sign: for the month, a name such as "Dec" gives "write 12";
    // anything else is reported as not a whole number.
    if (digits == first_digit) {
        if (month) {
            const int m = month_of_name(number);
            if (m != 0) return "read as " + std::to_string(read) + "; write " + std::to_string(m);
        }
        return "not a whole number, read as " + std::to_string(read);
    }
    const std::string_view rest = value.substr(digits);
    // Digits followed only by blanks were read as written.
    if (std::all_of(rest.begin(), rest.end(), is_blank)) return std::nullopt;
    const std::string read_text = std::to_string(read);
    // The whole value as a real number: "1e3", "2016.0", "1.5".
    std::size_t used = 0;
    const double real = read_real(number, used);
    // The limit of 1e18 keeps the conversion to long long in range. "2016.0" read as 2016 gives
    // nothing, "1e3" read as 1 gives "write 1000", and "1.5" asks for a whole number.
    if (used > 0 && trim_blanks(number.substr(used)).empty() && std::fabs(real) < 1e18) {
        if (real != std::floor(real)) return "read as " + read_text + "; write a whole number";
        const long long meant = static_cast<long long>(real);
        if (meant == read) return std::nullopt;
        return "read as " + read_text + "; write " + std::to_string(meant);
    }
    // Groups of digits: "20 16", "2,016", "1'000".
    std::string joined(value.substr(at, digits - at));
    std::string_view groups = rest;
    while (!groups.empty() && is_blank(groups.back())) groups.remove_suffix(1);
    bool grouped = !groups.empty();
    while (!groups.empty() && grouped) {
        const char separator = groups.front();
        std::size_t n = 1;
        while (n < groups.size() && is_digit(groups[n])) ++n;
        // Each group is a separator from " ,.'_" followed by at least one digit; the '\0' test is
        // needed because strchr finds the terminator. "2,016" and "20 16" join to "2016", "20,,16"
        // fails at the second comma, and "12-3" gets "digits only". The joined text keeps any
        // sign.
        grouped = separator != '\0' && std::strchr(" ,.'_", separator) != nullptr && n > 1;
        joined.append(groups.substr(1, n - 1));
        groups.remove_prefix(n);
    }
    if (grouped) return "read as " + read_text + "; write " + joined;
    return "read as " + read_text + "; write digits only";
}

std::string metar_error_advice(int error) {
    // Codes 12, 8 and 13 get the specific messages below; any other code gets the general one.
    switch (error) {
        case 12:
            return "the report must start with a station identifier such as KLVK, after METAR or SPECI in capitals";
        case 8:
            return "no memory to split the report";
        case 13:
            return "the text is a forecast (TAF), not a METAR report: decode it with --taf";
        default:
            return "the report cannot be decoded";
    }
}

// ---- Time zones --------------------------------------------------------------

namespace {

// Abbreviations of zones that the database has under no file of that name,
// and the zones that use them, the most populous first.
struct Abbreviation {
    const char* letters;
    std::vector<const char*> zones;
};
const Abbreviation ABBREVIATIONS[] = {
    {"PST", {"America/Los_Angeles", "America/Vancouver"}},
    {"PDT", {"America/Los_Angeles", "America/Vancouver"}},
    {"MDT", {"America/Denver", "America/Edmonton"}},
    {"CST", {"America/Chicago", "America/Mexico_City", "Asia/Shanghai"}},
    {"CDT", {"America/Chicago", "America/Winnipeg"}},
    {"EDT", {"America/New_York", "America/Toronto"}},
    {"AKST", {"America/Anchorage"}},
    {"AKDT", {"America/Anchorage"}},
    {"BST", {"Europe/London"}},
    {"IST", {"Asia/Kolkata", "Europe/Dublin", "Asia/Jerusalem"}},
    {"CEST", {"Europe/Paris", "Europe/Berlin", "Europe/Rome"}},
    {"EEST", {"Europe/Athens", "Europe/Helsinki", "Europe/Kyiv"}},
    {"WEST", {"Europe/Lisbon"}},
    {"MSK", {"Europe/Moscow"}},
    {"JST", {"Asia/Tokyo"}},
    {"KST", {"Asia/Seoul"}},
    {"AEST", {"Australia/Sydney", "Australia/Brisbane"}},
    {"AEDT", {"Australia/Sydney", "Australia/Melbourne"}},
    {"ACST", {"Australia/Adelaide", "Australia/Darwin"}},
    {"AWST", {"Australia/Perth"}},
    {"NZST", {"Pacific/Auckland"}},
    {"NZDT", {"Pacific/Auckland"}},
    {"SAST", {"Africa/Johannesburg"}},
    {"HKT", {"Asia/Hong_Kong"}},
    {"SGT", {"Asia/Singapore"}},
    {"PHT", {"Asia/Manila"}},
};

}  // namespace

std::vector<std::string> abbreviation_zones(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (const Abbreviation& a : ABBREVIATIONS) {
        // The match is whole and ignores ASCII case: "cest" gives the three zones of CEST; an
        // unknown name gives an empty list.
        if (upper == a.letters) return std::vector<std::string>(a.zones.begin(), a.zones.end());
    }
    return {};
}

std::optional<std::string> utc_offset_zone_advice(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    std::string_view s = upper;
    // Accepted forms: an optional "ETC/", then GMT, UTC or UT, then a sign, one or two hour
    // digits, and optionally ':' with exactly two minute digits, as in "UTC+5:30", "GMT-3" or
    // "UTC+0530".
    if (s.substr(0, 4) == "ETC/") s.remove_prefix(4);
    if (s.substr(0, 3) == "GMT" || s.substr(0, 3) == "UTC") {
        s.remove_prefix(3);
    } else if (s.substr(0, 2) == "UT") {
        s.remove_prefix(2);
    } else {
        return std::nullopt;
    }
    if (s.empty() || (s[0] != '+' && s[0] != '-')) return std::nullopt;
    const bool west = s[0] == '-';
    s.remove_prefix(1);
    int hours = 0;
    int minutes = 0;
    std::size_t i = 0;
    for (; i < s.size() && i < 2 && is_digit(s[i]); ++i) hours = hours * 10 + (s[i] - '0');
    if (i == 0) return std::nullopt;
    if (i < s.size()) {
        if (s[i] == ':') ++i;
        // Minutes need exactly two digits to the end: "UTC+530" reads hours 53, leaves one
        // character, and gives nothing.
        if (s.size() - i != 2 || !is_digit(s[i]) || !is_digit(s[i + 1])) return std::nullopt;
        minutes = (s[i] - '0') * 10 + (s[i + 1] - '0');
    }
    if (hours > 14 || minutes > 59) return std::nullopt;
    const double east = (west ? -1.0 : 1.0) * (hours + minutes / 60.0);
    const std::string amount = plain_number(hours + minutes / 60.0);
    // The singular is used only for exactly one hour; the trailing space joins the direction that
    // follows.
    const std::string unit = hours == 1 && minutes == 0 ? " hour " : " hours ";
    std::string what = std::string("unknown time zone: for ") + amount + unit + (west ? "west" : "east") +
                       " of UTC write -t " + plain_number(east);
    // The Etc zones exist for whole hours, 14 east to 12 west.
    if (minutes == 0 && hours != 0 && (west ? hours <= 12 : hours <= 14)) {
        const std::string etc = std::string("Etc/GMT") + (west ? "+" : "-") + std::to_string(hours);
        const std::string other = std::string("Etc/GMT") + (west ? "-" : "+") + std::to_string(hours);
        what += " or --tz " + etc + " (POSIX zones count hours west of UTC, with the sign inverted: " + other +
                " is " + amount + unit + (west ? "east" : "west") + ")";
    }
    return what;
}
