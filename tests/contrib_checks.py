#!/usr/bin/python3
"""The status-bar modules of contrib/ with the real program, the clock pinned.

    contrib_checks.py EPHEMIX

Runs the real i3blocks with the i3blocks module's configuration for a few
seconds and checks the block in its i3bar JSON output; runs the waybar
module and validates each object it prints against waybar's custom-module
format (tests/fixtures/waybar-custom.schema.json) and checks its values;
runs the conky module.  EPHEMIX may be preceded by the emulator named in
$EPHEMIX_EMULATOR (the 32-bit build).  The modules' EPHEMIX_NOW pins the
present moment: 2016-12-18 06:30 UTC, 07:30 in Berlin, before the civil
twilight.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

import jsonschema

HERE = os.path.dirname(os.path.abspath(__file__))
CONTRIB = os.path.join(HERE, "..", "contrib")
NOW = "2016-12-18T06:30Z"
BERLIN = ["52.5N", "13.4E", "--tz", "Europe/Berlin"]
POLAR_NIGHT = ["78.2N", "15.6E", "--tz", "Arctic/Longyearbyen"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def module(name):
    return os.path.join(CONTRIB, name, "ephemix-sky")


def run_module(name, args, env):
    done = subprocess.run([module(name)] + args, capture_output=True, env=env, check=False, timeout=120)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def i3bar_blocks(output):
    """The status lines of i3bar's protocol: a header object, then an endless
    array of arrays of blocks, one array a line."""
    lines = output.splitlines()
    if not lines:
        fail("i3blocks printed nothing")
    header = json.loads(lines[0])
    if header.get("version") != 1:
        fail("i3bar header %r" % lines[0])
    statuses = []
    for line in lines[1:]:
        line = line.lstrip(",")
        if line.startswith("[["):
            line = line[1:]
        if not line.strip():
            continue
        status = json.loads(line)
        if not isinstance(status, list) or not all(isinstance(b, dict) and isinstance(b.get("full_text"), str)
                                                   for b in status):
            fail("not an i3bar status line: %r" % line)
        statuses.append(status)
    return statuses


def check_i3blocks(env, workdir):
    with open(os.path.join(CONTRIB, "i3blocks", "i3blocks.conf"), encoding="utf-8") as f:
        config = f.read()
    shipped = "$HOME/.config/i3blocks/ephemix-sky"
    if shipped not in config:
        fail("the i3blocks configuration does not run %s" % shipped)
    path = os.path.join(workdir, "i3blocks.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write(config.replace(shipped, module("i3blocks")))
    # No X display: i3blocks writes the i3bar protocol to standard output.
    i3blocks_env = {k: v for k, v in env.items() if k != "DISPLAY"}
    proc = subprocess.Popen(["i3blocks", "-c", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env=i3blocks_env)
    try:
        out, err = proc.communicate(timeout=4)
    except subprocess.TimeoutExpired:
        proc.terminate()
        out, err = proc.communicate()
    blocks = [b for status in i3bar_blocks(out.decode("utf-8")) for b in status if b.get("name") == "ephemix"]
    if not blocks:
        fail("no ephemix block in i3blocks' output:\n%s\n%s" % (out.decode(), err.decode()))
    want = {"full_text": "☀ ↑08:13 ↓15:53 ☾ 77% Waning Gibbous", "short_text": "☀ ↑08:13 ↓15:53",
            "color": "#A8A8A8"}
    got = {k: blocks[-1].get(k) for k in want}
    if got != want:
        fail("i3blocks block %r, expected %r" % (blocks[-1], want))

    # Polar night, and an error, through the module alone.
    status, out, _ = run_module("i3blocks", POLAR_NIGHT, env)
    if status != 0 or out.splitlines()[:2] != ["☀ ↑-- ↓-- ☾ 77% Waning Gibbous", "☀ ↑-- ↓--"]:
        fail("i3blocks module in polar night: %d %r" % (status, out))
    status, out, _ = run_module("i3blocks", ["52.5N", "13.4E", "--tz", "Berlin"], env)
    if status != 33 or out.splitlines()[0] != "☀ ?":
        fail("i3blocks module with an unknown zone: %d %r" % (status, out))


def check_waybar(env):
    with open(os.path.join(HERE, "fixtures", "waybar-custom.schema.json"), encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    cases = [
        (BERLIN, {"text": "☀ ↑08:13 ↓15:53", "class": "night", "alt": "waning-gibbous", "percentage": 77},
         "Golden    07:47–09:17   14:48–16:18"),
        (POLAR_NIGHT, {"text": "☀ ↑-- ↓--", "class": "night"}, "Twilight  -- – --"),
        (["52.5N", "13.4E", "--tz", "Berlin"], {"text": "☀ ?", "class": "error"},
         "ephemix: --tz Berlin: unknown time zone, did you mean Europe/Berlin?"),
    ]
    for args, want, tooltip_line in cases:
        status, out, _ = run_module("waybar", args, env)
        lines = out.splitlines()
        if status != 0 or len(lines) != 1:
            fail("waybar module %s: status %d, output %r" % (args, status, out))
        doc = json.loads(lines[0])
        errors = list(validator.iter_errors(doc))
        if errors:
            fail("waybar module %s: %s" % (args, errors[0].message))
        for key, value in want.items():
            if doc.get(key) != value:
                fail("waybar module %s: %s %r, expected %r" % (args, key, doc.get(key), value))
        if tooltip_line not in doc["tooltip"].split("\n"):
            fail("waybar module %s: no tooltip line %r in %r" % (args, tooltip_line, doc["tooltip"]))


def check_conky(env):
    status, out, _ = run_module("conky", BERLIN, env)
    want = ["Sun   ↑ 08:13  ↓ 15:53", "Moon  ↑ 21:33  ↓ 11:11  77% Waning Gibbous", "Dawn  07:31  Dusk 16:34"]
    if status != 0 or out.splitlines() != want:
        fail("conky module: %d %r" % (status, out))


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__.strip().split("\n\n")[1])
    for tool in ("i3blocks", "jq"):
        if shutil.which(tool) is None:
            fail("%s is not installed (scripts/install-deps test)" % tool)
    with tempfile.TemporaryDirectory() as workdir:
        # The modules run "$EPHEMIX": here the build's program, under the
        # emulator of the 32-bit build when there is one.
        wrapper = os.path.join(workdir, "ephemix")
        emulator = os.environ.get("EPHEMIX_EMULATOR", "")
        with open(wrapper, "w", encoding="utf-8") as f:
            f.write('#!/bin/sh\nexec %s "%s" "$@"\n' % (emulator, os.path.abspath(argv[1])))
        os.chmod(wrapper, 0o755)
        env = dict(os.environ, EPHEMIX=wrapper, EPHEMIX_NOW=NOW, LC_ALL="C.UTF-8", TZ="UTC")
        check_i3blocks(env, workdir)
        check_waybar(env)
        check_conky(env)
    print("i3blocks, waybar and conky modules as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
