#!/usr/bin/env bash
# Environment files read straight from disk images, against mtools and
# dosfstools: volumes made by mkfs.fat (FAT12, FAT16 and FAT32, sectors of
# 512, 1024 and 2048 bytes), filled by mmd and mcopy -m (which keeps a file's
# time in its folder entry), wrapped by image_maker in each container (the
# hard disks' HDI, NHD, Virtual98, THD, SLH and Microsoft's VHD, fixed and
# dynamic; the floppies' FDI, DIP, D88 and its sets, NFD r0 and r1, FDD,
# DIM, DCP and DCU) and behind a PC-98 partition table and an MBR, raw
# PC-98 dumps of SASI, SCSI and 2 GiB IDE disks and of geometries no list
# holds among them, floppies whose dumps hold copy-protection sectors, a
# sector number twice, lost or undumped tracks, and old floppies whose BPB
# is cleared. For each image, IMAGE::PATH lists as the
# file mcopy extracts lists, with the date and time mdir shows; IMAGE::
# finds every *.UCF file, in folder order, and no deleted one.
#
# usage: image_test.sh BINDLIST IMAGE_MAKER SAMPLE_UCF
set -u -o pipefail
exe=$1
maker=$2
sample=$3
# Debian: mtools, dosfstools
source "$(dirname "$0")/../shell_support.sh"
require_tools BINDLIST_REQUIRE_MTOOLS mkfs.fat mcopy mdir mmd mdel mlabel mshowfat
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC0 MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=0

# A second environment: the sample with its first key changed.
sed 's|^/KEY=....|/KEY=0060|' "$sample" > "$work/OTHER.UCF"
touch -d '1994-03-07 09:05:30' "$work/OTHER.UCF"
cp "$sample" "$work/SAMPLE.UCF"
touch -d '1993-11-02 18:44:12' "$work/SAMPLE.UCF"
head -c 3000 /dev/urandom > "$work/FILLER.BIN"
printf 'x' > "$work/ONE.BIN"

# make_volume NAME KIB MKFS_OPTIONS...: a volume with the files every image
# holds.
make_volume() {
    local volume=$work/$1.vol blocks=$2
    shift 2
    rm -f "$volume"
    mkfs.fat -C "$@" "$volume" "$blocks" >/dev/null || return 1
    mlabel -i "$volume" ::BINDTEST
    mmd -i "$volume" ::ATOK ::A ::A/B ::A/B/C ::A/B/C/D
    mcopy -m -i "$volume" "$work/SAMPLE.UCF" ::ATOK/KEYS.UCF
    mcopy -m -i "$volume" "$work/OTHER.UCF" ::A/B/C/D/DEEP.UCF
    # A fragmented file: its first cluster in the gap of one that a deleted
    # file left, the rest after the next file.
    mcopy -i "$volume" "$work/ONE.BIN" ::GAP.BIN
    mcopy -i "$volume" "$work/FILLER.BIN" ::KEEP.BIN
    mdel -i "$volume" ::GAP.BIN
    mcopy -m -i "$volume" "$work/OTHER.UCF" ::FRAG.UCF
    # A deleted environment file, an empty one and one with a long name.
    mcopy -i "$volume" "$work/SAMPLE.UCF" ::GONE.UCF
    mdel -i "$volume" ::GONE.UCF
    : > "$work/EMPTY.UCF"
    mcopy -i "$volume" "$work/EMPTY.UCF" ::EMPTY.UCF
    mcopy -m -i "$volume" "$work/SAMPLE.UCF" "::Long Name.ucf"
    echo "$volume"
}

# check IMAGE VOLUME PREFIX: the image against what mtools reads of volume.
check() {
    local image=$1 volume=$2 prefix=$3 path expected got stamp
    for path in ATOK/KEYS.UCF A/B/C/D/DEEP.UCF FRAG.UCF; do
        mcopy -n -i "$volume" "::$path" "$work/extracted.ucf"
        expected=$("$exe" -f tsv "$work/extracted.ucf" | cut -f2-)
        got=$("$exe" -f tsv "$image::$prefix${path,,}" | cut -f2-)
        [ -n "$got" ] && [ "$got" = "$expected" ] || fail "$image::$path does not list as the file mcopy extracts"
        # mdir: "KEYS     UCF      1407 1993-11-02  18:44"
        stamp=$(mdir -i "$volume" "::$path" | awk '/ UCF / { split($NF, t, ":"); printf "%sT%02d:%s\n", $(NF-1), t[1], t[2] }')
        got=$("$exe" -f json "$image::$prefix$path" | sed -n 's/.*"modified": "\([^"]*\):[0-9][0-9]".*/\1/p')
        [ "$got" = "$stamp" ] || fail "$image::$path is stamped '$got', mdir says '$stamp'"
    done
    # The paths as TSV writes them: each backslash doubled.
    got=$("$exe" -f tsv "$image::" 2>/dev/null | awk -F'\t' 'NR > 1 && $2 == 1 { print $1 }' | sed 's|.*::||; s|\\\\|/|g' |
        tr '\n' ' ')
    local all="$prefix/ATOK/KEYS.UCF $prefix/A/B/C/D/DEEP.UCF $prefix/FRAG.UCF $prefix/LONGNA~1.UCF "
    [ "$got" = "$all" ] || fail "$image:: lists '$got', not '$all'"
    "$exe" -f tsv "$image::EMPTY.UCF" >/dev/null 2>&1
    [ $? = 1 ] || fail "$image::EMPTY.UCF is not a file without a key-definition line"
    "$exe" -f tsv "$image::GONE.UCF" >/dev/null 2>&1
    [ $? = 255 ] || fail "$image::GONE.UCF, deleted, is found"
}

images=0
for format in "fd12 1232 -S 1024 -s 1 -f 2 -r 192 -M 0xFE" "dd8 640 -S 512 -s 2 -f 2 -r 112 -M 0xFB" \
    "hd16 20480 -F 16 -S 512" "hd16k 20480 -F 16 -S 1024" \
    "hd16x 40960 -F 16 -S 2048" "hd12 8192 -F 12 -S 512" "hd32 70000 -F 32 -S 512 -s 1" \
    "hd16f 20480 -F 16 -S 512 -g 8/25 -h 200" "hc15 1200 -S 512 -s 1 -r 224 -M 0xF9 -g 2/15" \
    "hq18 1440 -S 512 -s 1 -r 224 -M 0xF0 -g 2/18" "dt8 640 -S 512 -s 2 -r 112 -M 0xFB -g 2/8" \
    "dt9 720 -S 512 -s 2 -r 112 -M 0xF9 -g 2/9" "hk9 1440 -S 1024 -s 1 -r 192 -M 0xF0 -g 2/9" \
    "hk9s 1386 -S 1024 -s 1 -r 192 -M 0xF0 -g 2/9"; do
    read -r name options <<< "$format"
    # shellcheck disable=SC2086
    volume=$(make_volume "$name" $options) || { fail "mkfs.fat $options"; continue; }
    case $name in
    # A floppy's dumps: whole, and with the damage owners' disks have
    # (image_maker's held_tracks): copy-protection sectors, a number held
    # twice, the last tracks or an unused one not dumped.
    fd12) layouts="raw/none hdi/none fdi/none d88/none nfd0/none nfd1/none fdd/none dim/none
                   d88/extra d88/twin d88/tail d88/gap nfd0/extra nfd1/extra nfd1/twin nfd1/tail fdd/extra fdd/twin
                   fdd/tail dim/tail dim/gap d88end/none d88old/none dcp/01 dcp/01:tail dcu/01:all dip/none" ;;
    # DCP of each format a FAT volume is made on (the 256-byte ones are
    # BASIC's).
    hc15) layouts="dcp/02 dcu/02:tail" ;;
    hq18) layouts="dcp/03" ;;
    dt8) layouts="dcp/04" ;;
    dt9) layouts="dcp/05 dcu/05:all" ;;
    hk9) layouts="dcp/08" ;;
    # The same format on 77 cylinders, every track held: the file's size
    # tells the two apart.
    hk9s) layouts="dcu/08:all" ;;
    dd8) layouts="raw/none d88/none nfd1/none d88/extra nfd1/twin fdd/tail" ;;
    hd32 | hd12) layouts="raw/none raw/mbr hdi/pc98 raw/pc98 msvhd/mbr msvhddyn/pc98" ;;
    # As FORMAT leaves a volume: the BPB's heads, sectors and hidden
    # sectors those of its disk, which tell its geometry.
    hd16f) layouts="raw/pc98g:8:25" ;;
    # Raw PC-98 dumps: their geometry found from the disk, a 12 x 17 IDE
    # disk and an emulated SCSI disk of 8 x 25 among them.
    hd16) layouts="raw/none raw/mbr hdi/pc98 nhd/pc98 vhd/pc98 hdi/mbr raw/pc98 raw/pc98sasi thd/pc98sasi slh/pc98 raw/pc98ide
                   raw/pc98g:12:17 raw/pc98g:8:25 msvhd/mbr msvhd/pc98 msvhddyn/mbr msvhddyn/pc98" ;;
    *) layouts="raw/none raw/mbr hdi/pc98 nhd/pc98 vhd/pc98 hdi/mbr" ;;
    esac
    for layout in $layouts; do
        image="$work/$name.${layout%/*}.${layout#*/}"
        "$maker" "${layout%/*}" "${layout#*/}" "$volume" "$image" || { fail "image_maker $layout"; continue; }
        check "$image" "$volume" ""
        images=$((images + 1))
    done
    # An old floppy formatted without a BPB: its boot sector's BPB cleared,
    # read by its FAT ID and size, or in a D88 by its FAT ID and the
    # sectors of its first track.
    if [ "${name:0:2}" = fd ] || [ "${name:0:2}" = dd ]; then
        cp "$volume" "$work/$name.nobpb"
        dd if=/dev/zero of="$work/$name.nobpb" bs=1 seek=11 count=25 conv=notrunc status=none
        check "$work/$name.nobpb" "$volume" ""
        images=$((images + 1))
    fi
    if [ "$name" = fd12 ]; then
        "$maker" d88 none "$work/$name.nobpb" "$work/$name.nobpb.d88" || fail "image_maker d88 of $name.nobpb"
        check "$work/$name.nobpb.d88" "$volume" ""
        images=$((images + 1))
    fi
    # On the floppy, whose cluster is smaller than the file, it is in two
    # runs, as mshowfat shows them: "::/FRAG.UCF <11> <15>".
    if [ "$name" = fd12 ]; then
        chain=$(mshowfat -i "$volume" ::FRAG.UCF)
        [ "$(grep -o '<' <<< "$chain" | wc -l)" -ge 2 ] || fail "FRAG.UCF is not fragmented on $name ($chain)"
    fi
done

# Images cut short, to three quarters of the file: each is still its
# container, read up to the cut, as mtools reads the volume (whose files lie
# before it); what lies past the cut is a hole.
for layout in fd12.fdi.none fd12.d88.none fd12.dcp.01 hd16.raw.pc98 hd16.hdi.pc98; do
    image="$work/$layout"
    head -c $(($(stat -c %s "$image") * 3 / 4)) "$image" > "$work/cut.$layout"
    check "$work/cut.$layout" "$work/${layout%%.*}.vol" ""
    images=$((images + 1))
done

# A track that lost its sectors from the one where FRAG.UCF starts on
# (mshowfat's first cluster, as a sector by the BPB, and a track of 8 on
# the 2HD floppy): FRAG.UCF lies on sectors the image does not hold (255), and
# every other file still lists as mtools reads it, never with another's
# bytes.
first_cluster=$(mshowfat -i "$work/fd12.vol" ::FRAG.UCF | sed -n 's/^[^<]*<\([0-9]*\).*/\1/p')
bpb() { od -An -tu"$2" -j "$1" -N "$2" "$work/fd12.vol" | tr -d ' '; }
first_sector=$(($(bpb 14 2) + $(bpb 16 1) * $(bpb 22 2) + $(bpb 17 2) * 32 / $(bpb 11 2) + first_cluster - 2))
lost="short:$((first_sector / 8)):$((first_sector % 8 + 1))"
for container in d88 nfd1 fdd; do
    image="$work/fd12.$container.lost"
    "$maker" "$container" "$lost" "$work/fd12.vol" "$image" || { fail "image_maker $container $lost"; continue; }
    got=$("$exe" -f tsv "$image::FRAG.UCF" 2>&1 >/dev/null)
    status=$?
    [ "$status" = 255 ] && [[ "$got" == *": the file lies on sectors the image does not hold"* ]] ||
        fail "$container with $lost: FRAG.UCF gives $status: $got"
    for path in ATOK/KEYS.UCF A/B/C/D/DEEP.UCF; do
        mcopy -n -i "$work/fd12.vol" "::$path" "$work/extracted.ucf"
        [ "$("$exe" -f tsv "$image::$path" | cut -f2-)" = "$("$exe" -f tsv "$work/extracted.ucf" | cut -f2-)" ] ||
            fail "$container with $lost: $path does not list as the file mcopy extracts"
    done
    images=$((images + 1))
done

# Hostile headers of each new container, one row each: LAYOUT VOLUME AT
# BYTES REASON, the bytes (printf's escapes) written at AT, or the file cut
# to BYTES where AT is "cut"; each is refused with 255 and its reason.
nfd_pointer=$((0x120))
while IFS='|' read -r layout vol at bytes reason; do
    [ -n "$layout" ] || continue
    image=$work/hostile.${layout%/*}
    "$maker" "${layout%/*}" "${layout#*/}" "$work/$vol.vol" "$image" || { fail "image_maker $layout"; continue; }
    if [ "$at" = cut ]; then
        truncate -s "$bytes" "$image"
    else
        printf "$bytes" | dd of="$image" bs=1 seek=$((at)) conv=notrunc status=none
    fi
    got=$("$exe" -f tsv "$image::ATOK/KEYS.UCF" 2>&1 >/dev/null)
    status=$?
    [ "$status" = 255 ] && [[ "$got" == *": $reason"* ]] || fail "$layout spoilt at $at gives $status: $got"
done <<ROWS
nfd0/none|fd12|0x110|\xF0\xFF\xFF\xFF|its NFD header holds sectors that cannot be
nfd0/none|fd12|0x123|\x09|its NFD header holds sectors that cannot be
nfd0/none|fd12|cut|700000|its NFD header holds sectors that cannot be
nfd1/none|fd12|$nfd_pointer|\xFF\xFF\xFF\x7F|its NFD header holds sectors that cannot be
nfd1/none|fd12|0x3C0|\x2C\x01|its NFD header holds sectors that cannot be
nfd1/none|fd12|cut|700000|its NFD header holds sectors that cannot be
fdd/none|fd12|0xE4|\xF0\xFF\xFF\xFF|its FDD header holds sectors that cannot be
fdd/none|fd12|0xDF|\x08|its FDD header holds sectors that cannot be
fdd/none|fd12|cut|40000|its FDD header holds sectors that cannot be
dim/none|fd12|0|\x44|its DIM header names a format this program does not know
dim/none|fd12|cut|600000|its DIM header holds more tracks than the file
slh/pc98|hd16|20|\x00\x00\x00\x00|its SLH header holds sizes that cannot be
msvhddyn/mbr|hd16|0x21C|\x00\x00\x10\x00|its VHD dynamic header cannot be read or its checksum is wrong
msvhddyn/mbr|hd16|0x600|\x7F\xFF\xFF\xFF|its VHD block table points outside the file
dcp/01|fd12|0x9C|\x01|its DCP header marks tracks its format does not have
slh/pc98|hd16|4|\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF|its SLH header holds sizes that cannot be
ROWS
# A THD whose header is spoilt is no THD: read as a raw dump, its volume
# is found where the disk's geometry puts it, 256 bytes into the file.
"$maker" thd pc98sasi "$work/hd16.vol" "$work/spoilt.thd"
printf '\x00\x00' | dd of="$work/spoilt.thd" bs=1 conv=notrunc status=none
mcopy -n -i "$work/hd16.vol" ::ATOK/KEYS.UCF "$work/extracted.ucf"
[ "$("$exe" -f tsv "$work/spoilt.thd::ATOK/KEYS.UCF" | cut -f2-)" = "$("$exe" -f tsv "$work/extracted.ucf" | cut -f2-)" ] ||
    fail "a THD of 0 cylinders is not read as the raw dump it holds"

# After a D88 file's disk, what holds no D88 header (its first track
# inside its header) is not read as a disk; the first is.
"$maker" d88x2 none "$work/fd12.vol" "$work/hostile.d88"
first=$(od -An -tu4 -j 28 -N 4 "$work/hostile.d88" | tr -d ' ')
printf '\x10\x00\x00\x00' | dd of="$work/hostile.d88" bs=1 seek=$((first + 32)) conv=notrunc status=none
got=$("$exe" -f tsv "$work/hostile.d88::" 2>/dev/null | awk -F'\t' 'NR > 1 && $2 == 1' | wc -l)
[ "$got" = 4 ] || fail "a D88 file whose second disk cannot be lists $got files, not the first disk's 4"

# A FAT32 root folder that starts at cluster 0, 1 or past the volume's
# end: refused with the boot sector's own reason.
for root in '\x00\x00\x00\x00' '\x01\x00\x00\x00' '\xF0\xFF\xFF\x0F'; do
    cp "$work/hd32.vol" "$work/root.vol"
    printf "$root" | dd of="$work/root.vol" bs=1 seek=44 conv=notrunc status=none
    got=$("$exe" -f tsv "$work/root.vol::ATOK/KEYS.UCF" 2>&1 >/dev/null)
    status=$?
    [ "$status" = 255 ] && [[ "$got" == *": no FAT volume is in the image (raw): its root folder lies outside the volume"* ]] ||
        fail "a FAT32 root cluster of $root gives $status: $got"
done

# Two volumes: each path names the first that has it, N: names volume N,
# and IMAGE:: lists both, each path with its volume's number.
# A D88 file of two floppies numbers them as it would two volumes; an
# unformatted floppy between them takes its number, 2, so that the second
# is 3.
for layout in raw/mbrx2 hdi/pc98x2 d88x2/none d88blank/none; do
    image="$work/two.${layout%/*}.${layout#*/}"
    volume=$work/hd16.vol
    second=2
    case $layout in d88*) volume=$work/fd12.vol ;; esac
    [ "$layout" = d88blank/none ] && second=3
    "$maker" "${layout%/*}" "${layout#*/}" "$volume" "$image" || { fail "image_maker $layout"; continue; }
    got=$("$exe" -f tsv "$image::ATOK/KEYS.UCF" | awk -F'\t' 'NR == 2 { print $1 }' | sed 's|.*::||')
    [ "$got" = '1:\\ATOK\\KEYS.UCF' ] || fail "$image::ATOK/KEYS.UCF is shown as '$got'"
    got=$("$exe" -f tsv "$image::$second:ATOK/KEYS.UCF" | awk -F'\t' 'NR == 2 { print $1 }' | sed 's|.*::||')
    [ "$got" = "$second:\\\\ATOK\\\\KEYS.UCF" ] || fail "$image::$second:ATOK/KEYS.UCF is shown as '$got'"
    got=$("$exe" -f tsv "$image::" 2>/dev/null | awk -F'\t' 'NR > 1 && $2 == 1' | wc -l)
    [ "$got" = 8 ] || fail "$image:: lists $got files, not 8"
    images=$((images + 1))
done

# A set whose first floppy holds no volume (unformatted, or a game's boot
# disk): the floppy after it is 2, by its place in the file.
"$maker" d88blankfirst none "$work/fd12.vol" "$work/second.d88"
got=$("$exe" -f tsv "$work/second.d88::2:ATOK/KEYS.UCF" |
    awk -F'\t' 'NR > 1 && $2 == 1 { print $1 }' | sed 's|.*::||')
[ "$got" = '2:\\ATOK\\KEYS.UCF' ] || fail "the second floppy of a set after an unformatted one is shown as '$got'"
got=$("$exe" -f tsv "$work/second.d88::" 2>/dev/null | awk -F'\t' 'NR > 1 && $2 == 1' | wc -l)
[ "$got" = 4 ] || fail "a set after an unformatted floppy lists $got files, not 4"

# A file that is a disk image by its content is read as one, in every
# modern call and by -r, whatever its name: its files are listed, or it
# fails with the image's reason; its sectors are never scanned as text.
# An FDI whose boot sector and FATs are lost is one whose volume cannot be read;
# one cut to a quarter of its floppy is still an FDI, read up to its cut,
# as mtools reads it (its files lie before the cut).
mkdir -p "$work/tree"
"$maker" fdi none "$work/fd12.vol" "$work/tree/GOOD.FDI"
cp "$work/tree/GOOD.FDI" "$work/tree/LOST.FDI"
data=$(od -An -tu4 -j 8 -N 4 "$work/tree/GOOD.FDI" | tr -d ' ')
dd if=/dev/zero of="$work/tree/LOST.FDI" bs=1 seek="$data" count=16384 conv=notrunc status=none
head -c 300000 "$work/tree/GOOD.FDI" > "$work/tree/DISK.UCF"
mcopy -n -i "$work/fd12.vol" ::ATOK/KEYS.UCF "$work/cut.ucf"
[ "$("$exe" -f tsv "$work/tree/DISK.UCF::ATOK/KEYS.UCF" | cut -f2-)" = "$("$exe" -f tsv "$work/cut.ucf" | cut -f2-)" ] ||
    fail "an FDI cut short is not read up to its cut"
got=$("$exe" -f tsv -r "$work/tree" 2>"$work/tree.err" | awk -F'\t' 'NR > 1 && $2 == 1 { sub(/.*\/tree\//, "", $1); print $1 }' | sort | tr '\n' ' ')
want='DISK.UCF::\\ATOK\\KEYS.UCF DISK.UCF::\\A\\B\\C\\D\\DEEP.UCF DISK.UCF::\\FRAG.UCF DISK.UCF::\\LONGNA~1.UCF GOOD.FDI::\\ATOK\\KEYS.UCF GOOD.FDI::\\A\\B\\C\\D\\DEEP.UCF GOOD.FDI::\\FRAG.UCF GOOD.FDI::\\LONGNA~1.UCF '
[ "$got" = "$want" ] || fail "-r over images of every kind lists '$got'"
grep -q "tree/LOST.FDI: cannot be opened: no FAT volume is in the image (FDI or HDI)" "$work/tree.err" ||
    fail "-r passes over an image it cannot read: $(cat "$work/tree.err")"
for word in "$work/tree/LOST.FDI" "$work/tree/LOST.FDI::"; do
    got=$("$exe" -u "$word" 2>&1 >/dev/null)
    status=$?
    [ "$status" = 255 ] && [[ "$got" == *": no FAT volume is in the image (FDI or HDI)"* ]] ||
        fail "$word gives $status: $got"
done

[ "$images" -ge 40 ] || fail "only $images images were made"
[ "$failed" = 0 ] && echo "$images images list as mtools reads them"
exit "$failed"
