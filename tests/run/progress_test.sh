#!/usr/bin/env bash
# -r's progress line, on a real terminal (script(1)): drawn on the error
# stream while the listing goes to a file, and wiped at the end, so that
# the terminal is left as it was; none where the error stream is a file or
# a pipe, and none where the listing itself goes to the terminal.
# usage: progress_test.sh BINDLIST EXAMPLES_FOLDER
set -u
program=$(realpath "$1")
examples=$(realpath "$2")
source "$(dirname "$0")/../shell_support.sh"
require_tools BINDLIST_REQUIRE_SCRIPT script
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/disks/a" "$work/disks/b"
cp "$examples/SAMPLE.UCF" "$work/disks/a/KEYS.UCF"
cp "$examples/SAMPLE.HDI" "$work/disks/b/disk.bin"
cd "$work" || exit 1

"$program" -r -f tsv disks > plain.tsv 2> plain.err
[ ! -s plain.err ] || fail "into a file, the error stream got: $(cat plain.err)"

LC_ALL=C script -q -e -c "'$program' -r -f tsv disks > terminal.tsv" /dev/null > screen.txt 2>&1
cmp -s plain.tsv terminal.tsv || fail "the listing differs where the error stream is a terminal"
grep -q 'looked at' screen.txt || fail "no progress line on the terminal: $(od -c screen.txt | head -n 5)"
# What the terminal shows last is a carriage return, blanks over the line,
# and a carriage return: the line is gone.
last=$(tr -d '\n' < screen.txt | sed 's/.*environment files//')
[[ $last =~ ^\ *$'\r'\ +$'\r'$ ]] || fail "the progress line is not wiped at the end: $(printf '%s' "$last" | od -c | head -n 3)"

LC_ALL=C script -q -e -c "'$program' -r -u disks" /dev/null > listing.txt 2>&1
! grep -q 'looked at' listing.txt || fail "a progress line while the listing goes to the terminal"

# The line fits the terminal, in either language, however narrow: drawn a
# column short of its width, it never wraps (a wrapped line cannot be drawn
# over in place). Widths as a UTF-8 terminal counts them.
for columns in 80 40 20; do
    for language in C ja_JP.UTF-8; do
        LC_ALL=$language script -q -e -c "stty cols $columns; '$program' -r -f tsv disks > /dev/null" /dev/null \
            > narrow.txt 2>&1
        grep -q 'bindlist: ' narrow.txt || fail "no progress line at $columns columns ($language)"
        widest=$(tr '\r' '\n' < narrow.txt | grep -v 'setlocale' | LC_ALL=C.UTF-8 wc -L)
        [ "$widest" -lt "$columns" ] || fail "at $columns columns ($language) a line of $widest: $(tr '\r' '\n' < narrow.txt | head -n 3)"
    done
done
[ "$failed" -eq 0 ] && echo "progress line: ok"
exit "$failed"
