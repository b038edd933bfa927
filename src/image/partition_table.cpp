// Finds a disk's FAT volumes: a floppy's, the PC/AT MBR's or PC-98's.
#include "image/partition_table.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <set>
#include <tuple>
#include <cstddef>
#include <span>

#include "image/little_endian.hpp"
#include "image/pc98_disks.hpp"
#include "image/sector_map.hpp"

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
    bool cut = false;  // the table's end for it lies past the disk's end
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
        if (end > start) {
            places.push_back({start, end - start, end > disk_size});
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

// Whether the FAT after the boot sector starts with the format's FAT ID.
bool fat_id_at(RandomAccess& disk, const Pc98Floppy& format) {
    std::array<char, 3> fat{};
    return disk.read_at(format.bpb.sector_size, fat) && static_cast<unsigned char>(fat[0]) == format.fat_id &&
           fat[1] == '\xFF' && fat[2] == '\xFF';
}

// A cylinder of a raw disk is at most 255 heads of 255 sectors.
constexpr std::uint64_t kMostPerCylinder = std::uint64_t{255} * 255;
constexpr std::size_t kBootBytes = 64;  // what a look at a boot sector reads
constexpr std::size_t kChunk = std::size_t{64} * 1024;
// A real disk has a volume at one or two cylinder sizes (a second
// partition's boot sector lies at a multiple of the first's); a disk with
// more than this many is no disk a table can be read on, and is not
// weighed further, so that a hostile one costs a scan and no more.
constexpr std::size_t kMostCylinderSizes = 8;

// The start cylinder of the table's lowest place that starts a cylinder
// (head 0, sector 0), the place a geometry is found by.
std::optional<std::uint32_t> first_cylinder(std::span<const char> table) {
    std::optional<std::uint32_t> first;
    for (std::size_t i = 0; i < kPc98Entries; ++i) {
        const char* entry = table.data() + kPc98EntrySize * i;
        if ((entry[0] == 0 && entry[1] == 0) || entry[kPc98StartHead] != 0 || entry[kPc98StartSector] != 0) {
            continue;
        }
        const std::uint32_t cylinder = le16(entry + kPc98StartCylinder);
        if (cylinder != 0 && (!first || cylinder < *first)) {
            first = cylinder;
        }
    }
    return first;
}

// A geometry as a reason names it.
TrackShape shape_of(const Geometry& g) {
    return {g.heads, g.sectors, g.sector_size};
}

// per_cylinder sectors as heads of sectors a track: a geometry PC-98 disks
// had where one has that many, else the most heads that divide it into
// tracks of at most 255 sectors.
Geometry factored(std::uint64_t per_cylinder, std::uint32_t sector_size) {
    for (const Pc98Geometry& row : kPc98Geometries) {
        if (row.sector_size == sector_size && std::uint64_t{row.heads} * row.sectors == per_cylinder) {
            return {0, row.heads, row.sectors, sector_size};
        }
    }
    // The most heads a disk's drive had, 16, where they make tracks of at
    // most 255 sectors; else as many as that takes.
    for (const std::uint64_t most : {std::uint64_t{16}, std::uint64_t{255}}) {
        for (std::uint64_t heads = std::min(most, per_cylinder); heads >= 1; --heads) {
            if (per_cylinder % heads == 0 && per_cylinder / heads <= 255) {
                return {0, static_cast<std::uint32_t>(heads), static_cast<std::uint32_t>(per_cylinder / heads),
                        sector_size};
            }
        }
    }
    return {0, 1, static_cast<std::uint32_t>(per_cylinder), sector_size};
}

class Finder {
public:
    explicit Finder(RandomAccess& disk) : disk_(disk), size_(disk.size()) {}

    // The volume at start, if one is there, kept; a length beyond the disk
    // is cut to it. A place that two entries name holds one volume. A
    // place whose volume cannot be read keeps its slot where its boot
    // sector holds a BPB, or the table's type says FAT (fat_type).
    // A PC-98 place is the table's whole (past_end): a dump cut short
    // holds its volume up to the cut, and what lies past it is a hole.
    void take(std::uint64_t start, std::uint64_t length, bool fat_type = false, bool past_end = false) {
        if (start >= size_) {
            keep(Fault::partition_past_disk);
            return;
        }
        if (!starts_.insert(start).second) {
            return;
        }
        // The boot sector, read once: for the volume and for the look at
        // what it holds.
        Failure why(Fault::no_volume_there);
        std::array<char, kBootBytes> boot{};
        const bool read = disk_.read_at(start, boot);
        const std::uint64_t room = past_end ? length : std::min(length, size_ - start);
        if (auto volume = read ? FatVolume::open(disk_, start, room, boot, why) : nullptr) {
            volumes_.push_back({std::move(volume), {}});
            return;
        }
        keep(why);
        if (fat_type || !read || FatVolume::plausible_bpb(boot)) {
            volumes_.push_back({nullptr, why});
        }
    }

    // Sector 0 as a floppy's boot sector, read once for the MBR too.
    // Without a BPB, a PC-98 floppy format of the disk's size whose FAT
    // starts with its FAT ID, as DOS knew such a disk.
    bool floppy(std::span<const char> first) {
        return open_floppy(disk_, first,
                           [this](const Pc98Floppy& format) { return size_ == floppy_bytes(format) ? &disk_ : nullptr; });
    }

    // A floppy of sectors found by address: its boot sector is sector 1 of
    // track 0, of the size that is the volume's (the first in the track's
    // order whose volume opens, where the track holds sector 1 in more
    // than one size); its geometry the BPB's where the first cylinder
    // agrees (a track of it holds the last sector the BPB names), else the
    // readable sectors the first track holds, on 2 heads, as PC-98 DOS
    // knew a floppy by the IDs its tracks hold. Without a BPB, the PC-98
    // floppy format of that sector size whose FAT starts with its FAT ID,
    // of the most sectors the first track holds readable.
    bool addressed(SectorMap& map) {
        Failure first;
        for (const std::uint32_t size : map.sizes_of(0, 1)) {
            if (addressed(map, size)) {
                return true;
            }
            if (!first.failed()) {
                first = floppy_why_;
            }
        }
        floppy_why_ = first.failed() ? first : Failure(Fault::no_volume_there);
        return false;
    }
    bool addressed(SectorMap& map, std::uint32_t size) {
        std::vector<char> boot(size);
        if (size < 128 || !map.read({0, 1, size}, 0, boot)) {
            floppy_why_ = Fault::no_volume_there;
            return false;
        }
        const std::uint32_t run = map.run(0, size);
        Geometry geometry{0, 2, run, size};
        const Geometry named = FatVolume::bpb_geometry(boot);
        const auto on_first_cylinder = [&map, size](std::uint32_t number) {
            return map.damage({0, number, size}) != Fault::sector_missing ||
                   map.damage({1, number, size}) != Fault::sector_missing;
        };
        if (named.sector_size == size && named.sectors >= 1 && named.sectors <= 255 && named.heads >= 1 &&
            named.heads <= 2 && on_first_cylinder(named.sectors)) {
            geometry.sectors = named.sectors;
            geometry.heads = named.heads;
        }
        return open_floppy(map.laid_out(geometry), boot, [&](const Pc98Floppy& format) {
            return format.bpb.sector_size == size && format.sectors <= run ? &map.laid_out({0, 2, format.sectors, size})
                                                                            : nullptr;
        });
    }

    void mbr(std::span<const char> first) {
        std::vector<std::uint64_t> extended;
        for (std::size_t i = 0; i < 4; ++i) {
            const char* entry = first.data() + kMbrEntries + kMbrEntrySize * i;
            const auto type = static_cast<unsigned char>(entry[kMbrType]);
            const std::uint64_t start = std::uint64_t{le32(entry + kMbrFirstSector)} * kMbrSectorSize;
            if (is_fat_type(type)) {
                take(start, std::uint64_t{le32(entry + kMbrSectors)} * kMbrSectorSize, true);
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
                         std::uint64_t{le32(logical + kMbrSectors)} * kMbrSectorSize, true);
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
            take(place.start, place.length, false, true);
        }
    }

    // A raw disk's PC-98 table, read under the geometry the disk gives
    // away. Its first place is a cylinder: under P sectors a cylinder it
    // lies at C * P, so each P a place can have (up to 255 heads of 255
    // sectors, within the disk) is looked at for a boot sector whose volume
    // opens and whose FAT starts with its media descriptor. Each such P is
    // weighed by what the volumes under it say of themselves (their BPB's
    // heads and sectors, or hidden sectors, that make P), then by how many
    // of the table's places hold volumes, whose sizes fill the places; a
    // tie that disagrees on the places is broken by the container's own
    // geometry, else said with both readings.
    //
    // The geometries named without a search (the container's, those PC-98
    // disks had) are weighed first: where one reads every place of the
    // table as a volume that fills it and whose BPB agrees, no reading can
    // rank above it, and the disk is read in a handful of reads. Only
    // where none does is every cylinder size looked at.
    void pc98_raw(const std::optional<Geometry>& hint) {
        std::vector<Table> tables;
        for (const std::uint32_t sector_size : {256U, 512U}) {
            Table table{sector_size, {}};
            if (disk_.read_at(sector_size, table.entries) && plausible_pc98_table(table.entries)) {
                tables.push_back(table);
            }
        }
        if (tables.empty()) {
            return;
        }
        std::vector<Fit> fits;
        for (const Table& table : tables) {
            const std::vector<std::uint64_t> named = named_sizes(table.sector_size, hint);
            std::transform(named.begin(), named.end(), std::back_inserter(fits), [&](std::uint64_t per_cylinder) {
                return fit_of(table.entries, table.sector_size, per_cylinder, hint);
            });
        }
        std::erase_if(fits, [](const Fit& f) { return !f.complete(); });
        if (fits.empty()) {
            for (const Table& table : tables) {
                const std::uint32_t sector_size = table.sector_size;
                const std::vector<std::uint64_t> sizes = cylinder_sizes(table.entries, sector_size);
                if (sizes.size() > kMostCylinderSizes) {
                    raw_why_ = Fault::pc98_geometries_disagree;
                    std::transform(sizes.begin(), sizes.end(), std::back_inserter(raw_why_.shapes),
                                   [sector_size](std::uint64_t per_cylinder) {
                                       return shape_of(factored(per_cylinder, sector_size));
                                   });
                    return;
                }
                std::transform(sizes.begin(), sizes.end(), std::back_inserter(fits), [&](std::uint64_t per_cylinder) {
                    return fit_of(table.entries, sector_size, per_cylinder, hint);
                });
            }
        }
        if (fits.empty()) {
            raw_why_ = Fault::pc98_fits_no_geometry;
            return;
        }
        const auto best = std::max_element(fits.begin(), fits.end(),
                                           [](const Fit& a, const Fit& b) { return a.rank() < b.rank(); })
                              ->rank();
        std::erase_if(fits, [&best](const Fit& f) { return f.rank() != best; });
        // One reading a set of places, by the geometry its volume's BPB
        // names where one does (its own sector size), else by one PC-98
        // disks had where one reads it so.
        std::vector<Fit> readings;
        for (Fit& fit : fits) {
            const auto same = std::find_if(readings.begin(), readings.end(),
                                           [&fit](const Fit& r) { return r.starts == fit.starts; });
            if (same == readings.end()) {
                readings.push_back(std::move(fit));
            } else if (std::tuple(fit.named, fit.listed) > std::tuple(same->named, same->listed)) {
                *same = std::move(fit);
            }
        }
        // Readings that still disagree are said, both of them: only the
        // container's own geometry (a VHD's CHS) breaks the tie.
        if (readings.size() > 1 && std::count_if(readings.begin(), readings.end(), [](const Fit& f) { return f.hinted; }) == 1) {
            std::erase_if(readings, [](const Fit& f) { return !f.hinted; });
        }
        if (readings.size() > 1) {
            raw_why_ = Fault::pc98_geometries_disagree;
            std::transform(readings.begin(), readings.end(), std::back_inserter(raw_why_.shapes),
                           [](const Fit& fit) { return shape_of(fit.geometry); });
            return;
        }
        pc98(readings.front().geometry);
    }
    // The slots, or none where no place holds a volume: the reason then
    // speaks for the disk.
    std::vector<VolumeSlot> volumes() {
        return any() ? std::move(volumes_) : std::vector<VolumeSlot>();
    }
    bool any() const {
        return std::any_of(volumes_.begin(), volumes_.end(), [](const VolumeSlot& slot) { return slot.volume != nullptr; });
    }
    // The first partition's reason; else the first sector's as a boot
    // sector, where the disk has no table or that sector holds a BPB (a
    // volume's boot sector ends in the same 0x55 0xAA as an MBR).
    const Failure& reason(bool table) const {
        if (raw_why_.failed()) {
            return raw_why_;
        }
        if (why_.failed() || (table && floppy_why_.is(Fault::no_bpb))) {
            return why_;
        }
        return floppy_why_;
    }

private:
    // The floppy's volume at the start of disk, by its boot sector; without
    // a BPB, by a PC-98 floppy format whose FAT starts with its FAT ID, on
    // the disk on(format) gives (none: not this disk's format).
    template <typename On>
    bool open_floppy(RandomAccess& disk, std::span<const char> boot, On on) {
        Failure why;
        if (auto volume = FatVolume::open(disk, 0, disk.size(), boot, why)) {
            volumes_.push_back({std::move(volume), {}});
            return true;
        }
        floppy_why_ = why;
        if (!why.is(Fault::no_bpb)) {
            return false;
        }
        for (const Pc98Floppy& format : kPc98Floppies) {
            RandomAccess* laid = on(format);
            if (laid == nullptr || !fat_id_at(*laid, format)) {
                continue;
            }
            if (auto volume = FatVolume::open_with(*laid, 0, laid->size(), format.bpb, why)) {
                volumes_.push_back({std::move(volume), {}});
                return true;
            }
        }
        return false;
    }

    struct Fit {
        Geometry geometry;
        std::vector<std::uint64_t> starts;  // of the places that hold volumes
        bool agrees = false;                // a volume's own BPB makes its geometry
        bool within = true;                 // every place that holds one ends within the disk
        bool listed = false;                // one PC-98 disks had, or the container's hint
        bool hinted = false;                // the container's hint
        bool named = false;                 // the first volume's BPB names the geometry
        std::size_t fills = 0;              // the places whose volumes fill them
        std::size_t places = 0;             // of the table, under the geometry

        std::tuple<bool, bool, std::size_t, std::size_t> rank() const {
            return {agrees, within, fills, starts.size()};
        }
        // The most a reading can rank: every place a volume that fills it.
        bool complete() const { return agrees && within && fills == places && starts.size() == places && places > 0; }
    };
    // A raw disk's second sector read as a table of sector_size sectors.
    struct Table {
        std::uint32_t sector_size;
        std::array<char, kPc98Entries * kPc98EntrySize> entries;
    };

    // The cylinder sizes, in sectors, named before any is searched for: the
    // container's, then each PC-98 disks had of the sector size; once each.
    static std::vector<std::uint64_t> named_sizes(std::uint32_t sector_size, const std::optional<Geometry>& hint) {
        std::vector<std::uint64_t> sizes;
        const auto add = [&sizes](std::uint64_t per_cylinder) {
            if (per_cylinder > 0 && std::find(sizes.begin(), sizes.end(), per_cylinder) == sizes.end()) {
                sizes.push_back(per_cylinder);
            }
        };
        if (hint && hint->sector_size == sector_size) {
            add(std::uint64_t{hint->heads} * hint->sectors);
        }
        for (const Pc98Geometry& row : kPc98Geometries) {
            if (row.sector_size == sector_size) {
                add(std::uint64_t{row.heads} * row.sectors);
            }
        }
        return sizes;
    }

    // The cylinder sizes, in sectors, under which the table's first place
    // starts with a boot sector whose volume is there: each looked at once,
    // in a read of a sector (or, for a small stride, of many at a time).
    std::vector<std::uint64_t> cylinder_sizes(std::span<const char> table, std::uint32_t sector_size) {
        std::vector<std::uint64_t> found;
        const std::optional<std::uint32_t> first = first_cylinder(table);
        if (!first) {
            return found;
        }
        const std::uint64_t stride = std::uint64_t{*first} * sector_size;
        const std::uint64_t most = std::min<std::uint64_t>(kMostPerCylinder, size_ / stride);
        std::vector<char> chunk;
        std::uint64_t chunk_at = 0;
        for (std::uint64_t per_cylinder = 1; per_cylinder <= most; ++per_cylinder) {
            const std::uint64_t at = per_cylinder * stride;
            if (at + kBootBytes > size_) {
                break;
            }
            if (chunk.empty() || at < chunk_at || at + kBootBytes > chunk_at + chunk.size()) {
                chunk_at = at;
                chunk.resize(static_cast<std::size_t>(
                    std::min<std::uint64_t>(size_ - at, stride <= kChunk / 64 ? kChunk : kBootBytes)));
                if (!disk_.read_at(at, chunk)) {
                    chunk.clear();
                    continue;
                }
            }
            const std::span<const char> boot(chunk.data() + (at - chunk_at), kBootBytes);
            if (!FatVolume::plausible_bpb(boot)) {
                continue;
            }
            // The volume may run past the disk's end, as a dump cut short
            // holds it; one that ends within ranks first (fit_of).
            Failure why;
            const auto volume = FatVolume::open(disk_, at, std::numeric_limits<std::uint64_t>::max() - at, boot, why);
            if (volume && volume->fat_marked()) {
                found.push_back(per_cylinder);
                if (found.size() > kMostCylinderSizes) {
                    break;  // no real disk: said as readings that disagree
                }
            }
        }
        return found;
    }

    // The table read under per_cylinder sectors a cylinder: the places that
    // hold volumes, and whether one's own BPB (its heads and sectors, or its
    // hidden sectors) makes that geometry.
    Fit fit_of(std::span<const char> table, std::uint32_t sector_size, std::uint64_t per_cylinder,
               const std::optional<Geometry>& hint) {
        Fit fit;
        fit.geometry = factored(per_cylinder, sector_size);
        if (hint && hint->sector_size == sector_size && std::uint64_t{hint->heads} * hint->sectors == per_cylinder) {
            fit.geometry = *hint;
            fit.geometry.cylinders = 0;
            fit.listed = true;
            fit.hinted = true;
        }
        fit.listed = fit.listed || std::any_of(kPc98Geometries.begin(), kPc98Geometries.end(), [&](const Pc98Geometry& row) {
            return row.sector_size == sector_size && std::uint64_t{row.heads} * row.sectors == per_cylinder;
        });
        const std::vector<Place> places = pc98_places(table, fit.geometry, size_);
        fit.places = places.size();
        for (const Place& place : places) {
            if (place.start >= size_) {
                continue;
            }
            Failure why;
            auto volume = FatVolume::open(disk_, place.start, place.length, why);
            if (!volume || !volume->fat_marked() || !hidden_sectors_agree(*volume, place.start, sector_size)) {
                continue;
            }
            const std::uint64_t claimed =
                std::uint64_t{volume->heads()} * volume->sectors_per_track() * volume->bytes_per_sector();
            if (claimed == per_cylinder * sector_size || (volume->hidden_sectors() != 0)) {
                fit.agrees = true;
            }
            if (fit.starts.empty() && claimed == per_cylinder * sector_size && volume->heads() <= 255 &&
                volume->bytes_per_sector() == sector_size) {
                fit.geometry.heads = volume->heads();
                fit.geometry.sectors = volume->sectors_per_track();
                fit.named = true;
            }
            fit.starts.push_back(place.start);
            // FORMAT makes a volume as large as its partition, to within a
            // track: a volume left from an older table does not fill the
            // place a wrong geometry reads there.
            const std::uint64_t bytes = volume->bytes();
            if (bytes <= place.length && place.length - bytes < std::uint64_t{fit.geometry.sectors} * sector_size) {
                ++fit.fills;
            }
            // A partition of a real disk ends on it: a geometry under which
            // the table's end for it lies past the disk's end reads the
            // table wrong, where another reads it within.
            fit.within = fit.within && !place.cut;
        }
        return fit;
    }

    RandomAccess& disk_;
    std::uint64_t size_;
    std::vector<VolumeSlot> volumes_;
    std::set<std::uint64_t> starts_;  // the places looked at for a volume
    Failure why_;
    Failure floppy_why_;
    Failure raw_why_;  // a raw disk's PC-98 table that fits no geometry, or several

    // The first reason of a place whose boot sector has a BPB: the one a
    // user of this image wants to hear. A place without one says nothing.
    void keep(const Failure& why) {
        if (!why_.failed() && !why.is(Fault::no_volume_there)) {
            why_ = why;
        }
    }
};

}  // namespace

std::vector<VolumeSlot> open_volumes(DiskImage& disk, Failure& why) {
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
        finder.pc98_raw(disk.hint());
    }
    why = finder.reason(mbr);
    return finder.volumes();
}

}  // namespace bindlist
