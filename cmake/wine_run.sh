#!/bin/sh
# ctest's way into the Windows build: runs a program under wine.
#
# Under load, wine now and then fails to start a program at all: it ends
# at once with nothing on standard output, at times saying "Application
# could not be started".  A test program writes its banner to standard
# output before its first test, so a run that fails with its standard
# output empty ran no test, and is started again, up to five times in all.
# A program that fails for real still fails: at once where it wrote
# anything, else after the fifth start.  Its standard output is passed on
# first, then its errors.
set -u
out=$(mktemp) && err=$(mktemp) || exit 125
trap 'rm -f "$out" "$err"' EXIT
attempt=1
while :; do
    wine "$@" >"$out" 2>"$err"
    status=$?
    if [ "$status" = 0 ] || [ -s "$out" ] || [ "$attempt" -ge 5 ]; then
        break
    fi
    echo "wine_run.sh: wine started nothing (status $status), trying again:" >&2
    cat "$err" >&2
    sleep "$attempt"
    attempt=$((attempt + 1))
done
cat "$out"
cat "$err" >&2
exit "$status"
