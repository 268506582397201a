#!/bin/sh
# Runs one case of check_output.sh in a scratch directory laid out for a
# station-directory case.
#
#   station_case.sh PROGRAM SETUP... -- EXPECTED [NAME=VALUE ...] -- [ARG ...]
#
# The program runs in SCRATCH/work, an empty directory unless SETUP says
# otherwise.  SETUP words:
#   cwd=directory|fifo|zero   stations.txt in the working directory is a
#                             directory, a FIFO without a writer, or a
#                             symbolic link to /dev/zero
#   copy                      the program runs from a copy of it in
#                             SCRATCH/root/bin, where no station directory
#                             lies beside it
#   share=FILE                (with copy) FILE as SCRATCH/root/share/ephemix/stations.txt
#   beside=FILE               (with copy) FILE as SCRATCH/root/bin/stations.txt
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/work" "$scratch/root" "$scratch/root/bin"

copy=no
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    case $1 in
        cwd=directory) mkdir "$scratch/work/stations.txt" ;;
        cwd=fifo) mkfifo "$scratch/work/stations.txt" ;;
        cwd=zero) ln -s /dev/zero "$scratch/work/stations.txt" ;;
        copy) copy=yes ;;
        share=*)
            mkdir -p "$scratch/root/share/ephemix"
            cp "${1#share=}" "$scratch/root/share/ephemix/stations.txt" ;;
        beside=*) cp "${1#beside=}" "$scratch/root/bin/stations.txt" ;;
        *) echo "station_case.sh: unknown setup $1" >&2; exit 2 ;;
    esac
    shift
done
shift

if [ "$copy" = yes ]; then
    cp "$program" "$scratch/root/bin/ephemix"
    program=$scratch/root/bin/ephemix
fi
# The check_output.sh arguments, with the program after their first "--".
n=$#
i=0
placed=no
while [ "$i" -lt "$n" ]; do
    arg=$1
    shift
    set -- "$@" "$arg"
    if [ "$arg" = -- ] && [ "$placed" = no ]; then
        set -- "$@" "$program"
        placed=yes
    fi
    i=$((i + 1))
done

# Without sanitizers or an emulator (both reserve much address space), the
# program gets 1 GB of it: a reader that grew without bound then fails here
# instead of filling the machine's memory.
if [ -z "${EPHEMIX_EMULATOR:-}" ] && ! grep -q __asan_init "$program"; then
    ulimit -v 1048576
fi
cd "$scratch/work" || exit 1
sh "$here/check_output.sh" "$@"
