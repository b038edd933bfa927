#!/usr/bin/env bash
# The Windows program as a Japanese Windows runs it, under wine: wine's
# locale ja_JP gives the system code page 932, and the program's own
# environment holds no locale variable, as Windows sets none.
#  - In a console (a pseudo-terminal that script(1) gives wine's console),
#    the help, a bad option, a missing file and -r's progress read right
#    in Japanese, whatever the console's code page.
#  - To a file, the same texts are CP932 with CR LF; the documents (-u,
#    JSON) stay UTF-8, and the DOS call's bytes Shift-JIS.
#  - A reader that closes the pipe early ends the run quietly, with 141.
#  - "/?" gives the help.
#  - The program's manifest declares it aware of long paths.
set -u -o pipefail
source "$(dirname "$0")/../shell_support.sh"
require_tools BINDLIST_REQUIRE_WINE wine winepath script iconv od
program=$(realpath "$1")
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/disks"
cp "$sample" "$work/disks/KEYS.UCF"
for i in $(seq 1 300); do
    cp "$sample" "$work/disks/COPY$i.UCF"
done
cd "$work" || exit 1
# The program as cmd names it (Z:\...), handed to windows.sh apart from
# the words, so that no shell on the way reads its backslashes.
BINDLIST_EXE=$(WINEDEBUG=-all winepath -w "$program" 2>/dev/null)
export BINDLIST_EXE

# The words run by cmd, in a Japanese Windows' environment: to a file or a
# pipe, where the program has no console, the system's code page is 932.
cat > windows.sh <<SCRIPT
#!/usr/bin/env bash
exec env -u LANG -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all \
    wine cmd /c "set LC_ALL=&& \$BINDLIST_EXE \$*"
SCRIPT
# In a console of code page 932. Wine's console writes to the terminal in
# wine's own character set, UTF-8 here, where a system without the ja_JP
# locale would give it none: the console is set to 932 by chcp, and the
# language by LC_MESSAGES, which names no character set.
cat > console.sh <<SCRIPT
#!/usr/bin/env bash
exec env -u LANG -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE LC_ALL=C.UTF-8 WINEDEBUG=-all \
    wine cmd /c "chcp 932 >NUL&& set LC_ALL=&& set LC_MESSAGES=ja_JP&& \$BINDLIST_EXE \$*"
SCRIPT
chmod +x windows.sh console.sh

# on_console WORDS: what the console shows, its own escapes and CRs left out.
on_console() {
    LC_ALL=C.UTF-8 script -qec "./console.sh $*" /dev/null </dev/null 2>&1 |
        sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g'
}

console_shows() {
    local what=$1 expected=$2
    shift 2
    local got
    got=$(on_console "$@")
    [[ "$got" == *"$expected"* ]] || fail "$what on a console: shows '$got', not '$expected'"
}

console_shows "the help" "使い方: bindlist [オプション]... ファイル..." --help
console_shows "a bad option" "bindlist: 不明なオプション '--nope' です。" --nope
console_shows "a missing file" "bindlist: nope.ucf を開けません(ファイルまたはディレクトリがありません)。" -u nope.ucf
console_shows "a modern call's message without -u" "bindlist: nope.ucf を開けません(" -v nope.ucf
console_shows "-r's progress" "調べ、イメージ 0、環境ファイル " -r -f tsv disks "> listed.tsv"

# to_file WHAT STREAM EXPECTED WORDS...: the stream (1 or 2) redirected to
# a file holds valid CP932 with every line ending in CR LF, and, read as
# CP932, the expected text.
to_file() {
    local what=$1 stream=$2 expected=$3
    shift 3
    ./windows.sh "$@" </dev/null >out.txt 2>err.txt
    local file=out.txt
    [ "$stream" = 2 ] && file=err.txt
    local text
    text=$(iconv -f CP932 -t UTF-8 "$file") || fail "$what to a file: not CP932"
    [[ "$text" == *"$expected"* ]] || fail "$what to a file reads '$text', not '$expected'"
    if grep -q $'[^\r]$' "$file" || [ ! -s "$file" ]; then
        fail "$what to a file: a line does not end in CR LF"
    fi
}
to_file "the help" 1 "使い方: bindlist [オプション]... ファイル..." --help
to_file "a bad option" 2 "bindlist: 不明なオプション '--nope' です。" --nope
to_file "a missing file" 2 "bindlist: nope.ucf を開けません(ファイルまたはディレクトリがありません)。" -f tsv nope.ucf
# -u keeps its messages UTF-8, wherever they go.
./windows.sh -u nope.ucf </dev/null >/dev/null 2>err.txt
grep -q "を開けません" err.txt || fail "-u's message to a file is not UTF-8"
to_file "/?" 1 "使い方: bindlist [オプション]... ファイル..." "/?"

# The documents stay UTF-8 with LF; the DOS call's listing Shift-JIS.
./windows.sh -u 'disks\KEYS.UCF' </dev/null >listing.txt 2>/dev/null
[ "$(head -c 3 listing.txt | od -An -tx1 | tr -d ' \n')" = e296a0 ] || fail "-u to a file is not UTF-8"
grep -q $'\r' listing.txt && fail "-u to a file has CRs"
./windows.sh -f json 'disks\KEYS.UCF' </dev/null >doc.json 2>/dev/null
iconv -f UTF-8 -t UTF-8 doc.json >/dev/null && grep -q '"functions"' doc.json || fail "JSON to a file is not UTF-8"
./windows.sh 'disks\KEYS.UCF' </dev/null >dos.lst 2>/dev/null
[ "$(head -c 2 dos.lst | od -An -tx1 | tr -d ' \n')" = 81a1 ] || fail "the DOS call to a file is not Shift-JIS"

# A reader that stops after one line.
WINEDEBUG=-all wine "$program" -r -f tsv disks </dev/null 2>closed.txt | head -n 1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 141 ] || fail "a closed pipe ends with $status, not 141"
[ -s closed.txt ] && fail "a closed pipe says: $(cat closed.txt)"

# Windows reads the manifest, resource 1 of type 24, as the program starts;
# it is stored as the XML it is.
grep -q '<ws2:longPathAware>true</ws2:longPathAware>' "$program" || fail "the program declares no long paths"

exit "$failed"
