// A disk that is one run of bytes of its file, after a header: what the hard
// disk containers and FDI hold.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "image/disk.hpp"
#include "image/random_access.hpp"

namespace bindlist {

class FlatDisk final : public DiskImage {
public:
    FlatDisk(std::string_view container, std::optional<Geometry> geometry, RandomAccess& file, std::uint64_t start,
             std::uint64_t size, std::optional<Geometry> hint = std::nullopt)
        : DiskImage(container, geometry, hint), part_(file, start, size) {}
    bool read_at(std::uint64_t offset, std::span<char> buffer) override { return part_.read_at(offset, buffer); }
    Fault damage(std::uint64_t offset, std::uint64_t length) const override { return part_.damage(offset, length); }
    std::uint64_t size() const override { return part_.size(); }

private:
    RandomAccessPart part_;
};

// A geometry a disk can have: a sector of 128 to 4,096 bytes, every count
// within what a header holds, its size without overflow.
bool plausible_geometry(const Geometry& g);
std::uint64_t bytes_of(const Geometry& g);

}  // namespace bindlist
