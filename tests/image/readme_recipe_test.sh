#!/usr/bin/env bash
# The README's recipe for an image of one's own files, run as it stands:
# the indented lines under its heading ("An image of your own files", or
# the Japanese README's), in a folder that holds the sample as ATOK8.UCF,
# with the program built here as bindlist. Its floppy must list the sample
# from inside the image.
# usage: readme_recipe_test.sh BINDLIST README SAMPLE [HEADING]
set -u -o pipefail
exe=$(realpath "$1")
readme=$2
sample=$3
heading=${4:-An image of your own files}
# shellcheck source=../shell_support.sh
. "$(dirname "$0")/../shell_support.sh"
require_tools BINDLIST_REQUIRE_MTOOLS mkfs.fat mmd mcopy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$exe" "$work/bin/bindlist"
cp "$sample" "$work/ATOK8.UCF"
sed -n "/^#### $heading/,/^##/p" "$readme" | sed -n 's/^    //p' > "$work/recipe.sh"
[ -s "$work/recipe.sh" ] || fail "the README has no recipe under '$heading'"
got=$(cd "$work" && PATH="$work/bin:$PATH" MTOOLS_SKIP_CHECK=1 bash -e recipe.sh 2>&1) || fail "the recipe fails: $got"
expected=$(printf 'KEYS.FDI::\\\\ATOK8\\\\ATOK8.UCF\t1\t')
[[ $(sed -n 2p <<< "$got") == "$expected"* ]] || fail "the recipe's image does not list the file: $got"
# The image is the header and the 2HD floppy, to the byte.
[ "$(stat -c %s "$work/KEYS.FDI")" = $((4096 + 1232 * 1024)) ] || fail "KEYS.FDI is not 4 KiB and a 2HD floppy"
[ "$failed" = 0 ] && echo "the README's recipe: it lists the file"
exit "$failed"
