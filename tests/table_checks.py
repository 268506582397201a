#!/usr/bin/python3
"""The METAR JSON Lines as a table (pandas, Debian's python3-pandas): the
corpus and the hold-out load with no column of mixed type, and answer
plain questions.

    table_checks.py EPHEMIX DATA_DIR

A column is of mixed type when its values (those present) are of more than
one kind: booleans, numbers, texts, lists, objects.  The answers are
printed; the share of hold-out reports with remarks must be that of the
texts (the reports with "RMK", alone or glued to the remarks' text as in
"RMK/CB/NE": 59.7 %).  EPHEMIX may be preceded by
the emulator named in $EPHEMIX_EMULATOR.  Exits with 1 and a message on the
first failure.
"""

import io
import json
import numbers
import os
import sys

import pandas as pd

from schema_checks import fail, run


def kind(value):
    if isinstance(value, bool):
        return "boolean"
    if isinstance(value, numbers.Number):
        return "number"
    for k, t in (("text", str), ("list", list), ("object", dict)):
        if isinstance(value, t):
            return k
    return type(value).__name__


def present(value):
    return not (isinstance(value, float) and value != value) and value is not None


def check_types(frame, what):
    for column in frame.columns:
        kinds = {kind(v) for v in frame[column] if present(v)}
        if len(kinds) > 1:
            fail("%s: column %s holds %s" % (what, column, ", ".join(sorted(kinds))))


def table(program, data, args, what):
    text = run(program, args, data)
    lines = pd.read_json(io.StringIO(text), lines=True)
    check_types(lines, what + " read_json")
    flat = pd.json_normalize([json.loads(line) for line in text.splitlines()])
    check_types(flat, what + " json_normalize")
    # Every flag is a column of booleans without a gap.
    for column in ("nil", "auto", "corrected", "cavok", "remarks.hail", "remarks.no_speci"):
        decoded = flat[flat["error"].isna()] if "error" in flat else flat
        if decoded[column].isna().any() or decoded[column].dtype != bool:
            fail("%s: flag %s is not a full column of booleans" % (what, column))
    return flat


def main():
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    corpus = table(program, data, ["--metar-file", "metar/corpus.txt", "--json", "--now", "@1737936000"], "corpus")
    holdout = table(program, data, ["--metar-file", "metar/holdout.txt", "--json", "--reference-date", "2010-11"],
                    "hold-out")

    # The ten windiest stations: their highest wind speed (knots).
    windiest = (corpus.dropna(subset=["wind.speed_kt"]).groupby("station.id")["wind.speed_kt"].max()
                .sort_values(ascending=False, kind="stable").head(10))
    print("ten windiest stations (corpus, highest speed kt):")
    print(windiest.to_string())

    # The share of reports with remarks: every report with RMK has remarks_text.
    with open(os.path.join(data, "metar", "holdout.txt"), encoding="utf-8", errors="replace") as f:
        with_rmk = sum(1 for line in f if any(token.startswith("RMK") for token in line.split()))
    share = holdout["remarks_text"].notna().mean() * 100
    print("hold-out reports with remarks: %.1f %% (%d of %d; by the texts %d)"
          % (share, holdout["remarks_text"].notna().sum(), len(holdout), with_rmk))
    if holdout["remarks_text"].notna().sum() != with_rmk or round(share, 1) != 59.7:
        fail("share of reports with remarks %.1f %%, the texts give %d reports" % (share, with_rmk))

    # The lowest ceilings, and the observation time of each as a time.
    lowest = holdout.dropna(subset=["ceiling_ft"]).sort_values(["ceiling_ft", "station.id"], kind="stable").head(5)
    times = pd.to_datetime(lowest["observed_utc"], utc=True)
    if times.isna().any() or not (times.dt.month == 11).all():
        fail("observed_utc of the lowest ceilings is not a November 2010 time")
    print("lowest ceilings (hold-out):")
    print(lowest[["station.id", "observed_utc", "ceiling_ft", "flight_category"]].to_string(index=False))
    if holdout["flight_category"].dropna().isin(["VFR", "MVFR", "IFR", "LIFR"]).all() is False:
        fail("a flight category outside VFR, MVFR, IFR, LIFR")


if __name__ == "__main__":
    main()
