#include "time_zone.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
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

// ---- Checking a zone file ------------------------------------------------------
//
// A zone file (TZif, RFC 8536) is checked whole before the C library is
// given its name: the C library reads a damaged file's name as a POSIX TZ
// string instead ("Europe/Berlin": a zone called "Europe" at UTC), and the
// report would show UTC times as if all were well.
//
// Layout: a 44-byte header ("TZif", a version byte, 15 unused bytes, six
// big-endian 32-bit counts), a data block sized by the counts with 32-bit
// times; from version 2 on, a second header and data block with 64-bit
// times, then a footer: a POSIX TZ string between two line feeds for the
// instants after the last transition.

// The largest file taken: the largest file of the database has under 4 KB.
constexpr std::size_t MAX_ZONE_FILE_BYTES = 256 * 1024;
constexpr std::size_t TZIF_HEADER_BYTES = 44;
// Offsets are taken within -24..24 hours, as "-t" takes them.
constexpr long MAX_ZONE_OFFSET_SECONDS = 24 * 3600;

std::uint32_t big_endian_32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct TzifCounts {
    std::uint64_t isut, isstd, leap, time, type, chars;

    // Bytes of the data block that follows the header, for times of
    // time_size bytes (64 bits: no sum of 32-bit counts overflows).
    std::uint64_t block_bytes(std::uint64_t time_size) const {
        return time * time_size + time + type * 6 + chars + leap * (time_size + 4) + isstd + isut;
    }
};

// The counts of the header at `at`; nothing when there is no whole header
// with the magic and a known version (NUL, or "2" and later) there.
std::optional<TzifCounts> tzif_header(std::string_view data, std::size_t at, char& version) {
    if (data.size() - at < TZIF_HEADER_BYTES || data.substr(at, 4) != "TZif") return std::nullopt;
    version = data[at + 4];
    if (version != '\0' && version < '2') return std::nullopt;
    const auto* c = reinterpret_cast<const unsigned char*>(data.data() + at + 20);
    return TzifCounts{big_endian_32(c), big_endian_32(c + 4), big_endian_32(c + 8),
                      big_endian_32(c + 12), big_endian_32(c + 16), big_endian_32(c + 20)};
}

// The data block of the counts (which fit in the data), the one the C
// library uses: at least one local time type and one designation byte, the
// indicator counts 0 or the type count, transition times ascending, every
// transition naming a type, every type within -24..24 hours, its DST flag 0
// or 1 and its designation starting within the designations.
bool valid_tzif_block(std::string_view block, const TzifCounts& n, std::size_t time_size) {
    if (n.type == 0 || n.chars == 0) return false;
    if ((n.isut != 0 && n.isut != n.type) || (n.isstd != 0 && n.isstd != n.type)) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(block.data());
    std::int64_t previous = 0;
    for (std::uint64_t i = 0; i < n.time; ++i, p += time_size) {
        std::int64_t t = static_cast<std::int32_t>(big_endian_32(p + time_size - 4));
        if (time_size == 8) {
            t = static_cast<std::int64_t>((std::uint64_t{big_endian_32(p)} << 32) | big_endian_32(p + 4));
        }
        if (i > 0 && t <= previous) return false;
        previous = t;
    }
    for (std::uint64_t i = 0; i < n.time; ++i, ++p) {
        if (*p >= n.type) return false;
    }
    for (std::uint64_t i = 0; i < n.type; ++i, p += 6) {
        const long offset = static_cast<std::int32_t>(big_endian_32(p));
        if (offset < -MAX_ZONE_OFFSET_SECONDS || offset > MAX_ZONE_OFFSET_SECONDS) return false;
        if (p[4] > 1 || p[5] >= n.chars) return false;
    }
    return true;
}

// Reads a POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3", "<+0530>-5:30"),
// its hours extended as RFC 8536 allows (rule times of -167..167 hours).
class PosixTz {
public:
    explicit PosixTz(std::string_view text) : s_(text) {}

    // Whether the whole text is a TZ string with offsets within -24..24
    // hours (the empty string too: no rule after the last transition).
    bool valid() {
        if (s_.empty()) return true;
        long std_offset = 0;
        if (!name() || !offset(std_offset, 24) || !within_a_day(std_offset)) return false;
        if (at_end()) return true;
        if (!name()) return false;
        long dst_offset = std_offset - 3600;  // one hour ahead, as POSIX defaults it
        if (!at_end() && s_[i_] != ',' && !offset(dst_offset, 24)) return false;
        if (!within_a_day(dst_offset)) return false;
        if (at_end()) return true;
        return rule() && rule() && at_end();
    }

private:
    static bool within_a_day(long seconds) {
        return seconds >= -MAX_ZONE_OFFSET_SECONDS && seconds <= MAX_ZONE_OFFSET_SECONDS;
    }
    bool at_end() const { return i_ == s_.size(); }
    bool take(char c) {
        if (at_end() || s_[i_] != c) return false;
        ++i_;
        return true;
    }
    static bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    // Three or more letters, or "<" three or more letters, digits, "+" and
    // "-", then ">".
    bool name() {
        const std::size_t start = i_;
        if (take('<')) {
            while (!at_end() && (is_alpha(s_[i_]) || is_digit(s_[i_]) || s_[i_] == '+' || s_[i_] == '-')) ++i_;
            return i_ - start - 1 >= 3 && take('>');
        }
        while (!at_end() && is_alpha(s_[i_])) ++i_;
        return i_ - start >= 3;
    }
    // A whole number of 1 to `max_digits` digits, at most `max`.
    bool number(long& value, int max_digits, long max) {
        value = 0;
        int digits = 0;
        while (!at_end() && is_digit(s_[i_]) && digits < max_digits) {
            value = value * 10 + (s_[i_++] - '0');
            ++digits;
        }
        return digits > 0 && value <= max;
    }
    // [+-]hh[:mm[:ss]], hours at most max_hours; seconds, west positive.
    bool offset(long& seconds, long max_hours) {
        const bool negative = take('-');
        if (!negative) take('+');
        long h = 0, m = 0, sec = 0;
        if (!number(h, 3, max_hours)) return false;
        if (take(':')) {
            if (!number(m, 2, 59)) return false;
            if (take(':') && !number(sec, 2, 59)) return false;
        }
        seconds = h * 3600 + m * 60 + sec;
        if (negative) seconds = -seconds;
        return true;
    }
    // ",date[/time]": Jn (1..365), n (0..365) or Mm.w.d.
    bool rule() {
        if (!take(',')) return false;
        long v = 0;
        if (take('J')) {
            if (!number(v, 3, 365) || v == 0) return false;
        } else if (take('M')) {
            if (!number(v, 2, 12) || v == 0 || !take('.') || !number(v, 1, 5) || v == 0 || !take('.') ||
                !number(v, 1, 6))
                return false;
        } else if (!number(v, 3, 365)) {
            return false;
        }
        long seconds = 0;
        return !take('/') || offset(seconds, 167);
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

bool valid_zone_data(std::string_view data) {
    if (data.size() > MAX_ZONE_FILE_BYTES) return false;
    char version = 0;
    const std::optional<TzifCounts> v1 = tzif_header(data, 0, version);
    if (!v1) return false;
    const std::uint64_t v1_end = TZIF_HEADER_BYTES + v1->block_bytes(4);
    if (v1_end > data.size()) return false;
    if (version == '\0') {
        return v1_end == data.size() && valid_tzif_block(data.substr(TZIF_HEADER_BYTES), *v1, 4);
    }
    // Version 2 and later: the C library reads the second block and the
    // footer; the first block only has to fit.
    char version2 = 0;
    const std::optional<TzifCounts> v2 = tzif_header(data, v1_end, version2);
    if (!v2 || version2 != version) return false;
    const std::uint64_t v2_begin = v1_end + TZIF_HEADER_BYTES;
    const std::uint64_t v2_end = v2_begin + v2->block_bytes(8);
    if (v2_end > data.size() || !valid_tzif_block(data.substr(v2_begin), *v2, 8)) return false;
    // The footer: a line feed, a TZ string without line feeds, a line feed,
    // and the end of the file.
    const std::string_view footer = data.substr(v2_end);
    if (footer.size() < 2 || footer.front() != '\n' || footer.back() != '\n') return false;
    const std::string_view tz = footer.substr(1, footer.size() - 2);
    return tz.find('\n') == std::string_view::npos && PosixTz(tz).valid();
}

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
    // Non-blocking, and only a regular file of at most the bound is read,
    // whole, and checked.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::string data;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
              static_cast<std::uint64_t>(st.st_size) <= MAX_ZONE_FILE_BYTES;
    if (ok) {
        // One byte more than the file's size shows a file that grew since.
        data.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        while (got < data.size()) {
            const ssize_t n = read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        data.resize(got);
        ok = got == static_cast<std::size_t>(st.st_size) && valid_zone_data(data);
    }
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
    const std::int64_t noon_as_utc =
        days_from_date(year, month, day) * SECONDS_PER_DAY_INT + SECONDS_PER_DAY_INT / 2;
    // The instant of local noon is noon less the offset in force then; two
    // rounds settle it even when the guess falls on the other side of a
    // change of offset.
    LocalOffset o = offset_at(zone, noon_as_utc);
    for (int round = 0; round < 2; ++round) o = offset_at(zone, noon_as_utc - o.seconds);
    return o;
}
