#!/usr/bin/python3
"""JSON outputs of ephemix: validated against the schemas in schemas/, and
their values checked against the text outputs of the same request.

    json_checks.py sky EPHEMIX ARG...        a sky request (its -a/-b are replaced)
    json_checks.py metar EPHEMIX ARG...      a --metar/--metarwx request
    json_checks.py corpus EPHEMIX FILE       every line of a report file
    json_checks.py lines EPHEMIX FILE COUNT  --metar-file output against single runs
    json_checks.py taf EPHEMIX FILE          every TAF of a file (--taf-file)

EPHEMIX may be preceded by the emulator named in $EPHEMIX_EMULATOR.  Exits
with 1 and a message on the first difference.
"""

import datetime
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema
import struct

SCHEMAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "schemas")


def load_schemas():
    store = {}
    for name in os.listdir(SCHEMAS):
        if name.endswith(".schema.json"):
            with open(os.path.join(SCHEMAS, name), encoding="utf-8") as f:
                schema = json.load(f)
            jsonschema.Draft202012Validator.check_schema(schema)
            store[name] = schema
            store[schema["$id"]] = schema
    return store


STORE = load_schemas()


def validator(name):
    schema = STORE[name]
    resolver = jsonschema.RefResolver(base_uri=schema["$id"], referrer=schema, store=STORE)
    return jsonschema.Draft202012Validator(schema, resolver=resolver)


def single(x):
    """x rounded to single precision, as the report's float fields hold it."""
    return struct.unpack("f", struct.pack("f", x))[0]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(program, args, stdin=None):
    emulator = os.environ.get("EPHEMIX_EMULATOR", "").split()
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    result = subprocess.run(emulator + [program] + args, stdin=stdin, capture_output=True, env=env, check=False)
    if result.returncode != 0:
        fail("exit status %d: %s %s" % (result.returncode, program, " ".join(args)))
    return result.stdout.decode("utf-8")


def check_valid(name, document, what):
    errors = sorted(validator(name).iter_errors(document), key=lambda e: list(e.path))
    if errors:
        fail("%s does not match %s: %s at %s" % (what, name, errors[0].message, list(errors[0].path)))


# ---- The sky report ----------------------------------------------------------------

def without_formats(args):
    out, i = [], 0
    while i < len(args):
        if args[i] in ("-a", "-b") and i + 1 < len(args):
            i += 2
            continue
        out.append(args[i])
        i += 1
    return out


def key_values(text):
    """The key="value" lines, in order; a key met again (the next-day block,
    percentilluminated) gets a numbered name."""
    values, seen = {}, {}
    for line in text.splitlines():
        m = re.match(r'^([A-Za-z_0-9]+)="(.*)"$', line)
        if not m:
            continue
        key = m.group(1)
        seen[key] = seen.get(key, 0) + 1
        values[key if seen[key] == 1 else "%s#%d" % (key, seen[key])] = m.group(2)
    return values


def clock(hours):
    """Whole hours and truncated minutes, as the report's H.MM values."""
    whole = int(hours // 1)
    return whole, int((hours - whole) * 60)


def clock_of(local):
    """The "HH:MM" of a local ISO 8601 time."""
    return local.split("T")[1][:5]


def parsed_epoch(rfc3339):
    """Seconds since 1970 of an RFC 3339 time, or None for a year Python's
    datetime cannot hold (0, or after 9999, written +10000)."""
    try:
        t = datetime.datetime.fromisoformat(rfc3339.replace("Z", "+00:00"))
    except ValueError:
        if re.match(r"^(\+|0000-)", rfc3339):
            return None
        fail("not an RFC 3339 time: %r" % rfc3339)
    return int(t.timestamp())


def check_instant(value, what):
    """local and utc name the instant of epoch (the schema's patterns hold
    their forms)."""
    for key in ("local", "utc"):
        seconds = parsed_epoch(value[key])
        if seconds is not None and seconds != value["epoch"]:
            fail("%s: %s %r is not epoch %d" % (what, key, value[key], value["epoch"]))


def days_from_civil(y, m, d):
    """Days from 1970-01-01 of a proleptic Gregorian date (any year)."""
    y -= m <= 2
    era = y // 400
    yoe = y - era * 400
    doy = (153 * (m + (-3 if m > 2 else 9)) + 2) // 5 + d - 1
    return era * 146097 + yoe * 365 + yoe // 4 - yoe // 100 + doy - 719468


def clock_at(epoch, offset_seconds):
    """"HH:MM" of an instant at an offset."""
    of_day = (epoch + offset_seconds) % 86400
    return "%02d:%02d" % (of_day // 3600, of_day // 60 % 60)


def request_offset(doc):
    """The date's offset in whole seconds, as the program rounds it."""
    x = doc["request"]["offset_hours"] * 3600
    return int(x + 0.5) if x >= 0 else -int(-x + 0.5)


def check_event(text, prefix, event, what, offset):
    """A rise, set or transit of the JSON against its key="value" lines; the
    text's clock time is that of the epoch at the date's offset (local is at
    that offset rounded to the minute)."""
    key = prefix + "_" + event
    name = {"mer_trans": "transit"}.get(event, event)
    value = what[name]
    if value is None:
        state = what[name + "_state"]
        want = {"above_horizon": "A.A.H.", "below_horizon": "A.B.H.", "no_transit": "N.M.T."}[state]
        if event == "mer_trans":
            want = "N.M.T."
        if text.get(key) != want:
            fail("%s: text %r, JSON null (%s)" % (key, text.get(key), state))
        return
    h, m = clock(value["hours"])
    if text.get(key) != "%02d:%02d" % (h, m) or text.get(key + "_T") != "%d.%02d" % (h, m):
        fail("%s: text %r/%r, JSON %r" % (key, text.get(key), text.get(key + "_T"), value))
    if clock_at(value["epoch"], offset) != "%02d:%02d" % (h, m):
        fail("%s: %r is not %02d:%02d at the offset %d s" % (key, value, h, m, offset))
    check_instant(value, key)


def check_sky(program, args):
    base = without_formats(args)
    doc = json.loads(run(program, base + ["--json"]))
    check_valid("sky.schema.json", doc, "sky report")
    text_out = run(program, base + ["-a", "%H:%M", "-b", "%Y-%m-%dT%H:%M:%S"])
    text = key_values(text_out)
    next_day = {k[: -len("#2")]: v for k, v in text.items() if k.endswith("#2")}
    first = dict(text)
    # The next-day block comes first in the text: its keys are the plain ones.
    today = dict(first)
    for k, v in next_day.items():
        today[k] = v
    offset = request_offset(doc)
    for event in ("rise", "set", "mer_trans"):
        check_event(first, "sun", event, doc["sun_next_day"], offset)
        check_event(today, "sun", event, doc["sun"], offset)
        check_event(first, "moon", event, doc["moon"], offset)
    for block, source in ((doc["sun_next_day"], first), (doc["sun"], today)):
        if source["length_day_raw"] != "%.6f" % block["day_length_hours"]:
            fail("length_day_raw: text %r, JSON %r" % (source["length_day_raw"], block["day_length_hours"]))
    h, m = clock(doc["visible_light_hours"])
    if text["length_visible_light_T"] != "%d.%02d" % (h, m):
        fail("visible light: text %r, JSON %r" % (text["length_visible_light_T"], doc["visible_light_hours"]))
    for kind, prefix in (("civil", "civ"), ("nautical", "nau"), ("astronomical", "ast")):
        t = doc["twilight"][kind]
        if t["begin"] is None:
            want = "No Sun Set" if t["begin_state"] == "above_horizon" else "No Sun Rise"
            if text.get(prefix + "_twilt_R") != want or prefix + "_twilt_S" in text:
                fail("%s twilight: text %r, JSON %r" % (kind, text.get(prefix + "_twilt_R"), t))
            continue
        for end, key in (("begin", "_twilt_R"), ("end", "_twilt_S")):
            if text[prefix + key] != clock_at(t[end]["epoch"], offset):
                fail("%s%s: text %r, JSON %r" % (prefix, key, text[prefix + key], t[end]))
            check_instant(t[end], prefix + key)
    pos = doc["position"]
    for key, value in (("sun_az", pos["sun"]["azimuth_deg"]), ("sun_dec", pos["sun"]["declination_deg"]),
                       ("moon_az", pos["moon"]["azimuth_deg"]), ("moon_dec", pos["moon"]["declination_deg"])):
        if text[key] != "%.9f" % value:
            fail("%s: text %r, JSON %r" % (key, text[key], value))
    if text["moon_dec_state"] != str(pos["moon"]["declination_state"]):
        fail("moon_dec_state")
    phase = doc["moon_phase"]
    age = phase["age_days"]
    days = int(age)
    hours = 24.0 * (age - days)
    if text["moon_age"] != "%02dd %02dh %02dm" % (days, int(hours), int((hours - int(hours)) * 60)):
        fail("moon_age: text %r, JSON %r" % (text["moon_age"], age))
    for key, name in (("Last_New_Moon", "last_new_moon"), ("First_Quarter", "first_quarter"),
                      ("Full_Moon", "full_moon"), ("Last_Quarter", "last_quarter"),
                      ("Next_New_Moon", "next_new_moon")):
        # The text is local time at the offset in force then, which local
        # shows rounded to the minute: the same instant within 30 s.
        m = re.fullmatch(r"(-?\d+)-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)", text[key])
        y, mo, d, h, mi, sec = (int(g) for g in m.groups())
        local = days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec
        shown = re.search(r"([+-])(\d\d):(\d\d)$", phase[name]["local"])
        minutes = int(shown.group(2)) * 60 + int(shown.group(3))
        rounded = (1 if shown.group(1) == "+" else -1) * minutes * 60
        if abs(local - rounded - phase[name]["epoch"]) > 30:
            fail("%s: text %r, JSON %r" % (key, text[key], phase[name]))
        check_instant(phase[name], key)
    if text["percentilluminated"] != str(phase["illuminated_percent_24h"]):
        fail("percentilluminated (24 h ahead)")
    if text["percentilluminated#2"] != str(phase["illuminated_percent"]):
        fail("percentilluminated (now)")
    words = [text["moonp1"], text["moonp2"], text["moonp3"]]
    if text["moonphase"] != phase["name"] or words != phase["words"]:
        fail("phase name and words")
    if text["moonImage"] != "%02d" % phase["picture"] or text["moonfontchar"] != phase["font_character"]:
        fail("picture and font character")
    check_status_bar_values(doc)


def check_status_bar_values(doc):
    """What the JSON gives beyond the text, against the rest of it."""
    now = doc["now_epoch"]
    if parsed_epoch(doc["now"]) != now:
        fail("now %r is not now_epoch %d" % (doc["now"], now))
    phase = doc["moon_phase"]
    if int(100 * phase["illuminated_fraction"] + 0.5) != phase["illuminated_percent"]:
        fail("illuminated fraction %r, percent %r" % (phase["illuminated_fraction"], phase["illuminated_percent"]))
    name = phase["name"]
    if (name.startswith("Waxing") or name == "First Quarter") and not phase["waxing"] or \
            (name.startswith("Waning") or name == "Last Quarter") and phase["waxing"]:
        fail("%s with waxing %r" % (name, phase["waxing"]))
    # The time since the last new moon is that of its instant; the other four
    # phases are the next ones still to come: after the present moment (to
    # the second, truncated) and all within one lunation, not a lunation on.
    if phase["days_since_new_moon"] != (now - phase["last_new_moon"]["epoch"]) / 86400:
        fail("days_since_new_moon %r, last new moon %r" % (phase["days_since_new_moon"], phase["last_new_moon"]))
    to_come = [phase[k]["epoch"] for k in ("first_quarter", "full_moon", "last_quarter", "next_new_moon")]
    if phase["last_new_moon"]["epoch"] > now or min(to_come) < now - 1 or max(to_come) - min(to_come) > 25 * 86400:
        fail("phase instants %r are not the last new moon and the next four after %s" % (phase, doc["now"]))
    # Each twilight ends after it begins (its dusk after midnight where it
    # falls there).
    for kind, twilight in doc["twilight"].items():
        if twilight["begin"] is not None and twilight["end"] is not None and \
                not twilight["begin"]["epoch"] < twilight["end"]["epoch"] < twilight["begin"]["epoch"] + 86400:
            fail("%s twilight ends at %r, begins at %r" % (kind, twilight["end"], twilight["begin"]))
    for body in ("sun", "moon"):
        if not -90 <= doc["position"][body]["altitude_deg"] <= 90:
            fail("%s altitude %r" % (body, doc["position"][body]["altitude_deg"]))

    # The next events: after the present moment (to the minute, truncated),
    # within 48 hours; an event of today's search still to come is the next.
    nxt = doc["next"]
    for key in ("sun_rise", "sun_set", "moon_rise", "moon_set", "civil_twilight_begin", "civil_twilight_end",
                "nautical_twilight_begin", "nautical_twilight_end",
                "astronomical_twilight_begin", "astronomical_twilight_end"):
        if nxt[key] is None:
            continue
        check_instant(nxt[key], "next " + key)
        if not now - 60 < nxt[key]["epoch"] <= now + 48 * 3600:
            fail("next %s %r is not within 48 hours after %s" % (key, nxt[key], doc["now"]))
    # (With a fixed offset, when the requested date is today's.)
    offset = request_offset(doc)
    if "zone" not in doc["request"] and \
            (now + offset) // 86400 * 86400 == parsed_epoch(doc["request"]["date"] + "T00:00:00Z"):
        for body in ("sun", "moon"):
            for event in ("rise", "set"):
                today = doc[body][event]
                if today is not None and today["epoch"] > now and nxt[body + "_" + event] != \
                        {k: today[k] for k in ("local", "utc", "epoch")}:
                    fail("next %s_%s %r, today's still to come %r" % (body, event, nxt[body + "_" + event], today))

    # Golden and blue hours share their -4 degree limits; the blue hours
    # begin and end with the civil twilight.
    golden, blue, civil = doc["golden_hour"], doc["blue_hour"], doc["twilight"]["civil"]
    for part, shared, other in (("morning", "begin", "end"), ("evening", "end", "begin")):
        if golden[part][shared] != blue[part][other]:
            fail("golden hour %s %s %r, blue hour %s %r" % (part, shared, golden[part][shared], other, blue[part][other]))
        for period in (golden[part], blue[part]):
            for end in ("begin", "end"):
                if period[end] is not None:
                    check_instant(period[end], "%s %s" % (part, end))
    # (Where the offset is half a day or more from local mean time the golden
    # and blue hours come from the neighbouring date of the model.)
    request = doc["request"]
    same_model_date = abs(request["offset_hours"] - request["longitude_deg"] / 15) < 12
    for part, end in (("morning", "begin"), ("evening", "end")) if same_model_date else ():
        twilight, limit = civil[end], blue[part][end]
        if (twilight is None) != (limit is None) or \
                twilight is not None and clock_of(twilight["local"]) != clock_of(limit["local"]):
            fail("civil twilight %s %r, blue hour %s %r" % (end, twilight, part, limit))


# ---- METAR ------------------------------------------------------------------------

def text_reports(output):
    """A --metar-file text output split into reports: each begins with the
    banner's empty line (default units) or with the decoded report's header."""
    parts = re.split(r"\n(?=#\*{53}\n)", output)
    return parts[1:] if parts and parts[0] == "" else parts


def label_values(report):
    values = {}
    for line in report.splitlines():
        m = re.match(r"^(.*?) *: (.*)$", line)
        if m and not line.startswith("#"):
            values.setdefault(m.group(1).strip(), m.group(2))
    return values


def check_metar_values(doc, text, what):
    """Fields of the JSON against the labelled text of the same report in
    the report's units."""
    if "error" in doc:
        if "DcdMETAR:  Error Return Number: %d" % doc["error"] not in text:
            fail("%s: error %d not in the text" % (what, doc["error"]))
        return
    v = label_values(text)

    def same(label, value, fmt):
        if label not in v:
            fail("%s: %s in JSON (%r) but not in the text" % (what, label, value))
        if v[label] != fmt % value:
            fail("%s: %s text %r, JSON %r" % (what, label, v[label], value))

    def absent(label):
        if label in v:
            fail("%s: %s in the text (%r) but not in JSON" % (what, label, v[label]))

    for key, label in (("temperature_c", "temperature"), ("dewpoint_c", "dewpoint")):
        if key in doc:
            same(label, doc[key], "%d")
        else:
            absent(label)
    wind = doc.get("wind", {})
    for key, label in (("direction_deg", "wind_dir_degrees"), ("speed_kt", "wind_speed"),
                       ("gust_kt", "wind_gust_speed")):
        # A wind without direction ("///02KT") has its speeds in the JSON only.
        if key in wind and not wind.get("direction_missing"):
            same(label, wind[key], "%d")
        else:
            absent(label)
    # Both units are given whenever either is reported; the text shows the
    # unit reported (whole hectopascals, or inches to 0.01).
    if "altimeter_inhg" in doc or "altimeter_hpa" in doc:
        if "altimeter_inhg" not in doc or "altimeter_hpa" not in doc:
            fail("%s: one altimeter unit alone in JSON" % what)
        pressure = v.get("pressure")
        if pressure is not None and "." not in pressure:
            same("pressure", doc["altimeter_hpa"], "%d")
        elif pressure != "%.2f" % doc["altimeter_inhg"]:
            fail("%s: altimeter %r, JSON %r" % (what, pressure, doc["altimeter_inhg"]))
    else:
        absent("pressure")
    remarks = doc.get("remarks", {})
    for key, label in (("sea_level_pressure_hpa", "SLP (hPa)"),
                       ("temperature_c", "TMP2TENTHS (CELSIUS)"), ("dewpoint_c", "DPT2TENTHS (CELSIUS)")):
        if key in remarks:
            if float(v.get(label, "nan")) != remarks[key]:
                fail("%s: %s text %r, JSON %r" % (what, label, v.get(label), remarks[key]))
        else:
            absent(label)
    layers = doc.get("sky", [])
    for n, layer in enumerate(layers, 1):
        same("cloud%dt" % n, layer["cover"], "%s")
        if "height_ft" in layer:
            # The text shows metres: the feet times 0.3048, in single precision.
            same("cloud%dh" % n, single(single(layer["height_ft"]) * 0.3048), "%.0f")
        else:
            absent("cloud%dh" % n)
    absent("cloud%dt" % (len(layers) + 1))
    station = doc.get("station")
    if station is not None:
        if "name" in station:
            same("city", "%s, %s" % (station["name"], station["region"]), "%s")
            same("elevation", station["elevation_m"] / 0.3048, "%f")
        same("nameid", station["id"], "%s")


def check_metar(program, args):
    doc = json.loads(run(program, args + ["--json"]))
    check_valid("metar.schema.json", doc, "report")
    text = run(program, [a.replace("--metarwx", "--metar") for a in args])
    check_metar_values(doc, text, " ".join(args))


def check_corpus(program, path):
    lines = [l for l in open(path, encoding="utf-8", errors="surrogateescape").read().split("\n") if l]
    json_out = run(program, ["--metar-file", path, "--json"]).splitlines()
    if len(json_out) != len(lines):
        fail("%d JSON lines for %d reports" % (len(json_out), len(lines)))
    text_out = text_reports(run(program, ["--metar-file", path]))
    if len(text_out) != len(lines):
        fail("%d text reports for %d reports" % (len(text_out), len(lines)))
    v = validator("metar-lines.schema.json")
    for n, (line, text) in enumerate(zip(json_out, text_out), 1):
        doc = json.loads(line)
        errors = list(v.iter_errors(doc))
        if errors:
            fail("line %d does not match the schema: %s" % (n, errors[0].message))
        check_metar_values(doc, text, "line %d" % n)
    print("%d reports valid and in agreement" % len(lines))


def check_lines(program, path, count):
    reports = [l for l in open(path, encoding="utf-8").read().split("\n") if l][:count]
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(reports) + "\n")
        name = f.name
    try:
        for batch_option, single_option in (("--metar-file", "--metar"), ("--metarwx-file", "--metarwx")):
            batch = run(program, [batch_option, name])
            single = "".join(run(program, [single_option, r]) for r in reports)
            if batch != single:
                fail("%s output differs from the single %s runs" % (batch_option, single_option))
        now = ["--now", "@1737936000"]
        batch = run(program, ["--metar-file", name, "--json"] + now)
        single = "".join(run(program, ["--metar", r, "--json"] + now) for r in reports)
        if batch != single:
            fail("--metar-file --json output differs from the single --metar --json runs")
        with open(name, "rb") as stdin:
            if run(program, ["--metar-file", "-", "--json"] + now, stdin=stdin) != batch:
                fail("standard input gives another output than the file")
    finally:
        os.unlink(name)
    print("%d reports: batch output equals the single runs" % len(reports))


def check_taf_corpus(program, path):
    """Every TAF of the file gives one object, valid against the TAF schema,
    its periods within its validity, its forecast for each hour of the
    validity valid too; and one text report per line in both unit modes."""
    with open(path, encoding="utf-8", errors="replace") as f:
        count = sum(1 for line in f if line.rstrip("\r\n"))
    now = ["--now", "2023-07-08T00:00Z"]
    lines = run(program, ["--taf-file", path, "--json"] + now).splitlines()
    if len(lines) != count:
        fail("%d TAFs gave %d JSON lines" % (count, len(lines)))
    v = validator("taf.schema.json")
    periods = 0
    for number, line in enumerate(lines, 1):
        doc = json.loads(line)
        errors = sorted(v.iter_errors(doc), key=lambda e: list(e.path))
        if errors:
            fail("line %d: %s (%s)" % (number, errors[0].message, doc["input"]))
        start, end = doc.get("valid_from_utc"), doc.get("valid_to_utc")
        for p in doc.get("periods", []):
            periods += 1
            for key in ("from_utc", "to_utc"):
                if key in p and start and end and not (start <= p[key] <= end):
                    fail("line %d: period %s %s outside the validity %s..%s" % (number, key, p[key], start, end))
            if "from_utc" in p and "to_utc" in p and p["from_utc"] > p["to_utc"]:
                fail("line %d: a period ends before it begins" % number)
    hourly = run(program, ["--taf-file", path, "--json", "--hourly"] + now).splitlines()
    if len(hourly) != count:
        fail("%d TAFs gave %d --hourly JSON lines" % (count, len(hourly)))
    # Every line parses; the schema (slow on 24 hours a line) takes every 20th.
    for number, line in enumerate(hourly, 1):
        doc = json.loads(line)
        if number % 20 != 1:
            continue
        errors = list(v.iter_errors(doc))
        if errors:
            fail("--hourly line %d: %s" % (number, errors[0].message))
    for option in ("--taf-file", "--tafwx-file"):
        text = run(program, [option, path] + now)
        if text.count("#    DECODED TAF REPORT") != count:
            fail("%s: not one report per TAF" % option)
    print("%d TAFs, %d periods: valid, within their validity" % (count, periods))


def main():
    mode, program, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if mode == "sky":
        check_sky(program, rest)
    elif mode == "metar":
        check_metar(program, rest)
    elif mode == "corpus":
        check_corpus(program, rest[0])
    elif mode == "lines":
        check_lines(program, rest[0], int(rest[1]))
    elif mode == "taf":
        check_taf_corpus(program, rest[0])
    else:
        fail("unknown mode " + mode)


if __name__ == "__main__":
    main()
