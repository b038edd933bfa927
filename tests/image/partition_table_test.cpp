// The volumes of a disk read in memory: a floppy's one, an MBR's in the
// order of its table, and a table whose places hold none, each said by
// its kind.
#include "image/partition_table.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "image/disk_image.hpp"
#include "image/disks.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using namespace test::disks;

// A raw disk and its volumes, which read it while it is held here.
struct Opened {
    std::string bytes;
    std::unique_ptr<test::MemoryImage> file;
    std::vector<std::unique_ptr<DiskImage>> disks;
    std::vector<std::unique_ptr<FatVolume>> volumes;
    std::vector<Fault> damaged;  // each slot's: none for a volume opened
    Failure why;
};

std::unique_ptr<Opened> volumes_of(std::string bytes) {
    auto opened = std::make_unique<Opened>();
    opened->bytes = std::move(bytes);
    opened->file = std::make_unique<test::MemoryImage>(opened->bytes.data(), opened->bytes.size());
    Failure refused;
    opened->disks = open_disk_images(*opened->file, refused);
    EXPECT_EQ(opened->disks.size(), 1U);
    if (!opened->disks.empty()) {
        EXPECT_EQ(opened->disks.front()->container(), "raw");
        for (VolumeSlot& slot : open_volumes(*opened->disks.front(), opened->why)) {
            opened->damaged.push_back(slot.why.fault);
            if (slot.volume) {
                opened->volumes.push_back(std::move(slot.volume));
            }
        }
    }
    return opened;
}

// A volume that holds a file named name at the root.
std::string volume_with(std::string_view name11) {
    Floppy f = good_floppy();
    f.entry(kRootSector, 3, name11, 0x20, 3, sample().size());
    return f.bytes;
}

TEST(PartitionTable, AnMbrGivesItsVolumesInTheOrderOfItsTable) {
    const auto opened = volumes_of(disk_of({volume_with("FIRST   UCF"), volume_with("SECOND  UCF")}));
    ASSERT_EQ(opened->volumes.size(), 2U) << test::dump(reason_text(opened->why, test::kEnglish));
    std::vector<std::string> stored;
    Failure why;
    EXPECT_TRUE(opened->volumes[0]->find("FIRST.UCF", stored, why).has_value());
    EXPECT_FALSE(opened->volumes[0]->find("SECOND.UCF", stored, why).has_value());
    EXPECT_TRUE(opened->volumes[1]->find("SECOND.UCF", stored, why).has_value());
}

// Every FAT type of the MBR's is a volume (0x0E: FAT16 addressed by LBA),
// and an extended partition's chain gives its logical volumes in order,
// each at its link's place plus its own start, each link counted from the
// extended partition's start.
TEST(PartitionTable, AnMbrsTypesAndAnExtendedChainGiveTheirVolumes) {
    std::string lba = disk_of({volume_with("FIRST   UCF")});
    lba[446 + 4] = 0x0E;
    const auto typed = volumes_of(lba);
    EXPECT_EQ(typed->volumes.size(), 1U) << test::dump(reason_text(typed->why, test::kEnglish));

    const char* names[] = {"FIRST   UCF", "SECOND  UCF", "THIRD   UCF"};
    constexpr unsigned kSpan = kSectors + 1;  // a link's sector, then its volume
    std::string disk(kSector, '\0');
    mbr_entry(disk, 0, 0x05, 1, 3 * kSpan);
    for (unsigned i = 0; i < 3; ++i) {
        std::string link(kSector, '\0');
        mbr_entry(link, 0, 0x06, 1, kSectors);
        if (i < 2) {
            mbr_entry(link, 1, 0x05, (i + 1) * kSpan, kSpan);
        }
        disk += link + volume_with(names[i]);
    }
    const auto chained = volumes_of(disk);
    ASSERT_EQ(chained->volumes.size(), 3U) << test::dump(reason_text(chained->why, test::kEnglish));
    for (std::size_t i = 0; i < 3; ++i) {
        std::vector<std::string> stored;
        Failure why;
        std::string name(names[i]);
        name = name.substr(0, name.find(' ')) + ".UCF";
        EXPECT_TRUE(chained->volumes[i]->find(name, stored, why).has_value()) << name;
    }
}

TEST(PartitionTable, AFloppyIsOneVolumeAtItsStart) {
    EXPECT_EQ(volumes_of(good_floppy().bytes)->volumes.size(), 1U);
}

TEST(PartitionTable, PlacesThatHoldNoVolumeSayWhy) {
    struct Case {
        const char* what;
        std::string disk;
        Fault fault;
    };
    std::string past_end(512, '\0');
    mbr_entry(past_end, 0, 0x01, 0xFFFF, kSectors);
    std::string at_end(512, '\0');
    mbr_entry(at_end, 0, 0x01, 1 + kSectors, kSectors);  // where the disk ends
    std::string no_bpb = disk_of({good_floppy().bytes});
    no_bpb[kSector + 13] = 0;  // the partition's BPB: 0 sectors a cluster
    std::string looped(512, '\0');
    mbr_entry(looped, 0, 0x05, 0, 1);  // an extended link to itself
    const Case cases[] = {
        {"a partition past the disk's end", past_end + good_floppy().bytes, Fault::partition_past_disk},
        {"a partition at the disk's end", at_end + good_floppy().bytes, Fault::partition_past_disk},
        {"a partition whose boot sector holds no BPB", no_bpb, Fault::no_bpb},
        {"an extended chain that links to itself", looped + good_floppy().bytes, Fault::none},
        {"a disk of zeros", std::string(64 * kSector, '\0'), Fault::no_bpb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto opened = volumes_of(c.disk);
        EXPECT_TRUE(opened->volumes.empty());
        EXPECT_EQ(opened->why.fault, c.fault) << test::dump(reason_text(opened->why, test::kEnglish));
    }
}

}  // namespace
}  // namespace bindlist

namespace bindlist {
namespace {

using namespace test::disks;

// A FAT12 volume of sectors sectors of 512 bytes, its BPB naming heads of
// per_track sectors and the sectors hidden before it, the file name at its
// root.
std::string volume_of(std::uint32_t sectors, std::uint32_t heads, std::uint32_t per_track, std::uint32_t hidden,
                      std::string_view name11) {
    Floppy f = good_floppy();
    f.entry(kRootSector, 3, name11, 0x20, 3, sample().size());
    f.bytes.resize(std::size_t{sectors} * kSector, '\0');
    put16(f.bytes, 19, sectors);
    put16(f.bytes, 24, per_track);
    put16(f.bytes, 26, heads);
    put32(f.bytes, 28, hidden);
    return f.bytes;
}

// A raw PC-98 disk of sectors sectors of 512 bytes, its table's one
// partition cylinder 1, whatever a cylinder's size.
std::string one_cylinder_table(std::size_t sectors) {
    std::string disk(sectors * kSector, '\0');
    disk[kSector + 0] = '\xA0';  // a used entry: its system bytes
    disk[kSector + 1] = '\x91';
    put16(disk, kSector + 10, 1);  // from cylinder 1, head 0, sector 0
    put16(disk, kSector + 14, 1);  // to cylinder 1
    return disk;
}

// A raw PC-98 disk of 12 heads of 17 sectors (204 a cylinder), its table's
// one partition cylinder 1, whose volume fills it; cylinder 0 still holds,
// at sector 136, the volume of an older 8 x 17 table, of 16 sectors. The
// table's place under 8 x 17 (sector 136) holds that volume too, which does
// not fill it: the places and the volumes that fill them decide, and the
// old volume is never read.
TEST(PartitionTable, AStaleVolumeDoesNotWinOverTheTablesPartition) {
    std::string disk = one_cylinder_table(204);
    disk.replace(136 * kSector, 16 * kSector, volume_of(16, 8, 17, 136, "OLD     UCF"));
    disk += volume_of(204, 12, 17, 204, "NEW     UCF");
    const auto opened = volumes_of(disk);
    ASSERT_EQ(opened->volumes.size(), 1U) << test::dump(reason_text(opened->why, test::kEnglish));
    std::vector<std::string> stored;
    Failure why;
    EXPECT_TRUE(opened->volumes[0]->find("NEW.UCF", stored, why).has_value());
    EXPECT_FALSE(opened->volumes[0]->find("OLD.UCF", stored, why).has_value());
}

// Where the volumes of two readings under geometries PC-98 disks had each
// fill their places (the old volume of 136 sectors fills the 8 x 17
// reading's place as the new one of 256 fills the 8 x 32 reading's),
// nothing tells them apart: both are said, with their geometries, and
// neither volume is read.
TEST(PartitionTable, ReadingsThatStillDisagreeAreSaidWithBoth) {
    std::string disk = one_cylinder_table(256);
    disk.replace(136 * kSector, 120 * kSector, volume_of(136, 8, 17, 136, "OLD     UCF").substr(0, 120 * kSector));
    disk += volume_of(256, 8, 32, 256, "NEW     UCF");
    const auto opened = volumes_of(disk);
    EXPECT_TRUE(opened->volumes.empty());
    EXPECT_TRUE(opened->why.is(Fault::pc98_geometries_disagree)) << test::dump(reason_text(opened->why, test::kEnglish));
    EXPECT_EQ(opened->why.shapes, (std::vector<TrackShape>{{8, 17, 512}, {8, 32, 512}}));

    // A VHD's CHS, the container's own geometry, breaks the tie.
    const std::string vhd = disk + test::vhd_footer(disk.size(), 2, 2U << 16U | 8U << 8U | 32U);
    test::MemoryImage file(vhd.data(), vhd.size());
    Failure why;
    const auto disks = open_disk_images(file, why);
    ASSERT_EQ(disks.size(), 1U);
    std::vector<VolumeSlot> slots = open_volumes(*disks.front(), why);
    ASSERT_EQ(slots.size(), 1U) << test::dump(reason_text(why, test::kEnglish));
    std::vector<std::string> stored;
    EXPECT_TRUE(slots.front().volume->find("NEW.UCF", stored, why).has_value());
}

// A reading under a geometry PC-98 disks had (8 x 17), whose volume fills
// its place and whose BPB names that geometry, is taken as it stands: no
// reading can rank above it, and the cylinder sizes no list names (the
// 12 x 17 one, whose volume would fill its place too) are not searched.
TEST(PartitionTable, AListedReadingThatHoldsTheTableIsTakenWithoutASearch) {
    std::string disk = one_cylinder_table(204);
    disk.replace(136 * kSector, 68 * kSector, volume_of(136, 8, 17, 136, "OLD     UCF").substr(0, 68 * kSector));
    disk += volume_of(204, 12, 17, 204, "NEW     UCF");
    const auto opened = volumes_of(disk);
    ASSERT_EQ(opened->volumes.size(), 1U) << test::dump(reason_text(opened->why, test::kEnglish));
    std::vector<std::string> stored;
    Failure why;
    EXPECT_TRUE(opened->volumes[0]->find("OLD.UCF", stored, why).has_value());

    // Where the listed reading's volume says nothing of its geometry, the
    // search weighs every reading, and the one whose BPB agrees wins.
    put16(disk, 136 * kSector + 24, 0);
    put16(disk, 136 * kSector + 26, 0);
    put32(disk, 136 * kSector + 28, 0);
    const auto searched = volumes_of(disk);
    ASSERT_EQ(searched->volumes.size(), 1U) << test::dump(reason_text(searched->why, test::kEnglish));
    EXPECT_TRUE(searched->volumes[0]->find("NEW.UCF", stored, why).has_value());
}

}  // namespace
}  // namespace bindlist
