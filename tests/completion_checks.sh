#!/bin/bash
# The bash completion (packaging/bash-completion/ephemix): every option that
# "ephemix --help" names is completed, a zone of the database after --tz,
# file names after the options that read a file.
#   completion_checks.sh COMPLETION EPHEMIX   ($EPHEMIX_EMULATOR may name an emulator)
set -u
completion=$1
program=$2
# shellcheck disable=SC1090
source "$completion"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The completions of the words given, the last being completed.
complete_words() {
    COMP_WORDS=(ephemix "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _ephemix
    printf '%s\n' "${COMPREPLY[@]}"
}

# shellcheck disable=SC2086
help=$(${EPHEMIX_EMULATOR:-} "$program" --help) || fail "ephemix --help failed"
# The long options anywhere in the text, the short ones in the usage line
# and at the start of the option list's lines.
options=$( { printf '%s\n' "$help" | grep -oE -- '--[a-z][a-z-]*'
             printf '%s\n' "$help" | grep -E '^(Usage|  -[a-z] )' | grep -oE -- '(^| )-[a-z]( |$)'; } |
           tr -d ' ' | sort -u)
[ -n "$options" ] || fail "no option found in the --help text"
for option in $options; do
    complete_words "$option" | grep -qx -- "$option" || fail "the option $option is not completed"
done
[ "$(complete_words --near ta | tr '\n' ' ')" = "taf tafwx " ] || fail "--near ta does not complete taf and tafwx"

TZDIR=/usr/share/zoneinfo
complete_words --tz Europe/Ber | grep -qx Europe/Berlin || fail "--tz Europe/Ber does not complete Europe/Berlin"
complete_words --tz loc | grep -qx localtime || fail "--tz loc does not complete localtime"
complete_words --tz = Europe/Ber | grep -qx Europe/Berlin || fail "--tz=Europe/Ber does not complete Europe/Berlin"
complete_words --tz = | grep -qx Europe/Berlin || fail "--tz= does not complete the zones"
[ -z "$(complete_words --tz posix/Eur)" ] || fail "--tz completes the posix/ copies"
[ -z "$(complete_words --tz zone)" ] || fail "--tz completes the database's own files"
TZDIR=$(mktemp -d)
trap 'rm -rf "$TZDIR"' EXIT
mkdir -p "$TZDIR/Mars"
: >"$TZDIR/Mars/Olympus_Mons"
[ "$(complete_words --tz M)" = Mars/Olympus_Mons ] || fail "--tz does not read \$TZDIR"

cd "$TZDIR" || exit 1
: >reports.txt
for option in --metar-file --metarwx-file; do
    [ "$(complete_words "$option" rep)" = reports.txt ] || fail "$option does not complete file names"
done
exit $status
