#!/usr/bin/env bash
# valgrind memcheck on a good run and on every error path: each must end in
# its own status with no memory error and no leak (valgrind's own failure
# status, 99, would show either).
# usage: valgrind_runs.sh BINDLIST SAMPLE
set -u
exe=$1
sample=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '/DIC=A\r\n' > "$dir/plain.ucf"
printf '/KEY=1041' > "$dir/short.ucf"

failed=0
# check STATUS STDOUT ARGS...: run under memcheck with standard output sent to STDOUT.
check() {
    local expected=$1 out=$2
    shift 2
    valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
        --errors-for-leak-kinds=all "$exe" "$@" >"$out" 2>"$dir/stderr"
    local status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "FAIL: bindlist $* >$out: status $status, expected $expected"
        cat "$dir/stderr"
        failed=1
    else
        echo "ok: bindlist $* >$out: status $status"
    fi
}

check 0 /dev/null "$sample"              # a listing
check 0 /dev/null "$dir/short.ucf"       # a key-definition line cut short
check 0 /dev/null                        # the usage text
check 0 /dev/null a b                    # the usage text
check 255 /dev/null "$dir/missing.ucf"   # cannot be opened
check 255 /dev/null "$dir"               # a directory
check 1 /dev/null "$dir/plain.ucf"       # no key-definition line
check 2 /dev/full "$sample"              # standard output cannot be written
# The modern call: each output, several files and their statuses, a usage error.
check 0 /dev/null -u --wide-ambiguous "$sample" "$sample"
check 255 /dev/null -f tsv "$sample" "$dir/missing.ucf" "$dir/plain.ucf"
check 1 /dev/null --format=json "$sample" "$dir/plain.ucf"
check 2 /dev/full -f json "$sample"
check 64 /dev/null --format=xml "$sample"
check 0 /dev/null --help

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "valgrind: every run clean"
