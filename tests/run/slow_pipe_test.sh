#!/usr/bin/env bash
# The program through pipes whose other end is slow, as node hands its
# children non-blocking ones: a reader that pauses before it reads gets the
# whole document and the status 0, and standard input that comes late is
# waited for and listed.
# usage: slow_pipe_test.sh PROGRAM... -- SAMPLE_UCF (PROGRAM: a command, as "node bindlist.js")
set -u -o pipefail
program=()
while [ "$1" != -- ]; do
    # A file's path made absolute, as the test runs in a folder of its own.
    if [ -e "$1" ]; then program+=("$(realpath "$1")"); else program+=("$1"); fi
    shift
done
sample=$2
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$sample" "$work/KEYS.UCF"
cd "$work" || exit 1
# A document larger than a pipe holds, well past 64 KiB.
"${program[@]}" -f json KEYS.UCF KEYS.UCF KEYS.UCF KEYS.UCF > whole.json || { echo "FAIL: the document"; exit 1; }
size=$(wc -c < whole.json)
[ "$size" -gt 131072 ] || { echo "FAIL: the document is only $size bytes"; exit 1; }
got=$("${program[@]}" -f json KEYS.UCF KEYS.UCF KEYS.UCF KEYS.UCF | { sleep 1; wc -c; }; echo "status ${PIPESTATUS[0]}")
if [ "$got" != "$size"$'\nstatus 0' ]; then
    echo "FAIL: to a reader that pauses, $got (of $size bytes)"
    failed=1
fi
got=$({ sleep 1; cat KEYS.UCF; } | "${program[@]}" -f tsv - | wc -l; echo "status ${PIPESTATUS[1]}")
if [ "$got" != $'125\nstatus 0' ]; then
    echo "FAIL: from a writer that pauses: $got"
    failed=1
fi
[ "$failed" = 0 ] && echo "slow pipes: the whole document, and the input waited for"
exit "$failed"
