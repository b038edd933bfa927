#!/usr/bin/env bash
# Makes the Windows ZIP and checks that it is flat, as Windows programs
# come, that it holds what a Windows user needs (the program, both manuals,
# a read-me in each language, the sample, and the page where the build was
# given it), and that every text in it has CR LF line ends.
# usage: zip_test.sh CMAKE BUILD_DIR VERSION [PAGE]
set -u
cmake=$1
build=$2
version=$3
page=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/shell_support.sh"

(cd "$build" && cpack -G ZIP -B "$work/packages" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
zip=$work/packages/bindlist-$version-win64.zip
[ -f "$zip" ] || { fail "no $(basename "$zip"): $(ls "$work/packages")"; exit 1; }
mkdir "$work/x"
(cd "$work/x" && "$cmake" -E tar xf "$zip") || fail "the ZIP does not unpack"
top=$work/x/bindlist-$version-win64
expected=(bindlist.exe LICENSE.txt bindlist.txt bindlist.ja.txt README.txt README.ja.txt SAMPLE.UCF)
[ -n "$page" ] && expected+=(bindlist.html)
for file in "${expected[@]}"; do
    [ -s "$top/$file" ] || fail "the ZIP lacks $file at its top"
done
grep -q "使い方\|書式" "$top/bindlist.ja.txt" || fail "bindlist.ja.txt is not the Japanese manual"
grep -q "chcp" "$top/README.ja.txt" || fail "README.ja.txt does not say the console's code page"
cmp -s "$top/SAMPLE.UCF" "$(dirname "$0")/../examples/SAMPLE.UCF" || fail "SAMPLE.UCF is not the sample"
[ "$(find "$top" -mindepth 1 -type d | wc -l)" -eq 0 ] || fail "the ZIP has folders: $(cd "$top" && find . -mindepth 1 -type d)"
for text in "$top"/*.txt; do
    [ -f "$text" ] || continue
    lf=$(tr -cd '\n' < "$text" | wc -c)
    crlf=$(grep -c $'\r$' "$text")
    [ "$lf" -gt 0 ] && [ "$lf" -eq "$crlf" ] || fail "$(basename "$text"): $crlf of $lf lines end in CR LF"
done
[ "$failed" -eq 0 ] && echo "the Windows ZIP: ok"
exit "$failed"
