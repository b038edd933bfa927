// A floppy whose container maps it sector by sector (D88, NFD, FDD, DIM,
// DCP): each sector kept by its ID, in its track's order, and found by its
// address (sector_map.hpp), so that a track holding extra sectors, a
// number twice in two sizes, or fewer sectors than the others moves
// nothing else. Where a track holds one ID twice, the first in the track's
// order serves, as a controller finds it first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "image/disk.hpp"
#include "image/random_access.hpp"

namespace bindlist {

struct DiskSector {
    std::uint32_t track;   // cylinder * 2 + head
    std::uint32_t number;  // its R
    std::uint64_t file_offset;
    std::uint32_t size;
    std::optional<unsigned char> fill;  // a sector the file does not store: this byte throughout
};

// The disk of these sectors (each within file, in their tracks' order),
// whose map has room for tracks tracks; a disk of no sector is an
// unformatted floppy, which holds no volume.
std::unique_ptr<DiskImage> sector_disk(std::string_view container, RandomAccess& file, const std::vector<DiskSector>& sectors,
                                       std::uint32_t tracks);

}  // namespace bindlist
