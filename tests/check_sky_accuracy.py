#!/usr/bin/python3
"""Regression test of the sky report's accuracy.

    check_sky_accuracy.py FIXTURE TABLE [EMULATOR...] -- PROGRAM

Runs PROGRAM (under EMULATOR, if given) on every case of FIXTURE (written by
tools/sky_accuracy.py: the grid and PyEphem's values for it), compares, and
fails when a quantity's largest error exceeds the bound of the accuracy
table (TABLE: docs/ACCURACY.md), or when it has more events on one side only
than the table states.  Prints the table of this run.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import sky_compare  # noqa: E402


def main(argv):
    if "--" not in argv or argv.index("--") < 3 or len(argv) != argv.index("--") + 2:
        sys.exit(__doc__.strip().split("\n\n")[1])
    fixture, table = argv[1], argv[2]
    emulator = argv[3:argv.index("--")]
    program = argv[-1]

    _, records = sky_compare.read_fixture(fixture)
    with open(table, encoding="utf-8") as f:
        limits = sky_compare.stated_limits(f.read())
    cases = [case for case, _ in records]
    reports = sky_compare.run_program(program, emulator, cases)
    comparison = sky_compare.Comparison()
    for (case, ref), report in zip(records, reports):
        sky_compare.compare_case(comparison, case, ref, report)
    rows = sky_compare.summarise(comparison)
    print(sky_compare.format_table(rows))

    failures = []
    for r in rows:
        name = r["quantity"]
        if name not in limits:
            failures.append(f"{name}: no bound in the accuracy table")
            continue
        bound, program_only, reference_only = limits[name]
        if r["max"] > bound:
            failures.append(f"{name}: largest error {r['max']:.2f} {r['unit']} exceeds the bound "
                            f"{bound:g} ({r['worst']})")
        if r["program_only"] > program_only:
            failures.append(f"{name}: {r['program_only']} events of ephemix alone, "
                            f"the table states {program_only}")
        if r["reference_only"] > reference_only:
            failures.append(f"{name}: {r['reference_only']} events of the reference alone, "
                            f"the table states {reference_only}")
    for f in failures:
        print(f"FAIL {f}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
