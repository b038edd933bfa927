#!/usr/bin/env bash
# The bash completion: options, the values of --format, and *.UCF files in
# either case. usage: completion_test.sh COMPLETION EXAMPLES_FOLDER
set -u
completion=$(realpath "$1")
examples=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$examples" "$work/examples"
printf 'x' > "$work/examples/notes.txt"
cd "$work" || exit 1
failed=0

# complete WORD...: what the completion offers for the last word.
complete_words() {
    bash --norc --noprofile -c '
        source "$1"; shift
        COMP_WORDS=(bindlist "$@"); COMP_CWORD=$#
        _bindlist
        [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' completion "$completion" "$@"
}

expect() {
    local what=$1 expected=$2
    shift 2
    local got
    got=$(complete_words "$@" | tr '\n' ' ')
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $what: offers '$got', not '$expected'"
        failed=1
    fi
}

expect "--fo completes to --format=" "--format= " --fo
expect "the values of --format" "tsv " --format t
expect "the values after --format=" "--format=json " --format=j
expect "a .UCF file in another case" "examples/SAMPLE.UCF " examples/s
expect "folders (bash adds their slash)" "examples " exa
expect "no file that is not .UCF" "" examples/n
[ "$failed" = 0 ] && echo "completion: all cases passed"
exit "$failed"
