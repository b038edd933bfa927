// The PC-98's disks as DOS knew them: the geometries its hard disks had,
// by which a raw dump's partition table is read, and the floppy formats it
// knew by their FAT ID and size alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "image/fat_volume.hpp"

namespace bindlist {

struct Pc98Geometry {
    std::uint32_t sector_size;
    std::uint32_t heads;
    std::uint32_t sectors;  // a track
};

// SASI disks of 256-byte sectors and 33 sectors a track; IDE disks of 8
// heads and 17 sectors, and the 16 (or 15) heads of 63 sectors of larger
// ones; SCSI disks of 8 heads and 32 sectors.
inline constexpr auto kPc98Geometries = std::to_array<Pc98Geometry>({
    {256, 4, 33},
    {256, 6, 33},
    {256, 8, 33},
    {512, 8, 17},
    {512, 8, 32},
    {512, 16, 63},
    {512, 15, 63},
});

struct Pc98Floppy {
    std::string_view name;
    unsigned char fat_id;  // the first byte of its FAT, its media descriptor
    std::uint32_t cylinders;
    std::uint32_t sectors;  // a track, on each of 2 heads
    FatVolume::Bpb bpb;
};

// Each with 1 reserved sector and 2 FATs.
inline constexpr auto kPc98Floppies = std::to_array<Pc98Floppy>({
    {"2HD 1.25 MB", 0xFE, 77, 8, {1024, 1, 1, 2, 192, 1232, 0xFE, 2}},
    {"2DD 640 KB", 0xFB, 80, 8, {512, 2, 1, 2, 112, 1280, 0xFB, 2}},
    {"2HC 1.2 MB", 0xF9, 80, 15, {512, 1, 1, 2, 224, 2400, 0xF9, 7}},
    {"2DD 720 KB", 0xF9, 80, 9, {512, 2, 1, 2, 112, 1440, 0xF9, 3}},
    {"1.44 MB", 0xF0, 80, 18, {512, 1, 1, 2, 224, 2880, 0xF0, 9}},
});

constexpr std::uint64_t floppy_bytes(const Pc98Floppy& f) {
    return std::uint64_t{f.cylinders} * 2 * f.sectors * f.bpb.sector_size;
}

// Each format's fields agree with its size, its FAT counts every cluster
// (12 bits each), and no two formats have one FAT ID and one size.
constexpr bool floppies_are_sound() {
    for (std::size_t i = 0; i < kPc98Floppies.size(); ++i) {
        const Pc98Floppy& f = kPc98Floppies[i];
        const std::uint32_t root = f.bpb.root_entries * 32 / f.bpb.sector_size;
        const std::uint32_t data = f.bpb.total_sectors - f.bpb.reserved - f.bpb.fats * f.bpb.fat_sectors - root;
        const std::uint32_t clusters = data / f.bpb.per_cluster;
        if (f.fat_id != f.bpb.media || std::uint64_t{f.bpb.total_sectors} * f.bpb.sector_size != floppy_bytes(f) ||
            f.bpb.reserved != 1 || f.bpb.fats != 2 || (clusters + 2) * 3 > f.bpb.fat_sectors * f.bpb.sector_size * 2 ||
            clusters >= 4085) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (kPc98Floppies[j].fat_id == f.fat_id && floppy_bytes(kPc98Floppies[j]) == floppy_bytes(f)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(floppies_are_sound());
static_assert(std::all_of(kPc98Geometries.begin(), kPc98Geometries.end(), [](const Pc98Geometry& g) {
    return (g.sector_size == 256 || g.sector_size == 512) && g.heads > 0 && g.sectors > 0;
}));

}  // namespace bindlist
