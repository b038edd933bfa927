// Wraps a FAT volume, as mkfs.fat and mtools made it, the way the PC-98's
// emulators and DOS/V machines keep disks: behind a partition table, in a
// container. The test of images (image_test.sh) lists files through each.
//
// usage: image_maker CONTAINER TABLE VOLUME OUT
//        image_maker folder COUNT FILE OUT
//        image_maker crosslinked FOLDERS TAIL OUT
//        image_maker tree FANOUT LEVELS OUT
//        image_maker d88disks BYTES repeat|distinct OUT
//        image_maker claims VOLUMES CLUSTERS OUT
//        image_maker spread FOLDERS PER FILE OUT
//   CONTAINER  raw, hdi, fdi, nhd, vhd (Virtual98's), msvhd and msvhddyn (Microsoft's
//              VHD, fixed and dynamic), thd, slh; the floppies' nfd0, nfd1, fdd,
//              dim, and d88 with its sets (d88x2, d88blank, d88blankfirst,
//              d88end, d88old: see main); dcp, dcu and dip (see dcp_dip),
//              whose TABLE is a DCP's format
//   TABLE      a floppy's: none, or the damage its dump has (extra, twin,
//              tail, gap, short:T:R: see held_tracks);
//              a hard disk's: pc98 (the volume from cylinder 1), mbr (from the second cylinder),
//              or pc98x2 and mbrx2: the volume twice, in two partitions;
//              or pc98g:H:S, pc98 on a disk of H heads of S sectors;
//              or pc98far: the volume from the first cylinder past 2 GiB,
//              what comes before it a hole of the file (hdi only); pc98edge
//              the same from the last cylinder before 2 GiB, so that a file
//              near the volume's start lies across it
// The second form writes a raw FAT16 volume whose folder \MANY holds COUNT
// environment files (at most 65,534, what a folder holds), F0000001.UCF on,
// all of them FILE's bytes: a walk of the largest folder DOS can make.
// The third writes a FAT32 volume whose root holds FOLDERS folders of one
// full cluster each, every chain running on into one shared tail of TAIL
// full clusters: a hostile image, which a walk must refuse at once. The
// fourth writes a FAT32 volume of empty folders, FANOUT in each, LEVELS
// deep: many distinct folders for a walk to check. The last two write
// hostile files for the bench: see d88_disks and claims. The last, a large
// image of few environment files: see spread.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive_writer.hpp"
#include "image_writer.hpp"

namespace {

using namespace bindlist::test;  // the containers' writers
constexpr std::uint64_t kTwoGib = std::uint64_t{1} << 31;

// 512-byte sectors, 4 to a cluster; 1 reserved sector, two FATs of 64
// sectors, 512 root entries; the folder from cluster 2, the file after it.
int many_files(std::uint32_t count, const Bytes& file, const char* out) {
    constexpr std::uint32_t kSector = 512;
    constexpr std::uint32_t kPerCluster = 4;
    constexpr std::uint32_t kFatSectors = 64;
    constexpr std::uint32_t kRootSectors = 32;
    constexpr std::uint32_t kFirstData = 1 + 2 * kFatSectors + kRootSectors;
    constexpr std::uint32_t kCluster = kSector * kPerCluster;
    const std::uint32_t folder_clusters = ((count + 2) * 32 + kCluster - 1) / kCluster;
    const std::uint32_t file_cluster = 2 + folder_clusters;
    const std::uint32_t clusters = std::max<std::uint32_t>(4200, file_cluster + 16);
    const std::uint32_t total = kFirstData + clusters * kPerCluster;
    if (count > 65534 || file.size() > kCluster) {
        std::cerr << "image_maker: at most 65,534 files of at most 2 KiB\n";
        return 64;
    }
    Bytes v(std::size_t{total} * kSector, 0);
    v[0] = '\xEB';
    put16(v, 11, kSector);
    v[13] = kPerCluster;
    put16(v, 14, 1);
    v[16] = 2;
    put16(v, 17, kRootSectors * kSector / 32);
    put16(v, 19, total);
    v[21] = '\xF8';
    put16(v, 22, kFatSectors);
    put16(v, 24, 32);  // sectors a track and heads, which mtools wants
    put16(v, 26, 2);
    const auto fat = [&v](std::uint32_t cluster, std::uint32_t value) {
        for (std::uint32_t copy = 0; copy < 2; ++copy) {
            put16(v, (1 + copy * kFatSectors) * kSector + cluster * 2, value);
        }
    };
    fat(0, 0xFFF8);
    fat(1, 0xFFFF);
    const auto entry = [&v](std::size_t at, const std::string& name11, char attributes, std::uint32_t cluster,
                            std::uint32_t size) {
        std::copy(name11.begin(), name11.end(), v.begin() + static_cast<std::ptrdiff_t>(at));
        v[at + 11] = attributes;
        put16(v, at + 22, 0x4845);  // 09:02:10
        put16(v, at + 24, 0x1C67);  // 1994-03-07
        put16(v, at + 26, cluster);
        put32(v, at + 28, size);
    };
    const auto cluster_at = [](std::uint32_t cluster) { return std::size_t{kFirstData + (cluster - 2) * kPerCluster} * kSector; };
    entry(std::size_t{1 + 2 * kFatSectors} * kSector, "MANY       ", 0x10, 2, 0);
    for (std::uint32_t c = 2; c < file_cluster; ++c) {
        fat(c, c + 1 == file_cluster ? 0xFFFF : c + 1);
    }
    std::size_t at = cluster_at(2);
    entry(at, ".          ", 0x10, 2, 0);
    entry(at + 32, "..         ", 0x10, 0, 0);
    for (std::uint32_t i = 1; i <= count; ++i) {
        char name[12];
        std::snprintf(name, sizeof name, "F%07uUCF", i);
        entry(at + 32 * (i + 1), name, 0x20, file_cluster, static_cast<std::uint32_t>(file.size()));
    }
    fat(file_cluster, 0xFFFF);
    std::copy(file.begin(), file.end(), v.begin() + static_cast<std::ptrdiff_t>(cluster_at(file_cluster)));
    std::ofstream written(out, std::ios::binary);
    written.write(v.data(), static_cast<std::streamsize>(v.size()));
    return written ? 0 : 1;
}

// A FAT32 volume of 512-byte sectors, a cluster each, one FAT, its root at
// cluster 2, and room for clusters clusters; its folder clusters are set
// with folder() and chained with link().
class Fat32 {
public:
    static constexpr std::uint32_t kSector = 512;
    static constexpr std::uint32_t kReserved = 32;

    explicit Fat32(std::uint32_t clusters)
        : clusters_(std::max<std::uint32_t>(clusters, 65600)),
          fat_sectors_((clusters_ + 2) * 4 / kSector + 1),
          bytes_(std::size_t{kReserved + fat_sectors_ + clusters_} * kSector, 0) {
        bytes_[0] = '\xEB';
        put16(bytes_, 11, kSector);
        bytes_[13] = 1;
        put16(bytes_, 14, kReserved);
        bytes_[16] = 1;
        bytes_[21] = '\xF8';
        put16(bytes_, 24, 32);
        put16(bytes_, 26, 2);
        put32(bytes_, 32, kReserved + fat_sectors_ + clusters_);
        put32(bytes_, 36, fat_sectors_);
        put32(bytes_, 44, 2);
        link(0, 0x0FFFFFF8);
        link(1, 0x0FFFFFFF);
    }
    void link(std::uint32_t cluster, std::uint32_t next) { put32(bytes_, kReserved * kSector + cluster * 4, next); }
    // Entry index of the folder cluster: a folder (or, at 0, a plain file).
    // A plain file of size bytes.
    void entry(std::uint32_t cluster, std::uint32_t index, const std::string& name11, bool folder, std::uint32_t to,
               std::uint32_t size = 0) {
        const std::size_t at = offset(cluster) + std::size_t{32} * index;
        std::copy(name11.begin(), name11.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
        bytes_[at + 11] = folder ? '\x10' : '\x20';
        put16(bytes_, at + 20, to >> 16);
        put16(bytes_, at + 26, to & 0xFFFF);
        put32(bytes_, at + 28, size);
    }
    // Bytes at the start of cluster on, over as many clusters as they take.
    void data(std::uint32_t cluster, const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset(cluster)));
    }
    bool write(const char* out) const {
        std::ofstream file(out, std::ios::binary);
        file.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
        return static_cast<bool>(file);
    }

private:
    std::size_t offset(std::uint32_t cluster) const {
        return std::size_t{kReserved + fat_sectors_ + cluster - 2} * kSector;
    }
    std::uint32_t clusters_;
    std::uint32_t fat_sectors_;
    Bytes bytes_;
};

// "D0000012   ": an 8.3 name of eleven bytes, unique below ten million.
std::string numbered(char first, std::uint32_t n) {
    std::string digits = std::to_string(n % 10000000);
    return first + std::string(7 - digits.size(), '0') + digits + "   ";
}

int crosslinked(std::uint32_t folders, std::uint32_t tail, const char* out) {
    constexpr std::uint32_t kPerCluster = Fat32::kSector / 32;
    const std::uint32_t root_clusters = (folders + kPerCluster - 1) / kPerCluster;
    const std::uint32_t first_folder = 2 + root_clusters;
    const std::uint32_t first_tail = first_folder + folders;
    Fat32 volume(first_tail + tail);
    for (std::uint32_t i = 0; i < root_clusters; ++i) {
        volume.link(2 + i, i + 1 == root_clusters ? 0x0FFFFFFF : 3 + i);
    }
    for (std::uint32_t i = 0; i < folders; ++i) {
        volume.entry(2 + i / kPerCluster, i % kPerCluster, numbered('D', i), true, first_folder + i);
        for (std::uint32_t k = 0; k < kPerCluster; ++k) {
            volume.entry(first_folder + i, k, numbered('F', k), false, 0);
        }
        volume.link(first_folder + i, first_tail);
    }
    for (std::uint32_t i = 0; i < tail; ++i) {
        for (std::uint32_t k = 0; k < kPerCluster; ++k) {
            volume.entry(first_tail + i, k, numbered('T', k), false, 0);
        }
        volume.link(first_tail + i, i + 1 == tail ? 0x0FFFFFFF : first_tail + i + 1);
    }
    return volume.write(out) ? 0 : 1;
}

int tree(std::uint32_t fanout, std::uint32_t levels, const char* out) {
    // Breadth first: folder n's children are the next fanout numbers.
    std::uint64_t total = 1;
    std::uint64_t level = 1;
    for (std::uint32_t i = 0; i < levels; ++i) {
        level *= fanout;
        total += level;
    }
    if (fanout == 0 || fanout > 14 || total > 4000000) {
        std::cerr << "image_maker: at most 14 folders in each and 4 million in all\n";
        return 64;
    }
    Fat32 volume(static_cast<std::uint32_t>(total) + 2);
    std::uint32_t next = 3;  // cluster 2 is the root
    const std::uint64_t inner = total - level;  // the folders that have children
    for (std::uint32_t folder = 2; folder < 2 + inner; ++folder) {
        for (std::uint32_t k = 0; k < fanout; ++k) {
            volume.entry(folder, k, numbered('D', k), true, next);
            volume.link(next, 0x0FFFFFFF);
            ++next;
        }
        volume.link(folder, 0x0FFFFFFF);
    }
    return volume.write(out) ? 0 : 1;
}

// FOLDERS folders in the root, each of PER entries: an environment file
// of FILE's bytes (all of them on one chain) and empty files. A large
// image of few environment files, for the page's bench.
int spread(std::uint32_t folders, std::uint32_t per, const Bytes& file, const char* out) {
    constexpr std::uint32_t kPerCluster = Fat32::kSector / 32;
    const std::uint32_t root_clusters = (folders + kPerCluster - 1) / kPerCluster;
    const std::uint32_t folder_clusters = (per + kPerCluster - 1) / kPerCluster;
    const std::uint32_t file_start = 2 + root_clusters + folders * folder_clusters;
    const auto file_clusters = static_cast<std::uint32_t>((file.size() + Fat32::kSector - 1) / Fat32::kSector);
    if (folders == 0 || per == 0 || std::uint64_t{file_start} + file_clusters > 4000000) {
        std::cerr << "image_maker: at most 4 million clusters\n";
        return 64;
    }
    Fat32 volume(file_start + file_clusters);
    const auto chain = [&volume](std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            volume.link(first + i, i + 1 == count ? 0x0FFFFFFF : first + i + 1);
        }
    };
    chain(2, root_clusters);
    chain(file_start, std::max<std::uint32_t>(file_clusters, 1));
    volume.data(file_start, file);
    for (std::uint32_t f = 0; f < folders; ++f) {
        const std::uint32_t first = 2 + root_clusters + f * folder_clusters;
        volume.entry(2 + f / kPerCluster, f % kPerCluster, numbered('D', f), true, first);
        chain(first, folder_clusters);
        volume.entry(first, 0, "KEYS    UCF", false, file_start, static_cast<std::uint32_t>(file.size()));
        for (std::uint32_t k = 1; k < per; ++k) {
            volume.entry(first + k / kPerCluster, k % kPerCluster, numbered('E', k), false, 0);
        }
    }
    return volume.write(out) ? 0 : 1;
}

// D88 disks one after another, bytes of them in all, every track of 255
// sectors of 16 bytes: each disk's 164 entries name one track (repeat), or
// a track each. A hostile file, which is answered at once, in memory
// bounded by the sectors the file holds.
int d88_disks(std::uint64_t bytes, bool repeat, const char* out) {
    constexpr std::uint32_t kSectors = 255;
    const std::uint32_t tracks = repeat ? 1 : 164;
    Bytes disk(0x2B0, 0);
    disk[0x1B] = '\x20';
    for (std::uint32_t track = 0; track < tracks; ++track) {
        for (std::uint32_t i = 0; i < 164; ++i) {
            if (repeat || i == track) {
                put32(disk, 0x20 + 4 * i, static_cast<std::uint32_t>(disk.size()));
            }
        }
        for (std::uint32_t r = 1; r <= kSectors; ++r) {
            Bytes head(16 + 16, 0);  // its 16 bytes, and 16 of data
            head[2] = static_cast<char>(r);
            put16(head, 4, kSectors);
            put16(head, 14, 16);
            append(disk, head);
        }
    }
    put32(disk, 0x1C, static_cast<std::uint32_t>(disk.size()));
    std::ofstream file(out, std::ios::binary);
    for (std::uint64_t written = 0; written + disk.size() <= bytes; written += disk.size()) {
        file.write(disk.data(), static_cast<std::streamsize>(disk.size()));
    }
    return file ? 0 : 1;
}

// A disk of count FAT32 volumes in an extended partition's chain, each
// with an empty root and a BPB that claims clusters clusters: a sparse
// file of some 138 GB for 268 million, of which a few sectors a volume
// are written.
int claims(std::uint32_t count, std::uint32_t clusters, const char* out) {
    constexpr std::uint64_t kSector = 512;
    constexpr std::uint32_t kSpacing = 64;  // sectors from one link to the next
    constexpr std::uint32_t kReserved = 32;
    const std::uint32_t fat_sectors = static_cast<std::uint32_t>((std::uint64_t{clusters} + 2) * 4 / kSector + 1);
    const std::uint64_t total = std::uint64_t{kReserved} + fat_sectors + clusters;
    const std::uint64_t disk = 1 + std::uint64_t{count} * kSpacing + total;
    if (total > 0xFFFFFFFFU || disk > 0xFFFFFFFFU) {
        std::cerr << "image_maker: a volume of at most 4 G sectors\n";
        return 64;
    }
    std::ofstream file(out, std::ios::binary);
    const auto write = [&file](std::uint64_t sector, const Bytes& bytes) {
        file.seekp(static_cast<std::streamoff>(sector * kSector));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    Bytes mbr(kSector, 0);
    mbr[446 + 4] = '\x05';
    put32(mbr, 446 + 8, 1);
    put32(mbr, 446 + 12, static_cast<std::uint32_t>(disk - 1));
    mbr[510] = '\x55';
    mbr[511] = '\xAA';
    write(0, mbr);
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint64_t link = 1 + std::uint64_t{k} * kSpacing;
        Bytes ebr(kSector, 0);
        ebr[446 + 4] = '\x0C';
        put32(ebr, 446 + 8, 1);
        put32(ebr, 446 + 12, static_cast<std::uint32_t>(total));
        if (k + 1 < count) {
            ebr[462 + 4] = '\x05';
            put32(ebr, 462 + 8, (k + 1) * kSpacing);
            put32(ebr, 462 + 12, kSpacing);
        }
        ebr[510] = '\x55';
        ebr[511] = '\xAA';
        write(link, ebr);
        Bytes boot(kSector, 0);
        boot[0] = '\xEB';
        put16(boot, 11, kSector);
        boot[13] = 1;
        put16(boot, 14, kReserved);
        boot[16] = 1;
        boot[21] = '\xF8';
        put32(boot, 32, static_cast<std::uint32_t>(total));
        put32(boot, 36, fat_sectors);
        put32(boot, 44, 2);
        boot[510] = '\x55';
        boot[511] = '\xAA';
        write(link + 1, boot);
        Bytes fat(16, 0);
        put32(fat, 0, 0x0FFFFFF8);
        put32(fat, 4, 0x0FFFFFFF);
        put32(fat, 8, 0x0FFFFFFF);  // the root, one empty cluster
        write(link + 1 + kReserved, fat);
    }
    file.seekp(static_cast<std::streamoff>(disk * kSector - 1));
    file.put('\0');
    return file ? 0 : 1;
}

// DCP or DCU (the same header): the volume as a floppy of format (the
// first byte, in hex: 01 2HD, 02 2HC, 03 2HQ, 04 and 05 2DD, 08 2HD of 9
// sectors), every track held, or ":tail" the tracks after the last that
// holds data not held, or ":all" every track held by the header's flag
// and its map left empty. DIP: a 256-byte header and the volume, a 2HD
// floppy's.
int dcp_dip(const std::string& container, const std::string& table, const Bytes& volume, const char* out) {
    Bytes bytes;
    if (container == "dip") {
        bytes.assign(256, 0);
        bytes[0] = 1;
        append(bytes, volume);
    } else {
        struct Format {
            unsigned format, cylinders, sectors, size;
        };
        // 0x08 on 77 cylinders or 80: the volume's size picks.
        constexpr Format kFormats[] = {{0x01, 77, 8, 1024}, {0x02, 80, 15, 512}, {0x03, 80, 18, 512},
                                       {0x04, 80, 8, 512},  {0x05, 80, 9, 512},  {0x08, 80, 9, 1024},
                                       {0x08, 77, 9, 1024}};
        const unsigned code = static_cast<unsigned>(std::stoul(table.substr(0, 2), nullptr, 16));
        const Format* format = nullptr;
        for (const Format& f : kFormats) {
            format = f.format == code && volume.size() == std::size_t{f.cylinders} * 2 * f.sectors * f.size ? &f : format;
        }
        const std::string how = table.size() > 2 ? table.substr(3) : "";
        if (format == nullptr || volume.size() != std::size_t{format->cylinders} * 2 * format->sectors * format->size) {
            std::cerr << "image_maker: no DCP format " << table << " of " << volume.size() << " bytes\n";
            return 64;
        }
        const std::size_t track_bytes = std::size_t{format->sectors} * format->size;
        const std::uint32_t tracks = format->cylinders * 2;
        std::uint32_t held = tracks;
        while (how == "tail" && held > 1 &&
               std::all_of(volume.begin() + static_cast<std::ptrdiff_t>((held - 1) * track_bytes),
                           volume.begin() + static_cast<std::ptrdiff_t>(held * track_bytes), [](char c) { return c == 0; })) {
            --held;
        }
        bytes.assign(0xA2, 0);
        bytes[0] = static_cast<char>(code);
        for (std::uint32_t track = 0; track < held && how != "all"; ++track) {
            bytes[1 + track] = 1;
        }
        bytes[0xA1] = how == "all" ? 1 : 0;
        bytes.insert(bytes.end(), volume.begin(), volume.begin() + static_cast<std::ptrdiff_t>(held * track_bytes));
    }
    std::ofstream file(out, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file ? 0 : 1;
}

// A floppy's disk, track by track (cylinder * heads + head).
struct Layout {
    const Bytes& disk;
    std::uint32_t heads;
    std::uint32_t sectors;
    std::uint32_t sector_size;
    std::uint64_t track_bytes() const { return std::uint64_t{sectors} * sector_size; }
    // Sector r (from 1) of track.
    Bytes sector(std::uint32_t track, std::uint32_t r) const {
        const auto from = disk.begin() + static_cast<std::ptrdiff_t>((std::uint64_t{track} * sectors + r - 1) * sector_size);
        return {from, from + sector_size};
    }
    char size_code() const {
        return static_cast<char>(sector_size == 256 ? 1 : sector_size == 512 ? 2 : sector_size == 1024 ? 3 : 4);
    }
    std::uint32_t tracks() const { return static_cast<std::uint32_t>(disk.size() / track_bytes()); }
};

// The floppy's tracks as a dump holds them, each track's sectors in
// reverse order (as a disk may hold them), spoilt as damage says:
//   none        every track whole
//   extra       copy-protection sectors: a 256-byte sector 0xF5 before
//               track 1's and after track 40's, one more sector of the
//               volume's size with a CRC error after track 2's
//   twin        a sector 2 of half the volume's size before track 1's
//               sector 2, and a second sector 3 of the volume's size
//               after track 2's (the first serves)
//   tail        the tracks after the last that holds data not dumped
//   gap         the last track but one that holds nothing not dumped
//   short:T:R   track T holds sectors 1 to R - 1 only
Tracks held_tracks(const Layout& layout, const std::string& damage) {
    Tracks held(layout.tracks());
    for (std::uint32_t track = 0; track < layout.tracks(); ++track) {
        for (std::uint32_t r = layout.sectors; r >= 1; --r) {
            held[track].push_back({r, layout.size_code(), layout.sector(track, r)});
        }
    }
    const auto blank = [&layout](std::uint32_t track) {
        const auto from = layout.disk.begin() + static_cast<std::ptrdiff_t>(track * layout.track_bytes());
        return std::all_of(from, from + static_cast<std::ptrdiff_t>(layout.track_bytes()), [](char c) { return c == 0; });
    };
    const auto at = [&held](std::uint32_t track) -> std::vector<Held>& { return held.at(track); };
    if (damage == "extra") {
        const Held protection{0xF5, 1, Bytes(256, '\xF5')};
        at(1).insert(at(1).begin(), protection);
        if (held.size() > 40) {
            at(40).push_back(protection);
        }
        at(2).push_back({layout.sectors + 1, layout.size_code(), Bytes(layout.sector_size, '\x4E'), 0, true});
    } else if (damage == "twin") {
        auto& one = at(1);
        const auto two = std::find_if(one.begin(), one.end(), [](const Held& h) { return h.r == 2; });
        one.insert(two, {2, static_cast<char>(layout.size_code() - 1), Bytes(layout.sector_size / 2, '\xE5')});
        at(2).push_back({3, layout.size_code(), Bytes(layout.sector_size, '\xE5')});
    } else if (damage == "tail") {
        for (std::uint32_t track = layout.tracks(); track > 1 && blank(track - 1); --track) {
            at(track - 1).clear();
        }
    } else if (damage == "gap") {
        for (std::uint32_t track = layout.tracks() >= 2 ? layout.tracks() - 2 : 0; track > 0; --track) {
            if (blank(track)) {
                at(track).clear();
                break;
            }
        }
    } else if (damage.rfind("short:", 0) == 0) {
        const std::size_t colon = damage.find(':', 6);
        const auto track = static_cast<std::uint32_t>(std::stoul(damage.substr(6, colon - 6)));
        const auto from = static_cast<std::uint32_t>(std::stoul(damage.substr(colon + 1)));
        auto& sectors = at(track);
        sectors.erase(std::remove_if(sectors.begin(), sectors.end(), [from](const Held& h) { return h.r >= from; }),
                      sectors.end());
    } else if (damage != "none") {
        throw std::invalid_argument("no damage " + damage);
    }
    return held;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != (argc > 1 && std::string(argv[1]) == "spread" ? 6 : 5)) {
        std::cerr << "usage: image_maker CONTAINER TABLE VOLUME OUT\n       image_maker folder COUNT FILE OUT\n"
                     "       image_maker crosslinked FOLDERS TAIL OUT\n       image_maker tree FANOUT LEVELS OUT\n"
                     "       image_maker spread FOLDERS PER FILE OUT\n"
                     "       image_maker d88disks BYTES repeat|distinct OUT\n       image_maker claims VOLUMES CLUSTERS OUT\n"
                     "       image_maker zipclaims BYTES MEMBER OUT\n";
        return 64;
    }
    if (std::string(argv[1]) == "crosslinked") {
        return crosslinked(static_cast<std::uint32_t>(std::stoul(argv[2])), static_cast<std::uint32_t>(std::stoul(argv[3])),
                           argv[4]);
    }
    if (std::string(argv[1]) == "d88disks") {
        return d88_disks(std::stoull(argv[2]), std::string(argv[3]) == "repeat", argv[4]);
    }
    if (std::string(argv[1]) == "claims") {
        return claims(static_cast<std::uint32_t>(std::stoul(argv[2])), static_cast<std::uint32_t>(std::stoul(argv[3])),
                      argv[4]);
    }
    if (std::string(argv[1]) == "zipclaims") {
        // A ZIP64 whose one member says it unpacks to BYTES: a bomb's
        // directory, its member's packed bytes a few of deflate.
        std::ofstream out(argv[4], std::ios::binary);
        out << bindlist::test::zip({{argv[3], "", 8, false, 0x1C67, 0x48AF, false, bindlist::test::deflate_zeros(1000), 0,
                                     std::stoull(argv[2])}},
                                   true);
        return out ? 0 : 1;
    }
    if (std::string(argv[1]) == "tree") {
        return tree(static_cast<std::uint32_t>(std::stoul(argv[2])), static_cast<std::uint32_t>(std::stoul(argv[3])), argv[4]);
    }
    if (std::string(argv[1]) == "spread") {
        std::ifstream in(argv[4], std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return spread(static_cast<std::uint32_t>(std::stoul(argv[2])), static_cast<std::uint32_t>(std::stoul(argv[3])),
                      file, argv[5]);
    }
    if (std::string(argv[1]) == "folder") {
        std::ifstream in(argv[3], std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return many_files(static_cast<std::uint32_t>(std::stoul(argv[2])), file, argv[4]);
    }
    const std::string container = argv[1];
    const std::string table = argv[2];
    std::ifstream in(argv[3], std::ios::binary);
    Bytes volume((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (volume.size() < 512) {
        std::cerr << "image_maker: no volume in " << argv[3] << "\n";
        return 1;
    }
    if (container == "dcp" || container == "dcu" || container == "dip") {
        return dcp_dip(container, table, volume, argv[4]);
    }
    // The volume's own sector size is the disk's; a hard disk's geometry.
    // A volume whose BPB is cleared (an old floppy's) is a 2HD one, of
    // 1,024-byte sectors.
    std::uint32_t volume_sector =
        static_cast<unsigned char>(volume[11]) | std::uint32_t{static_cast<unsigned char>(volume[12])} << 8U;
    if (volume_sector == 0) {
        volume_sector = 1024;
    }
    // A SASI disk's sectors are 256 bytes, whatever its volume's; an IDE
    // disk of 2 GiB has 16 heads of 63 sectors.
    // A floppy's table names the damage its dump has (held_tracks).
    const bool floppy = table == "none" || table == "extra" || table == "twin" || table == "tail" || table == "gap" ||
                        table.rfind("short:", 0) == 0;
    const bool sasi = table == "pc98sasi";
    const bool ide = table == "pc98ide";
    // pc98g:H:S, a PC-98 table on a disk of H heads of S sectors (of the
    // volume's size): a geometry no list of PC-98 disks need hold.
    const bool any_geometry = table.rfind("pc98g:", 0) == 0;
    const std::uint32_t sector_size = sasi ? 256 : volume_sector;
    std::uint32_t heads = floppy ? 2 : ide ? 16 : 8;
    std::uint32_t sectors = floppy ? static_cast<std::uint32_t>(8 * 1024 / sector_size) : sasi ? 33 : ide ? 63 : 32;
    if (any_geometry) {
        const std::size_t colon = table.find(':', 6);
        heads = static_cast<std::uint32_t>(std::stoul(table.substr(6, colon - 6)));
        sectors = static_cast<std::uint32_t>(std::stoul(table.substr(colon + 1)));
    }
    const std::uint64_t cylinder = std::uint64_t{heads} * sectors * sector_size;

    if (table == "pc98far" || table == "pc98edge") {
        // Only the header, the table and the volume are written.
        const std::uint64_t first = table == "pc98far" ? (kTwoGib + cylinder - 1) / cylinder : kTwoGib / cylinder - 1;
        const std::uint64_t volume_cylinders = (volume.size() + cylinder - 1) / cylinder;
        const auto cylinders = static_cast<std::uint32_t>(first + volume_cylinders);
        Bytes head(4096 + std::size_t{sector_size} * 2, 0);
        put32(head, 8, 4096);
        put32(head, 12, static_cast<std::uint32_t>(cylinders * cylinder));
        put32(head, 16, sector_size);
        put32(head, 20, sectors);
        put32(head, 24, heads);
        put32(head, 28, cylinders);
        head[4096 + 510] = '\x55';
        head[4096 + 511] = '\xAA';
        const std::size_t entry = 4096 + std::size_t{sector_size};
        head[entry] = '\xA0';
        head[entry + 1] = '\xA1';
        put16(head, entry + 10, static_cast<std::uint32_t>(first));
        put16(head, entry + 14, cylinders - 1);
        std::ofstream file(argv[4], std::ios::binary);
        file.write(head.data(), static_cast<std::streamsize>(head.size()));
        file.seekp(static_cast<std::streamoff>(4096 + first * cylinder));
        volume.resize(volume_cylinders * cylinder, 0);
        file.write(volume.data(), static_cast<std::streamsize>(volume.size()));
        return file ? 0 : 1;
    }
    Bytes disk;
    const std::uint64_t copies = table == "pc98x2" || table == "mbrx2" ? 2 : 1;
    const std::uint64_t volume_cylinders = (volume.size() + cylinder - 1) / cylinder;
    if (table == "pc98" || table == "pc98x2" || sasi || ide || any_geometry) {
        // IPL and table in cylinder 0; each volume on whole cylinders after it.
        disk.assign(cylinder, 0);
        disk[sector_size - 2] = '\x55';
        disk[sector_size - 1] = '\xAA';
        for (std::uint64_t copy = 0; copy < copies; ++copy) {
            const std::size_t entry = sector_size + 32 * copy;
            const auto first = static_cast<std::uint32_t>(1 + copy * volume_cylinders);
            disk[entry] = '\xA0';      // bootable, a hard disk's
            disk[entry + 1] = '\xA1';  // active, MS-DOS
            put16(disk, entry + 10, first);
            put16(disk, entry + 14, static_cast<std::uint32_t>(first + volume_cylinders - 1));
            std::copy_n("MS-DOS 6.20     ", 16, disk.begin() + static_cast<std::ptrdiff_t>(entry + 16));
        }
    } else if (table == "mbr" || table == "mbrx2") {
        disk.assign(cylinder, 0);
        for (std::uint64_t copy = 0; copy < copies; ++copy) {
            const std::size_t entry = 446 + 16 * copy;
            disk[entry + 4] = '\x06';
            put32(disk, entry + 8, static_cast<std::uint32_t>((cylinder + copy * volume_cylinders * cylinder) / 512));
            put32(disk, entry + 12, static_cast<std::uint32_t>(volume.size() / 512));
        }
        disk[510] = '\x55';
        disk[511] = '\xAA';
    }
    for (std::uint64_t copy = 1; copy < copies; ++copy) {
        disk.insert(disk.end(), volume.begin(), volume.end());
        disk.resize((disk.size() + cylinder - 1) / cylinder * cylinder, 0);
    }
    disk.insert(disk.end(), volume.begin(), volume.end());
    disk.resize((disk.size() + cylinder - 1) / cylinder * cylinder, 0);
    const auto cylinders = static_cast<std::uint32_t>(disk.size() / cylinder);
    const Layout layout{disk, heads, sectors, sector_size};
    const std::uint32_t tracks = cylinders * heads;
    // A floppy's tracks as its dump holds them.
    Tracks held;
    if (floppy) {
        try {
            held = held_tracks(layout, table);
        } catch (const std::exception& e) {
            std::cerr << "image_maker: " << e.what() << "\n";
            return 64;
        }
    }

    Bytes out;
    if (container == "raw") {
        out = disk;
    } else if (container == "hdi" || container == "fdi") {
        out.assign(4096, 0);
        put32(out, 4, container == "fdi" ? 0x90 : 0);
        put32(out, 8, 4096);
        put32(out, 12, static_cast<std::uint32_t>(disk.size()));
        put32(out, 16, sector_size);
        put32(out, 20, sectors);
        put32(out, 24, heads);
        put32(out, 28, cylinders);
        out.insert(out.end(), disk.begin(), disk.end());
    } else if (container == "msvhd" || container == "msvhddyn") {
        out = vhd(disk, heads, sectors, container == "msvhddyn");
    } else if (container == "nhd") {
        out = nhd_header(512, cylinders, heads, sectors, sector_size);
        append(out, disk);
    } else if (container == "vhd") {
        out.assign(220, 0);
        std::copy_n("VHD1.00", 8, out.begin());
        put16(out, 0x8C, static_cast<std::uint32_t>(disk.size() >> 20));
        put16(out, 0x8E, sector_size);
        out[0x90] = static_cast<char>(sectors);
        out[0x91] = static_cast<char>(heads);
        put16(out, 0x92, cylinders);
        put32(out, 0x94, static_cast<std::uint32_t>(disk.size() / sector_size));
        out.insert(out.end(), disk.begin(), disk.end());
    } else if (container.rfind("d88", 0) == 0) {
        if (tracks > 164 || (container == "d88old" && tracks > 160)) {
            std::cerr << "image_maker: a D88 disk holds 164 tracks (160 in the older header)\n";
            return 1;
        }
        // d88x2: two disks; d88blank: an unformatted disk between them;
        // d88blankfirst: one before the floppy; d88end: unused entries
        // name the disk's end; d88old: the header of 160 entries.
        const Bytes one = d88(layout.heads, held, container == "d88end", container == "d88old");
        if (container == "d88" || container == "d88end" || container == "d88old") {
            out = one;
        } else if (container == "d88x2") {
            out = one;
            append(out, one);
        } else if (container == "d88blank") {
            out = one;
            append(out, d88_blank(true));
            append(out, one);
        } else if (container == "d88blankfirst") {
            out = d88_blank(false);
            append(out, one);
        } else {
            std::cerr << "image_maker: no container " << container << "\n";
            return 64;
        }
    } else if (container == "nfd0") {
        out = nfd0(layout.heads, held);
    } else if (container == "nfd1") {
        out = nfd1(layout.heads, held);
    } else if (container == "fdd") {
        out = fdd(layout.heads, held);
    } else if (container == "dim") {
        if (sectors != 8 || sector_size != 1024 || cylinders != 77) {
            std::cerr << "image_maker: a DIM is made of a 2HD floppy of 1.25 MB\n";
            return 1;
        }
        // A DIM holds whole tracks: a track is held or not.
        out.assign(256, 0);
        for (std::uint32_t track = 0; track < tracks; ++track) {
            out[1 + track] = held[track].empty() ? '\0' : '\1';
        }
        std::copy_n("DIFC HEADER  ", 13, out.begin() + 0xAB);
        for (std::uint32_t track = 0; track < tracks; ++track) {
            if (!held[track].empty()) {
                const auto from = disk.begin() + static_cast<std::ptrdiff_t>(track * layout.track_bytes());
                out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(layout.track_bytes()));
            }
        }
    } else if (container == "thd") {
        if (!sasi) {
            std::cerr << "image_maker: a THD holds a SASI disk (table pc98sasi)\n";
            return 1;
        }
        out.assign(256, 0);
        put16(out, 0, cylinders);
        append(out, disk);
    } else if (container == "slh") {
        out.assign(512, 0);
        std::copy_n("HDIM", 4, out.begin());
        put32(out, 4, static_cast<std::uint32_t>(disk.size()));
        put32(out, 8, static_cast<std::uint32_t>(std::uint64_t{disk.size()} >> 32U));
        put32(out, 12, sector_size);
        put32(out, 16, cylinders);
        put32(out, 20, heads);
        put32(out, 24, sectors);
        append(out, disk);
    } else {
        std::cerr << "image_maker: no container " << container << "\n";
        return 64;
    }
    std::ofstream file(argv[4], std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (ide && out.size() < kTwoGib) {
        // The rest of a 2 GiB disk, a hole of the file.
        file.seekp(static_cast<std::streamoff>(kTwoGib - 1));
        file.put('\0');
    }
    return file ? 0 : 1;
}

