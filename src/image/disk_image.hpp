// The disk inside a disk image: its bytes in the order of its sectors, and
// its geometry where the container gives one. The container is known by its
// content, never by the file's extension:
//
//   container                     how it is known          the disk
//   NHD (T98-Next)                "T98HDDIMAGE.R0" at 0    after its header (size at 0x110)
//   Virtual98 HDD                 "VHD1.00" at 0           after its 220-byte header
//   FDI, HDI (Anex86)             a 32-byte header whose   after its header (size at 8)
//                                 sizes agree with each other
//   D88                           its size at 0x1C and a   its sectors, track by track,
//                                 track table that fit     each track's in sector-number order
//   raw (.img, .hdm, .xdf, ...)   anything else            the whole file
//
// The headers' fields are laid out in disk_image.cpp. Only the first disk of
// a D88 file is read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "image/random_access.hpp"

namespace bindlist {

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

protected:
    DiskImage(std::string_view container, std::optional<Geometry> geometry)
        : container_(container), geometry_(geometry) {}

private:
    std::string_view container_;
    std::optional<Geometry> geometry_;
};

// The disk in file; nothing, and why, where the container's header holds
// sizes that cannot be (a header past the file, sizes that overflow).
std::unique_ptr<DiskImage> open_disk_image(RandomAccess& file, std::string& why);

}  // namespace bindlist
