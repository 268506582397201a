#!/bin/bash
# Runs the program on a command line with arguments that it does not
# understand as they were meant, and on the command line that it reads it
# as: both must give the same standard output, byte for byte, and the same
# exit status; standard error must hold the expected lines for the first and
# nothing for the second.
#
#   check_same_output.sh STDERR PROGRAM [ARG ...] ::same-as:: [ARG ...]
#
# STDERR holds the expected lines, separated by line feeds.  TZ=UTC and
# LC_ALL=C; the first run is made by check_output.sh.  From the test's
# environment: EPHEMIX_EMULATOR (e.g. qemu-i386, may be empty).
set -u
here=$(cd "$(dirname "$0")" && pwd)
expected_stderr=$1
program=$2
shift 2
args=()
while [ $# -gt 0 ] && [ "$1" != ::same-as:: ]; do
    args+=("$1")
    shift
done
[ $# -gt 0 ] && shift
read -ra emulator <<<"${EPHEMIX_EMULATOR:-}"
expected=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$expected" "$errors"' EXIT

TZ=UTC LC_ALL=C "${emulator[@]}" "$program" "$@" >"$expected" 2>"$errors"
status=$?
if [ -s "$errors" ]; then
    echo "the command line it is the same as writes on standard error:" >&2
    cat "$errors" >&2
    exit 1
fi
sh "$here/check_output.sh" "$expected" "STDERR=$expected_stderr" "STATUS=$status" -- "$program" "${args[@]}"
