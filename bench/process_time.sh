#!/bin/sh
# Times whole ephemix processes against a minimal C++ program (a main that
# prints one line with std::cout), side by side in one hyperfine run (Debian
# package hyperfine), and prints each median and its ratio to the minimal
# program's.  minimal-stdio (puts only: no C++ runtime, no libm, no locale)
# is timed as well, as a stricter reference.
#
#   bench/process_time.sh [BUILD_DIR]     (default build/default)
#
# sky-json is the same sky report as one JSON object.  The METAR case runs in
# BUILD_DIR, where the build keeps a copy of the
# shipped station directory, so its lookup reads the real file.
set -eu
command -v hyperfine >/dev/null 2>&1 || "$(dirname "$0")/../scripts/install-deps" bench
build=$(cd "${1:-build/default}" && pwd)
cd "$build"
json=$(mktemp)
trap 'rm -f "$json"' EXIT
hyperfine -N --warmup 100 --runs 2000 --export-json "$json" \
    -n minimal "./bench/minimal_program" \
    -n minimal-stdio "./bench/minimal_stdio" \
    -n sky-report "./ephemix -y 2016 -m 12 -d 18 28.6N 77.2E -t 5.5 -a %H:%M -b %d.%m.%Y" \
    -n sky-json "./ephemix -y 2016 -m 12 -d 18 28.6N 77.2E -t 5.5 --json" \
    -n metar "./ephemix --metar 'METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094'" \
    >/dev/null
# One "command" and one "median" per result, in order.
tr ',' '\n' <"$json" | sed -n 's/^ *"command": *"\(.*\)"$/\1/p; s/^ *"median": *\([0-9.e-]*\)$/\1/p' |
    awk 'NR % 2 == 1 { name = $0; next }
         { ms = $0 * 1000; if (!base) base = ms;
           printf "%-12s median %7.3f ms  %5.2fx minimal\n", name, ms, ms / base }'
