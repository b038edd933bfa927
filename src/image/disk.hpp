// A disk: its bytes in the order of its sectors, read by place, and its
// geometry where its container gives one; or a floppy's sectors by their
// address (disk_image.hpp finds the disks in a file; containers/ reads
// each kind).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "facts/failure.hpp"
#include "image/random_access.hpp"

namespace bindlist {

class SectorMap;

struct Geometry {
    std::uint32_t cylinders = 0;
    std::uint32_t heads = 0;
    std::uint32_t sectors = 0;  // per track
    std::uint32_t sector_size = 0;
};

class DiskImage : public RandomAccess {
public:
    std::string_view container() const { return container_; }
    // The geometry a header gives: none for a raw image.
    const std::optional<Geometry>& geometry() const { return geometry_; }
    // A geometry the container suggests without vouching for it (a VHD's
    // CHS): a raw disk's own geometry is found from its data, and this
    // only breaks a tie.
    const std::optional<Geometry>& hint() const { return hint_; }
    // A floppy's sectors by their address, where the container keeps them
    // so (sector_map.hpp): its volume lays them out by its own geometry,
    // and the disk's bytes (read_at) are only its first track's guess.
    virtual SectorMap* sector_map() { return nullptr; }
    // Why the container could not give this disk of its file (a damaged
    // floppy of a D88 set, which keeps its place in the set); none for a
    // disk it gives.
    virtual const Failure* refusal() const { return nullptr; }

protected:
    DiskImage(std::string_view container, std::optional<Geometry> geometry, std::optional<Geometry> hint = std::nullopt)
        : container_(container), geometry_(geometry), hint_(hint) {}

private:
    std::string_view container_;
    std::optional<Geometry> geometry_;
    std::optional<Geometry> hint_;
};

}  // namespace bindlist
