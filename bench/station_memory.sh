#!/bin/sh
# Time and peak memory of a file of two reports against a station directory
# of about ten million lines (the shipped one repeated, in a scratch file):
# once for two stations near its start, once for two it does not hold (the
# whole file read at each lookup).  Each program given is run in turn, so an
# older build can be measured beside a newer one.
#
#   bench/station_memory.sh [EPHEMIX ...]    (default build/default/ephemix)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$root/build/default/ephemix"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
directory=$scratch/stations.txt
: >"$directory"
while [ "$(wc -l <"$directory")" -lt 10000000 ]; do
    for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$root/data/stations.txt"; done >>"$directory"
done
echo "directory: $(wc -c <"$directory") bytes, $(wc -l <"$directory") lines"
printf 'KLVK 141853Z 30009KT 10SM CLR 28/09 A2996\nKPIT 141853Z 30009KT 10SM CLR 28/09 A2996\n' \
    >"$scratch/known.txt"
printf 'QQQQ 141853Z 30009KT 10SM CLR 28/09 A2996\nQQQR 141853Z 30009KT 10SM CLR 28/09 A2996\n' \
    >"$scratch/unknown.txt"
cat "$directory" >/dev/null  # in the page cache for every run alike
for program in "$@"; do
    for reports in known unknown; do
        # /usr/bin/time (Debian's package time) measures the program alone.
        EPHEMIX_STATIONS=$directory /usr/bin/time -f "%M %e" -o "$scratch/time" \
            "$program" --metar-file "$scratch/$reports.txt" --json >/dev/null 2>&1 || true
        awk -v p="$program" -v r="$reports" \
            '{ printf "%s  %-8s peak RSS %8.1f MB  %6.2f s\n", p, r, $1 / 1024, $2 }' "$scratch/time"
    done
done
