"""End-to-end checks of --fetch-metar and --fetch-taf against a stand-in of
the weather service on 127.0.0.1 (fetch_server.py), over HTTP and over HTTPS
with a certificate made for the run.

Usage: fetch_checks.py EPHEMIX SCHEMA_DIR

Every run of the program goes through run(), which refuses (and fails the
test) unless the service's address is set, by --fetch-url or
EPHEMIX_FETCH_URL, to 127.0.0.1: no run may ask any other server.
A fetched report must print exactly what the program prints for the same
text given with --metar/--taf (and its JSON the same object with "fetch").
"""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import jsonschema

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fetch_server  # noqa: E402

EPHEMIX = sys.argv[1]
SCHEMAS = sys.argv[2]
NOW = ["--now", "2025-09-22T19:00Z"]
LOCAL = re.compile(r"^https?://127\.0\.0\.1:[0-9]+(/|$)")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def run(args, cache, env_url=None, extra_env=None, timeout=30):
    """The program's (status, stdout, stderr, seconds)."""
    urls = [args[i + 1] for i, a in enumerate(args) if a == "--fetch-url"]
    urls += [env_url] if env_url is not None else []
    if not urls or not all(LOCAL.match(u) for u in urls):
        raise SystemExit("fetch_checks: a run without a 127.0.0.1 address: %r" % (args,))
    env = {"PATH": "/usr/bin:/bin", "TZ": "UTC", "LC_ALL": "C", "XDG_CACHE_HOME": cache, "HOME": cache}
    if env_url is not None:
        env["EPHEMIX_FETCH_URL"] = env_url
    env.update(extra_env or {})
    start = time.monotonic()
    p = subprocess.run([EPHEMIX] + args, env=env, capture_output=True, timeout=timeout)
    return p.returncode, p.stdout.decode(), p.stderr.decode(), time.monotonic() - start


def plain(args):
    """What the program prints for a report given on its command line."""
    p = subprocess.run([EPHEMIX] + args, env={"TZ": "UTC", "LC_ALL": "C"}, capture_output=True, check=True)
    return p.stdout.decode()


def reports(kind):
    return {s: " ".join(" ".join(ls).split()) for s, ls in fetch_server.recorded_reports(kind)}


def new_cache():
    return tempfile.mkdtemp(prefix="fetch-cache-", dir=WORK)


WORK = tempfile.mkdtemp(prefix="ephemix-fetch-")
METARS = reports("metar")
TAFS = reports("taf")


def make_certificate(name):
    """A self-signed certificate for 127.0.0.1: (cert, key)."""
    cert, key = os.path.join(WORK, name + ".pem"), os.path.join(WORK, name + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    return cert, key


def one_line(err, *words):
    lines = err.splitlines()
    return len(lines) == 1 and lines[0].startswith("ephemix: ") and all(w in lines[0] for w in words)


def main():
    http = fetch_server.Server().start()
    cert, key = make_certificate("server")
    other_cert, _ = make_certificate("other")
    tls = fetch_server.Server((cert, key)).start()
    metar_schema = json.load(open(os.path.join(SCHEMAS, "metar.schema.json")))
    taf_schema = json.load(open(os.path.join(SCHEMAS, "taf.schema.json")))
    try:
        cases(http, tls, cert, other_cert, metar_schema, taf_schema)
    finally:
        http.stop()
        tls.stop()
        shutil.rmtree(WORK, ignore_errors=True)


def cases(http, tls, cert, other_cert, metar_schema, taf_schema):
    ok = http.base("ok")

    # One station, by the option and by the environment; the same text as
    # --metar prints, one request with the User-Agent.
    rc, out, err, _ = run(["--fetch-metar", "egll", "--fetch-url", ok] + NOW, new_cache())
    check((rc, err) == (0, "") and out == plain(["--metar", METARS["EGLL"]] + NOW), "one station: %r %r" % (rc, err))
    check(http.requests[-1][0] == "/ok/metar?ids=EGLL&format=raw", "the request: %r" % (http.requests[-1],))
    check(re.fullmatch(r"ephemix/\d+\.\d+\.\d+", http.requests[-1][1]), "User-Agent %r" % http.requests[-1][1])
    rc, out, err, _ = run(["--fetch-metarwx", "EGLL"] + NOW, new_cache(), env_url=ok)
    check((rc, err) == (0, "") and out == plain(["--metarwx", METARS["EGLL"]] + NOW), "--fetch-metarwx by EPHEMIX_FETCH_URL")

    # Several stations: one request, the reports in the order asked.
    before = http.count("ok")
    rc, out, err, _ = run(["--fetch-metar", "KJFK,EGLL,LFPG", "--fetch-url", ok] + NOW, new_cache())
    want = "".join(plain(["--metar", METARS[s]] + NOW) for s in ("KJFK", "EGLL", "LFPG"))
    check((rc, err, out) == (0, "", want), "several stations: %r %r" % (rc, err))
    check(http.count("ok") == before + 1, "several stations in one request")

    # A TAF over several lines, joined; text, panel units, --hourly, --at, --json.
    for opt, plain_opt, more in (("--fetch-taf", "--taf", []), ("--fetch-tafwx", "--tafwx", []),
                                 ("--fetch-taf", "--taf", ["--hourly"]),
                                 ("--fetch-taf", "--taf", ["--at", "2025-09-23T04:00Z"])):
        rc, out, err, _ = run([opt, "EGLL,KJFK", "--fetch-url", ok] + NOW + more, new_cache())
        want = "".join(plain([plain_opt, TAFS[s]] + NOW + more) for s in ("EGLL", "KJFK"))
        check((rc, err, out) == (0, "", want), "TAF %s %s: %r %r" % (opt, more, rc, err))

    # JSON: the object of the report given on the command line, with "fetch";
    # valid against the schemas; the second run comes from the cache.
    cache = new_cache()
    for kind, opt, plain_opt, schema, text in (("metar", "--fetch-metar", "--metar", metar_schema, METARS["LFPG"]),
                                                ("taf", "--fetch-taf", "--taf", taf_schema, None)):
        station = "LFPG" if kind == "metar" else "EGLL"
        text = text or TAFS["EGLL"]
        for second in (False, True):
            before = http.count("ok")
            rc, out, err, _ = run([opt, station, "--json", "--fetch-url", ok] + NOW, cache)
            obj = json.loads(out)
            fetch = obj.pop("fetch", None)
            check(rc == 0 and err == "" and obj == json.loads(plain([plain_opt, text, "--json"] + NOW)),
                  "%s JSON: %r %r" % (kind, rc, err))
            check(fetch is not None and fetch["source"] == "%s/%s?ids=%s&format=raw" % (ok, kind, station)
                  and fetch["from_cache"] == second and 0 <= fetch["age_s"] <= 5
                  and re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", fetch["fetched_utc"]),
                  "%s JSON fetch member %r" % (kind, fetch))
            jsonschema.validate(json.loads(out), schema)
            check(http.count("ok") == before + (0 if second else 1), "%s: a cached report asks nothing" % kind)

    # An unknown station (empty answer), alone and beside a known one.
    rc, out, err, _ = run(["--fetch-metar", "ZZZZ", "--fetch-url", http.base("empty")] + NOW, new_cache())
    check(rc == 1 and out == "" and one_line(err, "--fetch-metar ZZZZ", "no report"), "unknown station: %r" % err)
    rc, out, err, _ = run(["--fetch-metar", "EGLL,ZZZ9", "--fetch-url", ok] + NOW, new_cache())
    check(rc == 1 and out == plain(["--metar", METARS["EGLL"]] + NOW) and one_line(err, "ZZZ9", "no report"),
          "unknown beside known: %r" % err)

    # Within the minute after a request that failed, a station without a
    # cached report is not asked again, and the line says so.
    cache = new_cache()
    run(["--fetch-metar", "EGLL", "--fetch-url", http.base("500")], cache)
    rc, out, err, _ = run(["--fetch-metar", "EGLL", "--fetch-url", http.base("500")], cache)
    check(rc == 1 and out == "" and one_line(err, "EGLL", "less than a minute ago") and http.count("500") == 1,
          "second run within the minute: %r" % err)

    # Identifiers are checked before any request.
    before = sum(http.counts.values())
    for ids in ("EG-L", "EGLLX", "EGLL,", "", "EGLL,,LFPG"):
        rc, out, err, _ = run(["--fetch-metar", ids, "--fetch-url", ok], new_cache())
        check(rc == 2 and out == "" and one_line(err, "--fetch-metar"), "bad station list %r: %r" % (ids, err))
    rc, out, err, _ = run(["--fetch-metar", "EGLL", "--max-age", "5x", "--fetch-url", ok], new_cache())
    check(rc == 2 and out == "" and one_line(err, "--max-age 5x"), "bad --max-age: %r" % err)
    check(sum(http.counts.values()) == before, "no request for a bad station list or age")

    # Errors of the service, with no cached report: one line, status 1, no output.
    ok_before = http.count("ok")
    for scenario, words in (("404", ["HTTP 404"]), ("500", ["HTTP 500"]), ("html", ["HTML"]),
                            ("big", ["256 KiB"]), ("redirect-http", ["not HTTPS"])):
        rc, out, err, _ = run(["--fetch-metar", "EGLL,LFPG", "--fetch-url", http.base(scenario)], new_cache())
        check(rc == 1 and out == "" and one_line(err, "EGLL,LFPG", "no cached report", *words),
              "%s: %r %r" % (scenario, rc, err))
    check(http.count("ok") == ok_before, "a redirect to http:// is not followed")

    # 429 with Retry-After: remembered; the next run for other stations asks nothing.
    cache = new_cache()
    rc, out, err, _ = run(["--fetch-metar", "EGLL", "--fetch-url", http.base("429")], cache)
    check(rc == 1 and one_line(err, "HTTP 429", "2 min"), "429: %r" % err)
    rc, out, err, _ = run(["--fetch-metar", "LFPG", "--fetch-url", http.base("429")], cache)
    check(rc == 1 and http.count("429") == 1 and one_line(err, "Retry-After"), "Retry-After honoured: %r" % err)

    # 503 with Retry-After as an HTTP date (10 minutes ahead).
    cache = new_cache()
    rc, out, err, _ = run(["--fetch-metar", "EGLL", "--fetch-url", http.base("503")], cache)
    check(rc == 1 and one_line(err, "HTTP 503") and re.search(r"asks to wait (9|10) min", err), "503: %r" % err)
    rc, out, err, _ = run(["--fetch-metar", "LFPG", "--fetch-url", http.base("503")], cache)
    check(rc == 1 and http.count("503") == 1 and one_line(err, "Retry-After"), "503 Retry-After: %r" % err)

    # A server that never answers: the time limit.
    rc, out, err, took = run(["--fetch-taf", "EGLL", "--fetch-url", http.base("hang")], new_cache())
    check(rc == 1 and out == "" and one_line(err, "no answer within 10 s") and took < 12.5,
          "hang: %r %r %.1f s" % (rc, err, took))

    # HTTPS: verified against the test's CA; a certificate that does not
    # verify is an error, never a fallback.
    rc, out, err, _ = run(["--fetch-metar", "EGLL", "--fetch-url", tls.base("ok")] + NOW, new_cache(),
                          extra_env={"EPHEMIX_FETCH_CA": cert})
    check((rc, err) == (0, "") and out == plain(["--metar", METARS["EGLL"]] + NOW), "https: %r %r" % (rc, err))
    for ca in (None, other_cert):
        extra = {"EPHEMIX_FETCH_CA": ca} if ca else {}
        rc, out, err, _ = run(["--fetch-metar", "EGLL", "--fetch-url", tls.base("ok")], new_cache(), extra_env=extra)
        check(rc == 1 and out == "" and one_line(err, "certificate"), "bad certificate (%s): %r" % (ca, err))

    # The cache (its directory made when missing): a second run within the
    # limit asks nothing; within a minute even a report past the limit
    # (--max-age 0) asks nothing and is used.
    cache = os.path.join(new_cache(), "made-by-the-run")
    first = run(["--fetch-metar", "EGLL", "--fetch-url", ok] + NOW, cache)
    before = http.count("ok")
    second = run(["--fetch-metar", "EGLL", "--fetch-url", ok] + NOW, cache)
    third = run(["--fetch-metar", "EGLL", "--max-age", "0", "--fetch-url", ok] + NOW, cache)
    check(first[:3] == second[:3] == third[:3] and http.count("ok") == before, "cache: no second request")
    check(not any(n.endswith(".tmp") for n in os.listdir(os.path.join(cache, "ephemix"))), "no temporary file left")

    # A stale report when the service is down: used, with its age.
    path = os.path.join(cache, "ephemix", "metar-EGLL")
    with open(path) as f:
        entry = f.read()
    old = int(time.time()) - 3600
    entry = re.sub(r"(?m)^(requested|fetched) \d+$", lambda m: "%s %d" % (m.group(1), old), entry)
    with open(path, "w") as f:
        f.write(entry)
    down = "http://127.0.0.1:%d/ok" % unused_port()
    rc, out, err, _ = run(["--fetch-metar", "EGLL", "--fetch-url", down] + NOW, cache)
    check(rc == 0 and out == first[1] and one_line(err, "EGLL", "60 min ago"), "stale cache: %r %r" % (rc, err))
    rc, out, err, _ = run(["--fetch-metar", "EGLL", "--json", "--fetch-url", down] + NOW, cache)
    check(rc == 0 and json.loads(out)["fetch"]["from_cache"] and json.loads(out)["fetch"]["age_s"] >= 3600,
          "stale cache JSON")

    # Runs at once writing the same cache: every one prints the report, the
    # cache is whole afterwards.
    cache = new_cache()
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        results = list(pool.map(lambda _: run(["--fetch-taf", "EGLL", "--fetch-url", ok] + NOW, cache), range(8)))
    check(all(r[:3] == results[0][:3] and r[0] == 0 for r in results), "runs at once")
    rc, out, err, _ = run(["--fetch-taf", "EGLL", "--fetch-url", down] + NOW, cache)
    check((rc, err, out) == (0, "", results[0][1]), "the cache after runs at once: %r" % err)
    check(sorted(os.listdir(os.path.join(cache, "ephemix"))) == ["taf-EGLL"], "only the cache file left")

    near_cases(http, metar_schema, taf_schema)
    contrib_modules(http)


def near_cases(http, metar_schema, taf_schema):
    """--near: the nearest station of the directory with a report, the
    next when the nearer are silent, an error when none of the few has one."""
    ok = http.base("ok")
    stations = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "stations.txt")
    env = {"EPHEMIX_STATIONS": stations}

    # Beside Heathrow: EGLL first of the five asked in one request.
    before = http.count("ok")
    rc, out, err, _ = run(["--near", "metar", "51.47N", "0.45W", "--fetch-url", ok] + NOW, new_cache(),
                          extra_env=env)
    check((rc, err) == (0, "") and out == "Nearest report: EGLL, 1.2 km WSW\n" + plain(["--metar", METARS["EGLL"]] + NOW),
          "--near beside EGLL: %r %r %r" % (rc, err, out[:80]))
    check(http.count("ok") == before + 1 and re.fullmatch(r"/ok/metar\?ids=EGLL(,[A-Z0-9]{4}){4}&format=raw",
                                                          http.requests[-1][0]),
          "--near asks the five nearest at once: %r" % (http.requests[-1],))

    # Northolt and Denham, nearer, have no report: Heathrow, the third.
    for opt, plain_opt, text in (("metar", "--metar", METARS["EGLL"]), ("metarwx", "--metarwx", METARS["EGLL"]),
                                 ("taf", "--taf", TAFS["EGLL"]), ("tafwx", "--tafwx", TAFS["EGLL"])):
        rc, out, err, _ = run(["--near", opt, "51.55N", "0.42W", "--fetch-url", ok] + NOW, new_cache(),
                              extra_env=env)
        check((rc, err) == (0, "") and out == "Nearest report: EGLL, 9.8 km SSW\n" + plain([plain_opt, text] + NOW),
              "--near %s past silent stations: %r %r %r" % (opt, rc, err, out[:80]))
        check(http.requests[-1][0].startswith("/%s?ids=EGWU,EGLD,EGLL," % ("ok/" + opt.rstrip("wx"))),
              "--near %s: the nearest first in the request %r" % (opt, http.requests[-1][0]))

    # JSON: the object with "fetch" and "near", valid against the schemas.
    for kind, schema, plain_opt, text in (("metar", metar_schema, "--metar", METARS["EGLL"]),
                                          ("taf", taf_schema, "--taf", TAFS["EGLL"])):
        rc, out, err, _ = run(["--near", kind, "51.55N", "0.42W", "--json", "--fetch-url", ok] + NOW, new_cache(),
                              extra_env=env)
        obj = json.loads(out)
        jsonschema.validate(obj, schema)
        near = obj.pop("near", None)
        obj.pop("fetch", None)
        check(rc == 0 and err == "" and obj == json.loads(plain([plain_opt, text, "--json"] + NOW)),
              "--near %s --json: %r %r" % (kind, rc, err))
        check(near == {"station": "EGLL", "distance_km": 9.8, "bearing_deg": 199, "compass": "SSW"},
              "--near %s: the near member %r" % (kind, near))

    # With -t, the sky report of the position first, then its weather.
    sky = ["51.55N", "0.42W", "-t", "0"] + NOW
    rc, out, err, _ = run(["--near", "metar", "--fetch-url", ok] + sky, new_cache(), extra_env=env)
    want = plain(sky) + "Nearest report: EGLL, 9.8 km SSW\n" + plain(["--metar", METARS["EGLL"]] + NOW)
    check((rc, err, out) == (0, "", want), "--near with the sky report: %r %r" % (rc, err))
    rc, out, err, _ = run(["--near", "metar", "--json", "--fetch-url", ok] + sky, new_cache(), extra_env=env)
    lines = out.splitlines()
    check(rc == 0 and err == "" and len(lines) == 2 and lines[0] == plain(sky + ["--json"]).rstrip("\n")
          and json.loads(lines[1])["near"]["station"] == "EGLL", "--near --json with the sky report: %r" % err)

    # Near Tokyo none of the five has a report; a service error says its cause.
    for scenario, words in (("ok", ["no report of the 5 nearest stations", "RJTT"]), ("500", ["HTTP 500"])):
        rc, out, err, _ = run(["--near", "metar", "35.55N", "139.78E", "--fetch-url", http.base(scenario)],
                              new_cache(), extra_env=env)
        check(rc == 1 and out == "" and one_line(err, "--near 35.55N 139.78E", *words),
              "--near with no report (%s): %r %r" % (scenario, rc, err))

    # Wrong uses: nothing asked, status 2.
    before = sum(http.counts.values())
    for args, words in ((["--near", "metar", "51.5N"], ["--near", "position"]),
                        (["--near", "sky", "51.5N", "0.1W"], ["--near sky", "metar"])):
        rc, out, err, _ = run(args + ["--fetch-url", ok], new_cache(), extra_env=env)
        check(rc == 2 and out == "" and err.splitlines()[-1].startswith("ephemix: ")
              and all(w in err.splitlines()[-1] for w in words), "--near misuse %r: %r %r" % (args, rc, err))
    rc, out, err, _ = run(["--near", "metar", "51.5N", "0.1W", "--fetch-url", ok], new_cache(),
                          extra_env={"EPHEMIX_STATIONS": os.path.join(WORK, "none.txt")})
    check(rc == 2 and out == "" and "station directory" in err.splitlines()[-1], "--near without a directory: %r" % err)
    check(sum(http.counts.values()) == before, "no request for a wrong --near")


def contrib_modules(http):
    """The airport weather modules of contrib/ on the local service: the
    i3blocks module in the real i3blocks, the waybar module's object, and
    the marks of no report and of a missing jq."""
    contrib = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "contrib")
    i3blocks_module = os.path.join(contrib, "i3blocks", "ephemix-metar")
    waybar_module = os.path.join(contrib, "waybar", "ephemix-metar")
    cache = new_cache()

    def env(scenario, path="/usr/bin:/bin"):
        url = http.base(scenario)
        check(LOCAL.match(url), "a module run on %s" % url)
        return {"PATH": path, "LC_ALL": "C.UTF-8", "TZ": "UTC", "XDG_CACHE_HOME": cache, "HOME": cache,
                "EPHEMIX": EPHEMIX, "EPHEMIX_FETCH_URL": url}

    config = os.path.join(WORK, "i3blocks-metar.conf")
    with open(os.path.join(contrib, "i3blocks", "i3blocks-metar.conf")) as f:
        text = f.read()
    with open(config, "w") as f:
        f.write(text.replace("$HOME/.config/i3blocks/ephemix-metar EGLL", i3blocks_module + " KJFK"))
    proc = subprocess.Popen(["i3blocks", "-c", config], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env=env("ok"))
    try:
        out, _ = proc.communicate(timeout=4)
    except subprocess.TimeoutExpired:
        proc.terminate()
        out, _ = proc.communicate()
    status = out.decode().replace('": "', '":"')
    # KJFK's TAF turns the wind to 180°/8kt from 00Z.
    check('"full_text":"✈ KJFK 22°C 190°/11kt vis 16km VFR → 180°/8kt 00Z"' in status,
          "i3blocks block: %r" % status[-400:])
    check('"color":"#5FD75F"' in status, "i3blocks colour of VFR")

    p = subprocess.run([waybar_module, "EGLL"], env=env("ok"), capture_output=True, timeout=60)
    doc = json.loads(p.stdout)
    # EGLL's TAF: 160°/6kt MVFR from the METAR's hour (18Z), variable from 03Z.
    check(doc["text"] == "✈ 15°C 150°/6kt vis 9.9km cig 2700ft MVFR → VRB/3kt 03Z" and doc["class"] == "mvfr"
          and doc["alt"] == "MVFR" and doc["tooltip"].startswith(METARS["EGLL"] + "\n"),
          "waybar module: %r" % doc)
    tooltip = doc["tooltip"].splitlines()
    check(TAFS["EGLL"] not in doc["tooltip"] and "18Z  MVFR  160°/6kt  vis 9.9km  cig 3000ft" in tooltip
          and "TAF, next hours:" in tooltip and not any(line.startswith("17Z") for line in tooltip),
          "waybar tooltip, the TAF's hours: %r" % tooltip)
    p = subprocess.run([i3blocks_module, "EGLL"], env=env("ok"), capture_output=True, timeout=60)
    check(p.returncode == 0 and p.stdout.decode().splitlines()[0]
          == "✈ EGLL 15°C 150°/6kt vis 9.9km cig 2700ft MVFR → VRB/3kt 03Z",
          "i3blocks module, the TAF's next change: %r" % p.stdout)

    p = subprocess.run([i3blocks_module, "ZZZZ"], env=env("empty"), capture_output=True, timeout=60)
    check(p.returncode == 33 and p.stdout.decode().splitlines()[0] == "✈ ZZZZ ?", "i3blocks module, no report")
    p = subprocess.run([waybar_module, "LFPG"], env=env("500"), capture_output=True, timeout=60)
    doc = json.loads(p.stdout)
    check(doc["text"] == "✈ LFPG ?" and doc["class"] == "error" and "HTTP 500" in doc["tooltip"],
          "waybar module, service down: %r" % doc)
    # LFPG has no TAF: the line ends at the flight category.  (A cache of its
    # own, as the shared one has just been refused LFPG by the failing service.)
    own = new_cache()
    p = subprocess.run([waybar_module, "LFPG"], env=dict(env("ok"), XDG_CACHE_HOME=own, HOME=own),
                       capture_output=True, timeout=60)
    doc = json.loads(p.stdout)
    check(doc["text"] == "✈ 18°C 170°/8kt vis 10km VFR" and "TAF" not in doc["tooltip"],
          "waybar module without a TAF: %r" % doc)
    conky_module = os.path.join(contrib, "conky", "ephemix-metar")
    stations = os.path.join(contrib, "..", "data", "stations.txt")
    p = subprocess.run([conky_module, "51.55N", "0.42W"], env=dict(env("ok"), EPHEMIX_STATIONS=stations),
                       capture_output=True, timeout=60)
    check(p.returncode == 0 and p.stdout.decode() == "✈ EGLL  9.8 km SSW\n  15°C 150°/6kt vis 9.9km cig 2700ft MVFR → VRB/3kt 03Z\n  %s\n" % METARS["EGLL"],
          "conky airport module: %r" % p.stdout)
    p = subprocess.run([conky_module, "35.55N", "139.78E"], env=dict(env("ok"), EPHEMIX_STATIONS=stations),
                       capture_output=True, timeout=60)
    check(p.returncode == 1 and p.stdout.decode().startswith("ephemix: --near 35.55N 139.78E"),
          "conky airport module, no report: %r" % p.stdout)
    p = subprocess.run([i3blocks_module, "EGLL"], env=env("ok", path=WORK), capture_output=True, timeout=60)
    check(p.returncode == 33 and p.stdout.decode().splitlines()[0] == "✈ no jq", "i3blocks module without jq")
    p = subprocess.run([waybar_module, "EGLL"], env=env("ok", path=WORK), capture_output=True, timeout=60)
    check(json.loads(p.stdout)["text"] == "✈ no jq", "waybar module without jq")


def unused_port():
    import socket
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


if __name__ == "__main__":
    main()
    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("fetch checks passed")
