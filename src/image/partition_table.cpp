// Finds a disk's FAT volumes: a floppy's, the PC/AT MBR's or PC-98's.
#include "image/partition_table.hpp"

#include <array>
#include <set>
#include <cstddef>
#include <span>
#include <string>

#include "image/little_endian.hpp"

namespace bindlist {

namespace {

// The PC/AT MBR and each link of an extended partition's chain.
constexpr std::size_t kMbrEntries = 446;   // four entries of 16 bytes
constexpr std::size_t kMbrEntrySize = 16;
constexpr std::size_t kMbrType = 4;
constexpr std::size_t kMbrFirstSector = 8;
constexpr std::size_t kMbrSectors = 12;
constexpr std::uint64_t kMbrSectorSize = 512;

// The PC-98 table, in the disk's second sector.
constexpr std::size_t kPc98Entries = 16;
constexpr std::size_t kPc98EntrySize = 32;
constexpr std::size_t kPc98StartSector = 8;
constexpr std::size_t kPc98StartHead = 9;
constexpr std::size_t kPc98StartCylinder = 10;
constexpr std::size_t kPc98EndCylinder = 14;


bool is_fat_type(unsigned char type) {
    return type == 0x01 || type == 0x04 || type == 0x06 || type == 0x0B || type == 0x0C || type == 0x0E;
}

bool is_extended_type(unsigned char type) {
    return type == 0x05 || type == 0x0F;
}

class Finder {
public:
    explicit Finder(RandomAccess& disk) : disk_(disk), size_(disk.size()) {}

    // The volume at start, if one is there, kept; a length beyond the disk
    // is cut to it. A place that two entries name holds one volume.
    void take(std::uint64_t start, std::uint64_t length) {
        if (start >= size_ || !starts_.insert(start).second) {
            return;
        }
        std::string why;
        if (auto volume = FatVolume::open(disk_, start, std::min(length, size_ - start), why)) {
            volumes_.push_back(std::move(volume));
        } else {
            keep(why);
        }
    }

    // Sector 0 as a floppy's boot sector, read once for the MBR too.
    bool floppy(std::span<const char> first) {
        std::string why;
        if (auto volume = FatVolume::open(disk_, 0, size_, first, why)) {
            volumes_.push_back(std::move(volume));
            return true;
        }
        floppy_why_ = why;
        return false;
    }

    void mbr(std::span<const char> first) {
        std::vector<std::uint64_t> extended;
        for (std::size_t i = 0; i < 4; ++i) {
            const char* entry = first.data() + kMbrEntries + kMbrEntrySize * i;
            const auto type = static_cast<unsigned char>(entry[kMbrType]);
            const std::uint64_t start = std::uint64_t{le32(entry + kMbrFirstSector)} * kMbrSectorSize;
            if (is_fat_type(type)) {
                take(start, std::uint64_t{le32(entry + kMbrSectors)} * kMbrSectorSize);
            } else if (is_extended_type(type) && start < size_) {
                extended.push_back(start);
            }
        }
        // Each link of a chain is followed once, so that a chain that comes
        // back ends there, whatever its length; there is at most one a
        // sector of the disk.
        std::array<char, kMbrSectorSize> link_sector{};
        std::set<std::uint64_t> followed;
        for (const std::uint64_t base : extended) {
            std::uint64_t link = base;
            while (link < size_ && followed.insert(link).second && disk_.read_at(link, link_sector)) {
                const char* logical = link_sector.data() + kMbrEntries;
                if (is_fat_type(static_cast<unsigned char>(logical[kMbrType]))) {
                    take(link + std::uint64_t{le32(logical + kMbrFirstSector)} * kMbrSectorSize,
                         std::uint64_t{le32(logical + kMbrSectors)} * kMbrSectorSize);
                }
                const char* following = logical + kMbrEntrySize;
                const std::uint64_t next = std::uint64_t{le32(following + kMbrFirstSector)} * kMbrSectorSize;
                if (next == 0) {
                    break;
                }
                link = base + next;
            }
        }
    }

    void pc98(const Geometry& geometry) {
        std::array<char, kPc98Entries * kPc98EntrySize> table{};
        if (geometry.heads == 0 || geometry.sectors == 0 || !disk_.read_at(geometry.sector_size, table)) {
            return;
        }
        const std::uint64_t track = std::uint64_t{geometry.heads} * geometry.sectors;
        for (std::size_t i = 0; i < kPc98Entries; ++i) {
            const char* entry = table.data() + kPc98EntrySize * i;
            if (entry[0] == 0 && entry[1] == 0) {
                continue;
            }
            const std::uint64_t start =
                ((std::uint64_t{le16(entry + kPc98StartCylinder)} * geometry.heads +
                  static_cast<unsigned char>(entry[kPc98StartHead])) * geometry.sectors +
                 static_cast<unsigned char>(entry[kPc98StartSector])) * geometry.sector_size;
            const std::uint64_t end = (std::uint64_t{le16(entry + kPc98EndCylinder)} + 1) * track * geometry.sector_size;
            if (end > start) {
                take(start, std::min(end, size_) - std::min(start, size_));
            }
        }
    }

    std::vector<std::unique_ptr<FatVolume>> volumes() { return std::move(volumes_); }
    bool any() const { return !volumes_.empty(); }
    // The first partition's reason; else the first sector's as a boot
    // sector, where the disk has no table or that sector holds a BPB (a
    // volume's boot sector ends in the same 0x55 0xAA as an MBR).
    const std::string& reason(bool table) const {
        if (!why_.empty() || (table && floppy_why_ == kNoBpb)) {
            return why_;
        }
        return floppy_why_;
    }

private:
    RandomAccess& disk_;
    std::uint64_t size_;
    std::vector<std::unique_ptr<FatVolume>> volumes_;
    std::set<std::uint64_t> starts_;  // the places looked at for a volume
    std::string why_;
    std::string floppy_why_;

    // The first reason of a place whose boot sector has a BPB: the one a
    // user of this image wants to hear. A place without one says nothing.
    void keep(const std::string& why) {
        if (why_.empty() && why != kNoVolumeThere) {
            why_ = why;
        }
    }
};

}  // namespace

std::vector<std::unique_ptr<FatVolume>> open_volumes(RandomAccess& disk, const std::optional<Geometry>& geometry,
                                                     std::string& why) {
    Finder finder(disk);
    std::array<char, kMbrSectorSize> first{};
    if (!disk.read_at(0, first)) {
        return {};
    }
    if (finder.floppy(first)) {
        return finder.volumes();
    }
    const bool mbr = static_cast<unsigned char>(first[510]) == 0x55 && static_cast<unsigned char>(first[511]) == 0xAA;
    if (mbr) {
        finder.mbr(first);
        if (finder.any()) {
            return finder.volumes();
        }
    }
    if (geometry) {
        finder.pc98(*geometry);
    }
    why = finder.reason(mbr);
    return finder.volumes();
}

}  // namespace bindlist
