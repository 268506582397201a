#!/usr/bin/python3
"""Measures the sky report of ephemix against PyEphem (Debian package
python3-ephem) on a fixed grid of cases.

    tools/sky_accuracy.py --ephemix build/default/ephemix

computes the reference values of the grid, writes them to the fixture
tests/fixtures/sky_accuracy.jsonl (read by the regression test
tests/check_sky_accuracy.py, which needs no PyEphem), runs ephemix on the
grid, and writes the table of errors, with the regression bounds, into
docs/ACCURACY.md (and to standard output).

The reference follows the program's definitions (see docs/ACCURACY.md):
  - positions are geocentric apparent right ascension and declination of
    date; hour angles use the local apparent sidereal time; altitude and
    azimuth are those seen from the Earth's centre with the horizon of the
    given latitude, without refraction;
  - the Sun rises and sets when its centre is at -50' (refraction and
    semi-diameter included), the Moon when its centre is at +8'; the
    twilights begin and end with the Sun's centre at -6, -12 and -18 degrees;
  - transits are upper meridian transits, given for a day on which the body
    is up at some time (as the program gives them);
  - the phase instants are those of geocentric apparent ecliptic longitude
    of the Moon minus the Sun's of 0, 90, 180 and 270 degrees.
"""

import argparse
import math
import os
import subprocess
import sys

import ephem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sky_compare  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DUBLIN_JD_OF_UNIX_EPOCH = 25567.5  # ephem.Date('1970/1/1'): days from 1899 Dec 31 12h UT
SAMPLE_STEP = 600.0                # seconds between altitude samples
TOLERANCE = 0.05                   # seconds, of a refined crossing
SUN_RISE_SET_DEG = -50.0 / 60.0
MOON_RISE_SET_DEG = 8.0 / 60.0
TWILIGHT_DEG = {"civil": -6.0, "nautical": -12.0, "astronomical": -18.0}
DAY = 86400.0


def dublin(t):
    return DUBLIN_JD_OF_UNIX_EPOCH + t / DAY


def unix(d):
    return (float(d) - DUBLIN_JD_OF_UNIX_EPOCH) * DAY


class Place:
    """Geocentric apparent hour angle, declination, altitude and azimuth of
    the Sun or the Moon for an observer's latitude and longitude."""

    def __init__(self, lat_deg, lon_deg):
        self.observer = ephem.Observer()
        self.observer.lat = math.radians(lat_deg)
        self.observer.lon = math.radians(lon_deg)
        self.observer.pressure = 0.0
        self.sin_lat = math.sin(math.radians(lat_deg))
        self.cos_lat = math.cos(math.radians(lat_deg))
        self.bodies = {"sun": ephem.Sun(), "moon": ephem.Moon()}

    def hour_angle_dec(self, body, t):
        """Hour angle in (-pi, pi] and declination, radians."""
        b = self.bodies[body]
        d = dublin(t)
        b.compute(d)  # no observer: geocentric, apparent place of date
        self.observer.date = d
        h = (float(self.observer.sidereal_time()) - float(b.g_ra)) % (2.0 * math.pi)
        if h > math.pi:
            h -= 2.0 * math.pi
        return h, float(b.g_dec)

    def altitude(self, h, dec):
        s = self.sin_lat * math.sin(dec) + self.cos_lat * math.cos(dec) * math.cos(h)
        return math.degrees(math.asin(max(-1.0, min(1.0, s))))

    def azimuth(self, h, dec):
        """Degrees from north through east, in [0, 360)."""
        north = self.cos_lat * math.sin(dec) - self.sin_lat * math.cos(dec) * math.cos(h)
        east = -math.cos(dec) * math.sin(h)
        return math.degrees(math.atan2(east, north)) % 360.0


def refine(f, a, b, fa, fb):
    """A root of f in [a, b], where fa and fb differ in sign (regula falsi,
    Illinois variant, with bisection when it stalls)."""
    side = 0
    while b - a > TOLERANCE:
        c = b - fb * (b - a) / (fb - fa)
        if not a < c < b:
            c = 0.5 * (a + b)
        fc = f(c)
        if (fc > 0.0) == (fb > 0.0):
            b, fb = c, fc
            if side == -1:
                fa *= 0.5
            side = -1
        else:
            a, fa = c, fc
            if side == 1:
                fb *= 0.5
            side = 1
    return 0.5 * (a + b)


def extremum(f, a, b, sign):
    """Golden-section search of the minimum of sign * f on [a, b]."""
    g = (math.sqrt(5.0) - 1.0) / 2.0
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = sign * f(c), sign * f(d)
    while b - a > 1.0:
        if fc < fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = sign * f(c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = sign * f(d)
    t = 0.5 * (a + b)
    return t, f(t)


def crossings(f, times, values):
    """Instants where f (sampled as values at times) crosses zero, each with
    +1 when f rises through zero and -1 when it falls.  A sample nearer zero
    than both neighbours is searched for a brief crossing pair between
    samples (a body grazing the horizon)."""
    found = []
    for i in range(len(times) - 1):
        a, b = values[i], values[i + 1]
        if (a > 0.0) != (b > 0.0):
            found.append((refine(f, times[i], times[i + 1], a, b), 1 if b > 0.0 else -1))
    for i in range(1, len(times) - 1):
        a, m, b = values[i - 1], values[i], values[i + 1]
        if (a > 0.0) == (m > 0.0) == (b > 0.0) and abs(m) <= abs(a) and abs(m) <= abs(b):
            sign = 1.0 if m > 0.0 else -1.0
            t, v = extremum(f, times[i - 1], times[i + 1], sign)
            if (v > 0.0) != (m > 0.0):
                found.append((refine(f, times[i - 1], t, a, v), 1 if v > 0.0 else -1))
                found.append((refine(f, t, times[i + 1], v, b), 1 if b > 0.0 else -1))
    return sorted(found)


def time_above(f, start, end, events):
    """Seconds in [start, end] during which f > 0, from its crossings."""
    above = f(start) > 0.0
    total, since = 0.0, start
    for t, direction in events:
        if not start < t < end:
            continue
        if direction < 0 and above:
            total += t - since
        since = t
        above = direction > 0
    if above:
        total += end - since
    return total


class Body:
    """Samples of one body over a window, and its events there."""

    def __init__(self, place, body, start, end):
        self.place, self.body = place, body
        n = int(math.ceil((end - start) / SAMPLE_STEP))
        self.times = [start + k * (end - start) / n for k in range(n + 1)]
        self.samples = [place.hour_angle_dec(body, t) for t in self.times]

    def altitude_minus(self, level):
        def f(t):
            return self.place.altitude(*self.place.hour_angle_dec(self.body, t)) - level
        return f, [self.place.altitude(h, d) - level for h, d in self.samples]

    def level_crossings(self, level):
        f, values = self.altitude_minus(level)
        return f, crossings(f, self.times, values)

    def upper_transits(self):
        """Instants where the hour angle passes 0 going west."""
        def f(t):
            return self.place.hour_angle_dec(self.body, t)[0]
        values = [h for h, _ in self.samples]
        return [t for t, direction in crossings(f, self.times, values)
                if direction > 0 and abs(f(t)) < 0.01]


def _within(events, start, end, direction=None):
    return [t for t, d in events if start <= t < end and (direction is None or d == direction)]


def _rounded(times):
    return [round(t, 1) for t in times]


def rise_set_transit(body, level, start):
    """Rises, sets and upper transits in the day [start, start + 1 day), as
    the program searches it, and whether the body is up that day."""
    f, events = body.level_crossings(level)
    end = start + DAY
    rises = _within(events, start, end, 1)
    up = f(start) > 0.0 or bool(rises)
    transits = _within([(t, 1) for t in body.upper_transits()], start, end) if up else []
    return {"rise": _rounded(rises), "set": _rounded(_within(events, start, end, -1)),
            "mer_trans": _rounded(transits)}, f, events


def reference(case):
    """The reference record of one case (instants in epoch seconds, lengths
    in minutes, angles in degrees, illumination in percent)."""
    place = Place(case["lat"], case["lon"])
    start = sky_compare.local_midnight(case["date"], case["tz"])
    ref = {}

    # The Sun from 12 hours before the requested day to the end of the next.
    sun = Body(place, "sun", start - DAY / 2, start + 2 * DAY)
    ref["sun_days"] = []
    for days_later in (0, 1):
        day_start = start + days_later * DAY
        events, f, crossing_list = rise_set_transit(sun, SUN_RISE_SET_DEG, day_start)
        events["length_min"] = round(time_above(f, day_start, day_start + DAY, crossing_list) / 60.0, 4)
        ref["sun_days"].append(events)

    # Twilights and visible light around the Sun's transit on the requested
    # day: the last morning crossing in the 12 hours before it and the first
    # evening crossing in the 12 hours after.
    noon = min(sun.upper_transits(), key=lambda t: abs(t - (start + DAY / 2)))
    ref["twilight"] = {}
    for kind, level in TWILIGHT_DEG.items():
        f, events = sun.level_crossings(level)
        dawns = _within(events, noon - DAY / 2, noon, 1)
        dusks = _within(events, noon, noon + DAY / 2, -1)
        ref["twilight"][kind] = [round(dawns[-1], 1) if dawns else None,
                                 round(dusks[0], 1) if dusks else None]
        if kind == "civil":
            seconds = time_above(f, noon - DAY / 2, noon + DAY / 2, events)
            ref["visible_light_min"] = round(seconds / 60.0, 4)

    moon = Body(place, "moon", start, start + DAY)
    ref["moon"] = rise_set_transit(moon, MOON_RISE_SET_DEG, start)[0]

    now = case["now"]
    for name in ("sun", "moon"):
        h, dec = place.hour_angle_dec(name, now)
        ref[f"{name}_az"] = round(place.azimuth(h, dec), 7)
        ref[f"{name}_dec"] = round(math.degrees(dec), 7)
    moon_body = place.bodies["moon"]
    ref["illuminated"] = []
    for t in (now, now + DAY):
        moon_body.compute(dublin(t))
        ref["illuminated"].append(round(100.0 * moon_body.moon_phase, 4))

    # Every phase instant from 40 days before the present moment to 70 days
    # after it (the program's next-lunation dates included).
    finders = {"new": ephem.next_new_moon, "first_quarter": ephem.next_first_quarter_moon,
               "full": ephem.next_full_moon, "last_quarter": ephem.next_last_quarter_moon}
    ref["phases"] = {}
    for kind, next_phase in finders.items():
        instants, t = [], now - 40 * DAY
        while True:
            t = unix(next_phase(dublin(t)))
            if t > now + 70 * DAY:
                break
            instants.append(round(t, 1))
        ref["phases"][kind] = instants
    return ref


def debian_version(package):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                              text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def write_accuracy_table(path, table, version_line):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    begin = text.index(sky_compare.TABLE_BEGIN) + len(sky_compare.TABLE_BEGIN)
    end = text.index(sky_compare.TABLE_END, begin)
    text = text[:begin] + "\n" + table + "\n\n" + version_line + "\n" + text[end:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ephemix", required=True, help="the program to measure")
    parser.add_argument("--fixture", default=os.path.join(ROOT, "tests", "fixtures", "sky_accuracy.jsonl"))
    parser.add_argument("--table", default=os.path.join(ROOT, "docs", "ACCURACY.md"))
    args = parser.parse_args()

    cases = sky_compare.make_grid()
    references = [reference(c) for c in cases]
    package = debian_version("python3-ephem")
    version = f"PyEphem {ephem.__version__}" + (f" (Debian package python3-ephem {package})" if package else "")
    sky_compare.write_fixture(args.fixture, {"reference": version}, list(zip(cases, references)))

    reports = sky_compare.run_program(args.ephemix, [], cases)
    comparison = sky_compare.Comparison()
    for case, ref, report in zip(cases, references, reports):
        sky_compare.compare_case(comparison, case, ref, report)
    table = sky_compare.format_table(sky_compare.summarise(comparison))
    write_accuracy_table(args.table, table, f"Reference: {version}.")
    print(table)


if __name__ == "__main__":
    main()
