#!/usr/bin/python3
"""The METAR schema is strict: it accepts every real output and rejects
plausible objects that no decode can give.

    schema_checks.py EPHEMIX DATA_DIR

Accepted: every report of DATA_DIR/metar/holdout.txt as JSON Lines, the 129
built-in reports (--metart --json) and a few single reports (the corpus is
validated once, by json_checks.py corpus, the test json.corpus);
the sky schema accepts sky reports.  Rejected: each object of INVALID, a
valid object with one plausible fault.  EPHEMIX may be preceded by the
emulator named in $EPHEMIX_EMULATOR.  Exits with 1 and a message on the
first failure.
"""

import copy
import json
import os
import subprocess
import sys

import jsonschema

SCHEMAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "schemas")


def load(name):
    with open(os.path.join(SCHEMAS, name), encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(program, args, cwd):
    emulator = os.environ.get("EPHEMIX_EMULATOR", "").split()
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    done = subprocess.run(emulator + [program] + args, cwd=cwd, env=env, capture_output=True, check=False)
    if done.returncode != 0:
        fail("exit status %d: %s" % (done.returncode, " ".join(args)))
    return done.stdout.decode("utf-8")


BASE = {
    "input": "METAR KJFK 061751Z 31015G25KT 10SM FEW030CB BKN250 12/M03 A3012 RMK AO2 SLP201 56012 FOO",
    "report_type": "METAR",
    "station": {"id": "KJFK"},
    "observed": {"day": 6, "hour": 17, "minute": 51},
    "observed_utc": "2010-11-06T17:51:00Z",
    "nil": False, "auto": False, "corrected": False, "cavok": False,
    "wind": {"variable_direction": False, "direction_deg": 310, "speed_kt": 15, "gust_kt": 25},
    "visibility": {"distance_sm": 10},
    "present_weather": ["-RA"],
    "sky": [{"cover": "FEW", "height_ft": 3000, "cloud_type": "CB"}, {"cover": "BKN", "height_ft": 25000}],
    "temperature_c": 12, "dewpoint_c": -3,
    "altimeter_inhg": 30.12, "altimeter_hpa": 1020,
    "ceiling_ft": 25000, "visibility_m": 16093, "flight_category": "VFR", "relative_humidity_percent": 35.2,
    "remarks": {
        "station_type": "AO2", "ceiling_not_available": False, "pressure_falling_rapidly": False,
        "pressure_rising_rapidly": False, "sea_level_pressure_not_available": False,
        "sea_level_pressure_hpa": 1020.1, "pressure_tendency": {"character": 6, "change_hpa": -1.2},
        "hail": False, "virga": False, "sun_sensor_out": False, "precipitation_3_6h_indeterminate": False,
        "precipitation_24h_indeterminate": False, "rvr_missing": False, "present_weather_missing": False,
        "precipitation_missing": False, "freezing_rain_missing": False, "thunderstorm_missing": False,
        "second_site_ceiling_missing": False, "second_site_visibility_missing": False,
        "maintenance_needed": False, "no_speci": False, "last": False},
    "remarks_text": "AO2 SLP201 56012 FOO",
    "unparsed": ["FOO"],
}


def changed(*edits):
    """BASE with each edit (path, value) made; value None removes the key."""
    o = copy.deepcopy(BASE)
    for path, value in edits:
        *parents, last = path.split(".")
        target = o
        for p in parents:
            target = target[int(p)] if isinstance(target, list) else target[p]
        if value is None:
            del target[last]
        elif isinstance(target, list):
            target[int(last)] = value
        else:
            target[last] = value
    return o


INVALID = {
    "direction of 400": changed(("wind.direction_deg", 400)),
    "negative speed": changed(("wind.speed_kt", -5)),
    "negative gust": changed(("wind.gust_kt", -1)),
    "hour 25": changed(("observed.hour", 25)),
    "minute 60": changed(("observed.minute", 60)),
    "day 0": changed(("observed.day", 0)),
    "day 32": changed(("observed.day", 32)),
    "weather banana": changed(("present_weather", ["banana"])),
    "weather lower case": changed(("present_weather", ["-ra"])),
    "empty wind": changed(("wind", {})),
    "visibility in two units": changed(("visibility", {"distance_sm": 10, "distance_m": 9999})),
    "empty visibility": changed(("visibility", {})),
    "negative visibility": changed(("visibility", {"distance_m": -100})),
    "unknown cover": changed(("sky.0.cover", "LOTS")),
    "cloud type junk": changed(("sky.0.cloud_type", "26/")),
    "old phenomenon key": changed(("sky.0", {"cover": "FEW", "height_ft": 3000, "phenomenon": "CB"})),
    "negative height": changed(("sky.1.height_ft", -100)),
    "flight category lower case": changed(("flight_category", "vfr")),
    "humidity 101": changed(("relative_humidity_percent", 101)),
    "flag as 1": changed(("auto", 1)),
    "flag absent": changed(("cavok", None)),
    "unparsed absent": changed(("unparsed", None)),
    "observed_utc without zone": changed(("observed_utc", "2010-11-06T17:51:00")),
    "observed_utc month 13": changed(("observed_utc", "2010-13-06T17:51:00Z")),
    "tendency code 9": changed(("remarks.pressure_tendency.character", 9)),
    "variable visibility in two units": changed(("remarks.variable_visibility", {"min_sm": 1, "max_m": 8000})),
    "tower visibility in two units": changed(("remarks.tower_visibility_sm", 1), ("remarks.tower_visibility_m", 800)),
    "peak wind minute 75": changed(("remarks.peak_wind", {"direction_deg": 240, "speed_kt": 35, "hour": 18, "minute": 75})),
    "station type AO3": changed(("remarks.station_type", "AO3")),
    "remark flag absent": changed(("remarks.hail", None)),
    "unknown key": changed(("visibility_km", 10)),
    "error with a body": {"input": "X", "error": 12, "wind": {"variable_direction": False}},
    "unknown error number": {"input": "X", "error": 3},
    "sector direction Q": changed(("remarks.sector_visibility", {"distance_sm": 2, "direction": "Q"})),
    "synoptic cloud code A": changed(("remarks.synoptic_cloud", {"group": "8/A00", "low": "A"})),
}


def main():
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    metar = load("metar.schema.json")
    sky = load("sky.schema.json")
    if not metar.is_valid(BASE):
        error = next(metar.iter_errors(BASE))
        fail("the base object is not valid: %s" % error.message)
    for what, o in INVALID.items():
        if metar.is_valid(o):
            fail("accepted, but invalid: " + what)
    runs = [
        ["--metar-file", "metar/holdout.txt", "--json", "--reference-date", "2010-11"],
        ["--metart", "--json", "--now", "@1737936000"],
        ["--metar", "EGLL 141850Z 24012KT CAVOK 08/08 Q1013 NOSIG", "--json"],
        ["--metar", "1935Z", "--json"],
    ]
    count = 0
    for args in runs:
        for n, line in enumerate(run(program, args, data).splitlines(), 1):
            o = json.loads(line)
            for error in metar.iter_errors(o):
                fail("%s line %d (%s): %s at %s" % (" ".join(args[:2]), n, o["input"][:60], error.message,
                                                    list(error.absolute_path)))
            count += 1
    for args in (["28.6N", "77.2E", "--now", "@1482042600", "--json"],
                 ["78.2N", "15.6E", "-t", "1", "--now", "@1482091200", "--json"]):
        o = json.loads(run(program, args, data))
        for error in sky.iter_errors(o):
            fail("sky %s: %s at %s" % (" ".join(args), error.message, list(error.absolute_path)))
    print("%d METAR objects and 2 sky reports accepted, %d invalid objects rejected" % (count, len(INVALID)))


if __name__ == "__main__":
    main()
