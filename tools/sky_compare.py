"""Accuracy of the sky report: the grid of cases, the runs of ephemix, and the
comparison of what it prints with reference values.

Shared by tools/sky_accuracy.py (which computes the reference values with
PyEphem, writes them to the fixture and the table to docs/ACCURACY.md) and by
tests/check_sky_accuracy.py (which compares a build of ephemix with the
fixture and the bounds stated in docs/ACCURACY.md).  Standard library only.

Instants are Unix epoch seconds (UT).  A time the program prints truncated to
the minute stands for the middle of that minute (+30 s), a phase instant
truncated to the second for the middle of that second (+0.5 s).
"""

import calendar
import concurrent.futures
import json
import math
import os
import re
import statistics
import subprocess
import time
from datetime import date, timedelta

# ---- The grid ----------------------------------------------------------------

FIRST_DAY = date(1990, 1, 1)
LAST_DAY = date(2060, 12, 31)
REGULAR_CASES = 400
# Offsets from UT in hours, taken in turn; each case's longitude lies within
# 15 degrees of the offset's own meridian (14 h and 13.75 h are the Line and
# Chatham Islands' at 150 and 154 degrees west).
OFFSETS = [5.5, 13.75, -3.5, 14.0, 0.0, 1.0, 2.0, 3.0, -5.0, -8.0, 9.0, 10.0,
           -10.0, 12.75, 5.75, 8.0, -3.0, 4.5, 9.5, -12.0, 12.0, -6.0, 7.0, -9.5]
# Places beyond the polar circles at the solstices (midnight sun, polar
# night) and one on the Arctic Circle, where the Sun grazes the horizon.
POLAR_CASES = [
    # date, latitude, longitude (east positive), offset
    ("2003-06-21", 78.22, 15.63, 2.0),
    ("2003-12-22", 78.22, 15.63, 1.0),
    ("2031-06-21", 69.65, 18.96, 2.0),
    ("2031-12-21", 69.65, 18.96, 1.0),
    ("2047-12-21", -77.85, 166.67, 13.0),
    ("2047-06-21", -77.85, 166.67, 12.0),
    ("2058-06-21", 82.50, -62.35, -4.0),
    ("2058-12-21", 82.50, -62.35, -5.0),
    ("2012-06-20", 66.60, 25.72, 3.0),
]

# Irrational steps of the Weyl sequences that spread the regular cases:
# fractional parts of i * sqrt(p) for the primes 2, 3, 5, 7.
_STEPS = [math.sqrt(p) % 1.0 for p in (2, 3, 5, 7)]


def _wrap_longitude(lon):
    lon = math.fmod(lon + 180.0, 360.0)
    if lon < 0.0:
        lon += 360.0
    return lon - 180.0


def make_grid():
    """The cases: dicts with date, lat, lon (degrees, north and east
    positive), tz (hours east of UT) and now (epoch seconds inside the
    requested local day)."""
    cases = []
    span = (LAST_DAY - FIRST_DAY).days + 1
    for i in range(REGULAR_CASES):
        u = [((i + 1) * s) % 1.0 for s in _STEPS]
        day = FIRST_DAY + timedelta(days=int(u[0] * span))
        tz = OFFSETS[i % len(OFFSETS)]
        lat = round(-66.0 + 132.0 * u[1], 2)
        lon = round(_wrap_longitude(15.0 * tz + 30.0 * (u[2] - 0.5)), 2)
        cases.append(_case(day.isoformat(), lat, lon, tz, u[3]))
    for n, (day, lat, lon, tz) in enumerate(POLAR_CASES):
        cases.append(_case(day, lat, lon, tz, ((n + 1) * _STEPS[3]) % 1.0))
    for n, c in enumerate(cases):
        c["id"] = n
    return cases


def _case(day, lat, lon, tz, fraction_of_day):
    start = local_midnight(day, tz)
    return {"date": day, "lat": lat, "lon": lon, "tz": tz,
            "now": start + int(fraction_of_day * 86400)}


def local_midnight(day, tz, days_later=0):
    """Epoch seconds of the local midnight that begins day (+ days_later) at
    tz hours east of UT."""
    y, m, d = (int(x) for x in day.split("-"))
    return calendar.timegm((y, m, d, 0, 0, 0)) + days_later * 86400 - round(tz * 3600)


# ---- Running the program -----------------------------------------------------

EVENT_FORMAT = "%Y-%m-%d %H:%M"
PHASE_FORMAT = "%Y-%m-%d %H:%M:%S"


def _coordinate(value, positive, negative):
    return f"{abs(value):.2f}{positive if value >= 0 else negative}"


def command_line(case):
    y, m, d = (str(int(x)) for x in case["date"].split("-"))
    return ["-y", y, "-m", m, "-d", d,
            _coordinate(case["lat"], "N", "S"), _coordinate(case["lon"], "E", "W"),
            "-t", f"{case['tz']:g}", "-a", EVENT_FORMAT, "-b", PHASE_FORMAT,
            "--now", f"@{case['now']}"]


def run_program(program, emulator, cases, jobs=None):
    """Runs the program once per case (TZ=UTC, LC_ALL=C); returns the reports
    in the order of the cases."""
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    prefix = list(emulator) + [program]

    def one(case):
        done = subprocess.run(prefix + command_line(case), env=env, capture_output=True,
                              text=True, check=False)
        if done.returncode != 0 or done.stderr:
            raise RuntimeError(f"case {case['id']}: exit status {done.returncode}: "
                               f"{done.stderr.strip()}")
        return done.stdout

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs or os.cpu_count()) as pool:
        return list(pool.map(one, cases))


def parse_report(text):
    """The key="value" lines of a sky report: those of the next-day block
    and the others, as two dicts."""
    main, next_day = {}, {}
    current = main
    for line in text.splitlines():
        if line == "[next_day_start]":
            current = next_day
        elif line == "[next_day_end]":
            current = main
        else:
            m = re.fullmatch(r'(\w+)="(.*)"', line)
            if m:
                current[m.group(1)] = m.group(2)
    return main, next_day


def _parse_local(text, fmt):
    y, mo, d, h, mi = int(text[0:4]), int(text[5:7]), int(text[8:10]), int(text[11:13]), int(text[14:16])
    s = int(text[17:19]) if fmt == PHASE_FORMAT else 0
    return calendar.timegm((y, mo, d, h, mi, s))


def event_instant(text, tz):
    """UT instant of a printed event time (local, truncated to the minute),
    or None for "A.A.H.", "A.B.H.", "N.M.T." and a missing line."""
    if text is None or not re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d", text):
        return None
    return _parse_local(text, EVENT_FORMAT) - tz * 3600 + 30


def phase_instant(text, tz):
    return _parse_local(text, PHASE_FORMAT) - tz * 3600 + 0.5


def _hours_minutes(text):
    """Minutes of "HHh MMm" (truncated to the minute) plus half a minute."""
    m = re.fullmatch(r"(\d+)h (\d+)m", text)
    return int(m.group(1)) * 60 + int(m.group(2)) + 0.5


def _age_minutes(text):
    m = re.fullmatch(r"(\d+)d (\d+)h (\d+)m", text)
    return (int(m.group(1)) * 24 + int(m.group(2))) * 60 + int(m.group(3)) + 0.5


# ---- Quantities and their comparison ------------------------------------------

# name, unit, quantum (the resolution of the printed value, in the unit).
QUANTITIES = [
    ("Sun rise", "min", 1.0),
    ("Sun set", "min", 1.0),
    ("Sun transit", "min", 1.0),
    ("Day length", "min", 0.0),
    ("Visible light", "min", 1.0),
    ("Civil twilight", "min", 1.0),
    ("Nautical twilight", "min", 1.0),
    ("Astronomical twilight", "min", 1.0),
    ("Moon rise", "min", 1.0),
    ("Moon set", "min", 1.0),
    ("Moon transit", "min", 1.0),
    ("Sun azimuth", "arcmin", 0.0),
    ("Sun declination", "arcmin", 0.0),
    ("Moon azimuth", "arcmin", 0.0),
    ("Moon declination", "arcmin", 0.0),
    ("Illuminated", "% points", 1.0),
    ("Moon age", "min", 1.0),
    ("Last new moon", "min", 0.0),
    ("First quarter", "min", 0.0),
    ("Full moon", "min", 0.0),
    ("Last quarter", "min", 0.0),
    ("Next new moon", "min", 0.0),
]
QUANTITY_NAMES = [q[0] for q in QUANTITIES]

TWILIGHTS = [("civil", "civ", "Civil twilight"), ("nautical", "nau", "Nautical twilight"),
             ("astronomical", "ast", "Astronomical twilight")]
PHASES = [("Last_New_Moon", "new", "Last new moon"), ("First_Quarter", "first_quarter", "First quarter"),
          ("Full_Moon", "full", "Full moon"), ("Last_Quarter", "last_quarter", "Last quarter"),
          ("Next_New_Moon", "new", "Next new moon")]
MEAN_SYNODIC_MONTH_MIN = 29.530589 * 1440.0


def case_label(case, days_later=0, at_now=False):
    place = f"{_coordinate(case['lat'], 'N', 'S')} {_coordinate(case['lon'], 'E', 'W')}"
    if at_now:
        t = case["now"]
        return f"{_utc_text(t)} {place}"
    day = date.fromisoformat(case["date"]) + timedelta(days=days_later)
    return f"{day.isoformat()} {place} {case['tz']:+g} h"


def _utc_text(t):
    return time.strftime("%Y-%m-%d %H:%MZ", time.gmtime(t))


def _circle(deg):
    """An angle difference reduced to [-180, 180) degrees."""
    return (deg + 180.0) % 360.0 - 180.0


class Comparison:
    """Errors (signed, in the quantity's unit) and one-sided events of every
    quantity."""

    def __init__(self):
        self.errors = {name: [] for name in QUANTITY_NAMES}
        self.program_only = dict.fromkeys(QUANTITY_NAMES, 0)
        self.reference_only = dict.fromkeys(QUANTITY_NAMES, 0)

    def add(self, name, error, label):
        self.errors[name].append((error, label))

    def event(self, name, model, references, label):
        """A model instant (or None) against the reference instants of the
        same event kind (the nearest one counts)."""
        if model is None and not references:
            return
        if model is None:
            self.reference_only[name] += 1
        elif not references:
            self.program_only[name] += 1
        else:
            nearest = min(references, key=lambda r: abs(model - r))
            self.add(name, (model - nearest) / 60.0, label)


def compare_case(cmp, case, ref, report):
    """Adds the errors of one case: report is the program's output, ref the
    case's reference record."""
    main, next_day = parse_report(report)
    tz = case["tz"]

    # Sun rise, set, transit and day length: the requested day and, from the
    # next-day block, the following day (printed with its own date).
    for days_later, block in ((0, main), (1, next_day)):
        day_ref = ref["sun_days"][days_later]
        label = case_label(case, days_later)
        for key, name in (("rise", "Sun rise"), ("set", "Sun set"), ("mer_trans", "Sun transit")):
            cmp.event(name, event_instant(block.get(f"sun_{key}"), tz), day_ref[key], label)
        cmp.add("Day length", float(block["length_day_raw"]) * 60.0 - day_ref["length_min"], label)

    label = case_label(case)
    for key, name in (("rise", "Moon rise"), ("set", "Moon set"), ("mer_trans", "Moon transit")):
        cmp.event(name, event_instant(main.get(f"moon_{key}"), tz), ref["moon"][key], label)

    # Visible light and twilights.  The program wraps the twilight times into
    # the requested local date; the reference instants are wrapped the same
    # way, so the difference is taken modulo a day.
    cmp.add("Visible light", _hours_minutes(main["length_visible_light"]) - ref["visible_light_min"], label)
    for kind, prefix, name in TWILIGHTS:
        dawn_ref, dusk_ref = ref["twilight"][kind]
        for suffix, reference in (("R", dawn_ref), ("S", dusk_ref)):
            model = event_instant(main.get(f"{prefix}_twilt_{suffix}"), tz)
            if model is not None and reference is not None:
                minutes = (model - reference) / 60.0
                cmp.add(name, (minutes + 720.0) % 1440.0 - 720.0, label)
            else:
                cmp.event(name, model, [] if reference is None else [reference], label)

    # The present moment: positions, illumination, age and phase instants.
    now_label = case_label(case, at_now=True)
    for body in ("sun", "moon"):
        cmp.add(f"{body.capitalize()} azimuth",
                60.0 * _circle(float(main[f"{body}_az"]) - ref[f"{body}_az"]), now_label)
        cmp.add(f"{body.capitalize()} declination",
                60.0 * (float(main[f"{body}_dec"]) - ref[f"{body}_dec"]), now_label)
    cmp.add("Illuminated", float(main["percentilluminated"]) - ref["illuminated"][0], now_label)
    later = case_label(dict(case, now=case["now"] + 86400), at_now=True)
    cmp.add("Illuminated", float(next_day["percentilluminated"]) - ref["illuminated"][1], later)

    last_new = max(t for t in ref["phases"]["new"] if t <= case["now"])
    age_error = _age_minutes(main["moon_age"]) - (case["now"] - last_new) / 60.0
    # Just before or after a new moon one side may count from the other new
    # moon: the ages are compared across it, one mean month apart.
    if age_error > MEAN_SYNODIC_MONTH_MIN / 2:
        age_error -= MEAN_SYNODIC_MONTH_MIN
    elif age_error < -MEAN_SYNODIC_MONTH_MIN / 2:
        age_error += MEAN_SYNODIC_MONTH_MIN
    cmp.add("Moon age", age_error, now_label)
    # Each phase date against the reference's instant of that kind that the
    # line names: the last new moon at or before the present moment, and the
    # next instant of the other kinds after it (a date a lunation too late,
    # or one already past, shows as an error of a lunation).
    for key, kind, name in PHASES:
        if key == "Last_New_Moon":
            meant = [max(t for t in ref["phases"][kind] if t <= case["now"])]
        else:
            meant = [min(t for t in ref["phases"][kind] if t > case["now"])]
        cmp.event(name, phase_instant(main[key], tz), meant, now_label)


# ---- Statistics and the table ------------------------------------------------------

def _round_up_2_digits(x):
    """x rounded up to two significant digits; the step is returned too."""
    if x <= 0.0:
        return 0.0, 0.01
    step = 10.0 ** (math.floor(math.log10(x)) - 1)
    return math.ceil(x / step - 1e-9) * step, step


def _decimals(step):
    return max(0, -int(math.floor(math.log10(step) + 1e-9)))


def bound_for(max_abs, quantum):
    """The regression bound of a quantity: its measured maximum plus the
    larger of one unit of the printed resolution (a value on the edge of a
    minute may fall into the next on another build) and a tenth, rounded up
    to two significant digits."""
    b, step = _round_up_2_digits(max_abs + max(quantum, 0.1 * max_abs))
    return f"{b:.{_decimals(step)}f}"


def summarise(cmp):
    """One row per quantity: name, unit, cases, bias, median, p95 and max
    absolute error, worst case, program-only and reference-only counts."""
    rows = []
    for name, unit, quantum in QUANTITIES:
        # A quantity left without a single pair (every event one-sided) shows
        # zeros; its one-sided counts tell.
        errors = cmp.errors[name] or [(0.0, "none")]
        signed = [e for e, _ in errors]
        absolute = sorted(abs(e) for e in signed)
        worst_error, worst_label = max(errors, key=lambda x: abs(x[0]))
        p95 = absolute[math.ceil(0.95 * len(absolute)) - 1]
        rows.append({
            "quantity": name, "unit": unit, "cases": len(cmp.errors[name]),
            "bias": statistics.median(signed), "median": statistics.median(absolute),
            "p95": p95, "max": absolute[-1], "worst": f"{worst_label} ({worst_error:+.2f})",
            "program_only": cmp.program_only[name], "reference_only": cmp.reference_only[name],
            "bound": bound_for(absolute[-1], quantum),
        })
    return rows


TABLE_HEADER = ("| quantity | unit | cases | bias | median | p95 | max | bound | worst case (signed error) "
                "| ephemix only | reference only |\n"
                "|---|---|--:|--:|--:|--:|--:|--:|---|--:|--:|")


def format_table(rows):
    lines = [TABLE_HEADER]
    for r in rows:
        lines.append(f"| {r['quantity']} | {r['unit']} | {r['cases']} | {r['bias']:+.2f} | "
                     f"{r['median']:.2f} | {r['p95']:.2f} | {r['max']:.2f} | {r['bound']} | "
                     f"{r['worst']} | {r['program_only']} | {r['reference_only']} |")
    return "\n".join(lines)


TABLE_BEGIN = "<!-- accuracy table: written by tools/sky_accuracy.py -->"
TABLE_END = "<!-- end of accuracy table -->"


def stated_limits(table_text):
    """From the accuracy table of docs/ACCURACY.md: quantity -> (bound, ephemix-only
    count, reference-only count)."""
    begin = table_text.index(TABLE_BEGIN)
    end = table_text.index(TABLE_END, begin)
    limits = {}
    for line in table_text[begin:end].splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 11 and cells[0] in QUANTITY_NAMES:
            limits[cells[0]] = (float(cells[7]), int(cells[9]), int(cells[10]))
    return limits


# ---- The fixture -------------------------------------------------------------------

def write_fixture(path, header, records):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(header, sort_keys=True) + "\n")
        for case, ref in records:
            f.write(json.dumps({"case": case, "reference": ref}, sort_keys=True) + "\n")


def read_fixture(path):
    """The header and the (case, reference) pairs."""
    with open(path, encoding="utf-8") as f:
        header = json.loads(f.readline())
        records = [json.loads(line) for line in f if line.strip()]
    return header, [(r["case"], r["reference"]) for r in records]
