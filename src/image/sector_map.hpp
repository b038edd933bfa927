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
    // The sizes of the sectors of track whose ID has number, in the
    // track's order, each once; none where the track holds no such sector.
    virtual std::vector<std::uint32_t> sizes_of(std::uint32_t track, std::uint32_t number) const = 0;
    // The first of them.
    std::optional<std::uint32_t> size_of(std::uint32_t track, std::uint32_t number) const {
        const std::vector<std::uint32_t> sizes = sizes_of(track, number);
        return sizes.empty() ? std::nullopt : std::optional(sizes.front());
    }
    // Bytes of the sector of the track with that ID, from within on
    // (buffer.size() of them, within the sector); false where the track
    // holds none, the dump marks it unreadable or the read fails.
    virtual bool read(const SectorId& id, std::uint32_t within, std::span<char> buffer) = 0;
    // Fault::none for a sector the controller reads; sector_missing where
    // the track holds none of that ID; else the kind of error the dump
    // marks it with (sector_data_crc_error and the like).
    virtual Fault damage(const SectorId& id) const = 0;
    bool holds(const SectorId& id) const { return damage(id) == Fault::none; }

    // How many sectors of size the track holds numbered 1, 2, … without a
    // gap, each of them readable: a sector the dump marks unreadable (a
    // protection's ninth, say) takes no part in finding a geometry.
    std::uint32_t run(std::uint32_t track, std::uint32_t size) const;

    // The disk as geometry lays its sectors out (heads 1 or 2, sectors a
    // track, their size; as many cylinders as tracks() spans), a view kept
    // as long as the map.
    RandomAccess& laid_out(const Geometry& geometry);

private:
    std::vector<std::pair<Geometry, std::unique_ptr<RandomAccess>>> layouts_;
};

}  // namespace bindlist
