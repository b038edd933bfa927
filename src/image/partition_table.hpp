// The FAT volumes of a disk, found where its partition table puts them, each
// opened once.
//
// A disk holds one volume at its start (a floppy: its boot sector has a
// BPB, or, without one, its FAT starts with the FAT ID of a PC-98 floppy
// format of the disk's size, pc98_disks.hpp), or the volumes of a
// partition table:
//
//   PC/AT MBR    sector 0 ends in 55 AA; four 16-byte entries from 446:
//                type at 4, first sector (from 0, 512 bytes each) at 8,
//                sectors at 12. FAT types 01 04 06 0B 0C 0E are volumes;
//                05 and 0F are extended: a chain of such sectors, each with
//                a logical partition (its start counted from the link) and
//                the next link (counted from the extended one's start).
//   PC-98        the disk's second sector: 16 entries of 32 bytes, each
//                unused where its first two bytes are 0; the start's
//                sector, head and cylinder at 8, 9 and 10 (16 bits), the
//                end's cylinder at 14, turned into a place by the
//                container's geometry. A raw disk (a dump of a real one)
//                has none: its table, in its second sector of 256 or 512
//                bytes, is read under each geometry PC-98 disks had, and
//                taken where those under which its places hold FAT volumes
//                agree on them; none, or several that disagree, is said.
//
// A place holds a volume only where FatVolume opens one there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/disk.hpp"
#include "image/fat_volume.hpp"

namespace bindlist {

// A place of the disk's table: the volume opened there, or why the volume
// its boot sector begins cannot be read (a damaged partition, which keeps
// its place among the others).
struct VolumeSlot {
    std::unique_ptr<FatVolume> volume;
    Failure why;
};

// The volumes of disk, in the order of its table, by the geometry its
// container gives where it gives one (PC-98's table needs it); a floppy
// of sectors found by address, by its own. A place of the table whose
// boot sector holds a BPB (or, on an MBR, whose type is FAT's) but whose
// volume cannot be read is a slot of its own, with why, where another
// place holds a volume; a place of no BPB (another system's) takes no
// slot. Where there is no volume, why holds the boot sector check's own
// reason ("its root folder lies outside the volume"): the first
// partition's, or the disk's first sector's where it has no table;
// nothing where no place could be read.
std::vector<VolumeSlot> open_volumes(DiskImage& disk, Failure& why);

}  // namespace bindlist
