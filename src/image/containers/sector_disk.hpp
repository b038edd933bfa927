// A disk put together sector by sector from a floppy container's map (D88,
// NFD, FDD, DIM): each track's sectors in sector-number order, the tracks
// in order, a track the container leaves out a hole of a track's size that
// no read gets through, so that the tracks after it stay at their places.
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
    std::uint32_t number;  // its R, which orders a track's sectors
    std::uint64_t file_offset;
    std::uint32_t size;
    std::optional<unsigned char> fill;  // a sector the file does not store: this byte throughout
};

// The disk of these sectors, each within file; nothing where none holds data.
std::unique_ptr<DiskImage> sector_disk(std::string_view container, RandomAccess& file, std::vector<DiskSector> sectors);

}  // namespace bindlist
