#include "time_zone.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The offset of a fixed zone.  %Z shows "UTC" for 0, otherwise the numeric
// form the time-zone database gives zones without a letter abbreviation:
// "+05", "+0530", "-0930" (and seconds, "+053012", when there are any).
LocalOffset fixed_offset(double hours) {
    LocalOffset o;
    o.hours = hours;
    o.seconds = std::lround(hours * 3600.0);
    if (o.seconds == 0) return o;  // "UTC"
    const long magnitude = o.seconds < 0 ? -o.seconds : o.seconds;
    // Offsets are within a day (the command line takes -24..24 hours).
    const int h = static_cast<int>(magnitude / 3600 % 100);
    const int m = static_cast<int>(magnitude / 60 % 60);
    const int s = static_cast<int>(magnitude % 60);
    const char sign = o.seconds < 0 ? '-' : '+';
    if (s != 0) {
        std::snprintf(o.name, sizeof o.name, "%c%02d%02d%02d", sign, h, m, s);
    } else if (m != 0) {
        std::snprintf(o.name, sizeof o.name, "%c%02d%02d", sign, h, m);
    } else {
        std::snprintf(o.name, sizeof o.name, "%c%02d", sign, h);
    }
    return o;
}

const char* database_directory() {
    const char* dir = std::getenv("TZDIR");
    return (dir != nullptr && dir[0] != '\0') ? dir : "/usr/share/zoneinfo";
}

bool is_name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '+' || c == '-' || c == '.';
}

// TZ for a zone: ":NAME" reads a named zone from the database; a fixed
// offset is a POSIX zone "<+0530>-05:30" (POSIX counts hours west).
std::string tz_value(const Zone& zone) {
    if (zone.named()) return ":" + zone.name;
    const LocalOffset o = fixed_offset(zone.fixed_hours);
    const long west = -o.seconds;
    const long magnitude = west < 0 ? -west : west;
    char text[48];
    std::snprintf(text, sizeof text, "<%s>%c%02d:%02d:%02d", o.name, west < 0 ? '-' : '+',
                  static_cast<int>(magnitude / 3600 % 100), static_cast<int>(magnitude / 60 % 60),
                  static_cast<int>(magnitude % 60));
    return text;
}

}  // namespace

void select_zone(const Zone& zone) {
    static std::string selected;
    const std::string value = tz_value(zone);
    if (selected == value) return;
    selected = value;
    setenv("TZ", value.c_str(), 1);
    tzset();
}

bool is_known_zone(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            if (!is_name_character(c)) return false;
        }
        start = end + 1;
    }
    const std::string path = std::string(database_directory()) + "/" + std::string(name);
    // Non-blocking, and only a regular file is read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    char magic[4] = {};
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    read(fd, magic, sizeof magic) == static_cast<ssize_t>(sizeof magic) &&
                    std::memcmp(magic, "TZif", 4) == 0;
    close(fd);
    return ok;
}

LocalOffset offset_at(const Zone& zone, std::int64_t utc_seconds) {
    if (!zone.named()) return fixed_offset(zone.fixed_hours);
    select_zone(zone);
    const std::time_t t = static_cast<std::time_t>(utc_seconds);
    std::tm local{};
    if (static_cast<std::int64_t>(t) != utc_seconds || localtime_r(&t, &local) == nullptr) {
        return fixed_offset(0.0);
    }
    LocalOffset o;
    o.seconds = local.tm_gmtoff;
    o.hours = static_cast<double>(local.tm_gmtoff) / 3600.0;
    o.is_dst = local.tm_isdst > 0 ? 1 : 0;
    set_text(o.name, local.tm_zone != nullptr ? local.tm_zone : "");
    return o;
}

LocalOffset offset_at_local_noon(const Zone& zone, std::int64_t year, std::int64_t month,
                                 std::int64_t day) {
    if (!zone.named()) return fixed_offset(zone.fixed_hours);
    const std::int64_t noon_as_utc = days_from_date(year, month, day) * 86400 + 43200;
    // The instant of local noon is noon less the offset in force then; two
    // rounds settle it even when the guess falls on the other side of a
    // change of offset.
    LocalOffset o = offset_at(zone, noon_as_utc);
    for (int round = 0; round < 2; ++round) o = offset_at(zone, noon_as_utc - o.seconds);
    return o;
}

std::optional<std::int64_t> parse_now(std::string_view text, std::string& why) {
    const auto digits = [&](std::size_t at, std::size_t n, int& value) {
        if (at + n > text.size()) return false;
        value = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    why = "not a time of the form YYYY-MM-DDTHH:MM[:SS]Z or @EPOCH_SECONDS";
    std::int64_t seconds = 0;
    if (!text.empty() && text[0] == '@') {
        std::size_t i = 1;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (i == text.size()) return std::nullopt;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            // Beyond the supported range already: stop before overflowing.
            if (seconds > LAST_SUPPORTED_SECOND) {
                why = "outside the years 1 to 9999";
                return std::nullopt;
            }
            seconds = seconds * 10 + (text[i] - '0');
        }
        if (negative) seconds = -seconds;
    } else {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (!digits(0, 4, y) || text.size() < 17 || text[4] != '-' || !digits(5, 2, mo) ||
            text[7] != '-' || !digits(8, 2, d) || text[10] != 'T' || !digits(11, 2, h) ||
            text[13] != ':' || !digits(14, 2, mi))
            return std::nullopt;
        std::size_t end = 16;
        if (text[end] == ':') {
            if (!digits(17, 2, s)) return std::nullopt;
            end = 19;
        }
        if (end + 1 != text.size() || text[end] != 'Z') return std::nullopt;
        std::int64_t check_y = 0;
        int check_m = 0, check_d = 0;
        if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
        civil_from_days(days_from_civil(y, mo, d), check_y, check_m, check_d);
        if (check_d != d) return std::nullopt;  // 31 April, 29 February of a common year
        seconds = days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    }
    if (seconds < FIRST_SUPPORTED_SECOND || seconds > LAST_SUPPORTED_SECOND) {
        why = "outside the years 1 to 9999";
        return std::nullopt;
    }
    return seconds;
}
