#!/bin/sh
# Runs one libFuzzer target of fuzz/ from its seeds and fails on any finding
# (a crash, a sanitizer report, a leak, an input that runs longer than 10
# seconds or needs more than 2 GB).  An input that caused a finding is kept
# in FINDINGS, named after the target and the kind of finding.
#
#   run_fuzz.sh TARGET SEEDS FINDINGS CORPUS [LIBFUZZER_OPTION ...]
#
# New inputs go into CORPUS, which a later run starts from as well ("-": a
# scratch directory removed afterwards); the seed directory stays as made.
# With no -max_total_time or -runs among the options, the target runs until
# it finds something or is stopped.
set -eu
target=$1
seeds=$2
findings=$3
corpus=$4
shift 4
# The largest input of each target: METAR reports are far shorter; a station
# directory input is written up to 32 times over, which is enough to cross
# the reader's 64 KiB buffer; a command line.
case $(basename "$target") in
    fuzz_metar) max_len=1024 ;;
    fuzz_station) max_len=4096 ;;
    *) max_len=512 ;;
esac
mkdir -p "$findings"
if [ "$corpus" = - ]; then
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
else
    mkdir -p "$corpus"
fi
"$target" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$findings/$(basename "$target")-" "$@" "$corpus" "$seeds"
