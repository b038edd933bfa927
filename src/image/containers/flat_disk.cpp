// What a container's geometry may be.
#include "image/containers/flat_disk.hpp"

namespace bindlist {

namespace {

// Bounds the geometry that a header may claim, and turns one into a size in bytes.
bool is_sector_size(std::uint32_t size) {
    return size == 128 || size == 256 || size == 512 || size == 1024 || size == 2048 || size == 4096;
}

}  // namespace

bool plausible_geometry(const Geometry& g) {
    return is_sector_size(g.sector_size) && g.sectors > 0 && g.sectors <= 255 && g.heads > 0 && g.heads <= 255 &&
           g.cylinders > 0 && g.cylinders <= 65535;
}

// Widened before the first product: the largest plausible geometry, 65535 * 255 * 255 * 4096, is
// about 17 TB.
std::uint64_t bytes_of(const Geometry& g) {
    return std::uint64_t{g.cylinders} * g.heads * g.sectors * g.sector_size;
}

}  // namespace bindlist
