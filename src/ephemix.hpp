// ephemix: Sun and Moon positions, rise/set/transit search, visible light and
// twilight.  The printing routines append their sky-report lines to out.
#pragma once

#include <string>

// Body selector: 1 (any non-zero value) the Sun, 0 the Moon.
constexpr int BODY_SUN = 1;
constexpr int BODY_MOON = 0;

// Rise, set, transit and (Sun only) day-length lines of one local day.
//   mjd0      MJD (UT) of the local midnight that begins the day searched
//   lon_west  observer longitude, degrees, west positive
//   latitude  degrees, north positive
//   year, month, day only feed the calendar time that tformat formats.
void get_rst(std::string& out, int body, int year, int month, int day,
             double mjd0, double lon_west, double latitude);

// Current azimuth and declination lines ("sun_az", "sun_dec" or "moon_az",
// "moon_dec", "moon_dec_state") at mjd (UT), longitude east positive.
void azalt(std::string& out, int body, double mjd, double latitude, double lon_east);

// Visible-light length and civil, nautical and astronomical twilight lines.
void print_everything(std::string& out, int year, int month, int day,
                      double latitude, double lon_west, double tz_hours);
