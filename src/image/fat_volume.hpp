// A FAT volume of a disk, read-only: its folders and files, and the bytes of
// a file, each read where it lies on the disk (partition_table.hpp finds the
// volumes). Every volume is checked by its BPB (laid out in the source): sector
// size 128 to 4096, a power of two of sectors per cluster, FATs and the
// root folder within the volume, the volume within the disk. FAT12, FAT16
// and FAT32 are told apart by their number of clusters, as DOS tells them.
//
// Names are the 8.3 names of the folder entries, in Shift-JIS as stored,
// "NAME.EXT"; long-name entries, the volume label and deleted entries are
// passed over. A name is found as DOS finds it, a..z as A..Z. Nothing read
// from the disk can make a walk loop or leave the volume: a cluster chain
// ends within as many steps as the volume has clusters, and a folder met
// twice is reported, not read again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "facts/dos_time.hpp"
#include "image/disk.hpp"
#include "facts/failure.hpp"
#include "image/random_access.hpp"
#include "text/text_stream.hpp"

namespace bindlist {

struct FatEntry {
    std::string name;  // "KEYS.UCF", Shift-JIS
    bool folder = false;
    std::uint32_t cluster = 0;
    std::uint32_t size = 0;
    DosDateTime stamp;  // the last write, as the entry holds it
};

class ClusterMarks {
public:
    // Marks cluster; false where it was marked already.
    bool mark(std::uint32_t cluster) {
        std::vector<std::uint64_t>& block = blocks_[cluster >> kBlockBits];
        if (block.empty()) {
            block.resize(std::size_t{1} << (kBlockBits - 6));
        }
        const std::uint32_t bit = cluster & ((1U << kBlockBits) - 1);
        std::uint64_t& word = block[bit >> 6U];
        const std::uint64_t mask = std::uint64_t{1} << (bit & 63U);
        const bool fresh = (word & mask) == 0;
        word |= mask;
        return fresh;
    }

private:
    static constexpr std::uint32_t kBlockBits = 16;
    std::unordered_map<std::uint32_t, std::vector<std::uint64_t>> blocks_;
};

class FatVolume {
public:
    // The volume at start on disk, or nothing (and why) where no valid BPB
    // is there. length: how much of the disk it may take.
    static std::unique_ptr<FatVolume> open(RandomAccess& disk, std::uint64_t start, std::uint64_t length,
                                           Failure& why);
    // The same with the boot sector's first bytes already read.
    static std::unique_ptr<FatVolume> open(RandomAccess& disk, std::uint64_t start, std::uint64_t length,
                                           std::span<const char> boot_sector, Failure& why);

    // A BPB's fields, for a volume whose boot sector holds none (an old
    // floppy that DOS knew by its FAT ID and size).
    struct Bpb {
        std::uint32_t sector_size;
        std::uint32_t per_cluster;
        std::uint32_t reserved;
        std::uint32_t fats;
        std::uint32_t root_entries;
        std::uint32_t total_sectors;
        unsigned char media;
        std::uint32_t fat_sectors;
    };
    // The volume at start with these fields in place of its boot sector's.
    static std::unique_ptr<FatVolume> open_with(RandomAccess& disk, std::uint64_t start, std::uint64_t length,
                                                const Bpb& fields, Failure& why);

    // A quick look at a boot sector's first 32 bytes, before a volume is
    // opened there: a sector size, a power of two of sectors a cluster, 1
    // to 4 FATs, a media descriptor.
    static bool plausible_bpb(std::span<const char> boot);
    // The geometry a boot sector's BPB names: its sector size, sectors a
    // track and heads; 0 where it is too short to hold them.
    static Geometry bpb_geometry(std::span<const char> boot);

    std::uint32_t bytes_per_sector() const { return sector_size_; }
    // The volume's size, as its BPB counts its sectors.
    std::uint64_t bytes() const { return total_sectors_ * sector_size_; }
    // The boot sector's count of the sectors before the volume: 32 bits
    // from DOS 3.31 on, 16 before (the low half then), 0 where unset.
    std::uint32_t hidden_sectors() const { return hidden_sectors_; }
    // The boot sector's geometry, in its own sectors: 0 where unset.
    std::uint32_t sectors_per_track() const { return sectors_per_track_; }
    std::uint32_t heads() const { return heads_; }
    // Whether the first FAT begins with the media descriptor, as FORMAT
    // writes it: a volume found where it was put, not a copy of its boot
    // sector elsewhere.
    bool fat_marked();

    // The entry a path names ("ATOK\KEYS.UCF", '\' or '/' between names,
    // Shift-JIS; empty names are passed over, as DOS passes them), a file
    // or a folder (the root's for a path of no name), with the names of its
    // path as stored; nothing, and why, where it is not there or the walk
    // meets a broken folder.
    std::optional<FatEntry> find(std::string_view path, std::vector<std::string>& stored, Failure& why);
    // The entries of the folder find() gave (the root's for a default
    // entry); false, and why, where it cannot be read.
    bool folder_entries(const FatEntry& folder, std::vector<FatEntry>& out, Failure& why) {
        return entries(folder.cluster, out, why);
    }

    // The kinds a read of a file or folder fails with: past the disk's
    // end, on a missing sector, on an unreadable one.
    struct Faults {
        Fault outside;
        Fault missing;
        Fault unreadable;
    };

    struct Found {
        std::vector<std::string> names;  // {"ATOK", "KEYS.UCF"}, as stored
        FatEntry entry;
        // A folder the walk cannot read: names is its path, and why.
        Failure broken;
    };
    // Every file whose name ends in ".UCF" (any case), in every folder, in
    // the order of the folders' entries, a subfolder's where its entry
    // stands, as find(1) walks, each handed on as it is met. A folder that
    // cannot be read is handed on as a Found of its own, broken, and the
    // walk goes on past it: one whose chain loops, leaves the volume or
    // runs into a folder cluster read already (each is read once), one
    // met again (it holds itself), one deeper than DOS nests. The walk
    // holds one cluster a level and a bit a folder cluster, never what it
    // has handed on; the volume must outlive it.
    class Walk {
    public:
        // The next file or broken folder; nothing at the walk's end.
        std::optional<Found> next();

    private:
        friend class FatVolume;
        // A folder being read: the cluster held, its entries, and the
        // clusters of its chain read so far.
        struct Level {
            std::uint32_t cluster = 0;
            std::vector<char> block;
            std::size_t at = 0;     // the next entry's place in block
            bool last = false;      // whether no cluster follows block
            std::vector<std::uint32_t> chain;
        };
        Walk(FatVolume& volume, const FatEntry& folder, std::vector<std::string> names);
        // Reads the folder at cluster (0: the root) into a new level;
        // false, and why, where it cannot be read.
        bool enter(std::uint32_t cluster, Failure& why);
        // The cluster after the top level's, read into it.
        bool advance(Failure& why);
        bool read_cluster(Level& level, std::uint32_t cluster, Failure& why);
        Found broken(Failure why) const;
        void leave();

        FatVolume* volume_;
        std::vector<std::string> names_;  // the path of the top level's folder
        std::vector<Level> levels_;
        ClusterMarks begun_;  // the folders begun
        ClusterMarks read_;   // every folder cluster read
        std::optional<Failure> first_;  // the start folder's own failure, not yet handed on
    };
    // From the root, or from the folder whose entry and path (as stored)
    // are given.
    Walk walk_environment_files();
    Walk walk_environment_files(const FatEntry& folder, std::vector<std::string> names);

    // A file's bytes, read along its cluster chain, which is checked whole
    // first: nothing, and why, where it loops, leaves the volume, lies on
    // sectors the image does not hold or is shorter than the file.
    std::unique_ptr<ByteSource> open_file(const FatEntry& entry, Failure& why);

private:
    FatVolume(RandomAccess& disk, std::uint64_t start) : disk_(disk), start_(start) {}
    // Hands take each entry of the folder at cluster (0: the root), one of
    // its clusters at a time, until take says no (false then, take's why
    // left).
    bool each_entry(std::uint32_t cluster, const std::function<bool(const FatEntry&)>& take, Failure& why);
    // The same, collected.
    bool entries(std::uint32_t cluster, std::vector<FatEntry>& out, Failure& why);
    // The FAT's entry for cluster; nothing where the FAT cannot be read there.
    std::optional<std::uint32_t> next(std::uint32_t cluster);
    bool is_end(std::uint32_t value) const;
    // The root folder of FAT12 and FAT16, up to the sector of its end mark.
    bool read_root(std::vector<char>& block, Failure& why) const;
    // What lies on the length bytes at offset, each as said: past the
    // disk's end, on a sector the image lacks, or on one the dump marks
    // unreadable (with its kind); none where they can be read.
    Failure damage_at(std::uint64_t offset, std::uint64_t length, const Faults& said) const;
    // Why a read of length bytes at offset failed: what lies there, else
    // said.outside.
    Failure read_failure(std::uint64_t offset, std::uint64_t length, const Faults& said) const;
    // What a folder's read that failed says.
    static constexpr Faults kFolderFaults{Fault::folder_outside_image, Fault::folder_on_missing_sectors,
                                          Fault::folder_on_unreadable_sector};
    bool in_volume(std::uint32_t cluster) const { return cluster >= 2 && cluster < clusters_ + 2; }
    std::uint64_t cluster_offset(std::uint32_t cluster) const {
        return start_ + (first_data_ + std::uint64_t{cluster - 2} * sectors_per_cluster_) * sector_size_;
    }
    friend class FatFileSource;
    RandomAccess& disk_;
    std::uint64_t start_;
    std::uint32_t sector_size_ = 0;
    std::uint32_t sectors_per_cluster_ = 0;
    std::uint64_t total_sectors_ = 0;
    std::uint64_t fat_start_ = 0;  // sectors from the volume's start
    std::uint32_t fats_ = 0;
    std::uint64_t fat_sectors_ = 0;  // each copy's
    std::uint64_t root_start_ = 0;
    std::uint32_t root_entries_ = 0;
    std::uint64_t first_data_ = 0;
    std::uint32_t clusters_ = 0;
    std::uint32_t root_cluster_ = 0;  // FAT32
    std::uint32_t hidden_sectors_ = 0;
    std::uint32_t sectors_per_track_ = 0;
    std::uint32_t heads_ = 0;
    unsigned char media_ = 0;
    int fat_bits_ = 12;
    // The FAT sectors read last (one, or two for an entry across them),
    // from this one on.
    std::uint64_t cached_sector_ = ~std::uint64_t{0};
    std::size_t cached_bytes_ = 0;
    std::vector<char> cache_;
};

}  // namespace bindlist
