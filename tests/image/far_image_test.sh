#!/usr/bin/env bash
# The node build reads a disk image past 2 GiB as the native program does:
# sparse HDI images made by the native build's image_maker from a volume of
# mkfs.fat and mtools, one whose volume starts past its first 2 GiB and one
# whose environment file (300 KB of comments before its key line) has a
# cluster chain that runs across 2 GiB, listed by both; the TSV rows must
# agree byte for byte.
#
# usage: far_image_test.sh NODE BINDLIST_JS NATIVE_BINDLIST SAMPLE_UCF
set -u -o pipefail
node=$1
program=$2
native=$3
sample=$4
maker=$(dirname "$native")/tests/image_maker
source "$(dirname "$0")/../shell_support.sh"
require_tools BINDLIST_REQUIRE_MTOOLS mkfs.fat mcopy mmd
[ -x "$maker" ] || { echo "skipped: no native image_maker beside $native"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC0 MTOOLS_SKIP_CHECK=1
{
    for i in $(seq 1 5000); do printf '; %058d\r\n' "$i"; done
    cat "$sample"
} > "$work/LONG.UCF"
mkfs.fat -C -F 16 -S 512 "$work/far.vol" 20480 > /dev/null
mmd -i "$work/far.vol" ::ATOK
mcopy -m -i "$work/far.vol" "$sample" ::ATOK/KEYS.UCF
"$maker" hdi pc98far "$work/far.vol" "$work/far.hdi"
mkfs.fat -C -F 16 -S 512 "$work/edge.vol" 20480 > /dev/null
mcopy -m -i "$work/edge.vol" "$work/LONG.UCF" ::LONG.UCF
"$maker" hdi pc98edge "$work/edge.vol" "$work/edge.hdi"
rm "$work/far.vol" "$work/edge.vol"
cd "$work" || exit 1
for image in far.hdi edge.hdi; do
    expected=$("$native" -f tsv "$image::")
    got=$("$node" "$program" -f tsv "$image::") || { echo "FAIL: the node build's status $? on $image"; exit 1; }
    if [ "$got" != "$expected" ] || [ "$(printf '%s\n' "$got" | wc -l)" != 125 ]; then
        echo "FAIL: the node build lists $image otherwise:"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got") | head -n 8
        exit 1
    fi
done
echo "the node build reads past 2 GiB as the native program does"
