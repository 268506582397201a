#!/bin/sh
# Runs the program and compares its whole standard output, byte for byte,
# with an expected file; the exit status must be 0.
#
#   check_output.sh EXPECTED [NAME=VALUE ...] -- PROGRAM [ARG ...]
#
# NAME=VALUE settings go into the program's environment, except two:
# FAKETIME=<epoch seconds> pins the clock at that instant through libfaketime
# (preloaded into the program; under an emulator, into the emulated
# program), STDERR=<lines> makes standard error part of the check: it must be
# exactly those lines (one, or several separated by line feeds), STATUS=<n> is the exit status expected instead
# of 0, and STDOUT=full or STDOUT=closed runs the program with its standard
# output on /dev/full (every write fails: no space left) or closed (EXPECTED
# is then empty.out: nothing is captured).  TZ and LC_ALL default to UTC and
# C.
# From the test's environment: EPHEMIX_EMULATOR (e.g. qemu-i386, may be
# empty) and EPHEMIX_FAKETIME_LIB (libfaketime.so.1 of the program's ABI).
set -u
expected=$1
shift
TZ=UTC
LC_ALL=C
export TZ LC_ALL
epoch=
check_stderr=
expected_stderr=
expected_status=0
stdout_to=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    case $1 in
        FAKETIME=*) epoch=${1#FAKETIME=} ;;
        STDERR=*) check_stderr=1; expected_stderr=${1#STDERR=} ;;
        STATUS=*) expected_status=${1#STATUS=} ;;
        STDOUT=*) stdout_to=${1#STDOUT=} ;;
        *) export "$1" ;;
    esac
    shift
done
[ $# -gt 0 ] && shift
emulator=${EPHEMIX_EMULATOR:-}
actual=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$actual" "$errors"' EXIT

if [ -n "$epoch" ]; then
    lib=${EPHEMIX_FAKETIME_LIB:?EPHEMIX_FAKETIME_LIB is not set}
    # AddressSanitizer wants to come first in the link order; the preload
    # comes first instead, which is harmless here.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
    export ASAN_OPTIONS
    if [ -n "$emulator" ]; then
        # shellcheck disable=SC2086
        set -- $emulator -E "LD_PRELOAD=$lib" -E FAKETIME_FMT=%s -E "FAKETIME=$epoch" "$@"
    else
        set -- env "LD_PRELOAD=$lib" FAKETIME_FMT=%s "FAKETIME=$epoch" "$@"
    fi
else
    # shellcheck disable=SC2086
    set -- $emulator "$@"
fi
case $stdout_to in
    full) "$@" >/dev/full 2>"$errors" ;;
    closed) "$@" >&- 2>"$errors" ;;
    "") "$@" >"$actual" 2>"$errors" ;;
    *) echo "check_output.sh: unknown STDOUT=$stdout_to" >&2; exit 2 ;;
esac
status=$?
[ -n "$check_stderr" ] || cat "$errors" >&2
if [ "$status" -ne "$expected_status" ]; then
    echo "exit status $status, expected $expected_status" >&2
    exit 1
fi
if ! cmp -s "$expected" "$actual"; then
    echo "output differs from $expected:" >&2
    diff -u "$expected" "$actual" >&2 || true
    exit 1
fi
if [ -n "$check_stderr" ] && [ "$(cat "$errors")" != "$expected_stderr" ]; then
    echo "standard error differs: expected" >&2
    printf '%s\n' "$expected_stderr" >&2
    echo "got" >&2
    cat "$errors" >&2
    exit 1
fi
# (Each line ends with its line feed.)
if [ -n "$check_stderr" ] && [ -n "$expected_stderr" ] &&
    [ "$(wc -l <"$errors")" -ne "$(printf '%s\n' "$expected_stderr" | wc -l)" ]; then
    echo "standard error does not hold the expected number of lines" >&2
    exit 1
fi
exit 0
