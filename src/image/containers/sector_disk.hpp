// A floppy whose container maps it sector by sector (D88, NFD, FDD, DIM,
// DCP): each sector kept by its ID, in its track's order, and found by its
// address (sector_map.hpp), so that a track holding extra sectors, a
// number twice in two sizes, or fewer sectors than the others moves
// nothing else. A sector is served as the controller finds it: the first
// in the track's order whose ID names the track's cylinder and head and
// the number and size asked for; where no ID of a track names its own
// cylinder and head at all (writers that put 0 in every C and H), the
// first of that number and size. A sector the dump marks unreadable is
// found, and its read fails, as the controller's does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "facts/failure.hpp"
#include "image/disk.hpp"
#include "image/random_access.hpp"

namespace bindlist {

struct DiskSector {
    std::uint32_t track;   // cylinder * 2 + head
    std::uint32_t number;  // its R
    std::uint64_t file_offset;
    std::uint32_t size;
    std::optional<unsigned char> fill;  // a sector the file does not store: this byte throughout
    Fault status = Fault::none;         // the error the dump marks the sector with, if any
    // Its ID's C and H; where the container keeps none, the track's own.
    std::optional<std::uint32_t> cylinder = std::nullopt;
    std::optional<std::uint32_t> head = std::nullopt;
};

// What a read of a sector came to, as the PC-98's disk BIOS returned it
// and D88 and NFD keep it (0x00 a good read): the error it names, or
// Fault::none for a code that is no error. A deleted-data mark (0x10) is
// a good read: the controller hands over the sector's data, its CRC good,
// and says only that its mark was the other one, which DOS never writes.
Fault bios_read_result(unsigned char code);

// The disk of these sectors (each within file, in their tracks' order),
// whose map has room for tracks tracks; a disk of no sector is an
// unformatted floppy, which holds no volume.
std::unique_ptr<DiskImage> sector_disk(std::string_view container, RandomAccess& file, const std::vector<DiskSector>& sectors,
                                       std::uint32_t tracks);

}  // namespace bindlist
