#!/usr/bin/env python3
"""Every "local" time of the sky report's JSON, at every offset that -t
takes, is read by Python's datetime.fromisoformat and by JavaScript's Date
(node) as the instant its "epoch" gives.  Offsets: each whole minute from
-24 to +24 hours that a quarter of an hour divides, and the minutes next to
the whole day (+-23:59, and +-23.995 h, which rounds to a whole day).

Usage: check_offset_parsers.py NODE EPHEMIX [ARGS...]"""

import datetime
import json
import os
import subprocess
import sys


def offsets():
    minutes = set(range(-24 * 60, 24 * 60 + 1, 15)) | {-1439, 1439}
    values = ["%g" % (m / 60) if m % 60 else str(m // 60) for m in sorted(minutes)]
    return values + ["23.995", "-23.995", "23.9999", "-23.9999"]


def instants(value, path=""):
    """(path, local, epoch) of every instant object in a JSON value."""
    if isinstance(value, dict):
        if "local" in value and "epoch" in value:
            yield path, value["local"], value["epoch"]
        for key, item in value.items():
            yield from instants(item, path + "." + key)


def main():
    node, program = sys.argv[1], sys.argv[2:]
    emulator = os.environ.get("EPHEMIX_EMULATOR", "").split()
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    cases = []
    for offset in offsets():
        command = emulator + program + ["-y", "2024", "-m", "6", "-d", "21", "60.17N", "24.94E",
                                        "-t", offset, "--now", "2024-06-21T10:00Z", "--json"]
        run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)
        if run.returncode != 0 or run.stderr:
            print("FAIL: -t %s: status %d, %r" % (offset, run.returncode, run.stderr), file=sys.stderr)
            return 1
        for path, local, epoch in instants(json.loads(run.stdout)):
            cases.append(("-t %s %s" % (offset, path), local, epoch))
    failures = 0
    for what, local, epoch in cases:
        try:
            parsed = int(datetime.datetime.fromisoformat(local).timestamp())
        except ValueError as e:
            parsed = str(e)
        if parsed != epoch:
            print("FAIL: Python: %s: %r gives %r, not %d" % (what, local, parsed, epoch), file=sys.stderr)
            failures += 1
    script = ("const cases = JSON.parse(require('fs').readFileSync(0, 'utf8'));"
              "for (const [what, local, epoch] of cases) {"
              "  const t = new Date(local).getTime();"
              "  if (t !== epoch * 1000) console.log(what + ': ' + local + ' gives ' + t);"
              "}")
    run = subprocess.run([node, "-e", script], input=json.dumps(cases), capture_output=True, text=True,
                         timeout=60)
    if run.returncode != 0 or run.stdout:
        print("FAIL: JavaScript: " + (run.stdout + run.stderr).strip()[:2000], file=sys.stderr)
        failures += 1
    if failures:
        return 1
    print("%d local times at %d offsets read by Python and JavaScript" % (len(cases), len(offsets())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
