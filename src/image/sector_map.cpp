// A floppy's sectors laid out by a geometry, found one by one by address.
#include "image/sector_map.hpp"

#include <algorithm>
#include <utility>

namespace bindlist {

namespace {

// Turns byte offsets into sector IDs and asks the map for each sector, so it holds no data itself.
// It keeps only a reference to the map, which owns it through layouts_.
class LaidOut final : public RandomAccess {
public:
    LaidOut(SectorMap& map, const Geometry& geometry) : map_(map), g_(geometry) {}

    bool read_at(std::uint64_t offset, std::span<char> buffer) override {
        // The offset is checked first, so the subtraction cannot wrap below 0.
        if (offset > size() || buffer.size() > size() - offset) {
            return false;
        }
        while (!buffer.empty()) {
            const auto within = static_cast<std::uint32_t>(offset % g_.sector_size);
            // A piece ends at its sector's end: with 512-byte sectors, 1000 bytes from offset 700
            // are read as 324, 512 and 164. A later failure leaves the earlier pieces in the
            // buffer.
            const std::size_t count = std::min<std::size_t>(buffer.size(), g_.sector_size - within);
            if (!map_.read(id_of(offset / g_.sector_size), within, buffer.first(count))) {
                return false;
            }
            buffer = buffer.subspan(count);
            offset += count;
        }
        return true;
    }
    Fault damage(std::uint64_t offset, std::uint64_t length) const override {
        if (offset > size() || length > size() - offset) {
            return Fault::sector_missing;
        }
        // Must come before the loop: offset + length - 1 would wrap at offset 0, and a geometry of
        // no sectors, whose size is 0, may have a sector_size of 0 to divide by.
        if (length == 0) {
            return Fault::none;
        }
        for (std::uint64_t s = offset / g_.sector_size; s <= (offset + length - 1) / g_.sector_size; ++s) {
            if (const Fault fault = map_.damage(id_of(s)); fault != Fault::none) {
                return fault;
            }
        }
        return Fault::none;
    }
    std::uint64_t size() const override { return bytes_of(g_); }

private:
    SectorId id_of(std::uint64_t sector) const {
        const std::uint64_t track = sector / g_.sectors;
        const std::uint64_t cylinder = track / g_.heads;
        const std::uint64_t head = track % g_.heads;
        // The track number always steps by 2 a cylinder: with 9 sectors a track, sector 25 is
        // number 8 of track 2 on two heads, but of track 4 on one.
        return {static_cast<std::uint32_t>(cylinder * 2 + head), static_cast<std::uint32_t>(sector % g_.sectors + 1),
                g_.sector_size};
    }
    static std::uint64_t bytes_of(const Geometry& g) {
        return std::uint64_t{g.cylinders} * g.heads * g.sectors * g.sector_size;
    }

    SectorMap& map_;
    Geometry g_;
};

bool same(const Geometry& a, const Geometry& b) {
    return a.cylinders == b.cylinders && a.heads == b.heads && a.sectors == b.sectors && a.sector_size == b.sector_size;
}

}  // namespace

std::uint32_t SectorMap::run(std::uint32_t track, std::uint32_t size) const {
    std::uint32_t count = 0;
    while (count < 255 && holds({track, count + 1, size})) {
        ++count;
    }
    return count;
}

RandomAccess& SectorMap::laid_out(const Geometry& geometry) {
    Geometry g = geometry;
    // A geometry of no sectors lays out nothing, rather than divide by 0.
    g.cylinders = g.heads == 0 || g.sectors == 0 || g.sector_size == 0 ? 0 : (tracks() + 1) / 2;
    // Compared after cylinders is replaced, so requests differing only in cylinders share one
    // view.
    const auto it = std::find_if(layouts_.begin(), layouts_.end(), [&g](const auto& kept) { return same(kept.first, g); });
    if (it != layouts_.end()) {
        return *it->second;
    }
    // Each view is allocated on its own, so references handed out earlier stay valid when the
    // vector grows.
    layouts_.emplace_back(g, std::make_unique<LaidOut>(*this, g));
    return *layouts_.back().second;
}

}  // namespace bindlist
