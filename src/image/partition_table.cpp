// Finds a disk's FAT volumes: a floppy's, the PC/AT MBR's or PC-98's.
#include "image/partition_table.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <cstddef>
#include <span>
#include <string>

#include "image/little_endian.hpp"
#include "image/pc98_disks.hpp"
#include "image/sector_map.hpp"
#include "text/language.hpp"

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
constexpr std::size_t kPc98Reserved = 2;  // 2 bytes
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

struct Place {
    std::uint64_t start;
    std::uint64_t length;
};

// The places of a PC-98 table's used entries under geometry, within the disk.
std::vector<Place> pc98_places(std::span<const char> table, const Geometry& geometry, std::uint64_t disk_size) {
    std::vector<Place> places;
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
        if (end > start && start < disk_size) {
            places.push_back({start, std::min(end, disk_size) - start});
        }
    }
    return places;
}

// A table a raw disk's second sector may hold: some entry used, and every
// used one with its two reserved bytes clear, from cylinder 1 on (cylinder
// 0 holds the IPL and the table) to an end cylinder not before its start.
bool plausible_pc98_table(std::span<const char> table) {
    bool used = false;
    for (std::size_t i = 0; i < kPc98Entries; ++i) {
        const char* entry = table.data() + kPc98EntrySize * i;
        if (entry[0] == 0 && entry[1] == 0) {
            continue;
        }
        const std::uint32_t start = le16(entry + kPc98StartCylinder);
        if (entry[kPc98Reserved] != 0 || entry[kPc98Reserved + 1] != 0 || start == 0 ||
            le16(entry + kPc98EndCylinder) < start) {
            return false;
        }
        used = true;
    }
    return used;
}

// "8 heads of 17 sectors of 512 bytes"
std::string geometry_text(const Geometry& g) {
    return tr_format("%s heads of %s sectors of %s bytes",
                     {std::to_string(g.heads), std::to_string(g.sectors), std::to_string(g.sector_size)});
}

// A boot sector's hidden sectors, where set, count the sectors before the
// volume, in the disk's sectors or the volume's own (the low 16 bits only,
// for a BPB older than DOS 3.31).
bool hidden_sectors_agree(const FatVolume& volume, std::uint64_t start, std::uint32_t disk_sector) {
    const std::uint32_t hidden = volume.hidden_sectors();
    if (hidden == 0) {
        return true;
    }
    for (const std::uint64_t unit : {std::uint64_t{disk_sector}, std::uint64_t{volume.bytes_per_sector()}}) {
        const std::uint64_t sectors = start / unit;
        if (hidden == sectors || (hidden & 0xFFFFU) == (sectors & 0xFFFFU)) {
            return true;
        }
    }
    return false;
}

// The BPB's geometry: where it lies in a boot sector.
constexpr std::size_t kBpbSectorSize = 11;
constexpr std::size_t kBpbSectorsPerTrack = 24;
constexpr std::size_t kBpbHeads = 26;
constexpr std::size_t kBpbGeometryEnd = 28;

// Whether the FAT after the boot sector starts with the format's FAT ID.
bool fat_id_at(RandomAccess& disk, const Pc98Floppy& format) {
    std::array<char, 3> fat{};
    return disk.read_at(format.bpb.sector_size, fat) && static_cast<unsigned char>(fat[0]) == format.fat_id &&
           fat[1] == '\xFF' && fat[2] == '\xFF';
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
    // Without a BPB, a PC-98 floppy format of the disk's size whose FAT
    // starts with its FAT ID, as DOS knew such a disk.
    bool floppy(std::span<const char> first) {
        std::string why;
        if (auto volume = FatVolume::open(disk_, 0, size_, first, why)) {
            volumes_.push_back(std::move(volume));
            return true;
        }
        floppy_why_ = why;
        if (why != tr(kNoBpb)) {
            return false;
        }
        for (const Pc98Floppy& format : kPc98Floppies) {
            if (size_ != floppy_bytes(format) || !fat_id_at(disk_, format)) {
                continue;
            }
            if (auto volume = FatVolume::open_with(disk_, 0, size_, format.bpb, why)) {
                volumes_.push_back(std::move(volume));
                return true;
            }
        }
        return false;
    }

    // A floppy of sectors found by address: its boot sector is sector 1 of
    // track 0, whose size is the volume's; its geometry the BPB's where
    // the first track agrees (holds the last sector it names), else the
    // sectors the first track holds, on 2 heads, as PC-98 DOS knew a
    // floppy by the IDs its tracks hold. Without a BPB, a PC-98 floppy
    // format of that sector size and track whose FAT starts with its FAT ID.
    bool addressed(SectorMap& map) {
        const std::optional<std::uint32_t> size = map.size_of(0, 1);
        std::vector<char> boot(size.value_or(0));
        if (!size || *size < 128 || !map.read({0, 1, *size}, 0, boot)) {
            floppy_why_ = tr(kNoVolumeThere);
            return false;
        }
        const std::uint32_t run = map.run(0, *size);
        Geometry geometry{0, 2, run, *size};
        if (boot.size() >= kBpbGeometryEnd) {
            const std::uint32_t sectors = le16(boot.data() + kBpbSectorsPerTrack);
            const std::uint32_t heads = le16(boot.data() + kBpbHeads);
            if (le16(boot.data() + kBpbSectorSize) == *size && sectors >= 1 && sectors <= 255 && heads >= 1 &&
                heads <= 2 && map.holds({0, sectors, *size})) {
                geometry.sectors = sectors;
                geometry.heads = heads;
            }
        }
        RandomAccess& disk = map.laid_out(geometry);
        std::string why;
        if (auto volume = FatVolume::open(disk, 0, disk.size(), boot, why)) {
            volumes_.push_back(std::move(volume));
            return true;
        }
        floppy_why_ = why;
        if (why != tr(kNoBpb)) {
            return false;
        }
        for (const Pc98Floppy& format : kPc98Floppies) {
            if (format.bpb.sector_size != *size || format.sectors != run) {
                continue;
            }
            RandomAccess& laid = map.laid_out({0, 2, format.sectors, *size});
            if (fat_id_at(laid, format)) {
                if (auto volume = FatVolume::open_with(laid, 0, laid.size(), format.bpb, why)) {
                    volumes_.push_back(std::move(volume));
                    return true;
                }
            }
        }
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
        for (const Place& place : pc98_places(table, geometry, size_)) {
            take(place.start, place.length);
        }
    }

    // A raw disk's PC-98 table, read under each geometry PC-98 disks had
    // whose sector size puts a plausible table in the second sector: taken
    // where the geometries under which its places hold FAT volumes (whose
    // hidden sectors, where set, agree with their places) agree on them.
    void pc98_raw() {
        struct Fit {
            Geometry geometry;
            std::vector<std::uint64_t> starts;
        };
        std::vector<Fit> fits;
        std::string tried;
        std::array<char, kPc98Entries * kPc98EntrySize> table{};
        for (const std::uint32_t sector_size : {256U, 512U}) {
            if (!disk_.read_at(sector_size, table) || !plausible_pc98_table(table)) {
                continue;
            }
            for (const Pc98Geometry& row : kPc98Geometries) {
                if (row.sector_size != sector_size) {
                    continue;
                }
                const Geometry geometry{0, row.heads, row.sectors, row.sector_size};
                tried += (tried.empty() ? "" : ", ") + geometry_text(geometry);
                Fit fit{geometry, {}};
                bool agrees = true;
                for (const Place& place : pc98_places(table, geometry, size_)) {
                    std::string why;
                    const auto volume = FatVolume::open(disk_, place.start, place.length, why);
                    if (volume && !hidden_sectors_agree(*volume, place.start, sector_size)) {
                        agrees = false;
                    } else if (volume) {
                        fit.starts.push_back(place.start);
                    }
                }
                if (agrees && !fit.starts.empty()) {
                    fits.push_back(std::move(fit));
                }
            }
        }
        if (fits.empty()) {
            if (!tried.empty()) {
                raw_why_ = tr_format("its PC-98 partition table fits none of the geometries tried (%s)", {tried});
            }
            return;
        }
        if (std::any_of(fits.begin(), fits.end(), [&fits](const Fit& fit) { return fit.starts != fits.front().starts; })) {
            std::string which;
            for (const Fit& fit : fits) {
                which += (which.empty() ? "" : ", ") + geometry_text(fit.geometry);
            }
            raw_why_ = tr_format("its PC-98 partition table fits geometries that disagree (%s)", {which});
            return;
        }
        pc98(fits.front().geometry);
    }

    std::vector<std::unique_ptr<FatVolume>> volumes() { return std::move(volumes_); }
    bool any() const { return !volumes_.empty(); }
    // The first partition's reason; else the first sector's as a boot
    // sector, where the disk has no table or that sector holds a BPB (a
    // volume's boot sector ends in the same 0x55 0xAA as an MBR).
    const std::string& reason(bool table) const {
        if (!raw_why_.empty()) {
            return raw_why_;
        }
        if (!why_.empty() || (table && floppy_why_ == tr(kNoBpb))) {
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
    std::string raw_why_;  // a raw disk's PC-98 table that fits no geometry, or several

    // The first reason of a place whose boot sector has a BPB: the one a
    // user of this image wants to hear. A place without one says nothing.
    void keep(const std::string& why) {
        if (why_.empty() && why != tr(kNoVolumeThere)) {
            why_ = why;
        }
    }
};

}  // namespace

std::vector<std::unique_ptr<FatVolume>> open_volumes(DiskImage& disk, std::string& why) {
    Finder finder(disk);
    if (SectorMap* map = disk.sector_map()) {
        if (!finder.addressed(*map)) {
            why = finder.reason(false);
        }
        return finder.volumes();
    }
    const std::optional<Geometry>& geometry = disk.geometry();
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
    } else {
        finder.pc98_raw();
    }
    why = finder.reason(mbr);
    return finder.volumes();
}

}  // namespace bindlist
