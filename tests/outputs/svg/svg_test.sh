#!/usr/bin/env bash
# The picture is SVG that others read: xmllint finds it well-formed XML,
# also for file names of markup characters and of code points XML forbids,
# and rsvg-convert (librsvg) draws it as a PNG without a warning.
# usage: svg_test.sh BINDLIST SAMPLE_UCF
set -u -o pipefail
exe=$1
sample=$2
# Debian: libxml2-utils, librsvg2-bin
source "$(dirname "$0")/../../shell_support.sh"
require_tools BINDLIST_REQUIRE_RSVG xmllint rsvg-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
"$exe" -f svg "$sample" > "$work/keys.svg" || { echo "FAIL: bindlist -f svg"; exit 1; }
xmllint --noout "$work/keys.svg" 2> "$work/xmllint.err" || { echo "FAIL: not XML:"; head "$work/xmllint.err"; failed=1; }
for name in 'a&b.UCF' 'a<b>.UCF' "a\"b'c.UCF" $'a\xEF\xBF\xBEb.UCF' $'a\x01b.UCF'; do
    cp "$sample" "$work/$name"
    "$exe" -f svg "$work/$name" > "$work/named.svg" || { echo "FAIL: bindlist -f svg on $name"; failed=1; }
    xmllint --noout "$work/named.svg" 2> "$work/xmllint.err" ||
        { echo "FAIL: not XML for $name:"; head "$work/xmllint.err"; failed=1; }
done
rsvg-convert "$work/keys.svg" -o "$work/keys.png" 2> "$work/rsvg.err" || failed=1
if [ -s "$work/rsvg.err" ] || [ ! -s "$work/keys.png" ]; then
    echo "FAIL: rsvg-convert:"
    head "$work/rsvg.err"
    failed=1
fi
[ "$(head -c 8 "$work/keys.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "FAIL: no PNG"; failed=1; }
[ "$failed" = 0 ] && echo "the picture is XML and rsvg-convert draws it"
exit "$failed"
