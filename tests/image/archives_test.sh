#!/usr/bin/env bash
# Archives made by the real archivers (Debian's zip, gzip and tar, and 7z
# for one this program does not read) and the LZH archives an LZH archiver
# made (tests/image/lzh, checked here by lhasa, Debian's own unpacker):
# every listing of an environment file inside one equals the listing of
# the member as the archiver itself unpacks it, a collection zipped lists
# the rows it lists unzipped, and damage is a failure with its reason.
# usage: archives_test.sh BINDLIST IMAGE_MAKER SAMPLE_UCF LZH_FIXTURES
set -u -o pipefail
exe=$1
maker=$2
sample=$3
fixtures=$4
# Debian: zip unzip gzip tar 7zip (or p7zip-full) lhasa mtools dosfstools
source "$(dirname "$0")/../shell_support.sh"
require_tools BINDLIST_REQUIRE_ARCHIVERS zip unzip gzip tar 7z lhasa mkfs.fat mcopy mmd
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1 TZ=UTC0
cd "$work" || exit 1

# The rows of a TSV listing, without the file's name (the first field).
rows() { "$exe" -f tsv "$@" | cut -f2-; }

# A floppy and a hard disk holding the sample, wrapped as the emulators keep them.
cp "$sample" KEYS.UCF
mkfs.fat -C -S 1024 -s 1 -f 2 -r 192 -M 0xFE fd.vol 1232 > /dev/null
mmd -i fd.vol ::ATOK
mcopy -m -i fd.vol KEYS.UCF ::ATOK/KEYS.UCF
"$maker" d88 none fd.vol GAME.D88
mkfs.fat -C -F 16 -S 512 hd.vol 20480 > /dev/null
mmd -i hd.vol ::ATOK
mcopy -m -i hd.vol KEYS.UCF ::ATOK/KEYS.UCF
"$maker" hdi pc98 hd.vol HD.HDI
expected=$(rows KEYS.UCF)
[ -n "$expected" ] || fail "the sample lists nothing"

# ZIP, each way zip writes it: deflated, stored, streamed (a data
# descriptor after each member), and ZIP64.
zip -q -9 set.zip GAME.D88 KEYS.UCF
zip -q -0 stored.zip GAME.D88
zip -q -9 - GAME.D88 > streamed.zip
cat GAME.D88 | zip -q -fz - - > zip64.zip
unzip -Z1 zip64.zip > /dev/null || fail "unzip cannot read zip's own ZIP64"
for word in set.zip::GAME.D88::ATOK/KEYS.UCF set.zip::KEYS.UCF stored.zip::GAME.D88::ATOK/KEYS.UCF \
            streamed.zip::GAME.D88::ATOK/KEYS.UCF zip64.zip::-::ATOK/KEYS.UCF; do
    [ "$(rows "$word")" = "$expected" ] || fail "$word does not list as the sample: $("$exe" -f tsv "$word" 2>&1 | head -3)"
done
# A file taken out with -f ucf is the bytes mtools' mtype gives, from
# the image and from the image in the archive.
mtype -i fd.vol ::ATOK/KEYS.UCF > mtyped.ucf
for word in GAME.D88::ATOK/KEYS.UCF set.zip::GAME.D88::ATOK/KEYS.UCF; do
    "$exe" -f ucf "$word" | cmp -s - mtyped.ucf || fail "-f ucf $word is not mtype's bytes"
done
# What unzip unpacks lists the same.
unzip -p set.zip GAME.D88 > unzipped.d88
[ "$(rows set.zip::GAME.D88::)" = "$(rows unzipped.d88::)" ] || fail "set.zip::GAME.D88:: differs from unzip's GAME.D88"
# The names of a TSV listing's files, each once.
names() { "$exe" -f tsv "$@" | tail -n +2 | cut -f1 | uniq; }
listed=$(names set.zip::)
[ "$listed" = $'set.zip::GAME.D88::\\\\ATOK\\\\KEYS.UCF\nset.zip::KEYS.UCF' ] || fail "set.zip:: lists $listed"

# gzip of one member and of several, and a tar inside a gzip.
gzip -9 -c HD.HDI > HD.HDI.gz
[ "$(rows HD.HDI.gz::ATOK/KEYS.UCF)" = "$expected" ] || fail "HD.HDI.gz::ATOK/KEYS.UCF does not list as the sample"
head -c 30000 HD.HDI | gzip -c > two.gz
tail -c +30001 HD.HDI | gzip -c >> two.gz
gzip -dc two.gz | cmp -s - HD.HDI || fail "gzip does not give the disk back from two members"
[ "$(rows two.gz::)" = "$(rows HD.HDI::)" ] || fail "a gzip of two members does not list as its disk"
mkdir -p tree/disks tree/src
cp GAME.D88 tree/disks/
cp KEYS.UCF tree/KEYS.UCF
echo 'int main(void) { return 0; }' > tree/src/main.c
tar -czf set.tar.gz -C tree .
tar -cf set.tar -C tree .
[ "$(rows set.tar.gz::disks/GAME.D88::ATOK/KEYS.UCF)" = "$expected" ] || fail "set.tar.gz:: does not list its disk"
[ "$(names set.tar.gz:: | sed 's/^set.tar.gz//')" = "$(names set.tar:: | sed 's/^set.tar//')" ] ||
    fail "the tar.gz lists otherwise than the tar"
mkdir sources
tar -czf sources/src.tar.gz -C tree src
out=$("$exe" -r -f tsv sources 2>&1)
[ $? -eq 0 ] && [ "$(wc -l <<< "$out")" = 1 ] && [[ "$out" == path* ]] || fail "-r over a tar.gz of sources says: $out"

# LZH: every method at every header level, as lhasa unpacks it.
for lzh in "$fixtures"/*.lzh; do
    name=$(basename "$lzh")
    lhasa t "$lzh" > /dev/null 2>&1 || fail "lhasa finds $name damaged"
    lhasa p "$lzh" keys.ucf 2>/dev/null | tail -c "$(stat -c %s "$sample")" | cmp -s - "$sample" ||
        fail "lhasa's KEYS.UCF of $name is not the sample"
    [ "$(rows "$lzh::KEYS.UCF")" = "$expected" ] || fail "$name::KEYS.UCF does not list as the sample"
done

# 7z is not read: named alone it gives the way out, under -r it is counted.
7z a -bd -y set.7z GAME.D88 > /dev/null
out=$("$exe" -f tsv set.7z:: 2>&1)
status=$?
[ "$status" = 255 ] && [[ "$out" == *": a 7z archive: unpack it first (7z x)"* ]] || fail "a 7z gives $status: $out"
7z t set.zip > /dev/null || fail "7z finds set.zip damaged"

# A collection of disks lists the same rows zipped as unzipped; what
# -r finds in the ZIPs, each by its own name.
mkdir -p plain zipped
for i in 1 2 3; do
    cp GAME.D88 "plain/GAME$i.D88"
    cp HD.HDI "plain/HD$i.HDI"
    (cd plain && zip -q "../zipped/GAMES$i.ZIP" "GAME$i.D88" "HD$i.HDI")
done
[ "$("$exe" -r -f tsv zipped | cut -f2- | sort | md5sum)" = "$("$exe" -r -f tsv plain | cut -f2- | sort | md5sum)" ] ||
    fail "the collection lists otherwise zipped"
[ "$(names -r zipped | wc -l)" = 6 ] || fail "-r over the ZIPs: $(names -r zipped)"

# Damage: a CRC that does not match fails with its reason, never a listing.
zip -q -0 bad.zip KEYS.UCF
offset=$(grep -obUa "/BEEP=OFF" bad.zip | head -n 1 | cut -d: -f1)
printf 'b' | dd of=bad.zip bs=1 seek="$offset" conv=notrunc status=none
out=$("$exe" -f tsv bad.zip::KEYS.UCF 2>&1)
status=$?
[ "$status" = 255 ] || fail "a damaged member gives $status: $out"
unzip -t bad.zip > /dev/null 2>&1 && fail "unzip finds the damaged ZIP sound"

[ "$failed" -eq 0 ] && echo "archives of zip, gzip, tar and LZH list as what they unpack to"
exit "$failed"
