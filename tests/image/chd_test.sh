#!/usr/bin/env bash
# A compressed MAME hard disk, made by the real chdman from a raw PC-98 dump
# that mkfs.fat and mtools filled, is refused with the way out (255), and
# the disk chdman extracthd gives back lists as the dump does.
# usage: chd_test.sh BINDLIST IMAGE_MAKER SAMPLE_UCF
set -u -o pipefail
exe=$1
maker=$2
sample=$3
# Debian: mame-tools, mtools, dosfstools
source "$(dirname "$0")/../shell_support.sh"
require_tools BINDLIST_REQUIRE_CHDMAN chdman mkfs.fat mcopy mmd
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1
mkfs.fat -C -F 16 -S 512 "$work/hd.vol" 20480 > /dev/null
mmd -i "$work/hd.vol" ::ATOK
mcopy -m -i "$work/hd.vol" "$sample" ::ATOK/KEYS.UCF
"$maker" raw pc98 "$work/hd.vol" "$work/hd.img"
chdman createhd -f -i "$work/hd.img" -o "$work/hd.chd" > /dev/null 2>&1 || { echo "FAIL: chdman createhd"; exit 1; }
err=$("$exe" -f tsv "$work/hd.chd::" 2>&1 >/dev/null)
status=$?
if [ "$status" != 255 ] || [[ "$err" != *": a compressed MAME hard disk (CHD): convert it with 'chdman extracthd' first"* ]]; then
    echo "FAIL: a CHD gives $status: $err"
    exit 1
fi
chdman extracthd -f -i "$work/hd.chd" -o "$work/back.img" > /dev/null 2>&1 || { echo "FAIL: chdman extracthd"; exit 1; }
expected=$("$exe" -f tsv "$work/hd.img::" | cut -f2-)
got=$("$exe" -f tsv "$work/back.img::" | cut -f2-)
if [ -z "$got" ] || [ "$got" != "$expected" ]; then
    echo "FAIL: the disk chdman extracts does not list as the dump"
    exit 1
fi
echo "a CHD is refused with the way out, and the way out lists"
