#!/bin/sh
# Peak memory of "--metar-file" on a large input: the corpus repeated to
# about SIZE_MB megabytes (default 1024) in a scratch file, decoded to JSON
# Lines and to text with the shipped station directory, output discarded.
# Prints the maximum resident set size of each run and its time.
#
#   bench/batch_memory.sh [BUILD_DIR] [SIZE_MB]    (default build/default 1024)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build/default}" && pwd)
size_mb=${2:-1024}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
input=$scratch/reports.txt
corpus=$root/data/metar/corpus.txt
: >"$input"
while [ "$(wc -c <"$input")" -lt $((size_mb * 1024 * 1024)) ]; do
    cat "$corpus" "$corpus" "$corpus" "$corpus" >>"$input"
done
echo "input: $(wc -c <"$input") bytes, $(wc -l <"$input") reports"
cd "$root/data"
for mode in --json ""; do
    /usr/bin/python3 - "$build/ephemix" "$input" $mode <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
with open("/dev/null", "wb") as null:
    subprocess.run([sys.argv[1], "--metar-file"] + sys.argv[2:], stdout=null, check=True)
elapsed = time.monotonic() - start
peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
mode = "JSON Lines" if "--json" in sys.argv else "text"
print("%-10s peak RSS %6.1f MB  %6.1f s" % (mode, peak_kib / 1024, elapsed))
PY
done
