// Disks made in memory, byte by byte, for the image tests: a small FAT12
// floppy with a folder and an environment file, spoilt as a test needs;
// the same as a D88 disk; a disk of an MBR and volumes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "image_writer.hpp"
#include "test_support.hpp"

namespace bindlist::test::disks {

using test::put16;
using test::put32;

constexpr std::size_t kSector = 512;
constexpr std::size_t kRootSector = 3;  // after the boot sector and two one-sector FATs
constexpr std::size_t kSectors = 64;    // some 60 clusters of one sector

// A FAT12 volume of 64 sectors, every cluster one sector, 16 root entries.
struct Floppy {
    std::size_t sector = kSector;
    std::string bytes;

    explicit Floppy(std::size_t sector_size = kSector) : sector(sector_size), bytes(kSectors * sector_size, '\0') {
        bytes[0] = '\xEB';
        put16(bytes, 11, static_cast<unsigned>(sector));
        bytes[13] = 1;
        put16(bytes, 14, 1);
        bytes[16] = 2;
        put16(bytes, 17, 16);
        put16(bytes, 19, kSectors);
        bytes[21] = '\xF0';
        put16(bytes, 22, 1);
        set_fat(0, 0xFF0);
        set_fat(1, 0xFFF);
    }
    void set_fat(unsigned cluster, unsigned value) {
        for (std::size_t fat = 1; fat <= 2; ++fat) {
            const std::size_t at = fat * sector + cluster * 3 / 2;
            unsigned pair = static_cast<unsigned char>(bytes[at]) |
                            static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8U;
            pair = (cluster & 1) != 0 ? (pair & 0x000F) | value << 4 : (pair & 0xF000) | value;
            put16(bytes, at, pair);
        }
    }
    // An entry of 8.3 name (11 bytes, padded) in the folder at sector folder.
    void entry(std::size_t folder, std::size_t index, std::string_view name11, unsigned char attributes,
               unsigned cluster, std::size_t size) {
        const std::size_t at = folder * sector + 32 * index;
        std::memcpy(bytes.data() + at, name11.data(), 11);
        bytes[at + 11] = static_cast<char>(attributes);
        put16(bytes, at + 22, 0x4845);  // 09:02:10
        put16(bytes, at + 24, 0x1C67);  // 1994-03-07
        put16(bytes, at + 26, cluster);
        put16(bytes, at + 28, static_cast<unsigned>(size & 0xFFFF));
        put16(bytes, at + 30, static_cast<unsigned>(size >> 16));
    }
    std::size_t sector_of(unsigned cluster) const { return kRootSector + (16 * 32 + sector - 1) / sector + cluster - 2; }
    // A file of these bytes from cluster on, its chain written.
    void file(unsigned cluster, std::string_view data) {
        const std::size_t clusters = (data.size() + sector - 1) / sector;
        std::memcpy(bytes.data() + sector_of(cluster) * sector, data.data(), data.size());
        for (std::size_t i = 0; i < clusters; ++i) {
            set_fat(cluster + static_cast<unsigned>(i), i + 1 == clusters ? 0xFFF : cluster + static_cast<unsigned>(i) + 1);
        }
    }
};

inline std::string sample() {
    return test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF");
}

// \ATOK\KEYS.UCF (from cluster 3), the folder ATOK at cluster 2, a volume
// label and a deleted file in the root.
inline Floppy good_floppy(std::size_t sector_size = kSector) {
    Floppy floppy(sector_size);
    floppy.entry(kRootSector, 0, "BINDTEST   ", 0x08, 0, 0);
    floppy.entry(kRootSector, 1, "\xE5OST    UCF", 0x20, 3, 1407);
    floppy.entry(kRootSector, 2, "ATOK       ", 0x10, 2, 0);
    floppy.set_fat(2, 0xFFF);
    floppy.entry(floppy.sector_of(2), 0, ".          ", 0x10, 2, 0);
    floppy.entry(floppy.sector_of(2), 1, "..         ", 0x10, 0, 0);
    floppy.entry(floppy.sector_of(2), 2, "KEYS    UCF", 0x20, 3, sample().size());
    floppy.file(3, sample());
    return floppy;
}

// The volume as a D88 disk: a 0x2B0-byte header (the disk's size at 0x1C,
// each track's start from 0x20 on), then eight 512-byte sectors a track,
// each after its 16 bytes (C, H, R, N, the track's count at 4, the data's
// size at 14). track_start(T) is where track T's first sector header lies.
constexpr std::size_t kD88Header = 0x2B0;
constexpr std::size_t kD88PerTrack = 8;
inline std::size_t track_start(std::size_t track) {
    return kD88Header + track * kD88PerTrack * (16 + kSector);
}
using D88Tracks = test::Tracks;

// The volume's tracks, eight 512-byte sectors each, in order.
inline D88Tracks tracks_of(const std::string& volume) {
    D88Tracks tracks;
    for (std::size_t track = 0; track * kD88PerTrack * kSector < volume.size(); ++track) {
        tracks.emplace_back();
        for (std::size_t sector = 0; sector < kD88PerTrack; ++sector) {
            tracks.back().push_back({static_cast<std::uint32_t>(sector + 1), 2,
                                     volume.substr((track * kD88PerTrack + sector) * kSector, kSector)});
        }
    }
    return tracks;
}

inline std::string d88_of(const D88Tracks& tracks) {
    return test::d88(2, tracks);
}

inline std::string d88_of(const std::string& volume) {
    return d88_of(tracks_of(volume));
}

// The floppy with \ATOK\KEYS.UCF's data on track 4 (clusters 30 to 32).
inline std::string floppy_with_keys_on_track_4() {
    Floppy f = good_floppy();
    f.file(30, sample());
    f.entry(f.sector_of(2), 2, "KEYS    UCF", 0x20, 30, sample().size());
    return f.bytes;
}

// An MBR partition entry: its type, first sector and sectors.
inline void mbr_entry(std::string& sector, std::size_t index, unsigned type, unsigned first, unsigned count) {
    const std::size_t at = 446 + 16 * index;
    sector[at + 4] = static_cast<char>(type);
    put16(sector, at + 8, first);
    put16(sector, at + 12, count);
    sector[510] = '\x55';
    sector[511] = '\xAA';
}

// A disk of an MBR and these volumes, one after another.
inline std::string disk_of(const std::vector<std::string>& volumes) {
    std::string disk(512, '\0');
    unsigned first = 1;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        mbr_entry(disk, i, 0x01, first, static_cast<unsigned>(volumes[i].size() / 512));
        first += static_cast<unsigned>(volumes[i].size() / 512);
    }
    for (const std::string& volume : volumes) {
        disk += volume;
    }
    return disk;
}


}  // namespace bindlist::test::disks
