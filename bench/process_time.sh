#!/bin/sh
# Times whole ephemix processes against a minimal C++ program (one printed
# line), side by side in one hyperfine run (Debian package hyperfine).
#
#   bench/process_time.sh BUILD_DIR
#
# Run from anywhere; the METAR case runs in BUILD_DIR, where the build keeps
# a copy of the shipped station directory.
set -eu
build=$(cd "${1:-build/default}" && pwd)
cd "$build"
hyperfine -N --warmup 50 --runs 1000 \
    -n minimal "./bench/minimal_program" \
    -n sky-report "./ephemix -y 2016 -m 12 -d 18 28.6N 77.2E -t 5.5 -a %H:%M -b %d.%m.%Y" \
    -n metar "./ephemix --metar 'METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094'"
