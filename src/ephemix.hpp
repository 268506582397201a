// ephemix: Sun and Moon positions, rise/set/transit search, visible light and
// twilight.  The printing routines append their sky-report lines to out; each
// is a thin shell over the pure functions below, which return small records.
//
// Time scales: MJD = Julian Date - 2400000.5 (days, UT); T = (MJD - 51544.5)
// / 36525 Julian centuries.  Event times are hours of local time counted from
// the local midnight that begins the day searched.
#pragma once

#include <array>
#include <string>

#include "common.hpp"

// Body selector: 1 (any non-zero value) the Sun, 0 the Moon.
constexpr int BODY_SUN = 1;
constexpr int BODY_MOON = 0;

// ---- Positions and sidereal time ----------------------------------------------

// Integer part of x, truncated toward zero, in single precision (exact for
// every whole number below 2^24, so for every MJD in use).
float ipart(double x);
// Fractional part x - floor(x), in [0, 1).
double fpart(double x);

// Right ascension and declination of a body.
struct EquatorialPosition {
    double ra_hours;  // [0, 24)
    double dec_deg;   // degrees, north positive
};

// Low-precision place of the Sun for T Julian centuries from J2000.
EquatorialPosition get_sun_pos(double t_centuries);
// Low-precision place of the Moon (14 longitude and 7 latitude terms).
EquatorialPosition get_moon_pos(double t_centuries);

// Local mean sidereal time, hours in [0, 24), at mjd (UT) for a longitude in
// degrees WEST positive; the century count is taken at 0h UT of the day.
double lmst(double mjd, double lon_west);
// Local sidereal time, hours in [0, 24), at mjd (UT) for a longitude in
// degrees EAST positive; lmst with the longitude's sign turned.
double zalmst(double mjd, double lon_east);

// Azimuth of a body, degrees from north through east in [0, 360], from its
// hour angle H (degrees, in [0, 360)), declination and the observer's
// latitude.  Always finite: see ephemix.cpp for the poles and the zenith.
double azimuth_deg(double hour_angle_deg, double dec_deg, double latitude);
// Altitude of a body's centre, degrees in [-90, 90], from the same three:
// geometric (no refraction), as seen from the Earth's centre.
double altitude_deg(double hour_angle_deg, double dec_deg, double latitude);

// What the azalt lines show, and the altitude (which they do not).
struct BodyDirection {
    double azimuth_deg;   // degrees from north through east, [0, 360]
    double dec_deg;       // declination, degrees
    int moon_dec_state;   // 1 when latitude > declination, else 0
    double altitude_deg;  // geometric, degrees
};
// Current direction of a body at mjd (UT), longitude EAST positive.
BodyDirection body_direction(int body, double mjd, double latitude, double lon_east);

// Current azimuth and declination lines ("sun_az", "sun_dec" or "moon_az",
// "moon_dec", "moon_dec_state") at mjd (UT), longitude east positive.
void azalt(std::string& out, int body, double mjd, double latitude, double lon_east);

// ---- Rise, set and transit ----------------------------------------------------

// Transit search: hour angle in degrees per hour of (sidereal time - RA).
constexpr double TRANSIT_DEG_PER_HOUR = 15.04107;

// Sine of the body's geometric altitude at mjd0 + hour / 24 for an observer
// at lon_west (degrees, WEST positive) whose latitude has the given cosine and
// sine.
double sinalt(int body, double mjd0, double hour, double lon_west,
              double cos_lat, double sin_lat);

// Parabola through samples at x = -1, 0, +1.
struct Parabola {
    double xe;  // abscissa of the extremum (0 for a straight line)
    double ye;  // value at the extremum (the middle sample for a straight line)
    double z1;  // roots; with exactly one root in [-1, 1], z1 is that root
    double z2;
    int nz;     // number of roots in [-1, 1]: 0, 1 or 2
};
Parabola quad(double ym, double y0, double yp);

// Result of the hourly rise/set search of one local day.
struct RiseSet {
    bool rise_found = false;
    bool set_found = false;
    double rise_hours = 0.0;  // local hours from midnight, 0 when not found
    double set_hours = 0.0;
    bool above_at_start = false;  // above the standard altitude at hour 0
    // Up: a rise was found, or the body was above at the start of the day.
    bool up() const { return rise_found || above_at_start; }
};
//   mjd0      MJD (UT) of the local midnight that begins the day searched
//   lon_west  degrees, WEST positive; latitude degrees, north positive
RiseSet find_rise_set(int body, double mjd0, double lon_west, double latitude);

// Every rise and set of the same hourly search, in order of time: the roots
// of all twelve windows (find_rise_set stops once it has a rise and a set,
// and keeps one of each).  The same samples give the same roots, so a rise
// or set that both find has the same time in both.
struct Crossing {
    double hours;  // after mjd0, 0 to 24
    bool rise;     // a rise, else a set
};
struct Crossings {
    std::array<Crossing, 24> at{};  // at most two a window
    int count = 0;
    bool above_at_start = false;
};
Crossings rise_set_crossings(int body, double mjd0, double lon_west, double latitude);

// Upper meridian transit: found is kept apart from the time, since a transit
// in the first minute of the day is at 0.0 hours.
struct Transit {
    bool found = false;
    double hours = 0.0;  // local hours from midnight; can exceed 24
};
Transit get_transit(int body, double mjd0, double lon_west);

// Length of day in hours, as the three day-length lines show it.
double day_length_hours(const RiseSet& search);

// Whole hours and truncated minutes of a time or length in hours.
struct ClockTime {
    int hours;
    int minutes;
};
ClockTime split_hours(double hours);

// The "<prefix>_<event>" line (clock time formatted with tformat) and the
// "<prefix>_<event>_T" line (decimal h.mm) of one found event.
// The clock time is local time at `zone` (for strftime's %Z and %z).
void display_event_time(std::string& out, const char* prefix, const char* event,
                        int year, int month, int day, double hours, const LocalOffset& zone);

// Why an event does not occur on the local date.
enum class NoEvent {
    AboveHorizon,  // the body (or the Sun, for a twilight) is above then
    BelowHorizon,  // it is below then
    NoTransit,     // it was up, but no upper meridian transit falls on the date
};

// One event of a local date: a rise, set, transit, or a twilight's begin or
// end.
struct SkyEvent {
    bool occurs = false;
    double hours = 0.0;                   // local hours from the midnight that begins the date
    NoEvent why = NoEvent::BelowHorizon;  // when it does not occur
};

// The rise, set and transit of a body on one local date, as the report
// shows them: a rise not found is "A.A.H." when the body was above at the
// start of the day, else "A.B.H."; a set not found is "A.A.H." when the body
// was up (it rose or was above at the start); a body that never came up is
// not searched for a transit, and a transit found at 24 h or later is none.
struct BodyEvents {
    SkyEvent rise;
    SkyEvent set;
    SkyEvent transit;
    double day_length_hours = 0.0;  // as day_length_hours() gives it (the Sun's lines)
};
BodyEvents day_events(int body, double mjd0, double lon_west, double latitude);

// Rise, set, transit and (Sun only) day-length lines of one local day.
//   mjd0      MJD (UT) of the local midnight that begins the day searched
//   lon_west  observer longitude, degrees, west positive
//   latitude  degrees, north positive
//   year, month, day and zone only feed the calendar time that tformat
//   formats.
void get_rst(std::string& out, int body, int year, int month, int day,
             double mjd0, double lon_west, double latitude, const LocalOffset& zone);

// ---- Visible light and twilight (compact solar model) -------------------------

// Angle reduced to [0, 360) degrees.
double revolution(double x);
// Angle reduced to [-180, 180) degrees.
double rev180(double x);
// Sidereal time at 0h UT, degrees, for d days from 2000 January 0.0 UT.
double GMST0(double d);

struct SunEcliptic {
    double lon_deg;      // ecliptic longitude, degrees
    double distance_au;  // astronomical units
};
SunEcliptic sunpos(double d);

struct SunEquatorial {
    double ra_deg;       // right ascension, degrees in [-180, 180]
    double dec_deg;      // declination, degrees
    double distance_au;  // astronomical units
};
SunEquatorial sun_RA_dec(double d);

// Result code of __sunriset__.
constexpr int SUN_CROSSES = 0;       // crosses the altitude on that day
constexpr int SUN_ALWAYS_ABOVE = 1;  // stays above it all day
constexpr int SUN_ALWAYS_BELOW = -1; // stays below it all day

struct Sunriset {
    int code;
    double morning_ut;  // hours of UT from 0h UT of the date; may be < 0 or > 24
    double evening_ut;
};
// Instants at which the Sun's centre passes altitude (degrees) on a date, for
// a longitude EAST positive and a latitude, both in degrees.
Sunriset __sunriset__(int year, int month, int day, double lon_east,
                      double latitude, double altitude);

// Visible light in hours from the civil (-6 degree) result: exactly 24 when
// the Sun never goes below -6 degrees, 0 when it never rises above.
double visible_light_hours(const Sunriset& civil);

// A local time in hours brought into [0, 24) by whole days.
double wrap_day_hours(double hours);

// One twilight pair (local times in hours), or the message of code +1 / -1.
void print_situation(std::string& out, int code, const char* morning_label,
                     const char* evening_label, const char* always_above_message,
                     const char* always_below_message, double morning, double evening,
                     int year, int month, int day, const LocalOffset& zone);

// A twilight of one local date: the Sun's centre at altitude_deg in the
// morning (begin) and in the evening (end), local hours wrapped into the
// date as the report shows them; when it does not cross that altitude,
// neither occurs, above (no darkness) or below (no light).
struct TwilightEvents {
    double altitude_deg = 0.0;
    SkyEvent begin;
    SkyEvent end;
};
struct SunLight {
    double visible_light_hours = 0.0;
    std::array<TwilightEvents, 3> twilight{};  // civil, nautical, astronomical
};
// Visible light and the three twilights of a date at tz_hours east of UTC.
SunLight sun_light(int year, int month, int day, double latitude, double lon_west, double tz_hours);

// Visible-light length and civil, nautical and astronomical twilight lines.
// zone names the tz_hours offset for strftime's %Z and %z.
void print_everything(std::string& out, int year, int month, int day,
                      double latitude, double lon_west, double tz_hours, const LocalOffset& zone);
