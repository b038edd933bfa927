#!/usr/bin/env bash
# The node build reads a disk image past 2 GiB as the native program does:
# a sparse HDI image whose volume starts past its first 2 GiB, made by the
# native build's image_maker from a volume of mkfs.fat and mtools, listed by
# both; the TSV rows must agree byte for byte.
#
# usage: far_image_test.sh NODE BINDLIST_JS NATIVE_BINDLIST SAMPLE_UCF
set -u -o pipefail
node=$1
program=$2
native=$3
sample=$4
maker=$(dirname "$native")/tests/image_maker
source "$(dirname "$0")/require_tools.sh"
require_tools BINDLIST_REQUIRE_MTOOLS mkfs.fat mcopy mmd
[ -x "$maker" ] || { echo "skipped: no native image_maker beside $native"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC0 MTOOLS_SKIP_CHECK=1
mkfs.fat -C -F 16 -S 512 "$work/far.vol" 20480 > /dev/null
mmd -i "$work/far.vol" ::ATOK
mcopy -m -i "$work/far.vol" "$sample" ::ATOK/KEYS.UCF
"$maker" hdi pc98far "$work/far.vol" "$work/far.hdi"
rm "$work/far.vol"
cd "$work" || exit 1
expected=$("$native" -f tsv far.hdi::)
got=$("$node" "$program" -f tsv far.hdi::) || { echo "FAIL: the node build's status $?"; exit 1; }
if [ "$got" != "$expected" ] || [ "$(printf '%s\n' "$got" | wc -l)" != 125 ]; then
    echo "FAIL: the node build lists the image past 2 GiB otherwise:"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got") | head -n 8
    exit 1
fi
echo "the node build reads past 2 GiB as the native program does"
