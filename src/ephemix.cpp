// ephemix: Sun and Moon positions, rise/set/transit search, visible light and
// twilight.
//
// Positions, sidereal time and the rise/set search follow the low-precision
// methods of Montenbruck and Pfleger, "Astronomy on the Personal Computer"
// (series of the solar and lunar coordinates, local sidereal time, rise and
// set by quadratic interpolation of hourly altitudes).  Visible light and
// twilight use a second, compact solar model of the Sun's mean
// elements (day numbers from 2000 January 0.0 UT).

#include "ephemix.hpp"

#include <cmath>
#include <ctime>

#include "common.hpp"

namespace {

// ---- Constants ------------------------------------------------------------------

// 24 / pi: turns the half-angle of the right-ascension formula into hours.
constexpr double RA_HOURS_PER_HALF_RAD = 7.639437268410976;
constexpr double ARCSEC_PER_RAD = 206264.8062;
constexpr double ARCSEC_PER_REV = 1296000.0;
// Obliquity of the ecliptic, fixed (about 23.44 degrees).
constexpr double COS_OBLIQUITY = 0.91748;
constexpr double SIN_OBLIQUITY = 0.39778;

// Sine of the standard altitude, indexed by the body selector: the Moon's
// +8 arc-minutes (index 0), the Sun's -50 arc-minutes (index 1).
constexpr double SIN_STD_ALTITUDE[2] = {0.002327, -0.014544};

// Transit search: the minute step in hours (not exactly 1/60).
constexpr double TRANSIT_MINUTE_STEP_HOURS = 0.016667;
constexpr int TRANSIT_TABLE_HOURS = 25;     // hours 0 to 24
constexpr int TRANSIT_MINUTE_SAMPLES = 60;

// Below these, the azimuth formula is 0/0: cos(latitude) for an observer at a
// pole (within 0.2 milli-arc-seconds), cos(altitude) for a body at the zenith
// or nadir (within 0.02 arc-seconds; asin near 1 keeps cos(altitude) only to
// about 1.5e-8, so a body exactly overhead can come out that far off).
constexpr double POLE_COS_LATITUDE = 1e-9;
constexpr double ZENITH_COS_ALTITUDE = 1e-7;

// Compact solar model: 1 / 360 as the reduction of revolution() writes it.
constexpr double INV_360 = 0.002777777777777778;
// 2000 January 0.0 UT in days from 1970-01-01: the origin of the day count
// d of the compact solar model.
constexpr std::int64_t SUNRISET_DAY_ZERO = 10956;

double centuries_from_j2000(double mjd) {
    return (mjd - MJD_J2000) / DAYS_PER_JULIAN_CENTURY;
}

double clamp_unit(double x) {
    if (x > 1.0) return 1.0;
    if (x < -1.0) return -1.0;
    return x;
}

EquatorialPosition body_pos(int body, double t_centuries) {
    return body != 0 ? get_sun_pos(t_centuries) : get_moon_pos(t_centuries);
}

const char* body_prefix(int body) { return body != 0 ? "sun" : "moon"; }

}  // namespace

// ============================================================================
// Positions and sidereal time
// ============================================================================

float ipart(double x) {
    if (x == 0.0) return 0.0F;
    const double whole = std::floor(std::fabs(x));
    return static_cast<float>(x > 0.0 ? whole : -whole);
}

double fpart(double x) {
    double f = x - std::floor(x);
    if (f < 0.0) f += 1.0;
    return f;
}

namespace {

// Right ascension and declination of the unit vector (x, y, z) in
// equatorial axes: RA = 2 atan(y / (x + rho)) with rho = sqrt(1 - z^2),
// raised into [0, 24) hours.
EquatorialPosition equatorial_position(double x, double y, double z) {
    const double rho = std::sqrt(1.0 - z * z);
    EquatorialPosition pos;
    pos.dec_deg = DEG_PER_RAD * std::atan2(z, rho);
    pos.ra_hours = RA_HOURS_PER_HALF_RAD * std::atan2(y, x + rho);
    if (pos.ra_hours < 0.0) pos.ra_hours += HOURS_PER_DAY;
    return pos;
}

}  // namespace

namespace {

// The Sun's mean anomaly, radians in [0, 2 pi), T Julian centuries from J2000.
double sun_mean_anomaly(double t) { return TWO_PI * fpart(0.993133 + 99.997361 * t); }

}  // namespace

// The Sun: mean anomaly and the equation of centre in arc-seconds, then the
// ecliptic longitude turned into equatorial coordinates.
EquatorialPosition get_sun_pos(double t) {
    const double m = sun_mean_anomaly(t);
    const double dl = 6893.0 * std::sin(m) + 72.0 * std::sin(2.0 * m);
    const double l = TWO_PI * fpart(0.7859453 + m / TWO_PI + (6191.2 * t + dl) / ARCSEC_PER_REV);
    const double sl = std::sin(l);
    return equatorial_position(std::cos(l), COS_OBLIQUITY * sl, SIN_OBLIQUITY * sl);
}

// The Moon: the main periodic terms of the Moon's longitude and latitude
// (arc-seconds), in their customary order.
EquatorialPosition get_moon_pos(double t) {
    const double l0 = fpart(0.606433 + 1336.855225 * t);          // mean longitude, rev
    const double l = TWO_PI * fpart(0.374897 + 1325.55241 * t);    // Moon's mean anomaly
    const double ls = sun_mean_anomaly(t);
    const double d = TWO_PI * fpart(0.827361 + 1236.853086 * t);   // mean elongation
    const double f = TWO_PI * fpart(0.259086 + 1342.227825 * t);   // argument of latitude

    const double dl = 22640.0 * std::sin(l)
                    - 4586.0 * std::sin(l - 2.0 * d)
                    + 2370.0 * std::sin(2.0 * d)
                    + 769.0 * std::sin(2.0 * l)
                    - 668.0 * std::sin(ls)
                    - 412.0 * std::sin(2.0 * f)
                    - 212.0 * std::sin(2.0 * l - 2.0 * d)
                    - 206.0 * std::sin(l + ls - 2.0 * d)
                    + 192.0 * std::sin(l + 2.0 * d)
                    - 165.0 * std::sin(ls - 2.0 * d)
                    - 125.0 * std::sin(d)
                    - 110.0 * std::sin(l + ls)
                    + 148.0 * std::sin(l - ls)
                    - 55.0 * std::sin(2.0 * f - 2.0 * d);

    const double s = f + (dl + 412.0 * std::sin(2.0 * f) + 541.0 * std::sin(ls)) / ARCSEC_PER_RAD;
    const double h = f - 2.0 * d;
    const double n = -526.0 * std::sin(h)
                   + 44.0 * std::sin(l + h)
                   - 31.0 * std::sin(h - l)
                   - 23.0 * std::sin(ls + h)
                   + 11.0 * std::sin(h - ls)
                   - 25.0 * std::sin(f - 2.0 * l)
                   + 21.0 * std::sin(f - l);

    const double lambda = TWO_PI * fpart(l0 + dl / ARCSEC_PER_REV);  // ecliptic longitude
    const double b = (18520.0 * std::sin(s) + n) / ARCSEC_PER_RAD;   // ecliptic latitude
    const double cb = std::cos(b);
    const double v = cb * std::sin(lambda);
    const double w = std::sin(b);
    return equatorial_position(cb * std::cos(lambda), COS_OBLIQUITY * v - SIN_OBLIQUITY * w,
                               SIN_OBLIQUITY * v + COS_OBLIQUITY * w);
}

namespace {

// Greenwich mean sidereal time in hours (not reduced) from the UT hours of
// the day and a century count t (IAU 1982 polynomial, truncated).
double gmst_hours(double ut, double t) {
    return 6.697374558 + 1.0027379093 * ut
         + (8640184.812866 + (0.093104 - 0.0000062 * t) * t) * t / 3600.0;
}

}  // namespace

double lmst(double mjd, double lon_west) {
    const double mjd0 = ipart(mjd);
    const double ut = (mjd - mjd0) * HOURS_PER_DAY;
    const double t0 = centuries_from_j2000(mjd0);
    const double gmst = gmst_hours(ut, t0);
    return HOURS_PER_DAY * fpart((gmst - lon_west / DEG_PER_HOUR) / HOURS_PER_DAY);
}

// The same sidereal time as lmst: the polynomial's century count is that of
// 0h UT, and the hours elapsed since then enter through the 1.0027379093
// term only.  (Taking the count at the instant instead would count the day's
// elapsed hours twice and run 3.9 minutes of time ahead per day of UT.)
double zalmst(double mjd, double lon_east) {
    const double mjd0 = ipart(mjd);
    const double ut = (mjd - mjd0) * HOURS_PER_DAY;
    const double t0 = centuries_from_j2000(mjd0);
    const double gmst = gmst_hours(ut, t0);
    return HOURS_PER_DAY * fpart((gmst + lon_east / DEG_PER_HOUR) / HOURS_PER_DAY);
}

// sin a = sin dec sin lat + cos dec cos lat cos H, clamped into [-1, 1].
double altitude_deg(double hour_angle_deg, double dec_deg, double latitude) {
    const double sin_alt = sin_deg(dec_deg) * sin_deg(latitude)
                         + cos_deg(dec_deg) * cos_deg(latitude) * cos_deg(hour_angle_deg);
    return DEG_PER_RAD * std::asin(clamp_unit(sin_alt));
}

// A = acos((sin dec - sin lat sin alt) / (cos lat cos alt)), 360 - A when the
// body is west of the meridian or on it (sin H >= 0).  Both inverse-function
// arguments are clamped into [-1, 1]: rounding can push them an ulp outside
// (a body exactly on the meridian), which would give "nan".
// Where the quotient is 0/0 the azimuth is defined as follows:
//   - observer at a pole (cos lat = 0): measured from the direction of the
//     observer's own meridian (the given longitude): 180 + H at the north
//     pole, 360 - H at the south pole, which is what the formula tends to
//     when the pole is approached along that meridian;
//   - body at the zenith or nadir (cos alt = 0), the azimuth is undefined:
//     180 is given, as for a body on the meridian south of the zenith.
double azimuth_deg(double hour_angle_deg, double dec_deg, double latitude) {
    const double sin_dec = sin_deg(dec_deg);
    const double sin_lat = sin_deg(latitude);
    const double cos_lat = cos_deg(latitude);
    const double alt = altitude_deg(hour_angle_deg, dec_deg, latitude);  // carried in degrees
    const double cos_alt = cos_deg(alt);

    if (std::fabs(cos_lat) < POLE_COS_LATITUDE) {
        const double a = latitude > 0.0 ? 180.0 + hour_angle_deg : 360.0 - hour_angle_deg;
        return a > 360.0 ? a - 360.0 : a;
    }
    if (std::fabs(cos_alt) < ZENITH_COS_ALTITUDE) return 180.0;

    const double q = (sin_dec - sin_lat * sin_deg(alt)) / (cos_lat * cos_alt);
    double a = DEG_PER_RAD * std::acos(clamp_unit(q));
    if (sin_deg(hour_angle_deg) >= 0.0) a = 360.0 - a;
    return a;
}

BodyDirection body_direction(int body, double mjd, double latitude, double lon_east) {
    const EquatorialPosition pos = body_pos(body, centuries_from_j2000(mjd));
    double h = DEG_PER_HOUR * (zalmst(mjd, lon_east) - pos.ra_hours);
    if (h < 0.0) h += 360.0;
    BodyDirection dir;
    dir.azimuth_deg = azimuth_deg(h, pos.dec_deg, latitude);
    dir.dec_deg = pos.dec_deg;
    dir.moon_dec_state = latitude > pos.dec_deg ? 1 : 0;
    dir.altitude_deg = altitude_deg(h, pos.dec_deg, latitude);
    return dir;
}

void azalt(std::string& out, int body, double mjd, double latitude, double lon_east) {
    const BodyDirection dir = body_direction(body, mjd, latitude, lon_east);
    if (body != 0) {
        appendf(out, "\nsun_az=\"%3.9f\"", dir.azimuth_deg);
        appendf(out, "\nsun_dec=\"%3.9f\"", dir.dec_deg);
    } else {
        appendf(out, "\nmoon_az=\"%3.9f\"", dir.azimuth_deg);
        appendf(out, "\nmoon_dec=\"%3.9f\"", dir.dec_deg);
        appendf(out, "\nmoon_dec_state=\"%1.0f\"", static_cast<double>(dir.moon_dec_state));
    }
}

// ============================================================================
// Rise and set search
// ============================================================================

double sinalt(int body, double mjd0, double hour, double lon_west,
              double cos_lat, double sin_lat) {
    const double mjd = mjd0 + hour / HOURS_PER_DAY;
    const EquatorialPosition pos = body_pos(body, centuries_from_j2000(mjd));
    const double tau = DEG_PER_HOUR * (lmst(mjd, lon_west) - pos.ra_hours);  // hour angle, deg
    return sin_lat * sin_deg(pos.dec_deg) + cos_lat * cos_deg(pos.dec_deg) * cos_deg(tau);
}

// QUAD: y = a x^2 + b x + c through (-1, ym), (0, y0), (+1, yp).  Three
// samples on a straight line (a = 0) have no extremum and are taken to have
// no root in the window, even when they change sign.
Parabola quad(double ym, double y0, double yp) {
    Parabola p{0.0, 0.0, 0.0, 0.0, 0};
    const double a = 0.5 * (ym + yp) - y0;
    const double b = 0.5 * (yp - ym);
    const double c = y0;
    if (a == 0.0) {
        p.ye = c;
        return p;
    }
    p.xe = -b / (2.0 * a);
    p.ye = (a * p.xe + b) * p.xe + c;
    const double dis = b * b - 4.0 * a * c;
    if (dis > 0.0) {
        const double dx = 0.5 * std::sqrt(dis) / std::fabs(a);
        p.z1 = p.xe - dx;
        p.z2 = p.xe + dx;
        if (std::fabs(p.z1) <= 1.0) ++p.nz;
        if (std::fabs(p.z2) <= 1.0) ++p.nz;
        if (p.z1 < -1.0) p.z1 = p.z2;
    }
    return p;
}

namespace {

// The events of one window of the search: the parabola through the samples
// (above the standard altitude when positive) at hour - 1, hour, hour + 1.
// One root is a rise when the window begins below, else a set; of two, the
// first is the set when the body dips below between them, else the rise.
struct WindowEvents {
    bool rise = false;
    bool set = false;
    double rise_hours = 0.0;
    double set_hours = 0.0;
};
WindowEvents window_events(double hour, double ym, double y0, double yp) {
    const Parabola p = quad(ym, y0, yp);
    WindowEvents w;
    if (p.nz == 1) {
        if (ym < 0.0) {
            w.rise = true;
            w.rise_hours = hour + p.z1;
        } else {
            w.set = true;
            w.set_hours = hour + p.z1;
        }
    } else if (p.nz == 2) {
        w.rise = w.set = true;
        const bool dips = p.ye < 0.0;
        w.rise_hours = hour + (dips ? p.z2 : p.z1);
        w.set_hours = hour + (dips ? p.z1 : p.z2);
    }
    return w;
}

// The sine of the altitude above the standard altitude at `hour`.
struct AltitudeSamples {
    int body;
    double mjd0, lon_west, cos_lat, sin_lat, h0;
    double at(double hour) const { return sinalt(body, mjd0, hour, lon_west, cos_lat, sin_lat) - h0; }
};
AltitudeSamples altitude_samples(int body, double mjd0, double lon_west, double latitude) {
    return AltitudeSamples{body, mjd0, lon_west, cos_deg(latitude), sin_deg(latitude),
                           SIN_STD_ALTITUDE[body != 0 ? 1 : 0]};
}

// Walks the windows of the search in order: the samples of hours h-1, h,
// h+1 for h = 1, 3, ..., 23, taken as they are needed, and the events of
// each window handed to visit until it answers false.  Returns whether the
// body is above the standard altitude at hour 0.
template <typename Visit>
bool walk_windows(const AltitudeSamples& sample, Visit visit) {
    double ym = sample.at(0.0);
    const bool above_at_start = ym > 0.0;
    for (double hour = 1.0; hour < HOURS_PER_DAY; hour += 2.0) {
        const double y0 = sample.at(hour);
        const double yp = sample.at(hour + 1.0);
        if (!visit(window_events(hour, ym, y0, yp))) break;
        ym = yp;
    }
    return above_at_start;
}

}  // namespace

// Each run of three hourly samples is fitted with a parabola whose roots in
// the window are the events.  A later root of the same kind replaces an
// earlier one until both a rise and a set have been found.
RiseSet find_rise_set(int body, double mjd0, double lon_west, double latitude) {
    RiseSet rs;
    rs.above_at_start = walk_windows(altitude_samples(body, mjd0, lon_west, latitude), [&](const WindowEvents& w) {
        if (w.rise) {
            rs.rise_hours = w.rise_hours;
            rs.rise_found = true;
        }
        if (w.set) {
            rs.set_hours = w.set_hours;
            rs.set_found = true;
        }
        return !(rs.rise_found && rs.set_found);
    });
    return rs;
}

Crossings rise_set_crossings(int body, double mjd0, double lon_west, double latitude) {
    Crossings c;
    c.above_at_start = walk_windows(altitude_samples(body, mjd0, lon_west, latitude), [&](const WindowEvents& w) {
        const bool rise_first = w.rise && (!w.set || w.rise_hours <= w.set_hours);
        if (rise_first) c.at[c.count++] = Crossing{w.rise_hours, true};
        if (w.set) c.at[c.count++] = Crossing{w.set_hours, false};
        if (w.rise && !rise_first) c.at[c.count++] = Crossing{w.rise_hours, true};
        return true;
    });
    return c;
}

// ============================================================================
// Meridian transit
// ============================================================================

namespace {

// Local sidereal time minus right ascension, in hours (not reduced: both lie
// in [0, 24), so the difference lies in (-24, 24)), at h hours after mjd0.
double sidereal_minus_ra_hours(int body, double mjd0, double lon_west, double h) {
    const double mjd = mjd0 + h / HOURS_PER_DAY;
    const EquatorialPosition pos = body_pos(body, centuries_from_j2000(mjd));
    return lmst(mjd, lon_west) - pos.ra_hours;
}

// Hour angle in degrees (not reduced) at h hours after mjd0: the hourly
// table of the search.
double transit_hour_angle(int body, double mjd0, double lon_west, double h) {
    return TRANSIT_DEG_PER_HOUR * sidereal_minus_ra_hours(body, mjd0, lon_west, h);
}

// Hour angle in degrees at h hours after mjd0, its hours first reduced into
// [-12, 12): the minute scan.  Unreduced, the hour angle of a body whose
// right ascension is just under 24 h jumps from just below 0 to about -360
// degrees when the sidereal time passes 0 h in the minute after the transit,
// and the sign change at the transit itself is missed.
double reduced_hour_angle(int body, double mjd0, double lon_west, double h) {
    double hours = sidereal_minus_ra_hours(body, mjd0, lon_west, h);
    if (hours >= 12.0) {
        hours -= HOURS_PER_DAY;
    } else if (hours < -12.0) {
        hours += HOURS_PER_DAY;
    }
    return TRANSIT_DEG_PER_HOUR * hours;
}

struct MinuteScan {
    double hours;    // the minute before the crossing, or start + 60 steps
    int first_sign;  // sign of the hour angle at the start (+1 for 0 or more)
};

// Signs of the reduced hour angle at start, start + step, ... (60 samples,
// offsets accumulated); the first change from -1 to +1 at k, k + 1 gives
// start + k steps.  Sampling stops at that change: later samples cannot
// alter it.
MinuteScan scan_minutes(int body, double mjd0, double lon_west, int start) {
    MinuteScan scan{0.0, 1};
    double offset = 0.0;
    int previous = 0;
    for (int k = 0; k < TRANSIT_MINUTE_SAMPLES; ++k) {
        const double ha = reduced_hour_angle(body, mjd0, lon_west, start + offset);
        const int sign = ha < 0.0 ? -1 : 1;
        if (k == 0) {
            scan.first_sign = sign;
        } else if (previous == -1 && sign == 1) {
            scan.hours = start + (k - 1) * TRANSIT_MINUTE_STEP_HOURS;
            return scan;
        }
        previous = sign;
        offset += TRANSIT_MINUTE_STEP_HOURS;
    }
    scan.hours = start + TRANSIT_MINUTE_SAMPLES * TRANSIT_MINUTE_STEP_HOURS;
    return scan;
}

}  // namespace

// The start hour is the first whole hour at which the body is less than about
// an hour east of the meridian (-14 <= v <= 0 whole degrees, or v > 345 across
// the 24 h wrap of sidereal time); the minute scan of that hour gives the
// time.  When v is 0 but the hour angle is already 0 or more, the crossing
// happened in the minutes before the start hour: the preceding hour is
// scanned instead, and at hour 0 that crossing belongs to the previous day,
// so the search goes on with the next qualifying hour.  The hourly values
// (whole degrees, truncated toward zero) are computed as the search reaches
// them: hours after the start hour are never needed.
Transit get_transit(int body, double mjd0, double lon_west) {
    for (int h = 0; h < TRANSIT_TABLE_HOURS; ++h) {
        const double v = std::trunc(transit_hour_angle(body, mjd0, lon_west, h));
        const bool east_of_meridian = v >= -14.0 && v <= 0.0;
        if (!east_of_meridian && !(v > 345.0)) continue;
        if (h == TRANSIT_TABLE_HOURS - 1) return Transit{};
        MinuteScan scan = scan_minutes(body, mjd0, lon_west, h);
        if (east_of_meridian && scan.first_sign > 0) {
            if (h == 0) continue;
            scan = scan_minutes(body, mjd0, lon_west, h - 1);
        }
        return Transit{true, scan.hours};
    }
    return Transit{};
}

// ============================================================================
// Printing of the rise/set block
// ============================================================================

// Whole hours and truncated minutes (never rounded: 6.9999 gives 6 h 59 m).
// The callers pass times and lengths of at most a day or so; a value that is
// not finite or beyond +-10^6 hours (which no caller produces) gives 0 h 0 m
// rather than an out-of-range conversion.
ClockTime split_hours(double hours) {
    if (!std::isfinite(hours) || std::fabs(hours) > 1e6) return ClockTime{0, 0};
    const double whole = std::floor(hours);
    return ClockTime{static_cast<int>(whole),
                     static_cast<int>((hours - whole) * MINUTES_PER_HOUR)};
}

// The clock time is built with mk_tm, which normalises it (an hour of 24 is
// 00 of the next day), and formatted whole with tformat, however long.
void display_event_time(std::string& out, const char* prefix, const char* event,
                        int year, int month, int day, double hours, const LocalOffset& zone) {
    const ClockTime c = split_hours(hours);
    std::tm tmv2{};
    mk_tm(&tmv2, year, month, day, c.hours, c.minutes, 0, zone);
    // Keys: sun_rise, sun_set, sun_mer_trans, moon_rise, moon_set,
    // moon_mer_trans, and each with "_T": sun_rise_T ... moon_mer_trans_T.
    appendf(out, "\n%s_%s=\"%s\"", prefix, event, format_time(tformat, tmv2).c_str());
    appendf(out, "\n%s_%s_T=\"%1d.%2.2d\"", prefix, event, c.hours, c.minutes);
}

// L = set - rise (a time not found is 0).  Sun above at midnight: + 24 when
// the rise is later than the set, and a polar day (L = 0, or over 24) is 24
// hours on all three lines.  Sun below at midnight: + 24 when L is negative
// (it rises and does not set again before midnight, leaving 24 - rise hours
// of daylight, or the search kept a rise later than the set).
double day_length_hours(const RiseSet& search) {
    double length = search.set_hours - search.rise_hours;
    if (search.above_at_start) {
        if (search.rise_hours > search.set_hours) length += HOURS_PER_DAY;
        if (length > HOURS_PER_DAY || length == 0.0) length = HOURS_PER_DAY;
    } else if (length < 0.0) {
        length += HOURS_PER_DAY;
    }
    return length;
}

namespace {

SkyEvent event_at(double hours) { return SkyEvent{true, hours, NoEvent::BelowHorizon}; }
SkyEvent no_event(NoEvent why) { return SkyEvent{false, 0.0, why}; }
NoEvent above_or_below(bool above) { return above ? NoEvent::AboveHorizon : NoEvent::BelowHorizon; }

const char* horizon_text(NoEvent why) { return why == NoEvent::AboveHorizon ? "A.A.H." : "A.B.H."; }

// The "<prefix>_<event>" and "_T" lines of an event that occurs, or the
// "A.A.H."/"A.B.H." and "NA" lines of one that does not.
// Keys: sun_rise, sun_rise_T, sun_set, sun_set_T, moon_rise, moon_rise_T,
// moon_set, moon_set_T.
void print_rise_or_set(std::string& out, const char* prefix, const char* event, const SkyEvent& e,
                       int year, int month, int day, const LocalOffset& zone) {
    if (e.occurs) {
        display_event_time(out, prefix, event, year, month, day, e.hours, zone);
        return;
    }
    appendf(out, "\n%s_%s=\"%s\"", prefix, event, horizon_text(e.why));
    appendf(out, "\n%s_%s_T=\"NA\"", prefix, event);
}

void print_transit_lines(std::string& out, const char* prefix, const SkyEvent& e,
                         int year, int month, int day, const LocalOffset& zone) {
    if (e.occurs) {
        display_event_time(out, prefix, "mer_trans", year, month, day, e.hours, zone);
        return;
    }
    appendf(out, "\n%s_mer_trans", prefix);  // sun_mer_trans, moon_mer_trans
    appendf(out, "=\"N.M.T.\"");
}

void print_day_length_lines(std::string& out, double length) {
    const ClockTime c = split_hours(length);
    appendf(out, "\nlength_day=\"%2.2dh %2.2dm\"", c.hours, c.minutes);
    appendf(out, "\nlength_day_T=\"%1d.%2.2d\"", c.hours, c.minutes);
    appendf(out, "\nlength_day_raw=\"%1.6f\"", length);
}

}  // namespace

BodyEvents day_events(int body, double mjd0, double lon_west, double latitude) {
    const RiseSet rs = find_rise_set(body, mjd0, lon_west, latitude);
    BodyEvents ev;
    ev.rise = rs.rise_found ? event_at(rs.rise_hours) : no_event(above_or_below(rs.above_at_start));
    ev.set = rs.set_found ? event_at(rs.set_hours) : no_event(above_or_below(rs.up()));
    if (!rs.up()) {
        ev.transit = no_event(NoEvent::BelowHorizon);
    } else {
        const Transit tr = get_transit(body, mjd0, lon_west);
        ev.transit = (tr.found && tr.hours < HOURS_PER_DAY) ? event_at(tr.hours) : no_event(NoEvent::NoTransit);
    }
    ev.day_length_hours = day_length_hours(rs);
    return ev;
}

void get_rst(std::string& out, int body, int year, int month, int day,
             double mjd0, double lon_west, double latitude, const LocalOffset& zone) {
    const char* prefix = body_prefix(body);
    const BodyEvents ev = day_events(body, mjd0, lon_west, latitude);
    print_rise_or_set(out, prefix, "rise", ev.rise, year, month, day, zone);
    print_rise_or_set(out, prefix, "set", ev.set, year, month, day, zone);
    print_transit_lines(out, prefix, ev.transit, year, month, day, zone);
    if (body != 0) print_day_length_lines(out, ev.day_length_hours);
}

// ============================================================================
// Visible light and twilight
// ============================================================================

double revolution(double x) { return x - 360.0 * std::floor(x * INV_360); }

double rev180(double x) { return x - 360.0 * std::floor(x / 360.0 + 0.5); }

double GMST0(double d) { return revolution(818.9874 + 0.985647352 * d); }

// Mean anomaly, argument of perihelion and eccentricity of the Sun's orbit,
// one step of Kepler's equation, then longitude = true anomaly + perihelion.
SunEcliptic sunpos(double d) {
    const double m = revolution(356.047 + 0.9856002585 * d);
    const double w = 282.9404 + 0.0000470935 * d;
    const double e = 0.016709 - 0.000000001151 * d;
    const double ecc_anomaly = m + e * DEG_PER_RAD * sin_deg(m) * (1.0 + e * cos_deg(m));
    const double x = cos_deg(ecc_anomaly) - e;
    const double y = std::sqrt(1.0 - e * e) * sin_deg(ecc_anomaly);
    SunEcliptic s;
    s.distance_au = std::sqrt(x * x + y * y);
    const double v = DEG_PER_RAD * std::atan2(y, x);
    s.lon_deg = v + w;
    if (s.lon_deg >= 360.0) s.lon_deg -= 360.0;
    return s;
}

// Ecliptic to equatorial with the obliquity of date.
SunEquatorial sun_RA_dec(double d) {
    const SunEcliptic ecl = sunpos(d);
    const double x = ecl.distance_au * cos_deg(ecl.lon_deg);
    double y = ecl.distance_au * sin_deg(ecl.lon_deg);
    const double obliquity = 23.4393 - 0.0000003563 * d;
    const double z = y * sin_deg(obliquity);
    y = y * cos_deg(obliquity);
    SunEquatorial s;
    s.ra_deg = DEG_PER_RAD * std::atan2(y, x);
    s.dec_deg = DEG_PER_RAD * std::atan2(z, std::sqrt(x * x + y * y));
    s.distance_au = ecl.distance_au;
    return s;
}

// The day count is the Gregorian one, formed in 64 bits: the short formula
// 367 y - 7 (y + (m + 9) / 12) / 4 + 275 m / 9 + day - 730530 gives the same
// numbers only from March 1900 to February 2100, and no year the command
// line can give overflows it.
Sunriset __sunriset__(int year, int month, int day, double lon_east,
                      double latitude, double altitude) {
    const std::int64_t days = days_from_date(year, month, day) - SUNRISET_DAY_ZERO;
    const double d = static_cast<double>(days) + 0.5 - lon_east / 360.0;  // local noon

    const double sid = revolution(GMST0(d) + 180.0 + lon_east);
    const SunEquatorial sun = sun_RA_dec(d);
    const double tsouth = 12.0 - rev180(sid - sun.ra_deg) / DEG_PER_HOUR;
    const double cost = (sin_deg(altitude) - sin_deg(latitude) * sin_deg(sun.dec_deg))
                      / (cos_deg(latitude) * cos_deg(sun.dec_deg));
    Sunriset r;
    double t = 0.0;
    if (cost >= 1.0) {
        r.code = SUN_ALWAYS_BELOW;
        t = 0.0;
    } else if (cost <= -1.0) {
        r.code = SUN_ALWAYS_ABOVE;
        t = 12.0;
    } else {
        r.code = SUN_CROSSES;
        t = DEG_PER_RAD * std::acos(cost) / DEG_PER_HOUR;
    }
    r.morning_ut = tsouth - t;
    r.evening_ut = tsouth + t;
    return r;
}

// The difference of the two civil times is twice the half-arc; the two
// whole-day cases are given exactly (tsouth + 12 - (tsouth - 12) can come out
// as 23.999999999999996).
double visible_light_hours(const Sunriset& civil) {
    if (civil.code == SUN_ALWAYS_ABOVE) return HOURS_PER_DAY;
    if (civil.code == SUN_ALWAYS_BELOW) return 0.0;
    return civil.evening_ut - civil.morning_ut;
}

// With any offset of a day or less a single step of 24 hours suffices; the
// remainder form also keeps larger offsets within the requested date.
double wrap_day_hours(double hours) {
    double h = std::fmod(hours, HOURS_PER_DAY);
    if (h < 0.0) h += HOURS_PER_DAY;
    if (h >= HOURS_PER_DAY) h -= HOURS_PER_DAY;
    return h;
}

void print_situation(std::string& out, int code, const char* morning_label,
                     const char* evening_label, const char* always_above_message,
                     const char* always_below_message, double morning, double evening,
                     int year, int month, int day, const LocalOffset& zone) {
    if (code == SUN_ALWAYS_ABOVE) {
        appendf(out, "\n%s", always_above_message);
        return;
    }
    if (code == SUN_ALWAYS_BELOW) {
        appendf(out, "\n%s", always_below_message);
        return;
    }
    // Both times keep the requested date even when shifted by a day.
    const ClockTime m = split_hours(wrap_day_hours(morning));
    const ClockTime e = split_hours(wrap_day_hours(evening));
    std::tm tmv2{};
    std::tm tmv3{};
    mk_tm(&tmv2, year, month, day, m.hours, m.minutes, 0, zone);
    mk_tm(&tmv3, year, month, day, e.hours, e.minutes, 0, zone);
    appendf(out, "\n%s\"%s\"\n%s\"%s\"", morning_label, format_time(tformat, tmv2).c_str(),
            evening_label, format_time(tformat, tmv3).c_str());
}

namespace {

struct TwilightKind {
    double altitude_deg;  // of the Sun's centre
    const char* morning_label;
    const char* evening_label;
    const char* always_above_message;
    const char* always_below_message;
};

constexpr TwilightKind TWILIGHT_KINDS[] = {
    {-6.0, "civ_twilt_R=", "civ_twilt_S=",
     "civ_twilt_R=\"No Sun Set\"", "civ_twilt_R=\"No Sun Rise\""},
    {-12.0, "nau_twilt_R=", "nau_twilt_S=",
     "nau_twilt_R=\"No Sun Set\"", "nau_twilt_R=\"No Sun Rise\""},
    {-18.0, "ast_twilt_R=", "ast_twilt_S=",
     "ast_twilt_R=\"No Sun Set\"", "ast_twilt_R=\"No Sun Rise\""},
};

}  // namespace

SunLight sun_light(int year, int month, int day, double latitude, double lon_west, double tz_hours) {
    const double lon_east = -lon_west;
    SunLight light;
    for (std::size_t i = 0; i < light.twilight.size(); ++i) {
        TwilightEvents& t = light.twilight[i];
        t.altitude_deg = TWILIGHT_KINDS[i].altitude_deg;
        const Sunriset r = __sunriset__(year, month, day, lon_east, latitude, t.altitude_deg);
        if (i == 0) light.visible_light_hours = visible_light_hours(r);
        if (r.code == SUN_CROSSES) {
            // Both times keep the requested date even when shifted by a day.
            t.begin = event_at(wrap_day_hours(r.morning_ut + tz_hours));
            t.end = event_at(wrap_day_hours(r.evening_ut + tz_hours));
        } else {
            t.begin = t.end = no_event(above_or_below(r.code == SUN_ALWAYS_ABOVE));
        }
    }
    return light;
}

void print_everything(std::string& out, int year, int month, int day,
                      double latitude, double lon_west, double tz_hours, const LocalOffset& zone) {
    const SunLight light = sun_light(year, month, day, latitude, lon_west, tz_hours);
    const ClockTime c = split_hours(light.visible_light_hours);
    appendf(out, "\nlength_visible_light=\"%2.2dh %2.2dm\"", c.hours, c.minutes);
    appendf(out, "\nlength_visible_light_T=\"%1d.%2.2d\"", c.hours, c.minutes);
    for (std::size_t i = 0; i < light.twilight.size(); ++i) {
        const TwilightKind& k = TWILIGHT_KINDS[i];
        const TwilightEvents& t = light.twilight[i];
        const int code = t.begin.occurs                           ? SUN_CROSSES
                         : t.begin.why == NoEvent::AboveHorizon ? SUN_ALWAYS_ABOVE
                                                                  : SUN_ALWAYS_BELOW;
        print_situation(out, code, k.morning_label, k.evening_label, k.always_above_message,
                        k.always_below_message, t.begin.hours, t.end.hours, year, month, day, zone);
    }
}
