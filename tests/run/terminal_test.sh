#!/usr/bin/env bash
# The terminal rule through a real terminal, which script(1) from util-linux
# gives the program: a UTF-8 terminal gets UTF-8, any other terminal and
# every file the DOS bytes; each stream is decided on its own, and a note
# comes after what standard output has had.
set -u -o pipefail
exe=$1
sample=$2
if ! command -v script >/dev/null; then
    echo "skipped: no script(1) here"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$sample" "$work/SAMPLE.UCF"
cd "$work" || exit 1
failed=0

# on_terminal LANG COMMAND: what the terminal shows, less the terminal's own
# CR before each LF.
on_terminal() {
    local lang=$1
    shift
    env -u LC_ALL -u LC_CTYPE LANG="$lang" script -qec "$*" /dev/null </dev/null | sed 's/\r$//'
}

# expect WHAT HEX-PREFIX LANG COMMAND: the first bytes the terminal shows.
expect() {
    local what=$1 prefix=$2
    shift 2
    local got
    got=$(on_terminal "$@" | od -An -tx1 | tr -d ' \n' | head -c ${#prefix})
    if [ "$got" != "$prefix" ]; then
        echo "FAIL: $what: begins with $got, not $prefix"
        failed=1
    fi
}

# ■ is e2 96 a0 in UTF-8, 81 a1 in Shift-JIS.
expect "a DOS call on a UTF-8 terminal" e296a0 C.UTF-8 "$exe" SAMPLE.UCF
expect "a DOS call on a C terminal" 81a1 C "$exe" SAMPLE.UCF
expect "a locale the system lacks, named UTF-8" e296a0 ja_JP.UTF-8 "$exe" SAMPLE.UCF
expect "a locale the system lacks, named utf8" e296a0 xx_YY.utf8 "$exe" SAMPLE.UCF
expect "--sjis on a UTF-8 terminal" 81a1 C.UTF-8 "$exe" --sjis SAMPLE.UCF
expect "-u on a C terminal" e296a0 C "$exe" -u SAMPLE.UCF

# Standard output to a file gets the DOS bytes, while the terminal shows the
# message of the next run in UTF-8 with the system's reason.
on_terminal C.UTF-8 "$exe SAMPLE.UCF > listed.lst" >/dev/null
"$exe" SAMPLE.UCF > expected.lst
if ! cmp -s listed.lst expected.lst; then
    echo "FAIL: a file written from a UTF-8 terminal does not hold the DOS bytes"
    failed=1
fi
message=$(on_terminal C.UTF-8 "$exe" missing.ucf)
if [ "$message" != $'\nError : missing.ucf がオープンできません(ファイルまたはディレクトリがありません)。' ]; then
    echo "FAIL: the message on a UTF-8 terminal reads: $message"
    failed=1
fi
status=0
on_terminal C.UTF-8 "$exe" missing.ucf >/dev/null || status=$?
if [ "$status" != 255 ]; then
    echo "FAIL: status $status on a terminal, not 255"
    failed=1
fi

# What the DOS call adds on a UTF-8 terminal, after the DOS program's own
# words, and only there: where the modern calls are, after the usage; how
# a disk image's files are read, after an image's missing key line, and
# after the listing of a key line its raw bytes hold (a deleted file's, say).
cp "$(dirname "$sample")/SAMPLE.HDI" NOKEY.HDI
cp "$(dirname "$sample")/SAMPLE.HDI" RAW.HDI
at=$(grep -obUa '/KEY=' NOKEY.HDI | head -n 1 | cut -d: -f1)
printf 'X' | dd of=NOKEY.HDI bs=1 seek=$((at + 1)) conv=notrunc status=none
for call in "usage:" "image:NOKEY.HDI" "listed:RAW.HDI"; do
    what=${call%%:*}
    word=${call#*:}
    case $what in
    usage) hint="'bindlist --help'" ;;
    image) hint="(ディスクイメージです。中のファイルは 'bindlist -u NOKEY.HDI::" ;;
    listed) hint="削除したファイルのものかもしれません。中のファイルは 'bindlist -u RAW.HDI::" ;;
    esac
    # shellcheck disable=SC2086
    shown=$(on_terminal C.UTF-8 "$exe" $word 2>&1)
    if ! grep -qF "$hint" <<< "$shown"; then
        echo "FAIL: the $what hint is not on a UTF-8 terminal: $shown"
        failed=1
    fi
    # shellcheck disable=SC2086
    if "$exe" $word 2>&1 | grep -qaF "$hint"; then
        echo "FAIL: the $what hint goes into a pipe, which gets the DOS bytes alone"
        failed=1
    fi
done

# A Mozc keymap without a base: a terminal is told that it replaces Mozc's
# own, in the user's language; a pipe is not.
shown=$(on_terminal ja_JP.UTF-8 "$exe -f mozc SAMPLE.UCF > keymap.txt")
if [[ $shown != *"自分のキーマップ全体を置き換えるため"*"--mozc-base=キーマップ で指定してください。"* ]]; then
    echo "FAIL: -f mozc without a base does not say what it replaces: $shown"
    failed=1
fi
if "$exe" -f mozc SAMPLE.UCF 2>&1 | grep -qa "mozc-base=KEYMAP to keep"; then
    echo "FAIL: -f mozc's terminal note goes into a pipe"
    failed=1
fi
if on_terminal C.UTF-8 "$exe -f mozc --mozc-base=keymap.txt SAMPLE.UCF > merged.txt" | grep -q "replaces its whole keymap"; then
    echo "FAIL: -f mozc with a base still says the keymap replaces Mozc's"
    failed=1
fi

# A note comes after what standard output has had: with both streams in one
# file, one pipe or one terminal, the Mozc keymap first, its note last.
rows=$("$exe" -f mozc SAMPLE.UCF 2>/dev/null | wc -l)
for into in file pipe terminal; do
    case $into in
    file) "$exe" -f mozc SAMPLE.UCF > both.txt 2>&1 ;;
    pipe) "$exe" -f mozc SAMPLE.UCF 2>&1 | cat > both.txt ;;
    terminal) on_terminal C.UTF-8 "$exe" -f mozc SAMPLE.UCF > both.txt ;;
    esac
    if [ "$(wc -l < both.txt)" != $((rows + 1)) ] || ! tail -n 1 both.txt | grep -q 'bindings left out of the keymap'; then
        echo "FAIL: into one $into, the note is not the last line after $rows rows: $(grep -n 'left out' both.txt)"
        failed=1
    fi
done

# A file's own bytes go to a file or a pipe, never to a terminal (64),
# which is told how to redirect them.
shown=$(on_terminal C.UTF-8 "$exe" -f ucf SAMPLE.UCF; echo "status $?")
if [[ $shown != *"redirect them (bindlist -f ucf FILE > KEYS.UCF)"* || $shown != *"status 64" ]]; then
    echo "FAIL: -f ucf to a terminal shows: $shown"
    failed=1
fi
"$exe" -f ucf SAMPLE.UCF | cmp -s - SAMPLE.UCF || { echo "FAIL: -f ucf into a pipe is not the file's bytes"; failed=1; }

[ "$failed" = 0 ] && echo "terminal rule: all cases passed"
exit "$failed"
