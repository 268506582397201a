#!/bin/sh
# Counts the instructions a METAR report of the corpus takes, as JSON Lines
# and as text, under callgrind (Debian package valgrind): a run of
# `--metar-file data/metar/corpus.txt` less a run over an empty file, divided
# by the corpus's reports.  Instruction counts hardly vary with the load of
# the machine, so they compare two builds where timings on a shared machine
# cannot.  Given a second build directory (the program before a change,
# built the same way), it prints both side by side and the change in per
# cent.
#
#   bench/instructions.sh [BUILD_DIR [BASE_BUILD_DIR]]    (default build/default)
#
# Measure without the build's profile (EPHEMIX_PGO off, the default build):
# a profile tailors branches to the corpus it was trained on.  The clock and
# the station directory are pinned (--now, the repository's directory), so
# the JSON's observation times and station objects are the same every run.
set -eu
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null 2>&1 || scripts/install-deps bench
root=$(pwd)
corpus=$root/data/metar/corpus.txt
reports=$(grep -c . "$corpus")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.txt"

# Instructions of one run: program, file, then the options.
count() {
    program=$1
    file=$2
    shift 2
    TZ=UTC LC_ALL=C EPHEMIX_STATIONS=$root/data/stations.txt \
        valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        "$program" "$@" --now @1737936000 --metar-file "$file" >/dev/null 2>"$work/log"
    sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/out"
}

# Instructions per report of one build in one mode ("" text, --json JSON).
per_report() {
    program=$1/ephemix
    shift
    all=$(count "$program" "$corpus" "$@")
    none=$(count "$program" "$work/empty.txt" "$@")
    echo $(((all - none + reports / 2) / reports))
}

build=$(cd "${1:-build/default}" && pwd)
base=
[ $# -ge 2 ] && base=$(cd "$2" && pwd)
echo "instructions per report ($reports reports of data/metar/corpus.txt, callgrind)"
for mode in json text; do
    option=
    [ "$mode" = json ] && option=--json
    now=$(per_report "$build" $option)
    if [ -n "$base" ]; then
        before=$(per_report "$base" $option)
        awk -v m="$mode" -v a="$before" -v b="$now" \
            'BEGIN { printf "%-5s %8d before  %8d now  %+6.1f %%\n", m, a, b, (b - a) * 100 / a }'
    else
        printf '%-5s %8d\n' "$mode" "$now"
    fi
done
