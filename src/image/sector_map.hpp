// A floppy's sectors as its controller finds them: by the track (cylinder
// * 2 + head) and the number and size in a sector's ID, never by counting
// bytes. A volume on it asks for the sectors its geometry names: sector s
// of the volume is number s % sectors + 1 of track s / sectors (cylinder
// t / heads, head t % heads); a sector the track does not hold is a hole,
// and sectors of other numbers or sizes (a protection's, a retried one)
// never move the ones asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "image/disk.hpp"
#include "image/random_access.hpp"

namespace bindlist {

struct SectorId {
    std::uint32_t track;   // cylinder * 2 + head
    std::uint32_t number;  // R
    std::uint32_t size;    // 128 << N
};

class SectorMap {
public:
    virtual ~SectorMap() = default;
    // The tracks the container's map has room for, both sides: what the
    // disk's geometry spans, whether each was dumped or not.
    virtual std::uint32_t tracks() const = 0;
    // The size of the first sector of track whose ID has number; none
    // where the track holds no such sector.
    virtual std::optional<std::uint32_t> size_of(std::uint32_t track, std::uint32_t number) const = 0;
    // Bytes of the first sector of the track with that ID, from within on
    // (buffer.size() of them, within the sector); false where the track
    // holds none or the read fails.
    virtual bool read(const SectorId& id, std::uint32_t within, std::span<char> buffer) = 0;
    virtual bool holds(const SectorId& id) const = 0;

    // How many sectors of size the track holds numbered 1, 2, … without a gap.
    std::uint32_t run(std::uint32_t track, std::uint32_t size) const;

    // The disk as geometry lays its sectors out (heads 1 or 2, sectors a
    // track, their size; as many cylinders as tracks() spans), a view kept
    // as long as the map.
    RandomAccess& laid_out(const Geometry& geometry);

private:
    std::vector<std::pair<Geometry, std::unique_ptr<RandomAccess>>> layouts_;
};

}  // namespace bindlist
